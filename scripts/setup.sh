#!/usr/bin/env bash
# Installs the Debian packages Greenhold needs to build, run and test, and
# the npm test tools of the browser page (npm ci, when package-lock.json has
# changed since the last install); nothing when all is there. Runs apt-get
# through sudo when not root.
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
    libedit-dev libbsd-dev tmux libxxhash-dev
    libbdd-dev graphviz
    emscripten esbuild chromium nodejs python3
    vim
)
# npm comes with some builds of nodejs; Debian packages it apart.
if ! command -v npm >/dev/null 2>&1; then
    packages+=(npm)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        as_root=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    # Another install may hold the package lock for a while: wait for it.
    lock_wait=(-o DPkg::Lock::Timeout=600)
    "${as_root[@]}" apt-get "${lock_wait[@]}" update -qq
    "${as_root[@]}" apt-get "${lock_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser page's test tools, exactly as locked.
cd "$(dirname "$0")/.."
stamp=node_modules/.greenhold-lock.sha256
if ! sha256sum --status -c "$stamp" 2>/dev/null; then
    echo "setup: npm ci (the browser page's test tools)"
    npm ci --no-audit --no-fund --loglevel=error
    sha256sum package-lock.json > "$stamp"
fi
