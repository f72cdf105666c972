/*
 * Checks the parts of a plane sweep: the ordered set of active edges, the heap of crossings ahead,
 * and the Shape functions that find and record crossings. SweptShape builds a source shape and
 * Prepare gives it the grid data that nodes and crossings are computed from, so Prepare has to
 * come after the last point and edge and before the first node. Line joins a node pool with a
 * heap. Nodes, events and source shapes refer to one another: a node knows its edge and events,
 * the shape's sweep source knows its node, and bottom points count the events pending on them.
 * Many checks are about those links surviving swaps, removals and moved records.
 */
#include "app/geometry/ActiveEdge.h"
#include "app/geometry/CrossEvent.h"
#include "app/geometry/Shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// A source shape as a sweep sees it: grid coordinates and vectors, sweep sources on.
// Points must be given top to bottom so that an edge's top end is its smaller index.
struct SweptShape {
    Shape s;

    int Point(double x, double y) { return s.NewPoint(x, y); }
    int Edge(int tail, int head) { return s.NewEdge(tail, head); }

    // The points come first because the edge loop takes its vectors from the rounded coordinates
    // stored here. Pending counts and sweep sources are reset too, so the shape starts with no
    // node and no event attached.
    void Prepare()
    {
        s.UsePointAux(true);
        s.UseEdgeAux(true);
        s.UseSweepSourceAux(true);
        for (int i = 0; i < s.PointCount(); i++) {
            s.PointAux(i).gridX = Shape::RoundToGrid(s.Point(i).x);
            s.PointAux(i).gridY = Shape::RoundToGrid(s.Point(i).y);
            s.PointAux(i).pendingEvents = 0;
        }
        for (int e = 0; e < s.EdgeCount(); e++) {
            const SHAPE_EDGE& ed = s.Edge(e);
            SHAPE_EDGE_AUX& a = s.EdgeAux(e);
            s.EdgeWeight(e) = 1;
            // The vector is the difference of the rounded ends, not a rounded difference, so it
            // leads exactly from one grid point to the other.
            a.gridDx = s.PointAux(ed.head).gridX - s.PointAux(ed.tail).gridX;
            a.gridDy = s.PointAux(ed.head).gridY - s.PointAux(ed.tail).gridY;
            s.SweepSource(e) = SHAPE_SWEEP_SOURCE();
        }
    }
};

// The sweep line of a shape with its own pool and heap.
struct Line {
    ActiveEdgeSet set;
    CrossEventHeap heap;
    // The capacity is a fixed limit for nodes and for events alike; neither grows when it is full.
    explicit Line(int capacity)
    {
        set.Init(capacity);
        heap.Init(capacity);
    }

    // Returns null when the pool is full. The edge's shape and the point's shape are separate
    // arguments, because a node can be placed by a point of another shape.
    ActiveEdge* Add(Shape* shape, int edge, Shape* pointShape, int point)
    {
        ActiveEdge* n = set.NewNode(shape, edge, 1, point);
        if (n) {
            n->Insert(set, heap, pointShape, point, true, true);
        }
        return n;
    }

    std::vector<int> Order() const
    {
        std::vector<int> edges;
        // Following Next gives the order across the line from left to right, whatever records of
        // the pool the nodes sit in.
        for (ActiveEdge* n = set.First(); n; n = n->Next()) {
            edges.push_back(n->edge);
        }
        return edges;
    }
};

TEST(CrossEventHeap, PopsTopToBottomThenLeftToRight)
{
    SweptShape sh;
    for (int i = 0; i < 4; i++) {
        sh.Point(i, i);
    }
    sh.Edge(0, 3);
    sh.Edge(1, 2);
    sh.Prepare();
    Line line(2);
    // These nodes are never inserted into the line. An event needs only their edges, whose bottom
    // points are 3 and 2.
    ActiveEdge* a = line.set.NewNode(&sh.s, 0, 1, 0);
    ActiveEdge* b = line.set.NewNode(&sh.s, 1, 1, 1);

    CrossEventHeap heap;
    heap.Init(64);
    std::mt19937 rng(7);
    std::vector<std::pair<double, double>> positions;
    for (int i = 0; i < 40; i++) {
        // Forty events on 5 by 6 places make equal positions certain, so ties in y, and in both
        // coordinates, occur.
        positions.push_back({static_cast<double>(rng() % 5), static_cast<double>(rng() % 6)});
    }
    for (const auto& [x, y] : positions) {
        // Events without nodes are accepted, which lets the ordering be tested apart from any
        // edges.
        ASSERT_NE(heap.Push(nullptr, nullptr, x, y, 0.5, 0.5), nullptr);
    }
    // Events hold back the bottom points of their edges.
    ASSERT_NE(heap.Push(a, b, 9, 9, 0.5, 0.5), nullptr);
    EXPECT_EQ(sh.s.PointAux(3).pendingEvents, 1);
    EXPECT_EQ(sh.s.PointAux(2).pendingEvents, 1);
    // One event hangs between two nodes: it is the right event of the left node and the left event
    // of the right one. Remove has to clear both links and lower both pending counts.
    EXPECT_EQ(a->rightEvent, b->leftEvent);
    heap.Remove(a->rightEvent);
    EXPECT_EQ(sh.s.PointAux(3).pendingEvents, 0);
    EXPECT_EQ(sh.s.PointAux(2).pendingEvents, 0);
    EXPECT_EQ(a->rightEvent, nullptr);
    EXPECT_EQ(b->leftEvent, nullptr);

    // Remove a few from the middle; live records stay the first ones.
    for (int k = 0; k < 5; k++) {
        // The indexes go up to 12 while at least 36 events are left, so each names a live record
        // even though removals move records about.
        heap.Remove(&heap.Record(3 * k));
    }
    for (int i = 0; i < heap.Count(); i++) {
        // A record knows its slot in the heap and the slot leads back to the record. Both
        // directions have to be kept up whenever either is moved.
        EXPECT_EQ(&heap.AtSlot(heap.Record(i).slot), &heap.Record(i));
    }
    std::vector<std::pair<double, double>> popped;
    ActiveEdge *l, *r;
    double x, y, tl, tr;
    while (heap.Pop(l, r, x, y, tl, tr)) {
        // y goes first in the pair so that the plain pair order used by is_sorted is top to
        // bottom, then left to right.
        popped.push_back({y, x});
    }
    // 40 events without nodes less the 5 removed; the one with nodes was already gone.
    EXPECT_EQ(popped.size(), 35u);
    EXPECT_TRUE(std::is_sorted(popped.begin(), popped.end()));
    EXPECT_FALSE(heap.Peek(l, r, x, y, tl, tr));
}

// A push that finds no room returns null and leaves the count alone, so callers must allow for a
// missing event. After Free the heap answers in the same way.
TEST(CrossEventHeap, FullHeapDropsTheEvent)
{
    CrossEventHeap heap;
    heap.Init(2);
    EXPECT_NE(heap.Push(nullptr, nullptr, 0, 0, 0, 0), nullptr);
    EXPECT_NE(heap.Push(nullptr, nullptr, 1, 0, 0, 0), nullptr);
    EXPECT_EQ(heap.Push(nullptr, nullptr, 2, 0, 0, 0), nullptr);
    EXPECT_EQ(heap.Count(), 2);
    heap.Free();
    EXPECT_EQ(heap.Push(nullptr, nullptr, 2, 0, 0, 0), nullptr);
}

TEST(ActiveEdgeSet, InsertOrdersEdgesAcrossTheLine)
{
    // Four vertical edges inserted in scrambled order at their tops.
    SweptShape sh;
    const double xs[] = {3, 1, 4, 0};
    for (double x : xs) {
        sh.Point(x, 0);
    }
    for (double x : xs) {
        sh.Point(x, 10);
    }
    for (int i = 0; i < 4; i++) {
        sh.Edge(i, i + 4);
    }
    sh.Prepare();
    Line line(4);
    for (int i = 0; i < 4; i++) {
        ASSERT_NE(line.Add(&sh.s, i, &sh.s, i), nullptr);
    }
    // Edge 3 stands at x = 0, edge 1 at 1, edge 0 at 3 and edge 2 at 4, so the edge indexes read
    // 3, 1, 0, 2 from left to right.
    EXPECT_EQ(line.Order(), (std::vector<int>{3, 1, 0, 2}));
    EXPECT_EQ(line.set.NewNode(&sh.s, 0, 1, 0), nullptr);  // pool full
    for (int i = 0; i < 4; i++) {
        // The source shape's pointer must lead to the node that holds the edge; the other tests
        // look nodes up this way.
        EXPECT_EQ(static_cast<ActiveEdge*>(sh.s.SweepSource(i).activeNode)->edge, i);
    }
}

TEST(ActiveEdgeSet, RemoveKeepsThePoolDense)
{
    SweptShape sh;
    for (int i = 0; i < 5; i++) {
        sh.Point(i, 0);
    }
    for (int i = 0; i < 5; i++) {
        sh.Point(i, 10);
    }
    for (int i = 0; i < 5; i++) {
        sh.Edge(i, i + 5);
    }
    sh.Prepare();
    Line line(5);
    for (int i = 0; i < 5; i++) {
        line.Add(&sh.s, i, &sh.s, i);
    }
    // A crossing between the neighbours of the removed node, and one that moves with a record.
    ActiveEdge* n1 = static_cast<ActiveEdge*>(sh.s.SweepSource(1).activeNode);
    ActiveEdge* n3 = static_cast<ActiveEdge*>(sh.s.SweepSource(3).activeNode);
    // The event joins edges 3 and 4, and the node of edge 4 was the last one taken from the pool.
    line.heap.Push(n3, n3->Next(), 3.5, 5, 0.5, 0.5);
    // Removing a node may move another into its record, so node pointers fetched earlier can't be
    // relied on afterwards. The checks below fetch edge 3's node again for that reason.
    n1->Remove(line.set, line.heap, true);
    EXPECT_EQ(line.set.Count(), 4);
    EXPECT_EQ(line.Order(), (std::vector<int>{0, 2, 3, 4}));
    for (int i = 0; i < line.set.Count(); i++) {
        ActiveEdge& n = line.set.Node(i);
        EXPECT_NE(n.edge, 1);
        // Together with the count this shows that the live nodes fill the front of the pool
        // without a hole and that each sweep source was redirected to the record now in use.
        EXPECT_EQ(sh.s.SweepSource(n.edge).activeNode, &n);
    }
    EXPECT_EQ(sh.s.SweepSource(1).activeNode, nullptr);
    // The event followed its node into its new record.
    ActiveEdge* moved3 = static_cast<ActiveEdge*>(sh.s.SweepSource(3).activeNode);
    ASSERT_NE(moved3->rightEvent, nullptr);
    EXPECT_EQ(moved3->rightEvent->leftNode, moved3);
    EXPECT_EQ(line.heap.Count(), 1);
    // Through to empty; balances stay valid on the way.
    while (line.set.Count() > 0) {
        // Taking the first node each time removes edges 0, 2, 3 and 4 in turn. The pending event
        // has to go with the first of its two nodes, which brings the count at point 8, the bottom
        // of edge 3, back to 0.
        line.set.First()->Remove(line.set, line.heap, true);
    }
    EXPECT_EQ(line.set.root, nullptr);
    EXPECT_EQ(line.heap.Count(), 0);
    EXPECT_EQ(sh.s.PointAux(8).pendingEvents, 0);
}

// The ends, grid places and downward vector a node keeps are those of the edge it holds now.
void ExpectNodeHoldsItsEdge(const ActiveEdge& n, Shape& s)
{
    const SHAPE_EDGE& e = s.Edge(n.edge);
    EXPECT_EQ(n.tail, e.tail) << n.edge;
    EXPECT_EQ(n.head, e.head) << n.edge;
    EXPECT_EQ(n.tailX, s.PointAux(e.tail).gridX) << n.edge;
    EXPECT_EQ(n.tailY, s.PointAux(e.tail).gridY) << n.edge;
    EXPECT_EQ(n.headX, s.PointAux(e.head).gridX) << n.edge;
    EXPECT_EQ(n.headY, s.PointAux(e.head).gridY) << n.edge;
    // The end with the smaller index is the top. An edge whose head is the smaller one runs
    // upward, so its stored vector is turned round to point down.
    const double sign = e.head < e.tail ? -1.0 : 1.0;
    double vx, vy;
    n.OrientedVector(vx, vy);
    EXPECT_EQ(vx, sign * s.EdgeAux(n.edge).gridDx) << n.edge;
    EXPECT_EQ(vy, sign * s.EdgeAux(n.edge).gridDy) << n.edge;
    EXPECT_EQ(n.BottomPoint(), std::max(e.tail, e.head)) << n.edge;
}

TEST(ActiveEdge, NodesKeepTheEndsOfTheEdgeTheyHold)
{
    // Slanted edges, some running upward, so that ends and vectors differ from node to node.
    SweptShape sh;
    for (int i = 0; i < 5; i++) {
        sh.Point(3 * i + 0.25, 0);
    }
    for (int i = 0; i < 5; i++) {
        // All coordinates are multiples of 1/8 and so lie on the 1/32 grid; the slant differs from
        // edge to edge, so a node left with another edge's vector is noticed.
        sh.Point(3 * i + 1.5 + 0.125 * i, 10);
    }
    for (int i = 0; i < 5; i++) {
        if (i % 2) {
            sh.Edge(i + 5, i);
        } else {
            sh.Edge(i, i + 5);
        }
    }
    // This edge gets no node at first. It exists before Prepare so that its vector is ready when a
    // node takes it over below.
    const int extra = sh.Edge(0, 9);
    sh.Prepare();
    Line line(6);
    for (int i = 0; i < 5; i++) {
        line.Add(&sh.s, i, &sh.s, i);
    }
    // Goes through the pool rather than the line order, since only the contents of the nodes
    // matter here.
    auto expectAll = [&] {
        for (int i = 0; i < line.set.Count(); i++) {
            ExpectNodeHoldsItsEdge(line.set.Node(i), sh.s);
        }
    };
    expectAll();
    // Swapped with its neighbour, taken over by another edge, moved into a freed record.
    ActiveEdge* n1 = static_cast<ActiveEdge*>(sh.s.SweepSource(1).activeNode);
    n1->SwapWithNext();
    expectAll();
    // The nodes are looked up by edge for each step, because the swap has changed which node holds
    // which edge.
    static_cast<ActiveEdge*>(sh.s.SweepSource(3).activeNode)->Reuse(&sh.s, extra, 1, 0);
    expectAll();
    static_cast<ActiveEdge*>(sh.s.SweepSource(0).activeNode)->Remove(line.set, line.heap, true);
    EXPECT_EQ(line.set.Count(), 4);
    expectAll();
}

// Returns the height of the subtree, 0 for none, and clears ok if any stored balance differs from
// left height less right height or a child doesn't point back to its parent. A node with a single
// leaf on its left has heights 1 and 0 and must store 1. ok is only ever cleared, so the caller
// sets it to true first.
int CheckedHeight(const BalancedTreeNode* n, bool& ok)
{
    if (!n) {
        return 0;
    }
    const int l = CheckedHeight(n->leftChild, ok);
    const int r = CheckedHeight(n->rightChild, ok);
    ok = ok && n->balance == l - r && (!n->leftChild || n->leftChild->parent == n) &&
         (!n->rightChild || n->rightChild->parent == n);
    return 1 + std::max(l, r);
}

TEST(ActiveEdgeSet, RandomInsertsAndRemovesKeepOrderAndBalance)
{
    // Removals move the last pool record into the hole: the moved position must keep its balance.
    constexpr int kEdges = 300;
    SweptShape sh;
    std::vector<int> xs(kEdges);
    for (int i = 0; i < kEdges; i++) {
        xs[i] = i;
    }
    std::mt19937 rng(11);
    std::shuffle(xs.begin(), xs.end(), rng);
    // Edge i stands at xs[i], so inserting edges by index feeds the line in shuffled x order.
    for (int x : xs) {
        sh.Point(x, 0);
    }
    for (int x : xs) {
        sh.Point(x, 10);
    }
    for (int i = 0; i < kEdges; i++) {
        sh.Edge(i, i + kEdges);
    }
    sh.Prepare();
    Line line(kEdges);
    for (int i = 0; i < kEdges; i++) {
        line.Add(&sh.s, i, &sh.s, i);
    }
    std::vector<int> gone(kEdges);
    for (int i = 0; i < kEdges; i++) {
        gone[i] = i;
    }
    std::shuffle(gone.begin(), gone.end(), rng);
    // The first 200 entries of a shuffled list of all edges are removed, so no edge comes up twice
    // and 100 remain.
    gone.resize(kEdges * 2 / 3);
    for (int e : gone) {
        static_cast<ActiveEdge*>(sh.s.SweepSource(e).activeNode)->Remove(line.set, line.heap, true);
        // The tree is checked after every single removal, so a failure points at the step that
        // broke it and not at the end state.
        bool ok = true;
        CheckedHeight(line.set.root, ok);
        ASSERT_TRUE(ok);
    }
    EXPECT_EQ(line.set.Count(), kEdges - static_cast<int>(gone.size()));
    std::vector<int> seen;
    for (int e : line.Order()) {
        // Edge indexes say nothing about place here, so they are turned back into x values before
        // testing the order.
        seen.push_back(xs[e]);
        EXPECT_EQ(static_cast<ActiveEdge*>(sh.s.SweepSource(e).activeNode)->edge, e);
    }
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // Comparing the walk with the pool count catches a node that is still in the pool but can no
    // longer be reached through Next.
    EXPECT_EQ(static_cast<int>(seen.size()), line.set.Count());
}

TEST(ActiveEdge, PointOnAnEdgeLineIsPlacedByDirection)
{
    // A vertical edge through x = 0; edges start on it at (0, 5) going down-left and down-right.
    SweptShape sh;
    const int top = sh.Point(0, 0);
    const int mid = sh.Point(0, 5);
    const int downLeft = sh.Point(-5, 10);
    const int bottom = sh.Point(0, 10);
    const int downRight = sh.Point(5, 10);
    const int v = sh.Edge(top, bottom);
    const int l = sh.Edge(mid, downLeft);
    const int r = sh.Edge(mid, downRight);
    sh.Prepare();
    // mid lies on the vertical edge, so its position alone can't decide the side. Both insertion
    // orders are tried, because the second edge finds a different neighbour already in place each
    // time.
    for (bool leftFirst : {true, false}) {
        Line line(3);
        line.Add(&sh.s, v, &sh.s, top);
        if (leftFirst) {
            line.Add(&sh.s, l, &sh.s, mid);
            line.Add(&sh.s, r, &sh.s, mid);
        } else {
            line.Add(&sh.s, r, &sh.s, mid);
            line.Add(&sh.s, l, &sh.s, mid);
        }
        EXPECT_EQ(line.Order(), (std::vector<int>{l, v, r})) << leftFirst;
    }
}

TEST(ActiveEdge, InsertBesideOrdersEdgesLeavingOnePoint)
{
    SweptShape sh;
    // The edge far to the right has to stay last, which shows that edges placed beside p don't run
    // past an unrelated neighbour.
    const int farTop = sh.Point(20, -1);
    const int p = sh.Point(0, 0);
    const int a = sh.Point(-4, 8);
    const int b = sh.Point(0, 8);
    const int c = sh.Point(4, 8);
    const int far = sh.Point(20, 8);
    const int left = sh.Edge(p, a);
    const int down = sh.Edge(b, p);  // runs upward: its top is still p
    const int right = sh.Edge(p, c);
    const int other = sh.Edge(farTop, far);
    sh.Prepare();
    // Each of the three edges is the first one in place once, so the others have to be put on its
    // right, on both sides and on its left.
    const int orders[][3] = {{left, down, right}, {right, left, down}, {down, right, left}};
    for (const auto& order : orders) {
        Line line(4);
        line.Add(&sh.s, other, &sh.s, farTop);
        ActiveEdge* first = line.Add(&sh.s, order[0], &sh.s, p);
        for (int k = 1; k < 3; k++) {
            ActiveEdge* n = line.set.NewNode(&sh.s, order[k], 1, p);
            // The search starts from the same first node each time. In the order left, down, right
            // the last edge has to step past down, which already stands beside left.
            n->InsertBeside(line.set, line.heap, first, p, true, true);
        }
        EXPECT_EQ(line.Order(), (std::vector<int>{left, down, right, other}));
    }
}

TEST(ActiveEdge, SwapWithNextExchangesEdgesNotPlaces)
{
    SweptShape sh;
    sh.Point(0, 0);
    sh.Point(4, 0);
    sh.Point(0, 8);
    sh.Point(4, 8);
    const int e0 = sh.Edge(0, 3);
    const int e1 = sh.Edge(1, 2);
    sh.Prepare();
    Line line(2);
    ActiveEdge* n0 = line.Add(&sh.s, e0, &sh.s, 0);
    ActiveEdge* n1 = line.Add(&sh.s, e1, &sh.s, 1);
    ASSERT_EQ(n0->Next(), n1);
    // The two nodes keep their places in the tree and trade what they hold. The start point
    // travels with its edge, so n0 now has point 1, and the sweep sources have to be crossed over
    // to match.
    n0->SwapWithNext();
    EXPECT_EQ(n0->Next(), n1);
    EXPECT_EQ(n0->edge, e1);
    EXPECT_EQ(n1->edge, e0);
    EXPECT_EQ(n0->startPoint, 1);
    EXPECT_EQ(sh.s.SweepSource(e0).activeNode, n1);
    EXPECT_EQ(sh.s.SweepSource(e1).activeNode, n0);
}

// Edges are given as tail and head indexes into pts, so a pair such as 3, 0 runs upward. The
// position and parameters count only where crosses is true.
struct NeighbourCase {
    const char* name;
    double pts[4][2];  // sorted top to bottom
    int edges[2][2];   // left edge, right edge
    bool crosses;
    double x, y, tLeft, tRight;
};

TEST(Shape, CrossNeighboursCases)
{
    // The crossing cases are the diagonals of a square, met halfway at (2, 2). The others have
    // nothing to report: the edges meet only at their bottoms, move apart, keep their distance, or
    // have the upper end of one on the other while already standing in the right order below it.
    const NeighbourCase cases[] = {
        {"proper X", {{0, 0}, {4, 0}, {0, 4}, {4, 4}}, {{0, 3}, {1, 2}}, true, 2, 2, 0.5, 0.5},
        {"proper X, edges upward", {{0, 0}, {4, 0}, {0, 4}, {4, 4}}, {{3, 0}, {2, 1}}, true, 2, 2, 0.5, 0.5},
        {"common bottom", {{0, 0}, {4, 0}, {2, 4}, {9, 9}}, {{0, 2}, {1, 2}}, false, 0, 0, 0, 0},
        {"diverging", {{2, 0}, {3, 0}, {0, 4}, {5, 4}}, {{0, 2}, {1, 3}}, false, 0, 0, 0, 0},
        {"parallel", {{0, 0}, {4, 0}, {0, 4}, {4, 4}}, {{0, 2}, {1, 3}}, false, 0, 0, 0, 0},
        {"x ranges apart", {{0, 0}, {5, 0}, {1, 4}, {6, 8}}, {{0, 2}, {1, 3}}, false, 0, 0, 0, 0},
        {"left top on right edge", {{0, 0}, {0, 2}, {-4, 6}, {0, 8}}, {{1, 2}, {0, 3}}, false, 0, 0, 0, 0},
        {"right top on left edge", {{0, 0}, {0, 2}, {0, 8}, {4, 8}}, {{0, 2}, {1, 3}}, false, 0, 0, 0, 0},
    };
    for (const NeighbourCase& c : cases) {
        SweptShape sh;
        for (const auto& p : c.pts) {
            sh.Point(p[0], p[1]);
        }
        const int le = sh.Edge(c.edges[0][0], c.edges[0][1]);
        const int re = sh.Edge(c.edges[1][0], c.edges[1][1]);
        sh.Prepare();
        ActiveEdgeSet set;
        set.Init(2);
        // The nodes are not put into a line and have no start point; the crossing is worked out
        // from the edges they hold.
        ActiveEdge* l = set.NewNode(&sh.s, le, 1, -1);
        ActiveEdge* r = set.NewNode(&sh.s, re, 1, -1);
        double x = 0, y = 0, tl = 0, tr = 0;
        EXPECT_EQ(Shape::CrossNeighbours(l, r, x, y, tl, tr, false), c.crosses) << c.name;
        if (c.crosses) {
            EXPECT_DOUBLE_EQ(x, c.x) << c.name;
            EXPECT_DOUBLE_EQ(y, c.y) << c.name;
            EXPECT_DOUBLE_EQ(tl, c.tLeft) << c.name;
            EXPECT_DOUBLE_EQ(tr, c.tRight) << c.name;
            // With the last argument true, an ordinary crossing inside one shape is passed over,
            // even for the same two edges that just crossed.
            EXPECT_FALSE(Shape::CrossNeighbours(l, r, x, y, tl, tr, true)) << c.name;  // same shape
        }
    }
}

TEST(Shape, CrossNeighboursBetweenShapesAndAtOneTop)
{
    // An end of one shape's edge lying on the other's edge is a crossing there.
    SweptShape a, b;
    a.Point(0, 0);
    a.Point(0, 8);
    const int ea = a.Edge(0, 1);
    b.Point(0, 4);
    b.Point(-4, 8);
    const int eb = b.Edge(0, 1);
    a.Prepare();
    b.Prepare();
    ActiveEdgeSet set;
    set.Init(2);
    ActiveEdge* l = set.NewNode(&a.s, ea, 1, -1);
    ActiveEdge* r = set.NewNode(&b.s, eb, 1, -1);
    double x, y, tl, tr;
    ASSERT_TRUE(Shape::CrossNeighbours(l, r, x, y, tl, tr, true));
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(y, 4);
    // Each parameter is measured along its own edge: y = 4 is halfway down a's edge and right at
    // the tail of b's.
    EXPECT_DOUBLE_EQ(tl, 0.5);
    EXPECT_DOUBLE_EQ(tr, 0);

    // Two edges of one shape leaving one top point in the wrong order.
    SweptShape s;
    s.Point(0, 0);
    s.Point(-4, 8);
    s.Point(4, 8);
    const int toRight = s.Edge(0, 2);
    const int toLeft = s.Edge(0, 1);
    s.Prepare();
    ActiveEdgeSet set2;
    set2.Init(2);
    ActiveEdge* wrongLeft = set2.NewNode(&s.s, toRight, 1, -1);
    ActiveEdge* wrongRight = set2.NewNode(&s.s, toLeft, 1, -1);
    // This pair is reported even though both edges belong to one shape and the last argument is
    // true. The place is the common top, and both parameters are -1, outside the 0 to 1 range of a
    // real position on an edge.
    ASSERT_TRUE(Shape::CrossNeighbours(wrongLeft, wrongRight, x, y, tl, tr, true));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(tl, -1);
    EXPECT_EQ(tr, -1);
    // The same two edges in their right order give no crossing, so the report depends on the order
    // and not merely on the shared top.
    EXPECT_FALSE(Shape::CrossNeighbours(wrongRight, wrongLeft, x, y, tl, tr, true));
}

TEST(Shape, TestNeighboursQueuesOneEventPerPair)
{
    SweptShape sh;
    sh.Point(0, 0);
    sh.Point(4, 0);
    sh.Point(0, 4);
    sh.Point(4, 4);
    const int e0 = sh.Edge(0, 3);
    const int e1 = sh.Edge(1, 2);
    sh.Prepare();
    Shape result;
    result.ActiveSet().Init(2);
    result.EventHeap().Init(2);
    ActiveEdge* n0 = result.ActiveSet().NewNode(&sh.s, e0, 1, -1);
    n0->Insert(result.ActiveSet(), result.EventHeap(), &sh.s, 0, true, true);
    ActiveEdge* n1 = result.ActiveSet().NewNode(&sh.s, e1, 1, -1);
    n1->Insert(result.ActiveSet(), result.EventHeap(), &sh.s, 1, true, true);
    result.TestNeighbours(n1, true, false);
    // This asks about the same pair from the other side: left of n1 and right of n0 both mean n0
    // with n1. The heap has room for two events, so a count of 1 shows that the pair was not
    // queued twice.
    result.TestNeighbours(n0, false, false);
    EXPECT_EQ(result.EventHeap().Count(), 1);
    EXPECT_EQ(sh.s.PointAux(3).pendingEvents, 1);
    EXPECT_EQ(sh.s.PointAux(2).pendingEvents, 1);
    ActiveEdge *l, *r;
    double x, y, tl, tr;
    ASSERT_TRUE(result.EventHeap().Pop(l, r, x, y, tl, tr));
    EXPECT_EQ(l, n0);
    EXPECT_EQ(r, n1);
    EXPECT_DOUBLE_EQ(x, 2);
    EXPECT_DOUBLE_EQ(y, 2);
    // Pop takes the event off its edges as Remove does, so the bottom points are no longer held
    // back.
    EXPECT_EQ(sh.s.PointAux(3).pendingEvents, 0);
    result.TestNeighbours(n0, true, false);  // no previous: nothing
    EXPECT_EQ(result.EventHeap().Count(), 0);
}

TEST(Shape, PointTouchesEdgeAndCrossingRecords)
{
    SweptShape sh;
    sh.Point(0, 0);
    sh.Point(100, 0.5);
    const int e = sh.Edge(0, 1);
    sh.Prepare();
    Shape result;
    struct Case {
        double x, y;
        bool touches;
    };
    // The height of the edge at x = 50, which is 0.25. Three grid steps are 0.09375, so an offset
    // of 0.1 is beyond them and 0.05 is not; the accepted 0.01 is less than half a step, 0.015625.
    const double onLine = 0.5 * 50.0 / 100.0;
    const Case cases[] = {
        {50, onLine + 0.1, false},   // beyond three grid steps
        {50, onLine + 0.01, true},   // close enough, inside the edge
        {50, onLine - 0.01, true},
        {-0.5, -0.005, false},       // projection before the tail
        {100.5, 0.505, false},       // and past the head
        {50, onLine + 0.05, false},  // within three steps but the line misses the cell
    };
    for (const Case& c : cases) {
        EXPECT_EQ(result.PointTouchesEdge(&sh.s, e, 7, false, c.x, c.y), c.touches) << c.x << "," << c.y;
    }
    // With the fourth argument false the call only answers the question. Passing true, as below,
    // also records a touch.
    EXPECT_EQ(result.CrossingCount(), 0);
    // The edge's own result end points never touch it.
    sh.s.SweepSource(e).resultTail = 7;
    EXPECT_FALSE(result.PointTouchesEdge(&sh.s, e, 7, true, 50, onLine));
    // (25, 0.125) lies a quarter of the way along the edge, so the record gets t = 0.25 and, as
    // the first one, becomes the head of the edge's waiting list.
    EXPECT_TRUE(result.PointTouchesEdge(&sh.s, e, 8, true, 25, 0.125));
    ASSERT_EQ(result.CrossingCount(), 1);
    EXPECT_EQ(sh.s.WaitingList(e), 0);
    EXPECT_NEAR(result.Crossing(0).t, 0.25, 1e-9);
    EXPECT_EQ(result.Crossing(0).point, 8);

    // Crossing records: parameters outside 0..1 refused, newest first in the edge's list.
    EXPECT_EQ(result.AddCrossing(&sh.s, e, 9, -0.1), -1);
    EXPECT_EQ(result.AddCrossing(&sh.s, e, 9, 1.1), -1);
    // The end value 1.0 is still accepted, and index 1 shows that the two refused calls left no
    // record behind.
    EXPECT_EQ(result.AddCrossing(&sh.s, e, 9, 1.0), 1);
    EXPECT_EQ(sh.s.WaitingList(e), 1);
    EXPECT_EQ(result.Crossing(1).next, 0);
    const int q = result.NewPoint(75, 20);
    // Here the parameter is worked out from the point by projecting it on the edge: 7510 /
    // 10000.25, about 0.751. The point is nearly 20 away from the edge, so no nearness is
    // demanded.
    const int idx = result.AddCrossingAtPoint(&sh.s, e, q);
    ASSERT_GE(idx, 0);
    EXPECT_NEAR(result.Crossing(idx).t, (75 * 100 + 20 * 0.5) / (100 * 100 + 0.25), 1e-12);
}

TEST(Shape, EdgesCrossAndDumpCrossings)
{
    Shape s;
    s.NewPoint(0, 0);
    s.NewPoint(4, 4);
    s.NewPoint(4, 0);
    s.NewPoint(0, 4);
    s.NewPoint(8, 0);
    s.NewEdge(0, 1);
    s.NewEdge(2, 3);
    s.NewEdge(1, 4);  // shares an end with edge 0
    s.NewEdge(2, 4);  // touches nothing in its inside
    s.UsePointAux(true);
    s.UseEdgeAux(true);
    // DumpCrossings writes to standard output, so the text is captured to be compared as a whole,
    // the blank before the line end included.
    testing::internal::CaptureStdout();
    s.DumpCrossings();
    const std::string out = testing::internal::GetCapturedStdout();
    // Of the six pairs only the diagonals, edges 0 and 1, cross inside both edges; pairs that
    // share an end point are not listed.
    EXPECT_EQ(out, "0 1  2.000000 2.000000 \n");
    double x, y, ta, tb;
    // Both edges may come from one shape, and ta and tb follow the order of the edge arguments,
    // here edge 1 and then edge 0.
    EXPECT_TRUE(Shape::EdgesCross(&s, &s, 1, 0, x, y, ta, tb));
    EXPECT_DOUBLE_EQ(ta, 0.5);
    EXPECT_FALSE(Shape::EdgesCross(&s, &s, 0, 2, x, y, ta, tb));
}

}  // namespace
