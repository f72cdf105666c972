#pragma once
// A B-spline as a value: owns one spline record of the routines in QV_BSpline.h,
// forwards to them and throws std::runtime_error with the routine's status text
// when one fails.

#include <cstdint>

#include "app/geometry/QV_BSpline.h"

// The points of de Boor's scheme for one parameter, and the curve point among them.
class CQV_BSplineEval {
public:
    CQV_BSplineEval();
    CQV_BSplineEval(const CQV_BSplineEval& other);
    CQV_BSplineEval& operator=(const CQV_BSplineEval& other);
    ~CQV_BSplineEval();

    float GetU() const { return m_Net.u; }
    uint64_t GetKnotIndex() const { return m_Net.k; }
    uint64_t GetMultiplicity() const { return m_Net.s; }
    uint64_t GetInsertions() const { return m_Net.h; }
    uint64_t GetDim() const { return m_Net.dimension; }
    uint64_t GetPointCount() const { return m_Net.pointCount; }
    float* GetPoints() { return m_Net.points.data(); }
    const float* GetResult() const { return m_Net.Result(); }
    QV_DEBOOR_NET* GetData() { return &m_Net; }

private:
    QV_DEBOOR_NET m_Net;
};

class CQV_BSpline {
public:
    CQV_BSpline();
    CQV_BSpline(const CQV_BSpline& other);
    // Knot layouts: QV_BSPLINE_UNIFORM, QV_BSPLINE_CLAMPED, QV_BSPLINE_NONE (left
    // unset); any other acts as clamped. Control points are left for the caller.
    CQV_BSpline(uint64_t degree, uint64_t dimension, uint64_t pointCount, int knotType);
    // The cubic through count points of dimension floats each.
    CQV_BSpline(const float* points, uint64_t count, uint64_t dimension);
    CQV_BSpline& operator=(const CQV_BSpline& other);
    ~CQV_BSpline();

    CQV_BSplineEval Evaluate(float u) const;
    CQV_BSplineEval operator()(float u) const { return Evaluate(u); }

    uint64_t GetDegree() const { return m_Spline.degree; }
    uint64_t GetOrder() const { return m_Spline.order; }
    uint64_t GetDim() const { return m_Spline.dimension; }
    uint64_t GetCtrlPointCount() const { return m_Spline.pointCount; }
    uint64_t GetKnotCount() const { return m_Spline.knotCount; }
    float* GetCtrlPoints() { return m_Spline.points.data(); }
    float* GetKnots() { return m_Spline.knots.data(); }
    QV_BSPLINE* GetData() { return &m_Spline; }

    // Only the degree and the order change; knots and control points stay.
    void SetOrder(uint64_t order);
    void SetDegree(uint64_t degree) { SetOrder(degree + 1); }
    void SetupKnots(int knotType);
    // Index of the last inserted knot.
    uint64_t InsertKnot(float u, uint64_t count);
    // count > 0 adds, count < 0 removes control points (and as many knots), at the
    // end when atEnd is non-zero, else at the start.
    void Resize(int count, int atEnd);
    // Index of the last knot equal to u, now of full multiplicity.
    uint64_t Split(float u);
    // b = 1 keeps the curve, b = 0 lays the control points evenly on the line first to last.
    void Buckle(float b);
    // In place into groups of order control points, one Bézier segment each.
    void ToBeziers();

private:
    QV_BSPLINE m_Spline;
};
