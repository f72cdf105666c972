#pragma once
// The auto-saved copies of documents on disk: each document's undo folder under
// <temp>/ru/<pid>/<serial> holds the index "_mivoauto_<n>" and one "_sa_<page id>_<n>"
// file per page, all written through a temporary file and renamed into place, so a
// crash during an auto-save leaves the previous copy. The record's members are defined
// here (app/document/CQV_MivoAutoSave.h).

#include "app/document/CQV_MivoAutoSave.h"

// Writes the index when the page count differs from the one last written, then the
// current page's file (flags bit 2) or every page's file (bit 1). False when a file
// could not be written; the previous files then stay.
bool Mivo_WriteAutoSaveIndex(CQV_MivoAutoSave* autoSave, CQV_MivoData* document, int flags);

// Where recovered documents go: the recovery folder of the application's data folder.
CQV_Path Mivo_GetRecoveryFolder();
