#!/usr/bin/env bash
# Sets up, builds and starts the game; arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh release
exec ./build/release/apps/archery/archery "$@"
