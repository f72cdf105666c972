#include "app/geometry/CQV_BSpline.h"

#include "app/geometry/Mivo_BSpline.h"

#include <stdexcept>

namespace {

void ThrowOnFailure(int status)
{
    if (status < 0)
        throw std::runtime_error(Mivo_BSplineErrorText(status));
}

} // namespace

CQV_BSplineEval::CQV_BSplineEval()
{
    Mivo_BSplineEvalInit(&m_Net);
}

CQV_BSplineEval::CQV_BSplineEval(const CQV_BSplineEval& other)
{
    Mivo_BSplineEvalInit(&m_Net);
    ThrowOnFailure(Mivo_BSplineEvalCopy(&other.m_Net, &m_Net));
}

CQV_BSplineEval& CQV_BSplineEval::operator=(const CQV_BSplineEval& other)
{
    if (this == &other)
        return *this;
    Mivo_BSplineEvalFree(&m_Net);
    ThrowOnFailure(Mivo_BSplineEvalCopy(&other.m_Net, &m_Net));
    return *this;
}

CQV_BSplineEval::~CQV_BSplineEval()
{
    Mivo_BSplineEvalFree(&m_Net);
}

CQV_BSpline::CQV_BSpline()
{
    Mivo_BSplineInit(&m_Spline);
}

CQV_BSpline::CQV_BSpline(const CQV_BSpline& other)
{
    Mivo_BSplineInit(&m_Spline);
    ThrowOnFailure(Mivo_BSplineCopy(&other.m_Spline, &m_Spline));
}

CQV_BSpline::CQV_BSpline(uint64_t degree, uint64_t dimension, uint64_t pointCount, int knotType)
{
    Mivo_BSplineInit(&m_Spline);
    ThrowOnFailure(Mivo_BSplineNew(degree, dimension, pointCount, knotType, &m_Spline));
}

CQV_BSpline::CQV_BSpline(const float* points, uint64_t count, uint64_t dimension)
{
    Mivo_BSplineInit(&m_Spline);
    ThrowOnFailure(Mivo_BSplineInterpolate(points, count, dimension, &m_Spline));
}

CQV_BSpline& CQV_BSpline::operator=(const CQV_BSpline& other)
{
    if (this == &other)
        return *this;
    Mivo_BSplineFree(&m_Spline);
    ThrowOnFailure(Mivo_BSplineCopy(&other.m_Spline, &m_Spline));
    return *this;
}

CQV_BSpline::~CQV_BSpline()
{
    Mivo_BSplineFree(&m_Spline);
}

CQV_BSplineEval CQV_BSpline::Evaluate(float u) const
{
    CQV_BSplineEval result;
    const int status = Mivo_BSplineEvaluate(&m_Spline, u, result.GetData());
    if (status < 0) {
        Mivo_BSplineEvalFree(result.GetData());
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
    ThrowOnFailure(Mivo_BSplineSetupKnots(&m_Spline, knotType, &m_Spline));
}

uint64_t CQV_BSpline::InsertKnot(float u, uint64_t count)
{
    uint64_t index = 0;
    ThrowOnFailure(Mivo_BSplineInsertKnot(&m_Spline, u, count, &m_Spline, &index));
    return index;
}

void CQV_BSpline::Resize(int count, int atEnd)
{
    ThrowOnFailure(Mivo_BSplineResize(&m_Spline, count, atEnd, &m_Spline));
}

uint64_t CQV_BSpline::Split(float u)
{
    uint64_t index = 0;
    ThrowOnFailure(Mivo_BSplineSplit(&m_Spline, &m_Spline, &index, u));
    return index;
}

void CQV_BSpline::Buckle(float b)
{
    ThrowOnFailure(Mivo_BSplineBuckle(&m_Spline, &m_Spline, b));
}

void CQV_BSpline::ToBeziers()
{
    ThrowOnFailure(Mivo_BSplineToBeziers(&m_Spline, &m_Spline));
}
