#!/usr/bin/env bash
# Cross-builds the Windows platform services and their tests with mingw-w64 and runs the tests
# under wine, in a wine prefix of its own that is removed afterwards.
#   build/win32: the product's 32-bit architecture, always built; its tests run when this
#                machine can start 32-bit programs.
#   build/win64: the same sources for 64-bit Windows; its tests run under 64-bit wine when the
#                kernel cannot start 32-bit programs (no IA-32 emulation).
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD"

build_tree() { # <tree> <toolchain file>
  cmake -S cmake/windows -B "build/$1" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/$2" >/dev/null
  cmake --build "build/$1"
}

build_tree win32 mingw-i686.cmake

tree=""
if [ -x /usr/lib/wine/wine ] && /usr/lib/wine/wine --version >/dev/null 2>&1; then
  tree=win32
elif [ -x /usr/lib/wine/wine64 ] && /usr/lib/wine/wine64 --version >/dev/null 2>&1; then
  echo "Windows tests: this machine cannot start 32-bit programs; running them built for 64-bit wine."
  build_tree win64 mingw-x86_64.cmake
  tree=win64
else
  echo "Windows tests SKIPPED: wine cannot run on this machine (build/win32 was built only)."
  exit 0
fi

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/tavo-wine-XXXXXX")
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
unset DISPLAY WAYLAND_DISPLAY
loader=/usr/lib/wine/wine; [ "$tree" = win64 ] && loader=/usr/lib/wine/wine64
# The GUI kit's window tests need an X server for wine: one private Xvfb serves the prefix's
# start and every test (without Xvfb they skip themselves).
tests/vstgui_x11/run-with-xvfb.sh bash -c \
  '"$0" wineboot -i >/dev/null 2>&1; cd "$1" && ctest --output-on-failure --timeout 120' \
  "$loader" "build/$tree"
