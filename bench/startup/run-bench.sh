#!/usr/bin/env bash
# Time from starting a program until its window "柯拉AI" is mapped, under
# Xvfb, for KoraMain (against the fake services) and a bare Qt window.
#   cmake --build build --target KoraMain kora-fakeserver startup_bare_window
#   bench/startup/run-bench.sh [build] [runs]
set -euo pipefail
build_dir=$(cd "${1:-build}" && pwd)
runs=${2:-10}
bin="$build_dir/bin"
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export KORA_AES_KEY=bench-aes-key-16 KORA_SIGN_PREFIX=bench- KORA_SIGN_OFFSET=7 KORA_SIGN_SUFFIX=-bench
"$bin/kora-fakeserver" --port 0 >"$work/fakeserver.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q '^web API: ' "$work/fakeserver.log" && break; sleep 0.1; done
api=$(sed -n 's/^web API: //p' "$work/fakeserver.log")

display=:$((200 + RANDOM % 100))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# KoraMain runs from a copy of its own, so no ".env" of the build folder applies.
mkdir -p "$work/drivers"
cp "$bin/KoraMain" "$work/drivers/KoraMain"
export IS_KORAAI_ENV=MAINDEV KORA_API_DEV_BASE_URL=$api KORA_DEV_TOKEN=bench-token-0000
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
export APPDATA="$work/appdata" PROGRAMDATA="$work/programdata" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# Milliseconds from start until the window shows; the program is ended after.
time_one() {
  local start end pid
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  timeout 60 xdotool search --sync --onlyvisible --name '柯拉AI' >/dev/null
  end=$(date +%s%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # The next KoraMain starts fresh, as after a quit.
  rm -rf "$XDG_CONFIG_HOME"
  echo $(( (end - start) / 1000000 ))
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

main_times=() bare_times=()
for _ in $(seq "$runs"); do
  main_times+=("$(time_one "$work/drivers/KoraMain")")
  bare_times+=("$(time_one "$bin/startup_bare_window")")
done
main_median=$(printf '%s\n' "${main_times[@]}" | median)
bare_median=$(printf '%s\n' "${bare_times[@]}" | median)
echo "KoraMain window-shown ms: ${main_times[*]} (median $main_median)"
echo "bare Qt  window-shown ms: ${bare_times[*]} (median $bare_median)"
awk -v m="$main_median" -v b="$bare_median" 'BEGIN { printf "startup/bare-qt window-shown ratio: %.2f\n", m / b }'
