#pragma once
// Shared helpers of the object-operation tests: small documents built from
// rectangles and circles, and measurements of results independent of the clipper.

#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoSubPath.h"

namespace opstest {

inline CQV_MivoObjectShape* Rect(double l, double t, double r, double b, const char* name = "Rect")
{
    auto* s = new CQV_MivoObjectShape();
    s->m_PathList.AddRect(CQV_Rect<double>(l, t, r, b));
    s->SetName(name);
    s->RecomputeBounds();
    return s;
}

inline CQV_MivoObjectShape* Circle(double cx, double cy, double radius, const char* name = "Circle")
{
    auto* s = new CQV_MivoObjectShape();
    s->m_PathList.AddCircle(CQV_Rect<double>(cx - radius, cy - radius, cx + radius, cy + radius));
    s->SetName(name);
    s->RecomputeBounds();
    return s;
}

// A star of that many points about the origin (radii 40 and 100), one closed outline:
// the many-point input of the budget tests.
inline CQV_MivoObjectShape* Star(int points)
{
    auto* s = new CQV_MivoObjectShape();
    s->m_PathList.MoveTo(2, 100, 0);
    for (int i = 1; i < points; ++i) {
        const double r = i % 2 ? 40.0 : 100.0, a = 2 * M_PI * i / points;
        s->m_PathList.LineTo(r * std::cos(a), r * std::sin(a));
    }
    s->m_PathList.EndPath(1);
    return s;
}

// A star of that many points about (cx, cy) with the two radii (each moved by up to
// `jitter`, the same every run), one closed outline: with a few hundred thousand long
// spikes, a shape whose crop the clipper's budget refuses.
inline CQV_MivoObjectShape* SpikyStar(int points, double cx, double cy, double inner, double outer,
                                      double jitter = 0)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> noise(-jitter, jitter);
    auto* s = new CQV_MivoObjectShape();
    for (int i = 0; i < points; ++i) {
        const double r = (i % 2 ? inner : outer) + (jitter > 0 ? noise(rng) : 0), a = 2 * M_PI * i / points;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            s->m_PathList.MoveTo(2, x, y);
        else
            s->m_PathList.LineTo(x, y);
    }
    s->m_PathList.EndPath(1);
    s->RecomputeBounds();
    return s;
}

// A star of points / 2 long spikes between 0.4 and 2 inches round (3.5, 3) inches,
// filled orange, and outlined as a new shape is or not outlined at all.
inline CQV_MivoObjectShape* FilledSpikyStar(int points, bool outlined)
{
    CQV_MivoObjectShape* star = SpikyStar(points, 3.5 * 96, 3.0 * 96, 0.4 * 96, 2.0 * 96);
    star->m_PathList.UpdateBounds();
    star->RecomputeBounds();
    star->SetFillType(1);
    star->SetFillColor(CQV_Color(0xE06030u));
    if (!outlined)
        star->SetStrokeType(0);
    return star;
}

// A closed outline of three nodes whose curve has its control points `far` units out, as a
// damaged or hostile file gives them: flattened, it would be a million points.
inline CQV_MivoObjectShape* FarCurve(double far)
{
    auto* s = new CQV_MivoObjectShape();
    s->m_PathList.MoveTo(2, 0, 0);
    s->m_PathList.LineTo(100, 0);
    s->m_PathList.CurveTo(far, far, -far, far, 0, 100);
    s->m_PathList.EndPath(1);
    s->RecomputeBounds();
    return s;
}

// A shape of closed polygons, one per ring of points, in document units.
inline std::unique_ptr<CQV_MivoObjectShape> ShapeFromRings(const std::vector<std::vector<CQV_Point<double>>>& rings)
{
    auto s = std::make_unique<CQV_MivoObjectShape>();
    for (const auto& r : rings) {
        s->m_PathList.MoveTo(0, r[0].x, r[0].y);
        for (size_t i = 1; i < r.size(); ++i)
            s->m_PathList.LineTo(r[i].x, r[i].y);
        s->m_PathList.EndPath(1);
    }
    s->RecomputeBounds();
    return s;
}

// A closed polygon of straight edges.
inline CQV_MivoObjectShape* PolygonShape(const std::vector<CQV_Point<double>>& pts, const char* name = "Poly")
{
    auto* s = new CQV_MivoObjectShape();
    s->m_PathList.BeginPath();
    s->m_PathList.MoveTo(2, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i)
        s->m_PathList.LineTo(pts[i].x, pts[i].y);
    s->m_PathList.EndPath(1);
    s->SetName(name);
    s->RecomputeBounds();
    return s;
}

// A heart of curves, 144 units wide, whose dip (144, 120) and tip (144, 216) lie on the
// line x = 144; its outline starts at the left lobe, or at the dip.
inline CQV_MivoObjectShape* Heart(bool fromTheLobe)
{
    auto* s = new CQV_MivoObjectShape();
    const double curves[4][6] = {{144, 72, 72, 72, 72, 120},
                                 {72, 160, 120, 180, 144, 216},
                                 {168, 180, 216, 160, 216, 120},
                                 {216, 72, 144, 72, 144, 120}};
    const int first = fromTheLobe ? 1 : 0;
    s->m_PathList.MoveTo(0, fromTheLobe ? 72 : 144, 120);
    for (int k = 0; k < 4; ++k) {
        const double* c = curves[(first + k) % 4];
        s->m_PathList.CurveTo(c[0], c[1], c[2], c[3], c[4], c[5]);
    }
    s->m_PathList.EndPath(1);
    s->SetName("Heart");
    s->RecomputeBounds();
    return s;
}

// A page root (type code 18) that owns its layers.
inline CQV_MivoObject* Root()
{
    return new CQV_MivoObjectRoot();
}

inline CQV_MivoObject* Container(int type, const char* name)
{
    CQV_MivoObject* c = nullptr;
    if (type == kMivoTypeGroup)
        c = new CQV_MivoObjectGroup();
    else if (type == kMivoTypeFolder)
        c = new CQV_MivoObjectGroupFolder();
    else if (type == kMivoTypeText) {
        // A stand-in text: a container that owns its glyphs, with the text type code.
        c = new CQV_MivoObjectGroup();
        c->m_Type = kMivoTypeText;
    }
    else {
        c = new CQV_MivoObject();
        c->m_Type = type;
    }
    c->SetName(name);
    return c;
}

// Depth-first numbering like the page does before an operation.
inline void Number(CQV_MivoObject* root)
{
    int64_t n = 0;
    auto walk = [&n](auto&& self, CQV_MivoObject* o) -> void {
        o->m_OrderNumber = n++;
        for (CQV_MivoObject* c : o->m_Children)
            self(self, c);
    };
    walk(walk, root);
}

// The outline of a sub-path as a polygon: lines as they are, each cubic sampled at
// 64 parameter steps (independent of the document model's own flattening).
inline std::vector<CQV_Point<double>> Polygon(const CQV_MivoSubPath* sp)
{
    std::vector<CQV_Point<double>> out;
    const std::vector<CQV_MivoPoint*>& p = sp->m_Points;
    size_t i = 0;
    while (i < p.size() && p[i]->IsControlPoint())
        ++i;
    if (i >= p.size())
        return out;
    out.emplace_back(p[i]->x, p[i]->y);
    for (++i; i < p.size();) {
        if (p[i]->IsControlPoint() && i + 2 < p.size()) {
            const CQV_Point<double> a = out.back();
            const CQV_MivoPoint *c1 = p[i], *c2 = p[i + 1], *e = p[i + 2];
            for (int k = 1; k <= 64; ++k) {
                const double t = k / 64.0, u = 1 - t;
                const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
                out.emplace_back(b0 * a.x + b1 * c1->x + b2 * c2->x + b3 * e->x,
                                 b0 * a.y + b1 * c1->y + b2 * c2->y + b3 * e->y);
            }
            i += 3;
        } else {
            out.emplace_back(p[i]->x, p[i]->y);
            ++i;
        }
    }
    return out;
}

// Signed area of one sub-path (shoelace over its polygon).
inline double SignedArea(const CQV_MivoSubPath* sp)
{
    const std::vector<CQV_Point<double>> pts = Polygon(sp);
    double a = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const CQV_Point<double>& p = pts[i];
        const CQV_Point<double>& q = pts[(i + 1) % pts.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

// Area of an even-odd region whose outlines alternate in orientation (outer against
// hole), as the clipper writes them: the magnitude of the summed signed areas.
inline double NetArea(const CQV_MivoObject* o)
{
    double a = 0;
    for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths())
        a += SignedArea(sp);
    return std::fabs(a);
}

// Node extent of one sub-path.
inline CQV_Rect<double> Extent(const CQV_MivoSubPath* sp)
{
    CQV_Rect<double> r(1e300, 1e300, -1e300, -1e300);
    for (const CQV_MivoPoint* p : sp->m_Points) {
        r.left = std::min(r.left, p->x);
        r.top = std::min(r.top, p->y);
        r.right = std::max(r.right, p->x);
        r.bottom = std::max(r.bottom, p->y);
    }
    return r;
}

// A page root with the given top-level objects, numbered front to back in order.
struct Page {
    std::unique_ptr<CQV_MivoObject> root{Root()};
    CQV_MivoObject* Add(CQV_MivoObject* o)
    {
        root->AddChild(o);
        Number(root.get());
        return o;
    }
    // A group "G" on the page holding one 10 x 10 square, which goes to *child.
    CQV_MivoObject* AddGroupOfOne(const char* childName, CQV_MivoObject** child)
    {
        CQV_MivoObject* group = Add(Container(kMivoTypeGroup, "G"));
        *child = Rect(0, 0, 10, 10, childName);
        group->AddChild(*child);
        Number(root.get());
        return group;
    }
};

// A sub-path's nodes as " x y" pairs on one line, each curve flattened into `steps`
// chords, for the Python checkers.
inline void WriteFlattened(std::ostream& out, const CQV_MivoSubPath* sub, int steps)
{
    const std::vector<CQV_MivoPoint*>& n = sub->m_Points;
    for (size_t i = 0; i < n.size();) {
        if (i + 3 < n.size() && n[i + 1]->IsControlPoint()) {
            const CQV_BezierCurve c({n[i]->x, n[i]->y}, {n[i + 1]->x, n[i + 1]->y}, {n[i + 2]->x, n[i + 2]->y},
                                    {n[i + 3]->x, n[i + 3]->y});
            for (int k = 0; k < steps; ++k) {
                CQV_Point<double> p;
                c.PointAt(p, false, k / static_cast<double>(steps));
                out << ' ' << p.x << ' ' << p.y;
            }
            i += 3;
        } else {
            out << ' ' << n[i]->x << ' ' << n[i]->y;
            ++i;
        }
    }
    out << '\n';
}

// 64-bit FNV-1a of a text: a layout or a page description pinned in a test.
inline uint64_t Fnv1a64(const std::string& text)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace opstest
