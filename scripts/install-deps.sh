#!/usr/bin/env bash
# Installs, from Debian's archive, what building, running and testing the program needs; with the
# argument "windows" also what the Windows build needs (cross compiler, Wine, NSIS, ...).
# Idempotent: it asks apt only for packages that are not installed yet.
# Runs as root, or through sudo when started by another user.
set -euo pipefail

packages=(
  # compiler and build, and the formatter the tests hold the sources to
  g++ cmake make pkgconf clang-format
  # the toolkit
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  # tests and measurements; Miller is a reference point beside fmc-convert (bench/run.sh convert,
  # which also installs it when missing), valgrind counts where the time goes
  libgtest-dev libgmock-dev libbenchmark-dev miller valgrind
  # fuzzing (libFuzzer comes with clang's run-time)
  clang libclang-rt-14-dev
  # a real X server for the window tests, and tools to inspect it
  xvfb xauth x11-utils xdotool python3 python3-xlib
  # D-Bus's X11 autolaunch helper, which the program must not set off; a Wayland compositor and
  # the toolkit's Wayland plugin for the application id
  dbus-x11 weston qt6-wayland
  # the accessibility tree as screen readers read it: a session bus, the AT-SPI services, pyatspi
  dbus-daemon at-spi2-core python3-pyatspi
  # the log window's report read back as text
  poppler-utils
  # a sans-serif font for the window
  fonts-dejavu-core fonts-liberation2
  # resources: icon from its drawing, Windows resource compiler, Linux desktop validators, packages
  librsvg2-bin icoutils binutils-mingw-w64-x86-64 desktop-file-utils appstream dpkg-dev file
  # the package's checks: lintian, hardening-check (devscripts), a clean Debian root (debootstrap)
  lintian devscripts debootstrap
)

# A tree with its git history takes the package's release time from it (scripts/release-time.sh);
# a source archive without one needs no git.
if [ -e "$(dirname "$0")/../.git" ]; then
  packages+=(git)
fi

if [ "${1:-}" = windows ]; then
  packages+=(
    # the cross compiler and the build of the Windows toolkit from Debian's source
    g++-mingw-w64-x86-64-posix ninja-build googletest dpkg-dev xz-utils patch
    # running and testing under Wine, with its 64-bit loader only: nothing here is a 32-bit
    # program, and some machines cannot execute one at all; the locales Wine takes its regional
    # settings from
    wine wine64 locales
    # reading the executable's resources back, the packages
    icoutils nsis zip unzip
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything needed is already installed."
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "install-deps: these packages are missing and I am neither root nor have sudo: ${missing[*]}" >&2
  exit 1
fi

echo "install-deps: installing from Debian's archive: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
echo "install-deps: done."
