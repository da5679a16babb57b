#!/usr/bin/env bash
# Packs the Windows programs of a built tree for delivery, into
# <build-dir>/package (or the output folder given):
#
#   kestrova-px9-tester-<version>-setup.exe   the installer (NSIS, 64-bit)
#   kestrova-px9-tester-<version>-win64.zip   the portable zip
#
# Both hold px9tester9x.exe, px9tester.exe, LICENSE.txt and README.txt (in
# Chinese and English, with Windows line ends). The version is the project's,
# from the tree's CMake cache. Every file gets the time SOURCE_DATE_EPOCH
# names (the last commit's time without it), so that the same sources give
# the same installer and zip, byte for byte.
#
#   scripts/package-windows.sh [build-dir [output-dir]]    (build-windows by default)
set -euo pipefail

source_dir=$(realpath "$(dirname "$0")/..")
build=$(realpath "${1:-$source_dir/build-windows}")
output=$(realpath -m "${2:-$build/package}")

source "$source_dir/scripts/packages.sh"
"$source_dir/scripts/ensure-packages.sh" "${WINDOWS_PACKAGES[@]}"

fail() {
  echo "package-windows: $*" >&2
  exit 1
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt: configure and build the tree first"
for program in px9tester9x px9tester; do
  [ -f "$build/bin/$program.exe" ] || fail "$build/bin/$program.exe is missing: build the tree first"
done

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || echo 315532800)
fi
# A zip holds DOS times, which start in 1980.
[ "$SOURCE_DATE_EPOCH" -ge 315532800 ] || SOURCE_DATE_EPOCH=315532800
export SOURCE_DATE_EPOCH
# Zip stores local times: the same in every time zone only in one.
export TZ=UTC

name=kestrova-px9-tester-$version
stage=$(mktemp -d "${TMPDIR:-/tmp}/px9-package-windows.XXXXXX")
trap 'rm -rf "$stage"' EXIT

# The files both packages deliver, in one folder named as the zip's top.
files=$stage/$name-win64
mkdir "$files"
cp "$build/bin/px9tester9x.exe" "$build/bin/px9tester.exe" "$files/"
# Windows line ends; README.txt starts with a byte order mark, so that
# Notepad on a Chinese system reads it as UTF-8 rather than as GBK.
sed 's/\r*$/\r/' "$source_dir/LICENSE" >"$files/LICENSE.txt"
{ printf '\xef\xbb\xbf'; sed -e "s/@VERSION@/$version/" -e 's/\r*$/\r/' "$source_dir/packaging/windows/README.txt"; } \
  >"$files/README.txt"
chmod 0644 "$files"/*
chmod 0755 "$files"/*.exe "$files"
touch -h -d "@$SOURCE_DATE_EPOCH" "$files"/* "$files"

mkdir -p "$output"

# The portable zip: sorted entries, no extra attributes, fixed times.
zip_file=$output/$name-win64.zip
rm -f "$zip_file"
(cd "$stage" && LC_ALL=C find "$name-win64" -type f | LC_ALL=C sort | zip -q -X -D -9 "$zip_file" -@)
touch -d "@$SOURCE_DATE_EPOCH" "$zip_file"

# The installer, with the programs' icon.
setup=$output/$name-setup.exe
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$files" -DOUTFILE="$setup" \
  -DICON="$source_dir/packaging/icons/kestrova-px9-tester.ico" \
  "$source_dir/packaging/windows/installer.nsi" >"$stage/makensis.log" 2>&1 ||
  { cat "$stage/makensis.log" >&2; fail "makensis failed"; }
touch -d "@$SOURCE_DATE_EPOCH" "$setup"

echo "package-windows: $setup"
echo "package-windows: $zip_file"
