// The current path of a PostScript graphics state: sub-paths of points in device
// space (1/72 inch, y up), each point flagged when it is a Bezier control point.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct CQV_PostscriptVM_PathPoint {
    double x = 0.0;
    double y = 0.0;
    bool m_IsControl = false;
};

// Start point, then per segment one on-curve point (a line) or two control points
// and one on-curve point (a cubic curve).
class CQV_PostscriptVM_SubPath {
public:
    std::vector<CQV_PostscriptVM_PathPoint> m_Points;
    bool m_Closed = false;
};

class CQV_PostscriptVM_Path {
public:
    CQV_PostscriptVM_Path() = default;
    ~CQV_PostscriptVM_Path() { Clear(); }
    CQV_PostscriptVM_Path(const CQV_PostscriptVM_Path&) = delete;
    CQV_PostscriptVM_Path& operator=(const CQV_PostscriptVM_Path&) = delete;

    // Empties the path and forgets the open sub-path; the compound counter stays.
    void Clear();
    // Always begins a new sub-path and makes it the open one.
    void MoveTo(double x, double y);
    // Extend the open sub-path; nothing without one.
    void LineTo(double x, double y);
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    // Marks the open sub-path closed; a later segment begins a new sub-path at its
    // start, as after closepath the current point is the start.
    void Close();
    // Deep copy into the target, which is left without an open sub-path.
    void CopyTo(CQV_PostscriptVM_Path& target) const;
    // The last point of the open sub-path, or null.
    const CQV_PostscriptVM_PathPoint* LastPoint() const;
    void BeginCompound() { m_CompoundCount = 1; }
    void EndCompound() { m_CompoundCount = 0; }

    int64_t GetSubPathCount() const { return static_cast<int64_t>(m_SubPaths.size()); }
    int64_t GetPointCount() const { return m_nPointCount; }

    std::vector<std::unique_ptr<CQV_PostscriptVM_SubPath>> m_SubPaths;
    int64_t m_CompoundCount = 0;
    CQV_PostscriptVM_SubPath* m_OpenSubPath = nullptr;

private:
    void ContinueAfterClose();
    // Kept up to date so that the interpreter can cap a path cheaply.
    int64_t m_nPointCount = 0;
};
