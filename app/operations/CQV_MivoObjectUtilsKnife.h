#pragma once
// Divides objects along a straight knife segment: every crossed object is replaced by
// a layer folder holding the pieces of each side. The crossing marks, the curve split
// and the dealing of pieces are shared with the crop and the symmetric mirror.

#include <cstdint>
#include <functional>
#include <vector>

#include "app/geometry/CQV_BezierCurve.h"
#include "app/operations/CQV_MivoObjectUtilsBase.h"

class CQV_MivoObjectShape;
class CQV_MivoSubPath;

// The knife's working state: the side polygon and the two shapes being filled.
struct CQV_MivoKnifeState {
    enum { kCutMark = 15 };  // node kind of a crossing in a marked copy

    CQV_MivoSubPath* m_Region = nullptr;       // closed polygon covering side B; owned
    CQV_MivoObjectShape* m_ShapeA = nullptr;   // side A pieces of the object being cut
    CQV_MivoObjectShape* m_ShapeB = nullptr;   // side B pieces
    CQV_Point<double> m_Origin{0.0, 0.0};      // the region's coordinates are taken from here
    int64_t m_CutCount = 0;
    int64_t m_TotalCutCount = 0;

    CQV_MivoKnifeState() = default;
    ~CQV_MivoKnifeState();
    CQV_MivoKnifeState(const CQV_MivoKnifeState&) = delete;
    CQV_MivoKnifeState& operator=(const CQV_MivoKnifeState&) = delete;

    // Rebuilds the side polygon for the segment p-q (document units) around the box, in
    // coordinates relative to m_Origin.
    void BuildRegion(const CQV_Point<double>& p, const CQV_Point<double>& q, const CQV_Rect<double>& box);
    // Deals the pieces of a marked sub-path into the two shapes (created when null);
    // true when the sub-path holds a cut mark.
    bool DistributePieces(const CQV_MivoSubPath* marked);
    void DropShapes();
};

class CQV_MivoObjectUtilsKnife : public CQV_MivoObjectUtilsBase, public CQV_MivoKnifeState {
public:
    // Ends in inches; the number of sub-paths cut.
    int64_t Cut(double x1, double y1, double x2, double y2);
    int64_t CutObject(CQV_MivoObject* object, double x1, double y1, double x2, double y2, bool probe);

    // A copy of source with a cut mark wherever it crosses p-q (document units). The
    // crossings are computed relative to origin; the nodes keep their own coordinates.
    static CQV_MivoSubPath* MarkCrossings(const CQV_MivoSubPath* source, const CQV_Point<double>& p,
                                          const CQV_Point<double>& q, const CQV_Point<double>& origin = {0, 0});
    // Appends the pieces of the curve split where it meets p-q; nothing when it does
    // not cross, or crosses more than three times. Computed relative to origin.
    static void SplitCurveAtSegment(const CQV_BezierCurve& curve, const CQV_Point<double>& p,
                                    const CQV_Point<double>& q, std::vector<CQV_BezierCurve>& out,
                                    const CQV_Point<double>& origin = {0, 0});
    // Where segment a-b crosses p-q (1 when it does, as Mivo_SegmentIntersection),
    // computed relative to origin.
    static int CrossAt(double& x, double& y, const CQV_Point<double>& a, const CQV_Point<double>& b,
                       const CQV_Point<double>& p, const CQV_Point<double>& q, const CQV_Point<double>& origin);
};

namespace mivo_ops {
// Union of the objects' bounds (document units) grown by 100 units; all zero when
// nothing was added.
CQV_Rect<double> KnifeBox(const std::vector<CQV_MivoObject*>& objects);
// The whole-unit centre of the box when it lies far from the origin (beyond a million
// units), else the origin: crossings computed at such distances lose the digits that
// place a cut, so the knife and the crop work relative to this point.
CQV_Point<double> FarOrigin(const CQV_Rect<double>& box);
// Turns a plain group into a layer folder in its place; the folder, or the object.
CQV_MivoObject* GroupToFolderInPlace(CQV_MivoObject* group);
// The container and text steps shared by the knife and the mirror: members are cut
// through cut (probe flag second), a cut group becomes a layer folder, and a text with
// a cut glyph becomes a folder of glyph shapes that are cut in turn. False when the
// object is to be cut as a leaf.
bool CutComposite(CQV_MivoObject* object, const std::function<int64_t(CQV_MivoObject*, bool)>& cut,
                  int64_t& result);
}  // namespace mivo_ops
