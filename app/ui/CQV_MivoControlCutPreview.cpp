/*
 * Narrows the preview's object list by tool or pen action, and keeps the zoom and update state of
 * the preview control. Changes end in Redraw, except for SetupForCutter and a SetData without
 * redraw, which only store their pointer.
 */
#include "app/ui/CQV_MivoControlCutPreview.h"

#include <algorithm>

#include "app/document/CQV_MivoObject.h"
#include "app/ui/CQV_MivoControlCutPreviewData.h"

namespace {
// Zoom never leaves these bounds, however often the buttons are pressed.
constexpr double kCutPreviewMinZoom = 0.05;
constexpr double kCutPreviewMaxZoom = 40.0;
} // namespace

void CQV_MivoControlCutPreviewData::KeepTool(int64_t tool)
{
    // Null entries go too; the two pen filters below dereference every entry and need a list
    // without them.
    std::erase_if(m_Objects, [tool](const CQV_MivoObject* o) { return !o || o->m_Tool != tool; });
}

void CQV_MivoControlCutPreviewData::KeepPenObjects()
{
    std::erase_if(m_Objects, [](const CQV_MivoObject* o) {
        int32_t action = 0;
        o->GetCutDrawType(action);
        // Actions 4 and above 5 pass this filter and DropPenObjects alike; only action 1 is
        // exclusive to the pen.
        return !(action == 1 || action == 4 || action > 5);
    });
}

void CQV_MivoControlCutPreviewData::DropPenObjects()
{
    std::erase_if(m_Objects, [](const CQV_MivoObject* o) {
        int32_t action = 0;
        o->GetCutDrawType(action);
        return action == 1;
    });
}

void CQV_MivoControlCutPreview::SetData(CQV_MivoControlCutPreviewData* pData, bool redraw)
{
    m_pData = pData;
    if (redraw)
        Update(0);
}

void CQV_MivoControlCutPreview::SetupForCutter(CQV_MivoCutter* pCutter)
{
    m_pCutter = pCutter;
}

void CQV_MivoControlCutPreview::Update(int64_t flags)
{
    ++m_nUpdates;
    m_nLastFlags = flags;
    if (flags & kUpdateFit)
        m_fZoom = 1.0;
    Redraw();
}

void CQV_MivoControlCutPreview::Zoom(int mode, double, double step)
{
    m_nZoomMode = mode;
    switch (mode) {
    case kZoomIn: m_fZoom *= 1.0 + step; break;
    // Dividing undoes a zoom in by the same step: with 0.25, 1.0 becomes 1.25 and then 1.0 again.
    case kZoomOut: m_fZoom /= 1.0 + step; break;
    default: m_fZoom = 1.0; break;
    }
    m_fZoom = std::clamp(m_fZoom, kCutPreviewMinZoom, kCutPreviewMaxZoom);
    Redraw();
}
