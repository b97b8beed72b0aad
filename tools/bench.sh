#!/usr/bin/env bash
# Builds a release configuration into build-bench and prints what users feel as ratios measured in this one run.
# Start-up of tavo and tavopage against two floors of the same size, a bare Qt window and the same window with one
# Japanese label (what every program that draws Japanese pays for fontconfig and the font database), all started in
# turn in each round so that a busy machine weighs on all alike: instructions to the mapped window (callgrind: the
# programs end at their first expose when MIRELO_MAP_PROBE names a file, see platform/MapProbe.h), processor time
# and resident memory at that moment, seconds to the map and to the first complete frame seen from outside through
# the X Damage extension (bench/frame_wait), and resident memory once that frame stands. Then a month switch in
# process against 1% of a 60 Hz frame; the year sheet to PDF against Qt drawing the same bare; a note of one 1 MB
# line against 100 ms; the keyword search against grep -F -l; the merge of a month changed on both sides; the feed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
runs=${MIRELO_BENCH_RUNS:-7}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRELO_SANITIZE=OFF -DMIRELO_TESTS=OFF \
    -DMIRELO_BENCH=ON "${launcher[@]}" >/dev/null
cmake --build build-bench -j "$(nproc)" >/dev/null

root=$(mktemp -d "${TMPDIR:-/tmp}/mirelo-bench.XXXXXX")
# The windows' sockets are named in the runtime folder by a 64-character hash: a deep folder (as under a long
# TMPDIR) passes the 108 bytes a socket's path may have, and the programs would open with a box saying so instead
# of their window. A short folder of its own, as /run/user/<uid> is.
runtimes=$(mktemp -d /tmp/mrt.XXXXXX)
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
read -r -t 20 display <&3
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$root" "$runtimes"' EXIT
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LC_ALL=C.UTF-8

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The programs measured, each with the command that starts it; the floors at each program's window size.
label='日本語のラベル'
names=(bare-tavo label-tavo tavo bare-page label-page tavopage)
declare -A command=(
    [bare-tavo]="build-bench/bench/minimal_window 737 595"
    [label-tavo]="build-bench/bench/minimal_window 737 595 $label"
    [tavo]="build-bench/Mirelo/tavo"
    [bare-page]="build-bench/bench/minimal_window 730 516"
    [label-page]="build-bench/bench/minimal_window 730 516 $label"
    [tavopage]="build-bench/Mirelo/tavopage 2026年12月13日_--時--分_測定"
)

# Runs a program in a home of its own (a first start, every time).
in_home() {
    local home="$root/home-$RANDOM$RANDOM"
    local runtime
    runtime=$(mktemp -d "$runtimes/XXXXXX")
    mkdir -p "$home/config"
    HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$runtime" "$@"
}

# Processor seconds and resident kB at the map, written by the program itself as it ends there.
probe() {
    local file="$root/probe"
    rm -f "$file"
    # shellcheck disable=SC2086
    in_home env MIRELO_MAP_PROBE="$file" $1 >/dev/null 2>&1 || true
    cat "$file" 2>/dev/null || echo "nan nan"
}

# Seconds to the map and to the first complete frame, then resident kB once the frame stands.
frame() {
    local out pid
    # shellcheck disable=SC2086
    out=$(in_home build-bench/bench/frame_wait 20 1.0 $1)
    pid=${out##* }
    local rss
    rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo nan)
    kill -TERM "$pid" 2>/dev/null || true
    # Not this shell's child: wait until it has gone, so that runs do not overlap.
    while kill -0 "$pid" 2>/dev/null; do sleep 0.02; done
    echo "${out% *} $rss"
}

# Instructions from the start to the map, counted by callgrind: the same on a busy machine as on a quiet one.
instructions() {
    local file="$root/callgrind.out"
    rm -f "$file"
    # shellcheck disable=SC2086
    in_home env MIRELO_MAP_PROBE="$root/probe-cg" valgrind --tool=callgrind --callgrind-out-file="$file" $1 \
        >/dev/null 2>&1 || true
    # A box at start (a socket that cannot be made, a damaged file) would be measured instead of the window.
    if grep -q 'QtPrompt::ask' "$file" 2>/dev/null; then
        echo "bench: $1 opened with a message box; its figures are not those of its window" >&2
        echo nan
        return
    fi
    awk '/^(summary|totals):/ { print $2; exit }' "$file" 2>/dev/null || echo nan
}

declare -A figures
for name in "${names[@]}"; do
    figures[$name,ins]=$(instructions "${command[$name]}")
done
for round in $(seq 1 "$runs"); do
    for name in "${names[@]}"; do
        read -r cpu rss < <(probe "${command[$name]}")
        read -r map drawn settled < <(frame "${command[$name]}")
        figures[$name,cpu]+="$cpu "
        figures[$name,rss]+="$rss "
        figures[$name,map]+="$map "
        figures[$name,frame]+="$drawn "
        figures[$name,settled]+="$settled "
    done
done

med() { tr ' ' '\n' <<<"${figures[$1,$2]}" | grep -v '^$' | median; }
# One line: the program's figure, each floor's and the ratios to them.
line() {
    local what=$1 unit=$2 scale=$3 program=$4 bare=$5 label=$6 key=$7
    local p b l
    if [ "$key" = ins ]; then
        p=${figures[$program,ins]} b=${figures[$bare,ins]} l=${figures[$label,ins]}
    else
        p=$(med "$program" "$key") b=$(med "$bare" "$key") l=$(med "$label" "$key")
    fi
    awk -v w="$what" -v u="$unit" -v s="$scale" -v p="$p" -v b="$b" -v l="$l" -v n="$program" 'BEGIN {
        printf "%-9s %-24s %9.3f %-2s  bare %9.3f: %5.2f times   Japanese label %9.3f: %5.2f times\n",
            n, w, p / s, u, b / s, p / b, l / s, p / l }'
}
report() {
    local program=$1 bare=$2 label=$3
    line "instructions to the map" M 1e6 "$program" "$bare" "$label" ins
    line "processor time at map" s 1 "$program" "$bare" "$label" cpu
    line "resident memory at map" MB 1024 "$program" "$bare" "$label" rss
    line "time to the map" s 1 "$program" "$bare" "$label" map
    line "time to complete frame" s 1 "$program" "$bare" "$label" frame
    line "memory after the frame" MB 1024 "$program" "$bare" "$label" settled
}
echo "start-up: instructions by callgrind, the rest medians of $runs interleaved runs under Xvfb"
report tavo bare-tavo label-tavo
report tavopage bare-page label-page

build-bench/bench/make_search_data "$root/search" >/dev/null
# The in-process benchmarks keep their files on the disk the notes live on, not in a memory file system, and register
# their window apart from a calendar the user may be running.
mkdir -m 700 "$root/runtime"
(cd build-bench && XDG_RUNTIME_DIR="$root/runtime" QT_QPA_PLATFORM=offscreen bench/month_switch_bench "$root/search")
(cd build-bench && XDG_RUNTIME_DIR="$root/runtime" QT_QPA_PLATFORM=offscreen bench/year_sheet_bench "$root/search")
(cd build-bench && XDG_RUNTIME_DIR="$root/runtime" QT_QPA_PLATFORM=offscreen bench/long_note_bench)
build-bench/bench/search_bench "$root/search"
build-bench/bench/merge_bench "$root/search"
(cd build-bench && bench/feed_bench "$root/search")
