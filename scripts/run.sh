#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program in the examples folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --no-npm
scripts/build.sh
program=$PWD/build/vopronik
# The program works in the folder it starts in: start where the example blanks are.
[[ -d examples ]] && cd examples
exec "$program"
