/*
 * Runs the stages of the hull computation on a caller's record. Points are added first, then
 * Compute splits them by side before building the chains from those sides, and JoinChains turns
 * the chains into one closed outline.
 */
#include "app/geometry/QV_HullPoints.h"

void QV_HullPoints_Init(QV_HULL_POINTS& record)
{
    record.Clear();
}

void QV_HullPoints_Clear(QV_HULL_POINTS& record)
{
    record.m_Result.clear();
    record.m_Input.clear();
    record.m_UpperCandidates.clear();
    record.m_LowerCandidates.clear();
    record.m_LowerChain.clear();
    record.m_UpperChain.clear();
}

void QV_HullPoints_AddPoint(QV_HULL_POINTS& record, int32_t x, int32_t y)
{
    record.AddPoint(x, y);
}

void QV_HullPoints_JoinChains(QV_HULL_POINTS& record)
{
    // Appends without emptying m_Result first. Chains A, B, C and A, D, C add A, B, C, D, A.
    record.m_Result.insert(record.m_Result.end(), record.m_LowerChain.begin(), record.m_LowerChain.end());
    // An empty second chain has nothing to give; the computation always puts both ends in.
    if (record.m_UpperChain.size() > 1)
        record.m_Result.insert(record.m_Result.end(), record.m_UpperChain.rbegin() + 1, record.m_UpperChain.rend());
}

void QV_HullPoints_Compute(QV_HULL_POINTS& record)
{
    record.SplitPoints();
    record.BuildChains();
}
