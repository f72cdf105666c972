// The buttons' bridges.
#include "toolkit/ui/CQVNS_ControlButton_Impl.h"

#include <QCheckBox>
#include <QIcon>
#include <QPushButton>

#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/graphics/CQV_Icon.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_Dialog.h"

bool CQVNS_ControlButton_Impl::Attach(QWidget* pView)
{
    m_pView = pView;
    return pView != nullptr;
}

bool CQVNS_ControlButton_Impl::MakeButton(QAbstractButton* pButton, CQV_Control* pOwner, CQV_Dialog* pParent,
                                          const char* pTitle, const QV_RECT& rect)
{
    // QV_RECT holds edges while Qt wants a size: left 10 and right 90 give x 10 and width 80.
    pButton->setGeometry(int(rect.left), int(rect.top), int(rect.right - rect.left), int(rect.bottom - rect.top));
    pButton->setText(QString::fromUtf8(pTitle ? pTitle : ""));
    // The bridge holds the button before the owner is passed on, because AddSubview is given the
    // control and not the widget.
    m_pView = pButton;
    if (pOwner)
        pButton->setProperty("tag", QV_TagToName(pOwner->GetId()));
    // Without a parent dialog the button is neither placed in a window nor wired.
    if (pParent) {
        pParent->AddSubview(pOwner);
        QV_WireWidget(pButton, pParent);
    }
    return true;
}

bool CQVNS_ControlButton_Impl::CreateWithText(CQV_Control* pOwner, CQV_Dialog* pParent, const char* pTitle,
                                              const QV_RECT& rect)
{
    return MakeButton(new QPushButton, pOwner, pParent, pTitle, rect);
}

void CQVNS_ControlButton_Impl::SetTitle(const char* pText)
{
    if (QAbstractButton* b = Button())
        b->setText(QString::fromUtf8(pText ? pText : ""));
}

void CQVNS_ControlButton_Impl::SetButtonImage(const char* pName)
{
    QAbstractButton* b = Button();
    if (!b || !pName)
        return;
    const QIcon icon = QV_BundleIcon(pName);
    if (!icon.isNull())
        b->setIcon(icon);
}

void CQVNS_ControlButton_Impl::ToggleState()
{
    // A mixed check box counts as off here, so toggling it gives checked.
    SetState(!GetState());
}

void CQVNS_ControlButton_Impl::SetState(bool on)
{
    if (auto* box = qobject_cast<QCheckBox*>(m_pView.data()))
        box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    else if (QAbstractButton* b = Button()) {
        // Qt ignores setChecked on a button that is not checkable, so this has to come first.
        b->setCheckable(true);
        b->setChecked(on);
    }
}

bool CQVNS_ControlButton_Impl::GetState()
{
    // Mixed answers false, the same as off; GetState3 tells the two apart.
    if (auto* box = qobject_cast<QCheckBox*>(m_pView.data()))
        return box->checkState() == Qt::Checked;
    QAbstractButton* b = Button();
    return b && b->isChecked();
}

bool CQVNS_ControlCheckBox_Impl::CreateWithText(CQV_Control* pOwner, CQV_Dialog* pParent, const char* pTitle,
                                                const QV_RECT& rect)
{
    return MakeButton(new QCheckBox, pOwner, pParent, pTitle, rect);
}

void CQVNS_ControlCheckBox_Impl::SetState3(int state)
{
    auto* box = qobject_cast<QCheckBox*>(m_pView.data());
    if (!box || state < 0 || state > 2)
        return;
    // Tristate stays on when 0 or 1 is set later, so the user's clicks then pass through the mixed
    // state too.
    if (state == 2)
        box->setTristate(true);
    // The numbers differ from Qt's, where partially checked is 1 and checked is 2, so states are
    // mapped by name and must not be cast.
    box->setCheckState(state == 0 ? Qt::Unchecked : state == 1 ? Qt::Checked : Qt::PartiallyChecked);
}

int CQVNS_ControlCheckBox_Impl::GetState3()
{
    auto* box = qobject_cast<QCheckBox*>(m_pView.data());
    // No check box reads the same as an unchecked one.
    if (!box)
        return 0;
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}
