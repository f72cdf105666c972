// The bridges of drop lists and combo boxes, and the watch that readies a list's menu.
#include "toolkit/ui/CQVNS_ControlDropList_Impl.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>

#include <cairo.h>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQVNS_Cairo.h"
#include "toolkit/ui/CQVNS_Menu_Impl.h"
#include "toolkit/ui/CQV_Dialog.h"

namespace {

// Tells the list's menu that its list is about to open, every time.
class CQVNS_DropListOpenWatcher : public QObject {
public:
    CQVNS_DropListOpenWatcher(QMenu* pMenu, QObject* pParent) : QObject(pParent), m_pMenu(pMenu) {}

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        // The view is shown each time the list drops down, and Show arrives before its rows are
        // painted, so they are drawn from a menu already prepared. The event still goes on to the
        // view.
        if (pEvent->type() == QEvent::Show && m_pMenu)
            QV_InitMenuBeforeShowing(m_pMenu);
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    QPointer<QMenu> m_pMenu;
};

} // namespace

// ---- the lists' bridges ----

bool CQVNS_ControlPopUpList_Impl::Attach(QWidget* pView)
{
    m_pView = pView;
    // For a view that is no combo box the answer is false, and the methods that test Combo() then
    // do nothing or answer 0 or -1.
    return Combo() != nullptr;
}

int64_t CQVNS_ControlPopUpList_Impl::GetCount()
{
    return Combo() ? Combo()->count() : 0;
}

void CQVNS_ControlPopUpList_Impl::SelectItem(int64_t index)
{
    if (Combo())
        Combo()->setCurrentIndex(int(index));
}

int64_t CQVNS_ControlPopUpList_Impl::GetSelection(CQV_String* pTitle)
{
    QComboBox* combo = Combo();
    if (!combo)
        return -1;
    // In an editable combo box this is the text of the edit field, which may match no row.
    if (pTitle)
        pTitle->SetString(combo->currentText().toUtf8().constData());
    // Qt gives -1 when no row is selected, the same answer as without a combo box.
    return combo->currentIndex();
}

void CQVNS_ControlPopUpList_Impl::AddSeparatorItem()
{
    // The separator is a row of its own: it counts in GetCount and shifts the indexes of rows
    // added after it.
    if (Combo())
        Combo()->insertSeparator(Combo()->count());
}

void CQVNS_ControlPopUpList_Impl::RemoveAll()
{
    if (Combo())
        Combo()->clear();
}

void CQVNS_ControlPopUpList_Impl::RemoveItem(int64_t index)
{
    if (Combo())
        Combo()->removeItem(int(index));
}

CQVNS_ControlDropList_Impl::~CQVNS_ControlDropList_Impl()
{
    // The menu is a child of the combo box, which may be destroyed first; the QPointer is null
    // then and the delete does nothing.
    delete m_pMenu.data();
}

QMenu* CQVNS_ControlDropList_Impl::GetMenu()
{
    if (!Combo())
        return nullptr;
    // The first call makes the menu, the delegate and the watcher together; later calls return the
    // same menu.
    if (!m_pMenu) {
        m_pMenu = new QMenu(Combo());
        // Neither setItemDelegate nor installEventFilter takes ownership, so each object gets a
        // parent: the delegate goes with the combo box, the watcher with the menu.
        Combo()->setItemDelegate(new CQVNS_DropListItemDelegate(this, Combo()));
        Combo()->view()->installEventFilter(new CQVNS_DropListOpenWatcher(m_pMenu, m_pMenu));
    }
    return m_pMenu;
}

void CQVNS_ControlDropList_Impl::AddItem(const char* pTitle, bool custom)
{
    QComboBox* combo = Combo();
    if (!combo)
        return;
    if (!custom) {
        combo->addItem(QV_ControlText(pTitle));
        return;
    }
    // Drawn items go through the list's menu, which exists once a draw handler is set.
    auto* list = static_cast<CQV_ControlDropList*>(static_cast<CQV_Control*>(m_pOwner));
    // The control, its menu's bridge and the native menu all have to exist, or the item is not
    // added to either side.
    if (!list || !list->m_Menu.GetImpl() || !m_pMenu)
        return;
    // Menu and list grow in step. Plain rows are not put in the menu, so the delegate can find a
    // drawn row's menu entry by counting marked rows.
    list->m_Menu.AppendMenuText(0, pTitle, 0, 0, 0, true);
    combo->addItem(QV_ControlText(pTitle));
    combo->setItemData(combo->count() - 1, true, kQV_CustomDrawRole);
}

void CQVNS_ControlDropList_Impl::AddImageItem(void* pImage, const char* pTitle)
{
    QComboBox* combo = Combo();
    if (!combo)
        return;
    combo->addItem(QV_ControlText(pTitle));
    QImage image = QV_SurfaceToImage(static_cast<cairo_surface_t*>(pImage));
    if (!image.isNull()) {
        // The icon size belongs to the whole combo box, so the latest picture's size applies to
        // every row.
        combo->setIconSize(image.size());
        combo->setItemIcon(combo->count() - 1, QIcon(QPixmap::fromImage(image)));
    }
    // The blank replaces the title, so the row shows just its picture; GetSelection then reports
    // the blank as the title.
    combo->setItemText(combo->count() - 1, QStringLiteral(" "));
}

void CQVNS_ControlDropList_Impl::RemoveAll()
{
    // Rows and menu are emptied together, since a drawn row's place among the marked rows is its
    // index in the menu.
    CQVNS_ControlPopUpList_Impl::RemoveAll();
    if (m_pMenu)
        m_pMenu->clear();
}

void CQVNS_ControlDropList_Impl::SendAction()
{
    // Selecting a row from code does not emit activated, so this sends what a pick by the user
    // would.
    if (QComboBox* combo = Combo())
        emit combo->activated(combo->currentIndex());
}

void CQVNS_DropListItemDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    auto* list = static_cast<CQV_ControlDropList*>(static_cast<CQV_Control*>(m_pList->GetOwner()));
    CQVNS_Menu_Impl* menu = list ? list->m_Menu.GetImpl() : nullptr;
    // Rows without the mark, or a list whose menu has no bridge, are painted by Qt as usual.
    if (!menu || !index.data(kQV_CustomDrawRole).toBool()) {
        QStyledItemDelegate::paint(pPainter, option, index);
        return;
    }
    const QRect r = option.rect;
    const bool highlighted = option.state & QStyle::State_Selected;
    // The row among the drawn items is the item's index in the menu.
    int drawn = 0;
    // With rows plain, drawn, plain, drawn, painting row 3 finds one marked row above it, so the
    // menu index is 1.
    for (int i = 0; i < index.row(); ++i)
        if (index.model()->index(i, 0).data(kQV_CustomDrawRole).toBool())
            ++drawn;
    // The handler draws on an image of the row's size, already filled with the highlight or base
    // colour, so it need not know where the row lies in the list.
    const QImage image = QV_PaintWithCairo(
        r.size(), option.palette.color(highlighted ? QPalette::Highlight : QPalette::Base), [&](cairo_t* cr) {
            QV_MENU_ITEM_DRAW_INFO info;
            info.pContext = cr;
            info.index = drawn;
            info.rect[2] = r.width();
            info.rect[3] = r.height();
            info.highlighted = highlighted;
            menu->DrawItem(&info);
            return true;
        });
    pPainter->drawImage(r.topLeft(), image);
}
// kQV_DrawnRowHeight is a floor: a row that Qt makes taller keeps its height, and the width is
// left alone.
QSize CQVNS_DropListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // A drawn row holds a picture inside margins (a font sample below a name):
    // a plain text row's height would leave it a few pixels tall.
    if (index.data(kQV_CustomDrawRole).toBool())
        size.setHeight(std::max(size.height(), kQV_DrawnRowHeight));
    return size;
}

// ---- combo box bridge ----

bool CQVNS_ControlComboBox_Impl::Attach(QWidget* pView)
{
    // Once the base has accepted the view, Combo() is not null, so the calls below need no test.
    if (!CQVNS_ControlPopUpList_Impl::Attach(pView))
        return false;
    // This comes first because it creates the edit field, along with the completer that is removed
    // below.
    Combo()->setEditable(true);
    // By default Return would add the typed text to the list as a new row.
    Combo()->setInsertPolicy(QComboBox::NoInsert);
    // What is typed stays as typed: completing "50" from a "500%" row would change the value.
    Combo()->setCompleter(nullptr);
    return true;
}

bool CQVNS_ControlComboBox_Impl::GetText(CQV_String* pText)
{
    QComboBox* combo = Combo();
    if (!combo || !pText)
        return false;
    pText->SetString(combo->currentText().toUtf8().constData());
    return true;
}

void CQVNS_ControlComboBox_Impl::AddItem(const char* pText)
{
    if (Combo())
        Combo()->addItem(QV_ControlText(pText));
}

void CQVNS_ControlComboBox_Impl::SetText(const char* pText)
{
    // This changes the edit field and not the selected row, so GetSelection may afterwards give an
    // index whose row has another text.
    if (Combo())
        Combo()->setEditText(QV_ControlText(pText));
}

