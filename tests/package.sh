#!/usr/bin/env bash
# Builds the Debian package the way the README does (a release build of its own, since the test build's programs
# carry sanitizers), runs lintian on it, unpacks it and checks what a user gets: the layout, the package's
# dependencies, its copyright, changelog and manual pages, hardened and stripped programs, the desktop entry, the
# AppStream data and the manual, and that the installed launcher starts the calendar from its program folder and
# that it ends cleanly.
# Runs under isolated.sh, so HOME, the XDG folders and TMPDIR are the test's own.
# Usage: package.sh <build folder> <source folder>
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/package.XXXXXX")
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cmake ninja dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli lintian readelf man; do
    command -v "$tool" > /dev/null || fail "$tool is missing (bash tools/deps.sh installs it)"
done

# The release tree stays beside the test build, so a second run only builds what changed. It leaves out the
# debug information that the README's build carries: the package strips it anyway, and compiling it costs time.
# A unity build compiles each library's sources together, parsing Qt's headers once per batch: a clean build
# takes less than half the time.
release="$build/package-release"
rm -f "$release"/*.deb
{ cmake -S "$source" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRELO_TESTS=OFF -DMIRELO_WERROR=ON \
    -DCMAKE_UNITY_BUILD=ON &&
    cmake --build "$release" --target package; } > "$work/build.log" 2>&1 ||
    { tail -n 50 "$work/build.log"; fail "the release build did not make the package"; }
debs=("$release"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, got: ${debs[*]}"
deb=${debs[0]}
echo "Installed-Size: $(dpkg-deb -f "$deb" Installed-Size) KiB"

# lintian at every level. Any tag fails the test unless it is accepted here on purpose, with the reason.
declare -A accepted=(
    [executable-in-usr-lib]="the programs share one program folder, where tavo finds tavopage and its manual; usr/bin/tavo links to it"
    [package-contains-documentation-outside-usr-share-doc]="the \"?\" image opens tavo.htm from the program folder"
    [image-file-in-usr-lib]="the manual's pictures sit beside tavo.htm, which refers to them by relative paths"
    [initial-upload-closes-no-bugs]="the package is not uploaded to Debian, so there is no bug to close"
    [binary-has-unneeded-section]="only the compiler's .comment note, which CMake's strip keeps; it holds no symbols"
)
status=0
lintian --pedantic -I -E --tag-display-limit 0 "$deb" > "$work/lintian.log" 2>&1 || status=$?
cat "$work/lintian.log"
# 1 only says that errors were found; the loop below judges every tag.
[ "$status" -le 1 ] || fail "lintian did not run (status $status)"
while read -r level _ tag _; do
    [ -n "${accepted[$tag]+set}" ] || fail "lintian: $level $tag is not accepted"
done < <(grep -E '^[EWIPX]: ' "$work/lintian.log")

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The network module's libraries count too: it is loaded, not linked.
for need in fonts-ipafont-gothic libqt6widgets6 libqt6printsupport6 libqt6network6 libqt6keychain1 libc6; do
    grep -Eq "(^|, )$need( |,|$)" <<< "$depends" || fail "Depends lacks $need"
done
# Input methods that reach Qt 6 programs; uim has no Qt 6 module.
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -Eq '(^|, )ibus-mozc \| fcitx5-mozc(,|$)' <<< "$recommends" || fail "Recommends lacks ibus-mozc | fcitx5-mozc: $recommends"
grep -Eq '(^|, )xdg-utils(,|$)' <<< "$recommends" || fail "Recommends lacks xdg-utils: $recommends"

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
[ -f "$program/modules/libmirelo-net.so" ] || fail "the network module is not in the program folder's modules folder"
extra=$(cd "$program" && find . -maxdepth 1 -mindepth 1 ! -name tavo ! -name tavopage ! -name tavo.htm ! -name manual \
    ! -name modules)
[ -z "$extra" ] || fail "unexpected files in the program folder: $extra"
[ -L "$launcher" ] || fail "usr/bin/tavo is not a symlink"
[ "$(readlink -f "$launcher")" = "$(readlink -f "$program/tavo")" ] || fail "usr/bin/tavo leads to $(readlink -f "$launcher")"
[ -f "$icon" ] && grep -q "<svg" "$icon" || fail "the application icon is missing"
[ -f "$root/usr/share/doc/mirelo/messaging.md" ] || fail "the messaging interface document is missing"

# The copyright names our licence and carries the icons' notice word for word.
doc="$root/usr/share/doc/mirelo"
copyright="$doc/copyright"
[ -f "$copyright" ] || fail "usr/share/doc/mirelo/copyright is missing"
head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
    fail "the copyright is not in the machine-readable format"
grep -q '^License: LicenseRef-proprietary$' "$copyright" || fail "the copyright does not name Mirelo's licence"
grep -q "^Copyright: $(sed -n 's/^Copyright (c) //p' "$source/resources/icons/LICENSE")$" "$copyright" ||
    fail "the copyright does not name the icons' holder"
sed -n '/^Permission is hereby granted/,$p' "$source/resources/icons/LICENSE" | sed '/^$/d' | while IFS= read -r line; do
    grep -qxF " $line" "$copyright" || fail "the icons' licence line is not in the copyright: $line"
done
# The changelog speaks of the version that is packaged.
[ "$(zcat "$doc/changelog.Debian.gz" | head -n 1 | sed -E 's/^mirelo \(([^)]*)\).*/\1/')" = "$(dpkg-deb -f "$deb" Version)" ] ||
    fail "changelog.Debian.gz does not start with version $(dpkg-deb -f "$deb" Version)"
# tavo(1) in Japanese, with the English page where no Japanese locale asks for it; man renders both without a warning.
for page in "$root/usr/share/man/ja/man1/tavo.1.gz" "$root/usr/share/man/man1/tavo.1.gz"; do
    [ -f "$page" ] || fail "${page#"$root"} is missing"
    warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 > /dev/null)
    [ -z "$warnings" ] || fail "man warns about ${page#"$root"}: $warnings"
done
zcat "$root/usr/share/man/ja/man1/tavo.1.gz" | grep -q '^\.SH 終了ステータス' || fail "the Japanese page has no exit status"

# The programs: stripped of their symbols, and built hardened (fortified calls, stack protector, full RELRO).
for program_file in "$root/usr/lib/Mirelo/tavo" "$root/usr/lib/Mirelo/tavopage"; do
    name=${program_file#"$root"}
    sections=$(readelf -S -W "$program_file")
    ! grep -qE '\.(symtab|debug_[a-z]+) ' <<< "$sections" || fail "$name is not stripped"
    readelf -l -W "$program_file" | grep -q GNU_RELRO || fail "$name has no RELRO segment"
    readelf -d -W "$program_file" | grep -qE '\(FLAGS(_1)?\).*\bNOW\b' || fail "$name is not linked with bind now"
    symbols=$(readelf --dyn-syms -W "$program_file")
    grep -q ' __stack_chk_fail' <<< "$symbols" || fail "$name has no stack protector"
    grep -qE ' __[a-z]+_chk(@|$)' <<< "$symbols" || fail "$name calls no fortified functions"
done
# The network module: stripped, full RELRO, and only its entry exported; the calendar must not link what it loads.
module="$program/modules/libmirelo-net.so"
! readelf -S -W "$module" | grep -qE '\.(symtab|debug_[a-z]+) ' || fail "the network module is not stripped"
readelf -l -W "$module" | grep -q GNU_RELRO || fail "the network module has no RELRO segment"
readelf -d -W "$module" | grep -qE '\(FLAGS(_1)?\).*\bNOW\b' || fail "the network module is not linked with bind now"
exported=$(readelf --dyn-syms -W "$module" | awk '$5 == "GLOBAL" && $7 != "UND" { print $8 }')
[ "$exported" = mireloNetParts ] || fail "the network module exports: $exported"
readelf -d -W "$program/tavo" | grep -qE 'NEEDED.*(Network|keychain)' && fail "tavo links the network libraries itself"

# The desktop entry: valid, and naming the launcher and the icon that the package installs. Debian 12's validator
# predates version 1.5 of the format, which brought SingleMainWindow; only those two of its complaints are let by.
validation=$(desktop-file-validate "$desktop" 2>&1 | grep -vE 'value "1\.5" for key "Version" .* is not a known version|key "SingleMainWindow" .* should start with "X-"' || true)
[ -z "$validation" ] || fail "desktop-file-validate rejected the entry: $validation"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Name)" = Mirelo ] || fail "Name is not Mirelo"
grep -qP '[\x{3040}-\x{30FF}\x{4E00}-\x{9FFF}]' <<< "$(entry 'Name\[ja\]')" || fail "Name[ja] is not Japanese"
[ "$(entry Categories)" = "Office;Calendar;" ] || fail "Categories is $(entry Categories)"
[ "$(entry StartupNotify)" = true ] || fail "StartupNotify is not true"
[ "$(entry SingleMainWindow)" = true ] || fail "SingleMainWindow is not true"
for word in カレンダー 日記 予定 スケジュール ダイアリー メモ; do
    grep -q "\(^\|;\)$word;" <<< "$(entry 'Keywords\[ja\]')" || fail "Keywords[ja] lacks $word"
done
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
grep -q "^Exec=\"\?$(readlink -f "$program/tavo")\"\? --at-login\$" "${autostart[0]}" || fail "the log-in entry does not start usr/lib/Mirelo/tavo: $(grep Exec "${autostart[0]}")"
# Once the package is removed, the entry names a program that is gone, and the desktop skips it.
grep -qx "TryExec=$(readlink -f "$program/tavo")" "${autostart[0]}" || fail "the log-in entry has no TryExec for the installed tavo"
echo "package $(basename "$deb") checked"
