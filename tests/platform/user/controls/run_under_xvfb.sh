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
SDL_VIDEODRIVER=x11 exec xvfb-run -a -s "$screen" "$@"
