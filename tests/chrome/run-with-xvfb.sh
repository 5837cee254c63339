#!/bin/sh
# Runs a command on a private X server. The server picks a free display
# number itself (-displayfd), so several runs at once never race for one,
# and it reports the number only once it accepts clients.
# Usage: run-with-xvfb.sh <program> [arguments...]
set -u

folder=$(mktemp -d) || exit 1
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" 2>"$folder/server.log" &
server=$!

stop() {
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -rf "$folder"
}
trap stop EXIT
trap 'exit 1' INT TERM

# Wait for the display number (up to a minute on a busy machine).
tries=0
while ! grep -q '[0-9]' "$folder/display" 2>/dev/null; do
    if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 600 ]; then
        echo "the X server did not start:" >&2
        cat "$folder/server.log" >&2
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.1
done

DISPLAY=":$(tr -dc '0-9' <"$folder/display")"
export DISPLAY
"$@"
