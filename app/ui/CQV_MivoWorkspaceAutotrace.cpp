// The workspace's auto-trace command: the dialog runs modally and puts its
// result on the current page itself before the run ends.

#include "app/ui/trace/CQV_MivoAutotrace4Dialog.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"

int64_t CQV_MivoWorkspaceUI::RunAutoTrace()
{
    auto* dialog = new CQV_MivoAutotrace4Dialog(this);
    const int64_t code = dialog->DoModal(GetAppInstance(), CQV_MivoAutotrace4Dialog::kControllerClass,
                                         GetParentWindow(), CQV_MivoAutotrace4Dialog::kDialogNumber, nullptr);
    QV_DeleteDialog(dialog);
    return code;
}
