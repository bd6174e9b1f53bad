# Cross-build for 32-bit Windows with Debian's mingw-w64 (the TavoWin deliverable's architecture).
# The posix thread model gives the standard library its std::mutex and std::thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TAVO_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
# Runs the test programs; a machine whose kernel cannot start 32-bit programs cannot run it.
find_program(TAVO_WINE_LOADER NAMES wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(TAVO_WINE_LOADER NAMES wine)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TAVO_WINE_LOADER})
