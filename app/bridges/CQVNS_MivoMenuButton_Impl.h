#pragma once
// The menu button's bridge over a Qt push or tool button and the menu it opens.

#include <QAbstractButton>
#include <QMenu>
#include <QPointer>

#include <vector>

#include "app/bridges/CQV_MivoMenuButtonBridge.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"

class CQVNS_MivoMenuButton_Impl : public CQVNS_Control_Impl, public CQV_MivoMenuButtonBridge {
public:
    CQVNS_MivoMenuButton_Impl(CQV_Control* pOwner, QV_MivoMenuButtonOpening pfnOpening)
        : CQVNS_Control_Impl(pOwner), m_pfnOpening(pfnOpening)
    {
    }

    // The button's menu outlives the bridge: it must stop calling it.
    ~CQVNS_MivoMenuButton_Impl() override
    {
        QObject::disconnect(m_Opening);
        for (const QMetaObject::Connection& c : m_ItemConnections)
            QObject::disconnect(c);
    }

    // A push or tool button; it gets a menu when it has none.
    bool Attach(QWidget* pView) override;
    QMenu* GetMenu() const { return m_pMenu; }

    int64_t GetItemCount() override;
    int64_t FindItem(uint64_t tag) override;
    bool RemoveItem(uint64_t tagOrIndex, bool byIndex) override;
    bool RemoveAllItems() override;
    bool RemoveFirstItem() override;
    bool RemoveLastItem() override;
    bool InsertItem(int64_t index, uint64_t tag, const char* pTitle) override;
    bool AppendItem(uint64_t tag, const char* pTitle) override;
    bool InsertSeparator(int64_t index) override;
    bool AppendSeparator() override;
    bool SetItemTitle(const char* pTitle, uint64_t tagOrIndex, bool byIndex) override;
    bool EnableItem(uint64_t tagOrIndex, bool byIndex, bool enable) override;
    bool IsItemEnabled(uint64_t tagOrIndex, bool byIndex) override;
    bool CheckItem(uint64_t tagOrIndex, bool byIndex, bool check) override;
    bool UncheckAllItems() override;
    bool IsItemChecked(uint64_t tagOrIndex, bool byIndex) override;

    // The items of a loaded native menu in place of the button's own, each going to the handler.
    bool SetItemsFrom(QMenu* pSource, QV_MivoMenuButtonItemHandler handler, void* pData);

    // An item's state as a layout may give it: 0 off, 1 on, 2 mixed.
    static const char* const kStateProperty;

private:
    QAction* Find(uint64_t tagOrIndex, bool byIndex) const;
    QAction* MakeItem(uint64_t tag, const char* pTitle);
    void Opening();

    QPointer<QMenu> m_pMenu;
    QV_MivoMenuButtonOpening m_pfnOpening = nullptr;
    QMetaObject::Connection m_Opening;
    std::vector<QMetaObject::Connection> m_ItemConnections;
};
