#!/usr/bin/env bash
# Sets up what is missing, builds Mirelo into build/Mirelo and starts the calendar.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
# Each library's sources compile together (a unity build): the first build takes half the time.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELO_TESTS=OFF -DCMAKE_UNITY_BUILD=ON
cmake --build build
exec build/Mirelo/tavo "$@"
