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
    // Every position of B's first point at which B lies within A (inside set), as
    // polygons; the caller owns them. Empty when B fits nowhere. Only the inside form is
    // built: between parts the Minkowski construction is used.
    static std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*> OrbitNfp(CQV_MivoObjectUtilsNest_ObjectClipper* a,
                                                                        CQV_MivoObjectUtilsNest_ObjectClipper* b,
                                                                        bool inside, bool searchEdges);

private:
    void RefreshBoundsMembers();
};
