#!/usr/bin/env bash
# Checks what scripts/package-windows.sh made in a built Windows tree:
#
# - both packages: packed twice with the same SOURCE_DATE_EPOCH, the same bytes;
# - the portable zip: exactly the two programs (the built ones), LICENSE.txt
#   and README.txt (Chinese and English, Windows line ends) in one folder;
# - the installer, under Wine in a fresh prefix: /S installs both programs
#   into Program Files\Kestrova PX9 Tester with a Start menu shortcut each,
#   whose description is in the system's language, and registers the
#   uninstaller; the installed px9tester9x.exe starts and exits with status 0
#   when Command5 is clicked; the uninstaller, run silently as Apps and
#   Features runs it, leaves no file, shortcut or registry key of them.
#
# Every Wine process runs through scripts/wine-run.sh, in a private /dev
# without serial or printer nodes; no port is opened. HOME is a scratch
# folder and Wine's menu builder is off, so nothing reaches the caller's
# desktop menus.
#
#   scripts/check-windows-package.sh [build-dir]    (build-windows by default)
set -euo pipefail

source_dir=$(realpath "$(dirname "$0")/..")
build=$(realpath "${1:-$source_dir/build-windows}")
source "$source_dir/scripts/packages.sh"
"$source_dir/scripts/ensure-packages.sh" "${WINDOWS_TEST_PACKAGES[@]}"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
name=kestrova-px9-tester-$version
zip_file=$build/package/$name-win64.zip
setup=$build/package/$name-setup.exe

scratch=$(mktemp -d "${TMPDIR:-/tmp}/px9-windows-package-check.XXXXXX")
xvfb_pid=
program_pid=
cleanup() {
  set +e
  [ -n "$program_pid" ] && kill -TERM "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  [ -d "$scratch/prefix" ] && "$source_dir/scripts/wine-run.sh" -- wineserver -k 2>/dev/null
  [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'echo "check-windows-package: line $LINENO failed: $BASH_COMMAND" >&2' ERR
trap 'exit 1' INT TERM HUP

fail() {
  echo "check-windows-package: $*" >&2
  exit 1
}
for file in "$zip_file" "$setup"; do
  [ -f "$file" ] || fail "$file is missing: run scripts/package-windows.sh $build first"
done

# ---- The portable zip.
folder=$name-win64
expected=$(printf '%s\n' "$folder/LICENSE.txt" "$folder/README.txt" "$folder/px9tester.exe" "$folder/px9tester9x.exe")
entries=$(zipinfo -1 "$zip_file")
[ "$entries" = "$expected" ] || fail "the zip holds, in this order:"$'\n'"$entries"$'\n'"expected:"$'\n'"$expected"
unzip -q "$zip_file" -d "$scratch/zip"
for program in px9tester9x px9tester; do
  cmp -s "$scratch/zip/$folder/$program.exe" "$build/bin/$program.exe" || fail "the zip's $program.exe is not the built one"
done
# Windows line ends on every line, no line feed alone.
for text in LICENSE.txt README.txt; do
  file=$scratch/zip/$folder/$text
  [ "$(tail -c 2 "$file" | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "$text does not end with CR LF"
  ! grep -qv $'\r$' "$file" || fail "$text has lines without CR LF"
done
diff <(tr -d '\r' <"$scratch/zip/$folder/LICENSE.txt") "$source_dir/LICENSE" >/dev/null || fail "LICENSE.txt is not LICENSE"
readme=$scratch/zip/$folder/README.txt
[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "README.txt does not start with a UTF-8 byte order mark"
iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null || fail "README.txt is not UTF-8"
for phrase in "$version" "中文" "English" "px9tester9x.exe" "px9tester.exe" "设备管理器" "Device Manager" "LICENSE.txt"; do
  grep -qF "$phrase" "$readme" || fail "README.txt does not say \"$phrase\""
done
echo "zip: $zip_file: as expected"

# ---- Both again, twice, with the same SOURCE_DATE_EPOCH: the same bytes.
for run in 1 2; do
  SOURCE_DATE_EPOCH=1700000000 "$source_dir/scripts/package-windows.sh" "$build" "$scratch/again-$run" >/dev/null
done
cmp "$scratch/again-1/$name-setup.exe" "$scratch/again-2/$name-setup.exe" || fail "the installer is not reproducible"
cmp "$scratch/again-1/$name-win64.zip" "$scratch/again-2/$name-win64.zip" || fail "the zip is not reproducible"
echo "installer and zip: reproducible"

# ---- The installer, under Wine.
export HOME=$scratch/home WINEPREFIX=$scratch/prefix
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
mkdir "$HOME"
wine_run() { "$source_dir/scripts/wine-run.sh" "$@"; }

exec {xvfb_out}< <(exec Xvfb -displayfd 1 -noreset -nolisten tcp -screen 0 1024x768x24 2>"$scratch/xvfb.log")
xvfb_pid=$!
read -r display_number <&"$xvfb_out" || { cat "$scratch/xvfb.log" >&2; fail "Xvfb did not start"; }
export DISPLAY=:$display_number

"$source_dir/scripts/wine-prefix.sh" "$WINEPREFIX" >"$scratch/wine-prefix.log" 2>&1 ||
  { cat "$scratch/wine-prefix.log" >&2; fail "no Wine prefix"; }
drive_c=$WINEPREFIX/drive_c
snapshot() { (cd "$drive_c" && find . | LC_ALL=C sort); }
snapshot >"$scratch/before-install"

install_dir="$drive_c/Program Files/Kestrova PX9 Tester"
menu_dir="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Kestrova PX9 Tester"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\KestrovaPX9Tester'

# The value of one registry value as reg.exe prints it, or nothing.
registry_value() {
  wine_run reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}

# Installs silently under a locale and checks the result; the shortcuts'
# descriptions are in the installer's language, which is the system's.
install_and_check() {
  local lang=$1 description9x=$2
  env LOCPATH="$scratch/locales" LC_ALL="$lang" "$source_dir/scripts/wine-run.sh" "$setup" /S || fail "the installer ($lang) failed with status $?"
  wine_run -- wineserver -w
  for file in px9tester9x.exe px9tester.exe LICENSE.txt README.txt uninstall.exe; do
    [ -f "$install_dir/$file" ] || fail "not installed: $file"
  done
  for program in px9tester9x px9tester; do
    cmp -s "$install_dir/$program.exe" "$build/bin/$program.exe" || fail "the installed $program.exe is not the built one"
    [ -f "$menu_dir/$program.lnk" ] || fail "no Start menu shortcut $program.lnk"
  done
  # A shortcut holds its description in UTF-16LE: compared as hexadecimal bytes.
  hex() { od -An -v -tx1 | tr -d '\n'; }
  [[ "$(hex <"$menu_dir/px9tester9x.lnk")" == *"$(printf '%s' "$description9x" | iconv -f UTF-8 -t UTF-16LE | hex)"* ]] ||
    fail "px9tester9x.lnk's description is not \"$description9x\" under $lang"
  [ "$(registry_value DisplayName)" = "Kestrova PX9 Tester" ] || fail "DisplayName: $(registry_value DisplayName)"
  [ "$(registry_value DisplayVersion)" = "$version" ] || fail "DisplayVersion: $(registry_value DisplayVersion)"
  [ "$(registry_value Publisher)" = Kestrova ] || fail "Publisher: $(registry_value Publisher)"
  [ "$(registry_value DisplayIcon)" = 'C:\Program Files\Kestrova PX9 Tester\px9tester9x.exe,0' ] ||
    fail "DisplayIcon: $(registry_value DisplayIcon)"
  local size
  size=$(registry_value EstimatedSize)
  [ $((size)) -ge $(( $(du -sk --apparent-size "$install_dir" | cut -f1) - 8 )) ] || fail "EstimatedSize $size is too small"
  [ "$(registry_value NoModify)" = 0x1 ] && [ "$(registry_value NoRepair)" = 0x1 ] || fail "Modify or Repair offered"
  [ "$(registry_value UninstallString)" = '"C:\Program Files\Kestrova PX9 Tester\uninstall.exe"' ] ||
    fail "UninstallString: $(registry_value UninstallString)"
}

# Uninstalls as Apps and Features does it silently: the QuietUninstallString.
# A file given is the user's, which must be left where it is.
uninstall_and_check() {
  local kept=${1:-} quiet
  quiet=$(registry_value QuietUninstallString)
  [ "$quiet" = '"C:\Program Files\Kestrova PX9 Tester\uninstall.exe" /S' ] || fail "QuietUninstallString: $quiet"
  wine_run 'C:\Program Files\Kestrova PX9 Tester\uninstall.exe' /S || fail "the uninstaller failed with status $?"
  # The uninstaller runs on from a copy of itself; wait for every process.
  wine_run -- wineserver -w
  if [ -n "$kept" ]; then
    [ -f "$kept" ] || fail "the uninstaller removed $kept, which it did not make"
    rm "$kept"
    rmdir "$(dirname "$kept")" 2>/dev/null || true  # what else is left shows below
  fi
  # The uninstaller runs from a copy of itself in the user's Temp folder,
  # which it hands to Windows to delete at the next restart: only that may
  # be new.
  snapshot | grep -Ev '^\./users/[^/]+/Temp/~nsu[0-9]+\.tmp(/Un\.exe)?$' >"$scratch/after-uninstall" || true
  diff "$scratch/before-install" "$scratch/after-uninstall" >&2 || fail "the uninstaller left or removed the files above"
  if wine_run reg query "$uninstall_key" >/dev/null 2>&1; then
    fail "the Uninstall key is still there"
  fi
  wine_run -- wineserver -w
  if grep -il -e kestrova -e px9tester "$WINEPREFIX"/*.reg; then
    fail "the registry files above still name the programs"
  fi
}

# The Chinese pages on a Chinese system: zh_CN.UTF-8 as a shop's machine has
# it, compiled for this run alone.
mkdir "$scratch/locales"
localedef -i zh_CN -f UTF-8 "$scratch/locales/zh_CN.UTF-8" || fail "could not compile the zh_CN.UTF-8 locale"
install_and_check zh_CN.UTF-8 "小票打印机和钱箱测试（COM1-COM4 或 LPT1-LPT2）：适用于编号为 COM1-COM4 的串口或 USB 转串口适配器"

# Where px9tester9x's layout table puts a control, in twips from the
# window's client area: "left top width height".
layout_twips() {
  local parent left top width height
  read -r parent left top width height < <(grep -rh "{\"$1\", ControlKind::" "$source_dir/src/window" | head -n 1 |
    sed -E 's/.*ControlKind::[A-Za-z]+, "([A-Za-z0-9]+)", *([0-9]+), *([0-9]+), *([0-9]+), *([0-9]+).*/\1 \2 \3 \4 \5/')
  [ -n "$height" ] || fail "no place for $1 in the layout table"
  if [ "$parent" != Form1 ]; then
    local origin
    read -r -a origin < <(layout_twips "$parent")
    left=$((left + origin[0])) top=$((top + origin[1]))
  fi
  echo "$left $top $width $height"
}
# Its centre in pixels at 96 DPI (15 twips per pixel): "x y".
layout_centre() {
  local place
  read -r -a place < <(layout_twips "$1")
  echo "$(((place[0] + place[2] / 2) / 15)) $(((place[1] + place[3] / 2) / 15))"
}

# The installed px9tester9x.exe opens its window; with the serial port type
# chosen, the pointer resting on Port shows where COM1 leads on this
# computer (the test prefix's COM1, \Device\Serial0; Wine's tooltip trace
# shows the text); Command5 ends it with status 0.
WINEDEBUG=-all,trace+tooltips wine_run 'C:\Program Files\Kestrova PX9 Tester\px9tester9x.exe' \
  >"$scratch/px9tester9x.log" 2>&1 &
program_pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --classname '^px9tester9x.exe$' | head -n 1) ||
  fail "the installed px9tester9x.exe showed no window"
xdotool mousemove --window "$window" $(layout_centre Option1) click 1
read -r x y < <(layout_centre Port)
xdotool mousemove --window "$window" $((x - 5)) "$y" sleep 0.2 mousemove --window "$window" "$x" "$y"
tooltip='Show tooltip [0-9]*, L"COM1 \\2192 \\\\Device\\\\Serial0"'
for _ in $(seq 50); do
  grep -aq "$tooltip" "$scratch/px9tester9x.log" && break
  sleep 0.1
done
grep -aq "$tooltip" "$scratch/px9tester9x.log" || fail "Port's tooltip did not say where COM1 leads"
xdotool mousemove --window "$window" $(layout_centre Command5) click 1
status=0
timeout 30 tail --pid="$program_pid" -f /dev/null || fail "px9tester9x.exe did not end after Command5"
wait "$program_pid" || status=$?
program_pid=
[ "$status" -eq 0 ] || { cat "$scratch/px9tester9x.log" >&2; fail "px9tester9x.exe ended with status $status after Command5"; }
echo "installer: px9tester9x.exe installed, started, showed where COM1 leads and ended with status 0"
wine_run -- wineserver -w

# A file the user keeps in the program's folder is not the uninstaller's to
# remove, and neither is the folder then.
echo "the user's own notes" >"$install_dir/notes.txt"
uninstall_and_check "$install_dir/notes.txt"
echo "installer: the uninstaller left nothing of its own behind, and the user's file"

# The English pages elsewhere.
install_and_check C.UTF-8 "Receipt printer and cash drawer test on COM1-COM4 or LPT1-LPT2: for a serial port or USB serial adapter numbered COM1-COM4"
uninstall_and_check
echo "installer: $setup: as expected"
