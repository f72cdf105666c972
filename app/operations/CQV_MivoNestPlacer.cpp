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

// The extent of a part's own points, for the box of the placed parts with it at a shift:
// the rounding of x + shift keeps the order of x, so the least of the shifted points is
// the least point shifted.
NestBox NestExtent(const CQV_MivoObjectUtilsNest_ObjectClipper* part)
{
    NestBox box;
    box.Add(part, 0, 0);
    return box;
}

void NestAddShifted(NestBox& box, const NestBox& extent, double sx, double sy)
{
    if (!(extent.minX <= extent.maxX))
        return;  // no points
    box.minX = std::min(box.minX, extent.minX + sx);
    box.maxX = std::max(box.maxX, extent.maxX + sx);
    box.minY = std::min(box.minY, extent.minY + sy);
    box.maxY = std::max(box.maxY, extent.maxY + sy);
}

// One no-fit polygon of a placed part for the part being placed, as the test of a
// candidate reads it: its box on the clipper's grid (widened by one step) and its
// cleaned path, each made the first time a candidate reaches it.
struct NestForbidden {
    const CQV_MivoObjectUtilsNest_ObjectClipper* pNfp = nullptr;
    size_t nPlaced = 0;
    bool bBoxMade = false, bBoxEmpty = false, bPathMade = false, bPathKept = false;
    cInt minX = 0, minY = 0, maxX = 0, maxY = 0;
    Path path;
};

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
    // The kind of each placed part (SIZE_MAX for none), and for each kind the no-fit
    // polygons of the placed parts, by place in the order.
    std::vector<size_t> placedKind;
    std::map<size_t, std::vector<NestOuter>> outersOfKind;
    auto OriginOf = [&](int64_t id) {
        const auto it = m_OriginOfId.find(id);
        return it == m_OriginOfId.end() ? std::pair<double, double>(0, 0) : it->second;
    };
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
        // The no-fit polygons of a placed part for a kind are the same for every part of
        // the kind: they are looked up once per pair, not once per part placed after.
        std::vector<NestOuter>* ofKind = kind == m_KindOfId.end() ? nullptr : &outersOfKind[kind->second];
        for (size_t k = 0; k < placed.size(); ++k) {
            auto* q = placed[k];
            NestOuter outer;
            if (ofKind && placedKind[k] != SIZE_MAX && k < ofKind->size()) {
                outer = (*ofKind)[k];
            } else if (ofKind && placedKind[k] != SIZE_MAX) {
                const auto computed = m_OuterOfKinds.find({placedKind[k], kind->second});
                if (computed != m_OuterOfKinds.end()) {
                    const auto& [qx, qy] = OriginOf(q->m_nId);
                    const auto& [fx, fy] = OriginOf(computed->second.nFirstId);
                    outer = {computed->second.pList, qx - fx, qy - fy};
                }
                if (k == ofKind->size())
                    ofKind->push_back(outer);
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
        const NestBox extent = NestExtent(part);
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
            placedKind.push_back(kind == m_KindOfId.end() ? SIZE_MAX : kind->second);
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
            // Each polygon's box and path are made once for this part, in the order the
            // candidates first reach them, and the later candidates compare grid boxes only.
            std::vector<NestForbidden> forbidden;
            for (size_t k = 0; k < placed.size(); ++k)
                if (shifts[k])
                    for (const auto* o : *outers[k].pList) {
                        NestForbidden f;
                        f.pNfp = o;
                        f.nPlaced = k;
                        forbidden.push_back(std::move(f));
                    }
            auto forbiddenAt = [&](const IntPoint& q) {
                for (NestForbidden& f : forbidden) {
                    if (!f.bBoxMade) {
                        auto [box, added] = nfpBoxes.try_emplace(f.pNfp);
                        if (added)
                            box->second.Add(f.pNfp, 0, 0);
                        const NestBox& b = box->second;
                        f.bBoxMade = true;
                        f.bBoxEmpty = !(b.minX <= b.maxX && b.minY <= b.maxY);
                        if (!f.bBoxEmpty) {
                            const NestOuter& outer = outers[f.nPlaced];
                            const double dx = outer.fDx, dy = outer.fDy;
                            const double sx = shifts[f.nPlaced]->fX, sy = shifts[f.nPlaced]->fY;
                            f.minX = NestGrid((b.minX + dx) + sx) - 1;
                            f.maxX = NestGrid((b.maxX + dx) + sx) + 1;
                            f.minY = NestGrid((b.minY + dy) + sy) - 1;
                            f.maxY = NestGrid((b.maxY + dy) + sy) + 1;
                        }
                    }
                    if (f.bBoxEmpty)
                        continue;  // no finite point: no path to test either
                    if (q.X < f.minX || q.X > f.maxX || q.Y < f.minY || q.Y > f.maxY)
                        continue;
                    if (!f.bPathMade) {
                        f.bPathKept = NestForbiddenPath(f.pNfp, outers[f.nPlaced], *shifts[f.nPlaced], f.path);
                        f.bPathMade = true;
                    }
                    if (f.bPathKept && ClipperLib::PointInPolygon(q, f.path) == 1)
                        return true;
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
                    NestAddShifted(box, extent, sx, sy);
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
                placedKind.push_back(kind == m_KindOfId.end() ? SIZE_MAX : kind->second);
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
