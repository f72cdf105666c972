#pragma once
// The thread chart of an embroidery design's machine brand, the order in which
// the design uses its threads, and the thread number of every colour block.

#include <cstddef>
#include <memory>
#include <vector>

#include "toolkit/core/CQV_String.h"

// One chart entry; colour packed 0xAABBGGRR with red in the low byte.
struct QV_EMBROIDERY_THREAD {
    void Set(long nColor, const char* pName, long nCode);

    long color = 0;
    CQV_String name;
    long code = 0;
};

// A thread colour as a file's header gives it.
using QV_THREAD_COLOR = QV_EMBROIDERY_THREAD;

class CQV_EmbroideryThreadList {
public:
    CQV_EmbroideryThreadList() = default;
    CQV_EmbroideryThreadList(const CQV_EmbroideryThreadList&) = delete;
    CQV_EmbroideryThreadList& operator=(const CQV_EmbroideryThreadList&) = delete;
    ~CQV_EmbroideryThreadList();

    // Deletes the chart's entries; the sequence and block numbers stay, so
    // clear and refill the chart only before a design's sequence is built.
    void ClearChart();
    // Takes ownership; null is ignored.
    void AddToChart(QV_EMBROIDERY_THREAD* pEntry);
    // Replaces the chart by copies of the count entries, held in one block: a brand's
    // fixed chart is made for every file read, and an allocation per entry was a
    // large share of reading a small file.
    void SetChart(const QV_EMBROIDERY_THREAD* pEntries, size_t nCount);
    QV_EMBROIDERY_THREAD* GetChartEntry(long nIndex) const;
    QV_EMBROIDERY_THREAD* GetSequenceEntry(long nIndex) const;
    long GetBlockThread(long nIndex) const;

    std::vector<QV_EMBROIDERY_THREAD*> m_Sequence; // points into the chart, not owned
    std::vector<QV_EMBROIDERY_THREAD*> m_Chart;    // owned
    std::vector<long> m_BlockThreads;

private:
    std::unique_ptr<QV_EMBROIDERY_THREAD[]> m_pBlock; // the entries SetChart made
    size_t m_nBlockCount = 0;
};
