#!/usr/bin/env bash
# Sets up what is missing, builds Mirelo into build/Mirelo and starts the calendar.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELO_TESTS=OFF
cmake --build build
exec build/Mirelo/tavo "$@"
