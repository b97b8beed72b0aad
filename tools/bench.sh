#!/usr/bin/env bash
# Builds a release configuration into build-bench and prints what users feel as ratios measured in this one run:
# start-up to a mapped window and memory 2 s later for tavo and tavopage, each against a bare Qt window of the same
# size (median of 7 runs under Xvfb, without a window manager); a month switch in process against 1% of a 60 Hz
# frame; the year sheet to PDF against Qt drawing the same bare; a note of one 1 MB line against 100 ms; the keyword
# search against grep -F -l.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
runs=${MIRELO_BENCH_RUNS:-7}
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELO_TESTS=OFF -DMIRELO_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc)" >/dev/null

root=$(mktemp -d "${TMPDIR:-/tmp}/mirelo-bench.XXXXXX")
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
read -r -t 20 display <&3
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$root"' EXIT
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LC_ALL=C.UTF-8

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Seconds from launch until the program maps its window (bench/map_wait waits for the server's event, so nothing
# polls beside the program), then its resident memory and the anonymous part of it (kB: what the process allocated
# itself, beside the mapped files of libraries and fonts) 2 s later.
measure() {
    local home="$root/home-$RANDOM$RANDOM"
    mkdir -p "$home/config" "$home/runtime"
    chmod 700 "$home/runtime"
    local out up pid
    out=$(HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime" build-bench/bench/map_wait 20 "$@")
    up=${out% *}
    pid=${out#* }
    sleep 2
    local rss private
    rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")
    private=$(awk '/^Anonymous:/ { print $2 }' "/proc/$pid/smaps_rollup")
    kill -TERM "$pid" 2>/dev/null
    # Not this shell's child: wait until it has gone, so that runs do not overlap.
    while kill -0 "$pid" 2>/dev/null; do sleep 0.02; done
    echo "$up $rss $private"
}

series() {
    local i
    for i in $(seq 1 "$runs"); do measure "$@"; done
}

report() {
    local name=$1 floor=$2 program=$3
    local up_p up_f mem_p mem_f own_p own_f
    up_p=$(cut -d' ' -f1 <<<"$program" | median)
    up_f=$(cut -d' ' -f1 <<<"$floor" | median)
    mem_p=$(cut -d' ' -f2 <<<"$program" | median)
    mem_f=$(cut -d' ' -f2 <<<"$floor" | median)
    own_p=$(cut -d' ' -f3 <<<"$program" | median)
    own_f=$(cut -d' ' -f3 <<<"$floor" | median)
    printf '%-9s start-up        %7.3f s  against %7.3f s:  %5.2f times\n' \
        "$name" "$up_p" "$up_f" "$(echo "$up_p / $up_f" | bc -l)"
    printf '%-9s resident memory %7.1f MB against %7.1f MB: %5.2f times\n' \
        "$name" "$(echo "$mem_p / 1024" | bc -l)" "$(echo "$mem_f / 1024" | bc -l)" "$(echo "$mem_p / $mem_f" | bc -l)"
    printf '%-9s of it anonymous %7.1f MB against %7.1f MB: %5.2f times\n' \
        "$name" "$(echo "$own_p / 1024" | bc -l)" "$(echo "$own_f / 1024" | bc -l)" "$(echo "$own_p / $own_f" | bc -l)"
}

floor_tavo=$(series build-bench/bench/minimal_window 737 595)
tavo=$(series build-bench/Mirelo/tavo)
report tavo "$floor_tavo" "$tavo"
floor_page=$(series build-bench/bench/minimal_window 730 516)
page=$(series build-bench/Mirelo/tavopage '2026年12月13日_--時--分_測定')
report tavopage "$floor_page" "$page"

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
