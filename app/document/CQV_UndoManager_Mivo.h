#pragma once
// Undo and redo of a document: a bounded stack of actions with a cursor, and the
// document's actions, which keep their data in files of the document's working folder
// (page snapshots, or small items written with the selections they touched).

#include <cstdint>
#include <memory>
#include <vector>

#include "app/document/CQV_MivoAutoSave.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"

class CQV_MivoData;
class CQV_MivoPage;
class CQV_MivoSelection;
class CQV_XmlElement;

// ---------------------------------------------------------------- general stack

class CQV_UndoAction {
public:
    virtual ~CQV_UndoAction() = default;
    virtual bool Redo() = 0;
    virtual bool Undo() = 0;
    virtual void OnAdded() {}
    CQV_String m_Title;
};

class CQV_UndoManager {
public:
    enum { kIdle = 0, kUndoing = 3, kRedoing = 4 };
    CQV_UndoManager() = default;
    CQV_UndoManager(const CQV_UndoManager&) = delete;
    CQV_UndoManager& operator=(const CQV_UndoManager&) = delete;
    virtual ~CQV_UndoManager();
    virtual void Clear();
    virtual void Add(CQV_UndoAction* action);
    // A failed undo or redo leaves the cursor where it was, so the action can be tried
    // again and the stack never claims a state the document is not in.
    virtual bool Undo();
    virtual bool Redo();
    // Takes back the newest step when it is the given one and nothing was undone since:
    // a tool whose work came to nothing leaves no step that would change nothing.
    bool DropNewest(const CQV_UndoAction* action);
    virtual void Idle() {}

    bool CanUndo() const { return m_nCursor > 0; }
    bool CanRedo() const { return m_nCursor < GetActionCount() && m_bCanRedo; }
    CQV_UndoAction* GetUndoAction() const;
    CQV_UndoAction* GetRedoAction() const;
    int64_t GetActionCount() const { return static_cast<int64_t>(m_vActions.size()); }
    void SetLimit(uint64_t limit) { m_nLimit = limit; }
    uint64_t GetLimit() const { return m_nLimit; }
    // Saved: the file now holds the state at the cursor; undo or redo away from it
    // marks the document changed again, coming back to it unchanged.
    void SetSaved(bool saved);
    void SetRecovered(bool recovered) { m_bRecovered = recovered; }
    // Whether the document differs from its file: off the saved position, or
    // recovered and not saved since.
    bool IsChanged() const { return m_bRecovered || m_nCursor != m_nSavedCursor; }

    int32_t m_nState = kIdle;
    std::vector<std::unique_ptr<CQV_UndoAction>> m_vActions;
    uint64_t m_nLimit = 5;
    int64_t m_nCursor = 0;
    bool m_bSaved = false;
    // The cursor whose state the file holds (0: as opened or new), or kNoSavedPosition
    // once that state has left the stack.
    static constexpr int64_t kNoSavedPosition = -1;
    int64_t m_nSavedCursor = 0;
    bool m_bCanRedo = false;
    bool m_bRecovered = false;

protected:
    // Forgets the oldest step; the cursor and the saved position keep their states.
    void DropOldest();
};

// ---------------------------------------------------------------- document actions

class CQV_UndoAction_Mivo : public CQV_UndoAction {
public:
    enum : uint64_t { kModeItems = 0, kModeSnapshot = 1 };

    // An action without document or folder: collects items only (used by code that
    // records into a throw-away action).
    CQV_UndoAction_Mivo() = default;
    CQV_UndoAction_Mivo(CQV_MivoData* document, const CQV_String& title, const CQV_Path& folder, uint64_t flags);
    ~CQV_UndoAction_Mivo() override;

    // Each file write answers false (and logs) when it failed; the edit itself stands.
    bool Begin(uint64_t mode);
    void AddItem(CQV_UndoActionItem_Mivo* item);
    bool Commit();
    bool End(uint64_t mode);
    bool WriteCopy();
    // Begin and End of a snapshot in two halves, for a caller that writes the page's
    // copy on a worker: StartSnapshot names the file and takes the selection (before)
    // or notes the change (after) on the UI thread; WriteStartedSnapshot writes the
    // page from any thread while nothing changes it. Begin and End do both at once.
    void StartSnapshot(bool bAfter);
    bool WriteStartedSnapshot(bool bAfter);
    // Forgets the copy of the page before the change while the page is still as it was
    // (its writing was cancelled): the step is one of records again.
    void DropStartedSnapshot();
    bool Redo() override;
    bool Undo() override;
    void OnAdded() override { m_vItems.clear(); }

    int64_t GetItemCount() const { return static_cast<int64_t>(m_vItems.size()); }
    CQV_UndoActionItem_Mivo* GetItem(int64_t i) const
    {
        return i >= 0 && i < GetItemCount() ? m_vItems[static_cast<size_t>(i)].get() : nullptr;
    }
    bool IsSnapshot() const { return (m_nMode & kModeSnapshot) != 0; }
    // Whether the step only takes groups apart or puts them back from the records it
    // keeps: every object then looks as it did, and only a change of drawing order or
    // place needs drawing again.
    bool OnlyRegroups() const;
    // Whether the step only moves, scales or turns objects from the records it keeps:
    // every object stays where it is in the page's tree, and only the places of those
    // named (added to ids) need drawing again.
    bool OnlyMoves(std::vector<uint64_t>& ids) const;
    // The bytes of this step's files in the undo folder, measured once after each write:
    // every new step sums them over the whole stack.
    uint64_t GetFileBytes() const;

    uint64_t m_nFlags = 0;
    std::vector<std::unique_ptr<CQV_UndoActionItem_Mivo>> m_vItems;
    bool m_bNoAutoSave = false;
    int64_t m_nDirection = 0;
    CQV_MivoData* m_pDocument = nullptr;
    CQV_Path m_UndoFile;
    CQV_Path m_RedoFile;
    CQV_Path m_CopyFile;
    std::unique_ptr<CQV_Path> m_pCheckpointFile;
    std::vector<CQV_MivoPage*> m_vPages;
    uint64_t m_nMode = 0;

private:
    // Whether the snapshot files are this step's own (else they are unset names).
    bool m_bUndoFileMade = false;
    // Bytes of the action's files, measured once after their last write (-1: not yet):
    // the folder cap adds them up at every new step.
    mutable int64_t m_nFileBytes = -1;
    bool m_bRedoFileMade = false;
    // The step's records as its file holds them, kept when every item can give a copy
    // of its record (moves and other transforms): undo and redo apply these to the
    // objects they name instead of parsing the file again.
    struct KeptSelection {
        int64_t page = -1;
        bool textCursor[2] = {false, false};
        int64_t textRange[2][2] = {{-1, -1}, {-1, -1}};
        std::vector<int64_t> ids[2];
    };
    std::vector<std::unique_ptr<CQV_UndoActionItem_Mivo>> m_vKeptItems;  // in the file's order
    std::vector<KeptSelection> m_vKeptSelections;
    bool m_bKept = false;
    bool WriteSnapshot(const CQV_Path& file);
    bool RestoreSnapshot(const CQV_Path& file);
    bool RestorePage(const CQV_XmlElement& element, CQV_MivoUndoFormat& format);
    bool WriteItems(const CQV_Path& file, bool bKeep);
    bool ApplyItems(int64_t direction);
    bool ReadItems(const CQV_XmlElement& element, CQV_MivoUndoFormat& format);
    void ReadSelection(const CQV_XmlElement& element, bool bAfter);
    bool ApplyKeptItems(CQV_MivoUndoFormat& format);
    CQV_MivoSelection* StartSelection(int64_t pageId, bool bAfter);
    void ApplyRecords(std::vector<std::unique_ptr<CQV_UndoActionItem_Mivo>>& items, CQV_MivoUndoFormat& format);
    // Tells the document's auto-save which objects the records change.
    void NoteChangedObjects(const std::vector<std::unique_ptr<CQV_UndoActionItem_Mivo>>& items);
    void NoteEverythingChanged();
};

// ---------------------------------------------------------------- the document's manager

// Writes the document's auto-save into its record (flags 2: the current page's file, else
// 1: every page's; the index whenever the page count changed); installed by the
// project-file code (Mivo_WriteAutoSaveIndex). Null: no auto-save.
using Mivo_UndoAutoSaveFn = bool (*)(CQV_MivoAutoSave* autoSave, CQV_MivoData* document, int flags);
extern Mivo_UndoAutoSaveFn g_MivoUndoAutoSave;

class CQV_UndoManager_Mivo : public CQV_UndoManager {
public:
    CQV_UndoManager_Mivo(CQV_MivoData* document, int64_t id);
    ~CQV_UndoManager_Mivo() override;

    CQV_UndoAction_Mivo* NewAction(CQV_MivoData* document, const CQV_String& title, uint64_t flags);
    void Clear() override;
    void Add(CQV_UndoAction* action) override;
    void Idle() override {}
    // Also removes the auto-save files, so the next auto-save writes its index again.
    void CleanFolder(bool bRemoveEmpty);
    int64_t FindLatestSnapshots();
    // Writes the document's auto-save through the installed writer; false when none is
    // installed or the write failed.
    bool AutoSave(int flags);

    // The older names of the capacity and the folder.
    void SetCapacity(int64_t capacity) { SetLimit(static_cast<uint64_t>(capacity)); }
    int64_t GetCapacity() const { return static_cast<int64_t>(m_nLimit); }
    const CQV_Path& GetFolder() const { return m_DocFolder; }

    CQV_Path m_DocFolder;
    CQV_Path m_ProcessFolder;
    CQV_Path m_RootFolder;
    CQV_Path m_LatestUndo;
    CQV_Path m_LatestRedo;
    CQV_MivoData* m_pDocument = nullptr;
    int64_t m_nAutoSaves = 0;  // how many auto-saves this manager triggered
    CQV_MivoAutoSave m_AutoSave;
    uint64_t m_nFolderCap = uint64_t(1) << 30;  // bytes the kept steps' files may take
};

// The process-wide counters shared by all documents.
int64_t Mivo_GetUndoAdditionCount();
void Mivo_SetUndoAdditionCount(int64_t count);

// At program exit: empties the working folders of processes that are gone.
void Mivo_CleanUndoFolders();
// True while another running instance keeps working folders here (its temporary
// files must then stay too).
bool Mivo_OtherUndoOwnersAlive();
