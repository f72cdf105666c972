// Intrusive height-balanced tree threaded in order: owners find the place with their own
// comparison, the tree links the node there and keeps left and right neighbours at hand.
#pragma once

#include <cstdint>

class BalancedTreeNode {
public:
    enum Result { kOk = 0, kBadRotation = 1, kBadRemoval = 2, kBadPosition = 3 };
    enum Mode { kAfterEqual = 1, kBeforeAll = 2, kAfterAll = 3, kBetween = 4 };

    BalancedTreeNode() = default;
    ~BalancedTreeNode();
    BalancedTreeNode(const BalancedTreeNode&) = delete;
    BalancedTreeNode& operator=(const BalancedTreeNode&) = delete;

    void ClearLinks();
    void UnlinkFromList();
    BalancedTreeNode* FirstOfSubtree();
    int Insert(BalancedTreeNode*& root, int mode, BalancedTreeNode* leftNeighbour, BalancedTreeNode* rightNeighbour,
               bool rebalance);
    int Remove(BalancedTreeNode*& root, bool rebalance);
    void PassPlaceTo(BalancedTreeNode* destination);

    BalancedTreeNode* prev = nullptr;
    BalancedTreeNode* next = nullptr;
    BalancedTreeNode* parent = nullptr;
    BalancedTreeNode* leftChild = nullptr;
    BalancedTreeNode* rightChild = nullptr;
    int32_t balance = 0;

private:
    static void Replace(BalancedTreeNode*& root, BalancedTreeNode* node, BalancedTreeNode* with);
    static void RotateLeft(BalancedTreeNode*& root, BalancedTreeNode* x);
    static void RotateRight(BalancedTreeNode*& root, BalancedTreeNode* x);
    int RebalanceAfterInsert(BalancedTreeNode*& root);
    static int RebalanceAfterRemove(BalancedTreeNode*& root, BalancedTreeNode* node, int side);
};
