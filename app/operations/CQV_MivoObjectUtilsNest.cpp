/*
 * Turns document objects into outline shapes, converts these and the sheet to polygons, computes
 * no-fit polygons for pairs of them and lets a placer choose the positions. Prepare fills the item
 * list and a cache of hulls, Run records a shift and a turn for each item without moving the
 * document's objects, and Apply moves them, so the calls belong in that order. The state of a run
 * is tied together by nest shape pointers, part ids and pair key texts. A cancel flag is polled
 * between the steps, and what an interrupted run leaves behind is freed by the next clear or the
 * destructor.
 */
#include "app/operations/CQV_MivoObjectUtilsNest.h"

#include <cmath>
#include <map>
#include <memory>
#include <cstdio>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/Mivo_GroupObjects.h"
#include "app/operations/CQV_MivoNestPlacer.h"
#include "app/operations/CQV_MivoObjectUtilsNest_ObjectClipper.h"
#include "app/operations/CQV_MivoObjectUtilsShapeCopy.h"

namespace {

// Returns a new copy that the caller has to delete, or null when there is no object or it gives no
// shape.
CQV_MivoObject* NestShapeOf(CQV_MivoObject* object)
{
    CQV_MivoObject* shape = object ? object->CopyAsShape(0) : nullptr;
    if (shape)
        shape->RefreshTransform(0);
    return shape;
}

void NestBlacken(CQV_MivoObject* shape)
{
    shape->SetFillType(0);
    shape->SetStrokeColor(CQV_Color(0u));
}

void DeleteNestParts(CQV_MivoObjectUtilsNest::PartList& parts)
{
    for (auto* p : parts)
        delete p;
    parts.clear();
}

// Rotates about the object's own centre and shifts so that the result is the object
// turned about the document origin and then moved: the placement's shifts assume that.
void MoveNestObject(CQV_MivoObject* object, int64_t rotation, double fx, double fy, bool always)
{
    double cx = 0, cy = 0;
    object->GetRotationCenter(&cx, &cy);
    const double t = std::numbers::pi * static_cast<double>(rotation) / 180.0;
    const double c = std::cos(t), s = std::sin(t);
    // R(p - centre) + centre = R p + (centre - R centre), in inches.
    const double dx = fx / Mivo_UnitsPerInch - (cx - (cx * c - cy * s));
    // Example: with the centre at (2, 1), a quarter turn and no shift, the centre turned about the
    // origin is (-1, 2). Rotate leaves the centre at (2, 1), so dx = -3 and dy = 1 bring it there.
    const double dy = fy / Mivo_UnitsPerInch - (cy - (cx * s + cy * c));
    // Without always, an object with neither turn nor shift is not touched at all. The comparison
    // with 0 is exact, which works because a turn of 0 gives c = 1 and s = 0 and the centre terms
    // cancel.
    if (always || rotation != 0)
        object->Rotate(kMivoXfStore, -static_cast<double>(rotation), -static_cast<double>(rotation));
    if (always || dx != 0 || dy != 0)
        object->Translate(kMivoXfStore, dx, dy);
}

}  // namespace

// The text is the lookup key of m_NfpCache, so everyone who reads a pair must build the same
// fields. Part 3 at 90 degrees inside the sheet gives
// "A:-1,B:3,inside:1,Arotation:0,Brotation:90".
std::string Mivo_NestPairKey(const QV_NEST_PAIR_KEY& key)
{
    // The range is tested before the cast because converting a NaN or an out-of-range double to an
    // integer is undefined. The bound of 2.0e9 lies just below the largest int, 2147483647.
    auto whole = [](double v) -> int {
        if (!std::isfinite(v) || std::fabs(v) > 2.0e9)
            return 0;
        return static_cast<int>(static_cast<int64_t>(v));
    };
    char text[128];
    std::snprintf(text, sizeof text, "A:%d,B:%d,inside:%d,Arotation:%d,Brotation:%d", static_cast<int>(key.nA),
                  static_cast<int>(key.nB), key.bInside ? 1 : 0, whole(key.fARotation), whole(key.fBRotation));
    return text;
}

const char* Mivo_NestUnplacedReasonText(QV_NEST_UNPLACED_REASON reason)
{
    switch (reason) {
    case QV_NEST_UNPLACED_REASON::kNoOutline: return "has no closed outline to nest by";
    case QV_NEST_UNPLACED_REASON::kLargerThanSheet: return "is larger than the sheet";
    case QV_NEST_UNPLACED_REASON::kNoRoom: return "found no free place on the sheet";
    }
    // Reached only for a value outside the three named reasons.
    return "was not placed";
}

// What DropResults sets aside: the owned state of one run.
struct CQV_MivoObjectUtilsNest::DroppedRun {
    CQV_MivoObject* pSheetShape = nullptr;
    CQV_MivoObjectUtilsNest_ObjectClipper* pSheetPart = nullptr;
    std::map<CQV_MivoObject*, CQV_MivoObjectUtilsNest_ObjectClipper*> parts;
    std::map<std::string, PartList> nfps;
    std::map<CQV_MivoObject*, QV_NEST_OBJECT_PLACEMENT> placements;
    std::vector<CQV_MivoObject*> nestShapes;

    // Frees what the run owned. In the placement records that is the preview alone: pObject
    // belongs to the document.
    ~DroppedRun()
    {
        delete pSheetShape;
        delete pSheetPart;
        for (auto& [shape, part] : parts)
            delete part;
        for (auto& [key, list] : nfps)
            DeleteNestParts(list);
        for (auto& [shape, record] : placements)
            delete record.pPreview;
        for (CQV_MivoObject* s : nestShapes)
            delete s;
    }
};

CQV_MivoObjectUtilsNest::CQV_MivoObjectUtilsNest() = default;

CQV_MivoObjectUtilsNest::~CQV_MivoObjectUtilsNest()
{
    CQV_MivoObjectUtilsBase::Reset();
    ClearResults();
    DeleteNestShapes();
    // The prepared hulls outlive ClearResults and Reset, so they have to be freed here.
    for (auto& [object, hull] : m_PreparedHulls)
        delete hull;
    m_PreparedHulls.clear();
    FreeDropped();
}

void CQV_MivoObjectUtilsNest::FreeDropped()
{
    for (DroppedRun* run : m_vDropped)
        delete run;
    m_vDropped.clear();
}

// Hands the owned objects of the last run over to a DroppedRun without deleting them, which leaves
// the members empty. They are deleted later, by the next ClearRunState or by the destructor.
void CQV_MivoObjectUtilsNest::DropResults()
{
    auto* run = new DroppedRun();
    run->pSheetShape = std::exchange(m_pSheetShape, nullptr);
    run->pSheetPart = std::exchange(m_pSheetPart, nullptr);
    run->parts.swap(m_PartsByShape);
    run->nfps.swap(m_NfpCache);
    run->placements.swap(m_Placements);
    run->nestShapes.swap(m_vNestShapes);
    m_vDropped.push_back(run);
    m_vPreviewShapes.clear();
    m_ShapesById.clear();
    m_vUnplaced.clear();
    m_vUnplacedReasons.clear();
    m_Population.Clear();
    m_nPairsQueued = 0;
    m_nPairsDone = 0;
    m_nPartsPlaced = 0;
}

void CQV_MivoObjectUtilsNest::Reset()
{
    CQV_MivoObjectUtilsBase::Reset();
    ClearResults();
    DeleteNestShapes();
}

// The preview list owns nothing: its entries are either nest shapes, deleted here, or previews
// owned by the placement records. It is emptied as well so that no pointer to a deleted shape
// stays in it.
void CQV_MivoObjectUtilsNest::DeleteNestShapes()
{
    for (CQV_MivoObject* s : m_vNestShapes)
        delete s;
    m_vNestShapes.clear();
    m_vPreviewShapes.clear();
}

// Resets the two flags along with the results. ClearRunState on its own leaves them as they are,
// which Run needs to keep an early cancel.
void CQV_MivoObjectUtilsNest::ClearResults()
{
    m_bCancel.store(false);
    m_bStarted.store(false);
    ClearRunState();
}

// Frees the polygons, the sheet and the previews of the last run. The nest shapes stay and are
// deleted by DeleteNestShapes, and the prepared hulls stay for the next run.
void CQV_MivoObjectUtilsNest::ClearRunState()
{
    FreeDropped();
    delete m_pSheetShape;
    m_pSheetShape = nullptr;
    delete m_pSheetPart;
    m_pSheetPart = nullptr;
    m_vUnplaced.clear();
    m_vUnplacedReasons.clear();
    m_ShapesById.clear();
    for (auto& [shape, part] : m_PartsByShape)
        delete part;
    m_PartsByShape.clear();
    for (auto& [key, parts] : m_NfpCache)
        DeleteNestParts(parts);
    m_NfpCache.clear();
    for (auto& [shape, record] : m_Placements)
        delete record.pPreview;
    m_Placements.clear();
    m_Population.Clear();
    m_nPairsQueued = 0;
    m_nPairsDone = 0;
    m_nPartsPlaced = 0;
}

// Simple objects are nested by a copy of their own outline, composite ones by a hull around all
// their parts. With compositeOnly a simple object gives null, so Prepare caches hulls alone. A
// result belongs to the caller.
CQV_MivoObject* CQV_MivoObjectUtilsNest::BuildNestShape(CQV_MivoObject* object, bool compositeOnly)
{
    if (!object)
        return nullptr;
    CQV_MivoPathList* list = object->GetPathList(0xffff);
    // Simple means no children and at most one sub-path; an object without a path list counts too.
    // A ring made of two sub-paths is composite and gets a hull.
    const bool simple = object->m_Children.empty() && (!list || list->SubPaths().size() <= 1);
    if (simple)
        return compositeOnly ? nullptr : NestShapeOf(object);
    // A hull that would be refused is refused before the outline is copied: a copy of a
    // million points alone takes seconds.
    if (std::string refusal = CQV_MivoObjectUtilsHull::RefusalBefore(object); !refusal.empty()) {
        if (m_strRefusal.empty())
            m_strRefusal = std::move(refusal);
        return nullptr;
    }
    CQV_MivoObject* copy = NestShapeOf(object);
    if (!copy)
        return nullptr;
    CQV_MivoLineFillSettings fill;
    fill.m_KeepOutline = true;
    copy->SetLineFill(&fill, false);
    CQV_MivoObjectUtilsHull hull;
    hull.AddObject(copy, 0);
    CQV_MivoObject* shape = hull.Build();
    // The first refusal is told: the object is then nested by its own outline.
    if (!shape && m_strRefusal.empty())
        m_strRefusal = hull.m_strRefusal;
    // The copy was only input for the hull.
    delete copy;
    return shape;
}

// The pointer leads into the map and holds while other records are added, but not after the
// results are cleared.
QV_NEST_OBJECT_PLACEMENT* CQV_MivoObjectUtilsNest::GetPlacement(CQV_MivoObject* nestShape)
{
    auto it = m_Placements.find(nestShape);
    return it == m_Placements.end() ? nullptr : &it->second;
}

// The records are keyed by nest shape, so a search by document object has to walk them all.
QV_NEST_OBJECT_PLACEMENT* CQV_MivoObjectUtilsNest::FindPlacement(CQV_MivoObject* object)
{
    for (auto& [shape, record] : m_Placements)
        if (record.pObject == object)
            return &record;
    return nullptr;
}

void CQV_MivoObjectUtilsNest::Prepare(const QV_NEST_SETTINGS& settings)
{
    // The hulls are keyed by object, and switching between groups and leaves changes which objects
    // are items, so the whole cache is dropped then.
    if (settings.bUngroup != m_bPreparedUngroup) {
        for (auto& [object, hull] : m_PreparedHulls)
            delete hull;
        m_PreparedHulls.clear();
        m_bPreparedUngroup = settings.bUngroup;
    }
    DeleteNestShapes();
    m_vItems.clear();
    if (settings.bUngroup)
        ExpandLeaves(m_vItems, 0);
    else
        m_vItems = m_Leaves;
    std::erase_if(m_vItems, [&](CQV_MivoObject* o) {
        return !o || !o->IsVisible() || (settings.bSelectionOnly && !o->IsSelected());
    });
    // Stays 0 until the loop has finished, so a cancelled Prepare does not pass for a complete
    // one.
    m_bPrepared = 0;
    for (CQV_MivoObject* item : m_vItems) {
        if (m_bCancel.load())
            return;
        CQV_MivoObject* hull = BuildNestShape(item, true);
        if (!hull)
            continue;
        NestBlacken(hull);
        // emplace keeps an existing entry, so a hull from an earlier Prepare is deleted and
        // replaced by hand.
        auto [it, added] = m_PreparedHulls.emplace(item, hull);
        if (!added) {
            delete it->second;
            it->second = hull;
        }
    }
    m_bPrepared = 1;
    m_bPreparedSelectionOnly = settings.bSelectionOnly;
}

// Takes over the polygons in parts; a list already stored under the key is deleted first.
void CQV_MivoObjectUtilsNest::StoreNfp(const std::string& key, PartList parts)
{
    auto it = m_NfpCache.find(key);
    if (it != m_NfpCache.end()) {
        DeleteNestParts(it->second);
        it->second = std::move(parts);
    } else {
        m_NfpCache.emplace(key, std::move(parts));
    }
}

// Computes the no-fit polygons of one pair, on copies turned to the angles of the key, and stores
// them under the key's text. An inside pair describes where B fits within A, any other pair where
// B touches A from outside.
void CQV_MivoObjectUtilsNest::ComputePair(const QV_NEST_PAIR_REQUEST* request)
{
    if (!request || !request->pA || !request->pB || !request->pKey)
        return;
    const QV_NEST_PAIR_KEY& key = *request->pKey;
    CQV_MivoObjectUtilsNest_ObjectClipper* a = request->pA->RotatedCopy(key.fARotation);
    CQV_MivoObjectUtilsNest_ObjectClipper* b = request->pB->RotatedCopy(key.fBRotation);
    PartList r;
    if (key.bInside) {
        // A rectangle has a direct construction; other outlines are traced.
        if (a->IsRectangle()) {
            r = CQV_MivoObjectUtilsNest_ObjectClipper::RectangleNfp(a, b);
        } else {
            r = CQV_MivoObjectUtilsNest_ObjectClipper::OrbitNfp(a, b, true, false);
            // A trace that found no start or never closed may still hide room for B: the
            // clipper's construction decides then.
            if (r.empty())
                r = CQV_MivoObjectUtilsNest_ObjectClipper::SweptInnerNfp(a, b);
        }
        // Stored polygons get one orientation, with an area that is not positive. Run turns the
        // parts and the sheet the same way.
        for (auto* p : r)
            if (p->GetArea() > 0)
                p->Reverse();
        // An inner result is stored even when it is empty; UnplacedReason treats an empty list
        // like a missing one.
        StoreNfp(Mivo_NestPairKey(key), std::move(r));
    } else {
        r = CQV_MivoObjectUtilsNest_ObjectClipper::MinkowskiNfp(a, b);
        bool keep = !r.empty();
        // B sliding around A encloses at least A itself, so a smaller polygon means that the
        // computation failed. For A of 4 by 3 and B of 2 by 1 the result is 6 by 4, area 24; an
        // area below 12 rejects the whole list.
        for (auto* p : r)
            if (std::fabs(p->GetArea()) < std::fabs(a->GetArea()))
                keep = false;
        if (keep) {
            for (auto* p : r)
                if (p->GetArea() > 0)
                    p->Reverse();
            StoreNfp(Mivo_NestPairKey(key), std::move(r));
        } else {
            // Nothing is stored for a rejected pair, so later lookups of its key find no entry.
            DeleteNestParts(r);
        }
    }
    delete a;
    delete b;
}

// A cancel takes effect between pairs, not within one. The counter rises per finished pair and can
// be compared with m_nPairsQueued.
void CQV_MivoObjectUtilsNest::ComputePairs(const std::vector<QV_NEST_PAIR_REQUEST*>& requests)
{
    for (const QV_NEST_PAIR_REQUEST* request : requests) {
        if (m_bCancel.load())
            return;
        ComputePair(request);
        m_nPairsDone.fetch_add(1);
    }
}

void CQV_MivoObjectUtilsNest::Run(const QV_NEST_SETTINGS& settings)
{
    // The refusals of this run's outlines, the first of them kept.
    m_strRefusal.clear();
    // The mark set by StartRun is used up here and counts for one run. ClearRunState then keeps a
    // cancel that has already arrived, while ClearResults would erase it.
    if (m_bStarted.exchange(false))
        ClearRunState();
    else
        ClearResults();
    DeleteNestShapes();
    // Outlines of hundreds of parts take a while: a Cancel is seen between them.
    for (CQV_MivoObject* item : m_vItems) {
        if (m_bCancel.load()) {
            // A cancelled run reports no reasons, not even those noted so far.
            m_vUnplacedReasons.clear();
            return;
        }
        auto hull = m_PreparedHulls.find(item);
        CQV_MivoObject* shape =
            hull != m_PreparedHulls.end() ? NestShapeOf(hull->second) : BuildNestShape(item, false);
        // An item without a nest shape gets its reason at once and takes no further part in the
        // run.
        if (!shape) {
            m_vUnplacedReasons.push_back({item, QV_NEST_UNPLACED_REASON::kNoOutline});
            continue;
        }
        NestBlacken(shape);
        m_vNestShapes.push_back(shape);
        CQV_MivoObject* preview = nullptr;
        // An item nested by its hull still needs its real outline for display, so it gets a
        // separate preview; otherwise the nest shape itself is shown.
        if (hull != m_PreparedHulls.end()) {
            preview = NestShapeOf(item);
            if (preview) {
                NestBlacken(preview);
                m_vPreviewShapes.push_back(preview);
            }
        } else {
            m_vPreviewShapes.push_back(shape);
        }
        // The record starts with no shift and no turn. An item that finds no place keeps these
        // zeros, and Apply leaves it where it is.
        m_Placements[shape] = {item, preview, 0, 0, 0};
    }
    if (settings.pSheetObject) {
        m_pSheetShape = NestShapeOf(settings.pSheetObject);
    } else {
        // Without a sheet object the sheet is a rectangle with one corner at the origin, its size
        // given in inches and converted to document units.
        auto* sheet = new CQV_MivoObjectShape();
        sheet->m_PathList.AddRect(
            CQV_Rect<double>(0, 0, settings.fBinWidth * Mivo_UnitsPerInch, settings.fBinHeight * Mivo_UnitsPerInch));
        m_pSheetShape = sheet;
    }
    m_pSheetPart = new CQV_MivoObjectUtilsNest_ObjectClipper();
    m_pSheetPart->BuildFromObject(m_pSheetShape, 0);
    // The sheet's id is -1, which cannot clash with the parts, whose ids count up from 0.
    m_pSheetPart->m_nId = -1;
    {
        double minX, maxX, minY, maxY;
        m_pSheetPart->GetExtent(minX, maxX, minY, maxY);
        m_pSheetPart->m_fWidth = maxX - minX;
        m_pSheetPart->m_fHeight = maxY - minY;
    }
    const double thinning = settings.fCurveTolerance;
    for (size_t i = 0; i < m_vNestShapes.size(); ++i) {
        if (m_bCancel.load()) {
            m_vUnplacedReasons.clear();
            return;
        }
        CQV_MivoObject* shape = m_vNestShapes[i];
        // Each part is built with half the spacing, so two neighbours make up the full gap between
        // them: 0.25 is split into 0.125 and 0.125. The sheet was built with none.
        auto* part = new CQV_MivoObjectUtilsNest_ObjectClipper();
        // A part that cannot be converted keeps an empty polygon and ends unplaced.
        if (part->BuildFromObject(shape, settings.fSpacing * 0.5) && thinning > 0)
            part->Thin(thinning);
        // The id is the index in m_vNestShapes, so it still names the part after the population
        // has changed the order.
        part->m_nId = static_cast<int64_t>(i);
        m_ShapesById[part->m_nId] = shape;
        m_PartsByShape[shape] = part;
    }
    if (m_pSheetPart->GetArea() > 0)
        m_pSheetPart->Reverse();
    for (auto& [shape, part] : m_PartsByShape)
        if (part->GetArea() > 0)
            part->Reverse();

    m_Population.Init(this, settings);
    QV_NEST_INDIVIDUAL* individual = nullptr;
    // A fitness of 0 marks an individual that has not been tried yet.
    for (QV_NEST_INDIVIDUAL* candidate : m_Population.m_vIndividuals)
        if (candidate->fFitness == 0) {
            individual = candidate;
            break;
        }
    if (!individual && m_Population.m_vIndividuals.size() > 1) {
        m_Population.NextGeneration();
        individual = m_Population.m_vIndividuals[1];
    }
    if (!individual)
        return;
    // The turns are copied into the parts because the grouping, the pair keys and UnplacedReason
    // read them from there.
    for (size_t i = 0; i < individual->vOrder.size(); ++i)
        individual->vOrder[i]->m_fRotation = individual->vRotations[i];

    std::vector<QV_NEST_PAIR_KEY> keys;
    std::vector<QV_NEST_PAIR_REQUEST> requests;
    const auto& order = individual->vOrder;
    // Copies of one part (the same outline at the same turn, elsewhere) have the same
    // no-fit polygons but moved with the first part of the pair: each pair of kinds is
    // computed once, inner polygons are copied for the other parts and the placer moves
    // the outer ones as it reads them, which keeps many copies from costing the square
    // of their number in sums.
    if (m_bCancel.load()) {
        m_vUnplacedReasons.clear();
        return;
    }
    // kindOf leads from a position in order to its kind, firstOfKind from a kind back to the
    // position of its first part.
    std::vector<size_t> kindOf(order.size()), firstOfKind;
    std::vector<std::pair<double, double>> originOf(order.size());
    {
        std::map<std::vector<int64_t>, size_t> kinds;
        for (size_t i = 0; i < order.size(); ++i) {
            std::unique_ptr<CQV_MivoObjectUtilsNest_ObjectClipper> turned(order[i]->RotatedCopy(order[i]->m_fRotation));
            std::vector<int64_t> outline;
            if (turned->m_pPolygon && !turned->m_pPolygon->empty()) {
                originOf[i] = {turned->m_pPolygon->front()->x, turned->m_pPolygon->front()->y};
                for (const QV_NEST_POINT* q : *turned->m_pPolygon) {
                    // A millionth of a unit: far below the clipper's grid, far above rounding.
                    const double dx = (q->x - originOf[i].first) * 1e6, dy = (q->y - originOf[i].second) * 1e6;
                    // Up to 9e15 a double still holds whole numbers exactly, and the value fits
                    // the 64-bit integer that llround gives.
                    if (!std::isfinite(dx) || !std::isfinite(dy) || std::fabs(dx) > 9e15 || std::fabs(dy) > 9e15) {
                        // A real outline has an even number of entries, so this single number
                        // cannot match one, and it differs for each part: -5 for i = 4.
                        outline.assign(1, -static_cast<int64_t>(i) - 1);  // a kind of its own
                        break;
                    }
                    // Points are stored relative to the first one, in millionths, so position
                    // drops out: a point 0.5 to the right gives 500000. Equal outlines that start
                    // at different points count as two kinds, which costs extra pairs but does not
                    // change the meaning of the result.
                    outline.push_back(std::llround(dx));
                    outline.push_back(std::llround(dy));
                }
            } else {
                outline.assign(1, -static_cast<int64_t>(i) - 1);
            }
            // The number of kinds so far becomes the index of a new one; for a known outline the
            // stored index is returned instead.
            const auto [it, added] = kinds.emplace(std::move(outline), firstOfKind.size());
            if (added)
                firstOfKind.push_back(i);
            kindOf[i] = it->second;
        }
    }
    // For each copied pair: its key, the computed pair's key and the first parts of both
    // (the copy moves by the difference of their first points).
    struct CopiedPair {
        size_t key, source, first, firstOfSource;
    };
    std::vector<CopiedPair> copies;
    std::map<std::pair<size_t, size_t>, std::pair<size_t, size_t>> outerOfKinds;  // key and first part
    std::vector<size_t> innerOfKind(firstOfKind.size(), SIZE_MAX), requestKeys;
    // The kinds met so far, in the order of their first parts: the first pair of two
    // kinds is the first part of the earlier one's with the first part of the later
    // one's that comes after it, so that only pairs of kinds are walked, not pairs of parts.
    std::vector<size_t> kindsMet;
    std::vector<uint8_t> kindMet(firstOfKind.size(), 0);
    for (size_t i = 0; i < order.size(); ++i) {
        // Every part gets its own inner key, since UnplacedReason looks it up by part id, but only
        // the first part of a kind causes a computation.
        keys.push_back({-1, order[i]->m_nId, 1, 0, order[i]->m_fRotation});
        if (size_t& inner = innerOfKind[kindOf[i]]; inner == SIZE_MAX) {
            inner = keys.size() - 1;
            requests.push_back({m_pSheetPart, order[i], nullptr});
            requestKeys.push_back(inner);
        } else {
            // The first member of an inner pair is the sheet, which is the same for all copies.
            // Both positions are therefore i and the shift comes out as 0.
            copies.push_back({keys.size() - 1, inner, i, i});
        }
        // For parts of kinds P, Q, P the outer pairs are (P, Q) from parts 0 and 1, then (P, P)
        // from 0 and 2 and (Q, P) from 1 and 2. With two inner pairs that makes five requests and
        // one copy.
        for (const size_t earlier : kindsMet) {
            const size_t j = firstOfKind[earlier];
            const auto [it, added] =
                outerOfKinds.emplace(std::make_pair(earlier, kindOf[i]), std::make_pair(keys.size(), j));
            // The other pairs of these kinds are the computed one moved: the placer
            // reads them from it, since copying them all cost the square of the parts.
            if (added) {
                keys.push_back({order[j]->m_nId, order[i]->m_nId, 0, order[j]->m_fRotation, order[i]->m_fRotation});
                requests.push_back({order[j], order[i], nullptr});
                requestKeys.push_back(keys.size() - 1);
            }
        }
        // The kind is added after the loop, so its first part is not paired with itself.
        if (!kindMet[kindOf[i]]) {
            kindMet[kindOf[i]] = 1;
            kindsMet.push_back(kindOf[i]);
        }
    }
    std::vector<QV_NEST_PAIR_REQUEST*> queue;
    // The pointers are taken only now that both vectors are complete, as an earlier push_back
    // could have moved their elements.
    for (size_t k = 0; k < requests.size(); ++k) {
        requests[k].pKey = &keys[requestKeys[k]];
        queue.push_back(&requests[k]);
    }
    m_nPairsQueued = static_cast<int64_t>(queue.size());
    std::vector<int64_t> ids;
    for (auto* part : order)
        ids.push_back(part->m_nId);
    CQV_MivoNestPlacer placer(m_pSheetPart, order, ids, individual->vRotations, this);
    ComputePairs(queue);
    if (m_bCancel.load()) {
        m_vUnplacedReasons.clear();
        return;
    }
    for (size_t n = 0; n < copies.size(); ++n) {
        // A cancel is seen between the copies too.
        if ((n & 63) == 0 && m_bCancel.load()) {
            m_vUnplacedReasons.clear();
            return;
        }
        const CopiedPair& c = copies[n];
        auto it = m_NfpCache.find(Mivo_NestPairKey(keys[c.source]));
        if (it == m_NfpCache.end())
            continue;  // the computed pair gave nothing to keep: neither does its copy
        const double dx = originOf[c.first].first - originOf[c.firstOfSource].first;
        const double dy = originOf[c.first].second - originOf[c.firstOfSource].second;
        PartList moved;
        for (const CQV_MivoObjectUtilsNest_ObjectClipper* nfp : it->second) {
            // Each cache entry deletes its own polygons, so the list must hold real copies; a turn
            // by 0 makes one.
            CQV_MivoObjectUtilsNest_ObjectClipper* copy = nfp->RotatedCopy(0);
            for (QV_NEST_POINT* q : *copy->m_pPolygon) {
                q->x += dx;
                q->y += dy;
            }
            copy->Rotate(0);  // brings its bounds up to date
            moved.push_back(copy);
        }
        StoreNfp(Mivo_NestPairKey(keys[c.key]), std::move(moved));
    }
    // Parts of one kind see the same room and the same no-fit polygons, moved by the
    // first point of the placed part of each pair.
    for (size_t i = 0; i < order.size(); ++i) {
        placer.m_KindOfId[order[i]->m_nId] = kindOf[i];
        placer.m_OriginOfId[order[i]->m_nId] = originOf[i];
    }
    // The placer gets pointers to lists inside m_NfpCache. They hold because a std::map does not
    // move its entries, but none of them may be erased before Place has returned. Rejected pairs
    // are left out.
    for (const auto& [kinds, computed] : outerOfKinds) {
        auto it = m_NfpCache.find(Mivo_NestPairKey(keys[computed.first]));
        if (it != m_NfpCache.end())
            placer.m_OuterOfKinds[kinds] = {&it->second, order[computed.second]->m_nId};
    }
    // The returned list and its placements are deleted by Run, on the cancel path as well as at
    // the end.
    std::vector<QV_NEST_PLACEMENT*>* placements = placer.Place(order);
    if (m_bCancel.load()) {
        if (placements)
            for (auto* p : *placements)
                delete p;
        delete placements;
        m_vUnplacedReasons.clear();
        return;
    }
    // The lowest fitness wins, and on a tie the earlier placement stays.
    QV_NEST_PLACEMENT* best = nullptr;
    if (placements)
        for (QV_NEST_PLACEMENT* p : *placements)
            if (!best || p->fFitness < best->fFitness)
                best = p;
    if (best)
        individual->fFitness = best->fFitness;
    // Without any placement the loop runs over this empty list, and every shape ends up among the
    // unplaced.
    static const std::vector<QV_NEST_POSITION*> kNone;
    for (const QV_NEST_POSITION* position : best ? best->vPositions : kNone) {
        if (!position)
            continue;
        auto it = m_ShapesById.find(position->nId);
        if (it == m_ShapesById.end())
            continue;
        CQV_MivoObject* shape = it->second;
        // Placed shapes leave the map, so what remains after the loop is unplaced. A second
        // position with the same id finds nothing and is skipped.
        m_ShapesById.erase(it);
        if (!shape)
            continue;
        QV_NEST_OBJECT_PLACEMENT& record = m_Placements[shape];
        record.fX = position->fX;
        record.fY = position->fY;
        record.nRotation = position->nRotation;
        // Only the shape on display moves here; the document object waits for Apply.
        MoveNestObject(record.pPreview ? record.pPreview : shape, record.nRotation, record.fX, record.fY, true);
    }
    for (auto& [id, shape] : m_ShapesById)
        if (shape) {
            m_vUnplaced.push_back(shape);
            m_vUnplacedReasons.push_back({m_Placements[shape].pObject, UnplacedReason(shape)});
        }
    if (placements)
        for (auto* p : *placements)
            delete p;
    delete placements;
}

// The tests go from the most basic cause to the last: fewer than three points is no outline, no
// inner polygon at the given turn means too large, and anything else was a lack of room.
QV_NEST_UNPLACED_REASON CQV_MivoObjectUtilsNest::UnplacedReason(CQV_MivoObject* shape)
{
    auto part = m_PartsByShape.find(shape);
    if (part == m_PartsByShape.end() || !part->second->m_pPolygon || part->second->m_pPolygon->size() < 3)
        return QV_NEST_UNPLACED_REASON::kNoOutline;
    // The fields must match the inner key made in Run: sheet -1, inside 1, sheet turn 0.
    auto inner = m_NfpCache.find(Mivo_NestPairKey({-1, part->second->m_nId, 1, 0, part->second->m_fRotation}));
    if (inner == m_NfpCache.end() || inner->second.empty())
        return QV_NEST_UNPLACED_REASON::kLargerThanSheet;
    return QV_NEST_UNPLACED_REASON::kNoRoom;
}

void CQV_MivoObjectUtilsNest::Apply()
{
    if (m_bCancel.load())
        return;
    // The groups are dissolved before the moves because the records then refer to the single
    // leaves, each with its own shift and turn.
    if (m_bPreparedUngroup) {
        std::vector<CQV_MivoObject*> leaves;
        Mivo_AppendNonNull(leaves, m_Leaves);
        Mivo_UngroupObjects(leaves);
    }
    // Passing false leaves unplaced items, whose shift and turn are 0, untouched.
    for (auto& [shape, record] : m_Placements)
        if (record.pObject)
            MoveNestObject(record.pObject, record.nRotation, record.fX, record.fY, false);
}
