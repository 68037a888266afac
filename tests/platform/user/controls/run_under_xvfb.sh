#!/bin/sh
# Runs a test program under a virtual X server. Exits 77, which ctest counts as skipped, only
# when no virtual X server can be started, and says why.
set -u
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "skipped: xvfb-run is not installed, so no X server can start" >&2
  exit 77
fi
screen="-screen 0 1024x768x24 -nolisten tcp"
if ! probe=$(xvfb-run -a -s "$screen" true 2>&1); then
  echo "skipped: Xvfb cannot start: $probe" >&2
  exit 77
fi
# Under the sanitizers, leaks are not looked for: the X and D-Bus client libraries that SDL
# loads keep memory to the end, and unwinding every allocation through them for the
# suppressions does not finish in time. Everything else the sanitizers check still holds.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0:fast_unwind_on_malloc=1"
fi
# The software renderer: its frames are the same on every machine.
SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software exec xvfb-run -a -s "$screen" "$@"
