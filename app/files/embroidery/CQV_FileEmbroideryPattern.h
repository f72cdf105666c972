#pragma once
// An embroidery design as read from a file: blocks of stitch records, one thread
// colour per block, in file units of 0.1 mm. Every embroidery reader fills one.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/core/CQV_Color.h"
#include "toolkit/graphics/CQV_EmbroideryThreadList.h"

// Kinds of stitch records (see the readers for which format sets which).
enum : uint32_t {
    QV_STITCH_JUMP = 0,
    QV_STITCH_STOP = 2,
    QV_STITCH_END = 3,
    QV_STITCH_NORMAL = 4,
    QV_STITCH_PEC_JUMP = 4,
    QV_STITCH_PEC_TRIM = 5,
    QV_STITCH_PEC_COLOR = 6,
    QV_STITCH_PEC_END = 7,
    QV_STITCH_PEC_NORMAL = 8,
};

struct CQV_EmbroideryStitch {
    int64_t x0 = 0, y0 = 0; // needle before the record
    int64_t x1 = 0, y1 = 0; // needle after the record
    uint32_t kind = 0;
};

// The records of a block, kept in one array: a design has tens of thousands, and an
// allocation for each was a fifth of reading one. Each is reached through a pointer,
// valid until the next record is added.
class CQV_EmbroideryStitchList {
public:
    class const_iterator {
    public:
        const_iterator(const CQV_EmbroideryStitch* p) : m_p(p) {}
        const CQV_EmbroideryStitch* operator*() const { return m_p; }
        const_iterator& operator++()
        {
            ++m_p;
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return m_p != other.m_p; }
        bool operator==(const const_iterator& other) const { return m_p == other.m_p; }

    private:
        const CQV_EmbroideryStitch* m_p;
    };

    size_t size() const { return m_Records.size(); }
    bool empty() const { return m_Records.empty(); }
    CQV_EmbroideryStitch* operator[](size_t i) { return &m_Records[i]; }
    const CQV_EmbroideryStitch* operator[](size_t i) const { return &m_Records[i]; }
    CQV_EmbroideryStitch* front() { return &m_Records.front(); }
    const CQV_EmbroideryStitch* front() const { return &m_Records.front(); }
    CQV_EmbroideryStitch* back() { return &m_Records.back(); }
    const CQV_EmbroideryStitch* back() const { return &m_Records.back(); }
    const_iterator begin() const { return m_Records.data(); }
    const_iterator end() const { return m_Records.data() + m_Records.size(); }
    // A new record, all zero, at the end.
    CQV_EmbroideryStitch& Append() { return m_Records.emplace_back(); }

private:
    std::vector<CQV_EmbroideryStitch> m_Records;
};

struct CQV_EmbroideryBlock {
    CQV_Color color;
    CQV_EmbroideryStitchList stitches;

    // Appends a record moving the running position by (dx, dy).
    void AddStitch(int64_t& x, int64_t& y, int64_t dx, int64_t dy, uint32_t kind);
    // Appends a marker: all zero apart from its kind.
    void AddMarker(uint32_t kind);
};

// The names the DST reader knows the records by.
using QV_STITCH = CQV_EmbroideryStitch;
using QV_STITCH_BLOCK = CQV_EmbroideryBlock;

typedef std::vector<std::unique_ptr<CQV_EmbroideryBlock>> QV_EmbroideryBlockList;

class CQV_FileEmbroideryPattern {
public:
    CQV_FileEmbroideryPattern() = default;
    CQV_FileEmbroideryPattern(const CQV_FileEmbroideryPattern&) = delete;
    CQV_FileEmbroideryPattern& operator=(const CQV_FileEmbroideryPattern&) = delete;
    virtual ~CQV_FileEmbroideryPattern() = default;

    // Creates the empty block and thread lists.
    virtual void Init();

    std::unique_ptr<QV_EmbroideryBlockList> m_pBlocks;
    std::unique_ptr<CQV_EmbroideryThreadList> m_pThreads;
};
