#!/usr/bin/env bash
# Install benchmark: a password-protected 7z of about 1 GiB over 2,000 files
# (half compressible, half incompressible) installed through the install
# worker into an empty install folder, against plain "7zz x" of the same
# archive into an empty folder on the same volume; then an update install
# over an existing install of the same size. Medians of REPEATS runs each.
#
#   bench/install/run-bench.sh [BUILD_DIR]
#
# Environment: REPEATS (5), FILES (2000), TOTAL_MB (1024), WORK_ROOT (/var/tmp),
# KEEP=1 keeps the work folder. Needs about 3.5 GiB free in WORK_ROOT. Not part of CI.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
BUILD=${1:-$ROOT/build}
REPEATS=${REPEATS:-5}
FILES=${FILES:-2000}
TOTAL_MB=${TOTAL_MB:-1024}
WORK_ROOT=${WORK_ROOT:-/var/tmp}
DRIVER=$BUILD/bin/install_bench_driver
SEVENZIP=$(command -v 7zz)
PASSWORD=bench-密码-2026

if [[ ! -x $DRIVER ]]; then
  cmake --build "$BUILD" --target install_bench_driver
fi

WORK=$(mktemp -d "$WORK_ROOT/install-bench-XXXXXX")
cleanup() { [[ ${KEEP:-0} == 1 ]] || rm -rf "$WORK"; }
trap cleanup EXIT

FILE_KB=$((TOTAL_MB * 1024 / FILES))
SRC=$WORK/src
echo "preparing $FILES files of $FILE_KB KiB ($TOTAL_MB MiB) in $WORK"
mkdir -p "$SRC"
python3 - "$SRC" "$FILES" "$FILE_KB" <<'PY'
import os, sys
src, files, kib = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
line = b"model weights index; layer=%d; shape=[4096, 4096]; dtype=float16\n"
for i in range(files):
    folder = os.path.join(src, "pack%02d" % (i % 20), "sub%d" % (i % 3))
    os.makedirs(folder, exist_ok=True)
    size = kib * 1024
    with open(os.path.join(folder, "f%04d.bin" % i), "wb") as out:
        if i % 2:
            out.write(os.urandom(size))
        else:
            block = (line % i) * 64
            out.write((block * (size // len(block) + 1))[:size])
PY
ARCHIVE=$WORK/app.7z
echo "packing"
(cd "$SRC" && "$SEVENZIP" a -t7z -mx1 -mhe=on "-p$PASSWORD" -bso0 -bsp0 "$ARCHIVE" . >/dev/null)
ARCHIVE_MB=$(($(stat -c %s "$ARCHIVE") / 1048576))

MODULES=$WORK/KoraAImodules/modules
REPO_ID=vendor/app.v1
STEP_DIR=$MODULES/cachedowns/down_1700000000/vendor/app___v1

now() { date +%s.%N; }
# Puts the archive where a finished download leaves it (a hard link: the
# worker deletes the download folder after a success).
stage() {
  rm -rf "$MODULES/cachedowns"
  mkdir -p "$STEP_DIR"
  ln "$ARCHIVE" "$STEP_DIR/app.7z"
}
plain_run() {
  rm -rf "$WORK/plain"
  sync
  local t0 t1
  t0=$(now)
  "$SEVENZIP" x -y -bso0 -bsp0 -t7z "-p$PASSWORD" "-o$WORK/plain" -- "$ARCHIVE" >/dev/null
  t1=$(now)
  echo "$t1 - $t0" | bc -l
}
ours_run() {  # [update]
  [[ ${1:-} == update ]] || rm -rf "$MODULES/demo"
  stage
  sync
  local t0 t1
  t0=$(now)
  printf '%s\n' "$PASSWORD" | "$DRIVER" "$MODULES/demo" "$MODULES/cachedowns/down_1700000000" "$REPO_ID" app.7z ${1:-} >/dev/null
  t1=$(now)
  echo "$t1 - $t0" | bc -l
}
median() { sort -n | awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "%.3f", m}'; }

command -v bc >/dev/null || { echo "needs bc"; exit 1; }
plain=(); ours=(); update=()
for i in $(seq 1 "$REPEATS"); do
  plain+=("$(plain_run)")
  ours+=("$(ours_run)")
  update+=("$(ours_run update)")
  echo "run $i: 7zz x ${plain[-1]} s, install ${ours[-1]} s, update install ${update[-1]} s"
done
# The install must hold what plain 7zz unpacked.
diff -r "$WORK/plain" "$MODULES/demo" >/dev/null && echo "install matches plain unpack"

P=$(printf '%s\n' "${plain[@]}" | median)
O=$(printf '%s\n' "${ours[@]}" | median)
U=$(printf '%s\n' "${update[@]}" | median)
echo
echo "archive: $ARCHIVE_MB MiB, $FILES files, $TOTAL_MB MiB unpacked; medians of $REPEATS runs"
printf '| %-45s | %8s | %8s |\n' "case" "median s" "MiB/s"
printf '| %-45s | %8s | %8.1f |\n' "7zz x into an empty folder" "$P" "$(echo "$TOTAL_MB / $P" | bc -l)"
printf '| %-45s | %8s | %8.1f |\n' "install worker into an empty install folder" "$O" "$(echo "$TOTAL_MB / $O" | bc -l)"
printf '| %-45s | %8s | %8.1f |\n' "update install over an install of that size" "$U" "$(echo "$TOTAL_MB / $U" | bc -l)"
echo
printf 'install/7zz unpack throughput ratio: %.2f\n' "$(echo "$P / $O" | bc -l)"
