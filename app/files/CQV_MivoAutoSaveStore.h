#pragma once
// The auto-saves that earlier runs left behind: each document's undo folder under
// <temp>/ru/<pid>/<serial> holds one "_mivoauto_*" file, and the process folder
// names its owner in "owner.pid". Only folders of processes that no longer run
// are offered; a running instance's and this process's are never touched.

#include <ctime>
#include <string>
#include <vector>

#include "toolkit/core/CQV_Path.h"

struct MIVO_AUTOSAVE_ENTRY {
    CQV_Path folder;   // the document's undo folder
    CQV_Path file;     // its auto-save
    std::time_t modified = 0;
};

// The auto-saves of dead processes under the undo root (null: the usual one), oldest first.
std::vector<MIVO_AUTOSAVE_ENTRY> Mivo_ListOrphanAutoSaves(const CQV_Path* pRoot = nullptr);
// Writes the auto-save as a project file in the folder, named after its modification
// time ("%04d_%02d_%02d_%02d_%02d_%02d.vesk5", "_2", "_3"... when taken). The copy is
// read back before it gets its name; only then is the auto-save's folder removed.
// False (and nothing removed) when the auto-save cannot be read or the copy written.
bool Mivo_RecoverAutoSave(const MIVO_AUTOSAVE_ENTRY& entry, const CQV_Path& targetFolder, CQV_Path* pWritten);
