#!/usr/bin/env bash
# Unpacks a prebuilt Windows toolkit into the cache instead of building it, where a folder of
# archives holds one for this recipe and it proves sound; says why not otherwise.
#
#   windows-toolkit-unpack.sh ARCHIVES KEY KIT TOOLCHAIN
#
# ARCHIVES holds <KEY>.tar.xz and SHA256SUMS (what `scripts/windows-toolkit.sh --pack` writes).
# The archive is used only when its checksum is the one SHA256SUMS gives, every entry lies inside
# the toolkit's own folders, and its toolchain file is the recipe's TOOLCHAIN. Its text files
# (Qt's CMake, .prl, .pri, .pc and qt.conf files) name the folder the toolkit was built in; they
# are rewritten to KIT. Binaries are left as they are: the paths in them are only the source
# file names of Qt's assertion messages.
#
# Exit status 0: KIT holds the toolkit. 1: the archive is missing or refused (the message says
# why) and KIT is as it was.
set -euo pipefail
archives=$1
key=$2
kit=$3
toolchain=$4
name="$key.tar.xz"
archive="$archives/$name"

if [ ! -f "$archive" ]; then
  echo "windows-toolkit: no prebuilt toolkit for this recipe ($name) in $archives" >&2
  exit 1
fi
refuse() {
  echo "windows-toolkit: not using $archive: $*" >&2
  exit 1
}

# The checksum first: nothing of an archive that is not the one listed is read.
[ -f "$archives/SHA256SUMS" ] || refuse "there is no SHA256SUMS beside it"
expected=$(awk -v n="$name" '$2 == n || $2 == "*" n { print $1; exit }' "$archives/SHA256SUMS")
[ -n "$expected" ] || refuse "SHA256SUMS has no line for it"
actual=$(sha256sum <"$archive" | cut -d' ' -f1)
[ "$actual" = "$expected" ] ||
  refuse "its SHA-256 is $actual, SHA256SUMS says $expected: it is damaged or another archive"

# Only plain files and folders, all inside the toolkit's own folders: nothing can land outside
# the cache or point there.
listing=$(tar -tvJf "$archive" 2>/dev/null) || refuse "it cannot be read as an xz-compressed tar"
if grep -qv '^[-d]' <<<"$listing"; then
  refuse "it holds links or special files"
fi
while IFS= read -r entry; do
  entry=${entry#./}
  case "/$entry/" in
    */../*) refuse "an entry leaves its folder: $entry" ;;
  esac
  case "${entry%%/*}" in
    prefix | licenses | applied-patches | toolchain.cmake | done | '' | .) ;;
    *) refuse "it holds \"$entry\", which is no part of a toolkit" ;;
  esac
done < <(tar -tJf "$archive")

mkdir -p "$(dirname "$kit")"
unpacked=$(mktemp -d "$kit.unpack-XXXXXX")
trap 'rm -rf "$unpacked"' EXIT
tar -xJf "$archive" -C "$unpacked" --no-same-owner || refuse "it could not be unpacked"

for part in done toolchain.cmake prefix/lib/cmake/Qt6/qt.toolchain.cmake; do
  [ -f "$unpacked/$part" ] || refuse "it has no $part"
done
cmp -s "$unpacked/toolchain.cmake" "$toolchain" ||
  refuse "its toolchain file is not the recipe's $toolchain"
# The folder it was built in, as Qt's toolchain file remembers the toolchain beside it.
origin=$(sed -n 's|^set(__qt_initially_configured_toolchain_file "\(/.*\)/toolchain\.cmake")$|\1|p' \
  "$unpacked/prefix/lib/cmake/Qt6/qt.toolchain.cmake")
[ "${origin##*/}" = "$key" ] || refuse "it does not name the folder it was built in"

if [ "$origin" != "$kit" ]; then
  python3 - "$unpacked" "$origin" "$kit" <<'EOF'
import os
import sys

root, origin, kit = sys.argv[1:]
old, new = origin.encode(), kit.encode()
rewritten = 0
for folder, _, files in os.walk(root):
    for name in files:
        path = os.path.join(folder, name)
        with open(path, "rb") as f:
            data = f.read()
        if b"\0" in data or old not in data:
            continue  # a binary, or nothing to rewrite
        if name == "target_qt.conf":
            # Its host paths are relative: HostPrefix to the prefix's bin folder, HostData to
            # HostPrefix. Made anew for the new folder's depth.
            lines = []
            bin_old = os.path.join(origin, "prefix", "bin")
            bin_new = os.path.join(kit, "prefix", "bin")
            host = None
            for line in data.decode().splitlines():
                key, _, value = line.partition("=")
                if key == "HostPrefix":
                    host = os.path.normpath(os.path.join(bin_old, value))
                    line = "HostPrefix=" + os.path.relpath(host, bin_new)
                elif key == "HostData" and host is not None:
                    data_old = os.path.normpath(os.path.join(host, value))
                    data_new = kit + data_old[len(origin):] if data_old.startswith(origin) else data_old
                    line = "HostData=" + os.path.relpath(data_new, host)
                lines.append(line)
            data = ("\n".join(lines) + "\n").encode()
        else:
            data = data.replace(old, new)
        with open(path, "wb") as f:
            f.write(data)
        rewritten += 1
print(f"windows-toolkit: {rewritten} files rewritten from {origin} to {kit}", file=sys.stderr)
EOF
fi

rm -rf "$kit"
mv "$unpacked" "$kit"
trap - EXIT
