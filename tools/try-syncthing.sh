#!/usr/bin/env bash
# Usage: tools/try-syncthing.sh [program folder]   (by default builds build/ and uses build/Mirelo)
#
# A real round trip between two calendars whose data folders two Syncthing instances on this machine keep alike:
# a note typed in calendar A reaches calendar B, which shows it at once; B adds to it, and B's file comes back to A.
# Not part of the tests: it installs packages when they are missing, needs two free X displays and a few free
# loopback ports, and after the build takes about ten seconds.
set -euo pipefail
# A program folder given relative to where the script was called from.
programs=${1:-}
if [ -n "$programs" ]; then
    programs=$(cd "$programs" 2> /dev/null && pwd) || {
        echo "try-syncthing: no folder $1" >&2
        exit 1
    }
fi
cd "$(dirname "$0")/.."

fail() {
    echo "try-syncthing: $*" >&2
    exit 1
}

# The tools this script drives; each name is followed by the Debian package that has it.
missing=()
for pair in syncthing:syncthing Xvfb:xvfb xdotool:xdotool import:imagemagick curl:curl jq:jq ss:iproute2 \
    iconv:libc-bin; do
    command -v "${pair%%:*}" > /dev/null || missing+=("${pair#*:}")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

if [ -z "$programs" ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELO_TESTS=OFF
    cmake --build build
    programs=$PWD/build/Mirelo
fi
[ -x "$programs/tavo" ] || fail "no tavo in $programs"

# The two Syncthing instances: wait_for, rest, folder_idle and the folders of each side.
# shellcheck source=../tests/sync/syncthing_pair.sh
source tests/sync/syncthing_pair.sh
pair_begin try-syncthing try-syncthing

month=$(date +%Y%m)
day=$(date +%-d)
# The schedule of day d is line 1 + 2 (d - 1) counted from 0, so line 2d for sed.
schedule_line=$((2 * day))

declare -A display
syncthing_pair_start
say "Syncthing A (127.0.0.1:${gui[a]}) and B (127.0.0.1:${gui[b]}) are connected"

# A calendar per side: its own X display, home, settings and runtime folder (so the single-instance rule lets both
# run), and an ompath.txt naming its side's synced folder (the data then lives in <sync>/Mirelo_Data).
declare -A tavo window
start_calendar() {
    local side=$1 dir=${folder[$1]}
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3> "$dir/display" > "$dir/xvfb.log" 2>&1 &
    pids+=($!)
    wait_for 30 "Xvfb for $side starts" test -s "$dir/display"
    display[$side]=:$(tr -d '\n' < "$dir/display")
    printf '%s/\n' "$dir/sync" > "$dir/home/ompath.txt"
    HOME=$dir/home XDG_CONFIG_HOME=$dir/config XDG_RUNTIME_DIR=$dir/run DISPLAY=${display[$side]} \
        QT_QPA_PLATFORM=xcb "$programs/tavo" > "$dir/tavo.log" 2>&1 &
    tavo[$side]=$!
    pids+=($!)
    wait_for 60 "calendar $side shows its window" window_shown "$side"
}
window_shown() {
    kill -0 "${tavo[$1]}" 2> /dev/null || fail "calendar $1 ended during start-up: $(cat "${folder[$1]}/tavo.log")"
    window[$1]=$(DISPLAY=${display[$1]} xdotool search --onlyvisible --pid "${tavo[$1]}" 2> /dev/null | head -n 1) ||
        true
    [ -n "${window[$1]}" ]
}

# The schedule pane of the window as it opens at 737 × 595 spans (24, 248) to (355, 480); the click lands below the
# text, so what is typed goes on at its end. The calendar opens on today.
type_note() {
    local side=$1 text=$2
    DISPLAY=${display[$side]} xdotool mousemove --window "${window[$side]}" 189 374 click 1
    sleep 0.3
    DISPLAY=${display[$side]} xdotool type --delay 20 "$text"
}

# SIGTERM takes the ordinary way out, which writes the month.
end_calendar() {
    local side=$1 status=0 end=$((SECONDS + 30))
    kill -TERM "${tavo[$side]}"
    while kill -0 "${tavo[$side]}" 2> /dev/null; do
        [ $SECONDS -lt $end ] || fail "calendar $side did not end within 30 s of SIGTERM"
        sleep 0.2
    done
    wait "${tavo[$side]}" || status=$?
    [ "$status" -eq 0 ] || fail "calendar $side ended with status $status: $(cat "${folder[$side]}/tavo.log")"
}

month_file() {
    echo "${folder[$1]}/sync/Mirelo_Data/$month"
}
schedule_of_today() {
    iconv -f CP932 -t UTF-8 "$1" | sed -n "${schedule_line}p" | tr -d '\r'
}
same_file() {
    cmp -s "$1" "$2"
}

# Plain letters: xdotool types other characters through a key code it remaps for each, and on a busy machine one
# now and then goes missing.
note_a="Typed on A."
note_b=" Added on B."
start_calendar a
start_calendar b
say "Calendars A (${display[a]}) and B (${display[b]}) are open on $(date +%F)"

type_note a "$note_a"
end_calendar a
[ "$(schedule_of_today "$(month_file a)")" = "$note_a" ] || fail "A's month file does not hold A's note"
say "A ended and wrote its note"

wait_for 60 "Syncthing brings A's month file to B" same_file "$(month_file a)" "$(month_file b)"
say "B's folder has A's month file"
# Nothing was typed in B: its calendar takes the new file and refreshes its backup to it.
wait_for 5 "B's calendar takes the file that arrived (its Bak/$month)" \
    same_file "$(month_file b)" "${folder[b]}/sync/Mirelo_Data/Bak/$month"
say "B's calendar took it"
shot=$work.png
DISPLAY=${display[b]} import -window root "$shot"

type_note b "$note_b"
end_calendar b
say "B ended and wrote its note"
wait_for 60 "Syncthing brings B's month file back to A" same_file "$(month_file b)" "$(month_file a)"

final=$(schedule_of_today "$(month_file a)")
conflicts=$(find "$work"/?/sync -name '*sync-conflict*' | wc -l)
say "Schedule of $(date +%F) in A's month file: $final"
say "Screenshot of B after the note arrived: $shot"
[ "$final" = "$note_a$note_b" ] || fail "A's month file does not hold both notes"
# Still a whole month file: 126 CR LF lines with the marker at line 63 counted from 0.
[ "$(tr -cd '\r' < "$(month_file a)" | wc -c)" -eq 126 ] || fail "A's month file does not have 126 lines"
[ "$(sed -n 64p "$(month_file a)" | tr -d '\r')" = Ver.14 ] || fail "A's month file has no Ver.14 marker"
[ "$conflicts" -eq 0 ] || fail "Syncthing left $conflicts conflict copies"
finished=yes
say "Round trip done"
