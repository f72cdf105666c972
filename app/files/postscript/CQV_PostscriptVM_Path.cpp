/*
 * Builds a path point by point: MoveTo starts a sub-path, LineTo and CurveTo extend the open one,
 * and Close only sets a flag, so the sub-path that must follow a closed one is made later, by the
 * next segment. m_OpenSubPath does not own its target, it points at an element of m_SubPaths.
 */
#include "app/files/postscript/CQV_PostscriptVM_Path.h"

void CQV_PostscriptVM_Path::Clear()
{
    m_SubPaths.clear();
    m_OpenSubPath = nullptr;
    m_nPointCount = 0;
}

void CQV_PostscriptVM_Path::MoveTo(double x, double y)
{
    m_SubPaths.push_back(std::make_unique<CQV_PostscriptVM_SubPath>());
    // The sub-path lives on the heap, so this pointer stays good when the vector grows and moves
    // its elements.
    m_OpenSubPath = m_SubPaths.back().get();
    m_OpenSubPath->m_Points.push_back({x, y, false});
    ++m_nPointCount;
}

void CQV_PostscriptVM_Path::ContinueAfterClose()
{
    // After closepath, drawing on begins a new sub-path at the closed one's start.
    if (m_OpenSubPath && m_OpenSubPath->m_Closed && !m_OpenSubPath->m_Points.empty()) {
        const CQV_PostscriptVM_PathPoint start = m_OpenSubPath->m_Points.front();
        MoveTo(start.x, start.y);
    }
}

void CQV_PostscriptVM_Path::LineTo(double x, double y)
{
    if (!m_OpenSubPath)
        return;
    // This may put a new sub-path in m_OpenSubPath, so the pointer is used only afterwards.
    ContinueAfterClose();
    m_OpenSubPath->m_Points.push_back({x, y, false});
    ++m_nPointCount;
}

void CQV_PostscriptVM_Path::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    if (!m_OpenSubPath)
        return;
    ContinueAfterClose();
    m_OpenSubPath->m_Points.push_back({x1, y1, true});
    m_OpenSubPath->m_Points.push_back({x2, y2, true});
    m_OpenSubPath->m_Points.push_back({x3, y3, false});
    m_nPointCount += 3;
}

void CQV_PostscriptVM_Path::Close()
{
    if (m_OpenSubPath)
        m_OpenSubPath->m_Closed = true;
}

void CQV_PostscriptVM_Path::CopyTo(CQV_PostscriptVM_Path& target) const
{
    // Clear on the target would destroy the source here, so a copy onto itself only drops the open
    // sub-path.
    if (&target == this) {
        target.m_OpenSubPath = nullptr;
        return;
    }
    target.Clear();
    target.m_SubPaths.reserve(m_SubPaths.size());
    for (const auto& pSubPath : m_SubPaths)
        target.m_SubPaths.push_back(std::make_unique<CQV_PostscriptVM_SubPath>(*pSubPath));
    target.m_nPointCount = m_nPointCount;
}

const CQV_PostscriptVM_PathPoint* CQV_PostscriptVM_Path::LastPoint() const
{
    if (!m_OpenSubPath || m_OpenSubPath->m_Points.empty())
        return nullptr;
    return &m_OpenSubPath->m_Points.back();
}
