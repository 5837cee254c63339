#!/usr/bin/env bash
# Builds and runs every test headless. Needs the packages of install-deps.sh.
#   --sanitize  builds into ./build-sanitize (or $KORA_BUILD_DIR) with AddressSanitizer and
#               UndefinedBehaviorSanitizer and runs the whole suite there; the first report ends the test.
#               It compiles every unit on its own (no batches, no precompiled headers), so it also finds
#               a unit that builds only thanks to what a batch-mate or the precompiled set included.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--sanitize" ]; then
  export KORA_BUILD_DIR=${KORA_BUILD_DIR:-build-sanitize}
  export KORA_CMAKE_ARGS="-DKORA_SANITIZE=ON -DKORA_UNITY=OFF -DKORA_PCH=OFF"
  supp=$(pwd)/scripts/sanitizer
  export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_init_order=1:suppressions=$supp/asan.supp"
  export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp"
elif [ $# -gt 0 ]; then
  echo "usage: $0 [--sanitize]" >&2
  exit 2
fi
bash scripts/build.sh
build_dir=${KORA_BUILD_DIR:-build}
cd "$build_dir"
ctest --output-on-failure --parallel "${KORA_JOBS:-$(nproc)}" --timeout 600
