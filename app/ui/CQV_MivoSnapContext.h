#pragma once
// The snap lines of a page and the snapping rules of a live transform: sides and
// centres of other objects, grid lines and guides, all in 1/96 inch.

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/core/CQV_Point.h"

class CQV_MivoObject;
class CQV_MivoPage;
class CQV_MivoGfxContext;
class CQV_MivoSelection;

struct QV_SNAP_LINE {
    int64_t position = 0;  // x of a vertical line, y of a horizontal one
    int64_t from = 0;      // extent along the line's own direction
    int64_t to = 0;
    CQV_MivoObject* object = nullptr;
    int64_t flag = 0;
};

// What each feature snapped to, or null.
struct QV_SNAP_RESULT {
    const QV_SNAP_LINE* left = nullptr;
    const QV_SNAP_LINE* centerX = nullptr;
    const QV_SNAP_LINE* right = nullptr;
    const QV_SNAP_LINE* top = nullptr;
    const QV_SNAP_LINE* centerY = nullptr;
    const QV_SNAP_LINE* bottom = nullptr;
};

// Feature flags of a snap query.
enum : unsigned {
    QV_SNAP_LEFT = 1,
    QV_SNAP_TOP = 2,
    QV_SNAP_RIGHT = 4,
    QV_SNAP_BOTTOM = 8,
    QV_SNAP_EXACT = 256,
};

// The switches and measures of snapping; the mat fills them from the settings.
struct QV_SNAP_OPTIONS {
    bool bObjects = true;   // "snap_obj"
    bool bCenters = true;   // "snap_objc"
    bool bInside = false;   // "snap_objl": objects inside groups and layers
    bool bGrid = false;     // "snap_grid"
    bool bGuides = false;   // "snap_guide"
    double gridSpacing = 1.0;  // inches
    int64_t tolerance = 10;    // 1/96 inch
};

class CQV_MivoSnapContext {
public:
    CQV_MivoSnapContext();

    void Clear();
    // Adds the lines of every top-level object of the page; with skipSelected the
    // selected ones (the moving ones) give none.
    void Build(CQV_MivoPage* page, bool skipSelected);
    // Adds the lines of each object, selected or not.
    void AddObjects(const std::vector<CQV_MivoObject*>& objects);
    // Two sides each way, and the centre lines with bCenters; with bInside a
    // container gives its members' lines instead of its own.
    void AddObject(CQV_MivoObject* object, bool skipSelected);
    void InsertVerticalLine(const QV_SNAP_LINE& line);
    void InsertHorizontalLine(const QV_SNAP_LINE& line);
    // Guides in inches: vertical guides give x, horizontal ones y.
    void SetGuides(std::vector<double> verticalX, std::vector<double> horizontalY);
    // The nearest line within the tolerance, or null.
    const QV_SNAP_LINE* FindNearestLine(const std::vector<QV_SNAP_LINE>& list, int64_t position,
                                        int64_t tolerance) const;
    // Rectangle in 1/96 inch; returns how many features snapped. Grid first, then
    // guides, then the lines of other objects.
    int FindSnaps(const CQV_Rect<double>& rect, unsigned features, QV_SNAP_RESULT* result);
    // Strokes the lines of a result in blue (document units on the context) and gives
    // their extent; returns how many were drawn.
    int DrawSnapLines(const CQV_MivoSelection& selection, const QV_SNAP_RESULT& result, CQV_MivoGfxContext& context,
                      CQV_Rect<double>* extent) const;

    const std::vector<QV_SNAP_LINE>& GetVerticalLines() const { return m_Vertical; }
    const std::vector<QV_SNAP_LINE>& GetHorizontalLines() const { return m_Horizontal; }

    QV_SNAP_OPTIONS m_Options;

private:
    bool SnapToGrid(const CQV_Rect<double>& r, unsigned features, int64_t t, QV_SNAP_RESULT* result);
    bool SnapToGuides(const CQV_Rect<double>& r, unsigned features, int64_t t, QV_SNAP_RESULT* result);

    std::vector<QV_SNAP_LINE> m_Vertical;
    std::vector<QV_SNAP_LINE> m_Horizontal;
    QV_SNAP_LINE m_ScratchVertical;
    QV_SNAP_LINE m_ScratchHorizontal;
    std::vector<double> m_GuidesX;
    std::vector<double> m_GuidesY;
};


