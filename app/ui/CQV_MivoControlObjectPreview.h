#pragma once
// A control that shows a list of objects fitted into its frame. Stand-in until
// the preview controls exist: it draws through the image view's picture.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/document/CQV_MivoObjectPreview.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQV_ControlImage.h"

class CQV_MivoControlObjectPreview : public CQV_ControlImage {
public:
    // Draws the objects over white; null (or an empty list) clears the preview.
    void Draw(const std::vector<CQV_MivoObject*>* pObjects, uint64_t flags)
    {
        m_List.Clear();
        // Groups give their members, so the fit is taken from what is drawn.
        if (pObjects)
            Mivo_CollectPreviewObjectList(m_List, *pObjects, false);
        long w = 0, h = 0;
        m_Context.GetSize(&w, &h);
        if (w <= 0 || h <= 0) {
            QV_RECT client;
            GetClientRect(&client);
            m_Context.Create(std::max<long>(1, long(client.Width())), std::max<long>(1, long(client.Height())), 32);
            m_Context.GetSize(&w, &h);
        }
        m_Context.FillAll(0xFFFFFFFFu);
        if (!m_List.m_Objects.empty() && m_Context.GetCGContext()) {
            CQV_MivoGfxContext gfx;
            if (gfx.Create(w, h, QV_GFX_KIND_VIEW_ARGB, m_Context.GetCGContext()))
                m_List.Draw(gfx, CQV_Rect<long>(4, 4, std::max(5L, w - 4), std::max(5L, h - 4)), flags);
        }
        ShowContext();
    }

    CQV_MivoObjectPreview m_List;
};
