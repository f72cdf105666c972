#pragma once
// Text > Font: one item per font of the list, ids counting up from 7000 in list order.
// With the "show font samples" option on, each item is drawn by the menu itself: the
// font's name, then a sample in the font.

#include <cstdint>
#include <vector>

#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoFontPreviewList.h"
#include "toolkit/ui/CQV_Menu.h"

class CQV_MivoWorkspaceHost;

class CQV_MivoFontMenu : public CQV_Menu {
public:
    static constexpr int64_t kFirstFontId = 7000;

    explicit CQV_MivoFontMenu(CQV_MivoWorkspaceHost* pWorkspace) : m_pWorkspace(pWorkspace) {}

    // Takes every item out and forgets the samples.
    virtual void Clear();
    // One item per font, titled with its display name; drawn by the menu when the
    // application shows font samples.
    virtual void Fill(const std::vector<CQV_MivoFontRef*>& fonts);
    // Items marked as drawn by the menu are drawn by DrawItem from here on.
    void SetOwnerDraw();
    // The item's font name at the left and its sample after it; nothing for an index
    // without a sample entry.
    void DrawItem(QV_MENU_ITEM_DRAW_INFO* pInfo);
    void OnDrawItem(QV_MENU_ITEM_DRAW_INFO* pInfo) override { DrawItem(pInfo); }

    int64_t GetFirstId() const { return m_nFirstId; }
    int64_t GetCount() const { return m_Previews.GetCount(); }

    CQV_MivoWorkspaceHost* m_pWorkspace;
    CQV_MivoFontPreviewList m_Previews;
    int64_t m_nFirstId = 0;
};
