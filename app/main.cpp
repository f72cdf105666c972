#include "app/geometry/operations/CQV_MivoObjectUtilsHooks.h"
#include "platform/QV_Application.h"

int main(int argc, char** argv)
{
    Mivo_InstallGeometryHooks();
    return QV_RunApplication(argc, argv);
}
