// Crossing events of the sweep line in a binary heap.
#include "app/geometry/CrossEvent.h"

#include "app/geometry/ActiveEdge.h"
#include "app/geometry/Shape.h"
#include "app/geometry/ThreadSpareArray_p.h"

namespace {

// Every live event holds back the bottom points of its two edges, so the sweep does not
// pass a point before the crossings above it are handled.
void AdjustPending(ActiveEdge* node, int delta)
{
    // A node without a shape, edge or point data has no count to adjust. The same test runs when
    // an event is added and when it is detached.
    if (!node || !node->shape || node->edge < 0 || !node->shape->HasFlags(Shape::kHasPointAux)) {
        return;
    }
    const int bottom = node->BottomPoint();
    if (bottom >= 0 && bottom < node->shape->PointCount()) {
        node->shape->PointAux(bottom).pendingEvents += delta;
    }
}

}  // namespace

CrossEvent::~CrossEvent() { Detach(); }

// The pending counts are not touched here: Push raises them after this call, and Detach lowers
// them.
void CrossEvent::Attach(ActiveEdge* left, ActiveEdge* right, double px, double py, double tl, double tr)
{
    leftNode = left;
    rightNode = right;
    x = px;
    y = py;
    tLeft = tl;
    tRight = tr;
    slot = -1;
    if (left) {
        left->rightEvent = this;
    }
    if (right) {
        right->leftEvent = this;
    }
}

void CrossEvent::Detach()
{
    // Both nodes are dereferenced, so they must still exist when a filled record is detached or
    // destroyed.
    if (leftNode) {
        AdjustPending(leftNode, -1);
        // The node may have been given a newer event since, and that link must survive.
        if (leftNode->rightEvent == this) {
            leftNode->rightEvent = nullptr;
        }
    }
    if (rightNode) {
        AdjustPending(rightNode, -1);
        if (rightNode->leftEvent == this) {
            rightNode->leftEvent = nullptr;
        }
    }
    leftNode = nullptr;
    rightNode = nullptr;
}

void CrossEventHeap::Init(int cap)
{
    Free();
    capacity = cap > 0 ? cap : 0;
    count = 0;
    // Given back together, the spare records and slots are as many.
    const size_t need = static_cast<size_t>(capacity) + 1;
    records = ThreadSpareArray<CrossEvent>::Take(need, recordsSize);
    size_t slotCount = 0;
    slots = ThreadSpareArray<int32_t>::Take(recordsSize, slotCount);
}

void CrossEventHeap::Free()
{
    // The nodes may already be gone: forget them instead of detaching. Records past the count
    // were emptied by the removals that freed them.
    if (records) {
        // Clearing the nodes comes before the arrays are given away, because ~CrossEvent calls
        // Detach and would otherwise reach nodes that no longer exist.
        for (int i = 0; i < count; i++) {
            records[i].leftNode = nullptr;
            records[i].rightNode = nullptr;
        }
        ThreadSpareArray<CrossEvent>::Give(records, recordsSize);
        ThreadSpareArray<int32_t>::Give(slots, recordsSize);
    }
    records.reset();
    slots.reset();
    recordsSize = 0;
    count = 0;
    capacity = 0;
}

bool CrossEventHeap::Before(const CrossEvent& p, const CrossEvent& q)
{
    return p.y < q.y || (p.y == q.y && p.x < q.x);
}

void CrossEventHeap::PlaceInSlot(int s, int record)
{
    slots[s] = record;
    records[record].slot = s;
}

void CrossEventHeap::Raise(int s)
{
    // The event is carried upwards: later parents drop one slot each, and its own slot is written
    // once at the end. From slot 4 the path is 1, then 0. The reference ev stays valid because
    // only slot numbers move, not records. An equal parent stays above.
    const int record = slots[s];
    const CrossEvent& ev = records[record];
    while (s > 0) {
        const int parent = (s - 1) / 2;
        const CrossEvent& pe = records[slots[parent]];
        if (pe.y < ev.y || (pe.y == ev.y && pe.x <= ev.x)) {
            break;
        }
        PlaceInSlot(s, slots[parent]);
        s = parent;
    }
    PlaceInSlot(s, record);
}

void CrossEventHeap::Lower(int s)
{
    const int record = slots[s];
    const CrossEvent& ev = records[record];
    for (;;) {
        const int l = 2 * s + 1;
        const int r = l + 1;
        if (l >= count) {
            break;
        }
        int child = l;
        if (r < count) {
            const CrossEvent& le = records[slots[l]];
            const CrossEvent& re = records[slots[r]];
            // On equal positions the right child is taken.
            if (!Before(le, re)) {
                child = r;
            }
        }
        // The event sinks only while a child comes strictly before it, so equal events end the
        // descent.
        if (!Before(records[slots[child]], ev)) {
            break;
        }
        PlaceInSlot(s, slots[child]);
        s = child;
    }
    PlaceInSlot(s, record);
}

CrossEvent* CrossEventHeap::Push(ActiveEdge* left, ActiveEdge* right, double x, double y, double tLeft,
                                 double tRight)
{
    if (!records || count >= capacity) {
        return nullptr;
    }
    // Records in use fill indices 0 to count - 1 without gaps, and so do the slots, so the new
    // event takes the same number in both before it rises.
    const int index = count;
    CrossEvent& ev = records[index];
    ev.Attach(left, right, x, y, tLeft, tRight);
    AdjustPending(left, 1);
    AdjustPending(right, 1);
    count++;
    PlaceInSlot(index, index);
    Raise(index);
    // The pointer holds only until a removal, which may move this record to another index. The
    // links in the nodes are updated then, so they are the lasting way to reach the event.
    return &ev;
}

void CrossEventHeap::MoveRecord(int from, int to)
{
    if (from == to) {
        return;
    }
    CrossEvent& src = records[from];
    CrossEvent& dst = records[to];
    // The destination must already be detached, since its old nodes are overwritten without being
    // told.
    dst.leftNode = src.leftNode;
    dst.rightNode = src.rightNode;
    dst.x = src.x;
    dst.y = src.y;
    dst.tLeft = src.tLeft;
    dst.tRight = src.tRight;
    dst.slot = src.slot;
    if (dst.leftNode) {
        dst.leftNode->rightEvent = &dst;
    }
    if (dst.rightNode) {
        dst.rightNode->leftEvent = &dst;
    }
    if (dst.slot >= 0) {
        slots[dst.slot] = to;
    }
    src.leftNode = nullptr;
    src.rightNode = nullptr;
    src.slot = -1;
}

void CrossEventHeap::Remove(CrossEvent* event)
{
    if (!event || !records) {
        return;
    }
    const long recordIndex = event - records.get();
    if (recordIndex < 0 || recordIndex >= count) {
        return;  // not one of ours, or already gone
    }
    if (count < 2) {
        event->Detach();
        event->slot = -1;
        count = 0;
        return;
    }
    // Read before the record is cleared, as the heap still has a hole at this slot.
    const int freedSlot = event->slot;
    event->Detach();
    event->slot = -1;
    count--;
    // The last record fills the gap so that the records stay dense. This must come before the slot
    // repair below: it rewrites the slot entry of the moved record, so slots[count] then names the
    // right index.
    MoveRecord(count, static_cast<int>(recordIndex));
    if (freedSlot >= 0 && freedSlot != count) {
        // The event from the last slot fills the hole and may belong higher or lower, as it can
        // come from another branch. With y values 1, 10, 2, 11, 12, 3, 4 by slot, removing slot 3
        // puts 4 below 10, so it has to rise.
        PlaceInSlot(freedSlot, slots[count]);
        const int parent = (freedSlot - 1) / 2;
        if (freedSlot > 0 && Before(records[slots[freedSlot]], records[slots[parent]])) {
            Raise(freedSlot);
        } else {
            Lower(freedSlot);
        }
    }
}

bool CrossEventHeap::Pop(ActiveEdge*& left, ActiveEdge*& right, double& x, double& y, double& tLeft,
                         double& tRight)
{
    if (!Peek(left, right, x, y, tLeft, tRight)) {
        return false;
    }
    // Peek has copied the values out by now; Remove empties the record.
    Remove(&records[slots[0]]);
    return true;
}
