/*
 * Walks an object tree down to its leaves and writes each non-empty sub-path as one line of text,
 * turning units of 1/96 inch into inches and curves into short straight steps.
 */
#pragma once
// The outlines of an object's leaves as lines of points for the shapely checkers:
// one line per sub-path, "WORD x y x y ...", each cubic sampled finely, in inches.

#include <ostream>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPathList.h"

namespace mivora_test {

inline void WriteOutlineLines(std::ostream& out, const char* word, CQV_MivoObject* object)
{
    if (!object->m_Children.empty()) {
        for (CQV_MivoObject* child : object->m_Children)
            WriteOutlineLines(out, word, child);
        return;
    }
    const CQV_MivoPathList* list = object->GetPathList(255);
    if (!list)
        return;
    out.precision(10);
    for (const CQV_MivoSubPath* sp : list->SubPaths()) {
        const std::vector<CQV_MivoPoint*>& p = sp->m_Points;
        if (p.empty())
            continue;
        out << word << ' ' << p[0]->x / 96 << ' ' << p[0]->y / 96;
        for (size_t i = 1; i < p.size(); ++i) {
            // A control point with two more points after it starts a cubic from a to d, steered by
            // b and c. With four points and i at 1, 3 < 4 holds; i then moves to 3 and the loop
            // ends.
            if (p[i]->IsControlPoint() && i + 2 < p.size()) {
                const CQV_MivoPoint *a = p[i - 1], *b = p[i], *c = p[i + 1], *d = p[i + 2];
                // Starts at 1 because a is already written; k = 64 gives t = 1 and lands on d.
                for (int k = 1; k <= 64; ++k) {
                    const double t = k / 64.0, u = 1 - t;
                    const double x = u * u * u * a->x + 3 * u * u * t * b->x + 3 * u * t * t * c->x + t * t * t * d->x;
                    const double y = u * u * u * a->y + 3 * u * u * t * b->y + 3 * u * t * t * c->y + t * t * t * d->y;
                    out << ' ' << x / 96 << ' ' << y / 96;
                }
                i += 2;
            } else {
                out << ' ' << p[i]->x / 96 << ' ' << p[i]->y / 96;
            }
        }
        // The first point again, so that the line ends where it began.
        if (sp->m_Closed)
            out << ' ' << p[0]->x / 96 << ' ' << p[0]->y / 96;
        out << '\n';
    }
}

}  // namespace mivora_test
