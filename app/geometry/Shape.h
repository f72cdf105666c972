// Polygon graph of the path engine: points and directed straight edges, each point
// knowing its edges; normalised under fill rules, combined, offset and traced back.
#pragma once

#include "app/geometry/ActiveEdge.h"
#include "app/geometry/CrossEvent.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

class LivarotPath;
class Shape;
class RealLigne;
class MaskLigne;
class CoverageLigne;
class AlphaLigne;

// Of an edge while a shape is scanned into coverage lines.
struct SHAPE_RASTER_EDGE {
    ActiveEdge* node = nullptr;
    double lastX = 0.0, lastY = 0.0;
    double currentX = 0.0, currentY = 0.0;
    uint8_t downward = 1;
    double exactX = 0.0;
    double dxPerDy = 0.0, dyPerDx = 0.0;
    int32_t guess = -1;
};

// One entry of the array-based scan: entry i holds edge entryEdge of record i, and record e's
// edgeEntry names the entry that holds edge e.
struct SHAPE_QUICK_ENTRY {
    double x = 0.0;
    int32_t entryEdge = -1;
    int32_t edgeEntry = -1;
};

struct SHAPE_POINT {
    double x = 0.0, y = 0.0;
    int32_t inDegree = 0;
    int32_t outDegree = 0;
    int32_t firstEdge = -1;
    int32_t lastEdge = -1;
    int32_t recordedDegree = 0;
};

struct SHAPE_EDGE {
    double dx = 0.0, dy = 0.0;
    int32_t tail = -1, head = -1;
    int32_t nextAtTail = -1, prevAtTail = -1;
    int32_t nextAtHead = -1, prevAtHead = -1;
};

struct SHAPE_POINT_AUX {
    int32_t oldIndex = 0;
    int32_t newIndex = 0;
    int32_t pendingEvents = 0;
    int32_t link = -1;
    int32_t nextWaiting = -1;
    Shape* leftShape = nullptr;
    int32_t leftEdge = -1;
    double gridX = 0.0, gridY = 0.0;
};

// Of a swept source edge, its place on the grid. Its weight is apart (Shape::EdgeWeight): the
// result of a sweep needs the weights alone, and writing these wide records for every edge it
// made cost a cache line each.
struct SHAPE_EDGE_AUX {
    double gridDx = 0.0, gridDy = 0.0;
    // The squared length and the unit direction down the sweep follow from the grid vector
    // (GridLength2, DownUnitY): the few places that read them work them out, rather than every
    // edge paying a root and a division and the hot loops reading a wider record.
    double GridLength2() const { return gridDx * gridDx + gridDy * gridDy; }
    double DownUnitY() const
    {
        const double len = std::sqrt(GridLength2());
        const double invLen = len > 0.0 ? 1.0 / len : 0.0;
        return std::fabs(gridDy * invLen);
    }
    // On a swept source edge, the box of its grid copy widened by two grid steps: points
    // outside cannot touch it (see ShapeEdgeBoxNear).
    double nearLeft = 0.0, nearTop = 0.0, nearRight = 0.0, nearBottom = 0.0;
};

// Of a swept source edge, what the sweep keeps while the edge is on the line. The list of
// result points waiting for the edge's next piece is apart (Shape::WaitingList): the result's
// edges have such lists too and need nothing else of these records.
struct SHAPE_SWEEP_SOURCE {
    void* activeNode = nullptr;
    int32_t resultTail = -1;
    int32_t resultHead = -1;
    int32_t firstOnLine = -1;
    int32_t lastOnLine = -1;
    Shape* nextTouchedShape = nullptr;
    int32_t nextTouchedEdge = -1;
    int32_t pieceStart = -1;
    int32_t emittedTo = -1;
    // The touch check's answer for the last line that asked (see Shape::LineCollectsNothing):
    // kept in what was padding, read with the record's spans.
    uint32_t checkedNear = ~0u;
};

// Of a result edge, the windings on its two sides; visited marks it reached by the walk
// that works them out.
struct SHAPE_SWEEP_RESULT {
    int32_t visited = 0;
    int32_t windingLeft = 0;
    int32_t windingRight = 0;
};

struct SHAPE_BACK_REF {
    int32_t pathIndex = -1;
    int32_t pieceIndex = -1;
    double tStart = 0.0;
    double tEnd = 0.0;
};

struct SHAPE_POINT_LABEL {
    double value = 0.0;
    int32_t label = -2;
};

struct SHAPE_EDGE_LABEL {
    int32_t left = -1;
    int32_t right = -1;
};

// One event handled on the current line of a sweep.
struct SHAPE_CHANGE {
    enum Kind { kEdgeStarts = 0, kEdgeEnds = 1, kEdgesCross = 2 };
    int32_t kind = 0;
    int32_t point = -1;
    Shape* firstShape = nullptr;
    int32_t firstEdge = -1;
    Shape* secondShape = nullptr;
    int32_t secondEdge = -1;
    Shape* leftShape = nullptr;
    int32_t leftEdge = -1;
    Shape* rightShape = nullptr;
    int32_t rightEdge = -1;
};

// A result point recorded on a source edge; lists head at the edge's sweep-source waiting list.
struct SHAPE_CROSSING {
    int32_t next = -1;
    int32_t point = -1;
    double t = 0.0;
};

// A run of traced edges that came from one record of a source description: from piece
// firstPiece at tStart (the start point) to piece lastPiece at tEnd (the end point).
struct SHAPE_SOURCE_RUN {
    const LivarotPath* source = nullptr;
    int firstPiece = -1;
    int lastPiece = -1;
    double tStart = 0.0, tEnd = 0.0;
    double startX = 0.0, startY = 0.0;
    double endX = 0.0, endY = 0.0;
};

// Scratch entry for ordering the edges around one point.
struct SHAPE_STAR_ENTRY {
    int32_t edge = -1;
    bool atTail = false;
    double x = 0.0, y = 0.0;  // the edge's vector pointing away from the point
};

class Shape {
public:
    enum Flag : uint32_t {
        kPointsUnsorted = 0x1,
        kEdgesUnsorted = 0x2,
        kHasPointAux = 0x4,
        kHasEdgeAux = 0x8,
        kHasSweepSources = 0x10,
        kHasSweepResults = 0x20,
        kHasSweepLine = 0x40,
        kHasRaster = 0x80,
        kHasQuickRaster = 0x100,
        kHasBackRefs = 0x200,
        kHasSideLabels = 0x400,
        kHasEdgeWeights = 0x800,
        kHasWaitingLists = 0x1000,
        kHasMergedMarks = 0x2000,
    };
    enum Result { kDone = 0, kUnbalanced = 4, kRefused = 5 };
    enum BooleanOp { kUnion = 0, kIntersection = 1, kDifference = 2, kSymmetricDifference = 3 };

    Shape();
    ~Shape();
    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;

    // Storage.
    void Clear(int capacity = 0);
    void CopyFrom(const Shape* source);
    bool HasFlags(uint32_t mask) const { return (m_flags & mask) != 0; }
    bool SetFlags(uint32_t mask, bool on);
    void UsePointAux(bool on);
    // The edges' grid records and their weights; UseEdgeWeights the weights alone.
    void UseEdgeAux(bool on);
    void UseEdgeWeights(bool on);
    // The sweep records of source edges and their waiting lists; UseWaitingLists the lists alone.
    void UseSweepSourceAux(bool on);
    void UseWaitingLists(bool on);
    void UseSweepResultAux(bool on);
    void UseBackRefs(bool on);
    void UseSideLabels(bool on);

    // Building.
    int NewPoint(double x, double y);
    int NewEdge(int tail, int head);
    int NewEdgeUnique(int tail, int head, int leftLabel, int rightLabel);
    void AttachTail(int point, int edge);
    void AttachHead(int point, int edge);
    void DetachTail(int edge);
    void DetachHead(int edge);
    void DeleteEdge(int edge);
    void DeletePoint(int point);
    void ExchangePoints(int a, int b);
    void ExchangeEdges(int a, int b);
    void CyclePoints(int a, int b, int c);
    void CycleEdges(int a, int b, int c);
    void FlipEdge(int edge);
    void ComputeBounds();
    void MarkClean() { m_clean = 1; }
    // Adds count points, the k-th at xy(k) (x and y as a pair), as count calls of NewPoint
    // would, capacity included; the arrays grow once. The index of the first.
    template <typename XY> int NewPoints(int count, const XY& xy);

    // Queries and orders.
    bool IsBalanced(bool directed) const;
    void OrderPoints();
    void OrderPointsOnGrid();
    void OrderPointRange(int lo, int hi);
    void OrderGridPointRange(int lo, int hi);
    void OrderPointRangeByRank(int lo, int hi);
    static void OrderStar(SHAPE_STAR_ENTRY* list, int lo, int hi);
    void OrderEdgesAroundPoints();
    static int CompareDirections(double ax, double ay, double bx, double by);
    void Dump(FILE* file) const;
    // Half away from zero as std::round, without its library call: the sweep rounds every
    // point it takes. The fraction x - trunc(x) is exact below 2^52.
    static double RoundToGrid(double v)
    {
        const double x = v * 32.0;
        if (!(std::fabs(x) < 4503599627370496.0)) {
            return std::round(x) / 32.0;
        }
        double r = static_cast<double>(static_cast<int64_t>(x));
        const double f = x - r;
        if (f >= 0.5) {
            r += 1.0;
        } else if (f <= -0.5) {
            r -= 1.0;
        }
        return std::copysign(r, x) / 32.0;
    }

    // Sweeps: normalisation under a fill rule, booleans, offsets.
    int Normalize(Shape* source, int fillRule, bool invert);
    int Boolean(Shape* a, Shape* b, int operation);
    int Offset(Shape* source, int joinType, double width, double miterLimit);
    int NormalizeBalanced(Shape* source);
    int WindingAt(double x, double y) const;
    void MergeAllPoints(Shape* source);

    // Work budget of the sweeps. Above these an operation would take well over a few seconds:
    // Normalize, Boolean and Offset refuse it (kRefused, the result empty) and note why for
    // this thread, in words for the user (RefusalForSize; null when nothing was refused since
    // ResetRefusal).
    static constexpr long long kMaxSweepEdges = 1000000;
    // In touch tests of a point against an edge; a crossing costs about as much as
    // kCrossingWork of them. 100 million take about four seconds.
    static constexpr uint64_t kSweepWorkBudget = 100000000;
    static constexpr uint64_t kCrossingWork = 100;
    // Crossings the sweep over a and b (b may be null) is sure to meet, counted up to about
    // `enough`.
    static uint64_t CrossingsAtLeast(const Shape* a, const Shape* b, uint64_t enough);
    static bool WithinSweepBudget(const Shape* a, const Shape* b);
    static void NoteRefusedForSize(bool crossings);
    static const char* RefusalForSize();
    static void ResetRefusal();

    // Sweep line: neighbour tests and crossing records, run on the shape that sweeps.
    void TestNeighbours(ActiveEdge* node, bool withPrevious, bool otherShapesOnly);
    static bool CrossNeighbours(ActiveEdge* left, ActiveEdge* right, double& x, double& y, double& tLeft,
                                double& tRight, bool otherShapesOnly);
    bool PointTouchesEdge(Shape* source, int edge, int point, bool record, double x, double y);
    int AddCrossing(Shape* source, int edge, int point, double t);
    int AddCrossingAtPoint(Shape* source, int edge, int point);
    static bool EdgesCross(Shape* a, Shape* b, int edgeA, int edgeB, double& x, double& y, double& tA, double& tB);
    void DumpCrossings();

    // Steps of the normalising sweep.
    void BeginSweepSources();
    void EndSweepSources();
    void RecordChange(int point, int lineStart, int kind, Shape* firstShape, int firstEdge, Shape* secondShape,
                      int secondEdge);
    int MergeCoincidentPoints(int first, int end);
    void CollectTouchingPoints(int lineStart, int lineEnd);
    void CollectTouchingPointsAt(int point);
    void EmitChangedEdges(int lineStart, int lineEnd, Shape* a, Shape* b, int operation);
    void EmitEdgePieces(int lineStart, int lineEnd, Shape* source, int edge, int orientation);
    void EmitEdgePiece(Shape* source, int edge, int point, int orientation, int downward);
    // Merges edges joining the same two points into one carrying their summed weight; the
    // others are removed, or with removeMerged false (the sweep's own step) left detached for
    // the fill rule to drop, the edges round every point of more than two put in order on the
    // way for the windings walk.
    void MergeParallelEdges(bool removeMerged = true);
    void ComputeWindings(bool rayTest);
    int WindingLeftOf(int point) const;

    // Tracing back into a description.
    void ToPath(LivarotPath* dest);
    void ToPathWithSources(LivarotPath* dest, int sourceCount, LivarotPath** sources);
    // Curves rebuilt from a run of edges that came from one record (a quadratic run may span
    // several of its pieces): the current point of dest is the run's start.
    static void RebuildLineRun(LivarotPath* dest, const SHAPE_SOURCE_RUN& run);
    static void RebuildCubicRun(LivarotPath* dest, const SHAPE_SOURCE_RUN& run);
    static void RebuildArcRun(LivarotPath* dest, const SHAPE_SOURCE_RUN& run);
    static void RebuildQuadraticRun(LivarotPath* dest, const SHAPE_SOURCE_RUN& run);
    // One quadratic through the piece's points at t0 (A) and t1 (B) and its point midway between.
    static void RebuildQuadraticPiece(LivarotPath* dest, const LivarotPath* source, int piece, double t0, double ax,
                                      double ay, double t1, double bx, double by);

    // Scan conversion into coverage lines: a tree-based scan and an array-based (quick) one.
    void StartScan(double* scanY, int* nextPoint, double step);
    void FinishScan();
    void StartQuickRaster(double* scanY, int* nextPoint);
    void FinishQuickRaster();
    double ScanTo(double* scanY, int* nextPoint, double targetY, double step);
    double QuickRasterTo(double* scanY, int* nextPoint, double targetY, bool sort, double step);
    static int CmpQuickRaster(const void* a, const void* b);
    void ActivateRasterEdge(int edge, double targetY, double step);
    void AdvanceRasterEdge(int edge, bool exact, double targetY, double step);
    void ScanRealLigne(double* scanY, int* nextPoint, RealLigne* line, bool exact, double targetY, double step);
    void ScanMaskLigne(double* scanY, int* nextPoint, int fillRule, MaskLigne* line, bool exact, double targetY,
                       double step);
    void ScanCoverageLigne(double* scanY, int* nextPoint, CoverageLigne* line, bool exact, double targetY,
                           double step);
    void ScanAlphaLigne(double* scanY, int* nextPoint, AlphaLigne* line, bool exact, double targetY, double step);
    void QuickRasterRealLigne(double* scanY, int* nextPoint, RealLigne* line, double targetY, double step);
    void QuickRasterMaskLigne(double* scanY, int* nextPoint, int fillRule, MaskLigne* line, double targetY,
                              double step);
    void QuickRasterCoverageLigne(double* scanY, int* nextPoint, CoverageLigne* line, double targetY, double step);
    void QuickRasterAlphaLigne(double* scanY, int* nextPoint, AlphaLigne* line, double targetY, double step);
    const SHAPE_RASTER_EDGE& RasterEdge(int i) const { return m_raster[i]; }
    int QuickEntryCount() const { return m_quickCount; }
    // Why a shape cannot be scanned (a coordinate not a number or too far out), in words; null when it can.
    const char* RasterProblem() const;

    // Access.
    int PointCount() const { return m_pointCount; }
    int PointCapacity() const { return m_pointCapacity; }
    int EdgeCount() const { return m_edgeCount; }
    int EdgeCapacity() const { return m_edgeCapacity; }
    const SHAPE_POINT& Point(int i) const { return m_points[i]; }
    const SHAPE_EDGE& Edge(int i) const { return m_edges[i]; }
    SHAPE_EDGE_AUX& EdgeAux(int i) { return m_edgeAux[i]; }
    int32_t& EdgeWeight(int i) { return m_edgeWeights[i]; }
    SHAPE_POINT_AUX& PointAux(int i) { return m_pointAux[i]; }
    SHAPE_SWEEP_SOURCE& SweepSource(int i) { return m_sweepSources[i]; }
    int32_t& WaitingList(int i) { return m_waitingLists[i]; }
    // Set on a source edge whose grid copy is swept by another edge carrying its weight: one
    // byte an edge, read for every edge at every point the sweep takes.
    bool EdgeMerged(int i) const { return m_edgeMerged[i] != 0; }
    SHAPE_SWEEP_RESULT& SweepResult(int i) { return m_sweepResults[i]; }
    const SHAPE_SWEEP_RESULT& SweepResult(int i) const { return m_sweepResults[i]; }
    SHAPE_BACK_REF& BackRef(int i) { return m_backRefs[i]; }
    const SHAPE_BACK_REF& BackRef(int i) const { return m_backRefs[i]; }
    const SHAPE_EDGE_LABEL& EdgeLabel(int i) const { return m_edgeLabels[i]; }
    ActiveEdgeSet& ActiveSet() { return m_activeSet; }
    CrossEventHeap& EventHeap() { return m_eventHeap; }
    int ChangeCount() const { return m_changeCount; }
    const SHAPE_CHANGE& Change(int i) const { return m_changes[i]; }
    int CrossingCount() const { return m_crossingCount; }
    const SHAPE_CROSSING& Crossing(int i) const { return m_crossings[i]; }
    int CleanMark() const { return m_clean; }
    uint32_t Flags() const { return m_flags; }
    double Left() const { return m_left; }
    double Top() const { return m_top; }
    double Right() const { return m_right; }
    double Bottom() const { return m_bottom; }
    // The edge after or before `edge` in the list of `point`, -1 at the end; inline, as every
    // walk around a point goes through them.
    int NextEdgeAt(int point, int edge) const
    {
        const SHAPE_EDGE& e = m_edges[edge];
        return e.tail == point ? e.nextAtTail : (e.head == point ? e.nextAtHead : -1);
    }
    int PrevEdgeAt(int point, int edge) const
    {
        const SHAPE_EDGE& e = m_edges[edge];
        return e.tail == point ? e.prevAtTail : (e.head == point ? e.prevAtHead : -1);
    }

private:
    void GrowPoints();
    // Sorts all points by keyOf(index) (a y, x key) in one permutation.
    // False when they were in order already. moveAux false leaves the aux records where they
    // were, for a caller that writes them afresh.
    template <typename KeyOf> bool OrderAllPoints(const KeyOf& keyOf, bool moveAux = true);
    // A sweep source's points in sweep order. Their aux records hold nothing yet but the grid
    // places, which follow from the points: written afresh in order rather than moved along.
    void OrderSweepSourcePoints();
    // A sweep source's points' aux records written for the sweep, their grid places noted for
    // OrderSweepSourcePoints.
    void PlaceSweepSourcePoints();
    // Replaces the points and edges by copies of the source's; nothing else changes.
    void CopyGeometry(const Shape* source);
    void GrowEdges();
    void TakeCoreArrays(int capacity);
    template <typename T> static void GrowCoreArray(std::vector<T>& array, int capacity);
    void RelinkPointList(int point, const std::vector<int>& list);
    void CollectPointList(int point, std::vector<int>& list) const;
    // Removes the edges whose keep entry is 0, leaving the others where deleting them one by
    // one with DeleteEdge would; keep is reordered along with the edges.
    void RemoveEdges(std::vector<signed char>& keep);
    // Keeps the edges order[0 .. count) (old indices, already detached otherwise) as the new
    // edges 0 .. count, in one move of every array.
    void KeepEdgesInOrder(const std::vector<int>& order, int count);

    // The sweep shared by Normalize and Boolean (b null for a normalisation).
    int KeepIfBalanced();
    void TrimEdgeCapacity();
    int RunSweep(Shape* a, Shape* b, int fillRule, bool invert, int operation);
    void PrepareSweepSource();
    void SetSweepEdgeAux(int edge);
    void SplitOverlappingSweepEdges();
    void DropSweepStretches();
    // The edges not merged into a stretch that end (ups) and start (downs) at point, in the
    // order of its list, and the last of each (lastUp, lastDown; -1 when there is none).
    void SweptEnds(int point, int& lastUp, int& lastDown, std::vector<int32_t>& ups,
                   std::vector<int32_t>& downs) const;
    bool SweepSourcePoint(Shape* source, int point, int resultPoint, int lineStart, bool otherShapesOnly,
                          int lastUp, int lastDown);
    void SweepCrossing(ActiveEdge* left, ActiveEdge* right, int resultPoint, int lineStart, bool otherShapesOnly);
    int CloseLine(int lineStart, int end, Shape* a, Shape* b, int operation);
    void PutOnTouchedList(Shape* s, int e, int point);
    // Whether the walks of the line [L0, L1) with its points' x in xs would collect nothing.
    bool LineCollectsNothing(int L0, int L1, const double* xs, bool exact);
    bool LineCollectsNothingExactly(int L0, int L1, const double* xs);
    void ApplyFillRule(bool boolean, int rule, bool invert);
    void EndSweep(Shape* a, Shape* b);
    void TraceSourceContour(LivarotPath* dest, const std::vector<int>& chain, int sourceCount,
                            LivarotPath** sources);
    bool ContinuesSourceRun(const LivarotPath* source, int edge, int next) const;
    // The walk of ComputeWindings (edges ordered; visited(e) false for every edge), reached(e)
    // called as each edge's windings are set, to mark it visited. ends, when not -1, is the
    // number of edge ends on the points: the walk stops once it has reached them all.
    template <typename Visited, typename Reached>
    void WalkWindings(bool rayTest, const Visited& visited, const Reached& reached, int ends);
    // Windings and the fill rule of a sweep's result in one walk, the sweep records dropped
    // and the edges the rule keeps kept; true when the result is balanced.
    bool WindAndFill(bool boolean, int rule, bool invert);
    // The windings walk's mark of an edge for KeepSelectedEdges.
    enum KeepMark : signed char { kKeepMarkUnreached = 0, kKeepMarkDropped = 1, kKeepMarkKept = 2, kKeepMarkFlipped = 3 };
    // Keeps the edges marked kept or flipped where RemoveEdges would put them, turning round
    // the flipped ones, each point's list relinked in one walk (a point of two edges put in
    // order on the way); true when every point then has as many edges in as out.
    bool KeepSelectedEdges(const std::vector<signed char>& keep);
    int KeepIfBalanced(bool balanced);
    // The edge's ends, links, direction and sided records turned round; its points' degrees
    // left as they are.
    void ReverseEdgeRecords(int edge);
    // The edges round every point in order; pairs false leaves the points of two edges as
    // they are (KeepSelectedEdges orders those). Returns the number of edge ends on the points.
    int OrderStars(bool pairs);
    // Of a point with exactly two edges (true; false for any other), the two put in order.
    bool OrderEdgePair(int point);
    // The edges round point, of the given degree, in order; list and star are scratch.
    void OrderStarAt(int point, int degree, std::vector<int>& list, std::vector<SHAPE_STAR_ENTRY>& star);

    double m_left = 0.0, m_top = 0.0, m_right = 0.0, m_bottom = 0.0;
    int m_pointCount = 0;
    int m_pointCapacity = 0;
    std::vector<SHAPE_POINT> m_points;
    int m_edgeCount = 0;
    int m_edgeCapacity = 0;
    std::vector<SHAPE_EDGE> m_edges;
    int m_clean = 1;
    uint32_t m_flags = 0;
    std::vector<SHAPE_EDGE_AUX> m_edgeAux;
    std::vector<int32_t> m_edgeWeights;
    std::vector<SHAPE_SWEEP_SOURCE> m_sweepSources;
    std::vector<int32_t> m_waitingLists;
    std::vector<uint8_t> m_edgeMerged;
    std::vector<SHAPE_SWEEP_RESULT> m_sweepResults;
    std::vector<SHAPE_POINT_AUX> m_pointAux;
    std::vector<SHAPE_BACK_REF> m_backRefs;
    std::vector<SHAPE_POINT_LABEL> m_pointLabels;
    std::vector<SHAPE_EDGE_LABEL> m_edgeLabels;

    // Sweep scratch, live only during a normalising sweep or a boolean.
    int m_changeCount = 0;
    int m_changeCapacity = 0;
    std::vector<SHAPE_CHANGE> m_changes;
    int m_crossingCount = 0;
    int m_crossingCapacity = 0;
    std::vector<SHAPE_CROSSING> m_crossings;
    // Head of the list of source edges touched on the current line.
    Shape* m_touchedShape = nullptr;
    int m_touchedEdge = -1;
    // The head of that list as the line's records left it: from there on every edge is one
    // of a record's, emitted with the records.
    Shape* m_recordedShape = nullptr;
    int m_recordedEdge = -1;
    std::vector<int> m_sweepScratch;
    ActiveEdgeSet m_activeSet;
    CrossEventHeap m_eventHeap;
    // Edges from this index on were added for one sweep of this shape as a source (the
    // stretches of overlapping edges along one line); -1 when none are.
    int m_sweepEdgeBase = -1;
    // Work of the running sweep, in touch tests.
    uint64_t m_sweepWork = 0;
    int m_sweepSavedClean = 1;
    uint32_t m_sweepSavedFlags = 0;
    // Scan conversion state.
    std::vector<SHAPE_RASTER_EDGE> m_raster;
    std::vector<SHAPE_QUICK_ENTRY> m_quick;
    int m_quickCount = 0;
    bool m_scanStarted = false;
    template <typename Line> void RasterMove(double* scanY, int* nextPoint, double targetY, double step, bool exact,
                                             bool quick, Line& line);
    void BeginRaster(double* scanY, int* nextPoint, bool quick);
    void RemoveRasterNode(int edge);
    void SortQuickEntries();
    // Left by the sweep's merge of parallel edges, which orders the points of more than two
    // edges as it goes, for the windings walk right after: the number of edge ends on the
    // points; -1 when nothing is left.
    int m_starsOrderedEnds = -1;

    // The crossing of two neighbours that may cross (ActiveEdge::MayCross), queued if found.
    void QueueCrossing(ActiveEdge* left, ActiveEdge* right, bool otherShapesOnly);
    // The swept ends of the source point the sweep takes (SweptEnds): its changes walk these
    // instead of the point's list again.
    std::vector<int32_t> m_sweptUps;
    std::vector<int32_t> m_sweptDowns;
};

template <typename XY> int Shape::NewPoints(int count, const XY& xy)
{
    const int first = m_pointCount;
    if (m_flags & (kHasPointAux | kHasSideLabels)) {
        for (int k = 0; k < count; k++) {
            const auto [x, y] = xy(k);
            NewPoint(x, y);
        }
        return first;
    }
    if (count <= 0) {
        return first;
    }
    // NewPoint doubles the capacity (and one) each time the points fill it.
    int capacity = m_pointCapacity;
    while (capacity < m_pointCount + count) {
        capacity = 2 * capacity + 1;
    }
    if (capacity != m_pointCapacity) {
        m_pointCapacity = capacity;
        GrowPoints();
    }
    SHAPE_POINT* pts = m_points.data() + first;
    for (int k = 0; k < count; k++) {
        const auto [x, y] = xy(k);
        pts[k] = SHAPE_POINT();
        pts[k].x = x;
        pts[k].y = y;
    }
    m_pointCount += count;
    m_flags |= kPointsUnsorted;
    return first;
}

// Inline: the sweep tests the neighbours of every edge it puts on the line or moves, and most
// pairs fail the first tests.
inline void Shape::TestNeighbours(ActiveEdge* node, bool withPrevious, bool otherShapesOnly)
{
    if (!node) {
        return;
    }
    ActiveEdge* left = withPrevious ? node->Prev() : node;
    ActiveEdge* right = withPrevious ? node : node->Next();
    if (left && right && ActiveEdge::MayCross(left, right)) {
        QueueCrossing(left, right, otherShapesOnly);
    }
}
