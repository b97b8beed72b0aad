#!/usr/bin/env bash
# Kills the calendar and the sub-page editor with SIGKILL at random moments while they type and save, and checks
# after every kill that each month file, its backup, both settings files and the page file are whole: the old or
# the new content, never empty or cut. Arguments: the tavo and tavopage executables. Runs under tests/isolated.sh.
set -uo pipefail
tavo=$1
tavopage=$2
kills=${MIRELO_KILLS:-100}
page_kills=${MIRELO_PAGE_KILLS:-20}

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 0; }
done

# A program folder of our own, so the editor is found beside the calendar.
program_folder="$HOME/Mirelo"
mkdir -p "$program_folder"
cp "$tavo" "$program_folder/tavo"
cp "$tavopage" "$program_folder/tavopage"

exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
read -r -t 20 display <&3 || { echo "SKIP: Xvfb did not start"; exit 0; }
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null' EXIT
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb

data="$HOME/Mirelo_Data"
mkdir -p "$data/Bak"
# A year of notes, in CP932 with CR LF, with backups.
for m in 01 02 03 04 05 06 07 08 09 10 11 12; do
    {
        printf '\r\n'
        for d in $(seq 1 31); do printf 'memo %s/%s line&%%$#two#$%%&x\r\ndiary %s\r\n' "$m" "$d" "$d"; done
        printf 'Ver.14\r\n'
        for d in $(seq 1 31); do printf '\r\n\r\n'; done
    } >"$data/2026$m"
    cp "$data/2026$m" "$data/Bak/2026$m"
done

fail() {
    echo "FAILED after $1 kills: $2"
    exit 1
}

# A month file or backup is whole when it has its 126 lines, each ended by CR LF, with the marker in line 64.
check_month() {
    local file=$1 kills=$2
    [ -s "$file" ] || fail "$kills" "$file is empty"
    local lines crlf marker
    lines=$(wc -l <"$file")
    crlf=$(grep -c $'\r$' "$file")
    marker=$(sed -n '64p' "$file")
    [ "$lines" -eq 126 ] && [ "$crlf" -eq 126 ] && [ "$marker" = $'Ver.14\r' ] ||
        fail "$kills" "$file is cut ($lines lines, $crlf with CR LF)"
}

check_lines() {
    local file=$1 expected=$2 kills=$3
    [ -e "$file" ] || return 0
    local lines crlf
    lines=$(wc -l <"$file")
    crlf=$(grep -c $'\r$' "$file")
    [ "$lines" -eq "$expected" ] && [ "$crlf" -eq "$expected" ] ||
        fail "$kills" "$file has $lines lines ($crlf with CR LF), not $expected"
}

# A calendar file of the notes is whole when it opens and ends its calendar.
check_feed() {
    local file=$1 kills=$2
    [ -e "$file" ] || return 0
    head -c 17 "$file" | cmp -s - <(printf 'BEGIN:VCALENDAR\r\n') &&
        tail -c 15 "$file" | cmp -s - <(printf 'END:VCALENDAR\r\n') || fail "$kills" "$file is cut"
}

check_all() {
    local kills=$1 file
    for file in "$data"/[0-9][0-9][0-9][0-9][0-9][0-9] "$data"/Bak/[0-9][0-9][0-9][0-9][0-9][0-9]; do
        [ -e "$file" ] && check_month "$file" "$kills"
    done
    for file in "$data"/Feed/schedule.ics "$data"/Feed/diary.ics; do
        check_feed "$file" "$kills"
    done
    check_lines "$XDG_CONFIG_HOME/Mirelo/tavo.ini" "$ini_lines" "$kills"
    check_lines "$data/Settings/tavoub.ini" "$palette_lines" "$kills"
}

wait_for_window() {
    local tries
    for tries in $(seq 1 600); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    return 1
}

# One clean run writes the settings files whose sizes the later checks expect.
"$program_folder/tavo" >/dev/null 2>&1 &
pid=$!
wait_for_window 'Mirelo\[Ombrel' || fail 0 "the calendar's window did not appear"
kill -TERM $pid
wait $pid
ini_lines=$(wc -l <"$XDG_CONFIG_HOME/Mirelo/tavo.ini")
palette_lines=$(wc -l <"$data/Settings/tavoub.ini")
check_all 0

# Typing into both panes and moving through the months, as a user would; every move writes a month.
exercise() {
    for _ in 1 2 3 4 5 6; do
        xdotool mousemove 150 350 click 1 type --delay 5 'abc def'
        xdotool mousemove 212 24 click 1
        xdotool mousemove 500 350 click 1 type --delay 5 'xyz'
        xdotool mousemove 36 24 click 1
    done
}

done_kills=0
while [ $done_kills -lt "$kills" ]; do
    "$program_folder/tavo" >/dev/null 2>&1 &
    pid=$!
    if wait_for_window 'Mirelo\[Ombrel'; then
        exercise >/dev/null 2>&1 &
        actions=$!
        sleep "0.$((RANDOM % 7))$((RANDOM % 10))"
        # Now and then the kill comes while the ordinary shutdown is saving.
        if [ $((RANDOM % 3)) -eq 0 ]; then
            kill -TERM $pid 2>/dev/null
            sleep "0.0$((RANDOM % 10))"
        fi
        kill -KILL $actions 2>/dev/null
        wait $actions 2>/dev/null
    fi
    kill -KILL $pid 2>/dev/null
    wait $pid 2>/dev/null
    done_kills=$((done_kills + 1))
    check_all $done_kills
done
echo "tavo: $done_kills kills, every file whole"

# The editor: its page file is whole after every kill (it is written at the first start and when it ends).
name='2026年12月13日_--時--分_サブページ'
page="$data/Sub/$name"
check_page() {
    [ -e "$page" ] || return 0
    [ -s "$page" ] || fail "$1" "the page file is empty"
    [ "$(tail -n 2 "$page" | head -n 1)" = $'----------<A>----------\r' ] || fail "$1" "the page file is cut"
    [ "$(head -n 1 "$page")" = $'omTavo SubFile Ver.17\r' ] || fail "$1" "the page file lost its header"
}
page_done=0
while [ $page_done -lt "$page_kills" ]; do
    "$program_folder/tavopage" "$name" >/dev/null 2>&1 &
    pid=$!
    if wait_for_window "サブページ"; then
        (xdotool mousemove 300 400 click 1 type --delay 5 "line $page_done
more text") >/dev/null 2>&1 &
        actions=$!
        sleep "0.$((RANDOM % 10))"
        kill -TERM $pid 2>/dev/null
        sleep "0.0$((RANDOM % 10))"
        kill -KILL $actions 2>/dev/null
        wait $actions 2>/dev/null
    fi
    kill -KILL $pid 2>/dev/null
    wait $pid 2>/dev/null
    page_done=$((page_done + 1))
    check_page $page_done
done
[ -e "$page" ] || fail "$page_done" "the page file was never written"
echo "tavopage: $page_done kills, the page file whole"
