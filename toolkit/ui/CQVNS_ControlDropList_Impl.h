#pragma once
// Native side of drop lists and combo boxes: a QComboBox (editable for the
// combo box). Custom-drawn items of a drop list are painted by its menu's
// draw handler through an item delegate.

#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QStyledItemDelegate>

#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"

class CQVNS_Menu_Impl;

// The list operations both kinds share; nothing, 0 or -1 without a view.
class CQVNS_ControlPopUpList_Impl : public CQVNS_Control_Impl {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;
    bool Attach(QWidget* pView) override;

    int64_t GetCount();
    void SelectItem(int64_t index);
    // The selected index; the title too when a string is given.
    int64_t GetSelection(CQV_String* pTitle = nullptr);
    void AddSeparatorItem();
    virtual void RemoveAll();
    void RemoveItem(int64_t index);

    QComboBox* Combo() const { return qobject_cast<QComboBox*>(m_pView.data()); }
};

class CQVNS_ControlDropList_Impl : public CQVNS_ControlPopUpList_Impl {
public:
    using CQVNS_ControlPopUpList_Impl::CQVNS_ControlPopUpList_Impl;
    ~CQVNS_ControlDropList_Impl() override;

    // The menu that mirrors the list's items for custom drawing.
    QMenu* GetMenu();
    void AddItem(const char* pTitle, bool custom);
    // A cairo image surface as the item's picture; the title is one space.
    void AddImageItem(void* pImage, const char* pTitle);
    void RemoveAll() override;
    void SendAction();

private:
    QPointer<QMenu> m_pMenu;
};

// Paints the rows of custom-drawn items with the menu's draw handler.
class CQVNS_DropListItemDelegate : public QStyledItemDelegate {
public:
    CQVNS_DropListItemDelegate(CQVNS_ControlDropList_Impl* pList, QObject* pParent)
        : QStyledItemDelegate(pParent), m_pList(pList)
    {
    }
    void paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CQVNS_ControlDropList_Impl* m_pList;
};

class CQVNS_ControlComboBox_Impl : public CQVNS_ControlPopUpList_Impl {
public:
    using CQVNS_ControlPopUpList_Impl::CQVNS_ControlPopUpList_Impl;
    bool Attach(QWidget* pView) override;
    virtual bool GetText(CQV_String* pText);

    void AddItem(const char* pText);
    void SetText(const char* pText);
};

// The editable list of layouts; it keeps a pointer back to its control.
class CQVNS_NSComboBox : public QComboBox, public CQVNS_CPPControlView {
public:
    explicit CQVNS_NSComboBox(QWidget* pParent = nullptr) : QComboBox(pParent) { setEditable(true); }
};

// A role of custom-drawn rows.
constexpr int kQV_CustomDrawRole = Qt::UserRole + 41;
// Height of a drawn row in an open drop list.
constexpr int kQV_DrawnRowHeight = 24;
