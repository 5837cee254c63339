#!/usr/bin/env bash
# Configures and builds into ./build (or $KORA_BUILD_DIR): the targets named
# as arguments, or everything without arguments.
#   bash scripts/build.sh [TARGET...]
# KORA_JOBS caps the parallel jobs (default: every core); KORA_CMAKE_ARGS adds configure options.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${KORA_BUILD_DIR:-build}
# shellcheck disable=SC2086
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} ${KORA_CMAKE_ARGS:-} >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build_dir" --parallel "${KORA_JOBS:-$(nproc)}" "${targets[@]}"
