#pragma once
// How many stones of each size a design uses, per stone colour: the rhinestone
// counter fills these, the panels that show stone counts read them.

#include <cstdint>
#include <map>

// Stone size (exact double) to count, sizes ascending.
using QV_RhinestoneSizeTally = std::map<double, int64_t>;

// Packed colour to its size tally, which the colour tally owns.
struct QV_RhinestoneColourTally {
    QV_RhinestoneColourTally() = default;
    QV_RhinestoneColourTally(const QV_RhinestoneColourTally&) = delete;
    QV_RhinestoneColourTally& operator=(const QV_RhinestoneColourTally&) = delete;
    ~QV_RhinestoneColourTally();

    // The colour's tally, made empty when the colour is new.
    QV_RhinestoneSizeTally* GetSizes(uint64_t colour);

    std::map<uint64_t, QV_RhinestoneSizeTally*> m_Colours;
};

// tally[size] += count (a new size starts at count); true.
bool QV_RhinestoneAddToSizeTally(QV_RhinestoneSizeTally* pTally, int64_t count, double size);
// Adds every size of the source; a null source changes nothing.
void QV_RhinestoneMergeSizeTally(QV_RhinestoneSizeTally* pTarget, const QV_RhinestoneSizeTally* pSource);
void QV_RhinestoneClearSizeTally(QV_RhinestoneSizeTally* pTally);
// Deletes every size tally it holds, then removes every entry.
void QV_RhinestoneClearColourTally(QV_RhinestoneColourTally* pTally);
// Clears the tally and releases the map's storage.
void QV_RhinestoneDestroyColourTally(QV_RhinestoneColourTally* pTally);
