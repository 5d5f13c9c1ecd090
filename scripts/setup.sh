#!/usr/bin/env bash
# Installs the Debian packages Greenhold needs to build, run and test, and
# nothing when they are all there. Runs apt-get through sudo when not root.
set -euo pipefail

packages=(
    g++ make cmake pkg-config
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libfontconfig-dev fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev valgrind
    xvfb xauth xdotool x11-utils libx11-dev imagemagick tesseract-ocr tesseract-ocr-eng
    desktop-file-utils strace
    debhelper dpkg-dev fakeroot lintian appstream man-db groff-base
    x11-xserver-utils
    libedit-dev tmux
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "setup: installing ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
