#!/usr/bin/env python3
"""Runs clang-tidy over the programs' sources in a build's compile database; any warning fails.

clang-tidy parses all of Qt for every source (ten seconds each), which would double the test command's time. Its
verdict depends only on what it reads, so a source is checked again only when its input changed: the SHA-256 of
the tool's version, .clang-tidy, the source's flags and its preprocessed text (every header it includes, paths
made relative). A run writes tools/tidy-passed, the inputs that passed; committed with the sources, it lets a fresh
clone check only what changed since.

Usage: tidy.py <build folder> [--all]   (--all checks every source, whatever the list says)
"""
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys

SOURCE = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
PASSED = os.path.join(SOURCE, "tools", "tidy-passed")


def unity_expanded(database):
    """The database with each unity source replaced by the sources it includes, each with the unity's command: a
    unity build compiles a library's sources together, but each is checked, and hashed, on its own."""
    expanded = []
    for entry in database:
        unity = os.path.join(entry["directory"], entry["file"])
        if os.sep + "Unity" + os.sep not in unity or not unity.endswith(".cxx"):
            expanded.append(entry)
            continue
        with open(unity, encoding="utf-8") as f:
            included = re.findall(r'^#include "([^"]+)"$', f.read(), re.M)
        for source in included:
            words = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
            words = [source if word in (entry["file"], unity) else word for word in words]
            expanded.append({"directory": entry["directory"], "file": source, "arguments": words})
    return expanded


def program_sources(database, build):
    """The programs' own sources: the tests, the fuzz targets and generated files are left to the compiler."""
    for entry in database:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        relative = os.path.relpath(path, SOURCE)
        if relative.startswith(("..", "tests/", "bench/")) or path.startswith(build + os.sep):
            continue
        yield entry, path, relative


def preprocess_command(entry):
    """The compile command with its output replaced by the preprocessed text on standard output."""
    words = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    if words and os.path.basename(words[0]) == "ccache":
        words = words[1:]
    kept, skip = [], False
    for word in words:
        if skip:
            skip = False
            continue
        if word in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if word in ("-c", "-MD", "-MMD"):
            continue
        kept.append(word)
    return kept + ["-E", "-P"]


def input_key(entry, build, common):
    command = preprocess_command(entry)
    text = subprocess.run(command, cwd=entry["directory"], check=True, capture_output=True).stdout
    digest = hashlib.sha256(common)
    for part in (" ".join(command).encode(), text):
        # A clone elsewhere reads the same: the folders are named by their part, not their place.
        digest.update(part.replace(build.encode(), b"<build>").replace(SOURCE.encode(), b"<source>"))
    return digest.hexdigest()


def tidy(database_folder, path):
    result = subprocess.run(["clang-tidy", "-p", database_folder, "--quiet", "--warnings-as-errors=*", path],
                            cwd=SOURCE, capture_output=True, text=True)
    # clang-tidy counts the warnings it hid in Qt's headers on standard error; only its findings matter.
    findings = [line for line in result.stdout.splitlines() if line.strip()]
    return result.returncode == 0 and not findings, result.stdout + result.stderr


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.realpath(sys.argv[1])
    check_all = "--all" in sys.argv[2:]
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        database = unity_expanded(json.load(f))
    # clang-tidy finds each source's flags in a database of the sources themselves.
    database_folder = os.path.join(build, "tidy")
    os.makedirs(database_folder, exist_ok=True)
    with open(os.path.join(database_folder, "compile_commands.json"), "w", encoding="utf-8") as f:
        json.dump(database, f)
    version = subprocess.run(["clang-tidy", "--version"], capture_output=True, check=True).stdout
    with open(os.path.join(SOURCE, ".clang-tidy"), "rb") as f:
        common = version + f.read()
    passed = set()
    if os.path.exists(PASSED) and not check_all:
        with open(PASSED, encoding="ascii") as f:
            passed = {line.strip() for line in f if line.strip()}

    sources = list(program_sources(database, build))
    workers = os.cpu_count() or 2
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        keys = list(pool.map(lambda s: input_key(s[0], build, common), sources))
        todo = [(source, key) for source, key in zip(sources, keys) if key not in passed]
        print(f"clang-tidy: {len(todo)} of {len(sources)} sources changed since they passed", flush=True)
        verdicts = pool.map(lambda item: (item, tidy(database_folder, item[0][1])), todo)
        failed = []
        for ((_, _, relative), _), (clean, output) in verdicts:
            if not clean:
                failed.append(relative)
                print(f"== {relative}\n{output}", flush=True)

    # What passed now, and what passed before and is still in the tree; a failed source stays out.
    failed_keys = {key for (_, _, relative), key in todo if relative in failed}
    current = sorted(set(keys) - failed_keys)
    with open(PASSED + ".tmp", "w", encoding="ascii") as f:
        f.write("".join(key + "\n" for key in current))
    os.replace(PASSED + ".tmp", PASSED)
    if failed:
        sys.exit(f"clang-tidy: {len(failed)} sources have findings: {' '.join(failed)}")
    print("clang-tidy: no findings")


if __name__ == "__main__":
    main()
