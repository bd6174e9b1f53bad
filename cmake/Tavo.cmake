# Shared build settings and helpers.

# ccache, when installed, lets the build kinds and fresh clones reuse each other's objects.
find_program(TAVO_CCACHE ccache)
if(TAVO_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${TAVO_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${TAVO_CCACHE})
endif()

add_library(tavo_warnings INTERFACE)
target_compile_options(tavo_warnings INTERFACE -Wall -Wextra)
if(TAVO_WERROR)
  target_compile_options(tavo_warnings INTERFACE -Werror)
endif()

if(TAVO_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(TAVO_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT TAVO_SANITIZE STREQUAL "")
  message(FATAL_ERROR "TAVO_SANITIZE must be empty, address or thread")
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
if(TAVO_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(TAVO_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# tavo_add_test(<name> SOURCES ... LIBS ... [LABELS ...] [ENV ...])
# One GoogleTest executable; its cases are registered with ctest one by one.
function(tavo_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main tavo_warnings Threads::Threads)
  set(props "")
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  if(T_ENV)
    # gtest_discover_tests splits an ENVIRONMENT list into separate property values, so
    # only the first variable would arrive: run the test through "cmake -E env" instead.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${T_ENV}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# tavo_add_bench(<name> SOURCES ... LIBS ...)
function(tavo_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main tavo_warnings)
endfunction()
