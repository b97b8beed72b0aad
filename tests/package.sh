#!/usr/bin/env bash
# Builds the Debian package from this build tree, unpacks it and checks what a user gets: the
# layout, the package's dependencies, the desktop entry, the AppStream data and the manual, and
# that the installed launcher starts the calendar from its program folder and that it ends cleanly.
# Runs under isolated.sh, so HOME, the XDG folders and TMPDIR are the test's own.
# Usage: package.sh <build folder>
set -euo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/package.XXXXXX")
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli; do
    command -v "$tool" > /dev/null || fail "$tool is missing (bash tools/deps.sh installs it)"
done

# The package of the programs that are already built; nothing is compiled a second time.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack did not build the package"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, got: ${debs[*]}"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for need in fonts-ipafont-gothic libqt6widgets6 libqt6printsupport6 libc6; do
    grep -Eq "(^|, )$need( |,|$)" <<< "$depends" || fail "Depends lacks $need"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
program="$root/usr/lib/Mirelo"
launcher="$root/usr/bin/tavo"
app=example.ombrel.mirelo
desktop="$root/usr/share/applications/$app.desktop"
metainfo="$root/usr/share/metainfo/$app.metainfo.xml"
icon="$root/usr/share/icons/hicolor/scalable/apps/$app.svg"

# The program folder holds the two programs and the manual, and nothing from the tests.
[ -x "$program/tavo" ] && [ -x "$program/tavopage" ] || fail "the programs are not in usr/lib/Mirelo"
[ -f "$program/tavo.htm" ] || fail "the manual is not beside the programs"
extra=$(cd "$program" && find . -maxdepth 1 -mindepth 1 ! -name tavo ! -name tavopage ! -name tavo.htm ! -name manual)
[ -z "$extra" ] || fail "unexpected files in the program folder: $extra"
[ -L "$launcher" ] || fail "usr/bin/tavo is not a symlink"
[ "$(readlink -f "$launcher")" = "$(readlink -f "$program/tavo")" ] || fail "usr/bin/tavo leads to $(readlink -f "$launcher")"
[ -f "$icon" ] && grep -q "<svg" "$icon" || fail "the application icon is missing"
[ -f "$root/usr/share/doc/mirelo/messaging.md" ] || fail "the messaging interface document is missing"

# The desktop entry: valid, and naming the launcher and the icon that the package installs.
desktop-file-validate "$desktop" || fail "desktop-file-validate rejected the entry"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Name)" = Mirelo ] || fail "Name is not Mirelo"
grep -qP '[\x{3040}-\x{30FF}\x{4E00}-\x{9FFF}]' <<< "$(entry 'Name\[ja\]')" || fail "Name[ja] is not Japanese"
[ "$(entry Categories)" = "Office;Calendar;" ] || fail "Categories is $(entry Categories)"
[ "$(entry Icon)" = "$app" ] || fail "Icon is $(entry Icon)"
exec_program=$(entry Exec | cut -d' ' -f1)
[ -e "$root/usr/bin/$exec_program" ] || fail "Exec names $exec_program, which is not in usr/bin"

# The AppStream data: valid without the net, for this entry, with a Japanese description.
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejected the metainfo"
grep -q "<launchable type=\"desktop-id\">$app.desktop</launchable>" "$metainfo" || fail "the metainfo launches another entry"
grep -q '<p xml:lang="ja">' "$metainfo" || fail "the metainfo has no Japanese description"
grep -q '<screenshot type="default">' "$metainfo" || fail "the metainfo shows no screenshot"

# The manual: UTF-8 that says so, and every picture or page it refers to is installed beside it.
iconv -f UTF-8 -t UTF-8 "$program/tavo.htm" > /dev/null || fail "tavo.htm is not UTF-8"
grep -Eiq '<meta charset="utf-8">' "$program/tavo.htm" || fail "tavo.htm does not declare its charset"
grep -oE '(src|href)="[^"#][^"]*"' "$program/tavo.htm" | sed -E 's/^(src|href)="//; s/"$//' | sort -u |
    while read -r ref; do
        case $ref in http://* | https://* | mailto:*) continue ;; esac
        [ -f "$program/$ref" ] || fail "tavo.htm refers to $ref, which is not installed"
    done
grep -q '<img ' "$program/tavo.htm" || fail "the manual shows no pictures"

# Start the calendar from its launcher on a display of its own. Its window is up once it listens
# under its title; it found its folders from the program folder, which must be usr/lib/Mirelo, not usr/bin.
for tool in Xvfb xdotool; do
    command -v "$tool" > /dev/null || fail "$tool is missing (bash tools/deps.sh installs it)"
done
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2> /dev/null || true' EXIT
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb
# The browser is a stand-in that notes what it was asked to open.
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s/opened"\n' "$work" > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

"$launcher" > "$work/tavo.log" 2>&1 &
pid=$!
socket="$XDG_RUNTIME_DIR/mirelo/83c0f553f98591d871fc53a131344f3911e60d1fd26db046c0a45b459af72932"
window=""
for _ in $(seq 600); do
    [ -S "$socket" ] && window=$(xdotool search --onlyvisible --name '^Mirelo\[Ombrel' 2> /dev/null | head -n 1) &&
        [ -n "$window" ] && break
    kill -0 "$pid" 2> /dev/null || { cat "$work/tavo.log"; fail "tavo ended during start-up"; }
    sleep 0.1
done
[ -n "$window" ] || { kill -KILL "$pid"; cat "$work/tavo.log"; fail "tavo's window did not come up within 60 s"; }
for folder in Bak Settings Sub; do
    [ -d "$HOME/Mirelo_Data/$folder" ] || fail "Mirelo_Data/$folder was not made"
done
[ "$(readlink -f /proc/$pid/exe)" = "$(readlink -f "$program/tavo")" ] || fail "the launcher did not run usr/lib/Mirelo/tavo"

# The "?" image at the right end of the tool bar opens the manual beside the installed programs.
xdotool mousemove --window "$window" 704 40 click 1
for _ in $(seq 100); do
    [ -s "$work/opened" ] && break
    sleep 0.1
done
[ "$(cat "$work/opened" 2> /dev/null)" = "file://$(readlink -f "$program")/tavo.htm" ] ||
    fail "the \"?\" image opened '$(cat "$work/opened" 2> /dev/null)' instead of the installed tavo.htm"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { cat "$work/tavo.log"; fail "tavo ended with status $status after SIGTERM"; }
# The application-data folder is named after the program folder, and the log-in entry starts the installed program.
[ -f "$XDG_CONFIG_HOME/Mirelo/tavo.ini" ] || fail "tavo.ini was not written to \$XDG_CONFIG_HOME/Mirelo"
autostart=("$XDG_CONFIG_HOME"/autostart/Mirelo*.desktop)
[ -f "${autostart[0]}" ] || fail "no log-in entry was written"
grep -q "^Exec=\"\?$(readlink -f "$program/tavo")\"\?\$" "${autostart[0]}" || fail "the log-in entry does not start usr/lib/Mirelo/tavo: $(grep Exec "${autostart[0]}")"
echo "package $(basename "$deb") checked"
