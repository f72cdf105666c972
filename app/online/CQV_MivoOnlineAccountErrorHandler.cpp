#include "app/online/CQV_MivoOnlineAccountErrorHandler.h"

#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQVNS_MainThread.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

unsigned long CQV_MivoOnlineAccountErrorHandler::StatusTextId(long status)
{
    switch (status) {
    case 0:
        return 0;
    case 1:
        return 3065;
    case 5:
        return 3118;
    case 6:
        return 3120;
    case 7:
        return 3178;
    case 9:
        return 3139;
    default:
        return 3177;
    }
}

CQV_String CQV_MivoOnlineAccountErrorHandler::StatusText(long status)
{
    const unsigned long textId = StatusTextId(status);
    CQV_String text;
    if (textId == 3177)
        text.Format(CQV_String(textId).GetString(), static_cast<int>(status));
    else if (textId)
        text = CQV_String(textId);
    return text;
}

void CQV_MivoOnlineAccountErrorHandler::ReportStatus(long status, bool post)
{
    if (post)
        QV_PostToMainThread([this, life = GetLifeToken(), status] {
            if (!life.expired())
                ShowStatus(status);
        });
    else
        ShowStatus(status);
}

void CQV_MivoOnlineAccountErrorHandler::ShowStatus(long status)
{
    if (status == 0) {
        OnSuccess();
    } else {
        const CQV_String text = StatusText(status);
        CQV_MessageBoxOptions box(GetParentWindow(), QV_MB_OK, nullptr, nullptr);
        box.Show(CQV_String(10000UL).GetString(), text.GetString());
    }
    m_ResultEvent.Fire(status);
}

void CQV_MivoOnlineAccountErrorHandler::RequestLogin(bool post)
{
    if (post)
        QV_PostToMainThread([this, life = GetLifeToken()] {
            if (!life.expired())
                OnLoginRequired();
        });
    else
        OnLoginRequired();
}
