#!/usr/bin/env bash
# Builds everything and runs every test: the Release build (warnings as errors), then the
# AddressSanitizer + UndefinedBehaviorSanitizer build, then the ThreadSanitizer build of the
# suites in which threads meet, the
# fuzzer, and the Windows plug-in library (both architectures built, the 64-bit one tested under wine).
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

# ThreadSanitizer finds races, so it runs the suites in which a second thread starts: host threads,
# the audio thread, the editor's idle and the file watchers meet there. (The other suites start no
# thread; measured with strace. A suite that starts one belongs in this list.)
threaded=(core_tests plugin_threads_tests editor_tests platform_tests conversion_tests
  flat_keyboard_and_graphs_tests vstgui_tests)
bash scripts/build.sh tsan "${threaded[@]}"
TSAN_OPTIONS=halt_on_error=1 run_ctest build/tsan -E '_NOT_BUILT$'
# Fuzzing: every reader of outside data through its real reading path, a fixed number of inputs
# from a fixed seed, address + undefined sanitizers, seeded with the shipped files where there are
# some. The counts keep the whole under about two minutes on two cores.
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVO_BUILD_FUZZ=ON \
  -DTAVO_BUILD_TESTS=OFF -DTAVO_BUILD_BENCH=OFF -DTAVO_SANITIZE=address \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build build/fuzz --target preset_fuzz theme_fuzz conversion_fuzz midi_fuzz
rm -rf build/fuzz/corpus && mkdir -p build/fuzz/corpus/{preset,theme,conversion,midi}
find resources/Presets -name '*.yaml' -exec cp {} build/fuzz/corpus/preset/ \;
cp resources/Appearance/*.yaml build/fuzz/corpus/theme/
cp fuzz/seeds/midi/*.mid build/fuzz/corpus/midi/
run_fuzz() { # target, inputs, longest input[, more sanitizer options[, more fuzzer options]]
  (cd build/fuzz && ASAN_OPTIONS="detect_leaks=1${4:+:$4}" "./fuzz/$1_fuzz" -runs="$2" -max_len="$3" -seed=1 \
    ${5:-} "corpus/$1")
}
run_fuzz preset 20000 4096
run_fuzz theme 10000 4096
# The conversion frees much memory per input; with the sanitizer's default quarantine (256 MiB
# held back from reuse) every input runs on fresh pages and the target is several times slower.
# Its plug-in keeps what it converted from input to input: leaks are checked at exit only.
run_fuzz conversion 3000 1024 quarantine_size_mb=16 -detect_leaks=0
run_fuzz midi 50000 4096
# The Windows plug-in library, cross-built with mingw-w64; its 64-bit build run under wine.
bash scripts/test-windows.sh
echo "All tests passed."
