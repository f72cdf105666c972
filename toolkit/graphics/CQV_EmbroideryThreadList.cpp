#include "toolkit/graphics/CQV_EmbroideryThreadList.h"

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
        delete p;
    m_Chart.clear();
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
