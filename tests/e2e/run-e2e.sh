#!/bin/sh
# Runs a command in a desktop session of its own: a private X server
# (run-with-xvfb.sh) and a session bus (dbus-run-session), on which the
# programs find the accessibility bus. The session's services keep their
# files in a temporary folder, apart from the user's.
# Usage: run-e2e.sh <program> [arguments...]
set -u

session=$(mktemp -d) || exit 1
trap 'rm -rf "$session"' EXIT
chmod 700 "$session"
mkdir -p "$session/config" "$session/cache" "$session/data"
export HOME="$session" XDG_RUNTIME_DIR="$session" XDG_CONFIG_HOME="$session/config" \
  XDG_CACHE_HOME="$session/cache" XDG_DATA_HOME="$session/data"

sh "$(dirname "$0")/../chrome/run-with-xvfb.sh" dbus-run-session -- "$@"
