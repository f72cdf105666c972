#pragma once
// The outline the nesting works with: a part to nest, the sheet, or a no-fit polygon.
// A document shape type so that it is made and deleted like any object, but its
// outline is a list of double polygons in document units, not the shape's path list.
// Every step works on the first polygon, the current one.

#include <cstdint>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "app/document/CQV_MivoObjectShape.h"

struct QV_CLIPPER_OPTIONS;
class CQV_MivoSubPath;

struct QV_NEST_POINT {
    double x = 0.0;
    double y = 0.0;
    uint8_t tried = 0;  // the orbiting has started from this vertex
};

using QV_NEST_POLYGON = std::vector<QV_NEST_POINT*>;

struct QV_NEST_XY {
    double x = 0.0;
    double y = 0.0;
};

// A way B may slide while it touches A, between two polygon points.
struct QV_NEST_SLIDE_VECTOR {
    double dx = 0.0;
    double dy = 0.0;
    const QV_NEST_POINT* pStart = nullptr;
    const QV_NEST_POINT* pEnd = nullptr;
};

// Integer steps per document unit of the nesting's clipper work.
constexpr double kNestClipperScale = 10.0;

class CQV_MivoObjectUtilsNest_ObjectClipper : public CQV_MivoObjectShape {
public:
    double m_fRotation = 0.0;
    double m_fTolerance = 1e-9;
    double m_fMinX = 0.0;
    double m_fMinY = 0.0;
    double m_fWidth = 0.0;
    double m_fHeight = 0.0;
    double m_fOffsetX = 0.0;
    double m_fOffsetY = 0.0;
    ClipperLib::Clipper m_Clipper;
    int64_t m_nId = -100;
    CQV_MivoObject* m_pSource = nullptr;  // not owned
    ClipperLib::Paths m_vClosedPaths;
    ClipperLib::Paths m_vOpenPaths;
    std::vector<QV_NEST_POLYGON*> m_vPolygons;
    QV_NEST_POLYGON* m_pPolygon = nullptr;
    // A copy shares its source's points and must not free them.
    bool m_bOwnsPoints = true;

    CQV_MivoObjectUtilsNest_ObjectClipper();
    ~CQV_MivoObjectUtilsNest_ObjectClipper() override;
    CQV_MivoObject* NewInstance() const override { return new CQV_MivoObjectUtilsNest_ObjectClipper(); }

    void AddPolygon();
    void ClearPolygon(QV_NEST_POLYGON* polygon);
    void DeleteAllPolygons();
    // The largest outer outline of the object grown by offset inches; false when the
    // object has no closed outline, or a coordinate is not finite or out of range.
    bool BuildFromObject(CQV_MivoObject* object, double offset);
    bool ObjectToPaths(CQV_MivoObject* object, ClipperLib::Paths& closed, ClipperLib::Paths& open,
                       const QV_CLIPPER_OPTIONS& options);
    bool SubPathToIntPath(const CQV_MivoSubPath* subPath, ClipperLib::Path& path, const QV_CLIPPER_OPTIONS& options);
    bool SetFromOwnPaths(double offset);
    void ToIntPath(ClipperLib::Path& path, bool scale) const;
    void SetFromIntPath(const ClipperLib::Path& path);
    // Thins the current polygon to within tolerance (document units) after growing it by
    // the same amount, so that the result still covers the polygon it came from.
    bool Thin(double tolerance);

    CQV_MivoObjectUtilsNest_ObjectClipper* RotatedCopy(double angle) const;
    void Rotate(double angle);
    void GetBounds(double& minX, double& minY, double& maxX, double& maxY) const;
    void GetExtent(double& minX, double& maxX, double& minY, double& maxY) const;
    double GetArea() const;
    void Reverse();
    bool IsRectangle() const;
    void MoveFirstPoint(double dx, double dy);
    CQV_MivoObjectUtilsNest_ObjectClipper* Copy() const;
    bool AlmostEqual(double a, double b, double tolerance = 0.0) const;
    int64_t GetPathCount() const { return static_cast<int64_t>(m_vClosedPaths.size() + m_vOpenPaths.size()); }
    int64_t GetPointCount() const { return m_pPolygon ? static_cast<int64_t>(m_pPolygon->size()) : 0; }

    // Small vector helpers.
    static double Length(double x, double y);
    static double SquaredLength(double x, double y);
    static double Dot(double ax, double ay, double bx, double by);
    static bool WithinDistance(double ax, double ay, double bx, double by, double distance);
    void Normalize(double& x, double& y) const;

    // No-fit polygons; the caller owns the parts returned (zero or one each for the
    // rectangle and Minkowski constructions).
    static std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*> RectangleNfp(
        const CQV_MivoObjectUtilsNest_ObjectClipper* a, const CQV_MivoObjectUtilsNest_ObjectClipper* b);
    static std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*> MinkowskiNfp(
        const CQV_MivoObjectUtilsNest_ObjectClipper* a, const CQV_MivoObjectUtilsNest_ObjectClipper* b);
    // The no-fit polygon traced by sliding B around A: outside A (inside false), or
    // within A's border (inside set), recording where B's first point passes. The
    // caller owns the parts; empty when B finds no start, the trace does not close, or
    // the outlines have too many vertices for a trace to end in reasonable time.
    static std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*> OrbitNfp(CQV_MivoObjectUtilsNest_ObjectClipper* a,
                                                                        CQV_MivoObjectUtilsNest_ObjectClipper* b,
                                                                        bool inside, bool searchEdges);
    // The inner polygon from the clipper: A less its border swept by B. Used where the
    // orbit cannot close its trace.
    static std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*> SweptInnerNfp(
        const CQV_MivoObjectUtilsNest_ObjectClipper* a, const CQV_MivoObjectUtilsNest_ObjectClipper* b);

    // The orbit's geometry. Every comparison uses this part's tolerance, and every
    // polygon is taken with its own offset.
    bool SearchStartPoint(CQV_MivoObjectUtilsNest_ObjectClipper* a, CQV_MivoObjectUtilsNest_ObjectClipper* b,
                          bool inside, const std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*>* polygons,
                          double& offsetX, double& offsetY) const;
    // p strictly inside the segment a-b.
    bool OnSegment(const QV_NEST_XY& a, const QV_NEST_XY& b, const QV_NEST_XY& p) const;
    // 1 inside, 0 outside, -1 on the border or for fewer than three points.
    int PointInPolygon(const CQV_MivoObjectUtilsNest_ObjectClipper* polygon, double x, double y) const;
    bool LineIntersection(const QV_NEST_XY& a1, const QV_NEST_XY& a2, const QV_NEST_XY& b1, const QV_NEST_XY& b2,
                          bool infinite, QV_NEST_XY* crossing) const;
    // The outlines of A and B cross; touching does not count.
    bool Intersects(const CQV_MivoObjectUtilsNest_ObjectClipper* a, const CQV_MivoObjectUtilsNest_ObjectClipper* b) const;
    bool InNfp(const QV_NEST_XY& p, const std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*>* polygons) const;
    // How far p travels along the direction to meet the segment s1-s2; false when it
    // passes beside it.
    bool PointSegmentDistance(const QV_NEST_XY& p, const QV_NEST_XY& s1, const QV_NEST_XY& s2, QV_NEST_XY direction,
                              bool infinite, double& distance) const;
    // How far segment b1-b2 travels along the direction until an end point of one meets
    // the other; only distances above the minimum count.
    bool SegmentDistance(QV_NEST_XY direction, const QV_NEST_XY& a1, const QV_NEST_XY& a2, const QV_NEST_XY& b1,
                         const QV_NEST_XY& b2, double minimum, double& distance) const;
    // How far B moves along the direction before its outline would pass through A's:
    // 0 when it cannot move at all, false when nothing stops it.
    bool ProjectionDistance(const CQV_MivoObjectUtilsNest_ObjectClipper* a, CQV_MivoObjectUtilsNest_ObjectClipper* b,
                            QV_NEST_XY direction, bool ignoreNegative, double& distance) const;
    // The shortest travel along the direction of a vertex of B onto an edge of A.
    bool SlideDistance(const CQV_MivoObjectUtilsNest_ObjectClipper* a, const CQV_MivoObjectUtilsNest_ObjectClipper* b,
                       QV_NEST_XY direction, double& distance) const;

private:
    void RefreshBoundsMembers();
};
