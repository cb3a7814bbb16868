#!/usr/bin/env bash
# Builds the Windows x64 toolkit once per machine: Qt from Debian's own qt6-base source,
# cross-compiled with MinGW-w64, plus googletest from Debian's source, installed together into a
# cache outside the checkout. The cache folder is named after a hash of the recipe below, so a
# changed recipe builds anew and an unchanged one is reused. Prints the toolkit's folder last.
#
# Where a folder of prebuilt toolkits holds this recipe's archive and it proves sound (its
# checksum, its entries, its toolchain file; scripts/windows-toolkit-unpack.sh), the toolkit is
# unpacked from it in seconds instead of built in about 50 minutes. The build from source stays
# the reference: an archive is only what that build left in the cache, packed.
#
#   FMC_WINDOWS_CACHE               where toolkits are kept (default: ~/.cache/fmc-windows)
#   FMC_WINDOWS_TOOLKIT_ARCHIVES    a folder of prebuilt toolkits: <key>.tar.xz and SHA256SUMS
#
#   scripts/windows-toolkit.sh --pack DIR
#       makes (or reuses) the toolkit, then writes it to DIR as <key>.tar.xz and enters its
#       checksum in DIR/SHA256SUMS: the archive another machine unpacks.
#
# Needs what scripts/windows.sh installs (MinGW-w64, ninja, dpkg-dev, Debian's Qt host tools).
set -euo pipefail
pack_into=""
if [ "${1:-}" = --pack ]; then
  [ -n "${2:-}" ] || { echo "usage: $0 [--pack DIR]" >&2; exit 2; }
  mkdir -p "$2"
  pack_into=$(cd "$2" && pwd)
fi
here=$(cd "$(dirname "$0")/.." && pwd)
cache_root=${FMC_WINDOWS_CACHE:-$HOME/.cache/fmc-windows}
jobs=$(nproc)

# The toolkit's recipe: the Qt modules and features the program and its tests need, nothing more.
# Host tools (moc, uic, rcc) are Debian's own, of the same version as the source. Direct2D stays
# on: Qt 6.4's Windows platform plugin does not link without it (it uses the DirectWrite font
# database, which the Gui library builds only together with Direct2D).
qt_configure=(
  -release -shared -nomake examples -nomake tests -qt-host-path /usr
  -no-opengl -no-dbus -no-icu -no-zstd -no-libjpeg -no-feature-gif
  -qt-freetype -qt-zlib -qt-libpng -qt-harfbuzz -qt-pcre -qt-doubleconversion
  -no-feature-sql -no-feature-network -no-feature-concurrent -no-feature-xml
  -no-feature-printsupport -no-feature-vulkan -no-feature-tabletevent
  -no-feature-androiddeployqt
)
host_qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
toolchain_src="$here/cmake/mingw-w64-x86_64.cmake"
attributions="$here/scripts/windows-qt-attributions.py"
key=$( { echo "qt6-base $host_qt_version"; echo "${qt_configure[*]}"; cat "$toolchain_src" "$attributions";
         dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix googletest; } \
       | sha256sum | cut -c1-16)
kit="$cache_root/$key"
prefix="$kit/prefix"

# The archive of this toolkit, from the folder the build left: the same bytes for the same
# folder (names sorted, owners and times fixed).
pack() {
  local archive="$pack_into/$key.tar.xz" partial
  partial=$(mktemp "$archive.XXXXXX")
  tar --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 -C "$kit" -cf - \
    prefix licenses applied-patches toolchain.cmake done | xz -T"$jobs" -9 >"$partial"
  chmod 644 "$partial"
  mv "$partial" "$archive"
  local sums="$pack_into/SHA256SUMS"
  { [ -f "$sums" ] && grep -v "  $key.tar.xz\$" "$sums" || true
    (cd "$pack_into" && sha256sum "$key.tar.xz"); } >"$sums.new"
  mv "$sums.new" "$sums"
  echo "windows-toolkit: packed $kit into $archive ($(du -h "$archive" | cut -f1))" >&2
}
finish() {
  [ -z "$pack_into" ] || pack
  echo "$kit"
}

if [ -f "$kit/done" ]; then
  echo "windows-toolkit: reusing $kit" >&2
  finish
  exit 0
fi

if [ -n "${FMC_WINDOWS_TOOLKIT_ARCHIVES:-}" ]; then
  started=$(date +%s)
  if "$here/scripts/windows-toolkit-unpack.sh" "$FMC_WINDOWS_TOOLKIT_ARCHIVES" "$key" "$kit" \
       "$toolchain_src"; then
    echo "windows-toolkit: unpacked the prebuilt toolkit $FMC_WINDOWS_TOOLKIT_ARCHIVES/$key.tar.xz into $kit in $(($(date +%s) - started)) s" >&2
    finish
    exit 0
  fi
  echo "windows-toolkit: building it from source instead" >&2
fi

started=$(date +%s)
echo "windows-toolkit: building Qt $host_qt_version for Windows x64 from source into $kit (about 45 minutes on two cores)" >&2
rm -rf "$kit"
mkdir -p "$kit/src" "$kit/apt/lists/partial"
# The installed Qt remembers the toolchain file it was built with: keep a copy beside it.
cp "$toolchain_src" "$kit/toolchain.cmake"

# Debian's source package through a private apt configuration, so the machine's own sources stay
# as they are. The source is kept in the cache: the archive drops old revisions.
cat >"$kit/apt/sources.list" <<'EOF'
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian-security bookworm-security main
EOF
apt_private=(-o Dir::Etc::SourceList="$kit/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
             -o Dir::State::Lists="$kit/apt/lists")
apt-get "${apt_private[@]}" update -q >&2
(cd "$kit/src" && apt-get "${apt_private[@]}" source --download-only "qt6-base=$host_qt_version" >&2)
tarball=$(ls "$kit"/src/qt6-base_*.orig.tar.xz)
debian_tar=$(ls "$kit"/src/qt6-base_*.debian.tar.xz)
mkdir -p "$kit/qt-src"
tar -xf "$tarball" -C "$kit/qt-src" --strip-components=1
tar -xf "$debian_tar" -C "$kit/qt-src"
# Debian's security fixes, in the order of its patch series; their names are kept for the notice.
(cd "$kit/qt-src" && { grep -E '^cve' debian/patches/series || true; } | while read -r p; do
  echo "windows-toolkit: applying $p" >&2
  patch -p1 --quiet <"debian/patches/$p" >&2
  echo "$p" >>"$kit/applied-patches"
done)
touch "$kit/applied-patches"

mkdir -p "$kit/qt-build"
(cd "$kit/qt-build" &&
  "$kit/qt-src/configure" -prefix "$prefix" "${qt_configure[@]}" -- -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$kit/toolchain.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >&2)
cmake --build "$kit/qt-build" --parallel "$jobs" >&2
cmake --install "$kit/qt-build" >&2
# What Qt's licences ask to be passed on with its DLLs: the third-party parts compiled into them,
# the licence texts, the source package's copyright file and the patches applied.
python3 "$attributions" "$kit/qt-src" "$kit/qt-build" "$kit/licenses" qt6-base "$host_qt_version" \
  "$kit/applied-patches"

# googletest from Debian's source, with the same compiler, into the same prefix.
cmake -S /usr/src/googletest -B "$kit/gtest-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$kit/toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -Dgtest_disable_pthreads=OFF >&2
cmake --build "$kit/gtest-build" --parallel "$jobs" >&2
cmake --install "$kit/gtest-build" >&2

rm -rf "$kit/qt-build" "$kit/qt-src" "$kit/gtest-build"
touch "$kit/done"
echo "windows-toolkit: built from source in $(($(date +%s) - started)) s" >&2
finish
