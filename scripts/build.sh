#!/usr/bin/env bash
# Configures and builds one build tree.
#   scripts/build.sh [release|debug|asan|tsan] [target...]
#   scripts/build.sh windows [--tests]
#     cross-builds the same tree with mingw-w64 for both architectures: the Windows plug-in library
#     build/windows-i686/TavoWin/TavoWin.dll (the deliverable) and build/windows-x64/TavoWin/TavoWin.dll
#     (the one run under 64-bit wine), shipped without debug sections (TavoWin.dll.debug beside each
#     TavoWin folder keeps them); --tests also builds each tree's tools/tavo-host/tavo-host.exe and
#     the test suites.
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache keys on paths relative to the checkout, so clones share their cached objects.
export CCACHE_BASEDIR="$PWD"
kind=${1:-release}
shift || true
if [ "$kind" = windows ]; then
  tests=OFF
  [ "${1:-}" = --tests ] && tests=ON
  yaml=$(bash scripts/fetch-libyaml-source.sh)
  for arch in i686 x64; do
    toolchain=mingw-i686.cmake
    [ "$arch" = x64 ] && toolchain=mingw-x86_64.cmake
    # cmake refuses a build folder configured from another source folder: such a one starts afresh.
    cache=build/windows-$arch/CMakeCache.txt
    if [ -f "$cache" ] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$PWD" "$cache"; then
      rm -rf "build/windows-$arch"
    fi
    cmake -S . -B "build/windows-$arch" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVO_WERROR=ON \
      -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/$toolchain" -DTAVO_LIBYAML_SOURCE="$yaml" \
      -DTAVO_BUILD_TESTS=$tests >/dev/null
    cmake --build "build/windows-$arch"
  done
  exit 0
fi
case "$kind" in
  release) args=(-DCMAKE_BUILD_TYPE=Release -DTAVO_WERROR=ON) ;;
  debug)   args=(-DCMAKE_BUILD_TYPE=Debug) ;;
  # The sanitizer builds optimise a little (-O1, -O2) so the suites run in reasonable time, and keep
  # line tables only (-g1): reports still name file and line, and the build is a third quicker.
  asan)    args=(-DCMAKE_BUILD_TYPE=Debug -DTAVO_SANITIZE=address -DTAVO_BUILD_BENCH=OFF
                 "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1") ;;
  tsan)    args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVO_SANITIZE=thread -DTAVO_BUILD_BENCH=OFF
                 "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG") ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
cmake -S . -B "build/$kind" -G Ninja "${args[@]}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "build/$kind" --target "$@"
else
  cmake --build "build/$kind"
fi
