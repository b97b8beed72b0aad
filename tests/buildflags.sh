#!/usr/bin/env bash
# The hardened build takes its flags from dpkg-buildflags alone: a shell full of DEB_* variables and a user's
# buildflags.conf configures the very same compile and link lines as a bare shell, and a machine without
# dpkg-buildflags stops the configure with a message instead of building unhardened.
# Runs under isolated.sh, so HOME, the XDG folders and TMPDIR are the test's own.
# Usage: buildflags.sh <source folder>
set -euo pipefail
source=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/buildflags.XXXXXX")
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cmake ninja dpkg-buildflags; do
    command -v "$tool" > /dev/null || fail "$tool is missing (bash tools/deps.sh installs it)"
done

# Configures a release tree of the programs with the arguments as the whole environment and prints what ninja would
# run for the calendar. Both runs use the same folder, since paths of the tree go into the commands.
commands() {
    local tree=$work/tree
    rm -rf "$tree"
    env -i PATH="$PATH" HOME="$HOME" "$@" cmake -S "$source" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DMIRELO_TESTS=OFF -DMIRELO_HARDEN=ON > "$work/configure.log" 2>&1 ||
        { cat "$work/configure.log"; fail "the configure failed"; }
    ninja -C "$tree" -t commands tavo
}

mkdir -p "$work/config/dpkg"
echo "APPEND CXXFLAGS -DMIRELO_FROM_USER_CONF" > "$work/config/dpkg/buildflags.conf"
bare=$(commands)
shell=$(commands XDG_CONFIG_HOME="$work/config" \
    DEB_CPPFLAGS_APPEND=-DMIRELO_FROM_SHELL_CPP DEB_CXXFLAGS_APPEND=-DMIRELO_FROM_SHELL \
    DEB_LDFLAGS_APPEND=-Wl,--defsym=mirelo_from_shell=0 \
    DEB_BUILD_MAINT_OPTIONS=hardening=-all DEB_BUILD_OPTIONS=noopt)

for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Werror=format-security -Wl,-z,relro -Wl,-z,now; do
    grep -q -- "$flag" <<< "$bare" || fail "the hardened build lacks $flag"
done
leaked=$(grep -o -E -- '-D ?MIRELO_FROM_[A-Z_]+|mirelo_from_shell' <<< "$shell" | sort -u || true)
[ -z "$leaked" ] || fail "flags from the shell reached the build: $leaked"
diff <(echo "$bare") <(echo "$shell") > "$work/commands.diff" ||
    { head -n 20 "$work/commands.diff"; fail "the shell's environment changed the build's commands"; }

# find_program leaves the variable false when the tool is not on the machine.
if cmake -S "$source" -B "$work/missing" -G Ninja -DMIRELO_TESTS=OFF -DMIRELO_HARDEN=ON \
    -DMIRELO_DPKG_BUILDFLAGS= > "$work/missing.log" 2>&1; then
    fail "the configure went on without dpkg-buildflags"
fi
grep -q "dpkg-buildflags" "$work/missing.log" || { cat "$work/missing.log"; fail "the configure did not say why it stopped"; }
rm -rf "$work"
echo "PASS"
