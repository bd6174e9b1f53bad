#!/usr/bin/env bash
# Builds the plug-in and the headless host, then plays the demo phrase (a short waltz with chords,
# a melody with a pitch bend and a held final chord in the reverb) through the plug-in into
# build/demo.wav.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh release TavoLX tavo-host

# The phrase is a list of tavo-host render options, one per line ("# ..." lines are comments).
args=()
while IFS= read -r line; do
  [[ -z "$line" || "$line" == \#* ]] && continue
  args+=("${line%% *}" "${line#* }")
done < tests/engine/data/demo-phrase.txt

out=build/demo.wav
build/release/tools/tavo-host/tavo-host render build/release/TavoLX/TavoLX.so "$out" "${args[@]}"
echo "The demo is in $(pwd)/$out"
