// The undo item of Ungroup: the group's place and its children by id, and the emptied
// group itself while it is out of the page.

#include <utility>

#include "app/document/CQV_MivoAutoSave.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoXml_p.h"
#include "app/document/Mivo_GroupObjects.h"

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
    for (int64_t id : m_vChildIds) {
        CQV_MivoObject* child = FindObject(document, id);
        if (!child || child->m_pParent != parent)
            return;
        children.push_back(child);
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
    m_pGroup = Mivo_TakeGroupApart(group);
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
