/*
 * Keeps a list built from the caller's objects and paints it over a grid into the control's
 * surface. Draw takes a new vector and flags and paints at once, while OnResize paints the same
 * list again with the flags Draw stored. The size and position queries read the caller's vector
 * and not the list, so that vector must stay alive between calls.
 */
#include "app/ui/effects/CQV_MivoControlObjectPreview.h"

#include <algorithm>
#include <cmath>

#include "app/bridges/CQV_MivoPreviewViews.h"
#include "app/ui/effects/CQV_MivoPreviewSurface_p.h"
#include "app/document/CQV_MivoObject.h"

namespace {

constexpr uint32_t kObjectPreviewWhite = 0xFFFFFF;
constexpr uint32_t kObjectPreviewGrid = 0xEEEEEE;

}  // namespace

bool CQV_MivoControlObjectPreview::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachObjectPreviewView(this, view);
}

// Bits above the lowest two are ignored. Flags 0 give 0x20205, 1 gives 0x203C5, 2 gives 0x20007
// and 3 gives 0x201C7.
uint64_t CQV_MivoControlObjectPreview::DrawFlagsFor(long flags)
{
    return ((flags & 1) ? 0x1C5u : 0x5u) | ((flags & 2) ? 0x20002u : 0x20200u);
}

// The height loses the same margin, taken from the width. For 210 x 110 the margin is 10.5 and the
// inset 10, so the result runs from (10, 10) to (199, 99).
CQV_Rect<long> CQV_MivoControlObjectPreview::FittingRect(long width, long height)
{
    const double m = 0.05 * double(width);
    const double inset = std::trunc(m);
    return CQV_Rect<long>(long(inset), long(inset), long(double(width) - 2 * m + inset),
                          long(double(height) - 2 * m + inset));
}

bool CQV_MivoControlObjectPreview::Draw(const std::vector<CQV_MivoObject*>* pObjects, long flags)
{
    m_nDrawFlags = flags;
    if (MatchClientSize())
        m_Surface.SetFillRule(0);
    // Appended, not replaced: owners empty the list with null first.
    if (pObjects)
        Mivo_CollectPreviewObjectList(m_List, *pObjects, false);
    else
        m_List.Clear();
    // Set even without a surface, so that a later OnResize can draw what was given here.
    m_pObjects = pObjects;
    if (!HasSurface())
        return true;
    m_Surface.Clear(kObjectPreviewWhite);
    m_Surface.SetLineWidth(1.0);
    DrawGrid();
    DrawObjects(flags);
    // Runs before Refresh, so what a subclass adds to the surface here is shown with the objects.
    OnAfterDraw();
    Refresh();
    return true;
}

void CQV_MivoControlObjectPreview::DrawGrid()
{
    Mivo_PreviewDrawGrid(m_Surface, m_nWidth, m_nHeight, kObjectPreviewGrid);
}

void CQV_MivoControlObjectPreview::DrawObjects(long flags)
{
    // The pointer only decides whether to draw; what is drawn comes from m_List.
    if (!m_pObjects)
        return;
    m_List.Draw(m_Surface, FittingRect(m_nWidth, m_nHeight), DrawFlagsFor(flags));
}

bool CQV_MivoControlObjectPreview::OnResize()
{
    MatchClientSize();
    if (!HasSurface())
        return false;
    m_Surface.Clear(kObjectPreviewWhite);
    m_Surface.SetLineWidth(1.0);
    DrawGrid();
    DrawObjects(m_nDrawFlags);
    return true;
}

void CQV_MivoControlObjectPreview::GetObjectsSize(double* pWidth, double* pHeight) const
{
    *pWidth = *pHeight = 1.0;
    if (m_pObjects && !m_pObjects->empty())
        Mivo_GetPreviewObjectsSize(*m_pObjects, pWidth, pHeight);
}

void CQV_MivoControlObjectPreview::GetObjectsPosition(double* pX, double* pY) const
{
    *pX = *pY = 0.0;
    if (m_pObjects)
        Mivo_GetPreviewObjectsPosition(*m_pObjects, pX, pY);
}
