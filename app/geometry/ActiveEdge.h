// The edges crossing the sweep line, left to right, as nodes of a balanced tree drawn
// from a fixed pool; each edge of a swept shape points back to its node.
#pragma once

#include "app/geometry/BalancedTreeNode.h"
#include "app/geometry/CrossEvent.h"

#include <cstdint>
#include <memory>

class ActiveEdgeSet;
class Shape;
struct SHAPE_EDGE;

class ActiveEdge : public BalancedTreeNode {
public:
    ActiveEdge() = default;
    ~ActiveEdge();
    ActiveEdge(const ActiveEdge&) = delete;
    ActiveEdge& operator=(const ActiveEdge&) = delete;

    void Init(Shape* shape, int edge, int direction, int startPoint);
    // Same fields as Init, tree links kept: the node takes over a new edge in place.
    void Reuse(Shape* shape, int edge, int direction, int startPoint);
    void Unhook();
    // Inline, as most nodes have no event to drop.
    void DropEvents(CrossEventHeap& heap)
    {
        DropEvent(heap, true);
        DropEvent(heap, false);
    }
    void DropEvent(CrossEventHeap& heap, bool leftSide)
    {
        CrossEvent*& ev = leftSide ? leftEvent : rightEvent;
        if (ev) {
            heap.Remove(ev);
            ev = nullptr;
        }
    }

    // Position codes as BalancedTreeNode::Insert modes: 1 on an edge of equal direction,
    // 2 before the first node, 3 after the last, 4 between two nodes.
    int Locate(double x, double y, ActiveEdge* placed, bool direction, ActiveEdge*& left, ActiveEdge*& right);
    int LocateX(double x, double y, ActiveEdge*& left, ActiveEdge*& right);

    // Tree result codes of BalancedTreeNode.
    int Insert(ActiveEdgeSet& set, CrossEventHeap& heap, Shape* pointShape, int point, bool rebalance,
               bool direction);
    int InsertBeside(ActiveEdgeSet& set, CrossEventHeap& heap, ActiveEdge* nearNode, int point, bool rebalance,
                     bool direction);
    int Remove(ActiveEdgeSet& set, CrossEventHeap& heap, bool rebalance);
    void MoveInto(ActiveEdge* target);
    void SwapWithNext();

    ActiveEdge* Prev() const { return static_cast<ActiveEdge*>(prev); }
    ActiveEdge* Next() const { return static_cast<ActiveEdge*>(next); }
    // The edge's grid vector pointing from its top end to its bottom end.
    void OrientedVector(double& vx, double& vy) const
    {
        vx = downX;
        vy = downY;
    }
    // Point index of the edge's bottom end (the larger index) in its shape.
    int BottomPoint() const { return tail > head ? tail : head; }
    // Whether the edges of two nodes, left before right, overlap across the line and converge
    // downward: the first tests of Shape::CrossNeighbours, which most neighbours fail.
    static bool MayCross(const ActiveEdge* left, const ActiveEdge* right)
    {
        if (!left->shape || !right->shape) {
            return false;
        }
        // Plain comparisons rather than fmin and fmax, library calls: swept grid positions are finite.
        const double lMin = left->tailX < left->headX ? left->tailX : left->headX;
        const double lMax = left->tailX < left->headX ? left->headX : left->tailX;
        const double rMin = right->tailX < right->headX ? right->tailX : right->headX;
        const double rMax = right->tailX < right->headX ? right->headX : right->tailX;
        if (lMax < rMin || rMax < lMin) {
            return false;
        }
        return left->downX * right->downY - left->downY * right->downX > 0.0;
    }

    CrossEvent* leftEvent = nullptr;
    CrossEvent* rightEvent = nullptr;
    Shape* shape = nullptr;
    int32_t edge = -1;
    uint8_t downward = 1;
    int32_t startPoint = -1;
    // The edge's ends, their grid places and its grid vector from top to bottom, taken when the
    // node takes the edge: the neighbour and placing tests read them for every node they meet,
    // and the edge's own records lie apart and far off in memory.
    int32_t tail = -1, head = -1;
    double tailX = 0.0, tailY = 0.0, headX = 0.0, headY = 0.0;
    double downX = 0.0, downY = 0.0;

private:
    void SetFields(Shape* shape, int edge, int direction, int startPoint);
    // The ends and vector below of the node's edge e.
    void TakeGeometry(const SHAPE_EDGE& e);
    void CopyGeometryTo(ActiveEdge* target) const;
    void SwapGeometry(ActiveEdge* other);
    void RepointSource(ActiveEdge* to);
};

class ActiveEdgeSet {
public:
    ActiveEdgeSet() = default;
    ~ActiveEdgeSet() { Free(); }
    ActiveEdgeSet(const ActiveEdgeSet&) = delete;
    ActiveEdgeSet& operator=(const ActiveEdgeSet&) = delete;

    void Init(int capacity);
    void Free();
    // Null when the pool is full.
    ActiveEdge* NewNode(Shape* shape, int edge, int direction, int startPoint);
    ActiveEdge* First() const;
    ActiveEdge* Root() const { return static_cast<ActiveEdge*>(root); }
    int Count() const { return count; }
    ActiveEdge& Node(int i) { return pool[i]; }

    int32_t count = 0;
    int32_t capacity = 0;
    std::unique_ptr<ActiveEdge[]> pool;
    // Nodes in the pool: at least capacity + 1 (a pool kept from a larger sweep may hold more).
    size_t poolSize = 0;
    BalancedTreeNode* root = nullptr;
};
