#pragma once
// The least of the undo machinery that documents and pages rely on: actions that
// collect items, items that keep what a deletion removed, and a manager per document
// with its folder and capacity. Applying and storing actions is not part of this yet.

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/core/CQV_Path.h"

class CQV_MivoData;
class CQV_MivoObject;
class CQV_MivoPage;

class CQV_UndoActionItem_Mivo {
public:
    enum Kind { kAddLayer = 1, kDeleteLayer, kAddPage, kDeletePage, kAddGlyph, kEditText, kEditTextArch };
    explicit CQV_UndoActionItem_Mivo(int kind) : m_Kind(kind) {}
    virtual ~CQV_UndoActionItem_Mivo() = default;
    int m_Kind;
};

class CQV_UndoActionItem_Mivo_AddLayer : public CQV_UndoActionItem_Mivo {
public:
    explicit CQV_UndoActionItem_Mivo_AddLayer(const CQV_MivoObject* object);
    uint64_t m_ObjectId = 0;
};

// Owns the object a recorded deletion removed.
class CQV_UndoActionItem_Mivo_DeleteLayer : public CQV_UndoActionItem_Mivo {
public:
    explicit CQV_UndoActionItem_Mivo_DeleteLayer(CQV_MivoObject* object);
    ~CQV_UndoActionItem_Mivo_DeleteLayer() override;
    CQV_MivoObject* m_pObject = nullptr;
    uint64_t m_ParentId = 0;
    int64_t m_Index = -1;
};

class CQV_UndoActionItem_Mivo_AddPage : public CQV_UndoActionItem_Mivo {
public:
    explicit CQV_UndoActionItem_Mivo_AddPage(const CQV_MivoPage* page);
    int64_t m_PageId = 0;
};

// Owns the page a recorded deletion removed.
class CQV_UndoActionItem_Mivo_DeletePage : public CQV_UndoActionItem_Mivo {
public:
    explicit CQV_UndoActionItem_Mivo_DeletePage(CQV_MivoPage* page);
    ~CQV_UndoActionItem_Mivo_DeletePage() override;
    CQV_MivoPage* m_pPage = nullptr;
};

// The whole text before an edit: a copy that keeps its id.
class CQV_UndoActionItem_Mivo_EditText : public CQV_UndoActionItem_Mivo {
public:
    explicit CQV_UndoActionItem_Mivo_EditText(CQV_MivoObject* text);
    ~CQV_UndoActionItem_Mivo_EditText() override;
    uint64_t m_ObjectId = 0;
    CQV_MivoObject* m_pBefore = nullptr;  // owned
};

// The arch settings of an arch text before an edit.
class CQV_UndoActionItem_Mivo_EditTextArchProperties : public CQV_UndoActionItem_Mivo {
public:
    explicit CQV_UndoActionItem_Mivo_EditTextArchProperties(const CQV_MivoObject* text);
    uint64_t m_ObjectId = 0;
    int32_t m_ArchType = 0;
    int64_t m_ArchAngle = 0;
    double m_ArchRadius = 0.0;
};

class CQV_UndoAction_Mivo {
public:
    void AddItem(CQV_UndoActionItem_Mivo* item)
    {
        if (item)
            m_Items.emplace_back(item);
    }
    int64_t GetItemCount() const { return static_cast<int64_t>(m_Items.size()); }
    CQV_UndoActionItem_Mivo* GetItem(int64_t i) const
    {
        return i >= 0 && i < GetItemCount() ? m_Items[static_cast<size_t>(i)].get() : nullptr;
    }

    std::vector<std::unique_ptr<CQV_UndoActionItem_Mivo>> m_Items;
};

class CQV_UndoManager_Mivo {
public:
    CQV_UndoManager_Mivo(CQV_MivoData* document, int64_t id);
    void SetCapacity(int64_t capacity) { m_Capacity = capacity; }
    int64_t GetCapacity() const { return m_Capacity; }
    // The document's undo folder: "ru/<process id>/<document serial>/" in the per-user
    // temporary folder. Nothing is created here.
    const CQV_Path& GetFolder() const { return m_Folder; }

    CQV_MivoData* m_pDocument = nullptr;
    int64_t m_Id = 0;
    int64_t m_Capacity = 0;
    CQV_Path m_Folder;
};
