/*
 * Forwards spline calls to the QV_ routines, turning pointers into references and handing back
 * their status unchanged. The functions keep no state of their own. Spline and evaluation pointers
 * are dereferenced without a test, so they must not be null; only pIndex is optional.
 */
#include "app/geometry/Mivo_BSpline.h"

void Mivo_BSplineInit(QV_BSPLINE* pSpline)
{
    QV_BSplineInit(*pSpline);
}

void Mivo_BSplineFree(QV_BSPLINE* pSpline)
{
    QV_BSplineFree(*pSpline);
}

void Mivo_BSplineEvalInit(QV_BSPLINE_EVAL* pEval)
{
    QV_DeBoorNetInit(*pEval);
}

void Mivo_BSplineEvalFree(QV_BSPLINE_EVAL* pEval)
{
    QV_DeBoorNetFree(*pEval);
}

int Mivo_BSplineNew(uint64_t degree, uint64_t dimension, uint64_t n, int knotType, QV_BSPLINE* pOut)
{
    // Types other than uniform and unset are clamped.
    const int layout = knotType == QV_BSPLINE_UNIFORM || knotType == QV_BSPLINE_NONE ? knotType : QV_BSPLINE_CLAMPED;
    return QV_BSplineNew(degree, dimension, n, layout, *pOut);
}

int Mivo_BSplineSetupKnots(const QV_BSPLINE* pSpline, int knotType, QV_BSPLINE* pOut)
{
    // The same reduction as in Mivo_BSplineNew, so both treat a given knot type alike.
    const int layout = knotType == QV_BSPLINE_UNIFORM || knotType == QV_BSPLINE_NONE ? knotType : QV_BSPLINE_CLAMPED;
    return QV_BSplineSetupKnots(*pSpline, layout, *pOut);
}

int Mivo_BSplineCopy(const QV_BSPLINE* pSource, QV_BSPLINE* pOut)
{
    return QV_BSplineCopy(*pSource, *pOut);
}

int Mivo_BSplineEvalCopy(const QV_BSPLINE_EVAL* pSource, QV_BSPLINE_EVAL* pOut)
{
    return QV_DeBoorNetCopy(*pSource, *pOut);
}

int Mivo_BSplineResize(const QV_BSPLINE* pSpline, int count, int atEnd, QV_BSPLINE* pOut)
{
    // Any nonzero atEnd counts as true.
    return QV_BSplineResize(*pSpline, count, atEnd != 0, *pOut);
}

int Mivo_BSplineEvaluate(const QV_BSPLINE* pSpline, float u, QV_BSPLINE_EVAL* pEval)
{
    return QV_BSplineEvaluate(*pSpline, u, *pEval);
}

int Mivo_BSplineInsertKnot(const QV_BSPLINE* pSpline, float u, uint64_t count, QV_BSPLINE* pOut, uint64_t* pIndex)
{
    // The routine fills a local index, so pIndex may be null, and a negative status stores 0
    // there.
    uint64_t index = 0;
    const int status = QV_BSplineInsertKnot(*pSpline, u, count, *pOut, index);
    if (pIndex)
        *pIndex = status < 0 ? 0 : index;
    return status;
}

// The parameter u comes last here but second in the forwarded call; the index is handled as in
// Mivo_BSplineInsertKnot.
int Mivo_BSplineSplit(const QV_BSPLINE* pSpline, QV_BSPLINE* pOut, uint64_t* pIndex, float u)
{
    uint64_t index = 0;
    const int status = QV_BSplineSplit(*pSpline, u, *pOut, index);
    if (pIndex)
        *pIndex = status < 0 ? 0 : index;
    return status;
}

// Forwards to the straightening routine with b unchanged, so b has the meaning and range that
// QV_BSplineStraighten gives it.
int Mivo_BSplineBuckle(const QV_BSPLINE* pSpline, QV_BSPLINE* pOut, float b)
{
    return QV_BSplineStraighten(*pSpline, b, *pOut);
}

int Mivo_BSplineToBeziers(const QV_BSPLINE* pSpline, QV_BSPLINE* pOut)
{
    return QV_BSplineToBeziers(*pSpline, *pOut);
}

int Mivo_BSplineInterpolate(const float* pPoints, uint64_t n, uint64_t dimension, QV_BSPLINE* pOut)
{
    return QV_BSplineInterpolateCubic(pPoints, n, dimension, *pOut);
}

const char* Mivo_BSplineErrorText(int status)
{
    return QV_BSplineErrorText(status);
}
