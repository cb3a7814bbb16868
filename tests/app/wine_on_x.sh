#!/bin/sh
# Runs a command that starts Windows programs through Wine on an X server of its own and in a Wine
# prefix of its own, and ends that prefix's Wine session before the X server goes away: Wine's
# desktop process belongs to the X server it first saw, so it must neither outlive it nor serve
# another test's programs. The prefix is a copy of FMC_WINE_TEMPLATE (a prefix made once for the
# run by scripts/windows.sh), else made anew; the other tests' Wine server is never touched.
#
#   wine_on_x.sh COMMAND [ARGUMENT ...]
set -e
own=$(mktemp -d /tmp/fmc-wine-x-XXXXXX)
trap 'rm -rf "$own"' EXIT
# Wine's 64-bit loader and server, never Debian's "wine", which takes the 32-bit loader where
# that is installed: some machines cannot execute a 32-bit program.
loader=${WINELOADER:-/usr/lib/wine/wine64}
wineserver=${WINESERVER:-/usr/lib/wine/wineserver64}
if [ -n "${FMC_WINE_TEMPLATE:-}" ]; then
  cp -a "$FMC_WINE_TEMPLATE" "$own/prefix"
  export WINEPREFIX="$own/prefix"
else
  export WINEPREFIX="$own/prefix"
  "$loader" wineboot --init >/dev/null 2>&1
  # Windows' dialog face, as scripts/windows.sh gives the template (Wine's own fonts are missing).
  "$loader" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Tahoma /d 'Liberation Sans' /f >/dev/null 2>&1
  "$wineserver" -w
fi
export WINE_ON_X_SERVER="$wineserver"
set +e
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" sh -c '
  "$@"
  status=$?
  timeout 30 "$WINE_ON_X_SERVER" -w || "$WINE_ON_X_SERVER" -k
  exit $status
' wine_on_x "$@"
