#!/usr/bin/env bash
# Usage: syncthing_test.sh <program folder> [seconds of typing, 60 by default]
#
# Two computers keep one data folder alike through two real Syncthing instances on this machine. Each has a
# calendar and a sub-page editor open on the same day and the same page, and words are typed into them by turns,
# each side unaware of the other's last words until its engine brings them. Then both go offline, each side types
# a word into the same day and page, and both come back. Both computers must end with equal files that hold every
# typed word exactly once, and every conflict copy the engine left must have been taken in and kept in Bak/.
set -euo pipefail
programs=$(cd "${1:?program folder}" && pwd)
seconds=${2:-60}
cd "$(dirname "$0")/../.."

fail() {
    echo "SyncthingTest: $*" >&2
    exit 1
}
for tool in syncthing Xvfb xdotool curl jq ss iconv; do
    command -v "$tool" > /dev/null || fail "$tool is missing (tools/deps.sh installs it)"
done
[ -x "$programs/tavo" ] && [ -x "$programs/tavopage" ] || fail "no tavo and tavopage in $programs"

# shellcheck source=syncthing_pair.sh
source tests/sync/syncthing_pair.sh
pair_begin SyncthingTest mst

page=共有ページ
month=$(TZ=Asia/Tokyo date +%Y%m)
data() {
    echo "${folder[$1]}/sync/Mirelo_Data"
}

syncthing_pair_start
for side in a b; do
    mkdir -p "$(data $side)/Sub"
    printf '%s/\n' "${folder[$side]}/sync" > "${folder[$side]}/home/ompath.txt"
done
say "Syncthing A and B are connected"

# Each program on an X server of its own, so that a click never lands on the other program's window. The two
# programs of a side share its home, settings and runtime folder, as on one computer.
declare -A display program window
window_shown() {
    kill -0 "${program[$1]}" 2> /dev/null || fail "$1 ended during start-up"
    window[$1]=$(DISPLAY=${display[$1]} xdotool search --onlyvisible --pid "${program[$1]}" 2> /dev/null |
        head -n 1) || true
    [ -n "${window[$1]}" ]
}
start_program() {
    local name=$1 side=$2
    shift 2
    local dir=${folder[$side]}
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3> "$work/$name.display" > "$work/$name-xvfb.log" 2>&1 &
    pids+=($!)
    wait_for 30 "Xvfb for $name starts" test -s "$work/$name.display"
    display[$name]=:$(tr -d '\n' < "$work/$name.display")
    HOME=$dir/home XDG_CONFIG_HOME=$dir/config XDG_RUNTIME_DIR=$dir/run DISPLAY=${display[$name]} \
        QT_QPA_PLATFORM=xcb "$@" > "$work/$name.log" 2>&1 &
    program[$name]=$!
    pids+=($!)
    wait_for 90 "$name shows its window" window_shown "$name"
}
names=(a-cal a-page b-cal b-page)
for name in "${names[@]}"; do
    side=${name%%-*}
    if [ "${name#*-}" = cal ]; then
        start_program "$name" "$side" "$programs/tavo"
    else
        start_program "$name" "$side" "$programs/tavopage" "$page"
    fi
done
say "A calendar and an editor on page $page are open on each side"

windows_of() {
    DISPLAY=${display[$1]} xdotool search --onlyvisible --pid "${program[$1]}" 2> /dev/null | wc -l
}
# True once no box is over the window, false after two seconds with one still there.
box_gone() {
    local end=$((SECONDS + 2))
    until [ "$(windows_of "$1")" -le 1 ]; do
        [ $SECONDS -lt $end ] || return 1
        sleep 0.1
    done
}
# A box over a window: "y" takes a conflict copy in (はい(&Y)); a box that only tells is closed with Return.
boxes=0
answer_boxes() {
    local name=$1 tries=0
    while [ "$(windows_of "$name")" -gt 1 ]; do
        tries=$((tries + 1))
        [ $tries -le 20 ] || fail "a box on $name does not close"
        boxes=$((boxes + 1))
        DISPLAY=${display[$name]} xdotool key y
        if ! box_gone "$name"; then
            DISPLAY=${display[$name]} xdotool key Return
            box_gone "$name" || true
        fi
    done
}

# The word goes at the end of the note (the schedule pane of today, the page's text), after a full stop. Letters
# and digits only, without y or n: a key that reaches a box by mistake answers nothing.
month_words=()
page_words=()
unsure=()
type_word() {
    local name=$1 word=$2 x=189 y=374
    [ "${name#*-}" = page ] && x=450 && y=260
    answer_boxes "$name"
    DISPLAY=${display[$name]} xdotool mousemove --window "${window[$name]}" $x $y click 1 key ctrl+End \
        type --delay 20 ".$word"
    # A box that opened while the keys went out may have taken some: the word may be cut.
    if [ "$(windows_of "$name")" -gt 1 ]; then
        unsure+=("$word")
    elif [ "${name#*-}" = cal ]; then
        month_words+=("$word")
    else
        page_words+=("$word")
    fi
}

text_of() {
    iconv -f CP932 -t UTF-8 "$1" 2> /dev/null | tr -d '\r'
}
month_file() {
    echo "$(data "$1")/$month"
}
page_file() {
    echo "$(data "$1")/Sub/$page"
}
holds() {
    [ -f "$1" ] && text_of "$1" | grep -q -- "$2"
}
alike() {
    cmp -s "$(month_file a)" "$(month_file b)" && cmp -s "$(page_file a)" "$(page_file b)"
}
# Syncthing's own partial downloads (.syncthing.*.tmp) are no copies: it keeps them for a later pull and clears them.
copies_left() {
    find "$(data a)" "$(data b)" -path '*/Bak' -prune -o -type f ! -name '.syncthing.*' \
        \( -name '*sync-conflict*' -o -name '*conflicted copy*' \) -print | wc -l
}
settled() {
    local name
    for name in "${names[@]}"; do
        answer_boxes "$name"
    done
    folder_idle a && folder_idle b && alike && [ "$(copies_left)" -eq 0 ]
}

# Sets $word to the next word for side $1 (no subshell: the count goes on).
count=0
next_word() {
    count=$((count + 1))
    printf -v word 'w%03d%s' "$count" "$1"
}
end=$((SECONDS + seconds))
while [ $SECONDS -lt $end ]; do
    for side in a b; do
        next_word "$side"
        type_word "$side-cal" "$word"
        next_word "$side"
        type_word "$side-page" "$word"
        sleep $((1 + RANDOM % 3))
    done
done
say "Typed $((${#month_words[@]} + ${#page_words[@]})) words by turns (${#unsure[@]} more met a box); waiting" \
    "until both sides are alike"
wait_for 120 "both sides hold the same files and no conflict copy is left" settled

# Both offline: a word on each side for the same day and page, each saved where it was typed.
pause_link a true
pause_link b true
link_down() {
    ! connected a b && ! connected b a
}
wait_for 30 "the link is down" link_down
offline=()
for name in "${names[@]}"; do
    next_word "${name%%-*}"
    type_word "$name" "$word"
    offline+=("$name:$word")
done
for entry in "${offline[@]}"; do
    name=${entry%%:*}
    word=${entry#*:}
    side=${name%%-*}
    file=$(month_file "$side")
    [ "${name#*-}" = page ] && file=$(page_file "$side")
    wait_for 30 "$name saves $word while offline" holds "$file" "$word"
done
say "Each side saved a word offline"
pause_link a false
pause_link b false
wait_for 60 "the link is up again" connected a b
wait_for 180 "both sides hold the same files after coming back, every conflict copy taken in" settled
say "Both sides are alike again"

# Each side ends its programs, and the other takes what their last saves wrote.
for side in a b; do
    for name in "$side-cal" "$side-page"; do
        kill -TERM "${program[$name]}"
        status=0
        wait "${program[$name]}" || status=$?
        [ "$status" -eq 0 ] || fail "$name ended with status $status"
    done
    wait_for 120 "the files are alike after $side ended" settled
done

fail_words=()
check_words() {
    local file=$1 word found
    shift
    for word in "$@"; do
        found=$(text_of "$file" | { grep -o -- "$word" || true; } | wc -l)
        [ "$found" -eq 1 ] || fail_words+=("$word×$found")
    done
}
check_words "$(month_file a)" "${month_words[@]}"
check_words "$(page_file a)" "${page_words[@]}"
for word in "${unsure[@]}"; do
    found=$(cat <(text_of "$(month_file a)") <(text_of "$(page_file a)") | { grep -o -- "$word" || true; } | wc -l)
    [ "$found" -le 1 ] || fail_words+=("$word×$found")
done
markers=$(cat <(text_of "$(month_file a)") <(text_of "$(page_file a)") | grep -c '＝＝＝＝' || true)
taken=$(find "$(data a)/Bak" "$(data b)/Bak" -type f \( -name '*sync-conflict*' -o -name '*conflicted copy*' \) | wc -l)
say "Words typed: $((${#month_words[@]} + ${#page_words[@]})) (and ${#unsure[@]} that met a box); not found once: ${#fail_words[@]}"
say "Month file $(stat -c %s "$(month_file a)") bytes, page file $(stat -c %s "$(page_file a)") bytes;" \
    "boxes answered: $boxes; conflict copies taken in and kept in Bak: $taken; marker lines: $markers"
[ ${#fail_words[@]} -eq 0 ] || fail "words not found exactly once: ${fail_words[*]}"
[ "$markers" -eq 0 ] || fail "words only added at the end were marked as changed on both sides"
finished=yes
say "Both computers hold every typed word once"
