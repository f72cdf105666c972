#pragma once
// Least-squares fitting of a dense run of sampled points into a short chain of cubic
// Béziers and lines within a tolerance: the smoothing behind spirals, object-on-path
// and sub-path smoothing.

#include <vector>

#include "toolkit/core/CQV_Point.h"

// One emitted piece: a line to end, or a cubic through c1, c2 to end.
struct QV_FIT_SEGMENT {
    bool bCurve = false;
    CQV_Point<double> c1;
    CQV_Point<double> c2;
    CQV_Point<double> end;
};

class QV_CURVE_FITTER {
public:
    QV_CURVE_FITTER();
    ~QV_CURVE_FITTER();
    QV_CURVE_FITTER(const QV_CURVE_FITTER&) = delete;
    QV_CURVE_FITTER& operator=(const QV_CURVE_FITTER&) = delete;

    // Fits the points; out receives the pieces after points[0]. False (out empty) for
    // fewer than two points. The points are only read.
    bool FitPoints(const std::vector<CQV_Point<double>>& points, double tolerance, std::vector<QV_FIT_SEGMENT>& out);
    // Over document nodes: Mivo_FitSubPath, with the object operations.

private:
    struct Fit2 {
        CQV_Point<double> d0;  // derivative at the start
        CQV_Point<double> d3;  // derivative at the end
    };

    bool Try(int start, int count, Fit2& fit);
    void Refit(int start, int count, Fit2& fit);
    bool Solve(const double* t, int start, int count, Fit2& fit) const;
    double Error(const Fit2& fit, const double* t, const double* chord, double total, int start, int count,
                 bool weighted) const;
    void Reparametrise(const Fit2& fit, double* t, int start, int count) const;
    // Reparametrises and takes the second solve unless the first fit's error grew there.
    void Improve(Fit2& fit, double* t, const double* chord, double total, int start, int count, double error,
                 bool weighted) const;

    const std::vector<CQV_Point<double>>* m_pInput = nullptr;
    double m_Tolerance = 0.0;
    std::vector<double> m_Cumulative;
    int m_nRunStart = 0;
    int m_nRunLength = 0;
    // Refit arrays, grown as needed.
    std::vector<double> m_RefitT, m_RefitResidual, m_RefitX, m_RefitY, m_RefitChord;
    // Candidate-run arrays.
    std::vector<double> m_TryT, m_TryChord;
};
