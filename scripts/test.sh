#!/usr/bin/env bash
# Builds everything and runs every test: the Release build (warnings as errors), then the
# AddressSanitizer + UndefinedBehaviorSanitizer build, then the ThreadSanitizer build (every
# test: host threads, the audio thread and the editor's idle meet in many of them), the
# fuzzer, and the Windows platform tests under wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

# Every C and C++ source keeps the repository's .clang-format style.
git ls-files -z '*.c' '*.cpp' '*.h' '*.hpp' '*.mm' | xargs -0 clang-format --dry-run -Werror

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
TSAN_OPTIONS=halt_on_error=1 run_ctest build/tsan
# Fuzzing: random chunks and preset files through the real reading path, a fixed number of
# inputs, address + undefined sanitizers, seeded with the factory presets.
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVO_BUILD_FUZZ=ON \
  -DTAVO_BUILD_TESTS=OFF -DTAVO_BUILD_BENCH=OFF -DTAVO_SANITIZE=address \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build build/fuzz --target preset_fuzz
rm -rf build/fuzz/corpus && mkdir -p build/fuzz/corpus
find resources/Presets -name '*.yaml' -exec cp {} build/fuzz/corpus/ \;
(cd build/fuzz && ASAN_OPTIONS=detect_leaks=1 ./fuzz/preset_fuzz -runs=20000 -max_len=4096 -seed=1 corpus)
# The Windows platform services, cross-built with mingw-w64 and run under wine.
bash scripts/test-windows.sh
echo "All tests passed."
