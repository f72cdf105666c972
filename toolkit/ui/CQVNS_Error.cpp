#include "toolkit/ui/CQVNS_Error.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

int QV_MessageButtonRole(uint64_t result)
{
    if (result == QV_RESULT_OK)
        return QMessageBox::AcceptRole;
    if (result == QV_RESULT_NO)
        return QMessageBox::NoRole;
    if (result == QV_RESULT_NOT)
        return QMessageBox::RejectRole;
    return QMessageBox::ActionRole;
}

uint64_t CQVNS_Error::MessageBox(CQV_MessageBoxOptions* pOptions, uint64_t flags, const char* pTitle,
                                 const char* pMessage)
{
    // Owned by the window the user works in, so it opens over it.
    QMessageBox box(QV_OwnerWindowFor(nullptr));
    box.setText(QString::fromUtf8(pTitle ? pTitle : ""));
    box.setInformativeText(QString::fromUtf8(pMessage ? pMessage : ""));
    if (flags & QV_MB_CRITICAL)
        box.setIcon(QMessageBox::Critical);
    else if (flags & QV_MB_WARNING)
        box.setIcon(QMessageBox::Warning);
    else if (flags & QV_MB_INFORMATIONAL)
        box.setIcon(QMessageBox::Information);
    else
        box.setIcon(QMessageBox::Warning);

    QV_MESSAGE_BUTTON buttons[3];
    int count = pOptions ? QV_GetMessageBoxButtons(*pOptions, flags, buttons) : 0;
    QPushButton* made[3] = {};
    for (int i = 0; i < count; ++i)
        // By role, so that the box orders them as the desktop's own boxes do.
        made[i] = box.addButton(QString::fromUtf8(buttons[i].text.GetString()), QMessageBox::ButtonRole(QV_MessageButtonRole(buttons[i].result)));
    for (int i = 0; i < count; ++i)
        made[i]->setProperty("mivoraButtonIndex", i);
    if (count > 0)
        box.setDefaultButton(made[0]);
    if (count == 0)
        box.setStandardButtons(QMessageBox::Ok);
    const bool noYesSet = (flags & (QV_MB_OK | QV_MB_OK_CANCEL | QV_MB_RETRY_CANCEL)) == 0 && (flags & QV_MB_NO_YES);
    if ((flags & QV_MB_ESCAPE_FIRST) && noYesSet && count >= 2) {
        box.setEscapeButton(made[0]);
        box.setDefaultButton(made[1]);
    }
    box.exec();

    uint64_t result = QV_RESULT_OK;
    QAbstractButton* clicked = box.clickedButton();
    for (int i = 0; i < count; ++i)
        if (clicked && clicked == made[i])
            result = buttons[i].result;
    if (pOptions)
        pOptions->Complete(result);
    return result;
}
