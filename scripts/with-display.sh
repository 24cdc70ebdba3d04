#!/usr/bin/env bash
# Runs a command with an X display: the one we have, or a private Xvfb started for it.
set -euo pipefail
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$@"
fi
# -noreset: otherwise the server resets whenever its last client leaves and refuses whoever
# connects in that moment (one test starting as another ends).
exec xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp -noreset" "$@"
