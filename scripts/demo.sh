#!/usr/bin/env bash
# Builds the plug-in and the headless host, then runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh release TavoLX tavo-host
build/release/tools/tavo-host/tavo-host info build/release/TavoLX/TavoLX.so
