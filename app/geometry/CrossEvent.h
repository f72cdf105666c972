// Crossings found between neighbouring edges of the sweep line, kept in a binary heap
// ordered top to bottom, then left to right. Records never move when the order changes:
// the heap order lives in a slot array and each record knows its slot.
#pragma once

#include <cstdint>
#include <memory>

class ActiveEdge;

class CrossEvent {
public:
    CrossEvent() = default;
    ~CrossEvent();
    CrossEvent(const CrossEvent&) = delete;
    CrossEvent& operator=(const CrossEvent&) = delete;

    // Fills the record and makes it the right event of left and the left event of right.
    void Attach(ActiveEdge* left, ActiveEdge* right, double x, double y, double tLeft, double tRight);
    // Forgets both nodes, giving back the pending counts of their edges' bottom points.
    void Detach();

    ActiveEdge* leftNode = nullptr;
    ActiveEdge* rightNode = nullptr;
    double x = 0.0, y = 0.0;
    // 0 at the edge's tail, 1 at its head; -1 for the shared top point of two edges.
    double tLeft = 0.0, tRight = 0.0;
    int32_t slot = -1;
};

class CrossEventHeap {
public:
    CrossEventHeap() = default;
    ~CrossEventHeap() { Free(); }
    CrossEventHeap(const CrossEventHeap&) = delete;
    CrossEventHeap& operator=(const CrossEventHeap&) = delete;

    void Init(int capacity);
    void Free();
    // Null when the heap is full (the event is dropped).
    CrossEvent* Push(ActiveEdge* left, ActiveEdge* right, double x, double y, double tLeft, double tRight);
    void Remove(CrossEvent* event);
    // Inline: the sweep asks for the first event before every point it takes.
    bool Peek(ActiveEdge*& left, ActiveEdge*& right, double& x, double& y, double& tLeft, double& tRight) const
    {
        if (count <= 0) {
            return false;
        }
        const CrossEvent& ev = records[slots[0]];
        left = ev.leftNode;
        right = ev.rightNode;
        x = ev.x;
        y = ev.y;
        tLeft = ev.tLeft;
        tRight = ev.tRight;
        return true;
    }
    bool Pop(ActiveEdge*& left, ActiveEdge*& right, double& x, double& y, double& tLeft, double& tRight);
    // Moves record from into the free record index to, repointing its nodes and its slot.
    void MoveRecord(int from, int to);

    int Count() const { return count; }
    int Capacity() const { return capacity; }
    CrossEvent& Record(int i) { return records[i]; }
    // The event in heap slot i (slot 0 is the first event).
    CrossEvent& AtSlot(int i) { return records[slots[i]]; }

    int32_t count = 0;
    int32_t capacity = 0;
    std::unique_ptr<int32_t[]> slots;
    std::unique_ptr<CrossEvent[]> records;
    // Records (and slots) held: at least capacity + 1, more in a heap kept from a larger sweep.
    size_t recordsSize = 0;

private:
    static bool Before(const CrossEvent& p, const CrossEvent& q);
    void Raise(int slot);
    void Lower(int slot);
    void PlaceInSlot(int slot, int record);
};
