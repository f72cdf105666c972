#include "toolkit/graphics/CQV_EmbroideryThreadList.h"

#include <functional>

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
    for (QV_EMBROIDERY_THREAD* p : m_Chart)
        if (!InBlock(p))
            delete p;
    m_Chart.clear();
    m_pBlock.reset();
    m_nBlockCount = 0;
}

void CQV_EmbroideryThreadList::SetChart(const QV_EMBROIDERY_THREAD* pEntries, size_t nCount)
{
    ClearChart();
    if (!pEntries || nCount == 0)
        return;
    m_pBlock = std::make_unique<QV_EMBROIDERY_THREAD[]>(nCount);
    m_nBlockCount = nCount;
    m_Chart.reserve(nCount);
    for (size_t i = 0; i < nCount; ++i) {
        m_pBlock[i] = pEntries[i];
        m_Chart.push_back(&m_pBlock[i]);
    }
}

bool CQV_EmbroideryThreadList::InBlock(const QV_EMBROIDERY_THREAD* pEntry) const
{
    // std::less orders any two pointers, those of different arrays too.
    const std::less<const QV_EMBROIDERY_THREAD*> before;
    return m_pBlock && !before(pEntry, m_pBlock.get()) && before(pEntry, m_pBlock.get() + m_nBlockCount);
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
