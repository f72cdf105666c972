#pragma once
// The auto-saved copy of an open document: an index file in the document's undo folder
// naming one file per page, so that the work of a crashed run can be given back at the
// next start. Each undo manager owns one. The file work (writing, finding and recovering
// copies) is the project-file code's, in app/files/project/CQV_MivoAutoSaveStore.cpp; the undo
// manager reaches the writer through g_MivoUndoAutoSave.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "toolkit/core/CQV_Path.h"

class CQV_UndoManager_Mivo;

// What a write of the copy queued on the worker checks before it puts a file in place:
// cleaning the folder takes a new generation, so that the writes queued before it
// leave nothing behind. The lock is held only to compare and rename.
struct CQV_MivoAutoSaveTicket {
    std::mutex mutex;
    uint64_t generation = 0;
    bool failed = false;  // a queued write failed: the next one writes the index and every page
};

// The bytes the store keeps of the objects it wrote (opaque here: the store's own).
class CQV_MivoAutoSaveKept;

class CQV_MivoAutoSave {
public:
    CQV_MivoAutoSave() = default;
    CQV_MivoAutoSave(const CQV_MivoAutoSave&) = delete;
    CQV_MivoAutoSave& operator=(const CQV_MivoAutoSave&) = delete;

    // Binds the record to its manager and names the index in the manager's folder.
    void Init(CQV_UndoManager_Mivo* manager);
    // The next write rewrites the index.
    void ResetPageCount() { m_nPageCount = 0; }
    // Objects changed since the copy was written, by id: the next write serializes them
    // (the outermost objects holding them under the root and its folders) and keeps the
    // bytes of the others.
    // An id with kChildrenOnly: only the object's list of children changed (a child
    // came or went), not what is under it.
    static constexpr uint64_t kChildrenOnly = uint64_t(1) << 63;
    void NoteChanged(const std::vector<uint64_t>& ids);
    void NoteAllChanged()
    {
        m_bAllChanged = true;
        m_vChangedIds.clear();
    }
    // Cancels the writes queued so far (a cleaned folder must stay clean).
    void CancelQueuedWrites();

    // The file work (writing, finding and recovering copies) is Mivo_AutoSave... of
    // app/files/project/CQV_MivoAutoSaveStore.h.

    CQV_Path m_IndexPath;
    int64_t m_nPageCount = 0;
    // Set when a document was opened without writing its copy: the next write gives
    // every page its file, whatever page it was asked for.
    bool m_bAllPagesDue = false;
    std::vector<uint64_t> m_vChangedIds;
    bool m_bAllChanged = true;
    std::shared_ptr<CQV_MivoAutoSaveKept> m_pKept;
    std::shared_ptr<CQV_MivoAutoSaveTicket> m_pTicket = std::make_shared<CQV_MivoAutoSaveTicket>();
    CQV_UndoManager_Mivo* m_pUndoManager = nullptr;
    CQV_PathList m_PageFiles;
    CQV_Path m_RecoverFolder;
    int64_t m_nFound = 0;
    // The project last written by Mivo_AutoSaveRecover (for the caller's report).
    CQV_Path m_RecoveredPath;
    // A write whose objects are serialized in slices between events: its flags (0: none
    // on its way) and its round (a cancel or a finished write starts the next one).
    int m_nSlicedFlags = 0;
    uint64_t m_nSliceRound = 0;
    // Gone with the record: a slice still queued then does nothing.
    std::shared_ptr<char> m_pAlive = std::make_shared<char>(0);
};

// The number that names this run's auto-save files (the process id, fixed for the run).
long long Mivo_GetAutoSaveNumber();
// Whether the process id names a running instance of this program (this process
// included): the process exists and runs this program file, or one of the same name.
bool Mivo_IsRunningInstance(long long pid);
