# The program's start-up (Mivo_InstallHooks, app/ui/Mivo_StartupHooks.cpp)
# installs every hook once. The test, fuzz and benchmark programs run parts without
# it; each installs, as it loads, the hooks below of the folder libraries it links,
# for the parts that take them as given wherever they are linked. Hooks a test
# needs beyond these its own fixture installs.
# <library target>:<function installing the hook, void(), in that library's folder>
set(MIVORA_TEST_HOOKS
  app_document:Mivo_InstallDigiObjectCodec
  app_document:Mivo_InstallDigiFontRefHook
  app_files_export:Mivo_InstallSvgExportHooks
  app_cutting:Mivo_InstallCutterFrameHook
  app_cutting:Mivo_InstallReferredJobHook
  app_bridges:Mivo_InstallBridgeViewClasses
  app_ui_canvas:Mivo_InstallLiveKeyHook
  app_ui_canvas:Mivo_InstallDraggedEntryRegistry
  # The cut controller builds the print-and-cut windows through their factories.
  app_ui_printcut:Mivo_InstallPrint2CutWindows
  # The library's add-folder window warns of shortcuts through the shell.
  app_ui_shell:Mivo_InstallShortcutWarning
  # The workspace's imports trace the stamps of the formats that carry them.
  app_ui:Mivo_InstallPngCutTracer)

# Every target <target> links, directly or through others, into <out>.
function(_mivora_linked_targets target out)
  set(_seen "")
  set(_todo ${target})
  while(_todo)
    list(POP_FRONT _todo _t)
    if(NOT TARGET ${_t} OR _t IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_t})
    get_target_property(_imported ${_t} IMPORTED)
    if(_imported)
      continue()
    endif()
    get_target_property(_type ${_t} TYPE)
    set(_links "")
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_links ${_t} LINK_LIBRARIES)
    endif()
    get_target_property(_ilinks ${_t} INTERFACE_LINK_LIBRARIES)
    foreach(_l IN LISTS _links _ilinks)
      if(_l AND NOT _l MATCHES "NOTFOUND$" AND NOT _l MATCHES "^\\$<")
        list(APPEND _todo ${_l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${_seen} PARENT_SCOPE)
endfunction()

# Gives the executable <exe> the source that installs its folders' hooks as it loads.
function(mivora_test_hooks exe)
  _mivora_linked_targets(${exe} _linked)
  set(_decls "")
  set(_calls "")
  foreach(_entry IN LISTS MIVORA_TEST_HOOKS)
    string(REPLACE ":" ";" _pair "${_entry}")
    list(GET _pair 0 _lib)
    list(GET _pair 1 _fn)
    if(_lib IN_LIST _linked)
      string(APPEND _decls "void ${_fn}();\n")
      string(APPEND _calls "    ${_fn}();\n")
    endif()
  endforeach()
  if(NOT _calls)
    return()
  endif()
  get_target_property(_bin ${exe} BINARY_DIR)
  set(_file "${_bin}/${exe}_hooks.cpp")
  file(CONFIGURE OUTPUT "${_file}" CONTENT
"// Made by cmake/TestHooks.cmake: the hooks this program's folders install at the
// program's start-up, installed as it loads.
@_decls@
namespace {

bool InstallProgramHooks()
{
@_calls@    return true;
}

[[maybe_unused]] const bool g_bProgramHooksInstalled = InstallProgramHooks();

} // namespace
" @ONLY)
  target_sources(${exe} PRIVATE "${_file}")
endfunction()

# mivora_test_hooks for every executable made in <dir> and the folders below it.
function(mivora_test_hooks_below dir)
  get_property(_targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t IN LISTS _targets)
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "EXECUTABLE")
      mivora_test_hooks(${_t})
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(_d IN LISTS _subdirs)
    mivora_test_hooks_below("${_d}")
  endforeach()
endfunction()
