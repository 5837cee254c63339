#!/usr/bin/env bash
# Builds and runs every test headless. Needs the packages of install-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
build_dir=${KORA_BUILD_DIR:-build}
cd "$build_dir"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
