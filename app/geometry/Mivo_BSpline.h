#pragma once
// The B-spline routines under the names the spline value classes call them by;
// they answer the statuses of QV_BSpline.h (0 success, negative a failure).

#include <cstdint>

#include "app/geometry/QV_BSpline.h"

// One evaluation at a parameter: de Boor's points, the curve point last.
using QV_BSPLINE_EVAL = QV_DEBOOR_NET;

void Mivo_BSplineInit(QV_BSPLINE* pSpline);
void Mivo_BSplineFree(QV_BSPLINE* pSpline);
void Mivo_BSplineEvalInit(QV_BSPLINE_EVAL* pEval);
void Mivo_BSplineEvalFree(QV_BSPLINE_EVAL* pEval);
int Mivo_BSplineNew(uint64_t degree, uint64_t dimension, uint64_t n, int knotType, QV_BSPLINE* pOut);
int Mivo_BSplineSetupKnots(const QV_BSPLINE* pSpline, int knotType, QV_BSPLINE* pOut);
int Mivo_BSplineCopy(const QV_BSPLINE* pSource, QV_BSPLINE* pOut);
int Mivo_BSplineEvalCopy(const QV_BSPLINE_EVAL* pSource, QV_BSPLINE_EVAL* pOut);
int Mivo_BSplineResize(const QV_BSPLINE* pSpline, int count, int atEnd, QV_BSPLINE* pOut);
int Mivo_BSplineEvaluate(const QV_BSPLINE* pSpline, float u, QV_BSPLINE_EVAL* pEval);
int Mivo_BSplineInsertKnot(const QV_BSPLINE* pSpline, float u, uint64_t count, QV_BSPLINE* pOut, uint64_t* pIndex);
int Mivo_BSplineSplit(const QV_BSPLINE* pSpline, QV_BSPLINE* pOut, uint64_t* pIndex, float u);
int Mivo_BSplineBuckle(const QV_BSPLINE* pSpline, QV_BSPLINE* pOut, float b);
int Mivo_BSplineToBeziers(const QV_BSPLINE* pSpline, QV_BSPLINE* pOut);
int Mivo_BSplineInterpolate(const float* pPoints, uint64_t n, uint64_t dimension, QV_BSPLINE* pOut);
const char* Mivo_BSplineErrorText(int status);
