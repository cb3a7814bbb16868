#!/usr/bin/env bash
# Makes the Debian package of the program from this tree, as a distribution would accept it:
# a Release build with Debian's hardened build flags, the binary stripped, and the same bytes
# from every build of the same commit (time stamps from the last commit, build paths mapped).
# Installs what is missing first. Prints the package's path last.
#
#   scripts/package.sh [BUILD_DIR]        (default: build-package)
#
# The package's maintainer field comes from the CMake cache variable FMC_PACKAGE_MAINTAINER:
#   FMC_PACKAGE_MAINTAINER="Name <address>" scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build_dir=$(realpath -m "${1:-build-package}")

scripts/install-deps.sh >&2

# Every time stamp in the package (file dates, the change log's date) is the last commit's.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || true)
  if [ -z "$SOURCE_DATE_EPOCH" ]; then
    echo "package: no git history here; set SOURCE_DATE_EPOCH to the release's time" >&2
    exit 1
  fi
fi
export SOURCE_DATE_EPOCH
# Files made by the build get the same permissions on every machine.
umask 022

maintainer=()
if [ -n "${FMC_PACKAGE_MAINTAINER:-}" ]; then
  maintainer=(-DFMC_PACKAGE_MAINTAINER="$FMC_PACKAGE_MAINTAINER")
fi
# A fresh configuration each time: no cached flags from another kind of build.
rm -rf "$build_dir"
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DFMC_DEBIAN_BUILD_FLAGS=ON \
  -DFMC_BUILD_TESTS=OFF -DFMC_BUILD_BENCH=OFF "${maintainer[@]}" >&2
cmake --build "$build_dir" -j"$(nproc)" --target fmc fmc-convert >&2
(cd "$build_dir" && cpack -G DEB -B "$build_dir/deb" >&2)
rm -rf "$build_dir/deb/_CPack_Packages"
package=$(ls "$build_dir"/deb/*.deb)
echo "$package"
