#!/usr/bin/env bash
# Runs the README's test command as a new user of a Debian release would: a
# fresh minimal root of that release made with debootstrap, the packages such a
# user has (g++, cmake, git, python3, ca-certificates, make, sudo), a clean clone
# of the committed HEAD in it, then scripts/test.sh. Not part of the test command.
#   scripts/check-release.sh bookworm|trixie [FOLDER]
# FOLDER (a new scratch folder unless given) holds the root; it is removed when
# the run passes and kept for a look when it fails. Needs root or sudo,
# debootstrap, and the Debian mirror the machine's apt sources name.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tree=$(cd "$here/.." && pwd)
release=${1:-}
case $release in
bookworm | trixie) ;;
*)
    echo "usage: scripts/check-release.sh bookworm|trixie [FOLDER]" >&2
    exit 2
    ;;
esac
if [[ $(id -u) -ne 0 ]]; then
    exec sudo -- "$0" "$@"
fi
command -v debootstrap >/dev/null || {
    echo "check-release: debootstrap is missing (apt-get install debootstrap)" >&2
    exit 1
}

# The mirrors the machine's own sources name: the archive and its security one.
mapfile -t uris < <("$here/windows/debian-source-list.sh" | awk '{ print $3 }' | sort -u)
mirror= security=
for uri in "${uris[@]}"; do
    case $uri in
    *debian-security*) security=$uri ;;
    *debian*) mirror=$uri ;;
    esac
done
if [[ -z $mirror || -z $security ]]; then
    echo "check-release: the machine's apt sources name no Debian archive and security mirror" >&2
    exit 1
fi

root=${2:-$(mktemp -d "${TMPDIR:-/var/tmp}/vopronik-$release.XXXXXX")}
mkdir -p "$root"
if [[ -n $(ls -A "$root") ]]; then
    echo "check-release: $root is not empty" >&2
    exit 1
fi
root=$(cd "$root" && pwd)
log=$root.log
# The root is a mount of its own first, as on a real machine: the program's
# drive list finds the volume of a folder in the mount table.
mounts=("" proc sys dev dev/pts dev/shm)
passed=0
cleanup() {
    local m process
    # What the run left behind in the root (a Wine server, a display) goes first.
    for process in /proc/[0-9]*; do
        if [[ $(readlink "$process/root" 2>/dev/null) == "$root" ]]; then
            kill -9 "${process#/proc/}" 2>/dev/null || true
        fi
    done
    for ((m = ${#mounts[@]} - 1; m >= 0; m--)); do
        if mountpoint -q "$root/${mounts[m]}"; then
            umount -l "$root/${mounts[m]}" || true
        fi
    done
    if ((passed)); then
        rm -rf --one-file-system "$root"
    else
        echo "check-release: the root stays in $root" >&2
    fi
}
trap cleanup EXIT

started=$(date +%s)
stamp() { echo "== $(date -u +%H:%M:%S) ($(($(date +%s) - started)) s) $*"; }

stamp "debootstrap $release from $mirror into $root"
debootstrap --variant=minbase "$release" "$root" "$mirror" >"$log" 2>&1 || {
    tail -n 20 "$log" >&2
    exit 1
}
# The suites a Debian installation has: the release, its updates and security fixes.
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror $release main
deb $mirror $release-updates main
deb $security $release-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount --bind "$root" "$root"
for m in "${mounts[@]:1}"; do
    mkdir -p "$root/$m"
    mount --bind "/$m" "$root/$m"
done

environment=(HOME=/root TERM=dumb LANG=C.UTF-8
             PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
# The certificate authorities this machine adds to Debian's (a network whose
# TLS goes through a proxy of its own needs them for the npm registry) go into
# the root too; Node.js builds of the npm registry read them from the variable.
shopt -s nullglob
local_authorities=(/usr/local/share/ca-certificates/*.crt)
shopt -u nullglob
if ((${#local_authorities[@]})); then
    mkdir -p "$root/usr/local/share/ca-certificates"
    cp "${local_authorities[@]}" "$root/usr/local/share/ca-certificates/"
    environment+=(NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt)
fi
in_root() { chroot "$root" env -i "${environment[@]}" "$@"; }

stamp "the packages a new user has"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    g++ cmake git python3 ca-certificates make sudo >>"$log" 2>&1 </dev/null
# ca-certificates takes the local authorities in as it installs.

stamp "a clean clone of $(git -C "$tree" rev-parse --short HEAD)"
git clone -q --no-local "$tree" "$root/root/vopronik"
git -C "$root/root/vopronik" checkout -q "$(git -C "$tree" rev-parse HEAD)"

stamp "scripts/test.sh"
in_root bash -c 'cd /root/vopronik && scripts/test.sh' </dev/null
stamp "passed on $release"
passed=1
