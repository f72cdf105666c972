/*
 * Makes offset outlines of objects through the clipper, under a work budget that can refuse input
 * or results that are too large. OffsetEach keeps one cache entry per path list, with converted
 * paths and the latest offset shape, and ApplyEach later writes those shapes into the document, so
 * it must follow a successful OffsetEach. OutlineAll unites its objects into one outline and keeps
 * the united paths for the next call. Both convert again only while m_bDirty is set, which makes a
 * change of distance cheap. When settings or budget refuse, m_strRefusal holds the reason.
 */
#include "app/operations/CQV_MivoObjectUtilsOffset.h"

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/operations/CQV_MivoObjectUtilsClipper.h"
#include "app/operations/CQV_MivoObjectUtilsSimplify.h"
#include "app/operations/CQV_MivoObjectUtils_p.h"
#include "app/operations/Mivo_WorkBudget.h"

namespace {

// The three limits are built alike from different texts, so a refusal can name the operation
// concerned.
constexpr MIVO_WORK_LIMITS kOffsetLimits = Mivo_FineWorkLimits(kMivoWorkTextAnOffset, kMivoWorkTextTheOffset);
constexpr MIVO_WORK_LIMITS kOutlineLimits = Mivo_FineWorkLimits(kMivoWorkTextAnOutline, kMivoWorkTextTheOutline);
constexpr MIVO_WORK_LIMITS kShadowLimits = Mivo_FineWorkLimits(kMivoWorkTextAShadowOutline, kMivoWorkTextTheShadowOutline);

// Null entries go too, because the callers use the remaining pointers unchecked.
void RemoveImages(std::vector<CQV_MivoObject*>& objs)
{
    objs.erase(std::remove_if(objs.begin(), objs.end(),
                              [](const CQV_MivoObject* o) { return !o || o->m_Type == kMivoTypeImage; }),
               objs.end());
}

// Every contour made outer and united: the holes (and whatever lies in them) are
// filled in. False when the clipper fails; the paths are then left as they were.
bool OffsetFillHoles(ClipperLib::Paths& paths)
{
    // Works on a copy, so a failure part way leaves the caller's paths untouched. With every ring
    // turned the same way, winding numbers only add up: inside a hole the count goes from 1 - 1 =
    // 0 to 1 + 1 = 2, which the non-zero rule fills.
    ClipperLib::Paths outers = paths;
    for (ClipperLib::Path& p : outers)
        if (!ClipperLib::Orientation(p))
            ClipperLib::ReversePath(p);
    // Clipper throws on coordinates out of its range; that is reported as false.
    try {
        ClipperLib::Clipper c;
        c.AddPaths(outers, ClipperLib::ptSubject, true);
        ClipperLib::Paths filled;
        if (!c.Execute(ClipperLib::ctUnion, filled, ClipperLib::pftNonZero, ClipperLib::pftNonZero))
            return false;
        paths.swap(filled);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

// Null means the settings can be used. The finite tests come first because a NaN compares false
// with everything and would slip past the range checks. The distance limit is on the absolute
// value, so it holds for insets as well.
const char* Mivo_OffsetRefusal(const QV_OFFSET_SETTINGS& settings)
{
    if (!std::isfinite(settings.fDistance))
        return "The offset is not a number.";
    if (std::fabs(settings.fDistance) > kQV_OffsetMaxDistance)
        return "The offset is larger than 100 inches.";
    if (!std::isfinite(settings.fMiterLimit) || settings.fMiterLimit < 0)
        return "The miter limit must be a number of 0 or more.";
    if (!std::isfinite(settings.fTolerance))
        return "The tolerance is not a number.";
    return nullptr;
}

// Accepting the settings also clears the previous refusal text.
bool CQV_MivoObjectUtilsOffset::TakeSettings(const QV_OFFSET_SETTINGS& settings)
{
    const char* why = Mivo_OffsetRefusal(settings);
    m_strRefusal = why ? why : "";
    return why == nullptr;
}

// The entry owns its offset shape but not pOwner, which is an object from the walk over the
// sources.
CQV_MivoObjectUtilsOffset::CacheEntry::~CacheEntry() { delete pShape; }

CQV_MivoObjectUtilsOffset::~CQV_MivoObjectUtilsOffset() { ClearCache(); }

// The path mask, the visibility and lock filters and the budget are not set here; callers that
// need them fill them in afterwards.
void CQV_MivoObjectUtilsOffset::ToOptions(const QV_OFFSET_SETTINGS& settings, QV_CLIPPER_OPTIONS& options)
{
    options.nJoinType = settings.nJoinType;
    options.bSkipDuplicates = settings.bSkipDuplicates;
    options.bRefit = settings.bRefit;
    options.fTolerance = settings.fTolerance;
    options.fMiterLimit = settings.fMiterLimit;
    options.fDistance = settings.fDistance;
}

// Counting stops at the first object the budget declines; Start then decides whether the work may
// begin.
bool CQV_MivoObjectUtilsOffset::StartBudget(Mivo_WorkBudget& budget, int mask)
{
    m_strRefusal.clear();
    for (CQV_MivoObject* o : m_Objects)
        if (!budget.AddInput(o, mask))
            break;
    if (budget.Start())
        return true;
    m_strRefusal = budget.Refusal();
    return false;
}

// Ends a failed run with null. The text is set only when the budget was the cause, so null with an
// empty m_strRefusal means that the clipper gave no shape for another reason.
CQV_MivoObjectShape* CQV_MivoObjectUtilsOffset::Refused(const Mivo_WorkBudget& budget)
{
    if (budget.Refused())
        m_strRefusal = budget.Refusal();
    return nullptr;
}

// Only the entries are deleted; the keys are path lists belonging to the objects.
void CQV_MivoObjectUtilsOffset::ClearCache()
{
    for (auto& entry : m_Cache)
        delete entry.second;
    m_Cache.clear();
}

// Converts the sources when they have changed, then offsets each entry from its stored paths. The
// original paths are not touched here, so trying one distance after another does not add up. False
// means refused, with the reason in m_strRefusal.
bool CQV_MivoObjectUtilsOffset::OffsetEach(const QV_OFFSET_SETTINGS& settings)
{
    if (!TakeSettings(settings))
        return false;
    QV_CLIPPER_OPTIONS options;
    ToOptions(settings, options);
    options.nPathMask = 4;
    Mivo_WorkBudget budget(kOffsetLimits);
    // Unchanged sources that were too large before are still too large, whatever the new distance,
    // so the stored reason is given without converting again.
    if (!m_bDirty && !m_strInputRefusal.empty()) {
        m_strRefusal = m_strInputRefusal;
        return false;
    }
    if (!StartBudget(budget, 4)) {
        ClearCache();
        return false;
    }
    options.pBudget = &budget;
    if (m_bDirty) {
        m_strInputRefusal.clear();
        std::vector<CQV_MivoObject*> objs;
        ExpandLeaves(objs, 0);
        RemoveImages(objs);
        ClearCache();
        for (CQV_MivoObject* obj : objs) {
            CQV_MivoPathList* list = obj->GetPathList(4);
            if (!list)
                continue;
            auto* entry = new CacheEntry();
            entry->pOwner = obj;
            QV_CLIPPER_OPTIONS conversion;
            conversion.nPathMask = 4;
            conversion.pBudget = &budget;
            if (!QV_ClipperObjectToPaths(obj, entry->closed, entry->open, conversion)) {
                if (budget.Refused()) {
                    // Sources too large to convert: no offset of any, until they change.
                    delete entry;
                    ClearCache();
                    // Keeping the reason and clearing m_bDirty go together: the next call then
                    // stops at the early test instead of finding an empty cache and reporting
                    // success.
                    m_strRefusal = m_strInputRefusal = budget.Refusal();
                    m_bDirty = false;
                    return false;
                }
                // A source the clipper cannot take gets no preview.
                delete entry;
                continue;
            }
            // The outline as the mat fills it (even-odd): a hole drawn the same way
            // round as its outer ring stays a hole instead of being filled.
            ClipperLib::Paths filled;
            if (QV_ClipperSimplify(entry->closed, filled))
                entry->closed.swap(filled);
            // Two objects can lead to the same path list. The later entry replaces the earlier
            // one, which is freed here, so the list is offset and applied once.
            auto it = m_Cache.find(list);
            if (it != m_Cache.end()) {
                delete it->second;
                it->second = entry;
            } else {
                m_Cache[list] = entry;
            }
        }
        m_bDirty = false;
    } else {
        // The converted sources count as made again, as when they were converted.
        for (auto& item : m_Cache) {
            size_t points = 0;
            for (const ClipperLib::Paths* set : {&item.second->closed, &item.second->open})
                for (const ClipperLib::Path& p : *set)
                    points += p.size();
            if (!budget.Made(points))
                break;
        }
    }
    for (auto& item : m_Cache) {
        CacheEntry* entry = item.second;
        CQV_MivoObjectShape* shape = budget.Refused() ? nullptr
                                                      : QV_ClipperOffsetPaths(entry->closed, entry->open, m_Ids, options);
        if (budget.Refused()) {
            // One refused: none is shown or applied.
            for (auto& other : m_Cache) {
                delete other.second->pShape;
                other.second->pShape = nullptr;
            }
            delete shape;
            m_strRefusal = budget.Refusal();
            return false;
        }
        if (!shape)
            continue;
        // This look is for the shape on its own; ApplyEach takes over the paths and leaves these
        // colours behind.
        shape->SetFillType(0);
        shape->SetStrokeColor(CQV_Color());
        // The previous shape is released only once its replacement exists.
        delete entry->pShape;
        entry->pShape = shape;
    }
    return true;
}

// Ordinary objects get the new paths in their existing path list. Glyphs are gathered instead as
// plain shapes in a group that takes the place of their text object. Objects with nothing left are
// removed.
void CQV_MivoObjectUtilsOffset::ApplyEach()
{
    // Text objects in the order first met, with the group that replaces each.
    std::vector<std::pair<CQV_MivoObject*, CQV_MivoObject*>> texts;
    std::vector<CQV_MivoObject*> erasedOwners;  // removed after the walk: the cache keys live in them
    for (auto& item : m_Cache) {
        CacheEntry* entry = item.second;
        CQV_MivoObject* owner = item.first->GetOwner() ? item.first->GetOwner() : entry->pOwner;
        if (!owner || !entry->pShape)
            continue;
        // An inset that leaves nothing of the object removes it, in the caller's step.
        const bool erased = entry->pShape->m_PathList.GetSubPathCount() == 0;
        CQV_MivoObject* text = owner->m_pParent;
        if (owner->m_Type == kMivoTypeGlyph && text && text->IsText()) {
            auto it = std::find_if(texts.begin(), texts.end(), [text](const auto& p) { return p.first == text; });
            if (it == texts.end()) {
                // Made even when this glyph is erased: a text whose glyphs all vanish then still
                // has an entry, with an empty group, and the last loop can remove it.
                CQV_MivoObject* group = mivo_ops::NewGroup();
                mivo_ops::CopyAttributes(text, group, 0x110);
                texts.emplace_back(text, group);
                it = texts.end() - 1;
            }
            if (erased)
                continue;
            auto* shape = new CQV_MivoObjectShape();
            shape->m_PathList.AppendPaths(&entry->pShape->m_PathList, 0);
            // The new shape takes its look from the glyph, while the group took its attributes
            // from the text.
            mivo_ops::CopyAttributes(owner, shape, 0xffff);
            mivo_ops::RefreshBounds(shape);
            it->second->AddChild(shape);
            continue;
        }
        // An object without a parent cannot be taken out of anything, so it falls through and is
        // left with an empty path list.
        if (erased && owner->m_pParent) {
            erasedOwners.push_back(owner);
            continue;
        }
        item.first->Clear();
        item.first->AppendPaths(&entry->pShape->m_PathList, 0);
        mivo_ops::RefreshBounds(owner);
    }
    // Deleting an owner frees the path list used as its cache key, so doing this inside the walk
    // would let GetOwner read freed memory.
    for (CQV_MivoObject* owner : erasedOwners) {
        owner->RemoveFromParent();
        delete owner;
    }
    for (auto& [text, group] : texts) {
        if (group->m_Children.empty() && text->m_pParent) {
            // Every glyph erased: the text goes with them.
            text->RemoveFromParent();
            delete text;
            delete group;
        } else if (text->m_pParent && text->m_pParent->ReplaceChild(text, group)) {
            // The parent now holds the group in the text's place, so only the detached text is
            // freed.
            delete text;
        } else {
            // No replacement took place: the unused group is freed and the text stays as it was.
            delete group;
        }
    }
}

// The union is the costly step and is kept in m_ClosedPaths, m_OpenPaths and m_Ids. The
// visibility, lock and hole settings shape that stored union, so changing one of them takes effect
// only when m_bDirty is set again. The caller owns the returned shape.
CQV_MivoObjectShape* CQV_MivoObjectUtilsOffset::OutlineAll(const QV_OFFSET_SETTINGS& settings)
{
    if (!TakeSettings(settings))
        return nullptr;
    QV_CLIPPER_OPTIONS options;
    ToOptions(settings, options);
    options.bOnlyVisible = settings.bOnlyVisible;
    options.bSkipLocked = settings.bSkipLocked;
    Mivo_WorkBudget budget(kOutlineLimits);
    if (!StartBudget(budget, 0xffff))
        return nullptr;
    options.pBudget = &budget;
    if (m_bDirty) {
        std::vector<CQV_MivoObject*> objs;
        // The filters are passed as bits, 1 for visible only and 2 for skipping locked objects;
        // with both on the value is 3.
        ExpandLeaves(objs, (settings.bOnlyVisible ? 1 : 0) | (settings.bSkipLocked ? 2 : 0));
        RemoveImages(objs);
        QV_ClipperUnionToPaths(objs, options, m_ClosedPaths, m_OpenPaths, m_Ids);
        if (settings.bIgnoreHoles)
            OffsetFillHoles(m_ClosedPaths);
        if (budget.Refused()) {
            // A refused union may be incomplete, so it is thrown away. m_bDirty stays set, and the
            // next call converts the objects again.
            m_ClosedPaths.clear();
            m_OpenPaths.clear();
            return Refused(budget);
        }
        m_bDirty = false;
    }
    CQV_MivoObjectShape* shape = QV_ClipperOffsetPaths(m_ClosedPaths, m_OpenPaths, m_Ids, options);
    if (!shape)
        return Refused(budget);
    const CQV_Color grey(0xFF888888u);
    shape->SetFillType(1);
    shape->SetStrokeType(1);
    shape->SetFillColor(grey);
    shape->SetStrokeColor(grey);
    return shape;
}

// The budget counts this one object, not everything added before it, which is why StartBudget is
// not used. The offset is likewise made from the object directly.
CQV_MivoObjectShape* CQV_MivoObjectUtilsOffset::OffsetObject(CQV_MivoObject* object, const QV_OFFSET_SETTINGS& settings)
{
    if (!TakeSettings(settings))
        return nullptr;
    AddObject(object, 0);
    QV_CLIPPER_OPTIONS options;
    ToOptions(settings, options);
    options.bFlattenByLength = 1;
    Mivo_WorkBudget budget(kShadowLimits);
    m_strRefusal.clear();
    budget.AddInput(object, static_cast<int>(options.nPathMask));
    if (!budget.Start()) {
        m_strRefusal = budget.Refusal();
        return nullptr;
    }
    options.pBudget = &budget;
    CQV_MivoObjectShape* shape = QV_ClipperOffsetObject(object, options);
    return shape ? shape : Refused(budget);
}

// Works on bare points, with no object, cache or budget involved, so a refusal text here can come
// only from the settings.
CQV_MivoObjectShape* CQV_MivoObjectUtilsOffset::OffsetPolyline(const std::vector<CQV_Point<double>>& points,
                                                               const QV_OFFSET_SETTINGS& settings)
{
    if (!TakeSettings(settings))
        return nullptr;
    QV_CLIPPER_OPTIONS options;
    ToOptions(settings, options);
    return QV_ClipperOffsetPolyline(points, options);
}

// The settings are neither used nor checked, and m_strRefusal is left as it was.
CQV_MivoObject* CQV_MivoObjectUtilsOffset::OutlineWithPathEngine(CQV_MivoObject* object, const QV_OFFSET_SETTINGS&)
{
    // The road through the path engine loads a shape that carries only the object's
    // fill colour, so its outline is always empty: an empty shape in that colour.
    if (!object)
        return nullptr;
    auto* shape = new CQV_MivoObjectShape();
    CQV_Color fill;
    object->GetFillColor(fill);
    shape->SetFillColor(fill);
    return shape;
}
