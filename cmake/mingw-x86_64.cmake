# Cross-build for 64-bit Windows with Debian's mingw-w64. The product is 32-bit; this build runs
# the Windows platform tests under 64-bit wine on machines that cannot start 32-bit programs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TAVO_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
find_program(TAVO_WINE_LOADER NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(TAVO_WINE_LOADER NAMES wine64 wine)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TAVO_WINE_LOADER})
