#!/usr/bin/env bash
# Installs the package into a fresh minimal Debian 12 root and starts tavo there on a display of its own. A
# dependency the package forgot shows up here as a failed install or a calendar that never opens its window.
# Not part of the tests: it needs root, mmdebstrap and the Debian mirror, and takes a few minutes.
# Usage: tools/try-package.sh [package]   (by default build/mirelo_*.deb from `cmake --build build --target package`)
set -euo pipefail
cd "$(dirname "$0")/.."
deb=${1:-$(ls -t build/mirelo_*.deb 2> /dev/null | head -n 1)}
[ -n "$deb" ] && [ -f "$deb" ] || { echo "no package: cmake --build build --target package makes it" >&2; exit 1; }
command -v mmdebstrap > /dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq mmdebstrap
mirror=${MIRELO_DEBIAN_MIRROR:-http://deb.debian.org/debian}
work=$(mktemp -d "${TMPDIR:-/tmp}/try-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$deb" "$work/mirelo.deb"

# What runs inside the new root: the calendar must open its window and end cleanly on SIGTERM.
cat > "$work/start.sh" << 'START'
#!/bin/sh
set -eu
export HOME=/root XDG_RUNTIME_DIR=/tmp/runtime QT_QPA_PLATFORM=xcb LANG=C.UTF-8
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
Xvfb :7 -screen 0 1280x1024x24 -nolisten tcp 2> /tmp/xvfb.log &
xvfb=$!
export DISPLAY=:7
sleep 2
tavo > /tmp/tavo.log 2>&1 &
pid=$!
for _ in $(seq 300); do
    xdotool search --onlyvisible --name '^Mirelo\[Ombrel' > /dev/null 2>&1 && break
    kill -0 "$pid" 2> /dev/null || { cat /tmp/tavo.log; echo "tavo ended during start-up" >&2; exit 1; }
    sleep 0.2
done
xdotool search --onlyvisible --name '^Mirelo\[Ombrel' > /dev/null 2>&1 ||
    { cat /tmp/tavo.log; echo "tavo's window did not come up" >&2; exit 1; }
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
kill "$xvfb"
cat /tmp/tavo.log
[ "$status" -eq 0 ] || { echo "tavo ended with status $status" >&2; exit 1; }
echo "tavo started and ended cleanly in a fresh root"
START

# Only what the package depends on comes in, as on a minimal system; Xvfb and xdotool are this script's own tools.
mmdebstrap --variant=apt --include=xvfb,xauth,xdotool --format=directory \
    --customize-hook="copy-in $work/mirelo.deb $work/start.sh /tmp" \
    --customize-hook='chroot "$1" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends /tmp/mirelo.deb' \
    --customize-hook='chroot "$1" sh /tmp/start.sh' \
    bookworm "$work/root" "$mirror"
