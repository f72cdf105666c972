/*
 * Keeps a chart of thread entries whose memory has two sources: one block filled by SetChart, and
 * single objects handed to AddToChart. ClearChart tells them apart by address and releases each
 * accordingly. The lookups share one range check, so an index outside the list gives null or 0.
 */
#include "toolkit/graphics/CQV_EmbroideryThreadList.h"

#include <cstdint>

namespace {

template <class T>
bool InRange(const std::vector<T>& v, long nIndex)
{
    return nIndex >= 0 && static_cast<unsigned long>(nIndex) < v.size();
}

} // namespace

void QV_EMBROIDERY_THREAD::Set(long nColor, const char* pName, long nCode)
{
    color = nColor;
    name = pName ? pName : "";
    code = nCode;
}

CQV_EmbroideryThreadList::~CQV_EmbroideryThreadList()
{
    ClearChart();
}

void CQV_EmbroideryThreadList::ClearChart()
{
    // Addresses as numbers: they order entries of different arrays too. Plain pointers,
    // not the vector's and holder's calls, which a debug build makes for each entry.
    const uintptr_t first = reinterpret_cast<uintptr_t>(m_pBlock.get());
    // Without a block both bounds are 0, so no entry falls inside and each is deleted singly.
    const uintptr_t end = first + m_nBlockCount * sizeof(QV_EMBROIDERY_THREAD);
    QV_EMBROIDERY_THREAD* const* const chart = m_Chart.data();
    const size_t count = m_Chart.size();
    for (size_t i = 0; i < count; ++i) {
        const uintptr_t at = reinterpret_cast<uintptr_t>(chart[i]);
        // Entries inside the block are freed with it by the reset below; deleting one by itself
        // would be undefined behaviour.
        if (at < first || at >= end)
            delete chart[i];
    }
    m_Chart.clear();
    m_pBlock.reset();
    m_nBlockCount = 0;
}

void CQV_EmbroideryThreadList::SetChart(const QV_EMBROIDERY_THREAD* pEntries, size_t nCount)
{
    // The old chart goes first, even when the new one is empty, so pEntries must not point into
    // this chart.
    ClearChart();
    if (!pEntries || nCount == 0)
        return;
    m_pBlock.reset(new QV_EMBROIDERY_THREAD[nCount]);
    m_nBlockCount = nCount;
    m_Chart.resize(nCount);
    QV_EMBROIDERY_THREAD* const block = m_pBlock.get();
    QV_EMBROIDERY_THREAD** const chart = m_Chart.data();
    for (size_t i = 0; i < nCount; ++i) {
        block[i] = pEntries[i];
        chart[i] = block + i;
    }
}

void CQV_EmbroideryThreadList::AddToChart(QV_EMBROIDERY_THREAD* pEntry)
{
    if (pEntry)
        m_Chart.push_back(pEntry);
}

QV_EMBROIDERY_THREAD* CQV_EmbroideryThreadList::GetChartEntry(long nIndex) const
{
    return InRange(m_Chart, nIndex) ? m_Chart[nIndex] : nullptr;
}

QV_EMBROIDERY_THREAD* CQV_EmbroideryThreadList::GetSequenceEntry(long nIndex) const
{
    return InRange(m_Sequence, nIndex) ? m_Sequence[nIndex] : nullptr;
}

long CQV_EmbroideryThreadList::GetBlockThread(long nIndex) const
{
    return InRange(m_BlockThreads, nIndex) ? m_BlockThreads[nIndex] : 0;
}
