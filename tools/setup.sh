#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the designer need (with
# "test": also those only the tests use; "fuzz": also those of the fuzz build; "slow": also those
# of make test-slow).
# Does nothing when everything is there already.
set -euo pipefail

packages=(
    # toolchain and Qt
    g++ cmake make pkg-config qtbase5-dev
    # update check: signature verification
    libsodium-dev
    # display fonts bundled into the program, and Liberation Sans for "Arial"
    fonts-dseg fonts-liberation2 fonts-play fonts-roboto-slab fonts-roboto-unhinted
    fonts-open-sans fonts-comfortaa fonts-quicksand fonts-dosis fonts-bebas-neue
    fonts-league-spartan fonts-cabin fonts-dancingscript fonts-lobster
    # peak memory of the start-up benchmark (/usr/bin/time)
    time
    # tests in a real X server, and the check of the guide's include graph
    xvfb xauth xdotool x11-apps imagemagick python3
    # the update check's TLS test makes a throwaway certificate
    openssl
    # install and package: the desktop entry's check, the file type database, the Debian
    # package's dependencies (dpkg-shlibdeps) and the compressed manual page
    desktop-file-utils shared-mime-info dpkg-dev gzip
)

# `setup.sh test` (make check, make test) and `setup.sh slow` also install what only the tests
# run: ffmpeg for the README's video example, and OLA as a real E1.31 receiver for the player's
# test (started by the test itself, inside a private network namespace).
if [[ "${1:-}" == test || "${1:-}" == slow ]]; then
    packages+=(ffmpeg ola iproute2)
fi

# `setup.sh fuzz` (make fuzz) also installs Debian's clang with its libFuzzer runtime, which the
# fuzz targets are built with.
if [[ "${1:-}" == fuzz ]]; then
    packages+=(clang-14 libclang-rt-14-dev)
fi

# `setup.sh slow` (make test-slow) also installs valgrind, which runs tests as slowly as a loaded
# two-core machine would.
if [[ "${1:-}" == slow ]]; then
    packages+=(valgrind)
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    if [[ "$status" != "install ok installed" ]]; then
        missing+=("$package")
    fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
    echo "setup: all packages present"
    exit 0
fi

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi

echo "setup: installing ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -q
# Without recommends: they would pull a GTK platform theme whose native file dialog
# cannot be driven in tests.
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

# OLA's package starts its daemon as a system service, whose plugins look for controllers on
# every network the machine is on. The tests start their own receiver in a namespace of their
# own, so a daemon that this set-up brought is stopped and not started at boot again.
if [[ " ${missing[*]} " == *" ola "* && -x /etc/init.d/olad ]]; then
    echo "setup: stopping the OLA daemon that the ola package started"
    "${sudo_cmd[@]}" invoke-rc.d olad stop || true
    "${sudo_cmd[@]}" update-rc.d olad disable || true
fi
