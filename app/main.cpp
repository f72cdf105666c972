#include "app/files/CQV_MivoUndoFormatV5.h"
#include "app/geometry/operations/CQV_MivoObjectUtilsHooks.h"
#include "platform/QV_Application.h"
#include "toolkit/ui/CQV_ProgressHUD.h"

int main(int argc, char** argv)
{
    Mivo_InstallGeometryHooks();
    Mivo_RegisterUndoFormat();
    QV_InstallPleaseWaitWindow();
    return QV_RunApplication(argc, argv);
}
