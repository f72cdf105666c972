#pragma once
// The snapping rules of a live transform over a page's snap guides (sides and centres
// of other objects), grid lines and guide lines, all in 1/96 inch.

#include <cstdint>
#include <vector>

#include "app/document/CQV_MivoSnapGuides.h"
#include "toolkit/core/CQV_Point.h"

class CQV_MivoGfxContext;
class CQV_MivoSelection;

// A snap line: a side or centre of an object, or a grid or guide position.
using QV_SNAP_LINE = SNAP_GUIDE;

// What each feature snapped to, or null.
struct QV_SNAP_RESULT {
    const SNAP_GUIDE* left = nullptr;
    const SNAP_GUIDE* centerX = nullptr;
    const SNAP_GUIDE* right = nullptr;
    const SNAP_GUIDE* top = nullptr;
    const SNAP_GUIDE* centerY = nullptr;
    const SNAP_GUIDE* bottom = nullptr;
};

// Feature flags of a snap query.
enum : unsigned {
    QV_SNAP_LEFT = 1,
    QV_SNAP_TOP = 2,
    QV_SNAP_RIGHT = 4,
    QV_SNAP_BOTTOM = 8,
    QV_SNAP_EXACT = 256,
};

class CQV_MivoSnapContext {
public:
    CQV_MivoSnapContext();

    // Guides in inches: vertical guides give x, horizontal ones y.
    void SetGuides(std::vector<double> verticalX, std::vector<double> horizontalY);
    // A line joins the page's lines, which stay sorted by position.
    static void InsertVerticalLine(SNAP_GUIDES& lines, const QV_SNAP_LINE& line) { lines.InsertVerticalGuide(line); }
    static void InsertHorizontalLine(SNAP_GUIDES& lines, const QV_SNAP_LINE& line)
    {
        lines.InsertHorizontalGuide(line);
    }
    // The nearest line within the tolerance, or null.
    const SNAP_GUIDE* FindNearestLine(const SNAP_GUIDE_LIST& list, int64_t position, int64_t tolerance) const;
    // Rectangle in 1/96 inch; returns how many features snapped. Grid first, then
    // guide lines, then the snap guides of other objects (a page's store, or none).
    int FindSnaps(const SNAP_GUIDES* guides, const CQV_Rect<double>& rect, unsigned features,
                  QV_SNAP_RESULT* result);
    // Strokes the lines of a result in blue (document units on the context) and gives
    // their extent; returns how many were drawn.
    int DrawSnapLines(const CQV_MivoSelection& selection, const QV_SNAP_RESULT& result, CQV_MivoGfxContext& context,
                      CQV_Rect<double>* extent) const;

    // The program's options, which the settings fill.
    QV_SNAP_OPTIONS& m_Options = Mivo_GetSnapOptions();

private:
    bool SnapToGrid(const CQV_Rect<double>& r, unsigned features, int64_t t, QV_SNAP_RESULT* result);
    bool SnapToGuides(const CQV_Rect<double>& r, unsigned features, int64_t t, QV_SNAP_RESULT* result);

    // What a grid or guide line snap points at, flagged as not an object's.
    SNAP_GUIDE m_ScratchVertical;
    SNAP_GUIDE m_ScratchHorizontal;
    std::vector<double> m_GuidesX;
    std::vector<double> m_GuidesY;
};


