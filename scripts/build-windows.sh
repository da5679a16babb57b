#!/usr/bin/env bash
# Builds the Windows programs, build-windows/bin/px9tester9x.exe and
# build-windows/bin/px9tester.exe: 64-bit Win32 programs cross-compiled with
# MinGW-w64, statically linked, so that each is one file that needs no DLL
# Windows does not ship. Installs what it needs from Debian's packages
# first. The tests of the Windows build are built too (they run under Wine:
# scripts/test-windows.sh).
#
#   scripts/build-windows.sh [cmake --build arguments]
#
# SOURCE_DATE_EPOCH is honoured: two builds of the same sources give the
# same bytes (nothing in the programs depends on the time of the build).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/ensure-packages.sh "${WINDOWS_PACKAGES[@]}"

build=build-windows
if ! grep -qs '^CMAKE_TOOLCHAIN_FILE:' "$build/CMakeCache.txt"; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
fi
cmake --build "$build" "$@"

# Each program may import only from DLLs that every Windows has.
system_dlls='^((kernel32|user32|gdi32|comctl32|comdlg32|advapi32|shell32|shlwapi|ole32|oleaut32|gdiplus|msvcrt|setupapi|version|ws2_32|api-ms-win-[a-z0-9-]+)\.dll|winspool\.drv)$'
for program in px9tester9x px9tester; do
  exe=$build/bin/$program.exe
  imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
  if unexpected=$(grep -Ev "$system_dlls" <<<"$imports"); then
    echo "build-windows: $exe needs DLLs Windows does not ship: $unexpected" >&2
    exit 1
  fi
  echo "$exe: imports $(tr '\n' ' ' <<<"$imports")"
done

# The installer and the portable zip, in build-windows/package.
scripts/package-windows.sh "$build"
