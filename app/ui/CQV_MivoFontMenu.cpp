/*
 * Builds the font menu and paints its rows. Fill makes the previews and the menu items from one
 * vector in the same order, so row i, preview i and id 7000 + i mean the same font, and DrawItem
 * can find its preview from the row index alone.
 */
#include "app/ui/CQV_MivoFontMenu.h"

#include "app/ui/host/CQV_MivoAppSettings.h"

void CQV_MivoFontMenu::Clear()
{
    RemoveAllMenuItems();
    m_Previews.Clear();
}

void CQV_MivoFontMenu::Fill(const std::vector<CQV_MivoFontRef*>& fonts)
{
    m_Previews.Build(fonts);
    m_nFirstId = kFirstFontId;
    const bool drawn = Mivo_GetAppSettings().m_bShowFontMenuSample;
    for (size_t i = 0; i < fonts.size(); ++i) {
        const CQV_MivoFontRef* font = fonts[i];
        // A null font or name still gets an item, with an empty title, so later ids keep matching
        // their list positions.
        const char* name = font && font->m_Name.GetString() ? font->m_Name.GetString() : "";
        AppendMenuText(uint64_t(m_nFirstId + int64_t(i)), name, 0, 0, 0, drawn);
    }
}

void CQV_MivoFontMenu::SetOwnerDraw()
{
    SetDrawHandler(
        [](QV_MENU_ITEM_DRAW_INFO* pInfo, void* pThis) { static_cast<CQV_MivoFontMenu*>(pThis)->DrawItem(pInfo); },
        this);
}

void CQV_MivoFontMenu::DrawItem(QV_MENU_ITEM_DRAW_INFO* pInfo)
{
    CQV_MivoFontPreviewEntry* entry = pInfo ? m_Previews.GetAt(pInfo->index) : nullptr;
    if (!entry || !entry->m_pFont || !pInfo->pContext)
        return;
    const int64_t* r = pInfo->rect;
    // The fraction of the name's extent is dropped: with a left edge of 10 and 80.7 returned, the
    // sample starts at 10 + 80 + 16 = 106.
    const double name = CQV_MivoFontPreviewList::DrawMenuName(*entry, pInfo->pContext, r, pInfo->highlighted);
    // The sample follows the name, 6 below the row's top and 2 above its bottom.
    const int64_t sample[4] = {r[0] + int64_t(name) + 16, r[1] + 6, r[2], r[3] - 2};
    m_Previews.DrawPreview(entry, pInfo->pContext, sample,
                           CQV_MivoFontPreviewList::kPreviewMarker |
                               (pInfo->highlighted ? CQV_MivoFontPreviewList::kPreviewHighlight : 0),
                           nullptr);
}
