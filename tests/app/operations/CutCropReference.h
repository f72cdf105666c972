#pragma once
// Reader of data/cutcrop_reference.txt (written by make_cutcrop_fixtures.py with
// python3-shapely): polygons with reference areas and lengths of their crops and cuts.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/operations/OpsTestUtil.h"
#include "tests/support/TestPaths.h"

namespace opstest {

struct CutCropCase {
    std::string kind;  // "crop", "knife" or "knife_small" (shapes under 0.1 unit)
    std::string name;
    std::vector<std::vector<CQV_Point<double>>> rings;
    double rect[4] = {0, 0, 0, 0};
    double line[4] = {0, 0, 0, 0};
    double inter = 0, outline = 0;
    std::vector<double> parts;

    // A shape holding the rings as closed polygons.
    CQV_MivoObjectShape* Shape() const
    {
        auto* s = new CQV_MivoObjectShape();
        for (const auto& ring : rings) {
            s->m_PathList.MoveTo(2, ring[0].x, ring[0].y);
            for (size_t i = 1; i < ring.size(); ++i)
                s->m_PathList.LineTo(ring[i].x, ring[i].y);
            s->m_PathList.EndPath(1);
        }
        s->SetName(name.c_str());
        s->m_PathList.RecomputeBounds();
        s->OnPathsChanged();
        return s;
    }
};

inline std::vector<CutCropCase> LoadCutCropCases()
{
    std::vector<CutCropCase> out;
    std::ifstream in(std::string(MIVORA_TEST_DATA) + "/cutcrop_reference.txt");
    std::string line;
    CutCropCase c;
    while (std::getline(in, line)) {
        std::istringstream ss(line);
        std::string key;
        ss >> key;
        if (key == "crop" || key == "knife" || key == "knife_small") {
            c = CutCropCase();
            c.kind = key;
            ss >> c.name;
        } else if (key == "poly") {
            std::vector<CQV_Point<double>> ring;
            double x, y;
            while (ss >> x >> y)
                ring.emplace_back(x, y);
            c.rings.push_back(ring);
        } else if (key == "rect") {
            ss >> c.rect[0] >> c.rect[1] >> c.rect[2] >> c.rect[3];
        } else if (key == "line") {
            ss >> c.line[0] >> c.line[1] >> c.line[2] >> c.line[3];
        } else if (key == "inter") {
            ss >> c.inter;
        } else if (key == "outline") {
            ss >> c.outline;
        } else if (key == "parts") {
            double a;
            while (ss >> a)
                c.parts.push_back(a);
        } else if (key == "end") {
            out.push_back(c);
        }
    }
    return out;
}

// Total length of every sub-path of the object and its descendants (polygon of lines
// and sampled cubics, open as they are).
inline double OutlineLength(const CQV_MivoObject* o)
{
    double len = 0;
    for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths()) {
        const auto pts = Polygon(sp);
        for (size_t i = 1; i < pts.size(); ++i)
            len += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    }
    for (const CQV_MivoObject* c : o->m_Children)
        len += OutlineLength(c);
    return len;
}

// Net area of the object and its descendants.
inline double TotalNetArea(const CQV_MivoObject* o)
{
    double a = NetArea(o);
    for (const CQV_MivoObject* c : o->m_Children)
        a += TotalNetArea(c);
    return a;
}

// Net area with the coordinates taken relative to (off, off), so that far-out shapes
// are measured as precisely as those at the origin.
inline double AreaAround(const CQV_MivoObject* o, double off)
{
    double a = 0;
    std::vector<const CQV_MivoObject*> stack{o};
    while (!stack.empty()) {
        const CQV_MivoObject* x = stack.back();
        stack.pop_back();
        stack.insert(stack.end(), x->m_Children.begin(), x->m_Children.end());
        for (const CQV_MivoSubPath* sp : x->m_PathList.SubPaths()) {
            const auto pts = Polygon(sp);
            for (size_t i = 0; i < pts.size(); ++i) {
                const auto& p = pts[i];
                const auto& q = pts[(i + 1) % pts.size()];
                a += ((p.x - off) * (q.y - off) - (q.x - off) * (p.y - off)) / 2;
            }
        }
    }
    return std::fabs(a);
}

}  // namespace opstest
