/*
 * Shows the warning modally and ends it with the pressed button's own command code, which Run
 * returns to its caller.
 */
#include "app/ui/printcut/CQV_MivoRegMarksOutBoundsDialog.h"

int64_t CQV_MivoRegMarksOutBoundsDialog::Run()
{
    return DoModal(QV_GetAppInstance(), kController, nullptr, kParameter, nullptr);
}

int CQV_MivoRegMarksOutBoundsDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("ok  ") || command == QV_FourCC("not!")) {
        EndDialog(int64_t(command));
        return 1;
    }
    return 0;
}
