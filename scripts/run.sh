#!/usr/bin/env bash
# Builds the programs of a run and runs the client against the fake vendor
# services on 127.0.0.1 as a release run: starts kora-fakeserver, writes a
# ".env" beside the programs that points at it, and starts KoraLogin, whose QR
# code the fake login service "scans" by itself, so that the login hands over
# to KoraMain. Without a display it runs under Xvfb, saves screenshots of both
# windows into the build folder and stops again. Everything the run writes
# (settings, data, installed demo modules) stays below build/run/.
set -euo pipefail
cd "$(dirname "$0")/.."

# The programs a run starts; nothing else is built (no tests, no benchmarks).
programs=(
  KoraLogin         # the login program, which starts the client
  KoraMain          # the client
  kora-fakeserver   # fake web API and model hub
  kora-test-module  # the program every demo module installs
  kora-test-installer  # the installer the fake update offer serves
  kora-screenshot   # the window's picture under Xvfb
)
bash scripts/build.sh "${programs[@]}"
build_dir=$(cd "${KORA_BUILD_DIR:-build}" && pwd)
bin="$build_dir/bin"
run_dir="$build_dir/run"
mkdir -p "$run_dir"

# Test-only secrets shared by the fake services and the client.
export KORA_AES_KEY=demo-aes-key-16c
export KORA_SIGN_PREFIX=demo-prefix-
export KORA_SIGN_OFFSET=4242
export KORA_SIGN_SUFFIX=-demo-suffix

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

# The web API over HTTPS, with a test authority made afresh for this run.
"$bin/kora-fakeserver" --port 0 --https "$run_dir/pki" --module-program "$bin/kora-test-module" \
  --installer-program "$bin/kora-test-installer" >"$run_dir/fakeserver.log" 2>&1 &
pids+=($!)
api=""
for _ in $(seq 600); do  # packing the demo archives takes some seconds
  api=$(sed -n 's/^web API: //p' "$run_dir/fakeserver.log")
  [ -n "$api" ] && break
  sleep 0.1
done
[ -n "$api" ] || { echo "the fake services did not start:"; cat "$run_dir/fakeserver.log"; exit 1; }
site=${api%api/}
login=$(sed -n 's/^login service: //p' "$run_dir/fakeserver.log")
hub=$(sed -n 's/^model hub: //p' "$run_dir/fakeserver.log")
ca=$(sed -n 's/^CA bundle: //p' "$run_dir/fakeserver.log")
echo "fake web API: $api"
echo "fake login service: $login (its QR codes count as scanned after three polls)"
echo "fake model hub: $hub (serves the demo modules' downloads)"

cat >"$bin/.env" <<ENV
KORA_API_BASE_URL=$api
KORA_API_DEV_BASE_URL=$api
KORA_LOGIN_BASE_URL=$login
KORA_WEBSITE_URL=$site
KORA_HUB_ENDPOINT=$hub
KORA_CA_BUNDLE=$ca
KORA_AES_KEY=$KORA_AES_KEY
KORA_SIGN_PREFIX=$KORA_SIGN_PREFIX
KORA_SIGN_OFFSET=$KORA_SIGN_OFFSET
KORA_SIGN_SUFFIX=$KORA_SIGN_SUFFIX
ENV
chmod 600 "$bin/.env"

# The client's settings and data stay in the build folder, apart from yours.
# The run has a home folder of its own there, so the proposed install folder
# ($HOME/KoraAImodules when the home volume is the roomiest) lands there too;
# the display's key stays where it was.
export XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}"
export HOME="$run_dir/home"
mkdir -p "$HOME"
export XDG_CONFIG_HOME="$run_dir/config" XDG_DATA_HOME="$run_dir/data" XDG_STATE_HOME="$run_dir/state"
export APPDATA="$run_dir/appdata" PROGRAMDATA="$run_dir/programdata"
export XDG_RUNTIME_DIR="$run_dir/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# A token kept from an earlier run would skip the QR login.
settings="$XDG_CONFIG_HOME/Vantoro/WindowSettings.conf"
[ -f "$settings" ] && sed -i '/^token=/d' "$settings"

# KoraLogin starts without arguments, as KoraMain's hand-over starts it.
if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
  echo "starting KoraLogin on $DISPLAY; after the login, closing KoraMain's window hides it to the tray (or"
  echo "minimises it). End the run with the tray menu's \"退出\" or Ctrl-C here."
  (cd "$bin" && "$bin/KoraLogin")
  exit 0
fi

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >"$run_dir/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
echo "no display found: running KoraLogin under Xvfb ($display)"
# Started outside this shell's jobs: KoraMain ends it, which is no news.
(cd "$bin" && exec "$bin/KoraLogin" >"$run_dir/KoraLogin.log" 2>&1 & echo $! >"$run_dir/KoraLogin.pid")
login_pid=$(cat "$run_dir/KoraLogin.pid")
pids+=("$login_pid")
if ! timeout 60 xdotool search --sync --onlyvisible --name '^柯拉AI启动器$' >/dev/null; then
  echo "KoraLogin showed no window; its output:"; cat "$run_dir/KoraLogin.log"; exit 1
fi
sleep 1  # the QR code arrives
login_shot="$build_dir/koralogin-screenshot.png"
"$bin/kora-screenshot" "$login_shot"
echo "KoraLogin shows its QR code; screenshot: $login_shot"
# KoraMain, started by the login with the token, ends the login once its window shows.
if ! timeout 60 xdotool search --sync --onlyvisible --name '^柯拉AI$' >/dev/null; then
  echo "KoraMain showed no window; the programs' output:"; cat "$run_dir/KoraLogin.log"; exit 1
fi
# The login has ended by now; its id is no longer ours to signal.
kept=(); for pid in "${pids[@]}"; do [ "$pid" = "$login_pid" ] || kept+=("$pid"); done; pids=("${kept[@]}")
sleep 2  # let the pages paint
# The running main window keeps its process id in the settings.
main_pid=$(sed -n 's/^mainPid=//p' "$settings" 2>/dev/null || true)
[ -n "$main_pid" ] && pids+=("$main_pid")
shot="$build_dir/koramain-screenshot.png"
"$bin/kora-screenshot" "$shot"
echo "KoraMain is up after the QR login; screenshot of its window: $shot"
