#!/usr/bin/env bash
# Tests the Windows programs on this machine, under Wine: builds them
# (scripts/build-windows.sh), makes a fresh Wine prefix for this run whose
# COM1-COM4 and LPT1-LPT2 lead to the tests' own stand-ins
# (scripts/wine-prefix.sh), then runs the Windows build's tests (the core
# and the Win32 backend, cross-compiled, label windows in build-windows) and
# the end-to-end tests of both programs (label windows in build, on a
# private X display). Every Wine process runs in a private /dev
# (scripts/wine-run.sh): no test reaches this machine's own ports.
#
#   scripts/test-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" \
  "${WINDOWS_TEST_PACKAGES[@]}"

scripts/build-windows.sh
# The end-to-end harness is a Linux program of the Linux build.
if ! grep -qs '^BUILD_TESTING:BOOL=ON$' build/CMakeCache.txt; then
  cmake -S . -B build -G Ninja -DBUILD_TESTING=ON >/dev/null
fi
cmake --build build --target px9_wine_tests px9_xvfb

prefix=$(mktemp -d "${TMPDIR:-/tmp}/px9-wine-prefix.XXXXXX")
xvfb_pid=
cleanup() {
  WINEPREFIX=$prefix scripts/wine-run.sh -- wineserver -k >/dev/null 2>&1 || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanup EXIT
echo "Wine prefix for this run: $prefix"
scripts/wine-prefix.sh "$prefix" >/dev/null 2>&1
export WINEPREFIX=$prefix PX9_WINDOWS_BIN=$PWD/build-windows/bin

# The Win32 window's own tests make real windows: a private X display for
# them (the end-to-end tests start their own).
exec {xvfb_out}< <(exec build/autotests/support/px9_xvfb)
xvfb_pid=$!
read -r display <&"$xvfb_out" || { echo "test-windows: Xvfb did not start" >&2; exit 1; }

# A test that fails is run once more: now and then (about once in a
# thousand starts here) Wine ends within a few hundredths of a second with a
# failure status before the program has run or written anything. A test
# that fails twice fails the run; every retry is listed in the output.
status=0
DISPLAY=$display ctest --test-dir build-windows --output-on-failure --timeout 300 -L '^windows$' \
  --repeat until-pass:2 || status=1
ctest --test-dir build --output-on-failure --timeout 300 -L '^windows$' --repeat until-pass:2 || status=1
exit $status
