#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12, when it is missing.
set -euo pipefail
packages=(g++ cmake ninja-build qt6-base-dev qt6-svg-dev libgl-dev libxcb1-dev libxcb-damage0-dev libxcb-xfixes0-dev qt6-qpa-plugins
    fonts-ipafont-gothic xvfb xauth poppler-utils qt6-translations-l10n dpkg-dev desktop-file-utils appstream
    xdotool x11-utils clang libclang-rt-14-dev libdtl-dev bc libsm-dev libice-dev lintian man-db binutils
    python3-ephem # an ephemeris of its own, to hold the old calendar against
    weston qt6-wayland # a headless compositor and Qt's Wayland plugin, for the Wayland activation test
    syncthing curl jq iproute2 # two computers on one folder, in the Syncthing test
    dbus-daemon # a session bus of the notice test's own
    dunst # a notification service that draws under Xvfb, for screenshots of the notices
    libical-dev python3-icalendar # the notes as iCalendar, and an independent reader to hold the feed against
    qtkeychain-qt6-dev radicale # the server's password in the desktop's keyring; a real CalDAV server for the tests
    at-spi2-core python3-pyatspi gir1.2-atspi-2.0 # a real accessibility bus and a small screen reader
    clang-tidy) # the test command holds the sources to its checks
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
