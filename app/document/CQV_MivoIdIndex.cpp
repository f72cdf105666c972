#include "app/document/CQV_MivoIdIndex.h"

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGroup.h"

#include <vector>

CQV_MivoIdIndex::~CQV_MivoIdIndex() { Clear(); }

void CQV_MivoIdIndex::Clear()
{
    for (auto& [id, object] : m_Objects)
        if (object && object->m_pIdIndex == this)
            object->m_pIdIndex = nullptr;
    m_Objects.clear();
    m_bBuilt = false;
}

void CQV_MivoIdIndex::Forget(CQV_MivoObject* object)
{
    if (object && object->m_pIdIndex)
        object->m_pIdIndex->Drop(object);
}

void CQV_MivoIdIndex::Drop(CQV_MivoObject* object)
{
    auto it = m_Objects.find(object->m_IdIndexKey);
    if (it != m_Objects.end() && it->second == object)
        m_Objects.erase(it);
    object->m_pIdIndex = nullptr;
}

bool CQV_MivoIdIndex::IsBelow(const CQV_MivoObject* object, const CQV_MivoObject* root)
{
    for (const CQV_MivoObject* p = object->m_pParent; p; p = p->m_pParent)
        if (p == root)
            return true;
    return false;
}

void CQV_MivoIdIndex::Add(const CQV_MivoObject* root, CQV_MivoObject* object)
{
    // An object moved within the page keeps its entry: dropping and adding it again
    // cost two hash updates and an allocation for each child a group took or gave back.
    if (object->m_pIdIndex == this && object->m_IdIndexKey == object->m_UniqueId) {
        auto held = m_Objects.find(object->m_UniqueId);
        if (held != m_Objects.end() && held->second == object)
            return;
    }
    if (object->m_pIdIndex)
        object->m_pIdIndex->Drop(object);
    auto [it, added] = m_Objects.try_emplace(object->m_UniqueId, object);
    if (!added && it->second != object) {
        CQV_MivoObject* held = it->second;
        if (held && (held->m_UniqueId != object->m_UniqueId || !IsBelow(held, root))) {
            // A stale entry gives way.
            held->m_pIdIndex = nullptr;
            it->second = object;
        } else {
            // Two objects of the page share the id: only a walk knows which comes first.
            if (held)
                held->m_pIdIndex = nullptr;
            it->second = nullptr;
            return;
        }
    }
    object->m_pIdIndex = this;
    object->m_IdIndexKey = object->m_UniqueId;
}

// Depth first, as a walk meets them: of two objects with one id the first is met first.
void CQV_MivoIdIndex::AddSubtree(const CQV_MivoObject* root, CQV_MivoObject* subtree)
{
    // A leaf needs no list of what is left to visit: tens of thousands of shapes put on
    // a page one by one each made and freed one.
    if (subtree->m_Children.empty()) {
        Add(root, subtree);
        return;
    }
    std::vector<CQV_MivoObject*> stack{subtree};
    while (!stack.empty()) {
        CQV_MivoObject* object = stack.back();
        stack.pop_back();
        Add(root, object);
        stack.insert(stack.end(), object->m_Children.rbegin(), object->m_Children.rend());
    }
}

void CQV_MivoIdIndex::Rebuild(const CQV_MivoObject* root)
{
    Clear();
    for (CQV_MivoObject* child : root->m_Children)
        AddSubtree(root, child);
    m_bBuilt = true;
}

void CQV_MivoIdIndex::NoteInserted(const CQV_MivoObject* root, CQV_MivoObject* subtree)
{
    if (m_bBuilt && root && subtree && IsBelow(subtree, root))
        AddSubtree(root, subtree);
}

CQV_MivoObject* CQV_MivoIdIndex::Find(const CQV_MivoObject* root, uint64_t id)
{
    if (!root)
        return nullptr;
    auto it = m_Objects.find(id);
    if (it != m_Objects.end()) {
        CQV_MivoObject* object = it->second;
        if (!object)
            return Mivo_FindById(root, id);
        if (object->m_UniqueId == id && IsBelow(object, root))
            return object;
    }
    if (!m_bBuilt) {
        Rebuild(root);
        it = m_Objects.find(id);
        if (it == m_Objects.end())
            return nullptr;
        return it->second ? it->second : Mivo_FindById(root, id);
    }
    // Put on the page some way that did not note it, or not there at all: walk as
    // before, and remember what the walk found.
    CQV_MivoObject* found = Mivo_FindById(root, id);
    if (found)
        Add(root, found);
    return found;
}
