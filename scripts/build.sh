#!/usr/bin/env bash
# Sets up the machine if needed, then configures and builds one preset (debug or release).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
bash scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
