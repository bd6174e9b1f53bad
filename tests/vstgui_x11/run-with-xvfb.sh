#!/bin/sh
# Runs a command with DISPLAY naming a private Xvfb server that lives as long as the command.
# Without Xvfb the command runs with no DISPLAY at all, and the X11 tests skip themselves.
# TAVO_XVFB_SCREEN sets the screen's size (default 1280x1024x24).
if ! command -v Xvfb >/dev/null 2>&1; then
    unset DISPLAY
    exec "$@"
fi
dir=$(mktemp -d) || exit 1
# -displayfd: Xvfb picks a free display number and writes it once it accepts connections.
Xvfb -displayfd 3 -screen 0 "${TAVO_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
tries=0
while [ ! -s "$dir/display" ] && [ $tries -lt 100 ]; do
    if ! kill -0 "$server" 2>/dev/null; then break; fi
    sleep 0.1
    tries=$((tries + 1))
done
if [ ! -s "$dir/display" ]; then
    echo "run-with-xvfb: Xvfb did not start:" >&2
    cat "$dir/log" >&2
    kill "$server" 2>/dev/null
    rm -rf "$dir"
    exit 1
fi
DISPLAY=":$(cat "$dir/display")"
export DISPLAY
"$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$dir"
exit $status
