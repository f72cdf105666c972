/*
 * Keeps stone counts per size within per colour, where the colour map owns its size tallies
 * through raw pointers.
 */
#include "app/document/QV_RhinestoneTally.h"

QV_RhinestoneColourTally::~QV_RhinestoneColourTally()
{
    QV_RhinestoneClearColourTally(this);
}

QV_RhinestoneSizeTally* QV_RhinestoneColourTally::GetSizes(uint64_t colour)
{
    // A new colour first gets a null entry; the reference lets the new tally be stored without a
    // second lookup.
    QV_RhinestoneSizeTally*& sizes = m_Colours[colour];
    if (!sizes)
        sizes = new QV_RhinestoneSizeTally;
    return sizes;
}

bool QV_RhinestoneAddToSizeTally(QV_RhinestoneSizeTally* pTally, int64_t count, double size)
{
    if (!pTally)
        return false;
    (*pTally)[size] += count;
    return true;
}

void QV_RhinestoneMergeSizeTally(QV_RhinestoneSizeTally* pTarget, const QV_RhinestoneSizeTally* pSource)
{
    // Merging a tally into itself would double its counts, so it is left alone.
    if (!pTarget || !pSource || pTarget == pSource)
        return;
    for (const auto& [size, count] : *pSource)
        (*pTarget)[size] += count;
}

void QV_RhinestoneClearSizeTally(QV_RhinestoneSizeTally* pTally)
{
    if (pTally)
        pTally->clear();
}

void QV_RhinestoneClearColourTally(QV_RhinestoneColourTally* pTally)
{
    if (!pTally)
        return;
    // Erasing an entry does not free its tally, so the deletes come first.
    for (auto& entry : pTally->m_Colours)
        delete entry.second;
    pTally->m_Colours.clear();
}

void QV_RhinestoneDestroyColourTally(QV_RhinestoneColourTally* pTally)
{
    if (!pTally)
        return;
    // Must precede the swap, which would drop the only pointers to the tallies.
    QV_RhinestoneClearColourTally(pTally);
    std::map<uint64_t, QV_RhinestoneSizeTally*>().swap(pTally->m_Colours);
}
