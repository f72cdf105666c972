/*
 * Fits cubics to a list of points by least squares. Both public overloads copy the usable points
 * into a plain vector and hand it to FitFreehandPoints, which starts the sub-path and lets
 * FreehandFitter append the curves. A stretch gets parameters from its chord lengths, a cubic from
 * GenerateCubic and a verdict from MaxError; a near miss is refined by Newton steps, anything
 * worse is split in two. Since CurveTo continues from the previous end, stretches have to be
 * finished in stroke order.
 */
#include "app/operations/Mivo_FreehandFit.h"

#include <cmath>
#include <limits>

#include "app/document/CQV_MivoSubPath.h"
#include "app/geometry/CQV_BezierCurve.h"

namespace {

using FhVec = CQV_Point<double>;

FhVec FhSub(const FhVec& a, const FhVec& b) { return {a.x - b.x, a.y - b.y}; }
FhVec FhAdd(const FhVec& a, const FhVec& b) { return {a.x + b.x, a.y + b.y}; }
FhVec FhScale(const FhVec& a, double s) { return {a.x * s, a.y * s}; }
double FhDot(const FhVec& a, const FhVec& b) { return a.x * b.x + a.y * b.y; }
double FhLen(const FhVec& a) { return std::sqrt(FhDot(a, a)); }

// A zero vector stays zero.
FhVec FhUnit(const FhVec& a)
{
    const double l = FhLen(a);
    return l > 0 ? FhScale(a, 1.0 / l) : FhVec(0, 0);
}

// A negative length turns the vector round; a zero vector gives zero, which puts a handle on its
// end point.
FhVec FhWithLength(const FhVec& a, double len)
{
    return FhScale(FhUnit(a), len);
}

// Keeps a reference to the caller's points and does not own the output, so both must outlive it.
// Run needs at least two points.
class FreehandFitter {
public:
    FreehandFitter(const std::vector<FhVec>& p, double e, CQV_MivoSubPath* out) : P(p), m_Error(e), m_Out(out) {}

    void Run(const FhVec& t1, const FhVec& t2)
    {
        // Pending stretches, last pushed first: a stroke of a million points must not
        // recurse a million calls deep.
        struct Stretch {
            size_t first, last;
            FhVec t1, t2;
        };
        std::vector<Stretch> stack{{0, P.size() - 1, t1, t2}};
        while (!stack.empty()) {
            const Stretch s = stack.back();
            stack.pop_back();
            size_t split = 0;
            FhVec c;
            if (FitStretch(s.first, s.last, s.t1, s.t2, split, c)) {
                continue;
            }
            // The later half is pushed first so that the earlier one is popped next and the curves
            // come out in order. Both halves share the centre tangent with opposite signs, which
            // keeps the join smooth.
            stack.push_back({split, s.last, FhScale(c, -1), s.t2});
            stack.push_back({s.first, split, s.t1, c});
        }
    }

private:
    const std::vector<FhVec>& P;
    double m_Error;
    CQV_MivoSubPath* m_Out;

    void Emit(const CQV_BezierCurve& b)
    {
        m_Out->CurveTo(b.m_P1.x, b.m_P1.y, b.m_P2.x, b.m_P2.y, b.m_P3.x, b.m_P3.y);
    }

    // True when the stretch was emitted; otherwise the split index and centre tangent.
    bool FitStretch(size_t first, size_t last, const FhVec& t1, const FhVec& t2, size_t& split, FhVec& centre)
    {
        // Two points need no fitting: the handles get a third of the distance between them. This
        // also ends the splitting, because a split index lies strictly inside its stretch and both
        // halves are shorter.
        if (last == first + 1) {
            const double d = FhLen(FhSub(P[last], P[first])) / 3;
            Emit(CQV_BezierCurve(P[first], FhAdd(P[first], FhWithLength(t1, d)), FhAdd(P[last], FhWithLength(t2, d)),
                                 P[last]));
            return true;
        }
        std::vector<double> u(last - first + 1, 0.0);
        double total = 0;
        for (size_t k = first + 1; k <= last; ++k) {
            total += FhLen(FhSub(P[k], P[k - 1]));
            u[k - first] = total;
        }
        // Parameters run from 0 to 1 by distance travelled: points at 0, 1 and 4 along the stroke
        // get 0, 0.25 and 1. If all points coincide, the division gives NaN, and MaxError then
        // reports NaN.
        for (double& v : u)
            v /= total;
        CQV_BezierCurve cubic = GenerateCubic(first, last, u, t1, t2);
        double worst = 0;
        split = MaxError(first, last, cubic, u, worst);
        if (worst < m_Error) {
            Emit(cubic);
            return true;
        }
        // The worst value is a squared distance. With an error of 4, a worst of 10 gets up to 20
        // rounds of refinement, while 16 or more splits at once. NaN fails both tests and leads to
        // a split as well.
        if (worst < m_Error * m_Error) {
            for (int i = 0; i < 20; ++i) {
                // Moves each parameter closer to the place on the cubic nearest its point; the
                // refit below then works with better parameters.
                for (size_t k = first; k <= last; ++k)
                    u[k - first] = cubic.NewtonStep(P[k].x, P[k].y, u[k - first]);
                cubic = GenerateCubic(first, last, u, t1, t2);
                split = MaxError(first, last, cubic, u, worst);
                if (worst < m_Error) {
                    Emit(cubic);
                    return true;
                }
            }
        }
        // The split point cancels out, leaving half the step from the next neighbour back to the
        // previous one. Neighbours (0,0) and (2,0) give (-1,0), pointing back along the stroke, as
        // the end tangent of the earlier half must.
        centre = FhUnit(FhScale(FhAdd(FhSub(P[split - 1], P[split]), FhSub(P[split], P[split + 1])), 0.5));
        return false;
    }

    // Ends and handle directions are fixed, so only the two handle lengths are unknown. The loop
    // sums the least-squares equations for them, and the 2 by 2 system is solved by determinants.
    CQV_BezierCurve GenerateCubic(size_t first, size_t last, const std::vector<double>& u, const FhVec& t1,
                             const FhVec& t2) const
    {
        const FhVec u1 = FhUnit(t1), u2 = FhUnit(t2);
        double c11 = 0, c12 = 0, c22 = 0, x1 = 0, x2 = 0;
        for (size_t k = first; k <= last; ++k) {
            const double t = u[k - first], s = 1 - t;
            const double b0 = s * s * s, b1 = 3 * t * s * s, b2 = 3 * t * t * s, b3 = t * t * t;
            const FhVec a1 = FhScale(u1, b1), a2 = FhScale(u2, b2);
            c11 += FhDot(a1, a1);
            c12 += FhDot(a1, a2);
            c22 += FhDot(a2, a2);
            // What remains of the point once the cubic with both handles at length zero is taken
            // away; the handles have to explain this rest.
            const FhVec r = FhSub(FhSub(P[k], FhScale(P[first], b0 + b1)), FhScale(P[last], b2 + b3));
            x1 += FhDot(r, a1);
            x2 += FhDot(r, a2);
        }
        const double det = c11 * c22 - c12 * c12;
        double alpha1 = det != 0 ? (x1 * c22 - x2 * c12) / det : 0;
        double alpha2 = det != 0 ? (c11 * x2 - c12 * x1) / det : 0;
        const double L = FhLen(FhSub(P[last], P[first]));
        // A negative or vanishing length would fold the curve back or flatten its end, so both
        // handles fall back to a third of the chord: 10 each for a chord of 30. A zero determinant
        // ends here too when the chord has a length.
        if (alpha1 < 1e-6 * L || alpha2 < 1e-6 * L)
            alpha1 = alpha2 = L / 3;
        return CQV_BezierCurve(P[first], FhAdd(P[first], FhWithLength(t1, alpha1)),
                               FhAdd(P[last], FhWithLength(t2, alpha2)), P[last]);
    }

    size_t MaxError(size_t first, size_t last, const CQV_BezierCurve& cubic, const std::vector<double>& u,
                    double& worst) const
    {
        worst = 0;
        // Starts at the middle, used when no inner point can be measured: a stretch from 4 to 8
        // splits at 6. The ends are not measured because the cubic passes through them.
        size_t index = first + (last - first + 1) / 2;
        bool any = false;
        for (size_t k = first + 1; k < last; ++k) {
            FhVec q;
            cubic.PointAt(q, false, u[k - first]);
            const FhVec d = FhSub(q, P[k]);
            const double sq = FhDot(d, d);
            if (!std::isfinite(sq))
                continue;
            if (!any || sq >= worst) {
                worst = sq;
                index = k;
                any = true;
            }
        }
        // NaN instead of 0, since 0 would pass as a perfect fit.
        if (!any)
            worst = std::numeric_limits<double>::quiet_NaN();
        return index;
    }
};

CQV_MivoSubPath* FitFreehandPoints(CQV_MivoSubPath*& out, const std::vector<FhVec>& p, double error)
{
    if (p.empty())
        return nullptr;
    out = new CQV_MivoSubPath(0);
    out->MoveTo(p[0].x, p[0].y);
    if (p.size() == 1)
        return out;
    const size_t n = p.size();
    FreehandFitter fitter(p, error, out);
    // Both tangents point into the stroke: from the first point to the second, and from the last
    // back to the one before it.
    fitter.Run(FhUnit(FhSub(p[1], p[0])), FhUnit(FhSub(p[n - 2], p[n - 1])));
    out->UpdateBounds();
    return out;
}

}  // namespace

CQV_MivoSubPath* Mivo_FitFreehandPath(CQV_MivoSubPath*& out, const std::vector<CQV_MivoPoint*>& points, double error)
{
    std::vector<FhVec> p;
    p.reserve(points.size());
    // One NaN or infinite coordinate would spread through the sums of its whole stretch, so such
    // points are left out along with null ones.
    for (const CQV_MivoPoint* n : points)
        if (n && std::isfinite(n->x) && std::isfinite(n->y))
            p.emplace_back(n->x, n->y);
    return FitFreehandPoints(out, p, error);
}

CQV_MivoSubPath* Mivo_FitFreehandPath(CQV_MivoSubPath*& out, const std::vector<CQV_Point<double>*>& points,
                                      double error)
{
    std::vector<FhVec> p;
    p.reserve(points.size());
    for (const CQV_Point<double>* n : points)
        if (n && std::isfinite(n->x) && std::isfinite(n->y))
            p.emplace_back(n->x, n->y);
    return FitFreehandPoints(out, p, error);
}
