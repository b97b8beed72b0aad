#!/usr/bin/env bash
# Usage: sources.sh <source folder>
# Libraries and tests are built from the sources their CMakeLists.txt names, never from what lies in a folder, so
# a file that was forgotten there would go unbuilt and its tests unrun without a word: every tracked .cpp must be
# named in the CMakeLists.txt of its folder or of a folder above it.
set -euo pipefail
cd "${1:?source folder}"
git rev-parse --is-inside-work-tree > /dev/null 2>&1 || { echo "SourceListTest: not a git checkout"; exit 1; }
missing=0
while IFS= read -r file; do
    dir=$(dirname "$file")
    name=$(basename "$file" .cpp)
    found=no
    while :; do
        if [ -f "$dir/CMakeLists.txt" ] && grep -qE "(^|[[:space:]/(])$name(\\.cpp)?([[:space:])]|$)" "$dir/CMakeLists.txt"; then
            found=yes
            break
        fi
        [ "$dir" = . ] && break
        dir=$(dirname "$dir")
    done
    if [ "$found" = no ]; then
        echo "SourceListTest: $file is named in no CMakeLists.txt, so it is not built"
        missing=1
    fi
done < <(git ls-files '*.cpp')
exit "$missing"
