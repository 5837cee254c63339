#!/usr/bin/env bash
# Builds the client and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
build_dir=${KORA_BUILD_DIR:-build}
if [ -x "$build_dir/bin/KoraLauncher" ]; then
  exec "$build_dir/bin/KoraLauncher" "$@"
fi
echo "Built the libraries and tests into $build_dir; no program to start yet."
