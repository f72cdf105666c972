/*
 * Shows the shortcut warning as a modal dialog and stores the user's choice in the application
 * settings. The stored flag is the opposite of the tick, and the next call reads it before
 * building a dialog.
 */
#include "app/ui/shell/CQV_MivoShortcutWarningDialog.h"

#include "app/library/CQV_MivoMyLibraryAddFolderDialog.h"
#include "app/ui/host/CQV_MivoAppSettings.h"

bool CQV_MivoShortcutWarningDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("cDon"), &m_checkDontShow);
    return true;
}

int CQV_MivoShortcutWarningDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command != QV_FourCC("ok  "))
        return 0;
    Mivo_GetAppSettings().m_bShortcutWarn = !m_checkDontShow.GetCheck();
    EndDialog(int64_t(command));
    return 1;
}

bool Mivo_ShowShortcutWarning(void* pParent)
{
    if (!Mivo_GetAppSettings().m_bShortcutWarn)
        return false;
    CQV_MivoShortcutWarningDialog dialog;
    dialog.DoModal(QV_GetAppInstance(), CQV_MivoShortcutWarningDialog::kControllerClass, pParent,
                   CQV_MivoShortcutWarningDialog::kDialogNumber, nullptr);
    // Tells that the dialog was shown, not which way it was closed.
    return true;
}

void Mivo_InstallShortcutWarning()
{
    // The lambda drops the bool answer.
    g_MivoShortcutWarningHook = [](void* pParent) { Mivo_ShowShortcutWarning(pParent); };
}
