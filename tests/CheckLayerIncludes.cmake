# Fails when a lower folder (document, files, cutting) includes a header of the user
# interface folder: those folders reach the interface only through hooks it installs.
# Run by ctest: cmake -DROOT=<source dir> -P CheckLayerIncludes.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

# Includes not yet moved behind a hook, each with its owner's work still to come.
# The list only shrinks.
set(_allowed "")

set(_bad "")
foreach(folder app/document app/files app/cutting)
  file(GLOB_RECURSE _files RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.c")
  foreach(f IN LISTS _files)
    file(STRINGS "${ROOT}/${f}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]app/ui/")
    foreach(line IN LISTS _lines)
      string(REGEX REPLACE "^[^\"<]*[\"<]([^\">]*)[\">].*$" "\\1" _header "${line}")
      if(NOT "${f}:${_header}" IN_LIST _allowed)
        string(APPEND _bad "  ${f} includes ${_header}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(_bad)
  message(FATAL_ERROR "Lower folders include user-interface headers:\n${_bad}")
endif()
