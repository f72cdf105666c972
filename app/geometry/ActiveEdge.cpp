// Sweep-line nodes: placing an edge among the edges that cross the line, and keeping
// the pool dense and the edges' back pointers right as nodes move.
#include "app/geometry/ActiveEdge.h"

#include "app/geometry/CrossEvent.h"
#include "app/geometry/Shape.h"
#include "app/geometry/ShapeGrid_p.h"
#include "app/geometry/ThreadSpareArray_p.h"

#include <cmath>

namespace {

// The edge record's vector pointing from the edge's top end (smaller index) downward.
void DownwardVector(const Shape* shape, int edge, double& x, double& y)
{
    const SHAPE_EDGE& e = shape->Edge(edge);
    x = e.dx;
    y = e.dy;
    // An edge with tail 5, head 2 and vector (3, -4) is returned as (-3, 4).
    if (e.head < e.tail) {
        x = -x;
        y = -y;
    }
}

// Whether the node's edge runs through the given point of shape.
bool PassesThrough(const ActiveEdge* node, Shape* shape, int point)
{
    // Within one shape the point indexes decide. Across shapes exact comparison works because the
    // node's end positions came from ShapeGridPosition too.
    if (node->shape == shape) {
        return node->tail == point || node->head == point;
    }
    double px, py;
    ShapeGridPosition(shape, point, px, py);
    return (node->tail >= 0 && node->tailX == px && node->tailY == py) ||
           (node->head >= 0 && node->headX == px && node->headY == py);
}

// Neighbours that are no longer neighbours lose their pending crossing.
void DropBetween(CrossEventHeap& heap, ActiveEdge* left, ActiveEdge* right)
{
    // Either neighbour may be null at the end of the line. The node's pointer is cleared along
    // with the heap entry so that it does not dangle.
    if (right && right->leftEvent) {
        heap.Remove(right->leftEvent);
        right->leftEvent = nullptr;
    }
    if (left && left->rightEvent) {
        heap.Remove(left->rightEvent);
        left->rightEvent = nullptr;
    }
}

}  // namespace

ActiveEdge::~ActiveEdge() { Unhook(); }

// Fills the node from an edge without touching links or events. An edge outside the shape gives a
// node with ends of -1 and zero geometry, and nothing is recorded in the shape.
void ActiveEdge::SetFields(Shape* s, int e, int direction, int start)
{
    shape = s;
    edge = e;
    startPoint = start;
    downward = 1;
    if (!s || e < 0 || e >= s->EdgeCount()) {
        tail = head = -1;
        tailX = tailY = headX = headY = downX = downY = 0.0;
        return;
    }
    const SHAPE_EDGE& ed = s->Edge(e);
    const bool down = ed.tail < ed.head;
    // Set when the edge's own order and the requested direction agree: tail 2, head 5 with
    // direction 1 gives 1, and so does tail 5, head 2 with direction -1.
    downward = (down && direction >= 0) || (!down && direction < 0) ? 1 : 0;
    if (s->HasFlags(Shape::kHasSweepSources)) {
        s->SweepSource(e).activeNode = this;
    }
    TakeGeometry(ed);
}

// Needs shape and edge to be set already, as the positions and the vector are looked up through
// them. An end of -1 keeps the position (0, 0).
void ActiveEdge::TakeGeometry(const SHAPE_EDGE& e)
{
    tail = e.tail;
    head = e.head;
    tailX = tailY = headX = headY = 0.0;
    if (tail >= 0) {
        ShapeGridPosition(shape, tail, tailX, tailY);
    }
    if (head >= 0) {
        ShapeGridPosition(shape, head, headX, headY);
    }
    ShapeGridVector(shape, edge, downX, downY);
    if (head < tail) {
        downX = -downX;
        downY = -downY;
    }
}

// Leaves out shape, edge and downward, which the geometry depends on; MoveInto copies those
// itself.
void ActiveEdge::CopyGeometryTo(ActiveEdge* target) const
{
    target->tail = tail;
    target->head = head;
    target->tailX = tailX;
    target->tailY = tailY;
    target->headX = headX;
    target->headY = headY;
    target->downX = downX;
    target->downY = downY;
}

void ActiveEdge::SwapGeometry(ActiveEdge* other)
{
    std::swap(tail, other->tail);
    std::swap(head, other->head);
    std::swap(tailX, other->tailX);
    std::swap(tailY, other->tailY);
    std::swap(headX, other->headX);
    std::swap(headY, other->headY);
    std::swap(downX, other->downX);
    std::swap(downY, other->downY);
}

// Forgets old links and events without telling the other side, so it is meant for a node that
// nothing points to.
void ActiveEdge::Init(Shape* s, int e, int direction, int start)
{
    ClearLinks();
    leftEvent = nullptr;
    rightEvent = nullptr;
    SetFields(s, e, direction, start);
}

// Puts another edge into a node that keeps its place in the tree and its events.
void ActiveEdge::Reuse(Shape* s, int e, int direction, int start) { SetFields(s, e, direction, start); }

// Writes into the events, so they must still exist. This node is the right one of its left event
// and the left one of its right event.
void ActiveEdge::Unhook()
{
    if (leftEvent) {
        leftEvent->rightNode = nullptr;
    }
    if (rightEvent) {
        rightEvent->leftNode = nullptr;
    }
    leftEvent = nullptr;
    rightEvent = nullptr;
    UnlinkFromList();
}

namespace {

// Walks down from root to the place of (px, py). With placed set, a point on an edge's line
// is ordered by the directions of the two edges below it; without, it stops there.
int WalkTree(ActiveEdge* root, double px, double py, const ActiveEdge* placed, bool direction,
             ActiveEdge*& left, ActiveEdge*& right)
{
    ActiveEdge* node = root;
    for (;;) {
        double vx, vy;
        node->OrientedVector(vx, vy);
        const double x0 = node->tailX, y0 = node->tailY;
        // Side of the point from the cross product: positive is right. For an edge from (2, 0)
        // with vector (0, 1), the point (5, 7) gives 3.
        double d = (px - x0) * vy - (py - y0) * vx;
        // Rounding can leave a point on the line with a tiny value, so anything this small counts
        // as on it.
        if (std::fabs(d) < 1e-6) {
            d = 0.0;
            if (placed) {
                double wx, wy;
                placed->OrientedVector(wx, wy);
                // Both edges share the point, so their directions decide: a placed vector (1, 1)
                // against (0, 1) gives 1 and goes right.
                d = wx * vy - wy * vx;
                if (!direction) {
                    d = -d;
                }
                if (d == 0.0) {
                    // Parallel edges: the same direction goes right and the opposite one left.
                    // Zero remains only when a vector has no length.
                    d = vx * wx + vy * wy;
                }
            }
            if (d == 0.0) {
                left = node;
                right = node->Next();
                return BalancedTreeNode::kAfterEqual;
            }
        }
        if (d < 0.0) {
            if (node->leftChild) {
                node = static_cast<ActiveEdge*>(node->leftChild);
                continue;
            }
            right = node;
            // With no child on that side the gap is found, and the list supplies the other
            // neighbour; none there means the end of the line.
            left = node->Prev();
            return left ? BalancedTreeNode::kBetween : BalancedTreeNode::kBeforeAll;
        }
        if (node->rightChild) {
            node = static_cast<ActiveEdge*>(node->rightChild);
            continue;
        }
        left = node;
        right = node->Next();
        return right ? BalancedTreeNode::kBetween : BalancedTreeNode::kAfterAll;
    }
}

}  // namespace

int ActiveEdge::Locate(double px, double py, ActiveEdge* placed, bool direction, ActiveEdge*& left,
                       ActiveEdge*& right)
{
    return WalkTree(this, px, py, placed, direction, left, right);
}

int ActiveEdge::LocateX(double px, double py, ActiveEdge*& left, ActiveEdge*& right)
{
    return WalkTree(this, px, py, nullptr, true, left, right);
}

// Places this node at a point of pointShape. Its own edge must be set beforehand, because its
// direction breaks ties at shared points.
int ActiveEdge::Insert(ActiveEdgeSet& set, CrossEventHeap& heap, Shape* pointShape, int point, bool rebalance,
                       bool direction)
{
    if (!set.root) {
        return BalancedTreeNode::Insert(set.root, BalancedTreeNode::kAfterEqual, nullptr, nullptr, rebalance);
    }
    double px, py;
    ShapeGridPosition(pointShape, point, px, py);
    ActiveEdge* left = nullptr;
    ActiveEdge* right = nullptr;
    const int code = set.Root()->Locate(px, py, this, direction, left, right);
    // The new node separates these two, so a crossing expected between them no longer holds. The
    // codes for either end have only one neighbour.
    if (code == BalancedTreeNode::kBetween || code == BalancedTreeNode::kAfterEqual) {
        DropBetween(heap, left, right);
    }
    return BalancedTreeNode::Insert(set.root, code, left, right, rebalance);
}

// Skips the walk from the root by starting at a node already in the line. point is an index in
// nearNode's shape.
int ActiveEdge::InsertBeside(ActiveEdgeSet& set, CrossEventHeap& heap, ActiveEdge* nearNode, int point,
                             bool rebalance, bool direction)
{
    if (!nearNode) {
        return BalancedTreeNode::kBadPosition;
    }
    Shape* pointShape = nearNode->shape;
    double wx, wy, ix, iy;
    DownwardVector(shape, edge, wx, wy);
    if (!direction) {
        wx = -wx;
        wy = -wy;
    }
    DownwardVector(nearNode->shape, nearNode->edge, ix, iy);
    // Positive means this edge belongs left of n: an existing (0, 1) and a new (1, 1) give -1, so
    // the new one goes right.
    auto turn = [&](const ActiveEdge* n) {
        double ox, oy;
        DownwardVector(n->shape, n->edge, ox, oy);
        return ox * wy - oy * wx;
    };
    const double c = ix * wy - iy * wx;
    ActiveEdge* left = nearNode;
    ActiveEdge* right = nearNode->Next();
    // Both walks pass only edges through the point. Edges with an equal direction stay on the left
    // either way, so ties come out the same from both sides.
    if (c > 0.0) {
        while (left && PassesThrough(left, pointShape, point) && turn(left) > 0.0) {
            right = left;
            left = left->Prev();
        }
    } else if (c < 0.0) {
        while (right && PassesThrough(right, pointShape, point) && turn(right) <= 0.0) {
            left = right;
            right = right->Next();
        }
    }
    int code = BalancedTreeNode::kBetween;
    if (!right) {
        code = BalancedTreeNode::kAfterAll;
    } else if (!left) {
        code = BalancedTreeNode::kBeforeAll;
    }
    if (code == BalancedTreeNode::kBetween) {
        DropBetween(heap, left, right);
    }
    (void)set;
    return BalancedTreeNode::Insert(set.root, code, left, right, rebalance);
}

// Keeps live nodes in pool[0] to pool[count - 1] by moving the last one into the gap. Removing
// pool[1] of five moves pool[4] there, so callers must not keep a pointer to the last node across
// this call.
int ActiveEdge::Remove(ActiveEdgeSet& set, CrossEventHeap& heap, bool rebalance)
{
    DropEvents(heap);
    const int result = BalancedTreeNode::Remove(set.root, rebalance);
    Unhook();
    // Cleared only if the shape still names this node, since another node may have taken the edge
    // over.
    if (shape && edge >= 0 && shape->HasFlags(Shape::kHasSweepSources) &&
        shape->SweepSource(edge).activeNode == this) {
        shape->SweepSource(edge).activeNode = nullptr;
    }
    if (set.count >= 2) {
        ActiveEdge* last = &set.pool[set.count - 1];
        if (last != this) {
            const bool lastWasRoot = set.root == last;
            last->MoveInto(this);
            // MoveInto knows nothing of the set, so the root pointer has to be corrected here.
            if (lastWasRoot) {
                set.root = this;
            }
        } else {
            ClearLinks();
        }
        set.count--;
    } else {
        ClearLinks();
        set.count = 0;
        set.root = nullptr;
    }
    return result;
}

// Hands over tree place, edge and events, and turns every back pointer to the target. The target
// must be unhooked first, as its own links and events are overwritten.
void ActiveEdge::MoveInto(ActiveEdge* target)
{
    if (!target || target == this) {
        return;
    }
    PassPlaceTo(target);
    target->shape = shape;
    target->edge = edge;
    target->downward = downward;
    target->leftEvent = leftEvent;
    target->rightEvent = rightEvent;
    target->startPoint = startPoint;
    CopyGeometryTo(target);
    if (leftEvent) {
        leftEvent->rightNode = target;
    }
    if (rightEvent) {
        rightEvent->leftNode = target;
    }
    RepointSource(target);
    ClearLinks();
    leftEvent = nullptr;
    rightEvent = nullptr;
}

void ActiveEdge::RepointSource(ActiveEdge* to)
{
    if (shape && edge >= 0 && shape->HasFlags(Shape::kHasSweepSources)) {
        shape->SweepSource(edge).activeNode = to;
    }
}

// Exchanges the edges of two neighbours while the nodes keep their tree places, so no rebalancing
// is needed. The event pointers are not exchanged; they stay with the places.
void ActiveEdge::SwapWithNext()
{
    ActiveEdge* n = Next();
    if (!n) {
        return;
    }
    std::swap(shape, n->shape);
    std::swap(edge, n->edge);
    std::swap(downward, n->downward);
    std::swap(startPoint, n->startPoint);
    SwapGeometry(n);
    // Each shape must now find its edge in the other node.
    RepointSource(this);
    n->RepointSource(n);
}

// The pool has a fixed size for the sweep; nodes point at each other, so it could not be moved to
// grow.
void ActiveEdgeSet::Init(int cap)
{
    Free();
    capacity = cap > 0 ? cap : 0;
    count = 0;
    root = nullptr;
    // Nodes of an earlier sweep's pool are blank: no links, no events.
    pool = ThreadSpareArray<ActiveEdge>::Take(static_cast<size_t>(capacity) + 1, poolSize);
}

void ActiveEdgeSet::Free()
{
    // The events may already be gone: forget them and the links instead of unhooking. Nodes past
    // the count were left blank by the removals that freed them.
    if (pool) {
        for (int i = 0; i < count; i++) {
            pool[i].leftEvent = nullptr;
            pool[i].rightEvent = nullptr;
            pool[i].ClearLinks();
        }
        ThreadSpareArray<ActiveEdge>::Give(pool, poolSize);
    }
    poolSize = 0;
    count = 0;
    capacity = 0;
    root = nullptr;
}

// Returns null when the pool is full. The node is counted at once but is not in the tree until
// Insert or InsertBeside places it.
ActiveEdge* ActiveEdgeSet::NewNode(Shape* shape, int edge, int direction, int startPoint)
{
    if (!pool || count >= capacity) {
        return nullptr;
    }
    ActiveEdge* node = &pool[count++];
    node->Init(shape, edge, direction, startPoint);
    return node;
}

ActiveEdge* ActiveEdgeSet::First() const
{
    return root ? static_cast<ActiveEdge*>(root->FirstOfSubtree()) : nullptr;
}
