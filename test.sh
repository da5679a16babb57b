#!/usr/bin/env bash
# Builds the tester and runs every automated test, in stages: the unit and
# window tests first (the quickest signal), then the end-to-end tests, the
# package check, the fuzz targets, the sanitizer build and, last, the Windows
# programs and their installer under Wine. Every stage runs
# even when an earlier one failed; a summary of the failed stages closes the
# run, and the exit status is 1 if any failed.
#
#   ./test.sh           everything (what CI runs)
#   ./test.sh --quick   only the unit and window tests: seconds after a small change
set -euo pipefail
cd "$(dirname "$0")"

quick=false
case "${1:-}" in
  "") ;;
  --quick) quick=true ;;
  *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac

source scripts/packages.sh
if $quick; then
  scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
else
  scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${CHECK_PACKAGES[@]}"
fi
# Configure once; later builds re-run CMake by themselves when a CMakeLists.txt changes.
if ! grep -qs '^BUILD_TESTING:BOOL=ON$' build/CMakeCache.txt; then
  cmake -S . -B build -G Ninja -DBUILD_TESTING=ON >/dev/null
fi

ctest_in_build() {
  ctest --test-dir build --output-on-failure --timeout 300 "$@"
}

# Each stage is one command list; a failure is recorded, not fatal.
failed=()
stage() {
  local name=$1
  shift
  echo "==== $name"
  if ! "$@"; then
    failed+=("$name")
  fi
}

unit_and_window_tests() {
  local targets=(px9_unit_tests px9_window_tests)
  $quick || targets=(all)
  cmake --build build --target "${targets[@]}" && ctest_in_build -j2 -L '^(unit|window)$'
}
stage "unit and window tests" unit_and_window_tests
if ! $quick; then
  # The end-to-end tests start the real programs on a private X display.
  stage "end-to-end tests" ctest_in_build -L '^e2e$'
  stage "package check" ctest_in_build -L '^package$'
  # Operator text through the fuzz targets, a short fixed number of runs.
  stage "fuzz targets" scripts/fuzz.sh
  # Every test again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
  stage "sanitizer build" scripts/sanitize.sh
  # The Windows programs, cross-compiled and tested under Wine.
  stage "windows" scripts/test-windows.sh
  # Their installer and zip: installed, started and removed again under Wine.
  stage "windows package check" scripts/check-windows-package.sh build-windows
fi

echo "===="
if [ ${#failed[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "all stages passed"
