/*
 * Exercises a height-balanced tree whose nodes are also threaded as a doubly linked list in key
 * order. InsertByKey walks down from the root to find the neighbours of a new node and hands them
 * to Insert; Consistent then recomputes heights and order from the child pointers and compares
 * them with the stored balances, parent links and list. Insert and Remove take the root by
 * reference, since either can change which node is on top. The tests own the nodes, so a node has
 * to stay alive for as long as it is linked.
 */
#include "app/geometry/BalancedTreeNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

// The base node holds links and a balance but no key; the order comes from the neighbours the
// caller names.
struct KeyNode : BalancedTreeNode {
    int key = 0;
};

// Counts levels afresh from the child pointers, without using the stored balance, so it can serve
// to check it: null gives 0, a leaf 1.
int Height(BalancedTreeNode* n)
{
    return n ? 1 + std::max(Height(n->leftChild), Height(n->rightChild)) : 0;
}

// In-order walk, list walk, parent links and balances agree.
bool Consistent(BalancedTreeNode* root, std::vector<int>& keys)
{
    keys.clear();
    std::vector<BalancedTreeNode*> inorder;
    std::vector<BalancedTreeNode*> stack;
    BalancedTreeNode* n = root;
    while (n || !stack.empty()) {
        while (n) {
            stack.push_back(n);
            n = n->leftChild;
        }
        n = stack.back();
        stack.pop_back();
        inorder.push_back(n);
        const int b = Height(n->leftChild) - Height(n->rightChild);
        // Balance is left height minus right height: a node with just a left leaf has 1 - 0 = 1,
        // one with just a right leaf has -1.
        if (b != n->balance || b < -1 || b > 1) {
            return false;
        }
        if ((n->leftChild && n->leftChild->parent != n) || (n->rightChild && n->rightChild->parent != n)) {
            return false;
        }
        n = n->rightChild;
    }
    if (root && root->parent) {
        return false;
    }
    BalancedTreeNode* first = root ? root->FirstOfSubtree() : nullptr;
    size_t k = 0;
    for (BalancedTreeNode* l = first; l; l = l->next, k++) {
        // The bound on k is tested first: it ends the walk if the list is longer than the tree or
        // runs in a circle, before inorder is read past its end.
        if (k >= inorder.size() || inorder[k] != l || (l->next && l->next->prev != l)) {
            return false;
        }
        keys.push_back(static_cast<KeyNode*>(l)->key);
    }
    return k == inorder.size();
}

// Places a node by key the way the sweep's owners do: walk down, then link.
int InsertByKey(BalancedTreeNode*& root, KeyNode* node)
{
    if (!root) {
        return node->Insert(root, BalancedTreeNode::kBetween, nullptr, nullptr, true);
    }
    BalancedTreeNode* n = root;
    for (;;) {
        KeyNode* k = static_cast<KeyNode*>(n);
        if (node->key < k->key) {
            // A free left place at n lies between n and its list predecessor. With root 10 and
            // right child 20, key 15 goes right to 20, finds no left child there and is linked
            // between 10 and 20.
            if (!n->leftChild) {
                return n->prev ? node->Insert(root, BalancedTreeNode::kBetween, n->prev, n, true)
                               : node->Insert(root, BalancedTreeNode::kBeforeAll, nullptr, n, true);
            }
            n = n->leftChild;
        } else if (node->key > k->key) {
            if (!n->rightChild) {
                return n->next ? node->Insert(root, BalancedTreeNode::kBetween, n, n->next, true)
                               : node->Insert(root, BalancedTreeNode::kAfterAll, n, nullptr, true);
            }
            n = n->rightChild;
        } else {
            return node->Insert(root, BalancedTreeNode::kAfterEqual, n, n->next, true);
        }
    }
}

TEST(BalancedTreeNode, EmptyTreeTakesRootWhateverTheMode)
{
    KeyNode a;
    BalancedTreeNode* root = nullptr;
    EXPECT_EQ(a.Insert(root, 99, nullptr, nullptr, true), 0);
    EXPECT_EQ(root, &a);
    EXPECT_EQ(a.prev, nullptr);
    EXPECT_EQ(a.next, nullptr);
    EXPECT_EQ(a.Remove(root, true), 0);
    EXPECT_EQ(root, nullptr);
}

TEST(BalancedTreeNode, BadPositionsChangeNothing)
{
    KeyNode a, b, c;
    BalancedTreeNode* root = nullptr;
    a.Insert(root, BalancedTreeNode::kBetween, nullptr, nullptr, true);
    ASSERT_EQ(b.Insert(root, BalancedTreeNode::kBeforeAll, nullptr, &a, true), 0);
    // Status 3 is a refusal: b already fills the left place of a. The next two calls are refused
    // for a missing predecessor and for mode 7, although mode 99 passes on an empty tree.
    EXPECT_EQ(c.Insert(root, BalancedTreeNode::kBeforeAll, nullptr, &a, true), 3);  // a has a left child
    EXPECT_EQ(c.Insert(root, BalancedTreeNode::kAfterAll, nullptr, nullptr, true), 3);
    EXPECT_EQ(c.Insert(root, 7, &a, nullptr, true), 3);
    EXPECT_EQ(a.prev, &b);
    EXPECT_EQ(c.parent, nullptr);
}

TEST(BalancedTreeNode, AfterEqualBecomesSuccessor)
{
    std::vector<std::unique_ptr<KeyNode>> nodes;
    BalancedTreeNode* root = nullptr;
    for (int k : {20, 10, 30, 25}) {
        nodes.push_back(std::make_unique<KeyNode>());
        nodes.back()->key = k;
        ASSERT_EQ(InsertByKey(root, nodes.back().get()), 0);
    }
    // 20 has a right subtree (30 with left child 25): the new node goes left of 25.
    KeyNode n;
    n.key = 20;
    // The successor argument is null although 25 follows 20, so the place has to be found from the
    // predecessor alone.
    ASSERT_EQ(n.Insert(root, BalancedTreeNode::kAfterEqual, nodes[0].get(), nullptr, true), 0);
    std::vector<int> keys;
    ASSERT_TRUE(Consistent(root, keys));
    EXPECT_EQ(keys, (std::vector<int>{10, 20, 20, 25, 30}));
    EXPECT_EQ(nodes[0]->next, &n);
    n.Remove(root, true);
}

TEST(BalancedTreeNode, RandomInsertsAndRemovesStayBalanced)
{
    std::mt19937 rng(7);
    std::vector<std::unique_ptr<KeyNode>> pool;
    std::vector<KeyNode*> live;
    BalancedTreeNode* root = nullptr;
    std::vector<int> keys;
    for (int step = 0; step < 3000; step++) {
        if (live.empty() || rng() % 3 != 0) {
            // The pool keeps removed nodes allocated until the test ends, while live lists just
            // those still linked.
            pool.push_back(std::make_unique<KeyNode>());
            pool.back()->key = static_cast<int>(rng() % 200);
            ASSERT_EQ(InsertByKey(root, pool.back().get()), 0);
            live.push_back(pool.back().get());
        } else {
            const size_t i = rng() % live.size();
            ASSERT_EQ(live[i]->Remove(root, true), 0);
            live.erase(live.begin() + static_cast<long>(i));
        }
        if (step % 50 == 0) {
            ASSERT_TRUE(Consistent(root, keys)) << step;
            ASSERT_TRUE(std::is_sorted(keys.begin(), keys.end()));
            ASSERT_EQ(keys.size(), live.size());
        }
    }
    // The last step, 2999, is not a multiple of 50, so the final tree needs its own check before
    // it is emptied.
    ASSERT_TRUE(Consistent(root, keys));
    for (KeyNode* n : live) {
        n->Remove(root, true);
    }
    EXPECT_EQ(root, nullptr);
}

TEST(BalancedTreeNode, PassPlaceTo)
{
    KeyNode a, b, c, d;
    a.key = 1;
    b.key = 2;
    c.key = 3;
    d.key = 2;
    BalancedTreeNode* root = nullptr;
    InsertByKey(root, &b);
    InsertByKey(root, &a);
    InsertByKey(root, &c);
    b.PassPlaceTo(&d);
    // PassPlaceTo is not given the root pointer, so the caller has to redirect it when the
    // replaced node was on top.
    if (root == &b) {
        root = &d;
    }
    b.prev = b.next = nullptr;  // the old record no longer belongs to the list
    std::vector<int> keys;
    ASSERT_TRUE(Consistent(root, keys));
    EXPECT_EQ(a.next, &d);
    EXPECT_EQ(c.prev, &d);
}

}  // namespace
