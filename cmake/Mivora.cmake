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

# mivora_library(<target> [DEPS ...] [PKG ...])
# One library per source folder from every .cpp in it. DEPS are other
# targets; PKG are pkg-config module names.
function(mivora_library target)
  cmake_parse_arguments(ML "" "" "DEPS;PKG" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  file(GLOB _hdr CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(NOT _src)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ML_DEPS})
    return()
  endif()
  add_library(${target} ${MIVORA_LIBRARY_KIND} ${_src} ${_hdr})
  # Compiling the header costs about one batch: worth it from three batches up.
  list(LENGTH _src _batches)
  if(CMAKE_UNITY_BUILD)
    math(EXPR _batches "(${_batches} + ${CMAKE_UNITY_BUILD_BATCH_SIZE} - 1) / ${CMAKE_UNITY_BUILD_BATCH_SIZE}")
  endif()
  if(_batches GREATER 2)
    mivora_std_pch(${target})
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ML_DEPS})
  foreach(pkg IN LISTS ML_PKG)
    string(MAKE_C_IDENTIFIER "${pkg}" _id)
    pkg_check_modules(PC_${_id} REQUIRED IMPORTED_TARGET ${pkg})
    target_link_libraries(${target} PUBLIC PkgConfig::PC_${_id})
  endforeach()
endfunction()

# mivora_test(<library-target> [FILES_PER_SHARD <n>] [DEPS ...])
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
  cmake_parse_arguments(MT "" "FILES_PER_SHARD" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
  if(NOT _src)
    return()
  endif()
  set(_exe test_${lib})
  add_executable(${_exe} ${_src})
  target_link_libraries(${_exe} PRIVATE ${lib} ${MT_DEPS} mivora_test_support GTest::gmock GTest::gtest_main)
  file(RELATIVE_PATH _folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  target_compile_definitions(${_exe} PRIVATE MIVORA_TEST_FOLDER="${_folder}")
  # Every test source parses the test framework: once per program is enough.
  target_precompile_headers(${_exe} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  mivora_std_pch(${_exe})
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
  foreach(_shard RANGE ${_last})
    add_test(NAME ${_exe}.${_shard} COMMAND ${_exe} --gtest_brief=1)
    # Each entry has settings, data and caches of its own, made afresh each run: shared
    # with the user's home, the settings file grew with every cutter any test saved and
    # was read back whole at each cut, and entries running at once saw each other's.
    set(_home "${MIVORA_TEST_HOMES}/${_exe}.${_shard}")
    set_tests_properties(${_exe}.${_shard} PROPERTIES
      ENVIRONMENT "${_env};GTEST_TOTAL_SHARDS=${_shards};GTEST_SHARD_INDEX=${_shard};XDG_CONFIG_HOME=${_home}/config;XDG_DATA_HOME=${_home}/data;XDG_CACHE_HOME=${_home}/cache;XDG_STATE_HOME=${_home}/state;MPLCONFIGDIR=${CMAKE_BINARY_DIR}/matplotlib-cache"
      FIXTURES_REQUIRED mivora_test_homes
      COST ${_cost} LABELS ${lib})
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
function(mivora_bench name)
  add_executable(bench_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  target_link_libraries(bench_${name} PRIVATE ${ARGN} benchmark::benchmark benchmark::benchmark_main)
endfunction()
