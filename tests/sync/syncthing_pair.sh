#!/usr/bin/env bash
# Two Syncthing instances on this machine, each with its own home and a folder they keep alike, on the loopback
# address only: sourced by the Syncthing test and by tools/try-syncthing.sh. The caller has a fail function, calls
# pair_begin with its name for messages and a short prefix for its work folder, and then syncthing_pair_start.
#
# Each instance finds the other by its fixed address: no discovery, relays or port mapping. The watcher's delay of
# one second stands in for the usual ten so that runs stay short.

declare -A folder gui key sync_port device
pair_pids=()

say() {
    printf '[%3d s] %s\n' $((SECONDS - started)) "$*"
}

# Makes $work (directly in /tmp: socket paths must stay short) and stops every process in pids and pair_pids when
# the caller ends; a run that did not set finished=yes keeps its folder and shows the ends of its logs.
pair_begin() {
    pair_name=$1
    started=$SECONDS
    work=$(mktemp -d "/tmp/$2.XXXXXX")
    pids=()
    finished=no
    trap pair_cleanup EXIT
    trap 'exit 130' INT TERM HUP
}

pair_cleanup() {
    local pid
    for pid in "${pids[@]}" "${pair_pids[@]}"; do
        kill "$pid" 2> /dev/null || true
    done
    for pid in "${pids[@]}" "${pair_pids[@]}"; do
        wait "$pid" 2> /dev/null || true
    done
    if [ "$finished" = yes ]; then
        rm -rf "$work"
    else
        echo "$pair_name: logs kept in $work" >&2
        tail -n 20 "$work"/*.log >&2 2> /dev/null || true
    fi
}

# Waits up to $1 seconds for the command after the description $2 to succeed.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    local end=$((SECONDS + seconds))
    until "$@"; do
        [ $SECONDS -lt $end ] || fail "waited ${seconds} s in vain: $what"
        sleep 0.2
    done
}

port_free() {
    [ -z "$(ss -Hltn "( sport = :$1 )")" ]
}

# Loopback ports from a random start. Sets $port (no subshell, so that the next call starts after it).
port=$((20000 + RANDOM % 30000))
next_free_port() {
    port=$((port + 1))
    until port_free "$port"; do
        port=$((port + 1))
    done
}

write_config() {
    local side=$1 other=$2
    cat > "${folder[$side]}/st/config.xml" << CONFIG
<configuration version="36">
    <folder id="mirelo" label="mirelo" path="${folder[$side]}/sync" type="sendreceive" rescanIntervalS="10"
            fsWatcherEnabled="true" fsWatcherDelayS="1">
        <device id="${device[$side]}"></device>
        <device id="${device[$other]}"></device>
        <!-- Syncthing's own default: a version both computers changed at once is kept as a conflict copy, which
             the calendar offers to take in. A folder written without it keeps none, and one version is lost. -->
        <maxConflicts>10</maxConflicts>
    </folder>
    <device id="${device[$side]}" name="$side"><address>dynamic</address></device>
    <device id="${device[$other]}" name="$other"><address>tcp://127.0.0.1:${sync_port[$other]}</address></device>
    <gui enabled="true" tls="false">
        <address>127.0.0.1:${gui[$side]}</address>
        <apikey>${key[$side]}</apikey>
    </gui>
    <options>
        <listenAddress>tcp://127.0.0.1:${sync_port[$side]}</listenAddress>
        <globalAnnounceEnabled>false</globalAnnounceEnabled>
        <localAnnounceEnabled>false</localAnnounceEnabled>
        <relaysEnabled>false</relaysEnabled>
        <natEnabled>false</natEnabled>
        <startBrowser>false</startBrowser>
        <urAccepted>-1</urAccepted>
        <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
        <crashReportingEnabled>false</crashReportingEnabled>
        <reconnectionIntervalS>1</reconnectionIntervalS>
    </options>
</configuration>
CONFIG
}

rest() {
    local side=$1 path=$2
    shift 2
    curl -fsS --max-time 5 -H "X-API-Key: ${key[$side]}" "$@" "http://127.0.0.1:${gui[$side]}$path"
}
connected() {
    rest "$1" /rest/system/connections 2> /dev/null | jq -e --arg id "${device[$2]}" '.connections[$id].connected' \
        > /dev/null
}
folder_idle() {
    [ "$(rest "$1" '/rest/db/status?folder=mirelo' 2> /dev/null | jq -r .state)" = idle ]
}
# Pauses or resumes ($2: true or false) side $1's link to the other side, as a laptop going offline would.
pause_link() {
    local side=$1 paused=$2 other=a
    [ "$side" = a ] && other=b
    rest "$side" "/rest/config/devices/${device[$other]}" -X PATCH -d "{\"paused\": $paused}" > /dev/null
}

# Sets up both sides under $work/a and $work/b (each with home, config, run, sync and st folders), starts both
# instances and waits until they are connected and have scanned their folders.
syncthing_pair_start() {
    local side
    for side in a b; do
        folder[$side]=$work/$side
        mkdir -p "${folder[$side]}/home" "${folder[$side]}/config" "${folder[$side]}/sync" "${folder[$side]}/st"
        mkdir -m 700 "${folder[$side]}/run"
        next_free_port
        gui[$side]=$port
        next_free_port
        sync_port[$side]=$port
        key[$side]=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
        syncthing generate --home="${folder[$side]}/st" --no-default-folder > "${folder[$side]}/generate.log" 2>&1 ||
            fail "syncthing generate failed: $(cat "${folder[$side]}/generate.log")"
        device[$side]=$(sed -n 's/.*<device id="\([A-Z0-9-]*\)".*/\1/p' "${folder[$side]}/st/config.xml" | head -n 1)
        [ -n "${device[$side]}" ] || fail "no device ID in ${folder[$side]}/st/config.xml"
    done
    write_config a b
    write_config b a
    # One after the other: B's first dial then finds A listening. Dials that both fail wait a while before the next.
    for side in a b; do
        touch "${folder[$side]}/sync/.stfolder"
        # Each computer keeps its own backups: B's backup must be what B's calendar wrote, not a copy of A's.
        printf '/Mirelo_Data/Bak\n' > "${folder[$side]}/sync/.stignore"
        STNOUPGRADE=1 syncthing serve --home="${folder[$side]}/st" --no-browser --no-restart \
            > "${folder[$side]}/syncthing.log" 2>&1 &
        pair_pids+=($!)
        wait_for 60 "Syncthing $side answers on 127.0.0.1:${gui[$side]}" rest $side /rest/system/ping > /dev/null 2>&1
    done
    wait_for 60 "the two Syncthing instances connect" connected a b
    wait_for 60 "B's Syncthing sees A" connected b a
    for side in a b; do
        wait_for 60 "Syncthing $side has scanned its folder" folder_idle $side
    done
}
