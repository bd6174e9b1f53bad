#!/usr/bin/env bash
# The Windows plug-in library: cross-builds both architectures with mingw-w64 (scripts/build.sh
# windows --tests), inspects the 32-bit deliverable, and runs both builds under wine, each in a
# wine prefix of its own that is removed afterwards.
#   build/windows-x64:  tavo-host.exe and the test suites under wine64 (Debian's wine64 loader in
#                       /usr/lib/wine), and the end-to-end tests against the Linux plug-in.
#   build/windows-i686: the deliverable TavoWin.dll, inspected (its exports, and that it imports
#                       system DLLs only), then played by its own tavo-host.exe under 32-bit wine
#                       (scripts/wine32.sh: directly, or under qemu-i386-static where the kernel
#                       cannot start 32-bit programs): the end-to-end cases of the information
#                       table, the demo phrase (byte for byte the x86-64 build's render), chunks
#                       to Linux and back, and a user preset saved from its editor; and the
#                       engine and preset suites.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD"
start=$(date +%s)

bash scripts/build.sh windows --tests
buildSeconds=$(($(date +%s) - start))

# --- the 32-bit deliverable: exports and imports ---
dll=build/windows-i686/TavoWin/TavoWin.dll
objdump=i686-w64-mingw32-objdump
dump=$($objdump -p "$dll")
grep -q 'i386' <<<"$($objdump -f "$dll")" || { echo "$dll is not a 32-bit x86 library" >&2; exit 1; }
exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | sed -n 's/^\s*\[ *[0-9]*\] //p' | sort | tr '\n' ' ')
if [ "$exports" != "VSTPluginMain main " ]; then
  echo "$dll exports \"$exports\", expected exactly VSTPluginMain and main" >&2
  exit 1
fi
imports=$(grep 'DLL Name:' <<<"$dump" | awk '{print tolower($3)}' | sort -u | tr '\n' ' ')
# The system's own libraries only: no mingw runtime (libstdc++, libgcc, winpthread) to ship.
for name in $imports; do
  case "$name" in
    kernel32.dll | user32.dll | gdi32.dll | gdiplus.dll | shell32.dll | advapi32.dll | ole32.dll | \
      comdlg32.dll | msvcrt.dll | api-ms-win-*.dll) ;;
    *) echo "$dll imports $name, which is not a system library" >&2; exit 1 ;;
  esac
done
echo "i686 TavoWin.dll: exports $exports; imports $imports"

# --- the x86-64 build under wine ---
wine=/usr/lib/wine/wine64
if ! [ -x "$wine" ] || ! "$wine" --version >/dev/null 2>&1; then
  echo "Windows tests SKIPPED: 64-bit wine cannot run on this machine (both libraries were built)."
  exit 0
fi
run=$(mktemp -d "${TMPDIR:-/tmp}/tavo-wine-XXXXXX")
export WINEPREFIX=$run/prefix64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
cleanup() {
  WINEPREFIX=$run/prefix64 wineserver -k >/dev/null 2>&1 || true
  rm -rf "$run"
}
# A failing or interrupted run also removes the prefixes.
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
unset DISPLAY WAYLAND_DISPLAY
# One wine server per prefix for the whole run: each program then starts in a second instead of several.
wineserver -p
# The 64-bit wine in its prefix, also as the reference of the i686 run (which has a prefix of its own).
wine64=$run/wine64
printf '#!/bin/sh\nWINEPREFIX=%s exec %s "$@"\n' "$WINEPREFIX" "$wine" >"$wine64"
chmod +x "$wine64"
# End to end against the Linux plug-in (built here if the release tree lacks it).
bash scripts/build.sh release windows_e2e_tests >/dev/null
e2e=$PWD/build/release/tests/windows_e2e/windows_e2e_tests
# The GUI kit's window tests and the editors of the end-to-end tests need an X server for wine
# (and the Linux editor beside it): one private Xvfb serves the prefix's start, the suites and
# the end-to-end tests (without Xvfb the window tests and the editors skip themselves), on a
# screen that holds the editor at its largest zoom level.
export TAVO_WINE=$wine64 TAVO_WIN_HOST=$PWD/build/windows-x64/tools/tavo-host/tavo-host.exe \
  TAVO_WIN_FOLDER=$PWD/build/windows-x64/TavoWin
x64Start=$(date +%s)
TAVO_XVFB_SCREEN=1800x1200x24 tests/vstgui_x11/run-with-xvfb.sh bash -c \
  '"$0" wineboot -i >/dev/null 2>&1; (cd build/windows-x64 && ctest --output-on-failure --timeout 300) && "$1"' \
  "$wine64" "$e2e"
x64Seconds=$(($(date +%s) - x64Start))

# --- the i686 build under 32-bit wine ---
# In a prefix of its own, beside the x86-64 build under 64-bit wine (the reference of its render).
i686Start=$(date +%s)
export TAVO_WIN64_WINE=$wine64 TAVO_WIN64_HOST=$TAVO_WIN_HOST TAVO_WIN64_FOLDER=$TAVO_WIN_FOLDER
export TAVO_WIN_HOST=$PWD/build/windows-i686/tools/tavo-host/tavo-host.exe \
  TAVO_WIN_FOLDER=$PWD/build/windows-i686/TavoWin
cases=WindowsLibrary.ShowsTheSameInfoTableAsTheLinuxPlugin:WindowsLibrary.RendersTheDemoPhraseAsTheLinuxPluginDoes
cases+=:WindowsLibrary.ChunksTravelBetweenWindowsAndLinux
cases+=:WindowsUserFiles.UserPresetSavedBesideTheLibraryIsKnownToAFreshInstance
scripts/wine32.sh "$run/wine32" tests/vstgui_x11/run-with-xvfb.sh bash -c '
  set -e
  echo "i686 build: 32-bit programs run $WINE32_MODE"
  prefixStart=$(date +%s)
  "$WINE32" wineboot -i >/dev/null 2>&1
  echo "i686 prefix: $(($(date +%s) - prefixStart)) s"
  TAVO_WINE=$WINE32 "$0" --gtest_filter="$1"
  for suite in engine/engine_tests engine/engine_realtime_tests presets/preset_tests; do
    suiteStart=$(date +%s)
    if ! "$WINE32" build/windows-i686/tests/$suite.exe >"$WINE32.log" 2>&1; then
      cat "$WINE32.log"
      echo "i686 ${suite#*/} FAILED"
      exit 1
    fi
    echo "i686 ${suite#*/}: $(grep -a "PASSED" "$WINE32.log" | tr -d "\r") ($(($(date +%s) - suiteStart)) s)"
  done' "$e2e" "$cases"
i686Seconds=$(($(date +%s) - i686Start))
echo "Windows part: $(($(date +%s) - start)) s (build $buildSeconds s, x86-64 under 64-bit wine $x64Seconds s," \
  "i686 under 32-bit wine $i686Seconds s)"
