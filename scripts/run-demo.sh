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
# The station shows numbers and dates as a Brazilian shop expects them, also
# on a machine set to the plain C locale.
case "${LANG:-C}" in C|C.*|POSIX) export LANG=pt_BR.UTF-8 ;; esac
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # A server without a screen: the station gets a virtual one, shown over VNC
  # on this machine's loopback only.
  install_packages xvfb x11vnc
  echo "== no graphical display: the station runs on a virtual screen."
  echo "   Look at it with a VNC viewer on 127.0.0.1:5900 (from elsewhere: ssh -L 5900:127.0.0.1:5900 <this machine>)."
  echo "   Ctrl+C ends it."
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash -c \
    'x11vnc -localhost -forever -nopw -quiet -display "$DISPLAY" >/dev/null 2>&1 & exec ./Quelvo'
fi
exec ./Quelvo "$@"
