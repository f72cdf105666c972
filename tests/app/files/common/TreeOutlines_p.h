#pragma once
// The outlines of an imported tree as polylines in document units, curves cut
// into short lines, for comparing with another program's reading of the same
// file; and a runner for the scripts that make that reading.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoSubPath.h"

struct TestOutline {
    bool closed = false;
    std::vector<std::pair<double, double>> points;
};

// Every sub-path of the tree's shapes; the tree's transforms are not applied
// (the importers under test leave them as identities, except for the y
// mirror of the embroidery folders, which mirrorY applies).
inline void CollectOutlines(const CQV_MivoObject& object, std::vector<TestOutline>& out, bool mirrorY = false)
{
    for (const CQV_MivoObject* child : object.m_Children)
        CollectOutlines(*child, out, mirrorY);
    const double sy = mirrorY ? -1.0 : 1.0;
    for (int64_t i = 0; i < object.m_PathList.GetSubPathCount(); ++i) {
        const CQV_MivoSubPath* sp = object.m_PathList.GetSubPath(i);
        const std::vector<CQV_MivoPoint*>& pts = sp->m_Points;
        if (pts.empty())
            continue;
        TestOutline o;
        o.closed = sp->IsClosed();
        const size_t n = pts.size();
        o.points.push_back({pts[0]->x, sy * pts[0]->y});
        size_t k = 1;
        while (k < n) {
            const CQV_MivoPoint* p = pts[k];
            if (!p->IsControlPoint()) {
                o.points.push_back({p->x, sy * p->y});
                ++k;
                continue;
            }
            // One or two control nodes, then the anchor that ends the curve (the
            // first one when a closed outline ends on a curve).
            std::vector<const CQV_MivoPoint*> c{pts[k - 1]};
            while (k < n && pts[k]->IsControlPoint())
                c.push_back(pts[k++]);
            const CQV_MivoPoint* end = k < n ? pts[k++] : (o.closed ? pts[0] : nullptr);
            if (!end)
                break;
            c.push_back(end);
            constexpr int kSteps = 32;
            for (int s = 1; s <= kSteps; ++s) {
                const double t = double(s) / kSteps, u = 1 - t;
                double x, y;
                if (c.size() == 4) {
                    x = u * u * u * c[0]->x + 3 * u * u * t * c[1]->x + 3 * u * t * t * c[2]->x + t * t * t * c[3]->x;
                    y = u * u * u * c[0]->y + 3 * u * u * t * c[1]->y + 3 * u * t * t * c[2]->y + t * t * t * c[3]->y;
                } else {
                    x = u * u * c[0]->x + 2 * u * t * c[1]->x + t * t * c.back()->x;
                    y = u * u * c[0]->y + 2 * u * t * c[1]->y + t * t * c.back()->y;
                }
                o.points.push_back({x, sy * y});
            }
        }
        out.push_back(std::move(o));
    }
}

// One outline a line: "C" or "O", then the x y pairs.
inline bool WriteOutlines(const std::vector<TestOutline>& outlines, const std::string& path)
{
    std::ofstream f(path);
    f.precision(10);
    for (const TestOutline& o : outlines) {
        f << (o.closed ? 'C' : 'O');
        for (const auto& p : o.points)
            f << ' ' << p.first << ' ' << p.second;
        f << '\n';
    }
    return bool(f);
}

// The numbers on the first line a command prints.
inline bool ReadCommandNumbers(const std::string& command, std::vector<double>& out)
{
    out.clear();
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    std::string line;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        line += buffer;
        if (!line.empty() && line.back() == '\n')
            break;
    }
    while (std::fgets(buffer, sizeof buffer, pipe)) {
    }
    const int status = pclose(pipe);
    std::istringstream in(line);
    double v;
    while (in >> v)
        out.push_back(v);
    return status == 0 && !out.empty();
}

// The reference's contour counts, the two filled areas (the reference's
// first) and the largest distance between the outlines, against ours.
inline void ExpectContoursMatch(const std::vector<TestOutline>& outlines, const double* ref, double areaShare,
                                double distance)
{
    const auto closed = std::count_if(outlines.begin(), outlines.end(), [](const TestOutline& o) { return o.closed; });
    EXPECT_EQ(double(closed), ref[0]) << "closed contours";
    EXPECT_EQ(double(outlines.size() - size_t(closed)), ref[1]) << "open contours";
    EXPECT_NEAR(ref[3], ref[2], areaShare * ref[2] + 1.0) << "filled area";
    EXPECT_LE(ref[4], distance) << "largest distance between the outlines";
}
