#pragma once
// The auto-saved copy of an open document: an index file in the document's undo folder
// naming one file per page, so that the work of a crashed run can be given back at the
// next start. Each undo manager owns one. The file work (writing, finding and recovering
// copies) is the project-file code's, in app/files/project/CQV_MivoAutoSaveStore.cpp; the undo
// manager reaches the writer through g_MivoUndoAutoSave.

#include <cstdint>
#include <string>

#include "toolkit/core/CQV_Path.h"

class CQV_MivoData;
class CQV_MivoPage;
class CQV_MivoVeskV5;
class CQV_UndoManager_Mivo;
class CQV_XmlElement;

class CQV_MivoAutoSave {
public:
    CQV_MivoAutoSave() = default;
    CQV_MivoAutoSave(const CQV_MivoAutoSave&) = delete;
    CQV_MivoAutoSave& operator=(const CQV_MivoAutoSave&) = delete;

    // Binds the record to its manager and names the index in the manager's folder.
    void Init(CQV_UndoManager_Mivo* manager);
    // The next write rewrites the index.
    void ResetPageCount() { m_nPageCount = 0; }

    // One page file; false when the page is null or the file could not be written (the
    // previous file then stays as it was).
    bool WritePageFile(CQV_MivoPage* page, CQV_MivoData* document, const CQV_Path& path);

    // Appends the index of every copy that an ended run left under the undo root; folders
    // of this process and of running instances are never touched.
    bool FindRecoverable(CQV_PathList& list);
    // Recovers every index of the list; the number recovered.
    int RecoverAll(const CQV_PathList& list);
    // Saves the copy as a dated project in the recovery folder, reads that back and only
    // then removes the copy's folder (and its process folder once empty).
    bool Recover(const CQV_Path& indexPath);
    bool ReadIndex(CQV_MivoData* document, const CQV_Path& indexPath);
    bool ReadIndexElement(const CQV_XmlElement& element, CQV_MivoData* document);
    bool ReadPageFile(const CQV_Path& path, CQV_MivoData* document);
    bool ReadPageElement(const CQV_XmlElement& element, CQV_MivoData* document, CQV_MivoVeskV5& format);

    CQV_Path m_IndexPath;
    int64_t m_nPageCount = 0;
    CQV_UndoManager_Mivo* m_pUndoManager = nullptr;
    CQV_PathList m_PageFiles;
    CQV_Path m_RecoverFolder;
    int64_t m_nFound = 0;
    // The project last written by Recover (for the caller's report).
    CQV_Path m_RecoveredPath;
};

// The number that names this run's auto-save files (the process id, fixed for the run).
long long Mivo_GetAutoSaveNumber();
// Whether the process id names a running instance of this program (this process
// included): the process exists and runs this program file, or one of the same name.
bool Mivo_IsRunningInstance(long long pid);
