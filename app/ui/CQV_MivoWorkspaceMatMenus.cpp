// The workspace's part of the mat's context menus.

#include "app/document/CQV_MivoData.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"

void CQV_MivoWorkspaceUI::TickUnitItems(CQV_Menu* pMenu)
{
    if (!pMenu)
        return;
    // Document units: 0 inches, 1 millimetres, 2 centimetres.
    const struct {
        uint64_t id;
        int32_t units;
    } items[] = {{QV_FourCC("mRu1"), 0}, {QV_FourCC("mRu3"), 1}, {QV_FourCC("mRu2"), 2}};
    CQV_MivoData* document = GetCurrentData();
    for (const auto& item : items) {
        pMenu->CheckMenuItem(item.id, false, document && document->m_Units == item.units);
        pMenu->EnableMenuItem(item.id, false, document != nullptr);
    }
}
