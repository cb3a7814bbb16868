#!/usr/bin/env bash
# The Windows x64 build, made and tested on Debian: installs what is missing, makes the Windows
# toolkit (reused, unpacked from a prebuilt archive or built from source), cross-builds the program
# and its tests with MinGW-w64, runs the tests under Wine (the window tests without a display, the
# real program on a virtual X server), and makes the portable zip and the installer. Prints the
# two packages' paths last.
#
#   FMC_WINDOWS_BUILD               the build folder (default: build-windows)
#   FMC_WINDOWS_CACHE               where the toolkit is kept (default: ~/.cache/fmc-windows)
#   FMC_WINDOWS_TOOLKIT_ARCHIVES    a folder of prebuilt toolkits to unpack instead of building
#                                   (scripts/windows-toolkit.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${FMC_WINDOWS_BUILD:-build-windows}
jobs=$(nproc)
started=$(date +%s)

scripts/install-deps.sh windows

# Wine takes the Windows user locale from the glibc locale of LANG/LC_ALL, which must exist.
ensure_locale() { # input charmap name
  if ! locale -a 2>/dev/null | grep -qx "$3"; then
    echo "windows: making the locale $3" >&2
    if [ "$(id -u)" -eq 0 ]; then localedef -i "$1" -f "$2" "$3"; else sudo localedef -i "$1" -f "$2" "$3"; fi
  fi
}
ensure_locale sr_RS@latin UTF-8 sr_RS.utf8@latin
ensure_locale en_US UTF-8 en_US.utf8
ensure_locale de_DE UTF-8 de_DE.utf8

kit=$(scripts/windows-toolkit.sh)
prefix="$kit/prefix"

# Wine for the tests (also at build time: the test programs are asked for their cases then), with
# its 64-bit loader and server only: nothing of this build is a 32-bit program, and some machines
# cannot execute one. Debian's "wine" would take the 32-bit loader where wine32 is installed.
# No Mono or Gecko dialogs, no menu entries.
wine64=/usr/lib/wine/wine64
wineserver64=/usr/lib/wine/wineserver64
export WINELOADER=$wine64 WINESERVER=$wineserver64 WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# A fresh prefix of this run's own, made once and kept as a template: the tests on an X server
# of their own copy it (FMC_WINE_TEMPLATE, tests/app/wine_on_x.sh). Removed at the end.
wine_home=$(mktemp -d /tmp/fmc-wine-XXXXXX)
export FMC_WINE_TEMPLATE="$wine_home/template"
finish() {
  WINEPREFIX="$wine_home/prefix" "$wineserver64" -k 2>/dev/null || true
  rm -rf "$wine_home"
}
# Also when interrupted: the server runs on its own and would keep the prefix's programs alive.
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
WINEPREFIX="$FMC_WINE_TEMPLATE" "$wine64" wineboot --init >/dev/null 2>&1
# Windows' dialog face (Tahoma, behind "MS Shell Dlg", the default face of a Qt program that sets
# none, as the log window) comes with Wine's own fonts, which are not installed: without it Qt
# takes the first face it finds, a mathematical one in which edit fields show no text. Liberation
# Sans, of Tahoma's kind, stands in for it.
WINEPREFIX="$FMC_WINE_TEMPLATE" "$wine64" reg add 'HKCU\Software\Wine\Fonts\Replacements' \
  /v Tahoma /d 'Liberation Sans' /f >/dev/null 2>&1
WINEPREFIX="$FMC_WINE_TEMPLATE" "$wineserver64" -w
cp -a "$FMC_WINE_TEMPLATE" "$wine_home/prefix"
export WINEPREFIX="$wine_home/prefix"
# One Wine server for the whole build and all tests, kept alive until the end. Left to itself the
# server ends the moment its last program does (Debian starts it with -p0), and a test starting
# in that moment loses its connection ("recvmsg: Connection reset by peer"). Its services start
# here too, with nothing of ctest's output pipes, which they would otherwise inherit from the
# first test and keep open.
"$wineserver64" -p </dev/null >/dev/null 2>&1
"$wine64" wineboot </dev/null >/dev/null 2>&1

# Tests run from the build tree find the compiler's and Qt's DLLs through WINEPATH. Qt inside Wine
# sees only WINEQT_* variables, without the prefix: the window tests run offscreen with the
# Liberation fonts and log to standard error.
mingw_dirs=()
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  mingw_dirs+=("$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)")")
done
winepath_list=""
for dir in "${mingw_dirs[@]}" "$prefix/bin"; do
  winepath_list+="Z:${dir//\//\\};"
done
export WINEPATH="$winepath_list"
export WINEQT_QPA_PLATFORM=offscreen WINEQT_FORCE_STDERR_LOGGING=1
export WINEQT_QPA_FONTDIR='Z:\usr\share\fonts\truetype\liberation2'

echo "== cross-build for Windows x64 =="
# The windows preset of CMakePresets.json, on the toolkit just made.
FMC_WINDOWS_PREFIX="$prefix" cmake --preset windows -B "$build"
cmake --build "$build" --parallel "$jobs"

echo "== tests under Wine =="
ctest --test-dir "$build" --output-on-failure -j"$jobs"
"$wineserver64" -k 2>/dev/null || true

echo "== packages =="
packages="$build/packages"
rm -rf "$packages"
cpack --config "$build/CPackConfig.cmake" -B "$packages" >/dev/null
rm -rf "$packages/_CPack_Packages"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
# Each package in a fresh Wine prefix of its own, without this build's WINEPATH.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" /usr/bin/python3 tests/app/windows_package_test.py \
  x86_64-w64-mingw32-objdump "$packages" "$version"
echo "windows: all Windows tests passed in $(($(date +%s) - started)) s; the packages:"
ls -1 "$packages"/*.zip "$packages"/*.exe
