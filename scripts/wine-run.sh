#!/usr/bin/env bash
# Runs a Windows program under Wine where it can reach none of this
# machine's serial or printer ports: in a mount namespace of its own whose
# /dev is a fresh tmpfs holding only null, zero, full, random, urandom, tty,
# the pseudo-terminals (/dev/pts, /dev/ptmx) and a tmpfs /dev/shm. Wine maps
# COM and LPT names to /dev/ttyS* and /dev/lp* by itself; here it finds none,
# and a test points the names at its own pseudo-terminals and FIFOs through
# HKLM\Software\Wine\Ports instead (scripts/wine-prefix.sh).
#
#   scripts/wine-run.sh program.exe [arguments]   the program under Wine
#   scripts/wine-run.sh -- command [arguments]    any command in the same
#                                                 surroundings (wineserver -w)
#
# WINEPREFIX names the prefix; without it, build-windows/wine-prefix, made by
# scripts/wine-prefix.sh the first time. Everything that runs here (the
# wineserver the first program starts included, which is what opens the
# devices) sees the private /dev.
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 program.exe [arguments] | $0 -- command [arguments]" >&2
  exit 2
fi

here=$(dirname "$(realpath "$0")")
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX=$here/../build-windows/wine-prefix
  [ -f "$WINEPREFIX/system.reg" ] || "$here/wine-prefix.sh" "$WINEPREFIX" >&2
fi
export WINEPREFIX
# No Mono or Gecko installer dialog; Wine's own chatter off unless asked for.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
export WINEDEBUG=${WINEDEBUG:--all}

if [ "${PX9_WINE_NAMESPACE:-}" != "$BASHPID" ]; then
  # Again, as the first process of a new mount namespace: unshare execs the
  # shell, which keeps unshare's process id.
  exec unshare --mount --propagation private -- \
    bash -c 'export PX9_WINE_NAMESPACE=$$; exec "$0" "$@"' "$0" "$@"
fi

# The private /dev, built in a scratch tmpfs from the machine's own nodes
# and then moved over /dev.
dev=$(mktemp -d "${TMPDIR:-/tmp}/px9-wine-dev.XXXXXX")
mount -t tmpfs -o mode=755 px9-wine-dev "$dev"
for node in null zero full random urandom tty; do
  touch "$dev/$node"
  mount --bind "/dev/$node" "$dev/$node"
done
mkdir "$dev/pts" "$dev/shm"
mount --rbind /dev/pts "$dev/pts"
mount -t tmpfs -o mode=1777 px9-wine-shm "$dev/shm"
ln -s pts/ptmx "$dev/ptmx"
mount --move "$dev" /dev
rmdir "$dev" 2>/dev/null || true

if [ "$1" = "--" ]; then
  shift
  exec "$@"
fi
exec wine "$@"
