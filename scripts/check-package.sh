#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree, checks what it
# holds and what it depends on, runs the checks a Debian reviewer runs
# (lintian, AppStream validation, hardening-check), unpacks it into a scratch
# root and starts each program of the package from there on a private X
# display until its window shows up. Only starts the programs: no printer
# test runs, no port is opened.
#
#   scripts/check-package.sh <build-dir>
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 <build-dir>" >&2; exit 2; }
build=$(realpath "$1")
source_dir=$(realpath "$(dirname "$0")/..")
output=$build/package

scratch=$(mktemp -d "${TMPDIR:-/tmp}/px9-package-check.XXXXXX")
xvfb_pid=
program_pid=
cleanup() {
  # Runs on every exit, failures included: a killed child's status must not
  # stop it half way.
  set +e
  for pid in $program_pid $xvfb_pid; do
    kill -TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'echo "check-package: line $LINENO failed: $BASH_COMMAND" >&2' ERR
trap 'exit 1' INT TERM HUP

fail() {
  echo "check-package: $*" >&2
  exit 1
}

# cpack packs the programs as they are built in <build-dir> (it builds
# nothing itself). Build the package afresh, so the one .deb in the output
# folder is this one.
rm -f "$output"/*.deb
cpack --config "$build/CPackConfig.cmake" -B "$output" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
debs=("$output"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb in $output, found: ${debs[*]}"
deb=${debs[0]}
echo "package: $deb"

# What the package holds.
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
icon_path=./usr/share/icons/hicolor/scalable/apps/kestrova-px9-tester.svg
doc=./usr/share/doc/kestrova-px9-tester
expected=("$icon_path" "$doc/copyright" "$doc/changelog.gz")
for program in px9tester9x px9tester; do
  id=com.example.kestrova.$program
  expected+=("./usr/bin/$program" "./usr/share/man/man1/$program.1.gz"
             "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml")
done
for size in 48 64 128; do
  expected+=("./usr/share/icons/hicolor/${size}x$size/apps/kestrova-px9-tester.png")
done
for path in "${expected[@]}"; do
  grep -qxF "$path" <<<"$contents" || fail "package lacks $path"
done

# What it declares: the project's version, the Qt widgets library found by
# dpkg-shlibdeps, and what Qt loads at run time.
project_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
version=$(dpkg-deb -f "$deb" Version)
[ "$version" = "$project_version" ] || fail "package version $version, project version $project_version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for dependency in 'libqt6widgets6[a-z0-9]*' 'libcups2[a-z0-9]*' qt6-qpa-plugins qt6-translations-l10n 'fonts-noto-cjk \| fonts-wqy-microhei'; do
  grep -Eq "(^|, )$dependency( |,|\$)" <<<"$depends" || fail "Depends lacks $dependency"
done

# Unpack as dpkg would install it.
root=$scratch/root
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop entries do not validate"

# Which program is which: the two menu entries say different things, and
# each program's AppStream description and manual page name the other one,
# the page in a section of its own, beside the table of the captions.
[ "$(sed -n 's/^Comment=//p' "$root"/usr/share/applications/*.desktop | sort -u | wc -l)" -eq 2 ] ||
  fail "the two menu entries have the same Comment"
for program in px9tester9x px9tester; do
  other=px9tester9x
  [ "$program" = px9tester9x ] && other=px9tester
  grep -qF "($other)" "$root/usr/share/metainfo/com.example.kestrova.$program.metainfo.xml" ||
    fail "$program's AppStream description does not say when to use $other"
  page=$(zcat "$root/usr/share/man/man1/$program.1.gz")
  for section in 'WHICH PROGRAM TO USE' CAPTIONS ENVIRONMENT; do
    grep -qx "\.SH $section" <<<"$page" || fail "$program.1 has no section $section"
  done
  grep -qF "$other" <<<"$page" || fail "$program.1 does not name $other"
done

# Installed programs must find their libraries in the system, not in this
# build or source tree (CMake drops the build RPATH on install).
for program in "$root"/usr/bin/*; do
  run_paths=$(readelf -d "$program" | grep -E '\((RPATH|RUNPATH)\)' || true)
  if grep -qF -e "$build" -e "$source_dir" <<<"$run_paths"; then
    fail "$(basename "$program") keeps a run path into the build: $run_paths"
  fi
done

# What a Debian reviewer runs: lintian, every tag shown, any error or warning
# fails.
lintian_status=0
lintian --pedantic --display-info --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$scratch/lintian.log" || true
[ "$lintian_status" -eq 0 ] || fail "lintian found errors or warnings"

# Software centres: the AppStream metadata, alone and against the desktop
# entries and icons beside it; its newest release is the package's version.
appstreamcli validate --pedantic --no-net "$root"/usr/share/metainfo/*.metainfo.xml ||
  fail "AppStream metadata does not validate"
appstreamcli validate-tree --pedantic --no-net "$root" || fail "AppStream metadata does not match the package"
for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
  grep -q "<release version=\"$version\"" "$metainfo" ||
    fail "$(basename "$metainfo") has no release $version"
done

# A build with Debian's flags: hardened (PIE, stack protector, fortify,
# read-only relocations, immediate binding) and reproducible, so nothing of
# where it was built ends up in the package. Debian 12's C start-up files
# carry no CET marks, so no program linked there is marked for control-flow
# protection: that check is left out. A sanitizer build goes without these
# flags and is checked for everything else.
if grep -qx -e 'PX9_SANITIZE:BOOL=ON' -e 'PX9_DEBIAN_BUILD_FLAGS:BOOL=OFF' "$build/CMakeCache.txt"; then
  echo "not built with Debian's flags: hardening and build paths not checked"
else
  hardening-check --nocfprotection "$root"/usr/bin/* || fail "programs are not fully hardened"
  if leaks=$(grep -rlF -e "$build" -e "$source_dir" "$root"); then
    fail "build or source paths in: $leaks"
  fi
fi

# A private X server from the tests' shared launcher, which prints the
# display once a client can connect and stops the server when terminated.
exec {xvfb_out}< <(exec "$build/autotests/support/px9_xvfb" 2>"$scratch/xvfb.log")
xvfb_pid=$!
read -r display <&"$xvfb_out" || { cat "$scratch/xvfb.log" >&2; fail "Xvfb did not start"; }
echo "Xvfb on $display"

# Each desktop entry's program, started from the unpacked root with nothing
# from the caller's environment, must open a window captioned with the
# entry's Chinese name, whose window class is the entry's StartupWMClass.
for entry in "$root"/usr/share/applications/*.desktop; do
  exec_name=$(sed -n 's/^Exec=//p' "$entry")
  name=$(sed -n 's/^Name\[zh_CN\]=//p' "$entry")
  window_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
  icon=$(sed -n 's/^Icon=//p' "$entry")
  program=$root/usr/bin/$exec_name
  [ -x "$program" ] || fail "$(basename "$entry"): Exec=$exec_name is not a program of the package"
  [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
    fail "$(basename "$entry"): Icon=$icon is not in the package"

  runtime=$(mktemp -d "$scratch/runtime.XXXXXX")
  chmod 0700 "$runtime"
  env -i PATH=/usr/bin:/bin HOME="$scratch" LANG=C.UTF-8 DISPLAY="$display" \
    QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$runtime" \
    "$program" >"$scratch/$exec_name.log" 2>&1 &
  program_pid=$!

  # xdotool matches names as extended regular expressions.
  pattern="^$(sed 's/[][\.*^$()+?{}|]/\\&/g' <<<"$name")\$"
  window=
  deadline=$((SECONDS + 20))
  while [ "$SECONDS" -lt "$deadline" ]; do
    window=$(DISPLAY=$display xdotool search --name "$pattern" 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    kill -0 "$program_pid" 2>/dev/null ||
      { cat "$scratch/$exec_name.log" >&2; fail "$exec_name exited before showing its window"; }
    sleep 0.1
  done
  [ -n "$window" ] || { cat "$scratch/$exec_name.log" >&2; fail "no window named '$name' from $exec_name within 20 s"; }
  DISPLAY=$display xdotool search --class "^$window_class\$" | grep -qxF "$window" ||
    fail "$(basename "$entry"): the window's class is not StartupWMClass=$window_class"
  echo "$exec_name: window $window '$name'"

  kill -TERM "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=
done
echo "check-package: ok"
