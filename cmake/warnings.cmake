# Every target of ours gets the same warnings; third-party headers come in as SYSTEM.
add_library(zr_options INTERFACE)
target_compile_options(zr_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(ZR_WERROR)
  target_compile_options(zr_options INTERFACE -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 at -O3 reports impossible overlaps and overflows inside inlined std::string and
    # std::vector code (its own known false positives); they stay warnings, not errors.
    target_compile_options(zr_options INTERFACE -Wno-error=restrict -Wno-error=stringop-overflow
                                                -Wno-error=array-bounds -Wno-error=stringop-overread)
  endif()
endif()
if(ZR_SANITIZE)
  target_compile_options(zr_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zr_options INTERFACE -fsanitize=address,undefined)
endif()

# zr_library(name SOURCES ... DEPS ...): one library per folder, public include root is the repo root.
function(zr_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC zr_options ${ARG_DEPS})
  zr_use_pch(${name} lib)
endfunction()

# Test code is compiled at -O1 in the optimised builds while the libraries it tests keep the
# build type's level (-O3 in Release): the suites compile in far less time and still run fast.
add_library(zr_test_options INTERFACE)
target_link_libraries(zr_test_options INTERFACE zr_options)
target_compile_options(zr_test_options INTERFACE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-O1>)

# zr_test(name SOURCES ... DEPS ...): one GoogleTest executable registered with CTest.
function(zr_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zr_test_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  zr_use_pch(${name} test)
  # Suites that open a GL context turn leak reports off (see the file for why).
  foreach(gl_dep zr_render zr_window zr_input)
    if(gl_dep IN_LIST ARG_DEPS)
      target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/gl_driver_leaks.cpp)
      break()
    endif()
  endforeach()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "ZORVO_ASSETS=${CMAKE_SOURCE_DIR}/assets")
endfunction()

# zr_bench(name SOURCES ... DEPS ... [SMOKE_SKIP regex]): one Google Benchmark executable.
# scripts/bench.sh runs them for their figures; the suite runs each benchmark once
# (ZR_BENCH_SMOKE, see bench/support/bench_runs.h) so that a broken one fails a test instead of
# a later measurement. SMOKE_SKIP names sizes the smoke run leaves out (a whole game process
# at its largest sizes), so each benchmark still runs at its smaller ones.
function(zr_bench name)
  cmake_parse_arguments(ARG "" "SMOKE_SKIP" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zr_options ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  # Run by hand, a benchmark finds the game's assets beside itself, as the game does.
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/assets ${CMAKE_CURRENT_BINARY_DIR}/assets SYMBOLIC)
  if(ZR_BUILD_TESTS)
    set(filter)
    if(ARG_SMOKE_SKIP)
      set(filter "--benchmark_filter=-${ARG_SMOKE_SKIP}")
    endif()
    add_test(NAME ${name}.smoke COMMAND ${name} --benchmark_min_time=0 ${filter} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    # A benchmark that skips with an error still exits with 0: its report fails the test.
    set_tests_properties(${name}.smoke PROPERTIES LABELS bench TIMEOUT 600 FAIL_REGULAR_EXPRESSION "ERROR OCCURRED"
                         ENVIRONMENT "ZR_BENCH_SMOKE=1;ZORVO_ASSETS=${CMAKE_SOURCE_DIR}/assets")
  endif()
endfunction()
if(ZR_FUZZ)
  target_compile_options(zr_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(zr_options INTERFACE -fsanitize=address,undefined)
endif()
