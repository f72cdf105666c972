#pragma once
// The native side of a menu button: a tool button with its own menu, edited
// with the operations of the menu bridge.

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include <memory>

#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_Menu_Impl.h"

// The menu button of layouts: shows its menu picture, over a hover plate
// while the mouse is on it, and no item as selected when it opens.
class CQVNS_MenuNSButton : public QToolButton {
public:
    explicit CQVNS_MenuNSButton(QWidget* pParent = nullptr);
    bool IsMouseOver() const { return m_bMouseOver; }
    bool HasImages() const { return !m_ImageNormal.isNull() && !m_ImageHover.isNull(); }

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void enterEvent(QEnterEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;

private:
    QImage m_ImageHover;
    QImage m_ImageNormal;
    bool m_bMouseOver = false;
};

class CQVNS_ButtonMenu_Impl : public CQVNS_Control_Impl {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;
    ~CQVNS_ButtonMenu_Impl() override;

    // A tool button; it gets a menu when it has none.
    bool Attach(QWidget* pView) override;
    QToolButton* Button() const { return qobject_cast<QToolButton*>(m_pView.data()); }

    virtual int Hook() { return 0; }
    virtual int64_t GetItemCount() { return m_pMenu ? m_pMenu->GetItemCount() : 0; }
    virtual int64_t GetItemIndex(uint64_t id) { return m_pMenu ? m_pMenu->GetItemIndex(id) : -1; }
    virtual bool RemoveItem(uint64_t idOrPos, bool byPos) { return m_pMenu && m_pMenu->RemoveItem(idOrPos, byPos); }
    virtual bool RemoveAllItems() { return m_pMenu && m_pMenu->RemoveAllItems(); }
    virtual bool InsertItem(int64_t pos, uint64_t id, const char* pTitle)
    {
        return m_pMenu && m_pMenu->InsertItem(pos, id, pTitle);
    }
    virtual bool AppendItem(uint64_t id, const char* pTitle)
    {
        return m_pMenu && m_pMenu->AppendItem(id, pTitle, 0, 0, 0, false);
    }
    virtual bool InsertSeparator(int64_t pos) { return m_pMenu && m_pMenu->InsertSeparator(pos); }
    virtual bool AppendSeparator() { return m_pMenu && m_pMenu->AppendSeparator(); }
    virtual bool SetItemText(const char* pText, uint64_t idOrPos, bool byPos)
    {
        return m_pMenu && m_pMenu->SetItemText(pText, idOrPos, byPos);
    }
    virtual bool EnableItem(uint64_t idOrPos, bool byPos, bool enable)
    {
        return m_pMenu && m_pMenu->EnableItem(idOrPos, byPos, enable);
    }
    virtual bool IsItemEnabled(uint64_t idOrPos, bool byPos) { return m_pMenu && m_pMenu->IsItemEnabled(idOrPos, byPos); }
    virtual bool CheckItem(uint64_t idOrPos, bool byPos, bool check)
    {
        return m_pMenu && m_pMenu->CheckItem(idOrPos, byPos, check);
    }
    virtual bool UncheckAllItems() { return m_pMenu && m_pMenu->UncheckAllItems(); }
    virtual bool IsItemChecked(uint64_t idOrPos, bool byPos) { return m_pMenu && m_pMenu->IsItemChecked(idOrPos, byPos); }

private:
    std::unique_ptr<CQVNS_Menu_Impl> m_pMenu;
    QMetaObject::Connection m_UpdateConnection;
};
