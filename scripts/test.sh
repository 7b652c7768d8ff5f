#!/usr/bin/env bash
# Sets up, builds the sanitizer build and runs every test through ctest. A private PostgreSQL
# server is started for the record server's tests and stopped afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh debug

pgdir=""
cleanup() { if [[ -n $pgdir ]]; then bash scripts/pg-test-server.sh stop "$pgdir" >/dev/null 2>&1 || true; rm -rf "$pgdir"; fi; }
trap cleanup EXIT
if [[ -z ${ARCHERY_TEST_POSTGRES:-} && -x scripts/pg-test-server.sh ]]; then
  pgdir=$(mktemp -d /tmp/archery-pg.XXXXXX)
  ARCHERY_TEST_POSTGRES=$(bash scripts/pg-test-server.sh start "$pgdir")
  export ARCHERY_TEST_POSTGRES
fi

ctest --preset debug -j "$(nproc)" "$@"
