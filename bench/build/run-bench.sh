#!/usr/bin/env bash
# Clean-build cost of this tree against an earlier commit: both are configured and built from an empty
# build folder with the same configuration (Ninja, RelWithDebInfo, ccache off), one after the other, and
# the CPU time (user + system of configure and build), the wall time and the peak memory of each are
# printed, then the ratio of the CPU times (this tree ÷ the baseline).
#
#   bench/build/run-bench.sh [BASELINE_COMMIT] [-j JOBS]
#
# BASELINE_COMMIT defaults to bf51240 and is checked out as a temporary git worktree. JOBS defaults to
# every core; on a shared machine pass fewer (CPU time is what is compared, not wall time). The build
# folders live in a temporary folder (KEEP=1 keeps it). Installs GNU time with apt-get when it is missing.
# Not part of CI.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
baseline=bf51240
jobs=$(nproc)
while (($#)); do
  case $1 in
    -j) jobs=$2; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    -*) echo "usage: $0 [BASELINE_COMMIT] [-j JOBS]" >&2; exit 2 ;;
    *) baseline=$1; shift ;;
  esac
done

if [[ ! -x /usr/bin/time ]]; then
  SUDO=""; [[ $(id -u) -ne 0 ]] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq time >/dev/null
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kora-build-bench.XXXXXX")
cleanup() {
  git -C "$ROOT" worktree remove --force "$work/baseline-src" 2>/dev/null || true
  if [[ ${KEEP:-0} == 1 ]]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
git -C "$ROOT" worktree add --quiet --detach "$work/baseline-src" "$baseline"
baseline_rev=$(git -C "$work/baseline-src" rev-parse --short HEAD)

# Peak of the summed resident memory of a process and all its descendants, sampled twice a second.
sample_peak() {
  local root=$1 out=$2 peak=0 now
  while kill -0 "$root" 2>/dev/null; do
    now=$(ps -e -o pid=,ppid=,rss= | awk -v root="$root" '
      { parent[$1] = $2; rss[$1] = $3 }
      END {
        for (p in rss) { q = p; while (q != "" && q != 0 && q != root) q = parent[q]; if (q == root) sum += rss[p] }
        print sum + 0
      }')
    ((now > peak)) && peak=$now
    echo "$peak" >"$out"
    sleep 0.5
  done
}

# build NAME SOURCE_DIR: prints "cpu_s wall_s peak_total_mib peak_process_mib" into $work/NAME.figures
build() {
  local name=$1 src=$2 dir=$work/$1-build
  echo "building $name ($src) with -j$jobs ..." >&2
  CCACHE_DISABLE=1 /usr/bin/time -f '%U %S %e %M' -o "$work/$name.time" \
    bash -c 'cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$2.log" 2>&1 &&
             cmake --build "$2" --parallel "$3" >>"$2.log" 2>&1' _ "$src" "$dir" "$jobs" &
  local pid=$!
  echo 0 >"$work/$name.peak"
  sample_peak "$pid" "$work/$name.peak" &
  local sampler=$!
  if ! wait "$pid"; then
    wait "$sampler" || true
    echo "the $name build failed; the end of its log:" >&2
    tail -n 30 "$dir.log" >&2
    exit 1
  fi
  wait "$sampler" || true
  read -r user sys wall maxrss <"$work/$name.time"
  local steps
  steps=$(grep -c '^\[' "$dir.log" || true)
  awk -v u="$user" -v s="$sys" -v w="$wall" -v m="$maxrss" -v p="$(cat "$work/$name.peak")" -v n="$steps" \
    'BEGIN { printf "%.1f %.1f %.0f %.0f %d\n", u + s, w, p / 1024, m / 1024, n }' >"$work/$name.figures"
}

build baseline "$work/baseline-src"
# Named as it stands when its build starts.
current_rev=$(git -C "$ROOT" rev-parse --short HEAD)
[[ -z $(git -C "$ROOT" status --porcelain --untracked-files=no) ]] || current_rev+=" with uncommitted changes"
build current "$ROOT"

read -r b_cpu b_wall b_peak b_proc b_steps <"$work/baseline.figures"
read -r c_cpu c_wall c_peak c_proc c_steps <"$work/current.figures"
echo
echo "machine: $(nproc) cores, $(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo), load $(cut -d' ' -f1-3 /proc/loadavg), -j$jobs"
printf '%-34s %10s %10s %16s %18s %7s\n' "tree" "cpu s" "wall s" "peak total MiB" "peak process MiB" "steps"
printf '%-34s %10s %10s %16s %18s %7s\n' "baseline $baseline_rev" "$b_cpu" "$b_wall" "$b_peak" "$b_proc" "$b_steps"
printf '%-34s %10s %10s %16s %18s %7s\n' "this tree $current_rev" "$c_cpu" "$c_wall" "$c_peak" "$c_proc" "$c_steps"
echo
awk -v c="$c_cpu" -v b="$b_cpu" 'BEGIN { printf "build/clean-build cpu ratio: %.2f\n", c / b }'
