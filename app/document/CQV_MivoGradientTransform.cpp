/*
 * Moves a gradient's four points with a matrix, keeping drawn points apart from the applied ones
 * they are computed from. A restore starts over from the defined points and sets both.
 */
#include "app/document/CQV_MivoGradientTransform.h"

#include <algorithm>

#include "app/geometry/Mivo_Matrix.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

namespace {

void MapPoint(const double* m, const CQV_Point<double>& in, CQV_Point<double>& out)
{
    out = in;
    Mivo_MatrixApply(m, out.x, out.y);
}

} // namespace

void Mivo_GradientTransform(CQV_MivoGradient& g, const double* m, int flags)
{
    if (!m)
        return;
    double product[9];
    // Goes to a local array because the gradient's own matrix is an input and changes only when
    // the result is stored.
    Mivo_MatrixMultiply(g.m_Matrix, m, product);
    MapPoint(m, g.m_ptAppliedStart, g.m_ptStart);
    MapPoint(m, g.m_ptAppliedEnd, g.m_ptEnd);
    MapPoint(m, g.m_ptAppliedStartRadius, g.m_ptStartRadius);
    MapPoint(m, g.m_ptAppliedEndRadius, g.m_ptEndRadius);
    // Without this bit, repeated calls don't add up: an applied x of 10 moved by 5 gives 15 each
    // time. Once a call has stored 15, the next one gives 20.
    if (flags & 4) {
        std::copy(product, product + 9, g.m_Matrix);
        g.m_ptAppliedStart = g.m_ptStart;
        g.m_ptAppliedEnd = g.m_ptEnd;
        g.m_ptAppliedStartRadius = g.m_ptStartRadius;
        g.m_ptAppliedEndRadius = g.m_ptEndRadius;
    }
}

void Mivo_GradientRestoreMatrix(CQV_MivoGradient& g)
{
    std::copy(g.m_SavedMatrix, g.m_SavedMatrix + 9, g.m_Matrix);
    MapPoint(g.m_Matrix, g.m_ptDefStart, g.m_ptAppliedStart);
    MapPoint(g.m_Matrix, g.m_ptDefEnd, g.m_ptAppliedEnd);
    MapPoint(g.m_Matrix, g.m_ptDefStartRadius, g.m_ptAppliedStartRadius);
    MapPoint(g.m_Matrix, g.m_ptDefEndRadius, g.m_ptAppliedEndRadius);
    g.m_ptStart = g.m_ptAppliedStart;
    g.m_ptEnd = g.m_ptAppliedEnd;
    g.m_ptStartRadius = g.m_ptAppliedStartRadius;
    g.m_ptEndRadius = g.m_ptAppliedEndRadius;
}
