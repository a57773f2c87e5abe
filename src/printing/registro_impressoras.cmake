# Printer registry targets.
