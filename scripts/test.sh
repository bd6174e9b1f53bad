#!/usr/bin/env bash
# Builds everything and runs every test: the Release build (warnings as errors), then the
# AddressSanitizer + UndefinedBehaviorSanitizer build, then the ThreadSanitizer build for
# the tests labelled "threads".
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
run_ctest() {
  local dir=$1; shift
  (cd "$dir" && ctest --output-on-failure --timeout 300 -j"$jobs" "$@")
}

bash scripts/build.sh release
run_ctest build/release

bash scripts/build.sh asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_ctest build/asan

bash scripts/build.sh tsan
TSAN_OPTIONS=halt_on_error=1 run_ctest build/tsan -L threads --no-tests=ignore
echo "All tests passed."
