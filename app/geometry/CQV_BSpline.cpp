#include "app/geometry/CQV_BSpline.h"

#include <stdexcept>

namespace {

void ThrowOnFailure(int status)
{
    if (status < 0)
        throw std::runtime_error(QV_BSplineErrorText(status));
}

// The knot layouts the routines know; any other is clamped.
int KnownLayout(int knotType)
{
    return knotType == QV_BSPLINE_UNIFORM || knotType == QV_BSPLINE_NONE ? knotType : QV_BSPLINE_CLAMPED;
}

} // namespace

CQV_BSplineEval::CQV_BSplineEval()
{
    QV_DeBoorNetInit(m_Net);
}

CQV_BSplineEval::CQV_BSplineEval(const CQV_BSplineEval& other)
{
    QV_DeBoorNetInit(m_Net);
    ThrowOnFailure(QV_DeBoorNetCopy(other.m_Net, m_Net));
}

CQV_BSplineEval& CQV_BSplineEval::operator=(const CQV_BSplineEval& other)
{
    if (this == &other)
        return *this;
    QV_DeBoorNetFree(m_Net);
    ThrowOnFailure(QV_DeBoorNetCopy(other.m_Net, m_Net));
    return *this;
}

CQV_BSplineEval::~CQV_BSplineEval()
{
    QV_DeBoorNetFree(m_Net);
}

CQV_BSpline::CQV_BSpline()
{
    QV_BSplineInit(m_Spline);
}

CQV_BSpline::CQV_BSpline(const CQV_BSpline& other)
{
    QV_BSplineInit(m_Spline);
    ThrowOnFailure(QV_BSplineCopy(other.m_Spline, m_Spline));
}

CQV_BSpline::CQV_BSpline(uint64_t degree, uint64_t dimension, uint64_t pointCount, int knotType)
{
    QV_BSplineInit(m_Spline);
    ThrowOnFailure(QV_BSplineNew(degree, dimension, pointCount, KnownLayout(knotType), m_Spline));
}

CQV_BSpline::CQV_BSpline(const float* points, uint64_t count, uint64_t dimension)
{
    QV_BSplineInit(m_Spline);
    ThrowOnFailure(QV_BSplineInterpolateCubic(points, count, dimension, m_Spline));
}

CQV_BSpline& CQV_BSpline::operator=(const CQV_BSpline& other)
{
    if (this == &other)
        return *this;
    QV_BSplineFree(m_Spline);
    ThrowOnFailure(QV_BSplineCopy(other.m_Spline, m_Spline));
    return *this;
}

CQV_BSpline::~CQV_BSpline()
{
    QV_BSplineFree(m_Spline);
}

CQV_BSplineEval CQV_BSpline::Evaluate(float u) const
{
    CQV_BSplineEval result;
    const int status = QV_BSplineEvaluate(m_Spline, u, *result.GetData());
    if (status < 0) {
        QV_DeBoorNetFree(*result.GetData());
        ThrowOnFailure(status);
    }
    return result;
}

void CQV_BSpline::SetOrder(uint64_t order)
{
    if (order == 0 || order - 1 >= m_Spline.pointCount)
        ThrowOnFailure(QV_BSPLINE_DEG_GE_NCTRLP);
    m_Spline.order = order;
    m_Spline.degree = order - 1;
}

void CQV_BSpline::SetupKnots(int knotType)
{
    ThrowOnFailure(QV_BSplineSetupKnots(m_Spline, KnownLayout(knotType), m_Spline));
}

uint64_t CQV_BSpline::InsertKnot(float u, uint64_t count)
{
    uint64_t index = 0;
    ThrowOnFailure(QV_BSplineInsertKnot(m_Spline, u, count, m_Spline, index));
    return index;
}

void CQV_BSpline::Resize(int count, int atEnd)
{
    ThrowOnFailure(QV_BSplineResize(m_Spline, count, atEnd != 0, m_Spline));
}

uint64_t CQV_BSpline::Split(float u)
{
    uint64_t index = 0;
    ThrowOnFailure(QV_BSplineSplit(m_Spline, u, m_Spline, index));
    return index;
}

void CQV_BSpline::Buckle(float b)
{
    ThrowOnFailure(QV_BSplineStraighten(m_Spline, b, m_Spline));
}

void CQV_BSpline::ToBeziers()
{
    ThrowOnFailure(QV_BSplineToBeziers(m_Spline, m_Spline));
}
