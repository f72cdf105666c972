#pragma once
// The auto-saved copy of an open document: an index file in the document's undo folder
// naming one file per page, so that the work of a crashed run can be given back at the
// next start. Each undo manager owns one. The file work (writing, finding and recovering
// copies) is the project-file code's, in app/files/project/CQV_MivoAutoSaveStore.cpp; the undo
// manager reaches the writer through g_MivoUndoAutoSave.

#include <cstdint>
#include <string>

#include "toolkit/core/CQV_Path.h"

class CQV_UndoManager_Mivo;

class CQV_MivoAutoSave {
public:
    CQV_MivoAutoSave() = default;
    CQV_MivoAutoSave(const CQV_MivoAutoSave&) = delete;
    CQV_MivoAutoSave& operator=(const CQV_MivoAutoSave&) = delete;

    // Binds the record to its manager and names the index in the manager's folder.
    void Init(CQV_UndoManager_Mivo* manager);
    // The next write rewrites the index.
    void ResetPageCount() { m_nPageCount = 0; }

    // The file work (writing, finding and recovering copies) is Mivo_AutoSave... of
    // app/files/project/CQV_MivoAutoSaveStore.h.

    CQV_Path m_IndexPath;
    int64_t m_nPageCount = 0;
    CQV_UndoManager_Mivo* m_pUndoManager = nullptr;
    CQV_PathList m_PageFiles;
    CQV_Path m_RecoverFolder;
    int64_t m_nFound = 0;
    // The project last written by Mivo_AutoSaveRecover (for the caller's report).
    CQV_Path m_RecoveredPath;
};

// The number that names this run's auto-save files (the process id, fixed for the run).
long long Mivo_GetAutoSaveNumber();
// Whether the process id names a running instance of this program (this process
// included): the process exists and runs this program file, or one of the same name.
bool Mivo_IsRunningInstance(long long pid);
