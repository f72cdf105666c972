// Storage, building operations and orders of the polygon graph.
#include "app/geometry/Shape.h"
#include "app/geometry/ShapeGrid_p.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <type_traits>
#include <vector>

namespace {

// 0 for straight up (y < 0), then 1 up-right, 2 right, 3 down-right, 4 down, 5 down-left,
// 6 left, 7 up-left; -1 for the null vector.
int DirectionCode(double x, double y)
{
    if (x == 0 && y < 0) return 0;
    if (x > 0 && y < 0) return 1;
    if (x > 0 && y == 0) return 2;
    if (x > 0 && y > 0) return 3;
    if (x == 0 && y > 0) return 4;
    if (x < 0 && y > 0) return 5;
    if (x < 0 && y == 0) return 6;
    if (x < 0 && y < 0) return 7;
    return -1;
}

}  // namespace

Shape::Shape() = default;

void Shape::Clear(int capacity)
{
    m_pointCount = 0;
    m_edgeCount = 0;
    m_clean = 1;
    if (m_pointCapacity < capacity || m_edgeCapacity < capacity) {
        TakeCoreArrays(capacity);
    }
    if (m_pointCapacity < capacity) {
        m_pointCapacity = capacity;
        GrowCoreArray(m_points, m_pointCapacity);
        if (m_flags & kHasPointAux) {
            m_pointAux.resize(m_pointCapacity);
        }
        if (m_flags & kHasSideLabels) {
            m_pointLabels.resize(m_pointCapacity);
        }
    }
    if (m_edgeCapacity < capacity) {
        m_edgeCapacity = capacity;
        GrowEdges();
    }
    m_flags &= ~(kPointsUnsorted | kEdgesUnsorted);
}

void Shape::CopyGeometry(const Shape* source)
{
    Clear(std::max(source->m_pointCount, source->m_edgeCount));
    if (m_pointCapacity < source->m_pointCount) {
        m_pointCapacity = source->m_pointCount;
        GrowPoints();
    }
    for (int i = 0; i < source->m_pointCount; i++) {
        m_points[i] = source->m_points[i];
    }
    for (int i = 0; i < source->m_edgeCount; i++) {
        m_edges[i] = source->m_edges[i];
    }
    m_pointCount = source->m_pointCount;
    m_edgeCount = source->m_edgeCount;
}

void Shape::CopyFrom(const Shape* source)
{
    if (!source) {
        Clear();
        return;
    }
    if (source == this) {
        return;
    }
    UsePointAux(false);
    UseEdgeAux(false);
    UseSweepSourceAux(false);
    UseSweepResultAux(false);
    UseBackRefs(false);
    m_eventHeap.Free();
    m_activeSet.Free();
    m_flags &= ~kHasSweepLine;
    CopyGeometry(source);
    m_clean = source->m_clean;
    m_flags = (m_flags & ~(kPointsUnsorted | kEdgesUnsorted)) |
              (source->m_flags & (kPointsUnsorted | kEdgesUnsorted));
}

bool Shape::SetFlags(uint32_t mask, bool on)
{
    const uint32_t before = m_flags;
    if (on) {
        m_flags |= mask;
    } else {
        m_flags &= ~mask;
    }
    return before != m_flags;
}

void Shape::GrowPoints()
{
    GrowCoreArray(m_points, m_pointCapacity);
    if (m_flags & kHasPointAux) {
        m_pointAux.resize(m_pointCapacity);
    }
    if (m_flags & kHasSideLabels) {
        m_pointLabels.resize(m_pointCapacity);
    }
}

void Shape::GrowEdges()
{
    GrowCoreArray(m_edges, m_edgeCapacity);
    if (m_flags & kHasEdgeAux) {
        m_edgeAux.resize(m_edgeCapacity);
    }
    if (m_flags & kHasEdgeWeights) {
        m_edgeWeights.resize(m_edgeCapacity);
    }
    if (m_flags & kHasSweepSources) {
        m_sweepSources.resize(m_edgeCapacity);
    }
    if (m_flags & kHasWaitingLists) {
        m_waitingLists.resize(m_edgeCapacity);
    }
    if (m_flags & kHasMergedMarks) {
        m_edgeMerged.resize(m_edgeCapacity);
    }
    if (m_flags & kHasSweepResults) {
        m_sweepResults.resize(m_edgeCapacity);
    }
    if (m_flags & kHasBackRefs) {
        m_backRefs.resize(m_edgeCapacity);
    }
    if (m_flags & kHasSideLabels) {
        m_edgeLabels.resize(m_edgeCapacity);
    }
}

namespace {

// Arrays a shape switched off wait here, per thread, for the next one that switches the same
// kind on: the passes of a chain (normalise, offset, normalise) and repeated operations then
// write into memory already mapped instead of fresh pages. At most three of a kind (two
// sources and a result) and 64 MB of a kind are kept.
constexpr size_t kMaxSpareArrays = 3;
constexpr size_t kMaxSpareBytes = size_t{64} << 20;

// Scratch of a sort kept per thread for the next one is let go past 16 MB an array: a sort that
// large takes far longer than allocating, and the memory would stay held for good.
template <typename T> void ReleaseIfLarge(std::vector<T>& array)
{
    if (array.capacity() * sizeof(T) > (size_t{16} << 20)) {
        std::vector<T>().swap(array);
    }
}

template <typename T> std::vector<std::vector<T>>& SpareArrays()
{
    thread_local std::vector<std::vector<T>> spares;
    return spares;
}

template <typename T> void TakeSpareArray(std::vector<T>& array, size_t size)
{
    std::vector<std::vector<T>>& spares = SpareArrays<T>();
    if (array.size() >= size || spares.empty()) {
        return;
    }
    // The largest spare, so that small arrays do not keep taking the big one's place.
    auto best = std::max_element(spares.begin(), spares.end(),
                                 [](const std::vector<T>& x, const std::vector<T>& y) { return x.size() < y.size(); });
    array.swap(*best);
    spares.erase(best);
}

template <typename T> void GiveSpareArray(std::vector<T>& array)
{
    // Given back with its elements: whoever takes it resets those it uses. The largest arrays
    // that fit the budget are kept.
    std::vector<std::vector<T>>& spares = SpareArrays<T>();
    if (!array.empty()) {
        spares.push_back(std::move(array));
        std::sort(spares.begin(), spares.end(),
                  [](const std::vector<T>& x, const std::vector<T>& y) { return x.size() > y.size(); });
        size_t bytes = 0;
        size_t kept = 0;
        for (std::vector<T>& spare : spares) {
            if (kept < kMaxSpareArrays && bytes + spare.size() * sizeof(T) <= kMaxSpareBytes) {
                bytes += spare.size() * sizeof(T);
                spares[kept++].swap(spare);
            }
        }
        spares.resize(kept);
    }
    std::vector<T>().swap(array);
}

// Switching on gives every existing element (the first `count`) its default value; the
// elements past them get theirs when the point or edge they belong to is created.
template <typename T>
void SwitchArray(uint32_t& flags, uint32_t bit, bool on, std::vector<T>& array, int capacity, int count,
                 bool defaults = true)
{
    if (on) {
        if (flags & bit) {
            return;
        }
        TakeSpareArray(array, static_cast<size_t>(capacity));
        if (array.size() < static_cast<size_t>(capacity)) {
            // A spare too small holds nothing worth copying into the larger one.
            array.clear();
            array.resize(static_cast<size_t>(capacity));
        } else if (defaults) {
            std::fill(array.begin(), array.begin() + std::min(count, capacity), T());
        }
        flags |= bit;
    } else {
        GiveSpareArray(array);
        flags &= ~bit;
    }
}

}  // namespace

// A shape's own points and edges go to the spares too: the result of the next operation then
// takes arrays already mapped and as large as it needs, rather than fresh ones every element
// of which is written with its default before use. New points and edges write all their
// fields, so what a spare held is never read.
Shape::~Shape()
{
    GiveSpareArray(m_points);
    GiveSpareArray(m_edges);
}

void Shape::TakeCoreArrays(int capacity)
{
    if (m_pointCount == 0 && m_points.empty()) {
        TakeSpareArray(m_points, static_cast<size_t>(capacity));
    }
    if (m_edgeCount == 0 && m_edges.empty()) {
        TakeSpareArray(m_edges, static_cast<size_t>(capacity));
    }
}

// Grows the array to the capacity; one taken from the spares may already be longer, and
// keeps its length.
template <typename T> void Shape::GrowCoreArray(std::vector<T>& array, int capacity)
{
    if (array.size() < static_cast<size_t>(capacity)) {
        array.resize(static_cast<size_t>(capacity));
    }
}

// The sweep's preparation writes every field of these records for every existing point and
// edge: giving them their defaults first would write the arrays twice.
void Shape::BeginSweepSources()
{
    SwitchArray(m_flags, kHasPointAux, true, m_pointAux, m_pointCapacity, m_pointCount, false);
    SwitchArray(m_flags, kHasEdgeAux, true, m_edgeAux, m_edgeCapacity, m_edgeCount, false);
    SwitchArray(m_flags, kHasEdgeWeights, true, m_edgeWeights, m_edgeCapacity, m_edgeCount, false);
    SwitchArray(m_flags, kHasSweepSources, true, m_sweepSources, m_edgeCapacity, m_edgeCount, false);
    SwitchArray(m_flags, kHasWaitingLists, true, m_waitingLists, m_edgeCapacity, m_edgeCount, false);
    SwitchArray(m_flags, kHasMergedMarks, true, m_edgeMerged, m_edgeCapacity, m_edgeCount, false);
}

void Shape::UsePointAux(bool on) { SwitchArray(m_flags, kHasPointAux, on, m_pointAux, m_pointCapacity, m_pointCount); }
void Shape::UseEdgeAux(bool on)
{
    SwitchArray(m_flags, kHasEdgeAux, on, m_edgeAux, m_edgeCapacity, m_edgeCount);
    UseEdgeWeights(on);
}
void Shape::UseEdgeWeights(bool on)
{
    const bool fresh = on && !(m_flags & kHasEdgeWeights);
    SwitchArray(m_flags, kHasEdgeWeights, on, m_edgeWeights, m_edgeCapacity, m_edgeCount, false);
    if (fresh) {
        std::fill(m_edgeWeights.begin(), m_edgeWeights.begin() + std::min(m_edgeCount, m_edgeCapacity), 1);
    }
}
void Shape::UseSweepSourceAux(bool on)
{
    SwitchArray(m_flags, kHasSweepSources, on, m_sweepSources, m_edgeCapacity, m_edgeCount);
    SwitchArray(m_flags, kHasMergedMarks, on, m_edgeMerged, m_edgeCapacity, m_edgeCount);
    UseWaitingLists(on);
}
void Shape::UseWaitingLists(bool on)
{
    const bool fresh = on && !(m_flags & kHasWaitingLists);
    SwitchArray(m_flags, kHasWaitingLists, on, m_waitingLists, m_edgeCapacity, m_edgeCount, false);
    if (fresh) {
        std::fill(m_waitingLists.begin(), m_waitingLists.begin() + std::min(m_edgeCount, m_edgeCapacity), -1);
    }
}
void Shape::UseSweepResultAux(bool on)
{
    SwitchArray(m_flags, kHasSweepResults, on, m_sweepResults, m_edgeCapacity, m_edgeCount);
}
void Shape::UseBackRefs(bool on) { SwitchArray(m_flags, kHasBackRefs, on, m_backRefs, m_edgeCapacity, m_edgeCount); }
void Shape::UseSideLabels(bool on)
{
    if (on && (m_flags & kHasSideLabels)) {
        return;
    }
    SwitchArray(m_flags, kHasSideLabels, on, m_pointLabels, m_pointCapacity, m_pointCount);
    if (on) {
        m_edgeLabels.assign(static_cast<size_t>(m_edgeCapacity), SHAPE_EDGE_LABEL());
    } else {
        std::vector<SHAPE_EDGE_LABEL>().swap(m_edgeLabels);
    }
}

int Shape::NewPoint(double x, double y)
{
    if (m_pointCount >= m_pointCapacity) {
        m_pointCapacity = 2 * m_pointCount + 1;
        GrowPoints();
    }
    const int n = m_pointCount++;
    SHAPE_POINT& p = m_points[n];
    p = SHAPE_POINT();
    p.x = x;
    p.y = y;
    if (m_flags & kHasPointAux) {
        SHAPE_POINT_AUX& a = m_pointAux[n];
        a = SHAPE_POINT_AUX();
        a.pendingEvents = 0;
        a.link = -1;
        a.nextWaiting = -1;
        a.leftShape = nullptr;
        a.leftEdge = -1;
        a.gridX = x;
        a.gridY = y;
    }
    if (m_flags & kHasSideLabels) {
        m_pointLabels[n] = SHAPE_POINT_LABEL();
    }
    m_flags |= kPointsUnsorted;
    return n;
}

int Shape::NewEdge(int tail, int head)
{
    // Indices past the point count would write outside the arrays: refused like equal ends.
    const uint32_t points = static_cast<uint32_t>(m_pointCount);
    if (tail == head || static_cast<uint32_t>(tail) >= points || static_cast<uint32_t>(head) >= points) {
        return -1;
    }
    m_clean = 0;
    if (__builtin_expect(m_edgeCount >= m_edgeCapacity, 0)) {
        m_edgeCapacity = 2 * m_edgeCount + 1;
        GrowEdges();
    }
    // Read once: the int stores below may alias the member, which would be loaded again for
    // every array test.
    const uint32_t flags = m_flags;
    const int n = m_edgeCount++;
    SHAPE_POINT* pts = m_points.data();
    SHAPE_EDGE* edges = m_edges.data();
    SHAPE_EDGE& e = edges[n];
    e.dx = pts[head].x - pts[tail].x;
    e.dy = pts[head].y - pts[tail].y;
    e.tail = tail;
    e.head = head;
    e.nextAtTail = -1;
    e.nextAtHead = -1;
    // Linked in at the end of both lists as AttachTail and AttachHead would, without their
    // detaching: a new edge is on no list yet.
    auto link = [&](int point, int32_t& prev, bool tailEnd) {
        SHAPE_POINT& p = pts[point];
        (tailEnd ? p.outDegree : p.inDegree)++;
        const int last = p.lastEdge;
        prev = last;
        if (last >= 0) {
            SHAPE_EDGE& l = edges[last];
            (l.tail == point ? l.nextAtTail : l.nextAtHead) = n;
        }
        p.lastEdge = n;
        if (p.firstEdge < 0) {
            p.firstEdge = n;
        }
    };
    link(tail, e.prevAtTail, true);
    link(head, e.prevAtHead, false);
    // Plain shapes (a fill's, a result's) keep none of the edge side arrays: one test for all.
    constexpr uint32_t kEdgeSideArrays = kHasEdgeAux | kHasEdgeWeights | kHasSweepSources | kHasWaitingLists |
                                         kHasMergedMarks | kHasSweepResults | kHasBackRefs | kHasSideLabels;
    if (flags & kEdgeSideArrays) {
        if (flags & kHasEdgeAux) {
            SHAPE_EDGE_AUX& a = m_edgeAux[n];
            a = SHAPE_EDGE_AUX();
            a.gridDx = e.dx;
            a.gridDy = e.dy;
        }
        if (flags & kHasEdgeWeights) {
            m_edgeWeights[n] = 1;
        }
        if (flags & kHasSweepSources) {
            m_sweepSources[n] = SHAPE_SWEEP_SOURCE();
        }
        if (flags & kHasWaitingLists) {
            m_waitingLists[n] = -1;
        }
        if (flags & kHasMergedMarks) {
            m_edgeMerged[n] = 0;
        }
        if (flags & kHasSweepResults) {
            m_sweepResults[n] = SHAPE_SWEEP_RESULT();
        }
        if (flags & kHasBackRefs) {
            m_backRefs[n] = SHAPE_BACK_REF();
        }
        if (flags & kHasSideLabels) {
            m_edgeLabels[n] = SHAPE_EDGE_LABEL();
        }
    }
    m_flags = flags | kEdgesUnsorted;
    return n;
}

int Shape::NewEdgeUnique(int tail, int head, int leftLabel, int rightLabel)
{
    if (tail >= 0 && tail < m_pointCount) {
        for (int e = m_points[tail].firstEdge; e >= 0; e = NextEdgeAt(tail, e)) {
            const SHAPE_EDGE& x = m_edges[e];
            if ((x.tail == tail && x.head == head) || (x.tail == head && x.head == tail)) {
                return -1;
            }
        }
    }
    const int n = NewEdge(tail, head);
    if (n >= 0) {
        UseSideLabels(true);
        m_edgeLabels[n].left = leftLabel;
        m_edgeLabels[n].right = rightLabel;
    }
    return n;
}



namespace {

// Link fields of an edge at one of its ends.
struct EndLinks {
    int32_t* next;
    int32_t* prev;
};

EndLinks LinksAt(SHAPE_EDGE& e, bool atTail)
{
    return atTail ? EndLinks{&e.nextAtTail, &e.prevAtTail} : EndLinks{&e.nextAtHead, &e.prevAtHead};
}

// Whether the two edges a, then b, of a point go the other way round it: the one comparison
// ordering a star of two makes (CompareDirections(b, a) > 0), written out so that it is not a
// call per point. Each edge is read at the point's end, so flipping it changes nothing.
bool PairOutOfOrder(const SHAPE_EDGE& a, bool aAtTail, const SHAPE_EDGE& b, bool bAtTail)
{
    const double ax = aAtTail ? a.dx : -a.dx, ay = aAtTail ? a.dy : -a.dy;
    const double bx = bAtTail ? b.dx : -b.dx, by = bAtTail ? b.dy : -b.dy;
    const int ca = DirectionCode(ax, ay);
    const int cb = DirectionCode(bx, by);
    return cb < ca || (cb == ca && bx * ay - by * ax > 0);
}

// The two edges of point record pt, xa (number a) then xb (b), exchanged when they go the other
// way round it, as RelinkPointList(point, {b, a}) would, without the list.
__attribute__((always_inline)) inline void OrderPairAt(SHAPE_POINT& pt, SHAPE_EDGE& xa, bool aAtTail, int a,
                                                       SHAPE_EDGE& xb, bool bAtTail, int b)
{
    if (!PairOutOfOrder(xa, aAtTail, xb, bAtTail)) {
        return;
    }
    pt.firstEdge = b;
    pt.lastEdge = a;
    const EndLinks lb = LinksAt(xb, bAtTail);
    *lb.prev = -1;
    *lb.next = a;
    const EndLinks la = LinksAt(xa, aAtTail);
    *la.prev = b;
    *la.next = -1;
}

// The order of a star of n (at most 16) edges going xs[k], ys[k] from the point, codes[k] their
// DirectionCode: order[] gets the entries in order, by insertion. False when two of them go in
// one direction: which of the two comes first is left to the quicksort of OrderStar.
bool OrderSmallStar(int n, const int* codes, const double* xs, const double* ys, int* order)
{
    auto before = [&](int a, int b) {
        if (codes[a] != codes[b]) {
            return codes[a] < codes[b];
        }
        return xs[a] * ys[b] - ys[a] * xs[b] > 0;
    };
    order[0] = 0;
    for (int k = 1; k < n; k++) {
        int j = k;
        for (; j > 0 && before(k, order[j - 1]); j--) {
            order[j] = order[j - 1];
        }
        order[j] = k;
    }
    for (int k = 0; k + 1 < n; k++) {
        if (!before(order[k], order[k + 1])) {
            return false;
        }
    }
    return true;
}

}  // namespace

void Shape::AttachTail(int point, int edge)
{
    if (m_edges[edge].tail >= 0) {
        DetachTail(edge);
    }
    SHAPE_EDGE& e = m_edges[edge];
    SHAPE_POINT& p = m_points[point];
    e.tail = point;
    p.outDegree++;
    e.nextAtTail = -1;
    e.prevAtTail = p.lastEdge;
    if (p.lastEdge >= 0) {
        SHAPE_EDGE& l = m_edges[p.lastEdge];
        *LinksAt(l, l.tail == point).next = edge;
    }
    p.lastEdge = edge;
    if (p.firstEdge < 0) {
        p.firstEdge = edge;
    }
}

void Shape::AttachHead(int point, int edge)
{
    if (m_edges[edge].head >= 0) {
        DetachHead(edge);
    }
    SHAPE_EDGE& e = m_edges[edge];
    SHAPE_POINT& p = m_points[point];
    e.head = point;
    p.inDegree++;
    e.nextAtHead = -1;
    e.prevAtHead = p.lastEdge;
    if (p.lastEdge >= 0) {
        SHAPE_EDGE& l = m_edges[p.lastEdge];
        *LinksAt(l, l.tail == point).next = edge;
    }
    p.lastEdge = edge;
    if (p.firstEdge < 0) {
        p.firstEdge = edge;
    }
}

void Shape::DetachTail(int edge)
{
    SHAPE_EDGE& e = m_edges[edge];
    const int point = e.tail;
    if (point < 0) {
        return;
    }
    SHAPE_POINT& p = m_points[point];
    p.outDegree--;
    if (e.prevAtTail >= 0) {
        SHAPE_EDGE& q = m_edges[e.prevAtTail];
        *LinksAt(q, q.tail == point).next = e.nextAtTail;
    } else {
        p.firstEdge = e.nextAtTail;
    }
    if (e.nextAtTail >= 0) {
        SHAPE_EDGE& q = m_edges[e.nextAtTail];
        *LinksAt(q, q.tail == point).prev = e.prevAtTail;
    } else {
        p.lastEdge = e.prevAtTail;
    }
    e.tail = -1;
    e.nextAtTail = e.prevAtTail = -1;
}

void Shape::DetachHead(int edge)
{
    SHAPE_EDGE& e = m_edges[edge];
    const int point = e.head;
    if (point < 0) {
        return;
    }
    SHAPE_POINT& p = m_points[point];
    p.inDegree--;
    if (e.prevAtHead >= 0) {
        SHAPE_EDGE& q = m_edges[e.prevAtHead];
        *LinksAt(q, q.tail == point).next = e.nextAtHead;
    } else {
        p.firstEdge = e.nextAtHead;
    }
    if (e.nextAtHead >= 0) {
        SHAPE_EDGE& q = m_edges[e.nextAtHead];
        *LinksAt(q, q.tail == point).prev = e.prevAtHead;
    } else {
        p.lastEdge = e.prevAtHead;
    }
    e.head = -1;
    e.nextAtHead = e.prevAtHead = -1;
}

void Shape::CollectPointList(int point, std::vector<int>& list) const
{
    list.clear();
    int guard = m_edgeCount + 1;
    for (int e = m_points[point].firstEdge; e >= 0 && guard-- > 0; e = NextEdgeAt(point, e)) {
        list.push_back(e);
    }
}

void Shape::RelinkPointList(int point, const std::vector<int>& list)
{
    SHAPE_POINT& p = m_points[point];
    const int n = static_cast<int>(list.size());
    p.firstEdge = n ? list[0] : -1;
    p.lastEdge = n ? list[n - 1] : -1;
    for (int k = 0; k < n; k++) {
        SHAPE_EDGE& e = m_edges[list[k]];
        EndLinks l = LinksAt(e, e.tail == point);
        *l.prev = k > 0 ? list[k - 1] : -1;
        *l.next = k + 1 < n ? list[k + 1] : -1;
    }
}

void Shape::DeleteEdge(int edge)
{
    if (edge < 0 || edge >= m_edgeCount) {
        return;
    }
    m_clean = 0;
    DetachTail(edge);
    DetachHead(edge);
    if (edge != m_edgeCount - 1) {
        ExchangeEdges(edge, m_edgeCount - 1);
    }
    m_edgeCount--;
    m_flags |= kEdgesUnsorted;
}

void Shape::RemoveEdges(std::vector<signed char>& keep)
{
    // The kept edges end up where deleting the others one at a time, each hole taken by the
    // last edge, would put them; but every array moves once and no point list is rebuilt.
    const int n = m_edgeCount;
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    int count = n;
    for (int k = 0; k < count;) {
        if (keep[order[k]] == 0) {
            order[k] = order[count - 1];
            count--;
            continue;
        }
        k++;
    }
    if (count == n) {
        return;
    }
    for (int e = 0; e < n; e++) {
        if (keep[e] == 0) {
            DetachTail(e);
            DetachHead(e);
        }
    }
    std::vector<signed char> kept(static_cast<size_t>(count));
    for (int k = 0; k < count; k++) {
        kept[k] = keep[order[k]];
    }
    keep.swap(kept);
    KeepEdgesInOrder(order, count);
}

bool Shape::KeepSelectedEdges(const std::vector<signed char>& keep)
{
    const int n = m_edgeCount;
    // Kept for the next pass of the thread, as the arrays they index are.
    static thread_local std::vector<int32_t> place;  // old edge: new index * 2 + 1 if flipped, -1 dropped
    static thread_local std::vector<int32_t> from;   // new edge: its old index
    place.resize(static_cast<size_t>(n));
    from.resize(static_cast<size_t>(n));
    // As deleting the dropped edges one at a time does, a hole takes the last kept edge past it.
    auto kept = [&](int e) { return keep[e] >= kKeepMarkKept; };
    int count = n;
    for (int k = 0; k < count; k++) {
        int src = k;
        if (!kept(k)) {
            place[k] = -1;
            while (count - 1 > k && !kept(count - 1)) {
                place[count - 1] = -1;
                count--;
            }
            if (count - 1 <= k) {
                count = k;
                break;
            }
            src = --count;
        }
        from[k] = src;
        place[src] = 2 * k + (keep[src] == kKeepMarkFlipped ? 1 : 0);
    }
    // Every point's list relinked in the new numbering in one walk, instead of detaching each
    // dropped edge from its neighbours and renumbering the links left; the walk counts the
    // degrees the flips give too.
    bool balanced = true;
    for (int p = 0; p < m_pointCount; p++) {
        SHAPE_POINT& pt = m_points[p];
        int e = pt.firstEdge;
        if (e < 0) {
            balanced = balanced && pt.inDegree == pt.outDegree;
            continue;
        }
        const bool pair = pt.inDegree + pt.outDegree == 2;
        int32_t* link = &pt.firstEdge;
        int previous = -1;
        int in = 0, out = 0;
        const int firstWalked = e;
        int lastWalked = -1;
        int walked = 0;
        int guard = n + 1;
        while (e >= 0 && guard-- > 0) {
            SHAPE_EDGE& ed = m_edges[e];
            const bool atTail = ed.tail == p;
            const EndLinks l = LinksAt(ed, atTail);
            const int next = *l.next;
            const int32_t at = place[e];
            lastWalked = e;
            walked++;
            if (at >= 0) {
                *link = at >> 1;
                *l.prev = previous;
                link = l.next;
                previous = at >> 1;
                if (atTail != ((at & 1) != 0)) {
                    out++;
                } else {
                    in++;
                }
            }
            e = next;
        }
        *link = -1;
        pt.lastEdge = previous;
        pt.inDegree = in;
        pt.outDegree = out;
        balanced = balanced && in == out;
        if (pair && walked == 2 && in + out == 2) {
            // A point of two edges was left unordered for the windings walk (either order is
            // the same round the point): put in order here, where both records are at hand.
            SHAPE_EDGE& xa = m_edges[firstWalked];
            SHAPE_EDGE& xb = m_edges[lastWalked];
            OrderPairAt(pt, xa, xa.tail == p, place[firstWalked] >> 1, xb, xb.tail == p, place[lastWalked] >> 1);
        }
    }
    // The links already hold new numbers: the records move as they are, flipped on the way.
    auto move = [&](auto& array, int k, int src) {
        if (src != k) {
            array[k] = array[src];
        }
    };
    // The flags read once: the moves write through pointers the compiler cannot tell from them.
    const uint32_t flags = m_flags;
    for (int k = 0; k < count; k++) {
        const int src = from[k];
        move(m_edges, k, src);
        if (flags & kHasEdgeAux) {
            move(m_edgeAux, k, src);
        }
        if (flags & kHasEdgeWeights) {
            move(m_edgeWeights, k, src);
        }
        if (flags & kHasSweepSources) {
            move(m_sweepSources, k, src);
        }
        if (flags & kHasWaitingLists) {
            move(m_waitingLists, k, src);
        }
        if (flags & kHasMergedMarks) {
            move(m_edgeMerged, k, src);
        }
        if (flags & kHasSweepResults) {
            move(m_sweepResults, k, src);
        }
        if (flags & kHasBackRefs) {
            move(m_backRefs, k, src);
        }
        if (flags & kHasSideLabels) {
            move(m_edgeLabels, k, src);
        }
        if (place[src] & 1) {
            // The degrees were counted above.
            ReverseEdgeRecords(k);
        }
    }
    if (count < n) {
        m_edgeCount = count;
        m_clean = 0;
        m_flags |= kEdgesUnsorted;
    }
    // Let go past 16 MB, as the point sort's scratch is: a huge result does not leave its
    // numbering held by the thread.
    if (place.capacity() * sizeof(int32_t) > (16u << 20)) {
        std::vector<int32_t>().swap(place);
        std::vector<int32_t>().swap(from);
    }
    return balanced;
}

void Shape::KeepEdgesInOrder(const std::vector<int>& order, int count)
{
    const int n = m_edgeCount;
    std::vector<int> place(static_cast<size_t>(n), -1);
    for (int k = 0; k < count; k++) {
        place[order[k]] = k;
    }
    // Holes filled from the end, as deleting one at a time does, take edges from past the
    // kept count only: those moves are made in place, the others left where they are.
    bool inPlace = true;
    for (int k = 0; k < count && inPlace; k++) {
        inPlace = order[k] == k || order[k] >= count;
    }
    auto permute = [&](auto& array) {
        using T = typename std::decay_t<decltype(array)>::value_type;
        if (inPlace) {
            for (int k = 0; k < count; k++) {
                if (order[k] != k) {
                    array[k] = array[order[k]];
                }
            }
            return;
        }
        static thread_local std::vector<T> copy;  // kept: the next pass needs as much again
        copy.assign(array.begin(), array.begin() + n);
        for (int k = 0; k < count; k++) {
            array[k] = copy[order[k]];
        }
    };
    permute(m_edges);
    if (m_flags & kHasEdgeAux) {
        permute(m_edgeAux);
    }
    if (m_flags & kHasEdgeWeights) {
        permute(m_edgeWeights);
    }
    if (m_flags & kHasSweepSources) {
        permute(m_sweepSources);
    }
    if (m_flags & kHasWaitingLists) {
        permute(m_waitingLists);
    }
    if (m_flags & kHasMergedMarks) {
        permute(m_edgeMerged);
    }
    if (m_flags & kHasSweepResults) {
        permute(m_sweepResults);
    }
    if (m_flags & kHasBackRefs) {
        permute(m_backRefs);
    }
    if (m_flags & kHasSideLabels) {
        permute(m_edgeLabels);
    }
    auto renumber = [&](int32_t& e) { e = e >= 0 && e < n ? place[e] : -1; };
    for (int k = 0; k < count; k++) {
        SHAPE_EDGE& e = m_edges[k];
        renumber(e.nextAtTail);
        renumber(e.prevAtTail);
        renumber(e.nextAtHead);
        renumber(e.prevAtHead);
    }
    for (int p = 0; p < m_pointCount; p++) {
        renumber(m_points[p].firstEdge);
        renumber(m_points[p].lastEdge);
    }
    m_edgeCount = count;
    m_clean = 0;
    m_flags |= kEdgesUnsorted;
}

void Shape::DeletePoint(int point)
{
    if (point < 0 || point >= m_pointCount) {
        return;
    }
    m_flags |= kPointsUnsorted;
    std::vector<int> list;
    CollectPointList(point, list);
    for (int e : list) {
        SHAPE_EDGE& x = m_edges[e];
        if (x.tail == point) {
            x.tail = -1;
            x.nextAtTail = x.prevAtTail = -1;
        }
        if (x.head == point) {
            x.head = -1;
            x.nextAtHead = x.prevAtHead = -1;
        }
    }
    m_points[point].firstEdge = m_points[point].lastEdge = -1;
    if (point != m_pointCount - 1) {
        ExchangePoints(point, m_pointCount - 1);
    }
    m_pointCount--;
}

void Shape::ExchangePoints(int a, int b)
{
    if (a == b || a < 0 || b < 0 || a >= m_pointCount || b >= m_pointCount) {
        return;
    }
    // Sorting exchanges points a great many times: no allocation here. Edges joining a and b
    // are in both lists, so every end is noted before any is renamed.
    struct Rename {
        int edge;
        bool tail;
        int value;
    };
    static thread_local std::vector<Rename> renames;
    renames.clear();
    auto note = [&](int from, int to) {
        int guard = m_edgeCount + 1;
        for (int e = m_points[from].firstEdge; e >= 0 && guard-- > 0; e = NextEdgeAt(from, e)) {
            if (m_edges[e].tail == from) {
                renames.push_back({e, true, to});
            }
            if (m_edges[e].head == from) {
                renames.push_back({e, false, to});
            }
        }
    };
    note(a, b);
    note(b, a);
    for (const Rename& r : renames) {
        if (r.tail) {
            m_edges[r.edge].tail = r.value;
        } else {
            m_edges[r.edge].head = r.value;
        }
    }
    std::swap(m_points[a], m_points[b]);
    if (m_flags & kHasPointAux) {
        std::swap(m_pointAux[a], m_pointAux[b]);
    }
    if (m_flags & kHasSideLabels) {
        std::swap(m_pointLabels[a], m_pointLabels[b]);
    }
}

void Shape::ExchangeEdges(int a, int b)
{
    if (a == b || a < 0 || b < 0 || a >= m_edgeCount || b >= m_edgeCount) {
        return;
    }
    // Deleting edges exchanges them a great many times: no allocation here.
    const int ends[4] = {m_edges[a].tail, m_edges[a].head, m_edges[b].tail, m_edges[b].head};
    int pts[4];
    int count = 0;
    for (int p : ends) {
        if (p >= 0 && std::find(pts, pts + count, p) == pts + count) {
            pts[count++] = p;
        }
    }
    static thread_local std::vector<int> lists[4];
    for (int k = 0; k < count; k++) {
        CollectPointList(pts[k], lists[k]);
        for (int& e : lists[k]) {
            e = e == a ? b : (e == b ? a : e);
        }
    }
    std::swap(m_edges[a], m_edges[b]);
    if (m_flags & kHasEdgeAux) {
        std::swap(m_edgeAux[a], m_edgeAux[b]);
    }
    if (m_flags & kHasEdgeWeights) {
        std::swap(m_edgeWeights[a], m_edgeWeights[b]);
    }
    if (m_flags & kHasSweepSources) {
        std::swap(m_sweepSources[a], m_sweepSources[b]);
    }
    if (m_flags & kHasWaitingLists) {
        std::swap(m_waitingLists[a], m_waitingLists[b]);
    }
    if (m_flags & kHasMergedMarks) {
        std::swap(m_edgeMerged[a], m_edgeMerged[b]);
    }
    if (m_flags & kHasSweepResults) {
        std::swap(m_sweepResults[a], m_sweepResults[b]);
    }
    if (m_flags & kHasBackRefs) {
        std::swap(m_backRefs[a], m_backRefs[b]);
    }
    if (m_flags & kHasSideLabels) {
        std::swap(m_edgeLabels[a], m_edgeLabels[b]);
    }
    for (int k = 0; k < count; k++) {
        RelinkPointList(pts[k], lists[k]);
    }
}

void Shape::CyclePoints(int a, int b, int c)
{
    if (a != b && b != c && a != c) {
        ExchangePoints(a, b);
        ExchangePoints(b, c);
    }
}

void Shape::CycleEdges(int a, int b, int c)
{
    if (a != b && b != c && a != c) {
        ExchangeEdges(a, b);
        ExchangeEdges(b, c);
    }
}

void Shape::FlipEdge(int edge)
{
    if (edge < 0 || edge >= m_edgeCount) {
        return;
    }
    ReverseEdgeRecords(edge);
    const SHAPE_EDGE& e = m_edges[edge];
    if (e.tail >= 0) {
        m_points[e.tail].inDegree--;
        m_points[e.tail].outDegree++;
    }
    if (e.head >= 0) {
        m_points[e.head].outDegree--;
        m_points[e.head].inDegree++;
    }
}

void Shape::ReverseEdgeRecords(int edge)
{
    SHAPE_EDGE& e = m_edges[edge];
    std::swap(e.tail, e.head);
    std::swap(e.nextAtTail, e.nextAtHead);
    std::swap(e.prevAtTail, e.prevAtHead);
    e.dx = -e.dx;
    e.dy = -e.dy;
    if (m_flags & kHasEdgeWeights) {
        m_edgeWeights[edge] = -m_edgeWeights[edge];
    }
    if (m_flags & kHasSweepResults) {
        std::swap(m_sweepResults[edge].windingLeft, m_sweepResults[edge].windingRight);
    }
    if (m_flags & kHasBackRefs) {
        std::swap(m_backRefs[edge].tStart, m_backRefs[edge].tEnd);
    }
    if (m_flags & kHasSideLabels) {
        std::swap(m_edgeLabels[edge].left, m_edgeLabels[edge].right);
    }
}

void Shape::ComputeBounds()
{
    if (m_pointCount <= 0) {
        m_left = m_top = m_right = m_bottom = 0.0;
        return;
    }
    m_left = m_right = m_points[0].x;
    m_top = m_bottom = m_points[0].y;
    for (int i = 1; i < m_pointCount; i++) {
        m_left = std::min(m_left, m_points[i].x);
        m_right = std::max(m_right, m_points[i].x);
        m_top = std::min(m_top, m_points[i].y);
        m_bottom = std::max(m_bottom, m_points[i].y);
    }
}

bool Shape::IsBalanced(bool directed) const
{
    for (int i = 0; i < m_pointCount; i++) {
        const SHAPE_POINT& p = m_points[i];
        if (directed ? p.inDegree != p.outDegree : ((p.inDegree + p.outDegree) % 2) != 0) {
            return false;
        }
    }
    return true;
}

namespace {

// In-place quicksort with a three-way partition around the middle element; elements equal
// to the pivot stay out of the recursion, the smaller side recurses, the larger iterates.
template <typename KeyOf, typename Less, typename Swap>
void ThreeWaySort(int lo, int hi, const KeyOf& keyOf, const Less& less, const Swap& swap)
{
    while (lo < hi) {
        if (hi - lo == 1) {
            if (less(keyOf(hi), keyOf(lo))) {
                swap(lo, hi);
            }
            return;
        }
        const auto pivot = keyOf((lo + hi) / 2);
        int lt = lo, i = lo, gt = hi;
        while (i <= gt) {
            const auto k = keyOf(i);
            if (less(k, pivot)) {
                swap(lt++, i++);
            } else if (less(pivot, k)) {
                swap(i, gt--);
            } else {
                i++;
            }
        }
        if (lt - lo < hi - gt) {
            ThreeWaySort(lo, lt - 1, keyOf, less, swap);
            lo = gt + 1;
        } else {
            ThreeWaySort(gt + 1, hi, keyOf, less, swap);
            hi = lt - 1;
        }
    }
}

struct PointKey {
    double y, x;
    int rank;
};

bool KeyBefore(const PointKey& a, const PointKey& b)
{
    return a.y < b.y || (a.y == b.y && (a.x < b.x || (a.x == b.x && a.rank < b.rank)));
}

// LSD radix sort of the words above their rank bits (all: the words or'ed together); spare as
// long as words. Returns whichever of the two holds the sorted words.
uint64_t* RadixSortWords(uint64_t* words, uint64_t* spare, size_t n, int rankBits, uint64_t all)
{
    // The counts of every digit in one read of the words rather than one read per digit; a digit
    // all words share leaves them in place and is skipped.
    constexpr int kDigit = 11;
    constexpr size_t kBuckets = size_t{1} << kDigit;
    constexpr int kMaxDigits = (64 + kDigit - 1) / kDigit;
    int digits = 0;
    while (digits < kMaxDigits && rankBits + digits * kDigit < 64 && (all >> (rankBits + digits * kDigit)) != 0) {
        digits++;
    }
    static thread_local std::vector<uint32_t> countArray;
    countArray.assign(static_cast<size_t>(digits) * kBuckets, 0);
    uint32_t* counts = countArray.data();
    for (size_t i = 0; i < n; i++) {
        const uint64_t w = words[i] >> rankBits;
        for (int d = 0; d < digits; d++) {
            counts[static_cast<size_t>(d) * kBuckets + ((w >> (d * kDigit)) & (kBuckets - 1))]++;
        }
    }
    for (int d = 0; d < digits; d++) {
        uint32_t* count = counts + static_cast<size_t>(d) * kBuckets;
        const int shift = rankBits + d * kDigit;
        if (count[(words[0] >> shift) & (kBuckets - 1)] == n) {
            continue;
        }
        // Bucket starts in place of their counts.
        uint32_t sum = 0;
        for (size_t b = 0; b < kBuckets; b++) {
            const uint32_t c = count[b];
            count[b] = sum;
            sum += c;
        }
        for (size_t i = 0; i < n; i++) {
            spare[count[(words[i] >> shift) & (kBuckets - 1)]++] = words[i];
        }
        std::swap(words, spare);
    }
    return words;
}

// Every word is written before it is read: no zeroing of either array. Both are kept for the
// next sort of the thread, as every sweep sorts its sources: fresh ones cost a page fault
// every few hundred points.
std::vector<uint64_t>& WordArray()
{
    static thread_local std::vector<uint64_t> words;
    return words;
}

std::vector<uint64_t>& SpareWordArray()
{
    static thread_local std::vector<uint64_t> spare;
    return spare;
}

void RankedWordArrays(size_t n, uint64_t*& words, uint64_t*& spare)
{
    if (WordArray().size() < n) {
        WordArray().resize(n);
        SpareWordArray().resize(n);
    }
    words = WordArray().data();
    spare = SpareWordArray().data();
}

void ReleaseRankedWordArrays()
{
    ReleaseIfLarge(WordArray());
    ReleaseIfLarge(SpareWordArray());
}

// Sorts words whose low rankBits are distinct ranks (all: the words or'ed together); spare as
// long as words. Returns whichever of the two holds the sorted words.
uint64_t* SortRankedWords(uint64_t* words, uint64_t* spare, size_t n, int rankBits, uint64_t all)
{
    // Shapes built row by row (bars, grids, lines of text) come nearly in order: inserting each
    // word moves it a few places, cheaper than the radix passes and their scattered writes.
    // Past a few moves a word on average it is given up on; the radix sort orders the words
    // from wherever they stand.
    size_t moves = 0;
    size_t inserted = 1;
    for (; inserted < n; inserted++) {
        const uint64_t w = words[inserted];
        size_t j = inserted;
        for (; j > 0 && words[j - 1] > w; j--) {
            words[j] = words[j - 1];
        }
        words[j] = w;
        moves += inserted - j;
        if (moves > 8 * inserted + 256) {
            break;
        }
    }
    if (inserted < n) {
        words = RadixSortWords(words, spare, n, rankBits, all);
    }
    return words;
}

// The ranks of the keys in (y, x, rank) order, into order. When every coordinate is a whole
// number of grid steps (the sweep's rounded points) and the place on the grid and the rank
// fit one 64-bit word together, the words are radix sorted by place: the sort is stable and
// the words start in rank order, so ties keep it, as KeyBefore orders them. Other keys are
// sorted as they are. False when the keys were in order already.
bool OrderOfKeys(std::vector<PointKey>& keys, std::vector<int>& order)
{
    const size_t n = keys.size();
    auto whole = [](double v) {
        return std::fabs(v) < 4e15 && static_cast<double>(static_cast<int64_t>(v)) == v;
    };
    double minY = HUGE_VAL, maxY = -HUGE_VAL, minX = HUGE_VAL, maxX = -HUGE_VAL;
    bool grid = n >= 256;
    for (size_t i = 0; i < n && grid; i++) {
        const double gy = keys[i].y * 32.0, gx = keys[i].x * 32.0;
        grid = whole(gy) && whole(gx);
        minY = std::min(minY, gy);
        maxY = std::max(maxY, gy);
        minX = std::min(minX, gx);
        maxX = std::max(maxX, gx);
    }
    int rankBits = 1;
    while ((size_t{1} << rankBits) < n) {
        rankBits++;
    }
    const double spanX = maxX - minX + 1.0, spanY = maxY - minY + 1.0;
    order.resize(n);
    if (!grid || !(spanX * spanY < std::ldexp(1.0, 63 - rankBits))) {
        if (std::is_sorted(keys.begin(), keys.end(), KeyBefore)) {
            return false;
        }
        std::sort(keys.begin(), keys.end(), KeyBefore);
        for (size_t k = 0; k < n; k++) {
            order[k] = keys[k].rank;
        }
        return true;
    }
    const uint64_t width = static_cast<uint64_t>(spanX);
    uint64_t* words = nullptr;
    uint64_t* spare = nullptr;
    RankedWordArrays(n, words, spare);
    uint64_t all = 0;
    bool sorted = true;
    for (size_t i = 0; i < n; i++) {
        const uint64_t place = static_cast<uint64_t>(keys[i].y * 32.0 - minY) * width +
                               static_cast<uint64_t>(keys[i].x * 32.0 - minX);
        words[i] = (place << rankBits) | static_cast<uint64_t>(keys[i].rank);
        all |= words[i];
        sorted = sorted && (i == 0 || words[i - 1] < words[i]);
    }
    if (sorted) {
        return false;
    }
    const uint64_t rankMask = (uint64_t{1} << rankBits) - 1;
    words = SortRankedWords(words, spare, n, rankBits, all);
    for (size_t k = 0; k < n; k++) {
        order[k] = static_cast<int>(words[k] & rankMask);
    }
    ReleaseRankedWordArrays();
    return true;
}

}  // namespace

void Shape::OrderPointRange(int lo, int hi)
{
    if (lo < 0 || hi >= m_pointCount) {
        return;
    }
    auto key = [this](int i) { return PointKey{m_points[i].y, m_points[i].x, 0}; };
    if (lo == 0 && hi == m_pointCount - 1) {
        OrderAllPoints(key);
        return;
    }
    ThreeWaySort(lo, hi, key, KeyBefore, [this](int a, int b) { ExchangePoints(a, b); });
}

void Shape::OrderGridPointRange(int lo, int hi)
{
    if (lo < 0 || hi >= m_pointCount || !(m_flags & kHasPointAux)) {
        return;
    }
    auto key = [this](int i) { return PointKey{m_pointAux[i].gridY, m_pointAux[i].gridX, 0}; };
    if (lo == 0 && hi == m_pointCount - 1) {
        OrderAllPoints(key);
        return;
    }
    ThreeWaySort(lo, hi, key, KeyBefore, [this](int a, int b) { ExchangePoints(a, b); });
}

template <typename KeyOf> bool Shape::OrderAllPoints(const KeyOf& keyOf, bool moveAux)
{
    // Every point moves at most once and every edge end is renamed once, rather than both at
    // every exchange of a sort; points with equal keys keep their order.
    const int n = m_pointCount;
    // Kept for the next sort of the thread, like the words of the radix sort.
    static thread_local std::vector<PointKey> keys;
    static thread_local std::vector<int> order, place;
    struct Release {
        ~Release()
        {
            ReleaseIfLarge(keys);
            ReleaseIfLarge(order);
            ReleaseIfLarge(place);
        }
    } release;
    keys.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; i++) {
        keys[i] = keyOf(i);
        keys[i].rank = i;
    }
    // The ranks make the keys distinct, so the order is the same whichever way it is found:
    // the keys themselves are sorted (no lookup through indices per comparison), and not at
    // all when they already are in order (a normalised shape's are).
    if (!OrderOfKeys(keys, order)) {
        return false;
    }
    place.resize(static_cast<size_t>(n));
    bool moved = false;
    for (int k = 0; k < n; k++) {
        place[order[k]] = k;
        moved = moved || order[k] != k;
    }
    if (!moved) {
        return false;
    }
    for (int e = 0; e < m_edgeCount; e++) {
        SHAPE_EDGE& ed = m_edges[e];
        if (ed.tail >= 0 && ed.tail < n) {
            ed.tail = place[ed.tail];
        }
        if (ed.head >= 0 && ed.head < n) {
            ed.head = place[ed.head];
        }
    }
    auto permute = [&](auto& array) {
        using T = typename std::decay_t<decltype(array)>::value_type;
        static thread_local std::vector<T> copy;  // kept: the next sort needs as much again
        copy.assign(array.begin(), array.begin() + n);
        for (int k = 0; k < n; k++) {
            array[k] = copy[order[k]];
        }
        ReleaseIfLarge(copy);
    };
    permute(m_points);
    if ((m_flags & kHasPointAux) && moveAux) {
        permute(m_pointAux);
    }
    if (m_flags & kHasSideLabels) {
        permute(m_pointLabels);
    }
    return true;
}

void Shape::OrderPointRangeByRank(int lo, int hi)
{
    if (lo < 0 || hi >= m_pointCount || !(m_flags & kHasPointAux)) {
        return;
    }
    auto key = [this](int i) { return PointKey{m_points[i].y, m_points[i].x, m_pointAux[i].oldIndex}; };
    // The ranks make every key distinct, so a range already in order is the sorted one: most
    // sweep lines come in order, and checking costs less than the sort's own pass.
    int i = lo;
    while (i < hi && KeyBefore(key(i), key(i + 1))) {
        i++;
    }
    if (i >= hi) {
        return;
    }
    // The keys are sorted apart from the points, then each point is exchanged straight into
    // its place: an exchange renames every edge end at both points, and a sort exchanging as
    // it goes made several per point. Distinct keys leave one order, whichever way it is found.
    const int n = hi - lo + 1;
    struct Keyed {
        PointKey key;
        int index;
    };
    static thread_local std::vector<Keyed> keys;
    static thread_local std::vector<int> at, where;
    keys.resize(static_cast<size_t>(n));
    at.resize(static_cast<size_t>(n));
    where.resize(static_cast<size_t>(n));
    for (int k = 0; k < n; k++) {
        keys[k] = {key(lo + k), k};
        at[k] = k;
        where[k] = k;
    }
    auto before = [](const Keyed& a, const Keyed& b) { return KeyBefore(a.key, b.key); };
    // Lines come nearly in order: past the ordered start, short ones are ordered by insertion.
    if (n <= 64) {
        for (int k = i - lo + 1; k < n; k++) {
            const Keyed c = keys[k];
            int j = k;
            for (; j > 0 && before(c, keys[j - 1]); j--) {
                keys[j] = keys[j - 1];
            }
            keys[j] = c;
        }
    } else {
        std::sort(keys.begin(), keys.end(), before);
    }
    auto order = [](int k) { return keys[k].index; };
    for (int k = 0; k < n; k++) {
        // The point first at lo + order(k) belongs at lo + k; at[] and where[] follow the moves.
        const int from = where[order(k)];
        if (from != k) {
            ExchangePoints(lo + k, lo + from);
            const int displaced = at[k];
            at[from] = displaced;
            where[displaced] = from;
            at[k] = order(k);
            where[order(k)] = k;
        }
    }
}

void Shape::OrderStar(SHAPE_STAR_ENTRY* list, int lo, int hi)
{
    if (!list) {
        return;
    }
    // Most stars have a handful of edges: each direction's code is worked out once and the
    // entries ordered by insertion. Without two edges in one direction the order is the one
    // the quicksort below gives; with such a pair the quicksort decides, so that which of
    // the two comes first stays as before.
    constexpr int kSmallStar = 16;
    const int n = hi - lo + 1;
    if (n > 1 && n <= kSmallStar) {
        int codes[kSmallStar], order[kSmallStar];
        double xs[kSmallStar], ys[kSmallStar];
        for (int k = 0; k < n; k++) {
            xs[k] = list[lo + k].x;
            ys[k] = list[lo + k].y;
            codes[k] = DirectionCode(xs[k], ys[k]);
        }
        if (OrderSmallStar(n, codes, xs, ys, order)) {
            SHAPE_STAR_ENTRY sorted[kSmallStar];
            for (int k = 0; k < n; k++) {
                sorted[k] = list[lo + order[k]];
            }
            std::copy(sorted, sorted + n, list + lo);
            return;
        }
    }
    ThreeWaySort(
        lo, hi, [list](int i) { return list[i]; },
        [](const SHAPE_STAR_ENTRY& a, const SHAPE_STAR_ENTRY& b) {
            return CompareDirections(a.x, a.y, b.x, b.y) > 0;
        },
        [list](int a, int b) { std::swap(list[a], list[b]); });
}

void Shape::OrderPoints()
{
    if (!(m_flags & kPointsUnsorted) || m_pointCount <= 0) {
        return;
    }
    OrderPointRange(0, m_pointCount - 1);
    m_flags &= ~kPointsUnsorted;
}

void Shape::OrderPointsOnGrid()
{
    if (!(m_flags & kHasPointAux) || m_pointCount <= 0) {
        return;
    }
    OrderGridPointRange(0, m_pointCount - 1);
}

namespace {

struct GridPlace {
    double x, y;
};

// The bounds of a sweep source's grid places and whether they come in order, worked out as
// they are noted: kept in locals by the loops, as the stores into the points' records would
// otherwise make the compiler write them back for every point.
struct PlaceBounds {
    double minX = HUGE_VAL, maxX = -HUGE_VAL, minY = HUGE_VAL, maxY = -HUGE_VAL;
    double lastX = -HUGE_VAL, lastY = -HUGE_VAL;
    bool sorted = true;

    void Note(double x, double y)
    {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        // Equal places keep their ranks' order.
        sorted = sorted && !(y < lastY || (y == lastY && x < lastX));
        lastX = x;
        lastY = y;
    }
};

// A sweep source's grid places as its preparation wrote them, with their bounds, for the sort
// of its points after the overlap split: the sort then reads neither the aux records again
// nor more than this compact copy.
struct SweepSourcePlaces {
    std::vector<GridPlace> places;
    const Shape* owner = nullptr;
    size_t count = 0;
    PlaceBounds bounds;

    GridPlace* Start(const Shape* shape, size_t n)
    {
        // Grown only: a shorter resize would give up the elements that the next longer one
        // then writes with their defaults.
        if (places.size() < n) {
            places.resize(n);
        }
        owner = shape;
        count = n;
        return places.data();
    }
};

thread_local SweepSourcePlaces t_SweepPlaces;

}  // namespace

void Shape::PlaceSweepSourcePoints()
{
    const size_t n = static_cast<size_t>(std::max(m_pointCount, 0));
    GridPlace* places = t_SweepPlaces.Start(this, n);
    PlaceBounds bounds;
    SHAPE_POINT_AUX* aux = m_pointAux.data();
    const SHAPE_POINT* pts = m_points.data();
    for (size_t i = 0; i < n; i++) {
        SHAPE_POINT_AUX& a = aux[i];
        a.oldIndex = 0;
        a.newIndex = 0;
        a.pendingEvents = 0;
        a.link = -1;
        a.nextWaiting = -1;
        a.leftShape = nullptr;
        a.leftEdge = -1;
        const double x = RoundEveryPointToGrid(pts[i].x), y = RoundEveryPointToGrid(pts[i].y);
        a.gridX = x;
        a.gridY = y;
        places[i] = {x, y};
        bounds.Note(x, y);
    }
    t_SweepPlaces.bounds = bounds;
}

void Shape::OrderSweepSourcePoints()
{
    if (!(m_flags & kHasPointAux) || m_pointCount <= 0) {
        return;
    }
    // The grid places are whole grid steps and within the sweep's bounds: their (y, x, rank)
    // order is that of one word each, as OrderOfKeys finds it, but here the words are made
    // from the compact copy of the places, and the points moved, their aux records written
    // afresh and their new numbers noted in one pass over the sorted words.
    const size_t n = static_cast<size_t>(m_pointCount);
    SweepSourcePlaces& state = t_SweepPlaces;
    SHAPE_POINT_AUX* aux = m_pointAux.data();
    if (state.owner != this || state.count != n) {
        // Not just placed: the places taken from the aux records.
        GridPlace* places = state.Start(this, n);
        PlaceBounds bounds;
        for (size_t i = 0; i < n; i++) {
            places[i] = {aux[i].gridX, aux[i].gridY};
            bounds.Note(places[i].x, places[i].y);
        }
        state.bounds = bounds;
    }
    state.owner = nullptr;
    static thread_local std::vector<int> place;
    static thread_local std::vector<SHAPE_POINT> moved;
    struct Release {
        ~Release()
        {
            ReleaseIfLarge(t_SweepPlaces.places);
            ReleaseIfLarge(place);
            ReleaseIfLarge(moved);
        }
    } release;
    if (state.bounds.sorted) {
        return;
    }
    if (place.size() < n) {
        place.resize(n);
    }
    const std::vector<GridPlace>& places = state.places;
    const double minX = state.bounds.minX, maxX = state.bounds.maxX, minY = state.bounds.minY,
                 maxY = state.bounds.maxY;
    int rankBits = 1;
    while ((size_t{1} << rankBits) < n) {
        rankBits++;
    }
    const double minX32 = minX * 32.0, minY32 = minY * 32.0;
    const double spanX = maxX * 32.0 - minX32 + 1.0, spanY = maxY * 32.0 - minY32 + 1.0;
    if (!(spanX * spanY < std::ldexp(1.0, 63 - rankBits))) {
        // Places too far apart for one word: the keys sorted as they are.
        auto key = [this](int i) { return PointKey{m_pointAux[i].gridY, m_pointAux[i].gridX, 0}; };
        if (!OrderAllPoints(key, false)) {
            return;
        }
        for (int i = 0; i < m_pointCount; i++) {
            SHAPE_POINT_AUX& a = m_pointAux[i];
            a = SHAPE_POINT_AUX();
            a.gridX = RoundEveryPointToGrid(m_points[i].x);
            a.gridY = RoundEveryPointToGrid(m_points[i].y);
        }
        return;
    }
    const uint64_t width = static_cast<uint64_t>(spanX);
    uint64_t* words = nullptr;
    uint64_t* spare = nullptr;
    RankedWordArrays(n, words, spare);
    uint64_t all = 0;
    for (size_t i = 0; i < n; i++) {
        const uint64_t at = static_cast<uint64_t>(places[i].y * 32.0 - minY32) * width +
                            static_cast<uint64_t>(places[i].x * 32.0 - minX32);
        words[i] = (at << rankBits) | static_cast<uint64_t>(i);
        all |= words[i];
    }
    words = SortRankedWords(words, spare, n, rankBits, all);
    // The points are gathered into a spare array of the thread's as long as theirs, which
    // takes their array's place (the points keep their capacity) while theirs goes to the
    // spares; with no such spare they are gathered aside and copied back. A scratch array
    // grown to their length would write every new element with its default.
    const uint64_t rankMask = (uint64_t{1} << rankBits) - 1;
    std::vector<SHAPE_POINT> target;
    TakeSpareArray(target, m_points.size());
    const bool swap = target.size() >= m_points.size();
    if (!swap) {
        GiveSpareArray(target);
        if (moved.size() < n) {
            moved.resize(n);
        }
    }
    const SHAPE_POINT* from = m_points.data();
    SHAPE_POINT* to = swap ? target.data() : moved.data();
    for (size_t k = 0; k < n; k++) {
        const size_t r = static_cast<size_t>(words[k] & rankMask);
        place[r] = static_cast<int>(k);
        to[k] = from[r];
        SHAPE_POINT_AUX& a = aux[k];
        a = SHAPE_POINT_AUX();
        a.gridX = places[r].x;
        a.gridY = places[r].y;
    }
    if (swap) {
        m_points.swap(target);
        GiveSpareArray(target);
    } else {
        std::copy(to, to + n, m_points.begin());
    }
    ReleaseRankedWordArrays();
    const uint32_t count = static_cast<uint32_t>(n);
    for (int e = 0; e < m_edgeCount; e++) {
        SHAPE_EDGE& ed = m_edges[e];
        if (static_cast<uint32_t>(ed.tail) < count) {
            ed.tail = place[ed.tail];
        }
        if (static_cast<uint32_t>(ed.head) < count) {
            ed.head = place[ed.head];
        }
    }
}

int Shape::CompareDirections(double ax, double ay, double bx, double by)
{
    const int ca = DirectionCode(ax, ay);
    const int cb = DirectionCode(bx, by);
    if (ca < cb) {
        return 1;
    }
    if (ca > cb) {
        return -1;
    }
    const double c = ax * by - ay * bx;
    return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

bool Shape::OrderEdgePair(int point)
{
    // Most points: two edges, in order already or exchanged, without building a list.
    const int a = m_points[point].firstEdge;
    const int b = a >= 0 ? NextEdgeAt(point, a) : -1;
    if (a < 0 || b < 0 || NextEdgeAt(point, b) >= 0) {
        return false;
    }
    SHAPE_EDGE& xa = m_edges[a];
    SHAPE_EDGE& xb = m_edges[b];
    OrderPairAt(m_points[point], xa, xa.tail == point, a, xb, xb.tail == point, b);
    return true;
}

void Shape::OrderEdgesAroundPoints()
{
    if (!(m_flags & kEdgesUnsorted)) {
        return;
    }
    m_flags &= ~kEdgesUnsorted;
    OrderStars(true);
}

int Shape::OrderStars(bool pairs)
{
    int ends = 0;
    std::vector<int> list;
    std::vector<SHAPE_STAR_ENTRY> star;
    for (int p = 0; p < m_pointCount; p++) {
        const int degree = m_points[p].inDegree + m_points[p].outDegree;
        ends += degree;
        if (degree <= 1 || (degree == 2 && (!pairs || OrderEdgePair(p)))) {
            continue;
        }
        OrderStarAt(p, degree, list, star);
    }
    return ends;
}

void Shape::OrderStarAt(int p, int degree, std::vector<int>& list, std::vector<SHAPE_STAR_ENTRY>& star)
{
    constexpr int kSmallStar = 12;
    auto entry = [&](int edge) {
        const SHAPE_EDGE& e = m_edges[edge];
        const bool atTail = e.tail == p;
        return SHAPE_STAR_ENTRY{edge, atTail, atTail ? e.dx : -e.dx, atTail ? e.dy : -e.dy};
    };
    if (degree <= kSmallStar) {
        // A few edges: read straight off the links onto the stack, ordered there by their
        // codes and vectors alone, and relinked only when their order changes.
        int edges[kSmallStar], codes[kSmallStar];
        double xs[kSmallStar], ys[kSmallStar];
        int n = 0;
        for (int e = m_points[p].firstEdge; e >= 0 && n < kSmallStar; e = NextEdgeAt(p, e)) {
            const SHAPE_EDGE& ed = m_edges[e];
            const bool atTail = ed.tail == p;
            edges[n] = e;
            xs[n] = atTail ? ed.dx : -ed.dx;
            ys[n] = atTail ? ed.dy : -ed.dy;
            codes[n] = DirectionCode(xs[n], ys[n]);
            n++;
        }
        int order[kSmallStar];
        // Two edges in one direction go through the full sort below, as in OrderStar.
        if (n == degree && n < kSmallStar && OrderSmallStar(n, codes, xs, ys, order)) {
            bool same = true;
            for (int k = 0; k < n && same; k++) {
                same = order[k] == k;
            }
            if (!same) {
                SHAPE_POINT& pt = m_points[p];
                pt.firstEdge = edges[order[0]];
                pt.lastEdge = edges[order[n - 1]];
                for (int k = 0; k < n; k++) {
                    SHAPE_EDGE& e = m_edges[edges[order[k]]];
                    const EndLinks l = LinksAt(e, e.tail == p);
                    *l.prev = k > 0 ? edges[order[k - 1]] : -1;
                    *l.next = k + 1 < n ? edges[order[k + 1]] : -1;
                }
            }
            return;
        }
    }
    CollectPointList(p, list);
    const int n = static_cast<int>(list.size());
    if (static_cast<size_t>(n) > star.size()) {
        star.resize(static_cast<size_t>(n));
    }
    for (int k = 0; k < n; k++) {
        star[k] = entry(list[k]);
    }
    OrderStar(star.data(), 0, n - 1);
    for (int k = 0; k < n; k++) {
        list[k] = star[k].edge;
    }
    RelinkPointList(p, list);
}

void Shape::Dump(FILE* file) const
{
    FILE* out = file ? file : stdout;
    fprintf(out, "-- DUMP SHAPE --\n");
    fprintf(out, "nbPt: %d\n", m_pointCount);
    for (int i = 0; i < m_pointCount; i++) {
        fprintf(out, "pts %d -> %f, %f\n", i, m_points[i].x, m_points[i].y);
    }
    fprintf(out, "nbAr: %d\n", m_edgeCount);
    for (int i = 0; i < m_edgeCount; i++) {
        const SHAPE_EDGE& e = m_edges[i];
        if (e.tail >= 0 && e.head >= 0) {
            fprintf(out, "pts: %d -> %f, %f; %f, %f\n", i, m_points[e.tail].x, m_points[e.tail].y,
                    m_points[e.head].x, m_points[e.head].y);
        }
    }
}

