#pragma once
// The hierarchical list: a tree of items with unique ids, texts, images and a
// caller value; the native view shows them through the shared item model.

#include <cstdint>
#include <vector>

#include "toolkit/core/TQV_Event.h"
#include "toolkit/ui/CQV_Control.h"

class CQVNS_ControlTree_Impl;
struct CQVNS_NSTreeViewItem;

enum : uint64_t {
    QV_TVIF_TEXT = 0x1,
    QV_TVIF_IMAGE = 0x2,
    QV_TVIF_PARAM = 0x4,
    QV_TVIF_SELECTEDIMAGE = 0x20,
};

struct QV_TVITEM {
    QV_TVITEM() {}
    ~QV_TVITEM();
    QV_TVITEM(const QV_TVITEM&) = delete;
    QV_TVITEM& operator=(const QV_TVITEM&) = delete;

    int64_t idOut = 0;
    int64_t reserved1 = 0;
    uint64_t mask = 0;
    QV_TVITEM* pItem = nullptr;
    uint64_t reserved2[2] = {0, 0};
    char* pText = nullptr; // stored items own a copy
    int64_t reserved3 = 0;
    int64_t image = 0;
    int64_t selectedImage = 0;
    int64_t reserved4 = 0;
    uint64_t data = 0;
    int64_t id = 0;
    QV_TVITEM* pParent = nullptr;
    std::vector<QV_TVITEM*> children; // owned by stored items
    CQVNS_NSTreeViewItem* pNative = nullptr;
};

struct QV_TVINSERT {
    QV_TVITEM* pParent = nullptr; // a value below 4 means the top level
    int64_t insertAfter = 2;
    uint64_t mask = 0;
    const char* pText = nullptr;
    int64_t image = 0;
    int64_t selectedImage = 0;
    uint64_t data = 0;
};

class CQV_ControlTree : public CQV_Control {
public:
    CQV_ControlTree() = default;
    ~CQV_ControlTree() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override
    {
        OnInitTree();
        return true;
    }
    virtual int Hook() { return 1; }
    // A right click on an item; the library trees pop up their menus here.
    virtual void OnContextMenu(QV_TVITEM*, int64_t, int64_t, void*) {}
    virtual bool OnInitTree() { return true; }

    QV_TVITEM* InsertItem(const QV_TVINSERT& insert);
    QV_TVITEM* InsertItemSimple(const char* pText, QV_TVITEM* pParent, uint64_t data, int64_t image1,
                                int64_t selectedImage1);
    bool SetItem(const QV_TVITEM& item);
    bool GetItem(QV_TVITEM* pItem);
    void SelectItem(const QV_TVITEM* pItem);
    int DeleteItem(QV_TVITEM* pItem);
    bool DeleteAllItems();
    bool Reload();
    bool ReloadItem(QV_TVITEM*) { return Reload(); }
    void RefreshView();
    QV_TVITEM* GetChildItem(QV_TVITEM* pItem);
    QV_TVITEM* GetParentItem(QV_TVITEM* pItem);
    QV_TVITEM* GetNextItem(QV_TVITEM* pItem);
    QV_TVITEM* GetPrevItem(QV_TVITEM* pItem);
    QV_TVITEM* GetSelectedItem();
    int64_t GetRootCount() const { return int64_t(m_Items.size()); }
    QV_TVITEM* FindItem(int64_t id) const;
    // The siblings of an item (the top level for top-level items).
    std::vector<QV_TVITEM*>* SiblingsOf(QV_TVITEM* pItem);
    // Moves a child of the parent (null: top level) to another row.
    bool MoveItem(QV_TVITEM* pParent, int64_t from, int64_t to);
    template <class T>
    static int64_t AddToVector(std::vector<T>& v, T p)
    {
        v.push_back(p);
        return int64_t(v.size()) - 1;
    }

    std::vector<void*> m_Columns;
    std::vector<void*> m_Rows;
    std::vector<QV_TVITEM*> m_Items;
    TQV_Event<QV_TVITEM*> m_OnItem;
    bool m_bFlags[2] = {false, false};
    std::vector<void*> m_Icons;
    uint64_t m_NextId = 1;
    uint64_t m_SecondCounter = 0;
    bool m_bFlag = false;
    int64_t m_Sizes[2] = {20, 400};

protected:
    CQVNS_ControlTree_Impl* TreeImpl() const;
    static void FreeItem(QV_TVITEM* pItem);
};
