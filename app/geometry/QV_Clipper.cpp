#include "app/geometry/QV_Clipper.h"

#include <algorithm>
#include <cmath>

using namespace ClipperLib;

bool QV_ClipperToInt(double v, double scale, cInt& out)
{
    const double s = v * scale;
    if (!std::isfinite(s) || std::fabs(s) > kQvClipperMaxCoordinate)
        return false;
    out = static_cast<cInt>(s >= 0 ? std::trunc(s + 0.5) : std::trunc(s - 0.5));
    return true;
}

bool QV_ClipperSimplify(const Paths& in, Paths& out)
{
    try {
        SimplifyPolygons(in, out, pftEvenOdd);
        return true;
    } catch (...) {
        out.clear();
        return false;
    }
}

bool QV_ClipperNormalize(const Paths& in, Paths& out)
{
    out.clear();
    try {
        Clipper c;
        c.AddPaths(in, ptSubject, true);
        c.Execute(ctUnion, out, pftEvenOdd, pftEvenOdd);
        return true;
    } catch (...) {
        out.clear();
        return false;
    }
}

bool QV_ClipperClean(Paths& paths, double distance)
{
    try {
        CleanPolygons(paths, distance);
        return true;
    } catch (...) {
        paths.clear();
        return false;
    }
}

bool QV_ClipperExecute(Clipper& clipper, ClipType type, PolyTree& out, PolyFillType fill)
{
    try {
        // The clipper also answers false when it was given no edge at all: that is an
        // empty result, not a failure.
        if (!clipper.Execute(type, out, fill, fill))
            out.Clear();
        return true;
    } catch (...) {
    }
    out.Clear();
    return false;
}

bool QV_ClipperExecuteOffset(ClipperOffset& offset, double delta, Paths& out)
{
    try {
        offset.Execute(out, delta);
        return true;
    } catch (...) {
        out.clear();
        return false;
    }
}

bool QV_ClipperExecuteOffset(ClipperOffset& offset, double delta, PolyTree& out)
{
    try {
        offset.Execute(out, delta);
        return true;
    } catch (...) {
        out.Clear();
        return false;
    }
}

bool QV_ClipperAddPaths(Clipper& clipper, const Paths& paths, PolyType type, bool closed)
{
    try {
        clipper.AddPaths(paths, type, closed);
        return true;
    } catch (...) {
        return false;
    }
}

bool QV_ClipperPolylineToPath(const std::vector<CQV_Point<double>>& points, Path& out)
{
    out.clear();
    auto add = [&out](const CQV_Point<double>& p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > kQvClipperMaxCoordinate ||
            std::fabs(p.y) > kQvClipperMaxCoordinate)
            return false;
        out.push_back(IntPoint(static_cast<cInt>(p.x), static_cast<cInt>(p.y)));
        return true;
    };
    for (const CQV_Point<double>& p : points)
        if (!add(p)) {
            out.clear();
            return false;
        }
    for (size_t i = points.size() >= 2 ? points.size() - 2 : 0; i >= 1 && i < points.size(); --i)
        add(points[i]);
    return !out.empty();
}

bool QV_ClipperPathBounds(const Path& path, cInt& minX, cInt& minY, cInt& maxX, cInt& maxY)
{
    minX = minY = maxX = maxY = 0;
    if (path.empty())
        return false;
    minX = maxX = path[0].X;
    minY = maxY = path[0].Y;
    for (const IntPoint& p : path) {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
    return true;
}

bool QV_ClipperPointInPaths(double x, double y, const Paths& paths)
{
    const double sx = x * kQvClipperScale, sy = y * kQvClipperScale;
    if (!std::isfinite(sx) || !std::isfinite(sy))
        return false;
    const double px = std::trunc(sx), py = std::trunc(sy);
    long crossings = 0;
    for (const Path& path : paths) {
        const size_t n = path.size();
        for (size_t i = 0; i < n; ++i) {
            const double x1 = static_cast<double>(path[i].X), y1 = static_cast<double>(path[i].Y);
            const double x2 = static_cast<double>(path[(i + 1) % n].X), y2 = static_cast<double>(path[(i + 1) % n].Y);
            if ((py >= y1 && py < y2) || (py >= y2 && py < y1)) {
                const double xe = x1 + (py - y1) * (x2 - x1) / (y2 - y1);
                if (px < xe)
                    ++crossings;
            }
        }
    }
    return (crossings & 1) != 0;
}
