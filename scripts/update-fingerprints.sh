#!/usr/bin/env bash
# Writes tests/engine/data/preset-fingerprints.txt anew from the built plug-in: run it after a
# deliberate change of the sound and commit the file with the change.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh release engine_host_tests
TAVO_UPDATE_FINGERPRINTS=1 build/release/tests/engine/engine_host_tests --gtest_filter='*Fingerprint*'
git diff --stat tests/engine/data/preset-fingerprints.txt
