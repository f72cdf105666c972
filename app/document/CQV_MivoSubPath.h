#pragma once
// One contour of a path list and its linked nodes. Every node keeps a saved and a
// current position so transforms re-derive geometry without drift.

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "app/geometry/CQV_BezierCurve.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/core/CQV_Color.h"

class CQV_MivoSubPath;
class CQV_MivoPathList;
struct CQV_MivoPathSegment;
class CQV_MivoGfxContext;
class CQV_MivoPathCommand;

// One node: an anchor on the outline (kind 0) or a control node (kind 2).
class CQV_MivoPoint {
public:
    enum { kAnchor = 0, kControl = 2 };

    double x = 0.0;
    double y = 0.0;
    double savedX = 0.0;
    double savedY = 0.0;
    int kind = kAnchor;
    bool active = false;
    bool selected = false;
    bool handleVisible = true;
    CQV_MivoPoint* prev = nullptr;
    CQV_MivoPoint* next = nullptr;
    CQV_MivoSubPath* owner = nullptr;
    int nodeType = 0;
    // The node's place in the block it shares with its outline, from 1; 0 for a node
    // with an allocation of its own. Copies share only when made by CloneInBlocks.
    uint32_t blockSlot = 0;

    CQV_MivoPoint(int kind, int nodeType, double x, double y);
    explicit CQV_MivoPoint(const CQV_MivoPoint& other);
    CQV_MivoPoint& operator=(const CQV_MivoPoint&) = delete;

    // A new node: in the block of the innermost CQV_MivoPointBlock alive on this thread
    // while it has room, else on its own. Either way `delete` frees it.
    static CQV_MivoPoint* Make(int kind, int nodeType, double x, double y);
    static void operator delete(CQV_MivoPoint* p, std::destroying_delete_t);

    CQV_MivoPoint* Clone(bool resetSaved) const;
    bool HitTest(double px, double py) const;
    bool InRect(double rx, double ry, double width, double height) const;
    bool IsAnchor() const { return kind == kAnchor; }
    bool IsControlPoint() const { return kind == kControl; }
    bool IsFirst() const { return prev == nullptr; }
    bool IsLast() const { return next == nullptr; }
    CQV_MivoPoint* PrevAnchor() const;
    CQV_MivoPoint* NextAnchor() const;
    CQV_MivoPoint* AnchorOfControl() const;
    // The on-curve node a control point belongs to: the next when on-curve, else the
    // previous when on-curve, else none; none for an on-curve node.
    CQV_MivoPoint* GetOwnerAnchor() const { return AnchorOfControl(); }
    bool HasControlNeighbours() const;
    void SetNodeType(int type);
};

// While one lives, the nodes CQV_MivoPoint::Make builds on this thread share one
// allocation of room for the given count: a glyph's outline of some forty nodes is one
// allocation to make and to free, not forty. The block goes when its last node does.
class CQV_MivoPointBlock {
public:
    explicit CQV_MivoPointBlock(size_t nodes);
    ~CQV_MivoPointBlock();
    CQV_MivoPointBlock(const CQV_MivoPointBlock&) = delete;
    CQV_MivoPointBlock& operator=(const CQV_MivoPointBlock&) = delete;

    struct Header;

private:
    Header* m_pBlock = nullptr;
    Header* m_pOuter = nullptr;
};

class CQV_MivoSubPath {
public:
    CQV_Color m_CutColor;
    std::vector<CQV_MivoPoint*> m_Points;
    int m_State = 0;
    int m_Provisional = 0;
    bool m_Closed = false;
    bool m_Pierce = false;
    CQV_Rect<double> m_ControlBounds;
    CQV_Rect<double> m_CurveBounds;
    CQV_MivoPathList* m_pOwnerList = nullptr;
    CQV_MivoPathList* m_pReferringList = nullptr;
    CQV_MivoPoint* m_pDrawingNode = nullptr;

    explicit CQV_MivoSubPath(int state = 0);
    ~CQV_MivoSubPath();
    CQV_MivoSubPath(const CQV_MivoSubPath&) = delete;
    CQV_MivoSubPath& operator=(const CQV_MivoSubPath&) = delete;

    // Building primitives.
    void AppendPoint(CQV_MivoPoint* node);
    void AddFirstPoint(CQV_MivoPoint* node);
    void AppendPointGrow(CQV_MivoPoint* node);
    void MoveTo(double px, double py);
    void LineTo(double px, double py);
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void CurveToPoints(CQV_MivoPoint* c1, CQV_MivoPoint* c2, CQV_MivoPoint* end);
    void QuadTo(double cx, double cy, double px, double py);
    void AddCircle(const CQV_Rect<double>& rect);
    void ClearPoints();
    void BeginWalk() {}
    void StripLeadingControlNodes();

    CQV_MivoSubPath* Clone(int flags) const;
    // As Clone(0), the nodes made in shared blocks of a few hundred kilobytes: a copy of
    // a long outline is a few allocations to make and to free, not one per node.
    CQV_MivoSubPath* CloneInBlocks() const;
    // The copy's closing, pierce flag and bounds from this; the copy.
    CQV_MivoSubPath* TakeCopiedFields(CQV_MivoSubPath* s) const;
    CQV_MivoSubPath* CopyAtSavedPositions() const;
    void SavePositions();
    void DeselectAllPoints();

    CQV_MivoPoint* GetFirstPoint() const;
    CQV_MivoPoint* GetLastPoint() const;
    CQV_MivoPoint* GetPoint(int64_t index) const;
    CQV_MivoPoint* GetAnchor(int64_t n) const;
    CQV_MivoPoint* GetAnchorFromEnd(int64_t n) const;
    int64_t GetPointCount() const { return static_cast<int64_t>(m_Points.size()); }
    int64_t GetAnchorCount() const;
    bool HasAtMostOneAnchor() const;
    CQV_MivoPathList* GetList() const { return m_pReferringList ? m_pReferringList : m_pOwnerList; }
    bool IsClosed() const { return m_Closed; }

    void Close();
    bool CloseIfEndsMeet();
    void Reverse();
    void UpdateBounds();
    void UpdateBoundsAndOwner();
    void ComputeCurveBounds(CQV_Rect<double>& out) const;
    void UpdateCurveBounds();
    void ComputeSavedCurveBounds(CQV_Rect<double>& out) const;

    void Translate(double dx, double dy);
    void TranslateAndFlip(bool flip, double dx, double dy, double height);
    void Transform(const double* m);
    void TransformAndSave(const double* m);
    void TransformProjective(const double* m);
    // The bounds Transform(m) would give, the nodes left as they are; curve holds the
    // curve bounds to keep when no node is reached.
    void MappedBounds(const double* m, CQV_Rect<double>& control, CQV_Rect<double>& curve) const;

    // Queries and hit tests.
    bool HitTestOutline(CQV_MivoPathSegment* out, int flags, double px, double py, double tolerance) const;
    bool FindNearestSegment(CQV_MivoPathSegment* out, double* outDistance, double px, double py,
                            double tolerance) const;
    bool PointInPolygon(double px, double py) const;
    bool Contains(CQV_MivoSubPath* inner, bool tolerant) const;
    bool Intersects(const CQV_MivoSubPath* other) const;
    double GetLength() const;

    // Flattening and smoothing.
    double FlattenToPoints(std::vector<CQV_MivoPoint*>& out, bool subdivideLines, double step,
                           double scale) const;
    void FlattenSavedToPoints(std::vector<CQV_MivoPoint*>& out, double step, double scale) const;
    CQV_MivoSubPath* FlattenCopy(bool subdivideLines, double step, double scale) const;
    CQV_MivoSubPath* FlattenNodesCopy(bool subdivideLines, double step, double scale) const;
    // The points of FlattenNodesCopy's copy, without making the copy (false when it would
    // be none): a fill check that only reads them made a node for each.
    bool FlattenNodesCopyPoints(std::vector<CQV_Point<double>>& out, bool subdivideLines, double step,
                                double scale) const;
    void FlattenInPlace(bool subdivideLines, double step, double scale);
    static void EvalCubic(CQV_Point<double>& out, const CQV_Point<double>& p0, const CQV_Point<double>& p1,
                          const CQV_Point<double>& p2, const CQV_Point<double>& p3, double t);
    bool Smooth();

    // Output: stroking into a context and the move/line/cubic commands of the path
    // detail list (appended; the caller owns them). Cut output is Mivo_CutOutput, with
    // the cutters.
    void Stroke(CQV_MivoGfxContext& context) const;
    void GetPathCommands(std::vector<CQV_MivoPathCommand*>& out) const;

    // Node editing. Node types: 0 plain, 1 corner, 2 smooth, 3 symmetric. At the first
    // or last node ConvertNode and ReleaseHandles work on the pair of end nodes.
    bool ConvertNode(CQV_MivoPoint* node, int type);
    bool ReleaseHandles(CQV_MivoPoint* node);
    // The same two under the names the node commands use.
    bool ApplyNodeOperation(CQV_MivoPoint* node, int type) { return ConvertNode(node, type); }
    bool SetNodeCusp(CQV_MivoPoint* node) { return ReleaseHandles(node); }
    bool DeleteNode(CQV_MivoPoint* node);
    int64_t InsertBefore(int64_t position, CQV_MivoPoint* node);
    bool RemoveLastSegment();
    int64_t IndexOfPoint(const CQV_MivoPoint* node) const;

    // Interactive drawing: the drawing node is the anchor being shaped; the nodes after
    // it form the provisional segment that follows the pointer.
    void StartDrawing(double px, double py);
    void CommitDrawingPoint(bool dropTail, double px, double py);
    void AppendCurve(const CQV_Point<double>& c1, const CQV_Point<double>& c2, const CQV_Point<double>& end);
    void MoveDrawingEnd(bool adjust, double px, double py);
    void MoveDrawingNode(double dx, double dy);
    CQV_MivoPoint* ReleaseDrawingPoint(int straightenGuard, bool allowClose);
    void EndDrawing(bool dropTail);
    void DropFirstSegment();
    int ConvertDrawingNode(int type);

private:
    void Link(CQV_MivoPoint* node);
    void Relink();
    void ErasePoints(const std::vector<CQV_MivoPoint*>& nodes);
    void DropAfter(CQV_MivoPoint* node);
    void Transform(const double* m, bool save);
    CQV_MivoSubPath* FlattenCopyImpl(bool subdivideLines, double step, double scale, bool saved,
                                     double minDiff) const;
};

// Deletes every node of a flattened point list and empties it.
void FreePointList(std::vector<CQV_MivoPoint*>& points);

// Result of a nearest-segment search: kind 0 straight, 1 cubic. Copies take the
// kind, the node pointers and the hit point; the curve stays with its record.
struct CQV_MivoPathSegment {
    int m_Kind = 0;
    CQV_MivoPoint* m_pStart = nullptr;
    CQV_MivoPoint* m_pEnd = nullptr;
    CQV_MivoPoint* m_pControl1 = nullptr;
    CQV_MivoPoint* m_pControl2 = nullptr;
    CQV_Point<double> m_Point;
    double m_Param = 0.0;
    CQV_BezierCurve* m_pCurve = nullptr;  // owned
    double m_DragX = 0.0;
    double m_DragY = 0.0;

    CQV_MivoPathSegment() = default;
    CQV_MivoPathSegment(const CQV_MivoPathSegment& o) { CopyFrom(o); }
    CQV_MivoPathSegment& operator=(const CQV_MivoPathSegment& o)
    {
        if (this != &o)
            CopyFrom(o);
        return *this;
    }
    ~CQV_MivoPathSegment() { delete m_pCurve; }

    // The cubic (start anchor, its next node, the end anchor's previous node, end
    // anchor) when both neighbours are control nodes; false and out untouched otherwise.
    bool GetCurve(CQV_BezierCurve& out) const;
    // Node-tool drag of the segment's middle, positions in inches: a cubic bends so the
    // grabbed point follows, a straight segment moves as a whole. m_DragX and m_DragY
    // hold the drag reference.
    void BeginDrag(double x, double y);
    void DragTo(double x, double y);

private:
    void CopyFrom(const CQV_MivoPathSegment& o)
    {
        m_Kind = o.m_Kind;
        m_pStart = o.m_pStart;
        m_pEnd = o.m_pEnd;
        m_pControl1 = o.m_pControl1;
        m_pControl2 = o.m_pControl2;
        m_Point = o.m_Point;
    }
};
