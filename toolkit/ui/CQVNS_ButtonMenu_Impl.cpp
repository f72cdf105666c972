// The menu button's own view and its bridge.
#include "toolkit/ui/CQVNS_ButtonMenu_Impl.h"

#include <QPainter>

#include "toolkit/ui/CQV_ControlButtonMenu.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Resources.h"

namespace {
QImage MenuButtonImage(const char* pName)
{
    CQV_Path path;
    if (!QV_GetBundleResourceURLPath(&path, pName))
        return QImage();
    return QImage(QString::fromStdString(path.GetPathString()));
}
} // namespace

CQVNS_MenuNSButton::CQVNS_MenuNSButton(QWidget* pParent)
    : QToolButton(pParent), m_ImageHover(MenuButtonImage("tool_hover.png")), m_ImageNormal(MenuButtonImage("menu.png"))
{
    setAttribute(Qt::WA_Hover);
}

void CQVNS_MenuNSButton::paintEvent(QPaintEvent* pEvent)
{
    // Without its picture the button keeps the platform's look.
    if (m_ImageNormal.isNull())
        return QToolButton::paintEvent(pEvent);
    QPainter painter(this);
    if (m_bMouseOver && !m_ImageHover.isNull())
        painter.drawImage(0, 0, m_ImageHover);
    painter.drawImage(0, 0, m_ImageNormal);
}

void CQVNS_MenuNSButton::enterEvent(QEnterEvent* pEvent)
{
    QToolButton::enterEvent(pEvent);
    m_bMouseOver = true;
    update();
}

void CQVNS_MenuNSButton::leaveEvent(QEvent* pEvent)
{
    QToolButton::leaveEvent(pEvent);
    m_bMouseOver = false;
    update();
}

CQVNS_ButtonMenu_Impl::~CQVNS_ButtonMenu_Impl()
{
    // The menu may outlive this bridge.
    QObject::disconnect(m_UpdateConnection);
}

bool CQVNS_ButtonMenu_Impl::Attach(QWidget* pView)
{
    m_pView = pView;
    QToolButton* button = Button();
    if (!button)
        return pView != nullptr;
    QMenu* menu = button->menu();
    if (!menu) {
        menu = new QMenu(button);
        button->setMenu(menu);
    }
    button->setPopupMode(QToolButton::InstantPopup);
    m_pMenu = std::make_unique<CQVNS_Menu_Impl>(nullptr);
    m_pMenu->SetNativeMenu(menu);
    // The owner refreshes the items before the menu opens.
    QObject::disconnect(m_UpdateConnection);
    m_UpdateConnection = QObject::connect(menu, &QMenu::aboutToShow, menu, [this] {
        if (auto* control = static_cast<CQV_ControlButtonMenu*>(GetOwner()))
            control->OnUpdateMenu();
    });
    return true;
}
