#include "toolkit/ui/CQV_ControlDropList.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>

#include <cairo.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "toolkit/ui/CQVNS_Cairo.h"
#include "toolkit/ui/CQVNS_ControlDropList_Impl.h"
#include "toolkit/ui/CQVNS_Menu_Impl.h"
#include "toolkit/ui/CQV_Dialog.h"

namespace {
QString Utf8(const char* pText)
{
    return QString::fromUtf8(pText ? pText : "");
}

// Tells the list's menu that its list is about to open, every time.
class CQVNS_DropListOpenWatcher : public QObject {
public:
    CQVNS_DropListOpenWatcher(QMenu* pMenu, QObject* pParent) : QObject(pParent), m_pMenu(pMenu) {}

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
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
    if (pTitle)
        pTitle->SetString(combo->currentText().toUtf8().constData());
    return combo->currentIndex();
}

void CQVNS_ControlPopUpList_Impl::AddSeparatorItem()
{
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
    delete m_pMenu.data();
}

QMenu* CQVNS_ControlDropList_Impl::GetMenu()
{
    if (!Combo())
        return nullptr;
    if (!m_pMenu) {
        m_pMenu = new QMenu(Combo());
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
        combo->addItem(Utf8(pTitle));
        return;
    }
    // Drawn items go through the list's menu, which exists once a draw handler is set.
    auto* list = static_cast<CQV_ControlDropList*>(static_cast<CQV_Control*>(m_pOwner));
    if (!list || !list->m_Menu.GetImpl() || !m_pMenu)
        return;
    list->m_Menu.AppendMenuText(0, pTitle, 0, 0, 0, true);
    combo->addItem(Utf8(pTitle));
    combo->setItemData(combo->count() - 1, true, kQV_CustomDrawRole);
}

void CQVNS_ControlDropList_Impl::AddImageItem(void* pImage, const char* pTitle)
{
    QComboBox* combo = Combo();
    if (!combo)
        return;
    combo->addItem(Utf8(pTitle));
    QImage image = QV_SurfaceToImage(static_cast<cairo_surface_t*>(pImage));
    if (!image.isNull()) {
        combo->setIconSize(image.size());
        combo->setItemIcon(combo->count() - 1, QIcon(QPixmap::fromImage(image)));
    }
    combo->setItemText(combo->count() - 1, QStringLiteral(" "));
}

void CQVNS_ControlDropList_Impl::RemoveAll()
{
    CQVNS_ControlPopUpList_Impl::RemoveAll();
    if (m_pMenu)
        m_pMenu->clear();
}

void CQVNS_ControlDropList_Impl::SendAction()
{
    if (QComboBox* combo = Combo())
        emit combo->activated(combo->currentIndex());
}

void CQVNS_DropListItemDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    auto* list = static_cast<CQV_ControlDropList*>(static_cast<CQV_Control*>(m_pList->GetOwner()));
    CQVNS_Menu_Impl* menu = list ? list->m_Menu.GetImpl() : nullptr;
    if (!menu || !index.data(kQV_CustomDrawRole).toBool()) {
        QStyledItemDelegate::paint(pPainter, option, index);
        return;
    }
    const QRect r = option.rect;
    const bool highlighted = option.state & QStyle::State_Selected;
    // The row among the drawn items is the item's index in the menu.
    int drawn = 0;
    for (int i = 0; i < index.row(); ++i)
        if (index.model()->index(i, 0).data(kQV_CustomDrawRole).toBool())
            ++drawn;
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

// ---- drop list ----

CQV_ControlDropList::~CQV_ControlDropList()
{
    CQV_Control::DestroyWindow();
    m_Menu.DestroyMenu();
}

CQVNS_ControlDropList_Impl* CQV_ControlDropList::ListImpl() const
{
    return dynamic_cast<CQVNS_ControlDropList_Impl*>(m_pImpl);
}

bool CQV_ControlDropList::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachBridge<CQVNS_ControlDropList_Impl>(this, view);
}

int64_t CQV_ControlDropList::AddString(const char* pTitle, bool customDraw)
{
    CQVNS_ControlDropList_Impl* impl = ListImpl();
    if (!impl)
        return -1;
    impl->AddItem(pTitle, customDraw);
    return impl->GetCount();
}

int64_t CQV_ControlDropList::AddStringId(unsigned long textId, bool customDraw)
{
    return AddString(CQV_String(textId).GetString(), customDraw);
}

int64_t CQV_ControlDropList::AddImageItem(void* pImage, const char* pTitle)
{
    CQVNS_ControlDropList_Impl* impl = ListImpl();
    if (!impl)
        return -1;
    impl->AddImageItem(pImage, pTitle);
    return impl->GetCount();
}

int64_t CQV_ControlDropList::AddSeparator()
{
    CQVNS_ControlDropList_Impl* impl = ListImpl();
    if (!impl)
        return -1;
    impl->AddSeparatorItem();
    return impl->GetCount();
}

int64_t CQV_ControlDropList::DeleteString(int64_t index)
{
    CQVNS_ControlDropList_Impl* impl = ListImpl();
    if (!impl)
        return -1;
    impl->RemoveItem(index);
    return impl->GetCount();
}

bool CQV_ControlDropList::SelectLast()
{
    CQVNS_ControlDropList_Impl* impl = ListImpl();
    if (impl && impl->GetCount() > 0)
        impl->RemoveItem(impl->GetCount() - 1);
    return true;
}

int64_t CQV_ControlDropList::ResetContent()
{
    if (CQVNS_ControlDropList_Impl* impl = ListImpl())
        impl->RemoveAll();
    return 0;
}

int64_t CQV_ControlDropList::GetCount()
{
    CQVNS_ControlDropList_Impl* impl = ListImpl();
    return impl ? impl->GetCount() : 0;
}

bool CQV_ControlDropList::SetCurSel(int64_t index)
{
    CQVNS_ControlDropList_Impl* impl = ListImpl();
    if (!impl)
        return false;
    impl->SelectItem(index);
    return true;
}

int64_t CQV_ControlDropList::GetCurSel(CQV_String* pTitle)
{
    CQVNS_ControlDropList_Impl* impl = ListImpl();
    return impl ? impl->GetSelection(pTitle) : -1;
}

void CQV_ControlDropList::SetDrawHandler(QV_MenuDrawHandler handler, void* pContext)
{
    CQVNS_ControlDropList_Impl* impl = ListImpl();
    if (!impl || !impl->GetMenu())
        return;
    m_Menu.SetOwnerDropList(this);
    m_Menu.AttachNativeMenu(impl->GetMenu());
    m_Menu.SetDrawHandler(handler, pContext);
}

// ---- combo box bridge ----

bool CQVNS_ControlComboBox_Impl::Attach(QWidget* pView)
{
    if (!CQVNS_ControlPopUpList_Impl::Attach(pView))
        return false;
    Combo()->setEditable(true);
    Combo()->setInsertPolicy(QComboBox::NoInsert);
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
        Combo()->addItem(Utf8(pText));
}

void CQVNS_ControlComboBox_Impl::SetText(const char* pText)
{
    if (Combo())
        Combo()->setEditText(Utf8(pText));
}

// ---- combo box ----

CQV_ControlComboBox::~CQV_ControlComboBox()
{
    delete m_pAttached;
    m_pAttached = nullptr;
    CQV_Control::DestroyWindow();
}

bool CQV_ControlComboBox::DestroyWindow()
{
    delete m_pAttached;
    m_pAttached = nullptr;
    return CQV_Control::DestroyWindow();
}

CQVNS_ControlComboBox_Impl* CQV_ControlComboBox::ComboImpl() const
{
    return dynamic_cast<CQVNS_ControlComboBox_Impl*>(m_pImpl);
}

bool CQV_ControlComboBox::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachBridge<CQVNS_ControlComboBox_Impl>(this, view);
}

int64_t CQV_ControlComboBox::AddString(const char* pText)
{
    if (CQVNS_ControlComboBox_Impl* impl = ComboImpl())
        impl->AddItem(pText);
    return -1;
}

int64_t CQV_ControlComboBox::AddStringId(unsigned long textId)
{
    return AddString(CQV_String(textId).GetString());
}

int64_t CQV_ControlComboBox::AddSeparator()
{
    CQVNS_ControlComboBox_Impl* impl = ComboImpl();
    if (!impl)
        return -1;
    impl->AddSeparatorItem();
    return impl->GetCount();
}

int64_t CQV_ControlComboBox::DeleteString(int64_t index)
{
    CQVNS_ControlComboBox_Impl* impl = ComboImpl();
    if (!impl)
        return -1;
    impl->RemoveItem(index);
    return impl->GetCount();
}

bool CQV_ControlComboBox::ResetContent()
{
    if (CQVNS_ControlComboBox_Impl* impl = ComboImpl())
        impl->RemoveAll();
    return true;
}

int64_t CQV_ControlComboBox::GetCount()
{
    CQVNS_ControlComboBox_Impl* impl = ComboImpl();
    return impl ? impl->GetCount() : 0;
}

bool CQV_ControlComboBox::SetCurSel(int64_t index)
{
    CQVNS_ControlComboBox_Impl* impl = ComboImpl();
    if (!impl)
        return false;
    impl->SelectItem(index);
    return true;
}

int64_t CQV_ControlComboBox::GetCurSel()
{
    CQVNS_ControlComboBox_Impl* impl = ComboImpl();
    return impl ? impl->GetSelection() : -1;
}

bool CQV_ControlComboBox::SetText(const char* pText, bool)
{
    CQVNS_ControlComboBox_Impl* impl = ComboImpl();
    if (!impl)
        return false;
    impl->SetText(pText);
    return true;
}

bool CQV_ControlComboBox::ClearText(bool notify)
{
    return SetText("", notify);
}

bool CQV_ControlComboBox::SetTextFormat(bool notify, const char* pFormat, ...)
{
    if (!pFormat)
        return false;
    CQV_String text;
    va_list args;
    va_start(args, pFormat);
    const bool formatted = text.FormatV(pFormat, args);
    va_end(args);
    return formatted && SetText(text.GetString(), notify);
}

bool CQV_ControlComboBox::SetInt(int64_t value)
{
    char text[256];
    std::snprintf(text, sizeof text, "%lld", (long long)value);
    return SetText(text, false);
}

bool CQV_ControlComboBox::SetDouble(int64_t width, int64_t decimals, bool notify, double value)
{
    char format[32];
    QV_BuildNumberFormat(format, sizeof format, width, decimals);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    return SetTextFormat(notify, format, value);
#pragma GCC diagnostic pop
}

std::string CQV_ControlComboBox::CurrentText()
{
    CQV_String text;
    CQVNS_ControlComboBox_Impl* impl = ComboImpl();
    if (!impl || !impl->GetText(&text))
        return std::string();
    return text.GetString();
}

size_t CQV_ControlComboBox::GetText(char* pBuffer, size_t size)
{
    const std::string text = CurrentText();
    if (pBuffer && size > 0) {
        size_t n = std::min(text.size(), size - 1);
        std::memcpy(pBuffer, text.data(), n);
        pBuffer[n] = 0;
    }
    return text.size();
}

bool CQV_ControlComboBox::GetIntChecked(int64_t* pValue)
{
    const std::string text = CurrentText();
    if (text.empty())
        return false;
    if (pValue)
        *pValue = std::strtoll(text.c_str(), nullptr, 10);
    return true;
}

bool CQV_ControlComboBox::GetDoubleChecked(double* pValue)
{
    const std::string text = CurrentText();
    if (text.empty())
        return false;
    if (pValue)
        *pValue = std::strtod(text.c_str(), nullptr);
    return true;
}

size_t CQV_ControlComboBox::GetTextString(CQV_String* pText)
{
    // The embedded box has no view: its text is always empty.
    if (pText)
        pText->Empty();
    return 0;
}

bool CQV_ControlComboBox::InitEditPart(uint64_t id)
{
    CQV_AppInstance* instance = GetAppInstance();
    return m_EditBox.InitWithOwner(id, &instance, 0);
}

bool CQV_ControlComboBox::IsCharAllowed(char16_t unit) const
{
    // The edit box's filter table, on this box's own kind.
    CQV_ControlEditBox probe;
    probe.SetCharFilter(m_CharFilter);
    return probe.IsCharAllowed(unit);
}

namespace {
void NotifyComboEndEdit(CQV_ControlEditBox*, void* pContext)
{
    auto* combo = static_cast<CQV_ControlComboBox*>(pContext);
    if (combo && combo->GetNotifyDialog())
        combo->GetNotifyDialog()->OnEditEnd(nullptr, combo->GetImpl(), combo);
}
} // namespace

void CQV_ControlComboBox::SetNotifyDialog()
{
    m_pEndEdit = &NotifyComboEndEdit;
    m_pEndEditContext = this;
}

void CQV_ControlComboBox::SetCallback(QV_EditBoxCallback function, void* pContext)
{
    m_pCallback = function;
    m_pCallbackContext = pContext;
}
