/*
 * Replaces drawn objects by versions bent through a curve mapping, keeping for each leaf a record
 * of its starting geometry and its last result. The records are filled once from the selection and
 * then mapped as often as the settings change; the results go out as a loose group for showing or
 * into the page tree. The record map is keyed by the source objects themselves, so both commits
 * empty it once the sources are replaced, and a later mapping finds no records. A work budget runs
 * when geometry is taken and again at each mapping; a refusal leaves a reason in words and no
 * results.
 */
#include "app/ui/effects/CQV_MivoFx.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/geometry/QV_CurveFitter.h"
#include "app/operations/CQV_MivoTranslateCurve.h"
#include "app/operations/Mivo_WorkBudget.h"

namespace {

// In the units of the node coordinates, not inches. FxFlattenEstimate divides by the same step, so
// the estimate follows when it changes.
constexpr double kFxFlattenStep = 0.03;
constexpr double kFxFitTolerance = 0.2;

// The object's own geometry, or its copy flattened for the mapping.
void FxTakeGeometry(FX_OBJECT_PATHS& record, CQV_MivoObject* object, int flags)
{
    CQV_MivoPathList* own = object->GetPathList(255);
    // Without flag 1 the record only borrows the object's list, so the pointer must not outlive
    // the object. With the flag the record owns its copy, and an object without geometry gets an
    // empty copy rather than a null source.
    if (!(flags & 1)) {
        record.source = own;
        return;
    }
    record.copy = std::make_unique<CQV_MivoPathList>();
    if (own)
        record.copy->AppendPaths(own, 2);
    record.copy->Flatten(false, kFxFlattenStep, 1.0);
    record.source = record.copy.get();
}

// Rebuilds the sub-path as fitted curves through its flattened points; a sub-path
// whose fit yields nothing keeps its nodes.
void FxRefitSubPath(CQV_MivoSubPath* sp)
{
    // The fit works on a separate flattened copy, so the early returns below leave the sub-path
    // untouched.
    std::unique_ptr<CQV_MivoSubPath> flat(sp->FlattenCopy(true, kFxFlattenStep, 1.0));
    if (!flat)
        return;
    std::vector<CQV_Point<double>> points;
    points.reserve(flat->m_Points.size());
    for (const CQV_MivoPoint* p : flat->m_Points)
        if (p && std::isfinite(p->x) && std::isfinite(p->y))
            points.emplace_back(p->x, p->y);
    std::vector<QV_FIT_SEGMENT> pieces;
    QV_CURVE_FITTER fitter;
    if (!fitter.FitPoints(points, kFxFitTolerance, pieces) || pieces.empty())
        return;
    // Read before ClearPoints and put back after the last piece, because the rebuild issues only
    // moves, lines and curves, none of which says that the path is closed.
    const bool closed = sp->IsClosed();
    sp->ClearPoints();
    sp->MoveTo(points.front().x, points.front().y);
    for (const QV_FIT_SEGMENT& s : pieces) {
        if (s.bCurve)
            sp->CurveTo(s.c1.x, s.c1.y, s.c2.x, s.c2.y, s.end.x, s.end.y);
        else
            sp->LineTo(s.end.x, s.end.y);
    }
    sp->m_Closed = closed;
    sp->UpdateBounds();
}

void FxShapeFromPaths(CQV_MivoObjectShape* shape, const CQV_MivoPathList* paths)
{
    if (paths)
        shape->SetPathList(paths, 0);
    shape->m_PathList.UpdateBounds();
    shape->RecomputeBounds();
}

// The mappings read copies flattened finely (a 20-inch circle becomes 400,000 points) and
// make as many points again: the budget of points is the same for every input, and takes
// in the copies.
constexpr MIVO_WORK_LIMITS FxDistortionLimits()
{
    MIVO_WORK_LIMITS limits = Mivo_FineWorkLimits(kMivoWorkTextADistortion, kMivoWorkTextTheDistortion);
    limits.nLeastPoints = limits.nMostPoints;
    return limits;
}
constexpr MIVO_WORK_LIMITS kFxDistortionLimits = FxDistortionLimits();

// About how many points the flattened copy of the object's outlines has: their lengths
// along the nodes (which a curve's never exceeds) in flattening steps, and the nodes.
double FxFlattenEstimate(CQV_MivoObject* object)
{
    // Only leaves are measured; a parent counts the sum of its children. Two nodes 3 units apart
    // give 3 / 0.03 = 100 points, plus 2 for the nodes themselves: 102.
    double points = 0.0;
    for (CQV_MivoObject* child : object->m_Children)
        points += FxFlattenEstimate(child);
    const CQV_MivoPathList* own = object->m_Children.empty() ? object->GetPathList(255) : nullptr;
    if (!own)
        return points;
    for (const CQV_MivoSubPath* sp : own->SubPaths()) {
        const std::vector<CQV_MivoPoint*>& p = sp->m_Points;
        for (size_t i = 1; i < p.size(); ++i)
            points += std::hypot(p[i]->x - p[i - 1]->x, p[i]->y - p[i - 1]->y) / kFxFlattenStep;
        points += static_cast<double>(p.size());
    }
    return points;
}

// The budget of a mapping of these objects: their own nodes as its input.
bool FxStartBudget(Mivo_WorkBudget& budget, const std::vector<CQV_MivoObject*>& objects)
{
    for (CQV_MivoObject* object : objects)
        if (!budget.AddInput(object, 255))
            break;
    return budget.Start();
}

} // namespace

CQV_MivoFx::~CQV_MivoFx() = default;

bool CQV_MivoFx::SetObjects(CQV_MivoSelection* pSelection, int flags)
{
    if (!pSelection)
        return true;
    CQV_Rect<double> b;
    // These bounds are the fixed frame handed to each mapping and the centre RecentreGroup moves
    // to. They are not recomputed from the results, so repeated previews do not drift.
    pSelection->GetBounds(b, 0);
    m_Bounds[0] = b.left;
    m_Bounds[1] = b.top;
    m_Bounds[2] = b.right;
    m_Bounds[3] = b.bottom;
    // Objects too large to map are not copied either: their copies alone could take
    // gigabytes. Every Apply then gives the reason.
    m_strSetupRefusal.clear();
    Mivo_WorkBudget budget(kFxDistortionLimits);
    bool fits = FxStartBudget(budget, pSelection->m_Objects);
    if (fits && (flags & 1)) {
        double estimate = 0.0;
        for (CQV_MivoObject* object : pSelection->m_Objects)
            estimate += FxFlattenEstimate(object);
        // Casting a double too large for size_t is undefined, so an estimate of 1e15 or more,
        // infinite or NaN is replaced by 2^50, about 1.13e15 points.
        fits = budget.Made(estimate < 1.0e15 ? static_cast<size_t>(estimate) : size_t(1) << 50);
    }
    if (!fits) {
        // The answer is true here as well: the refusal travels in m_strSetupRefusal and surfaces
        // as the false of ApplyCurve.
        m_strSetupRefusal = budget.Refusal();
        return true;
    }
    for (CQV_MivoObject* object : pSelection->m_Objects)
        AddObject(object, flags);
    return true;
}

// Walks down to the leaves and makes a record for each; an object with children gets none itself.
// A leaf reached twice, say on its own and through its group, ends with one record, the later
// replacing the earlier.
void CQV_MivoFx::AddObject(CQV_MivoObject* pObject, int flags)
{
    if (!pObject)
        return;
    if (!pObject->m_Children.empty()) {
        // A copy: the walk must not follow a list that changes under it.
        const std::vector<CQV_MivoObject*> children = pObject->m_Children;
        for (CQV_MivoObject* child : children)
            AddObject(child, flags);
        return;
    }
    auto record = std::make_unique<FX_OBJECT_PATHS>();
    FxTakeGeometry(*record, pObject, flags);
    m_Objects[pObject] = std::move(record);
}

void CQV_MivoFx::ClearResults()
{
    for (auto& entry : m_Objects)
        entry.second->result.reset();
}

bool CQV_MivoFx::ApplyCurve(CQV_MivoTranslateCurve& curve)
{
    // The old results go first, so a refused mapping cannot leave the shapes of earlier settings
    // behind.
    ClearResults();
    m_strBudgetRefusal = m_strSetupRefusal;
    if (!m_strBudgetRefusal.empty())
        return false;
    // Each call starts a fresh budget, so points and time spent on earlier previews do not count
    // against this one.
    Mivo_WorkBudget budget(kFxDistortionLimits);
    std::vector<CQV_MivoObject*> sources;
    for (auto& entry : m_Objects)
        sources.push_back(entry.first);
    bool fits = FxStartBudget(budget, sources);
    // The flattened copies count as made.
    for (auto& entry : m_Objects)
        if (fits && entry.second->copy)
            fits = budget.Made(static_cast<size_t>(std::max<int64_t>(0, entry.second->copy->GetPointCount())));
    if (fits) {
        // The budget is local and the curve outlives it, so the pointer is set only for the loop.
        // A refusal breaks out of the loop instead of returning, so that the pointer is still
        // taken back below.
        curve.m_pBudget = &budget;
        for (auto& entry : m_Objects) {
            FX_OBJECT_PATHS& record = *entry.second;
            if (record.source)
                record.result.reset(curve.TranslatePathList(record.source, m_Bounds));
            if (budget.Refused())
                break;
        }
        curve.m_pBudget = nullptr;
    }
    if (!budget.Refused())
        return true;
    // Nothing half made is shown or committed.
    ClearResults();
    m_strBudgetRefusal = budget.Refusal();
    return false;
}

// Works in place on the results of the last mapping, so it belongs between Apply and Commit; a
// further Apply discards the smoothing.
bool CQV_MivoFx::RefitResults()
{
    for (auto& entry : m_Objects) {
        CQV_MivoPathList* result = entry.second->result.get();
        if (!result)
            continue;
        for (CQV_MivoSubPath* sp : result->EditSubPaths())
            FxRefitSubPath(sp);
        result->RecomputeBounds();
    }
    return true;
}

CQV_MivoObjectGroup* CQV_MivoFx::NewResultGroup()
{
    auto* group = new CQV_MivoObjectGroup();
    for (auto& entry : m_Objects) {
        // A record without a result still gives a shape, one without outlines, so the group's
        // children match the map one to one.
        auto* shape = new CQV_MivoObjectShape();
        FxShapeFromPaths(shape, entry.second->result.get());
        group->AddChild(shape);
    }
    group->RecomputeBounds();
    return group;
}

CQV_MivoObjectShape* CQV_MivoFx::NewCommitShape(CQV_MivoObject* pSource, const FX_OBJECT_PATHS& record) const
{
    auto* shape = new CQV_MivoObjectShape();
    FxShapeFromPaths(shape, record.result.get());
    std::vector<uint32_t> ids = pSource->m_Ids;
    // Sorted first because std::unique drops only neighbouring equals: 7, 3, 7 becomes 3, 7, 7 and
    // then 3, 7.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    shape->m_Ids = ids;
    pSource->CopyAttributesTo(shape, 0x113);
    return shape;
}

// Runs in two passes. The first swaps ordinary sources for their shapes and collects the shapes of
// glyphs in a group for their text; the second swaps each text for its group. A text must live
// until the second pass, because later map entries may be glyphs of it that the first pass still
// reads.
bool CQV_MivoFx::Commit(CQV_UndoAction_Mivo*)
{
    CQV_MivoPage* page = nullptr;
    // One plain group per text object, made at its first glyph.
    std::vector<std::pair<CQV_MivoObject*, CQV_MivoObjectGroup*>> texts;
    for (auto& entry : m_Objects) {
        CQV_MivoObject* source = entry.first;
        CQV_MivoObjectShape* shape = NewCommitShape(source, *entry.second);
        OnResultShape(shape);
        if (!page)
            page = source->m_pPage;
        CQV_MivoObject* parent = source->m_pParent;
        if (parent && parent->IsText()) {
            auto it = std::find_if(texts.begin(), texts.end(), [parent](const auto& t) { return t.first == parent; });
            if (it == texts.end()) {
                texts.emplace_back(parent, new CQV_MivoObjectGroup());
                // emplace_back may move the vector's storage, so the iterator is taken again.
                it = texts.end() - 1;
            }
            it->second->AddChild(shape);
            continue;
        }
        if (!parent) {
            // A source without a parent offers no place for the result: the shape is dropped and
            // the source stays.
            delete shape;
            continue;
        }
        // The index can only be read while the source is still a child. From index 4 the shape
        // takes over 4, and removing the source afterwards leaves it there.
        const int64_t index = parent->GetChildIndex(source);
        parent->InsertChild(shape, index);
        source->RemoveFromParent();
        delete source;
    }
    for (auto& [text, group] : texts) {
        text->CopyAttributesTo(group, 0x110);
        group->RecomputeBounds();
        CQV_MivoObject* parent = text->m_pParent;
        if (parent) {
            parent->InsertChild(group, parent->GetChildIndex(text));
            text->RemoveFromParent();
        }
        delete text;
        if (!parent)
            delete group;
    }
    // The keys may now point to deleted objects, so they go before an override of OnCommitted can
    // look at them.
    m_Objects.clear();
    OnCommitted(page);
    return true;
}

// Climbs as long as the parent turns out empty. If a group holds only a text, losing the last
// glyph removes the text and then the group, and the walk ends at the first parent that still has
// children. An empty object without a parent is left alone.
void CQV_MivoFx::RemoveEmptyParents(CQV_MivoObject* pObject)
{
    while (pObject && (pObject->IsContainer() || pObject->IsText()) && pObject->m_Children.empty()) {
        // The page root and the layers' folders stay.
        if (pObject->m_Type == kMivoTypeRoot)
            return;
        CQV_MivoObject* parent = pObject->m_pParent;
        if (!parent)
            return;
        pObject->RemoveFromParent();
        delete pObject;
        pObject = parent;
    }
}

void CQV_MivoFx::RecentreGroup(CQV_MivoObjectGroup* pGroup) const
{
    if (!pGroup)
        return;
    pGroup->RecomputeBounds();
    const CQV_Rect<double>& g = pGroup->m_Bounds;
    if (!std::isfinite(g.left) || !std::isfinite(g.right) || g.right < g.left)
        return;
    // m_Bounds is in inches and the group's bounds are in document units, hence the division. For
    // a selection from 1 to 3 inches and a group centred at 1.5 inches, dx is 2 - 1.5 = 0.5.
    const double dx = (m_Bounds[0] + m_Bounds[2]) / 2 - (g.left + g.right) / 2 / Mivo_UnitsPerInch;
    const double dy = (m_Bounds[1] + m_Bounds[3]) / 2 - (g.top + g.bottom) / 2 / Mivo_UnitsPerInch;
    // Kept in the group's transform: a move made for the moment would be undone by the
    // next mapping of the group (a move by the user, a refresh), so the result would jump.
    pGroup->Translate(kMivoXfStore, dx, dy);
    pGroup->RecomputeBounds();
}

// Unlike Commit, this calls neither OnResultShape nor OnCommitted, and glyph shapes go straight
// into the one group instead of a group for their text.
bool CQV_MivoFx::CommitRecentred(const char* pGroupName, bool bRemoveEmptyParents)
{
    auto* group = new CQV_MivoObjectGroup();
    if (pGroupName)
        group->SetName(CQV_String(pGroupName));
    CQV_MivoPage* page = nullptr;
    for (auto& entry : m_Objects) {
        CQV_MivoObject* source = entry.first;
        group->AddChild(NewCommitShape(source, *entry.second));
        if (!page)
            page = source->m_pPage;
        CQV_MivoObject* parent = source->m_pParent;
        // The removal has to precede RemoveEmptyParents, which would otherwise still count the
        // source as a child and keep the parent.
        source->RemoveFromParent();
        if (bRemoveEmptyParents)
            RemoveEmptyParents(parent);
        delete source;
    }
    m_Objects.clear();
    RecentreGroup(group);
    if (page && page->m_pRoot) {
        // Ownership passes to the page only here; on the other branch the group still belongs to
        // this function and is freed.
        group->SetPageRecursive(page);
        page->m_pRoot->AddChild(group);
        page->NoteObjectInserted(group);
    } else {
        delete group;
    }
    return true;
}
