# shellcheck shell=bash
# Sourced by the scripts that build a library for Windows from Debian's own
# source package, once per machine, into the user's cache folder. Messages
# name the calling script.
tool=$(basename "$0" .sh)
windows_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
toolchain=$(cd "$windows_scripts/../.." && pwd)/cmake/mingw-w64-x86_64.cmake

# The Debian version of the source of an installed package: the release the
# machine runs.
source_version() {
    dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null || {
        echo "$tool: $1 is not installed (scripts/install-deps.sh)" >&2
        exit 1
    }
}

# start_build NAME VERSION DEBIAN_VERSION
# Sets prefix, the build's folder in the cache, with work and log; when that
# build is complete already, prints its folder and ends the script. The
# Debian version, the calling script, this file and the toolchain file decide
# the build: changing any of them makes a new one.
start_build() {
    local name=$1 version=$2 debian_version=$3 key cache
    key=$( (echo "$debian_version" && cat "$0" "${BASH_SOURCE[0]}" "$toolchain") |
        sha256sum | cut -c1-12)
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/vopronik
    prefix=$cache/${name,,}-$version-win64-$key

    if [[ -f $prefix/.complete ]]; then
        echo "$prefix"
        exit 0
    fi

    work=$cache/${name,,}-build-$key
    rm -rf "$work" "$prefix"
    mkdir -p "$work" "$prefix"
    log=$work/build.log
    echo "Building $name $version for Windows into $prefix (log: $log)" >&2
}

# Each step's output goes to the log; the first that fails ends the script
# with the log's end, so a compile error is the last thing shown.
step() {
    "$@" >>"$log" 2>&1 || {
        tail -n 40 "$log" >&2
        echo "$tool: failed: $* (log: $log)" >&2
        exit 1
    }
}

# fetch_source PACKAGE=DEBIAN_VERSION
# Downloads the source package into the work folder, which it enters, through
# deb-src entries for the mirrors the machine's own sources use, in a private
# list folder so the system's apt state is left as it is.
fetch_source() {
    "$windows_scripts/debian-source-list.sh" >"$work/sources.list"
    mkdir -p "$work/lists/partial"
    local apt_private=(-o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
                       -o Dir::State::Lists="$work/lists" -o Debug::NoLocking=1)
    cd "$work" || exit
    step apt-get -q "${apt_private[@]}" update
    # apt checks the archive's signature and every file's hash.
    step apt-get -q "${apt_private[@]}" source --download-only "$1"
}

# Drops the work folder and marks the build complete, printing its folder.
finish_build() {
    cd /
    rm -rf "$work"
    touch "$prefix/.complete"
    echo "$prefix"
}
