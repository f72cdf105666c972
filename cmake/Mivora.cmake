# Shared helpers for the per-folder library, test and benchmark targets.
find_package(PkgConfig REQUIRED)

# The sanitizer build links some ninety test programs; with static libraries each
# carried its own copy of everything below it (300-600 MB apiece, 26 GB in all).
# Shared there, the code is on disk once.
if(MIVORA_SANITIZE AND NOT MIVORA_FUZZ)
  set(_mivora_default_shared ON)
else()
  set(_mivora_default_shared OFF)
endif()
option(MIVORA_SHARED_LIBS "Build the folder libraries as shared libraries" ${_mivora_default_shared})
if(MIVORA_SHARED_LIBS)
  set(MIVORA_LIBRARY_KIND SHARED)
else()
  set(MIVORA_LIBRARY_KIND STATIC)
endif()

# Standard headers nearly every source includes: in a precompiled header they are
# parsed once per target rather than once per unity batch (a few seconds each under
# the sanitizers).
set(MIVORA_STD_PCH
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring>
  <deque> <fstream> <functional> <list> <map> <memory> <mutex> <optional> <set> <sstream>
  <string> <string_view> <thread> <unordered_map> <utility> <vector>)
function(mivora_std_pch target)
  foreach(h IN LISTS MIVORA_STD_PCH)
    target_precompile_headers(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${h}>")
  endforeach()
endfunction()

# mivora_shared_pch(<name> [LINK ...] HEADERS ...)
# A precompiled header of the standard headers and HEADERS, compiled once for every
# program that takes it with mivora_use_shared_pch: a program with its own header
# compiles it first (four seconds under the sanitizers), which for the thirty test
# programs, forty benchmarks and fifty fuzz targets of one or two sources each cost
# more than it saved. LINK gives the include folders of HEADERS. The users must not
# define a macro it defines otherwise, so it defines none of its own.
function(mivora_shared_pch name)
  cmake_parse_arguments(MSP "" "" "LINK;HEADERS" ${ARGN})
  set(_src "${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp")
  file(CONFIGURE OUTPUT "${_src}" CONTENT "// The source of the shared precompiled header's target; the header is all it has.\n")
  add_library(${name} OBJECT "${_src}")
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  target_compile_options(${name} PRIVATE ${MIVORA_SHARED_PCH_OPTIONS})
  target_link_libraries(${name} PRIVATE ${MSP_LINK})
  foreach(h IN LISTS MSP_HEADERS)
    target_precompile_headers(${name} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${h}>")
  endforeach()
  mivora_std_pch(${name})
endfunction()

# A header is only taken by a compile with its code model and thread support: Qt's
# targets add -fPIC and most libraries' pkg-config flags -pthread, so every user of a
# shared header, and the header, has both.
set(MIVORA_SHARED_PCH_OPTIONS -fPIC -pthread)
function(mivora_use_shared_pch target name)
  target_compile_options(${target} PRIVATE ${MIVORA_SHARED_PCH_OPTIONS})
  target_precompile_headers(${target} REUSE_FROM ${name})
endfunction()

# mivora_library(<target> [OWN_PCH] [DEPS ...] [PKG ...])
# One library per source folder from every .cpp in it. DEPS are other
# targets; PKG are pkg-config module names.
function(mivora_library target)
  cmake_parse_arguments(ML "OWN_PCH" "" "DEPS;PKG" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  file(GLOB _hdr CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(NOT _src)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ML_DEPS})
    return()
  endif()
  add_library(${target} ${MIVORA_LIBRARY_KIND} ${_src} ${_hdr})
  if(MIVORA_OPTIMIZE_LIBRARIES AND MIVORA_SANITIZE)
    target_compile_options(${target} PRIVATE -O1)
  endif()
  # The standard headers, compiled once for every folder library; OWN_PCH for one
  # compiled with options of its own (a header is only taken with the options it was
  # made with).
  if(ML_OWN_PCH)
    mivora_std_pch(${target})
  else()
    if(NOT TARGET mivora_std_headers)
      mivora_shared_pch(mivora_std_headers)
      # A header is only taken by compiles optimized as it was.
      if(MIVORA_OPTIMIZE_LIBRARIES AND MIVORA_SANITIZE)
        target_compile_options(mivora_std_headers PRIVATE -O1)
      endif()
    endif()
    mivora_use_shared_pch(${target} mivora_std_headers)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ML_DEPS})
  foreach(pkg IN LISTS ML_PKG)
    string(MAKE_C_IDENTIFIER "${pkg}" _id)
    pkg_check_modules(PC_${_id} REQUIRED IMPORTED_TARGET ${pkg})
    target_link_libraries(${target} PUBLIC PkgConfig::PC_${_id})
  endforeach()
endfunction()

# mivora_test(<library-target> [OWN_PCH] [FILES_PER_SHARD <n>] [DEPS ...] [ALONE <suite>...])
# One test program per tests/ folder from every *_test.cpp in it, registered with
# CTest as shards of one process each: one process per test case costs more in
# start-up under the sanitizers than most cases take to run, and one process for a
# whole folder is the slowest entry of a two-core run. A program gets a shard per
# MIVORA_TEST_FILES_PER_SHARD sources, at least MIVORA_TEST_SHARDS, so that a shard
# stays near a minute as a folder grows; FILES_PER_SHARD gives fewer sources to a
# shard of a folder whose cases are slower than most.
set(MIVORA_TEST_SHARDS 4 CACHE STRING "Fewest CTest shards per test program")
set(MIVORA_TEST_FILES_PER_SHARD 8 CACHE STRING "Test sources per CTest shard")
function(mivora_test lib)
  cmake_parse_arguments(MT "OWN_PCH" "FILES_PER_SHARD" "DEPS;ALONE" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
  if(NOT _src)
    return()
  endif()
  set(_exe test_${lib})
  add_executable(${_exe} ${_src})
  target_link_libraries(${_exe} PRIVATE ${lib} ${MT_DEPS} mivora_test_support GTest::gmock GTest::gtest_main)
  file(RELATIVE_PATH _folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  target_compile_definitions(${_exe} PRIVATE MIVORA_TEST_FOLDER="${_folder}")
  # Every test source parses the test framework: once for all the programs is enough.
  # OWN_PCH: the program adds headers of its own to its precompiled header.
  if(MT_OWN_PCH)
    target_precompile_headers(${_exe} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
    mivora_std_pch(${_exe})
  else()
    if(NOT TARGET mivora_test_pch)
      mivora_shared_pch(mivora_test_pch LINK GTest::gmock GTest::gtest HEADERS <gtest/gtest.h> <gmock/gmock.h>)
    endif()
    mivora_use_shared_pch(${_exe} mivora_test_pch)
  endif()
  set(_env
    "MIVORA_RESOURCES=${PROJECT_SOURCE_DIR}/resources"
    # Qt's own file dialogs, whose widgets the tests drive.
    "MIVORA_QT_FILE_DIALOGS=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp"
    # No test may reach the desktop's secret store: secrets take the file fallback.
    "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/mivora-tests-reach-no-bus")
  if(NOT MT_FILES_PER_SHARD)
    set(MT_FILES_PER_SHARD ${MIVORA_TEST_FILES_PER_SHARD})
  endif()
  list(LENGTH _src _files)
  math(EXPR _shards "(${_files} + ${MT_FILES_PER_SHARD} - 1) / ${MT_FILES_PER_SHARD}")
  if(_shards LESS MIVORA_TEST_SHARDS)
    set(_shards ${MIVORA_TEST_SHARDS})
  endif()
  # Without timings from an earlier run CTest starts the costliest entries first:
  # the biggest shards, so that none is left running alone at the end.
  math(EXPR _cost "${_files} * 100 / ${MT_FILES_PER_SHARD} / ${_shards}")
  math(EXPR _last "${_shards} - 1")
  mivora_test_homes_fixture()
  # ALONE: test suites that run in a process of their own, out of the shards, because
  # what an earlier case of the process did stays with them (the message bus library
  # keeps the first session bus address it was given).
  set(_skip "")
  if(MT_ALONE)
    list(TRANSFORM MT_ALONE APPEND ".*" OUTPUT_VARIABLE _alone)
    list(JOIN _alone ":" _alone)
    set(_skip ";GTEST_FILTER=-${_alone}")
  endif()
  set(_entries "")
  foreach(_suite IN LISTS MT_ALONE)
    add_test(NAME ${_exe}.${_suite} COMMAND ${_exe} --gtest_brief=1 --gtest_filter=${_suite}.*)
    list(APPEND _entries ${_exe}.${_suite})
  endforeach()
  foreach(_shard RANGE ${_last})
    add_test(NAME ${_exe}.${_shard} COMMAND ${_exe} --gtest_brief=1)
    set_tests_properties(${_exe}.${_shard} PROPERTIES
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${_shards};GTEST_SHARD_INDEX=${_shard}${_skip}")
    list(APPEND _entries ${_exe}.${_shard})
  endforeach()
  foreach(_entry IN LISTS _entries)
    # Each entry has settings, data and caches of its own, made afresh each run: shared
    # with the user's home, the settings file grew with every cutter any test saved and
    # was read back whole at each cut, and entries running at once saw each other's.
    set(_home "${MIVORA_TEST_HOMES}/${_entry}")
    set_property(TEST ${_entry} APPEND PROPERTY ENVIRONMENT
      "${_env};XDG_CONFIG_HOME=${_home}/config;XDG_DATA_HOME=${_home}/data;XDG_CACHE_HOME=${_home}/cache;XDG_STATE_HOME=${_home}/state;MPLCONFIGDIR=${CMAKE_BINARY_DIR}/matplotlib-cache")
    set_tests_properties(${_entry} PROPERTIES FIXTURES_REQUIRED mivora_test_homes COST ${_cost} LABELS ${lib})
  endforeach()
endfunction()

# The folder of the test entries' homes, emptied by a setup entry that CTest runs
# before any entry that needs it (also when only some are chosen with -R).
set(MIVORA_TEST_HOMES "${CMAKE_BINARY_DIR}/test-homes")
function(mivora_test_homes_fixture)
  get_property(_made GLOBAL PROPERTY MIVORA_TEST_HOMES_MADE)
  if(_made)
    return()
  endif()
  set_property(GLOBAL PROPERTY MIVORA_TEST_HOMES_MADE ON)
  add_test(NAME mivora_test_homes_clean COMMAND ${CMAKE_COMMAND} -E rm -rf "${MIVORA_TEST_HOMES}")
  set_tests_properties(mivora_test_homes_clean PROPERTIES FIXTURES_SETUP mivora_test_homes)
endfunction()

# mivora_bench(<name> <library-target>...)
# A sanitizer build only compiles the benchmarks, so that they cannot break unseen; they
# are timed in a release build. Their own code is compiled there without the sanitizers'
# checks (about half the compile time); they still link the sanitizers' runtime that the
# libraries they measure need.
function(mivora_bench name)
  add_executable(bench_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  target_link_libraries(bench_${name} PRIVATE ${ARGN} benchmark::benchmark benchmark::benchmark_main)
  # The benchmark framework and the standard headers are parsed once for all of them.
  if(NOT TARGET mivora_bench_pch)
    mivora_shared_pch(mivora_bench_pch LINK benchmark::benchmark HEADERS <benchmark/benchmark.h>)
    if(MIVORA_SANITIZE AND NOT MIVORA_FUZZ)
      target_compile_options(mivora_bench_pch PRIVATE -fno-sanitize=all)
    endif()
  endif()
  if(MIVORA_SANITIZE AND NOT MIVORA_FUZZ)
    target_compile_options(bench_${name} PRIVATE -fno-sanitize=all)
  endif()
  mivora_use_shared_pch(bench_${name} mivora_bench_pch)
endfunction()
