#!/usr/bin/env bash
# Checks what scripts/package-windows.sh made in a built Windows tree:
#
# - both packages: packed twice with the same SOURCE_DATE_EPOCH, the same bytes;
# - the portable zip: exactly the two programs (the built ones), LICENSE.txt
#   and README.txt (Chinese and English, Windows line ends) in one folder;
# - the installer, under Wine in a fresh prefix: /S installs both programs
#   into Program Files\Kestrova PX9 Tester with a Start menu shortcut each,
#   named as the Linux menu names the program and described in the system's
#   language (Chinese and English), and registers the uninstaller; the
#   installed px9tester9x.exe starts and exits with status 0 when Command5 is
#   clicked; the uninstaller, run silently as Apps and Features runs it,
#   leaves no file, shortcut or registry key of them;
# - the user's files: installed with /D= into a folder that holds the user's
#   own README.txt and LICENSE.txt, both stay as they were through install
#   and uninstall; a folder holding a file of one of the installer's own
#   names is refused with nothing installed; a folder the installer makes
#   outside Program Files gets Program Files' permissions (administrators
#   and SYSTEM full control, users read and run, nothing inherited).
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
# The files of drive C:, but for the copy of itself an uninstaller runs from
# in the user's Temp folder, which it hands to Windows to delete at the next
# restart (and the next uninstaller may reuse).
snapshot() {
  (cd "$drive_c" && find . | LC_ALL=C sort) | grep -Ev '^\./users/[^/]+/Temp/~nsu[0-9]+\.tmp(/Un\.exe)?$' || true
}

program_files='C:\Program Files\Kestrova PX9 Tester'
install_dir="$drive_c/Program Files/Kestrova PX9 Tester"
menu_dir="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Kestrova PX9 Tester"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\KestrovaPX9Tester'
# What the installer puts into its folder.
installed_files=(px9tester9x.exe px9tester.exe px9tester-LICENSE.txt px9tester-README.txt uninstall.exe)

# The value of one registry value as reg.exe prints it, or nothing.
registry_value() {
  wine_run reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}

# The Linux folder of a folder of drive C: "C:\Tools\PX9" -> .../drive_c/Tools/PX9.
unix_dir() { printf '%s/%s' "$drive_c" "$(printf '%s' "${1#C:\\}" | tr '\\' /)"; }

# Installs silently under a locale (into a folder given as /D=, or Program
# Files) and checks the result; the shortcuts are named and described in the
# installer's language, which is the system's.
install_and_check() {
  local lang=$1 name9x=$2 name=$3 description9x=$4 folder=${5:-$program_files}
  local dir
  dir=$(unix_dir "$folder")
  snapshot >"$scratch/before-install"
  local options=(/S)
  [ "$folder" = "$program_files" ] || options+=("/D=$folder")
  env LOCPATH="$scratch/locales" LC_ALL="$lang" WINEDEBUG="${install_debug:--all}" \
    "$source_dir/scripts/wine-run.sh" "$setup" "${options[@]}" 2>>"${install_trace:-/dev/stderr}" ||
    fail "the installer ($lang) failed with status $?"
  wine_run -- wineserver -w
  for file in "${installed_files[@]}"; do
    [ -f "$dir/$file" ] || fail "not installed: $file"
  done
  for program in px9tester9x px9tester; do
    cmp -s "$dir/$program.exe" "$build/bin/$program.exe" || fail "the installed $program.exe is not the built one"
  done
  local shortcuts
  shortcuts=$(cd "$menu_dir" && ls)
  [ "$shortcuts" = "$(printf '%s\n' "$name9x.lnk" "$name.lnk" | LC_ALL=C sort)" ] ||
    [ "$shortcuts" = "$(printf '%s\n' "$name9x.lnk" "$name.lnk")" ] ||
    fail "the Start menu shortcuts under $lang are:"$'\n'"$shortcuts"$'\n'"expected \"$name9x.lnk\" and \"$name.lnk\""
  # A shortcut holds its description in UTF-16LE: compared as hexadecimal bytes.
  hex() { od -An -v -tx1 | tr -d '\n'; }
  [[ "$(hex <"$menu_dir/$name9x.lnk")" == *"$(printf '%s' "$description9x" | iconv -f UTF-8 -t UTF-16LE | hex)"* ]] ||
    fail "$name9x.lnk's description is not \"$description9x\" under $lang"
  [ "$(registry_value DisplayName)" = "Kestrova PX9 Tester" ] || fail "DisplayName: $(registry_value DisplayName)"
  [ "$(registry_value DisplayVersion)" = "$version" ] || fail "DisplayVersion: $(registry_value DisplayVersion)"
  [ "$(registry_value Publisher)" = Kestrova ] || fail "Publisher: $(registry_value Publisher)"
  [ "$(registry_value DisplayIcon)" = "$folder\\px9tester9x.exe,0" ] || fail "DisplayIcon: $(registry_value DisplayIcon)"
  local size
  size=$(registry_value EstimatedSize)
  [ $((size)) -ge $(( $(cd "$dir" && du -ck --apparent-size "${installed_files[@]}" | tail -n 1 | cut -f1) - 8 )) ] ||
    fail "EstimatedSize $size is too small"
  [ "$(registry_value NoModify)" = 0x1 ] && [ "$(registry_value NoRepair)" = 0x1 ] || fail "Modify or Repair offered"
  [ "$(registry_value UninstallString)" = "\"$folder\\uninstall.exe\"" ] ||
    fail "UninstallString: $(registry_value UninstallString)"
}

# Uninstalls as Apps and Features does it silently: the QuietUninstallString.
# Files given are the user's, which must be left where they are, unchanged
# (each has a copy in the scratch folder named after its checksum).
uninstall_and_check() {
  local folder=${1:-$program_files} quiet
  quiet=$(registry_value QuietUninstallString)
  [ "$quiet" = "\"$folder\\uninstall.exe\" /S" ] || fail "QuietUninstallString: $quiet"
  wine_run "$folder\\uninstall.exe" /S || fail "the uninstaller failed with status $?"
  # The uninstaller runs on from a copy of itself; wait for every process.
  wine_run -- wineserver -w
  snapshot >"$scratch/after-uninstall"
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
install_and_check zh_CN.UTF-8 "KestrovaPX9打印机测试程序" "KestrovaPX9系列打印测试程序(版本1.0)" \
  "小票打印机和钱箱测试（COM1-COM4 或 LPT1-LPT2）：适用于编号为 COM1-COM4 的串口或 USB 转串口适配器"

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
cp "$install_dir/notes.txt" "$scratch/notes.txt"
wine_run "$program_files\\uninstall.exe" /S || fail "the uninstaller failed with status $?"
wine_run -- wineserver -w
cmp -s "$install_dir/notes.txt" "$scratch/notes.txt" || fail "the uninstaller removed or changed the user's notes.txt"
rm "$install_dir/notes.txt"
rmdir "$install_dir"
snapshot >"$scratch/after-uninstall"
diff "$scratch/before-install" "$scratch/after-uninstall" >&2 || fail "the uninstaller left or removed the files above"
! wine_run reg query "$uninstall_key" >/dev/null 2>&1 || fail "the Uninstall key is still there"
echo "installer: the uninstaller left nothing of its own behind, and the user's file"

# The English pages elsewhere, into a folder of the user's that holds a
# README.txt and a LICENSE.txt of the user's own: both stay as they were.
user_folder='C:\Tools\PX9'
user_dir=$(unix_dir "$user_folder")
mkdir -p "$user_dir"
echo "the user's own readme" >"$user_dir/README.txt"
echo "the user's own licence" >"$user_dir/LICENSE.txt"
cp "$user_dir/README.txt" "$user_dir/LICENSE.txt" "$scratch/"
install_and_check C.UTF-8 "Kestrova PX9 Printer Tester" "Kestrova PX9 Series Print Tester (Version 1.0)" \
  "Receipt printer and cash drawer test on COM1-COM4 or LPT1-LPT2: for a serial port or USB serial adapter numbered COM1-COM4" \
  "$user_folder"
for text in README.txt LICENSE.txt; do
  cmp -s "$user_dir/$text" "$scratch/$text" || fail "the installer changed the user's $text"
done
uninstall_and_check "$user_folder"
for text in README.txt LICENSE.txt; do
  cmp -s "$user_dir/$text" "$scratch/$text" || fail "the uninstaller removed or changed the user's $text"
done
echo "installer: the user's README.txt and LICENSE.txt kept through install and uninstall"

# A folder that holds a file of one of the installer's names, which no
# installation of these programs put there, is refused before anything is
# written.
echo "the user's own program" >"$user_dir/px9tester.exe"
snapshot >"$scratch/before-refusal"
status=0
wine_run "$setup" /S "/D=$user_folder" || status=$?
wine_run -- wineserver -w
[ "$status" -ne 0 ] || fail "the installer took a folder holding the user's own px9tester.exe"
snapshot | diff "$scratch/before-refusal" - >&2 || fail "the refused installer changed the files above"
grep -qx "the user's own program" "$user_dir/px9tester.exe" || fail "the refused installer changed the user's px9tester.exe"
rm -r "$user_dir"
echo "installer: a folder holding a file of its names refused, nothing written"

# A folder the installer makes outside Program Files: administrators and
# SYSTEM full control, users read and run, nothing inherited from C:\. Wine
# keeps no access control list on a folder, so its trace of the calls that
# set it is what is checked.
new_folder='C:\Tools\Kestrova'
install_debug=-all,+advapi,+security install_trace=$scratch/install-trace.log \
  install_and_check C.UTF-8 "Kestrova PX9 Printer Tester" "Kestrova PX9 Series Print Tester (Version 1.0)" \
  "Receipt printer and cash drawer test on COM1-COM4 or LPT1-LPT2: for a serial port or USB serial adapter numbered COM1-COM4" \
  "$new_folder"
grep -aq 'ConvertStringSecurityDescriptorToSecurityDescriptorW L"D:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)"' \
  "$scratch/install-trace.log" || fail "the installer did not build Program Files' permissions for $new_folder"
# SE_FILE_OBJECT (1), DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION (0x80000004).
grep -aqE 'SetNamedSecurityInfoW L"C:\\\\Tools\\\\Kestrova" 1 -2147483644 0+ 0+ [0-9A-F]*[1-9A-F][0-9A-F]* ' \
  "$scratch/install-trace.log" || fail "the installer did not set $new_folder's permissions"
uninstall_and_check "$new_folder"
rmdir "$(unix_dir 'C:\Tools')"
echo "installer: a folder made outside Program Files has Program Files' permissions"
echo "installer: $setup: as expected"
