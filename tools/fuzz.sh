#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) into build-fuzz and runs each for a
# bounded time from its seed corpus in tests/fuzz/corpus. A crash or a broken invariant stops with its input.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${MIRELO_FUZZ_SECONDS:-20}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELO_FUZZ=ON \
    -DMIRELO_TESTS=OFF >/dev/null
cmake --build build-fuzz --target fuzz_all -j "$(nproc)"
work=$(mktemp -d "${TMPDIR:-/tmp}/mirelo-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LANG=C.UTF-8 LC_ALL=C.UTF-8 TMPDIR="$work"
for seeds in tests/fuzz/corpus/*/; do
    target=$(basename "$seeds")
    mkdir -p "$work/$target"
    echo "== $target: ${seconds} s"
    if ! build-fuzz/fuzz/"$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$work/" "$work/$target" "$seeds" >"$work/$target.log" 2>&1; then
        tail -n 60 "$work/$target.log"
        for crash in "$work"/crash-* "$work"/timeout-* "$work"/oom-*; do
            [ -e "$crash" ] && { echo "input ($crash):"; od -A d -t x1 "$crash" | head -n 20; }
        done
        echo "FAILED: $target"
        exit 1
    fi
    grep -E "^(Done [0-9]+ runs|stat::number_of_executed_units|stat::new_units_added)" "$work/$target.log" || true
done
