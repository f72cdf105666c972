#include "app/geometry/Mivo_PolylineSimplify.h"

#include <algorithm>
#include <cmath>

#include "app/geometry/QV_PointList.h"

double Mivo_PerpendicularDistance(const CQV_Point<double>& p, const CQV_Point<double>& a,
                                  const CQV_Point<double>& b)
{
    if (a.x == b.x)
        return std::fabs(p.x - a.x);
    const double m = (b.y - a.y) / (b.x - a.x);
    const double c = a.y - m * a.x;
    return std::fabs(m * p.x - p.y + c) / std::sqrt(m * m + 1.0);
}

namespace {

// Iterative over an explicit stack of ranges so that a stroke of a million points
// cannot exhaust the call stack; keeps the same points as the recursive form.
void DouglasPeuckerRange(std::vector<char>& keep, const std::vector<CQV_Point<double>*>& q, size_t first,
                         size_t last, double tolerance)
{
    std::vector<std::pair<size_t, size_t>> stack{{first, last}};
    while (!stack.empty()) {
        const auto [a, b] = stack.back();
        stack.pop_back();
        if (b <= a + 1)
            continue;
        double best = 0.0;
        size_t k = a;
        for (size_t i = a + 1; i < b; ++i) {
            const double d = Mivo_PerpendicularDistance(*q[i], *q[a], *q[b]);
            if (d > best) {
                best = d;
                k = i;
            }
        }
        if (best > tolerance) {
            keep[k] = 1;
            stack.emplace_back(k, b);
            stack.emplace_back(a, k);
        }
    }
}

}  // namespace

void Mivo_DouglasPeucker(std::vector<CQV_Point<double>*>& output, const std::vector<CQV_Point<double>*>& input,
                         double tolerance)
{
    const size_t n = input.size();
    if (n < 3) {
        output.insert(output.end(), input.begin(), input.end());
        return;
    }
    std::vector<char> keep(n, 0);
    keep[0] = keep[n - 1] = 1;
    // Below zero every distance, 0 included, would exceed the tolerance and a range whose
    // points lie on its chord would be split at its own start for ever: 0 keeps every
    // point off the chord, which is all a smaller tolerance could ask.
    DouglasPeuckerRange(keep, input, 0, n - 1, std::max(tolerance, 0.0));
    for (size_t i = 0; i < n; ++i)
        if (keep[i])
            output.push_back(input[i]);
}

void Mivo_SimplifyPoints(const std::vector<CQV_Point<double>*>& input, std::vector<CQV_Point<double>*>& output,
                         double tolerance)
{
    std::vector<CQV_Point<double>*> kept;
    Mivo_DouglasPeucker(kept, input, tolerance);
    for (const CQV_Point<double>* p : kept)
        QV_PushNewPoint(output, p->x, p->y);
}
