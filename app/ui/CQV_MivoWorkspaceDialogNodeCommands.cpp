// The node conversion codes that reach the main window's command table.

#include "app/ui/CQV_MivoWorkspaceDialog.h"

void CQV_MivoWorkspaceDialog::RunLogicCommand(uint64_t command)
{
    if (command == QV_FourCC("mN2C"))
        ApplyNodeOperation1();
    else if (command == QV_FourCC("mN2P"))
        ApplyNodeOperation0();
    else if (command == QV_FourCC("mN2S"))
        ApplyNodeOperation2();
    else if (command == QV_FourCC("mN2E"))
        ApplyNodeOperation3();
}
