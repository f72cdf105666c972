/*
 * Holds the stone templates of the rhinestone effect in lists, and keeps those lists in one
 * process-wide collection keyed by owner. A stone owns its picture and is found by position, by
 * pointer or by the picture's name. Stones that leave a list are handed to Mivo_KeepUntilExit
 * instead of being deleted here, because settings elsewhere may still point at them. Lists are
 * made by Mivo_CreateStoneList, or on first use by Get for the null owner.
 */
#include "app/document/CQV_MivoRhinestoneStoneList.h"

#include <algorithm>
#include <memory>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoOwnerRegistry_p.h"

CQV_MivoRhinestoneStone::~CQV_MivoRhinestoneStone() { delete m_pObject; }

CQV_MivoRhinestoneStoneList::~CQV_MivoRhinestoneStoneList() { Clear(); }

bool CQV_MivoRhinestoneStoneList::Add(CQV_MivoRhinestoneStone* pStone)
{
    if (!pStone)
        return false;
    m_Stones.push_back(pStone);
    return true;
}

CQV_MivoRhinestoneStone* CQV_MivoRhinestoneStoneList::AddPicture(CQV_MivoObject* picture)
{
    if (!picture)
        return nullptr;
    auto* stone = new CQV_MivoRhinestoneStone(picture);
    m_Stones.push_back(stone);
    return stone;
}

// The stone is looked up by address alone, so an unknown pointer is not followed and simply gives
// false.
bool CQV_MivoRhinestoneStoneList::Remove(CQV_MivoRhinestoneStone* pStone)
{
    const int64_t index = IndexOf(pStone);
    if (index < 0)
        return false;
    Mivo_KeepUntilExit(m_Stones[static_cast<size_t>(index)]);
    m_Stones.erase(m_Stones.begin() + index);
    return true;
}

CQV_MivoRhinestoneStone* CQV_MivoRhinestoneStoneList::GetAt(int64_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_Stones.size())
        return nullptr;
    return m_Stones[static_cast<size_t>(index)];
}

CQV_MivoRhinestoneStone* CQV_MivoRhinestoneStoneList::FindByName(const char* pName) const
{
    if (!pName)
        return nullptr;
    // Stones without a picture have no name and are passed over; of several with the same name the
    // first is answered.
    for (CQV_MivoRhinestoneStone* stone : m_Stones)
        if (stone->m_pObject && stone->m_pObject->m_Name.IsEqual(pName))
            return stone;
    return nullptr;
}

void CQV_MivoRhinestoneStoneList::DrawItem(const CQV_MivoRhinestoneStone* pStone, CQV_MivoGfxContext& context,
                                           const CQV_Rect<long>& rect) const
{
    if (!pStone || !pStone->m_pObject)
        return;
    // Flags 6 (fill, group content); the fitted drawing adds the stroke.
    pStone->m_pObject->DrawInRect(context, rect, 0, 0, 6);
}

int64_t CQV_MivoRhinestoneStoneList::IndexOf(const CQV_MivoRhinestoneStone* pStone) const
{
    const auto it = std::find(m_Stones.begin(), m_Stones.end(), pStone);
    return it == m_Stones.end() ? -1 : static_cast<int64_t>(it - m_Stones.begin());
}

void CQV_MivoRhinestoneStoneList::Clear()
{
    // Rhinestone settings of live objects point at the stones.
    for (CQV_MivoRhinestoneStone* stone : m_Stones)
        Mivo_KeepUntilExit(stone);
    m_Stones.clear();
}

namespace {

// At most one list per owner, in creation order.
std::vector<std::unique_ptr<CQV_MivoRhinestoneStoneList>>& StoneLists()
{
    // Allocated on first use and not destroyed at exit, so code running during shutdown can still
    // reach the lists.
    static auto* lists = new std::vector<std::unique_ptr<CQV_MivoRhinestoneStoneList>>();
    return *lists;
}

} // namespace

CQV_MivoRhinestoneStoneList* CQV_MivoRhinestoneStoneList::Find(const void* owner)
{
    for (const auto& list : StoneLists())
        if (list->GetOwner() == owner)
            return list.get();
    return nullptr;
}

CQV_MivoRhinestoneStoneList& CQV_MivoRhinestoneStoneList::Get()
{
    if (CQV_MivoRhinestoneStoneList* list = Find(nullptr))
        return *list;
    // Creation answers null only when the owner already has a list, which the lookup above has
    // just ruled out.
    return *Mivo_CreateStoneList(nullptr);
}

CQV_MivoRhinestoneStoneList* Mivo_CreateStoneList(const void* owner)
{
    if (CQV_MivoRhinestoneStoneList::Find(owner))
        return nullptr;
    // The collection holds pointers, so a list keeps its address when the vector grows and callers
    // may hold on to it until the list is removed.
    StoneLists().push_back(std::make_unique<CQV_MivoRhinestoneStoneList>(owner));
    return StoneLists().back().get();
}

CQV_MivoRhinestoneStoneList* Mivo_GetStoneList(const void* owner)
{
    return CQV_MivoRhinestoneStoneList::Find(owner);
}

bool Mivo_RemoveStoneList(const void* owner)
{
    auto& lists = StoneLists();
    for (auto it = lists.begin(); it != lists.end(); ++it)
        if ((*it)->GetOwner() == owner) {
            // Erasing destroys the list, whose destructor runs Clear. The iterator is invalid
            // afterwards, hence the immediate return.
            lists.erase(it);
            return true;
        }
    return false;
}

void Mivo_ClearStoneLists()
{
    StoneLists().clear();
}

// The vector is a snapshot of borrowed pointers; each is good until its list is removed.
std::vector<CQV_MivoRhinestoneStoneList*> Mivo_GetAllStoneLists()
{
    std::vector<CQV_MivoRhinestoneStoneList*> lists;
    for (const auto& list : StoneLists())
        lists.push_back(list.get());
    return lists;
}
