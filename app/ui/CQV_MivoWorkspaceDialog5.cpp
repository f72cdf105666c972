#include "app/ui/CQV_MivoWorkspaceDialog5.h"

CQV_MivoWorkspaceDialog5::CQV_MivoWorkspaceDialog5() = default;

CQV_MivoWorkspaceDialog5::~CQV_MivoWorkspaceDialog5() = default;

bool CQV_MivoWorkspaceDialog5::OnInitDialog()
{
    return true;
}
