#!/usr/bin/env bash
# Builds the client, installs it into build/stage and runs it from there
# against the fake vendor services on 127.0.0.1, as a release run: starts
# kora-fakeserver (every service over HTTPS with a test authority of its own),
# writes the installed tree's drivers/.env that points at it, and starts
# build/stage/bin/kora-ai. The launcher's splash starts the login program,
# whose QR code the fake login service "scans" by itself, and the login hands
# over to KoraMain. On your display the run lasts until the client has ended;
# without a display it runs under Xvfb, saves screenshots of the splash, the
# login window and the main window into the build folder and stops again.
# Everything the run writes (settings, data, installed demo modules) stays
# below build/run/.
set -euo pipefail
cd "$(dirname "$0")/.."

# The installed programs and what a run needs beside them; nothing else is
# built (no tests, no benchmarks).
programs=(
  KoraLauncher KoraLogin KoraMain Sweeper kora_theme_icons  # the installed tree
  kora-fakeserver      # fake web API, login service and model hub
  kora-test-module     # the program every demo module installs
  kora-test-installer  # the installer the fake update offer serves
  kora-screenshot      # pictures of the screen under Xvfb
)
bash scripts/build.sh "${programs[@]}"
build_dir=$(cd "${KORA_BUILD_DIR:-build}" && pwd -P)
bin="$build_dir/bin"
run_dir="$build_dir/run"
stage="$build_dir/stage"
mkdir -p "$run_dir"

# A fresh installed tree. The build's record of a real installation (the
# list of files to remove) stays as it was.
manifest="$build_dir/install_manifest.txt"
kept_manifest=""
if [ -f "$manifest" ]; then kept_manifest="$run_dir/install_manifest.kept"; cp "$manifest" "$kept_manifest"; fi
restore_manifest() {
  if [ -n "$kept_manifest" ]; then mv "$kept_manifest" "$manifest"; else rm -f "$manifest"; fi
}
rm -rf "$stage"
if ! cmake --install "$build_dir" --prefix "$stage" >"$run_dir/install.log" 2>&1; then
  restore_manifest
  echo "installing into $stage failed:"; cat "$run_dir/install.log"; exit 1
fi
restore_manifest
install_folder=$(sed -n 's/^KORA_INSTALL_FOLDER:STRING=//p' "$build_dir/CMakeCache.txt")
drivers="$stage/${install_folder:-lib/kora-ai}/drivers"
echo "installed into $stage"

# Without a display the run goes under Xvfb.
headless=1
if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then headless=0; fi

# Test-only secrets shared by the fake services and the client.
export KORA_AES_KEY=demo-aes-key-16c
export KORA_SIGN_PREFIX=demo-prefix-
export KORA_SIGN_OFFSET=4242
export KORA_SIGN_SUFFIX=-demo-suffix

# The processes of the installed programs, and of the demo modules they
# started; ours to end.
client_pids() {
  local proc exe
  for proc in /proc/[0-9]*; do
    exe=$(readlink "$proc/exe" 2>/dev/null) || continue
    case "$exe" in "$stage"/* | "$run_dir/home"/*) echo "${proc#/proc/}" ;; esac
  done
}

pids=()
cleanup() {
  local pid
  for pid in $(client_pids); do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The services over HTTPS, with a test authority made afresh for this run.
# Under Xvfb the login service answers the update question after a pause, so
# the splash stays long enough for its picture.
fake_options=(--port 0 --https "$run_dir/pki" --module-program "$bin/kora-test-module"
  --installer-program "$bin/kora-test-installer")
[ "$headless" = 1 ] && fake_options+=(--update-delay 2000)
"$bin/kora-fakeserver" "${fake_options[@]}" >"$run_dir/fakeserver.log" 2>&1 &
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

# The installed programs read the .env beside them; a release run.
cat >"$drivers/.env" <<ENV
KORA_API_BASE_URL=$api
KORA_LOGIN_BASE_URL=$login
KORA_WEBSITE_URL=$site
KORA_HUB_ENDPOINT=$hub
KORA_CA_BUNDLE=$ca
KORA_AES_KEY=$KORA_AES_KEY
KORA_SIGN_PREFIX=$KORA_SIGN_PREFIX
KORA_SIGN_OFFSET=$KORA_SIGN_OFFSET
KORA_SIGN_SUFFIX=$KORA_SIGN_SUFFIX
ENV
chmod 600 "$drivers/.env"
# The programs take their settings from the .env alone.
unset KORA_AES_KEY KORA_SIGN_PREFIX KORA_SIGN_OFFSET KORA_SIGN_SUFFIX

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

if [ "$headless" = 0 ]; then
  echo "starting $stage/bin/kora-ai on $DISPLAY; after the login, closing KoraMain's window hides it to the tray"
  echo "(or minimises it). End the run with the tray menu's \"退出\" or Ctrl-C here."
  # Started outside this shell's jobs: the login program ends the launcher
  # once its window shows, which is no news. The run lasts until the client
  # has ended (logout, "退出").
  ("$stage/bin/kora-ai" &)
  for _ in $(seq 100); do [ -n "$(client_pids)" ] && break; sleep 0.1; done
  while [ -n "$(client_pids)" ]; do sleep 1; done
  echo "the client has ended"
  exit 0
fi

# A private X server; it reports its display number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$run_dir/xvfb.display" 2>"$run_dir/xvfb.log" &
pids+=($!)
for _ in $(seq 600); do grep -q '[0-9]' "$run_dir/xvfb.display" 2>/dev/null && break; sleep 0.1; done
grep -q '[0-9]' "$run_dir/xvfb.display" || { echo "Xvfb did not start:"; cat "$run_dir/xvfb.log"; exit 1; }
export DISPLAY=":$(tr -dc '0-9' <"$run_dir/xvfb.display")" QT_QPA_PLATFORM=xcb
echo "no display found: running $stage/bin/kora-ai under Xvfb ($DISPLAY)"
# Started outside this shell's jobs: the login program ends the launcher,
# which is no news.
("$stage/bin/kora-ai" >"$run_dir/client.log" 2>&1 &)

window_shown() {
  timeout 60 xdotool search --sync --onlyvisible --name "$1" >/dev/null
}
if ! window_shown '^Transparent Window$'; then
  echo "the launcher showed no splash; the programs' output:"; cat "$run_dir/client.log"; exit 1
fi
splash_shot="$build_dir/kora-ai-splash.png"
"$bin/kora-screenshot" "$splash_shot"
echo "the launcher shows its splash; screenshot: $splash_shot"
if ! window_shown '^柯拉AI启动器$'; then
  echo "KoraLogin showed no window; the programs' output:"; cat "$run_dir/client.log"; exit 1
fi
sleep 1  # the QR code arrives
login_shot="$build_dir/koralogin-screenshot.png"
"$bin/kora-screenshot" "$login_shot"
echo "KoraLogin shows its QR code; screenshot: $login_shot"
# KoraMain, started by the login with the token, ends the login once its window shows.
if ! window_shown '^柯拉AI$'; then
  echo "KoraMain showed no window; the programs' output:"; cat "$run_dir/client.log"; exit 1
fi
sleep 2  # let the pages paint
shot="$build_dir/koramain-screenshot.png"
"$bin/kora-screenshot" "$shot"
echo "KoraMain is up after the QR login; screenshot of its window: $shot"
echo "ending the client and the fake services"
