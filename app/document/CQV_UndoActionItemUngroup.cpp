// The undo items of Ungroup: the group's place and its children by id, and the emptied
// group itself while it is out of the page; the matrices of the layer before its
// refresh.

#include <algorithm>
#include <array>
#include <utility>

#include "app/document/CQV_MivoAutoSave.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoXml_p.h"
#include "app/document/Mivo_GroupObjects.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

int64_t Mivo_UndoPageIdOf(const CQV_MivoObject* object);

CQV_UndoActionItem_Mivo_Ungroup::CQV_UndoActionItem_Mivo_Ungroup(CQV_MivoObject* group)
    : CQV_UndoActionItem_Mivo(kUngroup)
{
    if (!group)
        return;
    m_nPage = Mivo_UndoPageIdOf(group);
    m_nGroupId = static_cast<int64_t>(group->m_UniqueId);
    if (group->m_pParent) {
        m_nParent = static_cast<int64_t>(group->m_pParent->m_UniqueId);
        m_nIndex = group->m_pParent->IndexOf(group);
    }
    m_vChildIds.reserve(group->m_Children.size());
    for (const CQV_MivoObject* child : group->m_Children)
        m_vChildIds.push_back(static_cast<int64_t>(child->m_UniqueId));
}

CQV_UndoActionItem_Mivo_Ungroup::~CQV_UndoActionItem_Mivo_Ungroup()
{
    if (m_pGroup && !m_pGroup->m_pParent)
        delete m_pGroup;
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

void CQV_UndoActionItem_Mivo_Ungroup::WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat&)
{
    WriteItemStart(writer);
    UndoWriteLong(writer, "g", m_nGroupId);
    UndoWriteLong(writer, "p", m_nParent);
    UndoWriteLong(writer, "i", m_nIndex);
    UndoWriteLong(writer, "n", static_cast<int64_t>(m_vChildIds.size()));
    writer.WriteText(" />\n");
}

CQV_UndoActionItem_Mivo* CQV_UndoActionItem_Mivo_Ungroup::CopyAsWritten(CQV_MivoUndoFormat&)
{
    // The copy is what the action keeps: the group goes with it.
    auto* copy = new CQV_UndoActionItem_Mivo_Ungroup();
    copy->m_nPage = m_nPage;
    copy->m_nGroupId = m_nGroupId;
    copy->m_nParent = m_nParent;
    copy->m_nIndex = m_nIndex;
    copy->m_vChildIds = std::move(m_vChildIds);
    copy->m_pGroup = std::exchange(m_pGroup, nullptr);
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

// ---------------------------------------------------------------- a layer's matrices

namespace {

// The layer, then each of its descendants, parents before their children.
template <typename Visit>
void ForEachInOrder(CQV_MivoObject* layer, Visit&& visit)
{
    std::vector<CQV_MivoObject*> pending{layer};
    while (!pending.empty()) {
        CQV_MivoObject* object = pending.back();
        pending.pop_back();
        visit(object);
        for (size_t k = object->m_Children.size(); k-- > 0;)
            pending.push_back(object->m_Children[k]);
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
    ForEachInOrder(layer, [&](CQV_MivoObject* object) {
        m_vIds.push_back(object->m_UniqueId);
        AppendPlace(object, m_vPlaces);
    });
}

void CQV_UndoActionItem_Mivo_LayerPlaces::NoteChanged(CQV_MivoObject* layer)
{
    m_vChanged.clear();
    m_vChangedAt.clear();
    m_vAfter.clear();
    m_bAfterKept = true;
    size_t k = 0, at = 0;
    std::vector<double> now;
    ForEachInOrder(layer, [&](CQV_MivoObject* object) {
        now.clear();
        AppendPlace(object, now);
        const bool known = k < m_vIds.size() && m_vIds[k] == object->m_UniqueId;
        const bool same = known && at + now.size() <= m_vPlaces.size() &&
                          std::equal(now.begin(), now.end(), m_vPlaces.begin() + static_cast<std::ptrdiff_t>(at));
        m_bAfterKept = m_bAfterKept && known;
        if (!same) {
            m_vChanged.push_back(object->m_UniqueId);
            m_vChangedAt.push_back(k);
            m_vAfter.insert(m_vAfter.end(), now.begin(), now.end());
        }
        ++k;
        at += now.size();
    });
    m_bAfterKept = m_bAfterKept && k == m_vIds.size();
}

bool CQV_UndoActionItem_Mivo_LayerPlaces::FindObjects(CQV_MivoData* document,
                                                      std::vector<CQV_MivoObject*>& objects) const
{
    CQV_MivoObject* layer = FindObject(document, m_nLayerId);
    if (!layer)
        return false;
    objects.reserve(m_vIds.size());
    bool same = true;
    ForEachInOrder(layer, [&](CQV_MivoObject* object) {
        same = same && objects.size() < m_vIds.size() && m_vIds[objects.size()] == object->m_UniqueId;
        objects.push_back(object);
    });
    return same && objects.size() == m_vIds.size();
}

void CQV_UndoActionItem_Mivo_LayerPlaces::Undo(CQV_MivoData* document, CQV_MivoUndoFormat&)
{
    // The layer holds the same objects in the same order again, or nothing is put back.
    std::vector<CQV_MivoObject*> objects;
    if (!FindObjects(document, objects))
        return;
    const double* at = m_vPlaces.data();
    for (CQV_MivoObject* object : objects)
        RestorePlace(object, at);
}

void CQV_UndoActionItem_Mivo_LayerPlaces::Redo(CQV_MivoData* document, CQV_MivoUndoFormat&)
{
    // The values the refresh gave, put back: mapping every shape's points again from
    // the matrices undo restored gives the points they still have.
    std::vector<CQV_MivoObject*> objects;
    if (m_bAfterKept && FindObjects(document, objects)) {
        const double* at = m_vAfter.data();
        for (size_t k : m_vChangedAt) {
            RestorePlace(objects[k], at);
            objects[k]->Invalidate();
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
