#!/usr/bin/env bash
# Installs what is missing, builds, lays out the demo station folder with the
# demo shop on the embedded database, and starts the station there.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${RUN_PACKAGES[@]}"
build_quelvo

DEMO_DIR="${QUELVO_DEMO_DIR:-$QUELVO_ROOT/demo-station}"
"$BUILD_DIR/tools/quelvo-demo" "$DEMO_DIR" "$BUILD_DIR/src/app/Quelvo"
echo "== starting the station in $DEMO_DIR"
cd "$DEMO_DIR"
exec ./Quelvo "$@"
