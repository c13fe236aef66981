# shellcheck shell=bash
# Shared by the scripts in this folder, which run from the project's root.

set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
    echo "Installing Debian packages: $*"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@" >/dev/null
}

# need JOB...: installs what scripts/packages.txt lists for these jobs and the machine lacks.
need() {
    local job packages package missing=()
    while read -r job packages; do
        [[ " $* " == *" $job "* ]] || continue
        for package in $packages; do
            [ "$(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null)" = installed ] || missing+=("$package")
        done
    done <scripts/packages.txt
    [ ${#missing[@]} = 0 ] || install_packages "${missing[@]}"
}

need_node() {
    command -v npm >/dev/null || install_packages nodejs npm
    npm ls >/dev/null 2>&1 && return
    echo "Installing the npm packages of package.json"
    npm install --silent
}

build_folder() {
    if [ "$1" = release ]; then echo build; else echo "build/$1"; fi
}

# build PRESET [TARGET...]
build() {
    local folder
    folder=$(build_folder "$1")
    [ -f "$folder/build.ninja" ] || cmake --preset "$1" --log-level=WARNING >/dev/null
    ninja -C "$folder" "${@:2}"
}
