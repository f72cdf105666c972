// The undo items of Ungroup: the group's place and its children by id, and the emptied
// group itself while it is out of the page; the matrices of the layer before its
// refresh.

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "app/document/CQV_MivoAutoSave.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/Mivo_PrefetchFields.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoXml_p.h"
#include "app/document/Mivo_GroupObjects.h"
#include "app/document/Mivo_InParts.h"
#include "app/geometry/Mivo_Matrix.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

int64_t Mivo_UndoPageIdOf(const CQV_MivoObject* object);

CQV_UndoActionItem_Mivo_KeptGroup::~CQV_UndoActionItem_Mivo_KeptGroup()
{
    if (m_pGroup && !m_pGroup->m_pParent)
        delete m_pGroup;
}

void CQV_UndoActionItem_Mivo_KeptGroup::WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat&)
{
    WriteItemStart(writer);
    UndoWriteLong(writer, "g", m_nGroupId);
    UndoWriteLong(writer, "p", m_nParent);
    UndoWriteLong(writer, "i", m_nIndex);
    UndoWriteLong(writer, "n", static_cast<int64_t>(CountNamed()));
    writer.WriteText(" />\n");
}

void CQV_UndoActionItem_Mivo_KeptGroup::HandTo(CQV_UndoActionItem_Mivo_KeptGroup& copy)
{
    copy.m_nPage = m_nPage;
    copy.m_nGroupId = m_nGroupId;
    copy.m_nParent = m_nParent;
    copy.m_nIndex = m_nIndex;
    copy.m_pGroup = std::exchange(m_pGroup, nullptr);
}

CQV_UndoActionItem_Mivo_Ungroup::CQV_UndoActionItem_Mivo_Ungroup(CQV_MivoObject* group)
    : CQV_UndoActionItem_Mivo_KeptGroup(kUngroup)
{
    if (!group)
        return;
    m_nPage = Mivo_UndoPageIdOf(group);
    m_nGroupId = static_cast<int64_t>(group->m_UniqueId);
    if (group->m_pParent) {
        m_nParent = static_cast<int64_t>(group->m_pParent->m_UniqueId);
        m_nIndex = group->m_pParent->IndexOf(group);
    }
    const std::vector<CQV_MivoObject*>& children = group->m_Children;
    m_vChildIds.reserve(children.size());
    for (size_t k = 0; k < children.size(); ++k) {
        if (k + kMivoPrefetchAhead < children.size())
            __builtin_prefetch(&children[k + kMivoPrefetchAhead]->m_UniqueId);
        m_vChildIds.push_back(static_cast<int64_t>(children[k]->m_UniqueId));
    }
}

void CQV_UndoActionItem_Mivo_Ungroup::KeepGroup(CQV_MivoObject* group)
{
    if (m_pGroup && m_pGroup != group && !m_pGroup->m_pParent)
        delete m_pGroup;
    m_pGroup = group;
}

void CQV_UndoActionItem_Mivo_Ungroup::Undo(CQV_MivoData* document, CQV_MivoUndoFormat&)
{
    CQV_MivoObject* parent = FindObject(document, m_nParent);
    if (!m_pGroup || !parent)
        return;
    std::vector<CQV_MivoObject*> children;
    children.reserve(m_vChildIds.size());
    // The ungroup appended the children at the parent's end, and the steps after it are
    // undone: they stand there still, found by one pass instead of a lookup per id.
    const std::vector<CQV_MivoObject*>& held = parent->m_Children;
    const size_t n = m_vChildIds.size();
    if (n > 0 && n <= held.size()) {
        const size_t from = held.size() - n;
        for (size_t k = 0; k < n && held[from + k]->m_UniqueId == static_cast<uint64_t>(m_vChildIds[k]); ++k)
            children.push_back(held[from + k]);
    }
    if (children.size() != n) {
        children.clear();
        for (int64_t id : m_vChildIds) {
            CQV_MivoObject* child = FindObject(document, id);
            if (!child || child->m_pParent != parent)
                return;
            children.push_back(child);
        }
    }
    if (Mivo_PutGroupBack(m_pGroup, parent, m_nIndex, children))
        m_pGroup = nullptr;
}

void CQV_UndoActionItem_Mivo_Ungroup::Redo(CQV_MivoData* document, CQV_MivoUndoFormat&)
{
    CQV_MivoObject* group = m_pGroup ? nullptr : FindObject(document, m_nGroupId);
    if (!group || !group->m_pParent || static_cast<int64_t>(group->m_pParent->m_UniqueId) != m_nParent)
        return;
    if (CQV_MivoPage* page = FindPage(document))
        page->m_Selection.ForgetSubtree(group);
    m_pGroup = Mivo_TakeGroupApart(group, true);
}

CQV_UndoActionItem_Mivo* CQV_UndoActionItem_Mivo_Ungroup::CopyAsWritten(CQV_MivoUndoFormat&)
{
    // The copy is what the action keeps: the group goes with it.
    auto* copy = new CQV_UndoActionItem_Mivo_Ungroup();
    HandTo(*copy);
    copy->m_vChildIds = std::move(m_vChildIds);
    return copy;
}

bool CQV_UndoActionItem_Mivo_Ungroup::ChangedObjectIds(std::vector<uint64_t>& ids) const
{
    // The group, each child (a unit of the copy of its own, or again part of the group)
    // and the parent's list of children.
    if (m_nGroupId < 0 || m_nParent < 0)
        return false;
    ids.push_back(static_cast<uint64_t>(m_nGroupId));
    for (int64_t id : m_vChildIds)
        ids.push_back(static_cast<uint64_t>(id));
    ids.push_back(static_cast<uint64_t>(m_nParent) | CQV_MivoAutoSave::kChildrenOnly);
    return true;
}

// ---------------------------------------------------------------- a group made

namespace {

// The layer colours of the object and its descendants, depth first.
void AppendColours(const CQV_MivoObject* object, std::vector<CQV_Color>& colours)
{
    colours.push_back(object->m_LayerColor);
    for (const CQV_MivoObject* child : object->m_Children)
        AppendColours(child, colours);
}

// The values AppendColours took, put back from at; false when they ran out.
bool RestoreColours(CQV_MivoObject* object, const std::vector<CQV_Color>& colours, size_t& at)
{
    if (at >= colours.size())
        return false;
    object->m_LayerColor = colours[at++];
    for (CQV_MivoObject* child : object->m_Children)
        if (!RestoreColours(child, colours, at))
            return false;
    return true;
}

bool PlacesObjectsAsTheyAre(const CQV_MivoObject* parent)
{
    double m[9];
    parent->GetWorldTransform(m);
    return Mivo_MatrixIsIdentity(m);
}

}  // namespace

bool CQV_UndoActionItem_Mivo_Group::CanRecord(const std::vector<CQV_MivoObject*>& objects)
{
    if (objects.empty())
        return false;
    // Sorted pointers find an object listed twice, and only a listed object with children
    // can be another's ancestor: a set of every object cost a node each on a large page.
    std::vector<const CQV_MivoObject*> sorted(objects.begin(), objects.end());
    std::sort(sorted.begin(), sorted.end());
    if (!sorted.front() || std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        return false;
    std::vector<const CQV_MivoObject*> holders;
    for (const CQV_MivoObject* o : objects) {
        if (!o->m_pParent)
            return false;
        if (!o->m_Children.empty())
            holders.push_back(o);
    }
    std::sort(holders.begin(), holders.end());
    std::unordered_set<const CQV_MivoObject*> parents;
    const CQV_MivoObject* last = nullptr;
    for (const CQV_MivoObject* o : objects) {
        if (!holders.empty())
            for (const CQV_MivoObject* p = o->m_pParent; p; p = p->m_pParent)
                if (std::binary_search(holders.begin(), holders.end(), p))
                    return false;
        // Neighbours mostly share their parent: it is looked at once.
        if (o->m_pParent == last)
            continue;
        last = o->m_pParent;
        if (parents.insert(last).second && !PlacesObjectsAsTheyAre(last))
            return false;
    }
    return true;
}

CQV_MivoObject* CQV_UndoActionItem_Mivo_Group::FindParent(CQV_MivoData* document, int64_t id)
{
    // The objects mostly share one parent: it is looked up once.
    if (id != m_nLastParentId || !m_pLastParent || static_cast<int64_t>(m_pLastParent->m_UniqueId) != id) {
        m_nLastParentId = id;
        m_pLastParent = FindObject(document, id);
    }
    return m_pLastParent;
}

CQV_UndoActionItem_Mivo_Group::CQV_UndoActionItem_Mivo_Group(const std::vector<CQV_MivoObject*>& objects)
    : CQV_UndoActionItem_Mivo_KeptGroup(kGroup)
{
    if (objects.empty() || !objects.front())
        return;
    m_nPage = Mivo_UndoPageIdOf(objects.front());
    // The objects mostly come in their parent's order (or its reverse): each is looked
    // for beside the last one found there, and a parent's list is indexed, once, only
    // for an object found elsewhere. An index of every child cost a node each.
    struct Cursor {
        int64_t last = -2;
        bool searched = false;
        bool indexed = false;
        std::unordered_map<const CQV_MivoObject*, int64_t> index;
    };
    std::unordered_map<const CQV_MivoObject*, Cursor> cursors;
    const CQV_MivoObject* lastParent = nullptr;
    Cursor* cursor = nullptr;
    m_vPlaces.reserve(objects.size());
    m_vColours.reserve(objects.size());
    for (const CQV_MivoObject* o : objects) {
        Place place;
        place.id = static_cast<int64_t>(o->m_UniqueId);
        if (const CQV_MivoObject* parent = o->m_pParent) {
            if (parent != lastParent) {
                lastParent = parent;
                cursor = &cursors[parent];
            }
            const std::vector<CQV_MivoObject*>& held = parent->m_Children;
            const int64_t count = static_cast<int64_t>(held.size());
            auto at = [&](int64_t k) { return k >= 0 && k < count && held[static_cast<size_t>(k)] == o; };
            int64_t index = -1;
            if (at(cursor->last + 1))
                index = cursor->last + 1;
            else if (at(cursor->last - 1))
                index = cursor->last - 1;
            else if (!cursor->searched) {
                // The first object of a parent is looked for along its list.
                cursor->searched = true;
                auto found = std::find(held.begin(), held.end(), o);
                index = found != held.end() ? found - held.begin() : -1;
            } else {
                if (!cursor->indexed) {
                    cursor->indexed = true;
                    for (size_t k = 0; k < held.size(); ++k)
                        cursor->index.try_emplace(held[k], static_cast<int64_t>(k));
                }
                auto found = cursor->index.find(o);
                index = found != cursor->index.end() ? found->second : -1;
            }
            if (index >= 0)
                cursor->last = index;
            place.parent = static_cast<int64_t>(parent->m_UniqueId);
            place.index = index;
        }
        m_vPlaces.push_back(place);
        AppendColours(o, m_vColours);
    }
}

void CQV_UndoActionItem_Mivo_Group::NoteGroup(CQV_MivoObject* group)
{
    if (!group || !group->m_pParent)
        return;
    m_nGroupId = static_cast<int64_t>(group->m_UniqueId);
    m_nParent = static_cast<int64_t>(group->m_pParent->m_UniqueId);
    m_nIndex = group->m_pParent->IndexOf(group);
    std::vector<CQV_Color> now;
    now.reserve(m_vColours.size());
    for (auto it = group->m_Children.rbegin(); it != group->m_Children.rend(); ++it)
        AppendColours(*it, now);
    m_bColoursKept = now == m_vColours;
}

void CQV_UndoActionItem_Mivo_Group::Undo(CQV_MivoData* document, CQV_MivoUndoFormat&)
{
    m_pLastParent = nullptr;
    CQV_MivoObject* group = m_pGroup ? nullptr : FindObject(document, m_nGroupId);
    const size_t n = m_vPlaces.size();
    if (!group || !group->m_pParent || static_cast<int64_t>(group->m_pParent->m_UniqueId) != m_nParent ||
        group->m_Children.size() != n || !PlacesObjectsAsTheyAre(group))
        return;
    // The group holds the objects in reverse order.
    std::vector<CQV_MivoObject*> objects(n);
    for (size_t k = 0; k < n; ++k) {
        CQV_MivoObject* child = group->m_Children[n - 1 - k];
        if (static_cast<int64_t>(child->m_UniqueId) != m_vPlaces[k].id)
            return;
        objects[k] = child;
    }
    std::vector<CQV_MivoObject*> parents(n);
    for (size_t k = 0; k < n; ++k) {
        parents[k] = FindParent(document, m_vPlaces[k].parent);
        if (!parents[k] || parents[k] == group || !parents[k]->CanHoldChild(objects[k]))
            return;
    }
    if (CQV_MivoPage* page = FindPage(document))
        page->m_Selection.ForgetSubtree(group);
    // Each parent takes its objects back in the order of their places, so that each
    // goes in where it stood.
    std::vector<size_t> order(n);
    for (size_t k = 0; k < n; ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return parents[a] != parents[b] ? parents[a] < parents[b] : m_vPlaces[a].index < m_vPlaces[b].index;
    });
    Mivo_BoundsBatch batch;
    Mivo_RemovePlacedChildren(group->m_pParent, {group});
    Mivo_RemovePlacedChildren(group, std::vector<CQV_MivoObject*>(group->m_Children));
    for (size_t k : order) {
        CQV_MivoObject* parent = parents[k];
        const int64_t count = static_cast<int64_t>(parent->m_Children.size());
        const int64_t index = m_vPlaces[k].index;
        parent->InsertChild(objects[k], index >= 0 && index <= count ? index : count);
    }
    size_t at = 0;
    for (CQV_MivoObject* o : objects)
        if (!RestoreColours(o, m_vColours, at))
            break;
    m_pGroup = group;
}

void CQV_UndoActionItem_Mivo_Group::Redo(CQV_MivoData* document, CQV_MivoUndoFormat&)
{
    m_pLastParent = nullptr;
    CQV_MivoObject* parent = FindObject(document, m_nParent);
    if (!m_pGroup || !m_pGroup->m_Children.empty() || !parent)
        return;
    std::vector<CQV_MivoObject*> objects;
    objects.reserve(m_vPlaces.size());
    for (const Place& place : m_vPlaces) {
        // Undone, the objects stand where they stood: looked for there first.
        CQV_MivoObject* held = FindParent(document, place.parent);
        CQV_MivoObject* o = held && place.index >= 0 && static_cast<size_t>(place.index) < held->m_Children.size()
                                ? held->m_Children[static_cast<size_t>(place.index)]
                                : nullptr;
        if (!o || static_cast<int64_t>(o->m_UniqueId) != place.id)
            o = FindObject(document, place.id);
        if (!o || !o->m_pParent || static_cast<int64_t>(o->m_pParent->m_UniqueId) != place.parent ||
            !m_pGroup->CanHoldChild(o))
            return;
        objects.push_back(o);
    }
    if (!CanRecord(objects) || !parent->CanHoldChild(m_pGroup))
        return;
    Mivo_BoundsBatch batch;
    Mivo_FillGroup(m_pGroup, objects);
    const int64_t count = static_cast<int64_t>(parent->m_Children.size());
    m_pGroup->SetPageRecursive(parent->m_pPage);
    if (parent->InsertChild(m_pGroup, m_nIndex >= 0 && m_nIndex <= count ? m_nIndex : count))
        m_pGroup = nullptr;
}

CQV_UndoActionItem_Mivo* CQV_UndoActionItem_Mivo_Group::CopyAsWritten(CQV_MivoUndoFormat&)
{
    // The copy is what the action keeps: the group goes with it while out of the page.
    auto* copy = new CQV_UndoActionItem_Mivo_Group();
    HandTo(*copy);
    copy->m_vPlaces = std::move(m_vPlaces);
    copy->m_vColours = std::move(m_vColours);
    copy->m_bColoursKept = m_bColoursKept;
    return copy;
}

bool CQV_UndoActionItem_Mivo_Group::ChangedObjectIds(std::vector<uint64_t>& ids) const
{
    // The group, each object and the lists of children they left and the group joined.
    if (m_nGroupId < 0 || m_nParent < 0)
        return false;
    ids.push_back(static_cast<uint64_t>(m_nGroupId));
    ids.push_back(static_cast<uint64_t>(m_nParent) | CQV_MivoAutoSave::kChildrenOnly);
    for (const Place& place : m_vPlaces) {
        if (place.id < 0 || place.parent < 0)
            return false;
        ids.push_back(static_cast<uint64_t>(place.id));
        ids.push_back(static_cast<uint64_t>(place.parent) | CQV_MivoAutoSave::kChildrenOnly);
    }
    return true;
}

// ---------------------------------------------------------------- a layer's matrices

namespace {

// The layer, then each of its descendants, parents before their children.
std::vector<CQV_MivoObject*> ObjectsInOrder(CQV_MivoObject* layer)
{
    std::vector<CQV_MivoObject*> objects;
    std::vector<CQV_MivoObject*> pending{layer};
    while (!pending.empty()) {
        CQV_MivoObject* object = pending.back();
        pending.pop_back();
        if (pending.size() >= kMivoPrefetchAhead)
            __builtin_prefetch(&pending[pending.size() - kMivoPrefetchAhead]->m_Children);
        // The next objects' lists of children are asked for while this one is listed.
        objects.push_back(object);
        for (size_t k = object->m_Children.size(); k-- > 0;)
            pending.push_back(object->m_Children[k]);
    }
    return objects;
}

// What AppendPlace and RestorePlace read of an object, and its id.
void PrefetchPlace(const CQV_MivoObject* object)
{
    __builtin_prefetch(&object->m_Type);
    __builtin_prefetch(&object->m_Transform[0]);
    __builtin_prefetch(&object->m_Transform[8]);
    __builtin_prefetch(&object->m_pGradient);
    __builtin_prefetch(&object->m_UniqueId);
}

// Each object in order, the fields of those a few places on asked for meanwhile.
template <typename Visit>
void ForEachOf(const std::vector<CQV_MivoObject*>& objects, Visit&& visit)
{
    for (size_t k = 0; k < objects.size(); ++k) {
        if (k + kMivoPrefetchAhead < objects.size())
            PrefetchPlace(objects[k + kMivoPrefetchAhead]);
        visit(objects[k]);
    }
}

// The drawn and the applied points of a gradient, which a refresh moves.
template <typename Gradient>
auto GradientPoints(Gradient& g)
{
    return std::array{&g.m_ptStart,        &g.m_ptEnd,        &g.m_ptStartRadius,        &g.m_ptEndRadius,
                      &g.m_ptAppliedStart, &g.m_ptAppliedEnd, &g.m_ptAppliedStartRadius, &g.m_ptAppliedEndRadius};
}

// What a refresh may change of one object, appended to values.
void AppendPlace(const CQV_MivoObject* object, std::vector<double>& values)
{
    values.insert(values.end(), object->m_Transform, object->m_Transform + 9);
    if (object->m_Type == kMivoTypeImage) {
        const double* own = static_cast<const CQV_MivoObjectImage*>(object)->m_ImageTransform;
        values.insert(values.end(), own, own + 9);
    }
    if (const CQV_MivoGradient* g = object->m_pGradient) {
        values.insert(values.end(), g->m_Matrix, g->m_Matrix + 9);
        for (const CQV_Point<double>* p : GradientPoints(*g)) {
            values.push_back(p->x);
            values.push_back(p->y);
        }
    }
}

// The values AppendPlace took, put back from at; at moves past them.
void RestorePlace(CQV_MivoObject* object, const double*& at)
{
    std::copy(at, at + 9, object->m_Transform);
    at += 9;
    if (object->m_Type == kMivoTypeImage) {
        std::copy(at, at + 9, static_cast<CQV_MivoObjectImage*>(object)->m_ImageTransform);
        at += 9;
    }
    if (CQV_MivoGradient* g = object->m_pGradient) {
        std::copy(at, at + 9, g->m_Matrix);
        at += 9;
        for (CQV_Point<double>* p : GradientPoints(*g)) {
            p->x = at[0];
            p->y = at[1];
            at += 2;
        }
    }
}

}  // namespace

CQV_UndoActionItem_Mivo_LayerPlaces::CQV_UndoActionItem_Mivo_LayerPlaces(CQV_MivoObject* layer)
    : CQV_UndoActionItem_Mivo(kLayerPlaces)
{
    if (!layer)
        return;
    m_nPage = Mivo_UndoPageIdOf(layer);
    m_nLayerId = static_cast<int64_t>(layer->m_UniqueId);
    // Listed first: growing the lists as they fill copied them over and over. A long
    // list is read in parts on a few threads, each part's values joined in order.
    const std::vector<CQV_MivoObject*> objects = ObjectsInOrder(layer);
    const size_t n = objects.size();
    const unsigned parts = Mivo_PartCount(n);
    m_vIds.resize(n);
    std::vector<std::vector<double>> values(parts);
    Mivo_RunInParts(n, parts, [&](unsigned part, size_t from, size_t to) {
        std::vector<double>& out = values[part];
        out.reserve((to - from) * 9);
        for (size_t k = from; k < to; ++k) {
            if (k + kMivoPrefetchAhead < to)
                PrefetchPlace(objects[k + kMivoPrefetchAhead]);
            m_vIds[k] = objects[k]->m_UniqueId;
            AppendPlace(objects[k], out);
        }
    });
    if (parts == 1) {
        m_vPlaces = std::move(values[0]);
        return;
    }
    size_t total = 0;
    for (const std::vector<double>& part : values)
        total += part.size();
    m_vPlaces.reserve(total);
    for (const std::vector<double>& part : values)
        m_vPlaces.insert(m_vPlaces.end(), part.begin(), part.end());
}

namespace {

// How many values AppendPlace takes of the object.
size_t PlaceSize(const CQV_MivoObject* object)
{
    return 9 + (object->m_Type == kMivoTypeImage ? 9 : 0) +
           (object->m_pGradient ? 9 + 2 * GradientPoints(*object->m_pGradient).size() : 0);
}

}  // namespace

void CQV_UndoActionItem_Mivo_LayerPlaces::NoteChanged(CQV_MivoObject* layer)
{
    m_vChanged.clear();
    m_vChangedAt.clear();
    m_vAfter.clear();
    m_bAfterKept = true;
    const std::vector<CQV_MivoObject*> objects = ObjectsInOrder(layer);
    const size_t n = objects.size();
    const unsigned parts = n == m_vIds.size() ? Mivo_PartCount(n) : 1;
    // Where each part's values stand: after those of the objects before it as they are
    // now, as one walk would find them. The parts' sizes are read at once.
    std::vector<size_t> starts(parts + 1, 0);
    if (parts > 1)
        Mivo_RunInParts(n, parts, [&](unsigned part, size_t from, size_t to) {
            size_t size = 0;
            for (size_t k = from; k < to; ++k) {
                if (k + kMivoPrefetchAhead < to)
                    PrefetchPlace(objects[k + kMivoPrefetchAhead]);
                size += PlaceSize(objects[k]);
            }
            starts[part + 1] = size;
        });
    for (unsigned p = 0; p < parts; ++p)
        starts[p + 1] += starts[p];
    struct Found {
        std::vector<uint64_t> changed;
        std::vector<size_t> at;
        std::vector<double> after;
        bool known = true;
    };
    std::vector<Found> found(parts);
    Mivo_RunInParts(n, parts, [&](unsigned part, size_t from, size_t to) {
        Found& out = found[part];
        // A move handed down changes every object: room for all of them.
        out.changed.reserve(to - from);
        out.at.reserve(to - from);
        out.after.reserve((to - from) * 9);
        size_t at = starts[part];
        std::vector<double> now;
        for (size_t k = from; k < to; ++k) {
            if (k + kMivoPrefetchAhead < to)
                PrefetchPlace(objects[k + kMivoPrefetchAhead]);
            const CQV_MivoObject* object = objects[k];
            now.clear();
            AppendPlace(object, now);
            const bool known = k < m_vIds.size() && m_vIds[k] == object->m_UniqueId;
            const bool same = known && at + now.size() <= m_vPlaces.size() &&
                              std::equal(now.begin(), now.end(), m_vPlaces.begin() + static_cast<std::ptrdiff_t>(at));
            out.known = out.known && known;
            if (!same) {
                out.changed.push_back(object->m_UniqueId);
                out.at.push_back(k);
                out.after.insert(out.after.end(), now.begin(), now.end());
            }
            at += now.size();
        }
    });
    size_t changed = 0, after = 0;
    for (const Found& part : found) {
        changed += part.changed.size();
        after += part.after.size();
        m_bAfterKept = m_bAfterKept && part.known;
    }
    m_bAfterKept = m_bAfterKept && n == m_vIds.size();
    m_vChanged.reserve(changed);
    m_vChangedAt.reserve(changed);
    m_vAfter.reserve(after);
    for (const Found& part : found) {
        m_vChanged.insert(m_vChanged.end(), part.changed.begin(), part.changed.end());
        m_vChangedAt.insert(m_vChangedAt.end(), part.at.begin(), part.at.end());
        m_vAfter.insert(m_vAfter.end(), part.after.begin(), part.after.end());
    }
}

bool CQV_UndoActionItem_Mivo_LayerPlaces::FindObjects(CQV_MivoData* document,
                                                      std::vector<CQV_MivoObject*>& objects) const
{
    CQV_MivoObject* layer = FindObject(document, m_nLayerId);
    if (!layer)
        return false;
    objects = ObjectsInOrder(layer);
    if (objects.size() != m_vIds.size())
        return false;
    bool same = true;
    ForEachOf(objects, [&, k = size_t(0)](CQV_MivoObject* object) mutable {
        same = same && m_vIds[k++] == object->m_UniqueId;
    });
    return same;
}

void CQV_UndoActionItem_Mivo_LayerPlaces::Undo(CQV_MivoData* document, CQV_MivoUndoFormat&)
{
    // The layer holds the same objects in the same order again, or nothing is put back.
    std::vector<CQV_MivoObject*> objects;
    if (!FindObjects(document, objects))
        return;
    const double* at = m_vPlaces.data();
    ForEachOf(objects, [&](CQV_MivoObject* object) { RestorePlace(object, at); });
}

void CQV_UndoActionItem_Mivo_LayerPlaces::Redo(CQV_MivoData* document, CQV_MivoUndoFormat&)
{
    // The values the refresh gave, put back: mapping every shape's points again from
    // the matrices undo restored gives the points they still have.
    std::vector<CQV_MivoObject*> objects;
    if (m_bAfterKept && FindObjects(document, objects)) {
        const double* at = m_vAfter.data();
        const size_t n = m_vChangedAt.size();
        for (size_t i = 0; i < n; ++i) {
            if (i + kMivoPrefetchAhead < n)
                PrefetchPlace(objects[m_vChangedAt[i + kMivoPrefetchAhead]]);
            CQV_MivoObject* object = objects[m_vChangedAt[i]];
            RestorePlace(object, at);
            object->Invalidate();
        }
    } else if (CQV_MivoObject* layer = FindObject(document, m_nLayerId)) {
        layer->RefreshGeometry(0);
    }
}

void CQV_UndoActionItem_Mivo_LayerPlaces::WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat&)
{
    WriteItemStart(writer);
    UndoWriteLong(writer, "l", m_nLayerId);
    UndoWriteLong(writer, "n", static_cast<int64_t>(m_vIds.size()));
    writer.WriteText(" />\n");
}

CQV_UndoActionItem_Mivo* CQV_UndoActionItem_Mivo_LayerPlaces::CopyAsWritten(CQV_MivoUndoFormat&)
{
    auto* copy = new CQV_UndoActionItem_Mivo_LayerPlaces();
    copy->m_nPage = m_nPage;
    copy->m_nLayerId = m_nLayerId;
    copy->m_vIds = std::move(m_vIds);
    copy->m_vPlaces = std::move(m_vPlaces);
    copy->m_vChanged = std::move(m_vChanged);
    copy->m_vChangedAt = std::move(m_vChangedAt);
    copy->m_vAfter = std::move(m_vAfter);
    copy->m_bAfterKept = m_bAfterKept;
    return copy;
}

bool CQV_UndoActionItem_Mivo_LayerPlaces::ChangedObjectIds(std::vector<uint64_t>& ids) const
{
    if (m_nLayerId < 0)
        return false;
    ids.insert(ids.end(), m_vChanged.begin(), m_vChanged.end());
    return true;
}
