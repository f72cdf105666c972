/*
 * Keeps nodes in a height-balanced binary tree that is also threaded as a doubly linked list in
 * the same left-to-right order. No keys are compared: the caller finds the position and passes the
 * neighbours and a mode to Insert. Insert and Remove update both structures, then walk towards the
 * root, adjusting balance values and rotating where one side becomes two levels taller. The
 * balance is the left height minus the right height, from -1 to 1 at rest. The caller holds the
 * root and passes it by reference, since a rotation or removal may change it; nodes are neither
 * allocated nor freed here.
 */
#include "app/geometry/BalancedTreeNode.h"

// Repairs only the list neighbours. Parent and children keep their pointers to this node, so
// Remove has to come first while the tree is still in use.
BalancedTreeNode::~BalancedTreeNode() { UnlinkFromList(); }

// Forgets the links without telling the neighbours, so it suits a node that is in no tree or whose
// place has been passed on.
void BalancedTreeNode::ClearLinks()
{
    prev = next = parent = leftChild = rightChild = nullptr;
    balance = 0;
}

void BalancedTreeNode::UnlinkFromList()
{
    if (prev) {
        prev->next = next;
    }
    if (next) {
        next->prev = prev;
    }
    // Clearing both links makes a second call harmless, as when Remove is followed by the
    // destructor.
    prev = next = nullptr;
}

BalancedTreeNode* BalancedTreeNode::FirstOfSubtree()
{
    BalancedTreeNode* n = this;
    while (n->leftChild) {
        n = n->leftChild;
    }
    return n;
}

// Changes only the link from above, at the parent or the root; the children of both nodes are left
// to the caller. A null replacement is allowed and empties the slot, as when a leaf is removed.
void BalancedTreeNode::Replace(BalancedTreeNode*& root, BalancedTreeNode* node, BalancedTreeNode* with)
{
    BalancedTreeNode* p = node->parent;
    if (!p) {
        root = with;
    } else if (p->leftChild == node) {
        p->leftChild = with;
    } else {
        p->rightChild = with;
    }
    if (with) {
        with->parent = p;
    }
}

// Lifts the right child y, which must exist, above x. The left subtree of y lies between x and y
// in order, so it becomes the right subtree of x. Balance values are left to the caller.
void BalancedTreeNode::RotateLeft(BalancedTreeNode*& root, BalancedTreeNode* x)
{
    BalancedTreeNode* y = x->rightChild;
    x->rightChild = y->leftChild;
    if (y->leftChild) {
        y->leftChild->parent = x;
    }
    // Must come before x->parent is changed, because Replace finds the slot through the old
    // parent.
    Replace(root, x, y);
    y->leftChild = x;
    x->parent = y;
}

// Mirror of RotateLeft: the left child must exist, and its right subtree moves over to x.
void BalancedTreeNode::RotateRight(BalancedTreeNode*& root, BalancedTreeNode* x)
{
    BalancedTreeNode* y = x->leftChild;
    x->leftChild = y->rightChild;
    if (y->rightChild) {
        y->rightChild->parent = x;
    }
    Replace(root, x, y);
    y->rightChild = x;
    x->parent = y;
}

// Links the node as a leaf next to its neighbours. Position checks come before any link is
// written, so kBadPosition leaves tree and list as they were. With rebalance false the balances of
// the ancestors are not updated.
int BalancedTreeNode::Insert(BalancedTreeNode*& root, int mode, BalancedTreeNode* leftNeighbour,
                             BalancedTreeNode* rightNeighbour, bool rebalance)
{
    // In an empty tree the mode and neighbours are ignored. The list links are not written here,
    // so they must already be null.
    if (!root) {
        root = this;
        parent = leftChild = rightChild = nullptr;
        balance = 0;
        return kOk;
    }
    switch (mode) {
    case kAfterEqual: {
        if (!leftNeighbour) {
            return kBadPosition;
        }
        // The place right after a node is its free right slot, or else the left slot of the first
        // node in its right subtree.
        if (!leftNeighbour->rightChild) {
            leftNeighbour->rightChild = this;
            parent = leftNeighbour;
        } else {
            BalancedTreeNode* n = leftNeighbour->rightChild->FirstOfSubtree();
            if (n->leftChild) {
                return kBadPosition;
            }
            n->leftChild = this;
            parent = n;
        }
        BalancedTreeNode* after = leftNeighbour->next;
        prev = leftNeighbour;
        next = after;
        leftNeighbour->next = this;
        if (after) {
            after->prev = this;
        }
        break;
    }
    case kBeforeAll:
        if (!rightNeighbour || rightNeighbour->leftChild) {
            return kBadPosition;
        }
        rightNeighbour->leftChild = this;
        parent = rightNeighbour;
        prev = rightNeighbour->prev;
        if (prev) {
            prev->next = this;
        }
        next = rightNeighbour;
        rightNeighbour->prev = this;
        break;
    case kAfterAll:
        if (!leftNeighbour || leftNeighbour->rightChild) {
            return kBadPosition;
        }
        leftNeighbour->rightChild = this;
        parent = leftNeighbour;
        next = leftNeighbour->next;
        if (next) {
            next->prev = this;
        }
        prev = leftNeighbour;
        leftNeighbour->next = this;
        break;
    case kBetween:
        if (!leftNeighbour || !rightNeighbour) {
            return kBadPosition;
        }
        // Of two adjacent nodes, one is an ancestor of the other, and the lower one has the free
        // slot facing its neighbour. If both slots are taken, the nodes were not adjacent.
        if (!rightNeighbour->leftChild) {
            rightNeighbour->leftChild = this;
            parent = rightNeighbour;
        } else if (!leftNeighbour->rightChild) {
            leftNeighbour->rightChild = this;
            parent = leftNeighbour;
        } else {
            return kBadPosition;
        }
        prev = leftNeighbour;
        next = rightNeighbour;
        leftNeighbour->next = this;
        rightNeighbour->prev = this;
        break;
    default:
        return kBadPosition;
    }
    leftChild = rightChild = nullptr;
    balance = 0;
    return rebalance ? RebalanceAfterInsert(root) : kOk;
}

// Climbs as long as the subtree under p has grown by one level. One single or double rotation
// restores the old height, so the walk ends there.
int BalancedTreeNode::RebalanceAfterInsert(BalancedTreeNode*& root)
{
    BalancedTreeNode* node = this;
    BalancedTreeNode* p = parent;
    while (p) {
        if (node == p->leftChild) {
            // An even node becomes taller on this side, so its own parent must be looked at next.
            if (p->balance == 0) {
                p->balance = 1;
                node = p;
                p = p->parent;
                continue;
            }
            // The new level fills the shorter side; the height stays the same and nothing above
            // changes.
            if (p->balance == -1) {
                p->balance = 0;
                return kOk;
            }
            BalancedTreeNode* l = p->leftChild;
            if (!l) {
                return kBadRotation;
            }
            // The growth is on the outer side, so one rotation is enough: inserting 3, 2, 1 lifts
            // 2 above 3.
            if (l->balance == 1) {
                RotateRight(root, p);
                p->balance = 0;
                l->balance = 0;
            } else {
                // The growth is on the inner side, as when inserting 3, 1, 2: the inner grandchild
                // 2 is lifted twice and ends above both.
                BalancedTreeNode* lr = l->rightChild;
                if (!lr) {
                    return kBadRotation;
                }
                RotateLeft(root, l);
                RotateRight(root, p);
                // The left subtree of lr went to l and its right subtree to p, so whichever
                // received the shorter one leans away from it. When lr is the new leaf, both end
                // at 0.
                p->balance = lr->balance == 1 ? -1 : 0;
                l->balance = lr->balance == -1 ? 1 : 0;
                lr->balance = 0;
            }
            return kOk;
        }
        if (p->balance == 0) {
            p->balance = -1;
            node = p;
            p = p->parent;
            continue;
        }
        if (p->balance == 1) {
            p->balance = 0;
            return kOk;
        }
        // Mirror case: the right side was already taller and has grown again.
        BalancedTreeNode* r = p->rightChild;
        if (!r) {
            return kBadRotation;
        }
        if (r->balance == -1) {
            RotateLeft(root, p);
            p->balance = 0;
            r->balance = 0;
        } else {
            BalancedTreeNode* rl = r->leftChild;
            if (!rl) {
                return kBadRotation;
            }
            RotateRight(root, r);
            RotateLeft(root, p);
            p->balance = rl->balance == -1 ? 1 : 0;
            r->balance = rl->balance == 1 ? -1 : 0;
            rl->balance = 0;
        }
        return kOk;
    }
    return kOk;
}

// Takes the node out of list and tree. With two children, its in-order predecessor moves into its
// place, so the order of the others is kept. start and side record where a subtree lost a level,
// for the walk upwards.
int BalancedTreeNode::Remove(BalancedTreeNode*& root, bool rebalance)
{
    UnlinkFromList();
    BalancedTreeNode* start = nullptr;
    int side = 0;
    auto sideInParent = [](BalancedTreeNode* n) {
        return n->parent ? (n->parent->leftChild == n ? -1 : 1) : 0;
    };
    if (!leftChild || !rightChild) {
        BalancedTreeNode* child = leftChild ? leftChild : rightChild;
        start = parent;
        // Must be read before Replace, which removes this node from the parent slot being
        // compared.
        side = sideInParent(this);
        Replace(root, this, child);
    } else {
        // The predecessor is the rightmost node of the left subtree, so it has no right child and
        // can be detached easily.
        BalancedTreeNode* pred = leftChild;
        while (pred->rightChild) {
            pred = pred->rightChild;
        }
        if (pred == leftChild) {
            pred->rightChild = rightChild;
            rightChild->parent = pred;
            Replace(root, this, pred);
            // The predecessor keeps its own left subtree, so the loss shows on the left side of
            // its new place.
            start = pred;
            side = -1;
        } else {
            BalancedTreeNode* pp = pred->parent;
            // Deeper down, the left subtree of the predecessor fills the gap, and the loss is on
            // the right side of its old parent.
            pp->rightChild = pred->leftChild;
            if (pred->leftChild) {
                pred->leftChild->parent = pp;
            }
            pred->leftChild = leftChild;
            leftChild->parent = pred;
            pred->rightChild = rightChild;
            rightChild->parent = pred;
            Replace(root, this, pred);
            start = pp;
            side = 1;
        }
        // The place keeps its old balance until the walk corrects it for the lost level.
        pred->balance = balance;
    }
    parent = leftChild = rightChild = nullptr;
    balance = 0;
    if (rebalance && start) {
        return RebalanceAfterRemove(root, start, side);
    }
    return kOk;
}

// On entry to each round, the subtree of n on the given side (-1 left, 1 right) is one level
// shorter. Unlike after an insertion, a rotation may shorten the whole subtree, so several levels
// may need one.
int BalancedTreeNode::RebalanceAfterRemove(BalancedTreeNode*& root, BalancedTreeNode* n, int side)
{
    while (n) {
        BalancedTreeNode* top = n;  // root of the subtree after this step
        if (side < 0) {
            // The taller side shrank, so the subtree of n is now shorter and the walk goes on.
            if (n->balance == 1) {
                n->balance = 0;
            } else if (n->balance == 0) {
                // The other side still holds the height, so no ancestor is affected.
                n->balance = -1;
                return kOk;
            } else {
                BalancedTreeNode* r = n->rightChild;
                if (!r) {
                    return kBadRotation;
                }
                // With an even sibling, one rotation keeps the old height and the walk can stop.
                // For example, n with only a right child that has two leaves ends as the left
                // child of r, keeping one leaf.
                if (r->balance == 0) {
                    RotateLeft(root, n);
                    n->balance = -1;
                    r->balance = 1;
                    return kOk;
                }
                if (r->balance == -1) {
                    RotateLeft(root, n);
                    n->balance = 0;
                    r->balance = 0;
                    top = r;
                } else {
                    BalancedTreeNode* rl = r->leftChild;
                    if (!rl) {
                        return kBadRotation;
                    }
                    RotateRight(root, r);
                    RotateLeft(root, n);
                    n->balance = rl->balance == -1 ? 1 : 0;
                    r->balance = rl->balance == 1 ? -1 : 0;
                    rl->balance = 0;
                    top = rl;
                }
            }
        } else {
            // Mirror of the branch above, for a loss on the right.
            if (n->balance == -1) {
                n->balance = 0;
            } else if (n->balance == 0) {
                n->balance = 1;
                return kOk;
            } else {
                BalancedTreeNode* l = n->leftChild;
                if (!l) {
                    return kBadRotation;
                }
                if (l->balance == 0) {
                    RotateRight(root, n);
                    n->balance = 1;
                    l->balance = -1;
                    return kOk;
                }
                if (l->balance == 1) {
                    RotateRight(root, n);
                    n->balance = 0;
                    l->balance = 0;
                    top = l;
                } else {
                    BalancedTreeNode* lr = l->rightChild;
                    if (!lr) {
                        return kBadRotation;
                    }
                    RotateLeft(root, l);
                    RotateRight(root, n);
                    n->balance = lr->balance == 1 ? -1 : 0;
                    l->balance = lr->balance == -1 ? 1 : 0;
                    lr->balance = 0;
                    top = lr;
                }
            }
        }
        // Continues from top, not n, because a rotation may have moved n below the new subtree
        // root.
        BalancedTreeNode* p = top->parent;
        if (!p) {
            break;
        }
        side = p->leftChild == top ? -1 : 1;
        n = p;
    }
    return kOk;
}

// Puts destination into this node's place in tree and list, overwriting any links it had, so it
// must not be linked elsewhere. The root is not passed in: if this node is the root, the caller
// has to update it. This node keeps its old links, and they must be cleared before it is
// destroyed, or UnlinkFromList would cut destination out of the list.
void BalancedTreeNode::PassPlaceTo(BalancedTreeNode* destination)
{
    if (!destination || destination == this) {
        return;
    }
    destination->prev = prev;
    destination->next = next;
    destination->parent = parent;
    destination->leftChild = leftChild;
    destination->rightChild = rightChild;
    // The height balance belongs to the place, or the tree would rebalance on stale heights.
    destination->balance = balance;
    if (prev) {
        prev->next = destination;
    }
    if (next) {
        next->prev = destination;
    }
    if (parent) {
        if (parent->leftChild == this) {
            parent->leftChild = destination;
        } else if (parent->rightChild == this) {
            parent->rightChild = destination;
        }
    }
    if (leftChild) {
        leftChild->parent = destination;
    }
    if (rightChild) {
        rightChild->parent = destination;
    }
}
