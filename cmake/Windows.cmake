# The settings of the Windows cross build: the same tree configured with a mingw-w64 toolchain file
# (cmake/mingw-i686.cmake or cmake/mingw-x86_64.cmake) and the unpacked libyaml sources;
# scripts/build.sh windows does both:
#   cmake -S . -B build/windows-x64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake \
#     -DTAVO_LIBYAML_SOURCE=build/deps/libyaml-0.2.5
# Included from cmake/Tavo.cmake. Debian ships no mingw build of libyaml or GoogleTest, so both are
# compiled here from their sources.

set(TAVO_LIBYAML_SOURCE "" CACHE PATH "Unpacked libyaml source package (scripts/fetch-libyaml-source.sh)")
set(TAVO_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest and GoogleMock sources")

# 32-bit x86: SSE2 arithmetic as on x86-64 (the grouped reed voices need it; x87 would round
# differently), with the stack realigned at every entry since 32-bit hosts keep only 4 bytes.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
  add_compile_options(-msse2 -mfpmath=sse -mstackrealign)
endif()
# Unicode builds: every system call takes wide characters, converted from UTF-8 by our code.
# M_PI and the other constants of <cmath>, as glibc gives them.
add_compile_definitions(UNICODE _UNICODE NOMINMAX _USE_MATH_DEFINES)

# The posix thread model of mingw-w64 carries its threads in the runtime: nothing more to link.
add_library(Threads::Threads INTERFACE IMPORTED)

# libyaml from Debian's source package, compiled here as a static library under the name the
# YAML layer links on Linux (pkg-config's imported target).
if(NOT EXISTS ${TAVO_LIBYAML_SOURCE}/src/parser.c)
  message(FATAL_ERROR "TAVO_LIBYAML_SOURCE must name the unpacked libyaml sources "
                      "(bash scripts/fetch-libyaml-source.sh prints the folder)")
endif()
file(GLOB TAVO_LIBYAML_C ${TAVO_LIBYAML_SOURCE}/src/*.c)
add_library(tavo_libyaml STATIC ${TAVO_LIBYAML_C})
target_include_directories(tavo_libyaml PUBLIC ${TAVO_LIBYAML_SOURCE}/include)
target_compile_definitions(tavo_libyaml
  PUBLIC YAML_DECLARE_STATIC
  PRIVATE YAML_VERSION_MAJOR=0 YAML_VERSION_MINOR=2 YAML_VERSION_PATCH=5 YAML_VERSION_STRING="0.2.5")
target_compile_options(tavo_libyaml PRIVATE -w)
add_library(PkgConfig::LIBYAML ALIAS tavo_libyaml)

# GoogleTest and GoogleMock from Debian's source package; they define GTest::gtest, GTest::gmock
# and GTest::gtest_main as the packaged build does.
if(TAVO_BUILD_TESTS)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(${TAVO_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

# The tree's folders as the Windows programs see them under wine: through the drive Z:, the root
# folder. Test programs that are handed a path to the source tree at build time take it from here.
set(TAVO_TEST_SOURCE_DIR "Z:${PROJECT_SOURCE_DIR}")

# tavo_strip_debug_info(<target>): the shipped library without its debug sections and symbol
# table; what they held goes to <file>.debug in the build folder (outside the shipped folder),
# which the library names in its .gnu_debuglink section so that a debugger given that folder
# finds it.
function(tavo_strip_debug_info target)
  set(debug_file ${CMAKE_BINARY_DIR}/$<TARGET_FILE_NAME:${target}>.debug)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${debug_file}
    COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=${debug_file} $<TARGET_FILE:${target}>
    COMMENT "Keeping the debug information of ${target} in ${target}.debug beside the build"
    VERBATIM)
endfunction()
