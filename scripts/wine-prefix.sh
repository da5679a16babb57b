#!/usr/bin/env bash
# Makes a fresh Wine prefix for the Windows tests and points its COM and LPT
# names at stand-ins under <prefix>/ports: COM1-COM4 and LPT1-LPT2 through
# HKLM\Software\Wine\Ports, each at a path that a test links to its own
# pseudo-terminal or FIFO before it starts a program (a link that leads
# nowhere is a port that cannot be opened). COM5-COM8 stay out of the key,
# free for px9tester's aliases.
#
#   scripts/wine-prefix.sh <prefix>     (about 10 seconds)
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 <prefix>" >&2; exit 2; }
here=$(dirname "$(realpath "$0")")
prefix=$(realpath -m "$1")
rm -rf "$prefix"
mkdir -p "$prefix/ports"
export WINEPREFIX=$prefix

run() { "$here/wine-run.sh" "$@"; }
run wineboot -i
# The prefix's own defaults are written by then; what follows changes them.
run -- wineserver -w
for name in com1 com2 com3 com4 lpt1 lpt2; do
  run reg add 'HKLM\Software\Wine\Ports' /v "${name^^}" /t REG_SZ /d "$prefix/ports/$name" /f >/dev/null
done
# The window's Chinese captions in a prefix without Windows' Chinese fonts:
# Wine's user interface font falls back to the machine's WenQuanYi Micro Hei
# (package fonts-wqy-microhei) for the characters it lacks.
run reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v Tahoma \
  /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null
# The port drivers read the key when they start: end this wineserver, so
# that the next program starts them afresh with it.
run -- wineserver -w
