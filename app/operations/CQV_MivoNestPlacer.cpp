#include "app/operations/CQV_MivoNestPlacer.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "app/operations/CQV_MivoObjectUtilsNest.h"
#include "app/operations/CQV_MivoObjectUtilsNest_ObjectClipper.h"

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

constexpr double kNestCleanDistance = 0.0001 * kNestClipperScale;
constexpr double kNestSmallestArea = 0.1 * kNestClipperScale;
constexpr double kNestTie = 1e-9;

struct NestBox {
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    void Add(const CQV_MivoObjectUtilsNest_ObjectClipper* part, double sx, double sy)
    {
        if (!part->m_pPolygon)
            return;
        for (const QV_NEST_POINT* p : *part->m_pPolygon) {
            minX = std::min(minX, p->x + sx);
            maxX = std::max(maxX, p->x + sx);
            minY = std::min(minY, p->y + sy);
            maxY = std::max(maxY, p->y + sy);
        }
    }
};

// A shifted no-fit polygon point on the clipper's grid, truncated toward zero; a
// coordinate that is not finite or past the clipper's range ends the part's placement.
cInt NestGrid(double v)
{
    const double scaled = v * kNestClipperScale;
    if (!std::isfinite(scaled) || std::fabs(scaled) > 1.0e15)
        throw std::range_error("nest coordinate out of range");
    return static_cast<cInt>(scaled);
}

const CQV_MivoObjectUtilsNest::PartList* NestLookup(CQV_MivoObjectUtilsNest* nest, int64_t a, int64_t b, bool inside,
                                                    double ra, double rb)
{
    auto it = nest->m_NfpCache.find(Mivo_NestPairKey({a, b, static_cast<uint8_t>(inside), ra, rb}));
    return it == nest->m_NfpCache.end() ? nullptr : &it->second;
}

// The no-fit polygons of one placed part for the part being placed, moved by the alias
// and by the placed part's shift.
struct NestOuter {
    const CQV_MivoObjectUtilsNest::PartList* pList = nullptr;
    double fDx = 0.0;
    double fDy = 0.0;
};

// One no-fit polygon on the clipper's grid, moved by the alias and then by the placed
// part's shift (in that order, as a stored copy would be), cleaned; false when too small
// to forbid anything.
bool NestForbiddenPath(const CQV_MivoObjectUtilsNest_ObjectClipper* o, const NestOuter& outer,
                       const QV_NEST_POSITION& shift, Path& cleaned)
{
    cleaned.clear();
    if (!o->m_pPolygon)
        return false;
    Path path;
    path.reserve(o->m_pPolygon->size());
    for (const QV_NEST_POINT* p : *o->m_pPolygon)
        path.push_back(IntPoint(NestGrid((p->x + outer.fDx) + shift.fX), NestGrid((p->y + outer.fDy) + shift.fY)));
    ClipperLib::CleanPolygon(path, cleaned, kNestCleanDistance);
    return cleaned.size() >= 3 && std::fabs(ClipperLib::Area(cleaned)) > kNestSmallestArea;
}

// The room one kind of part had at its last placement, after the first `upto` placed parts.
struct NestRoom {
    Paths free;
    size_t upto = 0;
};

}  // namespace

CQV_MivoNestPlacer::CQV_MivoNestPlacer(CQV_MivoObjectUtilsNest_ObjectClipper* sheet,
                                       const std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*>& order,
                                       const std::vector<int64_t>& ids, const std::vector<double>& rotations,
                                       CQV_MivoObjectUtilsNest* nest)
    : m_pSheetPart(sheet), m_vOrder(order), m_vIds(ids), m_vRotations(rotations), m_pNest(nest)
{
}

CQV_MivoObjectUtilsNest_ObjectClipper* CQV_MivoNestPlacer::RotatedInstance(
    const CQV_MivoObjectUtilsNest_ObjectClipper* part, double angle) const
{
    if (!part)
        return nullptr;
    auto* instance = static_cast<CQV_MivoObjectUtilsNest_ObjectClipper*>(part->NewInstance());
    instance->Rotate(angle);
    return instance;
}

std::vector<QV_NEST_PLACEMENT*>* CQV_MivoNestPlacer::Place(
    const std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*>& order)
{
    if (!m_pSheetPart || !m_pNest)
        return nullptr;
    for (auto* part : order)
        part->Rotate(part->m_fRotation);
    auto* placement = new QV_NEST_PLACEMENT();
    placement->fSheetArea = std::fabs(m_pSheetPart->GetArea());
    placement->vOrder = order;
    // Placed parts and the shift of each (null for a first part placed without one).
    std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*> placed;
    std::vector<QV_NEST_POSITION*> shifts;
    NestBox placedBox;
    std::map<size_t, NestRoom> rooms;
    // The box of each no-fit polygon as stored, for the test of a candidate against it.
    std::map<const CQV_MivoObjectUtilsNest_ObjectClipper*, NestBox> nfpBoxes;
    double minWidth = 1.0;
    bool found = false;
    for (auto* part : order) {
        if (m_pNest->IsCancelled())
            break;
        if (!part->m_pPolygon || part->m_pPolygon->empty())
            continue;
        const double x0 = part->m_pPolygon->front()->x, y0 = part->m_pPolygon->front()->y;
        const double rot = part->m_fRotation;
        const auto* inner = NestLookup(m_pNest, -1, part->m_nId, true, 0, rot);
        if (!inner)
            continue;
        bool missing = false;
        std::vector<NestOuter> outers;
        outers.reserve(placed.size());
        const auto kind = m_KindOfId.find(part->m_nId);
        for (auto* q : placed) {
            NestOuter outer;
            const auto kindOfQ = m_KindOfId.find(q->m_nId);
            if (kind != m_KindOfId.end() && kindOfQ != m_KindOfId.end()) {
                const auto computed = m_OuterOfKinds.find({kindOfQ->second, kind->second});
                if (computed != m_OuterOfKinds.end()) {
                    const auto& [qx, qy] = m_OriginOfId[q->m_nId];
                    const auto& [fx, fy] = m_OriginOfId[computed->second.nFirstId];
                    outer = {computed->second.pList, qx - fx, qy - fy};
                }
            } else {
                outer.pList = NestLookup(m_pNest, q->m_nId, part->m_nId, false, q->m_fRotation, rot);
            }
            if (!outer.pList) {
                missing = true;
                break;
            }
            outers.push_back(outer);
        }
        if (missing)
            continue;
        if (placed.empty()) {
            QV_NEST_POSITION* best = nullptr;
            for (const auto* polygon : *inner) {
                if (!polygon->m_pPolygon)
                    continue;
                for (const QV_NEST_POINT* p : *polygon->m_pPolygon) {
                    const double sx = p->x - x0, sy = p->y - y0;
                    if (!std::isfinite(sx) || !std::isfinite(sy))
                        continue;
                    if (!best || sx < best->fX) {
                        if (!best)
                            best = new QV_NEST_POSITION();
                        *best = {sx, sy, static_cast<int64_t>(rot), part->m_nId, part};
                    }
                }
            }
            placement->vPositions.push_back(best);
            if (best) {
                m_pNest->m_nPartsPlaced.fetch_add(1);
                placedBox.Add(part, best->fX, best->fY);
            }
            placed.push_back(part);
            shifts.push_back(best);
            continue;
        }
        try {
            // The room left is the inner polygon less every no-fit polygon, in one run of the
            // clipper: uniting the no-fit polygons first swept them all twice. A part of a
            // kind placed before starts from the room its kind had then, less the parts
            // placed since: the room only shrinks, and the parts' work stays near linear.
            auto room = kind == m_KindOfId.end() ? rooms.end() : rooms.find(kind->second);
            const size_t from = room == rooms.end() ? 0 : room->second.upto;
            ClipperLib::Clipper clipper;
            Path cleaned;
            for (size_t k = from; k < placed.size(); ++k) {
                if (!shifts[k])
                    continue;
                for (const auto* o : *outers[k].pList)
                    if (NestForbiddenPath(o, outers[k], *shifts[k], cleaned))
                        clipper.AddPath(cleaned, ClipperLib::ptClip, true);
            }
            if (room != rooms.end()) {
                clipper.AddPaths(room->second.free, ClipperLib::ptSubject, true);
            } else {
                for (const auto* polygon : *inner) {
                    Path path;
                    polygon->ToIntPath(path, true);
                    clipper.AddPath(path, ClipperLib::ptSubject, true);
                }
            }
            Paths free;
            if (!clipper.Execute(ClipperLib::ctDifference, free, ClipperLib::pftNonZero, ClipperLib::pftNonZero))
                continue;
            ClipperLib::CleanPolygons(free, kNestCleanDistance);
            std::erase_if(free, [](const Path& p) {
                return p.size() < 3 || std::fabs(ClipperLib::Area(p)) < kNestSmallestArea;
            });
            if (kind != m_KindOfId.end())
                rooms[kind->second] = {free, placed.size()};
            if (free.empty())
                continue;
            found = false;
            QV_NEST_POSITION best;
            double bestValue = 0;
            bool any = false;
            // The union of many no-fit polygons can come back with a pocket where one of
            // them lies: a vertex strictly inside any of them would overlap that part.
            // Only the polygons whose box holds the vertex are put on the grid to test.
            auto forbiddenAt = [&](const IntPoint& q) {
                Path path;
                for (size_t k = 0; k < placed.size(); ++k) {
                    if (!shifts[k])
                        continue;
                    for (const auto* o : *outers[k].pList) {
                        auto [box, added] = nfpBoxes.try_emplace(o);
                        if (added)
                            box->second.Add(o, 0, 0);
                        const NestBox& b = box->second;
                        if (!(b.minX <= b.maxX && b.minY <= b.maxY))
                            continue;  // no finite point: no path to test either
                        const double dx = outers[k].fDx, dy = outers[k].fDy, sx = shifts[k]->fX, sy = shifts[k]->fY;
                        if (q.X < NestGrid((b.minX + dx) + sx) - 1 || q.X > NestGrid((b.maxX + dx) + sx) + 1 ||
                            q.Y < NestGrid((b.minY + dy) + sy) - 1 || q.Y > NestGrid((b.maxY + dy) + sy) + 1)
                            continue;
                        if (NestForbiddenPath(o, outers[k], *shifts[k], path) && ClipperLib::PointInPolygon(q, path) == 1)
                            return true;
                    }
                }
                return false;
            };
            // Each candidate is tested against every part placed: with hundreds placed one
            // part's candidates take long enough that a Cancel must be seen among them.
            size_t tried = 0;
            bool cancelled = false;
            for (const Path& path : free) {
                for (const IntPoint& q : path) {
                    if ((++tried & 31) == 0 && m_pNest->IsCancelled()) {
                        cancelled = true;
                        break;
                    }
                    const double sx = double(q.X) / kNestClipperScale - x0, sy = double(q.Y) / kNestClipperScale - y0;
                    NestBox box = placedBox;
                    box.Add(part, sx, sy);
                    const double value = 2 * (box.maxX - box.minX) + (box.maxY - box.minY);
                    const bool better =
                        !any || value < bestValue || (std::fabs(value - bestValue) < kNestTie && sx < best.fX);
                    if (better && !forbiddenAt(q)) {
                        best = {sx, sy, static_cast<int64_t>(rot), part->m_nId, part};
                        bestValue = value;
                        minWidth = box.maxX - box.minX;
                        any = found = true;
                    }
                }
                if (cancelled)
                    break;
            }
            if (cancelled)
                break;
            if (any) {
                auto* position = new QV_NEST_POSITION(best);
                placement->vPositions.push_back(position);
                placed.push_back(part);
                shifts.push_back(position);
                placedBox.Add(part, position->fX, position->fY);
                m_pNest->m_nPartsPlaced.fetch_add(1);
            }
        } catch (...) {
            // A part the clipper refuses, or whose polygons leave its range, stays unplaced.
            continue;
        }
    }
    const double term = found ? minWidth / placement->fSheetArea + 1 : 1;
    placement->fFitness = order.empty() ? 0.0 : term + 2.0 * static_cast<double>(order.size());
    return new std::vector<QV_NEST_PLACEMENT*>{placement};
}
