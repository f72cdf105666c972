#include "app/files/common/QV_ImportFillRule_p.h"

#include <cmath>

#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoSubPath.h"

namespace {

using Ring = std::vector<CQV_Point<double>>;

int Winding(const CQV_Point<double>& p, const Ring& ring)
{
    int w = 0;
    for (size_t i = 0, n = ring.size(); i < n; ++i) {
        const CQV_Point<double>& a = ring[i];
        const CQV_Point<double>& b = ring[(i + 1) % n];
        const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        if (a.y <= p.y && p.y < b.y && side > 0)
            ++w;
        else if (b.y <= p.y && p.y < a.y && side < 0)
            --w;
    }
    return w;
}

} // namespace

std::vector<std::unique_ptr<CQV_MivoSubPath>> QV_KeepNonZeroFill(CQV_MivoPathList& paths)
{
    std::vector<std::unique_ptr<CQV_MivoSubPath>> dropped;
    const std::vector<CQV_MivoSubPath*> subs = paths.SubPaths();
    if (subs.size() < 2 || subs.size() > 2000)
        return dropped;
    std::vector<Ring> rings;
    for (const CQV_MivoSubPath* sub : subs) {
        Ring ring;
        if (std::unique_ptr<CQV_MivoSubPath> flat{sub->FlattenNodesCopy(false, 0.25, 1.0)})
            for (const CQV_MivoPoint* p : flat->m_Points)
                ring.push_back({p->x, p->y});
        rings.push_back(std::move(ring));
    }
    std::vector<CQV_MivoSubPath*> drop;
    for (size_t i = 0; i < rings.size(); ++i) {
        const Ring& ring = rings[i];
        if (ring.size() < 3)
            continue;
        // Both sides of the contour's longest edge, a hair away from it.
        size_t longest = 0;
        double best = -1;
        for (size_t k = 0; k < ring.size(); ++k) {
            const CQV_Point<double>& a = ring[k];
            const CQV_Point<double>& b = ring[(k + 1) % ring.size()];
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            if (len > best)
                best = len, longest = k;
        }
        if (!(best > 1e-6))
            continue;
        const CQV_Point<double>& a = ring[longest];
        const CQV_Point<double>& b = ring[(longest + 1) % ring.size()];
        const double eps = std::min(0.01, best / 100);
        const double nx = -(b.y - a.y) / best * eps, ny = (b.x - a.x) / best * eps;
        const CQV_Point<double> mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        int left = 0, right = 0;
        for (const Ring& other : rings) {
            if (other.size() < 3)
                continue;
            left += Winding({mid.x + nx, mid.y + ny}, other);
            right += Winding({mid.x - nx, mid.y - ny}, other);
        }
        if (left != 0 && right != 0)
            drop.push_back(subs[i]);
    }
    for (CQV_MivoSubPath* sub : drop) {
        dropped.emplace_back(sub->Clone(0));
        paths.RemoveSubPath(sub);
    }
    return dropped;
}
