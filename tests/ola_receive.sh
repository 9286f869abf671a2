#!/usr/bin/env bash
# Receives what the renderer sends by E1.31 with Debian's OLA as the receiver, inside the
# private network namespace this script runs in (the caller starts it with `unshare -n`):
#   ola_receive.sh RECORD_FILE UNIVERSES RENDERER RENDERER_ARGUMENTS...
# The address 10.213.0.1 exists only in this namespace; nothing leaves it. OLA's daemon
# refuses to run as root and its E1.31 plugin ignores loopback, hence the user nobody and
# the veth pair. Every plugin but E1.31 is disabled before the daemon first starts, so that
# none of them sends discovery packets.
set -euo pipefail

record=$1
universes=$2
shift 2

if [[ $(readlink /proc/self/ns/net) == "$(readlink /proc/1/ns/net 2>/dev/null || true)" ]]; then
    echo "ola_receive: refusing to run outside a private network namespace" >&2
    exit 3
fi

echo "ola_receive: setting up the namespace's network"
ip link set lo up
ip link add v0 type veth peer name v1
ip addr add 10.213.0.1/24 dev v0
ip link set v0 up
ip link set v1 up

config=$(mktemp -d)
cleanup() {
    [[ -n "${recorder:-}" ]] && kill -INT "$recorder" 2>/dev/null || true
    [[ -n "${daemon:-}" ]] && kill "$daemon" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$config"
}
trap cleanup EXIT

for plugin in artnet dummy espnet ftdidmx gpio karate kinet milinst opendmx \
    openpixelcontrol osc pathport renard sandnet shownet spi stageprofi uartdmx usbdmx \
    usbpro usbserial dmx4linux nanoleaf; do
    echo "enabled = false" > "$config/ola-$plugin.conf"
done
printf 'enabled = true\nip = 10.213.0.1\ninput_ports = %s\noutput_ports = 0\n' \
    "$universes" > "$config/ola-e131.conf"
chown -R 65534:65534 "$config"
chmod 700 "$config"

echo "ola_receive: starting olad as nobody"
setpriv --reuid=65534 --regid=65534 --clear-groups \
    olad -c "$config" --no-http --no-register-with-dns-sd -l 2 &
daemon=$!

# Waits until the command succeeds, for at most a minute however slow the machine; whether
# it did.
wait_until() {
    for _ in $(seq 600); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

e131_device() {
    device=$(ola_dev_info 2>/dev/null | sed -n 's/^Device \([0-9]*\): E1.31.*/\1/p' | head -n1)
    [[ -n "$device" ]]
}

device=""
wait_until e131_device || true
if [[ -z "$device" ]]; then
    echo "ola_receive: olad shows no E1.31 device" >&2
    exit 1
fi
# No plugin but E1.31 may be running.
for id in $(ola_plugin_info | awk '$1 ~ /^[0-9]+$/ { print $1 }'); do
    state=$(ola_plugin_state -p "$id")
    if grep -q "^Active: True" <<<"$state" && ! grep -q "^E1.31" <<<"$state"; then
        echo "ola_receive: a plugin other than E1.31 is active: $(head -n1 <<<"$state")" >&2
        exit 1
    fi
done

list=""
for ((port = 0; port < universes; ++port)); do
    ola_patch -d "$device" -p "$port" -i -u $((port + 1))
    list+="${list:+,}$((port + 1))"
done

# Every universe has a frame in the record.
recorded_all() {
    for ((universe = 1; universe <= universes; ++universe)); do
        grep -q "^$universe " "$record" 2>/dev/null || return 1
    done
}

echo "ola_receive: recording universes $list"
ola_recorder --record "$record" --universes "$list" >"$config/recorder.log" 2>&1 &
recorder=$!
# It says so once it listens; frames sent before would be lost.
if ! wait_until grep -q "^Recording" "$config/recorder.log"; then
    echo "ola_receive: the recorder did not start: $(cat "$config/recorder.log")" >&2
    exit 1
fi

echo "ola_receive: playing"
"$@"
# The frames may still be on their way through the daemon.
wait_until recorded_all || true
kill -INT "$recorder"
wait "$recorder" || true
recorder=""
echo "ola_receive: done"
