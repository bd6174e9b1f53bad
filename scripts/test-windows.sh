#!/usr/bin/env bash
# The Windows plug-in library: cross-builds both architectures with mingw-w64 (scripts/build.sh
# windows --tests), inspects the 32-bit deliverable, and runs the x86-64 build's test suites and the
# end-to-end tests under 64-bit wine, in a wine prefix of its own that is removed afterwards.
#   build/windows-i686: the deliverable TavoWin.dll, built and inspected (its exports, and that it
#                       imports system DLLs only); this kernel cannot start 32-bit programs.
#   build/windows-x64:  the same sources for 64-bit Windows, with tavo-host.exe and the test
#                       suites, run under wine64 (Debian's wine64 loader in /usr/lib/wine).
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD"
start=$(date +%s)

bash scripts/build.sh windows --tests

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
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/tavo-wine-XXXXXX")
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  WINEPREFIX=$WINEPREFIX wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
unset DISPLAY WAYLAND_DISPLAY
# One wine server for the whole run: each program then starts in a second instead of several.
wineserver -p
# End to end against the Linux plug-in (built here if the release tree lacks it).
bash scripts/build.sh release windows_e2e_tests >/dev/null
# The GUI kit's window tests and the editors of the end-to-end tests need an X server for wine
# (and the Linux editor beside it): one private Xvfb serves the prefix's start, the suites and
# the end-to-end tests (without Xvfb the window tests and the editors skip themselves), on a
# screen that holds the editor at its largest zoom level.
export TAVO_WINE=$wine TAVO_WIN_HOST=$PWD/build/windows-x64/tools/tavo-host/tavo-host.exe \
  TAVO_WIN_FOLDER=$PWD/build/windows-x64/TavoWin
TAVO_XVFB_SCREEN=1800x1200x24 tests/vstgui_x11/run-with-xvfb.sh bash -c \
  '"$0" wineboot -i >/dev/null 2>&1; (cd build/windows-x64 && ctest --output-on-failure --timeout 300) &&
   build/release/tests/windows_e2e/windows_e2e_tests' "$wine"
echo "Windows part: $(($(date +%s) - start)) s"
