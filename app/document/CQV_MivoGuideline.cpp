/*
 * Keeps a page's guides in two owning lists, chosen by the guide's type when it is added and again
 * when it is deleted. A guide's type must therefore stay the same while it is in a list. Each
 * deletion also drops the dragged pointer if it refers to a guide about to be destroyed.
 */
#include "app/document/CQV_MivoGuideline.h"

#include <cmath>

namespace {

CQV_MivoGuideline* GuidelineNear(const CQV_MivoGuidelineVector& list, double at, double zoom, bool vertical)
{
    const double scale = 96.0 * zoom;
    // Compared in pixels, so the reach in inches shrinks as the zoom grows. At zoom 1 a guide 0.02
    // inch away is 1.92 pixels off and matches; at zoom 2 it is 3.84 off and doesn't. The earliest
    // added match wins, even if a later one is nearer.
    for (const CQV_MivoGuideline& g : list)
        if (std::fabs((vertical ? g.m_fX : g.m_fY) * scale - at * scale) < 2.0)
            return const_cast<CQV_MivoGuideline*>(&g);
    return nullptr;
}

CQV_MivoGuideline* GuidelineAt(const CQV_MivoGuidelineVector& list, int64_t index)
{
    if (index < 0 || index >= int64_t(list.size()))
        return nullptr;
    return const_cast<CQV_MivoGuideline*>(&list[size_t(index)]);
}

} // namespace

bool CQV_MivoGuidelineList::Add(CQV_MivoGuideline* guide)
{
    if (!guide)
        return false;
    (guide->m_nType == 0 ? m_vHorizontal : m_vVertical).push_back(guide);
    return true;
}

bool CQV_MivoGuidelineList::Delete(CQV_MivoGuideline* guide)
{
    if (!guide)
        return false;
    CQV_MivoGuidelineVector& list = guide->m_nType == 0 ? m_vHorizontal : m_vVertical;
    const int64_t at = list.IndexOf(guide);
    if (at < 0)
        return false;
    // Must come before the erase, which destroys the guide and would leave this pointer dangling.
    if (m_pDragged == guide)
        m_pDragged = nullptr;
    list.erase(list.begin() + at);
    return true;
}

void CQV_MivoGuidelineList::DeleteAllHorizontal()
{
    if (m_pDragged && m_vHorizontal.IndexOf(m_pDragged) >= 0)
        m_pDragged = nullptr;
    m_vHorizontal.clear();
}

void CQV_MivoGuidelineList::DeleteAllVertical()
{
    if (m_pDragged && m_vVertical.IndexOf(m_pDragged) >= 0)
        m_pDragged = nullptr;
    m_vVertical.clear();
}

void CQV_MivoGuidelineList::DeleteAll()
{
    DeleteAllHorizontal();
    DeleteAllVertical();
}

CQV_MivoGuideline* CQV_MivoGuidelineList::FindHorizontal(double y, double zoom) const
{
    return GuidelineNear(m_vHorizontal, y, zoom, false);
}

CQV_MivoGuideline* CQV_MivoGuidelineList::FindVertical(double x, double zoom) const
{
    return GuidelineNear(m_vVertical, x, zoom, true);
}

CQV_MivoGuideline* CQV_MivoGuidelineList::GetHorizontal(int64_t index) const { return GuidelineAt(m_vHorizontal, index); }

CQV_MivoGuideline* CQV_MivoGuidelineList::GetVertical(int64_t index) const { return GuidelineAt(m_vVertical, index); }

void CQV_MivoGuidelineList::SetLockedAll(bool locked)
{
    for (CQV_MivoGuideline& g : m_vHorizontal)
        g.m_bLocked = locked;
    for (CQV_MivoGuideline& g : m_vVertical)
        g.m_bLocked = locked;
}
