#!/bin/sh
# Runs a command that starts Windows programs through Wine on an X server of its own, and ends the
# Wine session before that X server goes away: Wine's desktop process belongs to the X server it
# first saw, so it must neither outlive it nor serve the next test's programs.
#
#   wine_on_x.sh COMMAND [ARGUMENT ...]
exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" sh -c '
  "$@"
  status=$?
  timeout 30 wineserver -w || wineserver -k
  exit $status
' wine_on_x "$@"
