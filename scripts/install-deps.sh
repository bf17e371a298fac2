#!/usr/bin/env bash
# Installs the Debian packages in scripts/packages.txt that are missing, and
# the browser tests' npm packages from their lock file.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t wanted < <(grep -v -E '^\s*(#|$)' scripts/packages.txt)
missing=()
for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done

# A machine may bring its own Node.js; Debian's is installed only where none is.
command -v node >/dev/null && command -v npm >/dev/null || missing+=(nodejs npm)

if ((${#missing[@]})); then
    sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" </dev/null
fi

if [[ ${1:-} != --no-npm && -f tests/browser/package-lock.json ]]; then
    npm ci --prefix tests/browser --no-audit --no-fund --loglevel=error
fi
