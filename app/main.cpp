#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/CQV_MivoAppDelegate.h"
#include "app/ui/Mivo_StartupHooks.h"
#include "platform/QV_Application.h"
#include "platform/QV_System.h"

int main(int argc, char** argv)
{
    QV_KeepFreedMemoryForReuse();
    Mivo_InstallHooks();
    int status = 0;
    {
        CQV_MivoAppDelegate delegate;
        status = QV_RunApplication(argc, argv, &delegate);
    }
    // Undo data of documents still open at exit stays for the recovery at the next start.
    Mivo_CleanUndoFolders();
    return status;
}
