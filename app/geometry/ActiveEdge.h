// The edges crossing the sweep line, left to right, as nodes of a balanced tree drawn
// from a fixed pool; each edge of a swept shape points back to its node.
#pragma once

#include "app/geometry/BalancedTreeNode.h"

#include <cstdint>
#include <memory>

class ActiveEdgeSet;
class CrossEvent;
class CrossEventHeap;
class Shape;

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
    void DropEvents(CrossEventHeap& heap);
    void DropEvent(CrossEventHeap& heap, bool leftSide);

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
    void OrientedVector(double& vx, double& vy) const;
    // Point index of the edge's bottom end (the larger index) in its shape.
    int BottomPoint() const;

    CrossEvent* leftEvent = nullptr;
    CrossEvent* rightEvent = nullptr;
    Shape* shape = nullptr;
    int32_t edge = -1;
    uint8_t downward = 1;
    int32_t startPoint = -1;

private:
    void SetFields(Shape* shape, int edge, int direction, int startPoint);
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
