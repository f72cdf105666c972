# Shared helpers for the per-folder library, test and benchmark targets.
find_package(PkgConfig REQUIRED)

# mivora_library(<target> [DEPS ...] [PKG ...])
# One static library per source folder from every .cpp in it. DEPS are other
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
  add_library(${target} STATIC ${_src} ${_hdr})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ML_DEPS})
  foreach(pkg IN LISTS ML_PKG)
    string(MAKE_C_IDENTIFIER "${pkg}" _id)
    pkg_check_modules(PC_${_id} REQUIRED IMPORTED_TARGET ${pkg})
    target_link_libraries(${target} PUBLIC PkgConfig::PC_${_id})
  endforeach()
endfunction()

# mivora_test(<library-target> [DEPS ...])
# One test program per tests/ folder from every *_test.cpp in it.
function(mivora_test lib)
  cmake_parse_arguments(MT "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
  if(NOT _src)
    return()
  endif()
  set(_exe test_${lib})
  add_executable(${_exe} ${_src})
  target_link_libraries(${_exe} PRIVATE ${lib} ${MT_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${_exe} PRIVATE
    MIVORA_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    MIVORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${_exe} DISCOVERY_MODE PRE_TEST
    PROPERTIES
      ENVIRONMENT "MIVORA_RESOURCES=${PROJECT_SOURCE_DIR}/resources"
      ENVIRONMENT_MODIFICATION "LSAN_OPTIONS=set:suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
endfunction()

# mivora_bench(<name> <library-target>...)
function(mivora_bench name)
  add_executable(bench_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  target_link_libraries(bench_${name} PRIVATE ${ARGN} benchmark::benchmark benchmark::benchmark_main)
endfunction()
