#!/usr/bin/env bash
# Sets up what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-test and runs every test through CTest,
# then builds the fuzz targets with clang and runs each for a bounded time, and runs clang-tidy.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
# The libraries build as unity builds (each library's sources compiled together), the tests one by one.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIRELO_SANITIZE=ON -DMIRELO_TESTS=ON -DMIRELO_WERROR=ON \
    -DCMAKE_UNITY_BUILD=ON
cmake --build build-test -j "$(nproc)"
(cd build-test && ctest --output-on-failure -j "$(nproc)" -E 'CrashConsistencyTest|PackageTest' "$@")
# The kill test mostly waits for the programs it kills: the fuzz targets and the package's release tree build
# and run beside it and beside each other.
(cd build-test && ctest --output-on-failure -V -R CrashConsistencyTest | grep -E "kills|FAILED|SKIP|Passed|Failed") &
crash=$!
# Each fuzz target runs on one core: the package's release build takes the other.
MIRELO_FUZZ_SECONDS="${MIRELO_FUZZ_SECONDS:-15}" nice -n 10 bash tools/fuzz.sh > build-test/fuzz.log 2>&1 &
fuzz=$!
# clang-tidy with warnings as errors over the programs' sources; tools/tidy-passed lets it check only what changed.
python3 tools/tidy.py build-test > build-test/tidy.log 2>&1 &
tidy=$!
package_status=0
(cd build-test && nice -n 10 ctest --output-on-failure -R PackageTest) || package_status=$?
tidy_status=0
wait "$tidy" || tidy_status=$?
cat build-test/tidy.log
fuzz_status=0
wait "$fuzz" || fuzz_status=$?
cat build-test/fuzz.log
crash_status=0
wait "$crash" || crash_status=$?
[ "$fuzz_status" -eq 0 ] && [ "$package_status" -eq 0 ] && [ "$crash_status" -eq 0 ] && [ "$tidy_status" -eq 0 ]
