#!/usr/bin/env bash
# ./run.sh builds in a folder of its own, never in ./test.sh's build/, whose
# test programs would otherwise be left out of date. Runs a copy of the
# scripts with a stand-in cmake on PATH that records what it is asked and
# makes a stand-in program where the build would put it.
#
#   RunScriptTest.sh <source-dir>
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/px9-run-script.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

mkdir "$scratch/tree" "$scratch/tree/scripts" "$scratch/stand-ins"
cp "$source_dir/run.sh" "$scratch/tree/"
cp "$source_dir/scripts/packages.sh" "$source_dir/scripts/ensure-packages.sh" "$scratch/tree/scripts/"
cat >"$scratch/stand-ins/cmake" <<'STAND_IN'
#!/bin/sh
echo "cmake $*" >>"$CMAKE_CALLS"
if [ "$1" = --build ]; then
  mkdir -p "$2/bin"
  printf '#!/bin/sh\necho "%s started"\n' "$4" >"$2/bin/$4"
  chmod +x "$2/bin/$4"
fi
STAND_IN
chmod +x "$scratch/stand-ins/cmake"

fail() {
  echo "RunScriptTest: $*" >&2
  echo "cmake was asked:" >&2
  cat "$scratch/calls" >&2
  exit 1
}
for program in px9tester9x px9tester; do
  : >"$scratch/calls"
  out=$(CMAKE_CALLS=$scratch/calls PATH="$scratch/stand-ins:$PATH" "$scratch/tree/run.sh" ${program/px9tester9x/})
  [ "$out" = "$program started" ] || fail "run.sh $program printed: $out"
  grep -qE -- "(-B|--build) build( |$)" "$scratch/calls" && fail "run.sh $program used ./test.sh's build folder"
  grep -qE -- "-B build-run .*-DBUILD_TESTING=OFF" "$scratch/calls" || fail "run.sh $program did not configure build-run"
done
[ ! -e "$scratch/tree/build" ] || fail "run.sh made build/"
echo "run.sh builds in build-run"
