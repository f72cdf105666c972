/*
 * Sorts the objects of a cut into groups by the name of their material preset, with one further
 * group for images and one for objects without a preset. Groups and their members are the same
 * item type: a group owns its member items, and each member points back to its group and to an
 * object it does not own. Build files the objects first and then gives the key objects to the
 * finished groups. When the preset of an item changes, Regroup takes it out through Detach and
 * files it again by its new name.
 */
#include "app/cutting/drivers/CQV_MivoCutByMaterialPreset.h"

#include <algorithm>
#include <strings.h>

#include "app/document/CQV_MivoObject.h"

using ITEM = CQV_MivoCutByMaterialPreset::CUT_MATERIAL_PRESET_ITEM;
using GROUPS = CQV_MivoCutByMaterialPreset::CUT_MATERIAL_PRESET_GROUPS;

namespace {
constexpr int32_t kColorLayerKeyCut = 5;
}

ITEM::~CUT_MATERIAL_PRESET_ITEM()
{
    for (ITEM* m : m_Members)
        delete m;
}

// Makes a fresh item on each call, so a key object has a separate member in each group. The member
// takes the object's own preset values, which may differ from the group's although the names
// match.
bool ITEM::AddMember(CQV_MivoObject* object)
{
    if (!object)
        return false;
    auto* member = new ITEM();
    member->m_pObject = object;
    member->m_pParent = this;
    CQV_MivoCutMaterialPreset own;
    if (!object->GetMaterialPreset(own))  // false: the object carries one
        member->CopyValues(own);
    m_Members.push_back(member);
    return true;
}

// Unlinks the item without deleting it; the caller owns it afterwards.
bool ITEM::RemoveMember(ITEM* item)
{
    if (!item)
        return false;
    auto it = std::find(m_Members.begin(), m_Members.end(), item);
    if (it == m_Members.end())
        return false;
    item->m_pParent = nullptr;
    m_Members.erase(it);
    return true;
}

// Passes the preset down to the members and their objects; null clears the item's name and is
// handed on to the objects. The item stays in its present group until Regroup is called.
void ITEM::ApplyPreset(const CQV_MivoCutMaterialPreset* preset)
{
    if (preset)
        CopyValues(*preset);
    else
        ClearName();
    if (m_pObject)
        m_pObject->SetMaterialPreset(preset);
    for (ITEM* m : m_Members)
        m->ApplyPreset(preset);
}

void ITEM::SetIncluded(bool included)
{
    m_bIncluded = included;
    for (ITEM* m : m_Members)
        m->SetIncluded(included);
}

// Goes one level deep and does not look at the include flags. Members come first, then the item's
// own object, if it has one.
void ITEM::CollectObjects(std::vector<CQV_MivoObject*>& out) const
{
    for (const ITEM* m : m_Members)
        if (m->m_pObject)
            out.push_back(m->m_pObject);
    if (m_pObject)
        out.push_back(m_pObject);
}

GROUPS::~CUT_MATERIAL_PRESET_GROUPS() { Clear(); }

bool GROUPS::AddObject(CQV_MivoObject* object)
{
    if (!object)
        return false;
    if (object->m_Type == kMivoTypeImage) {
        GetImageGroup()->AddMember(object);
        return true;
    }
    int32_t cutDraw = 0;
    object->GetCutDrawType(cutDraw);
    if (cutDraw == kColorLayerKeyCut) {
        m_KeyObjects.push_back(object);
        return true;
    }
    CQV_MivoCutMaterialPreset preset;
    if (object->GetMaterialPreset(preset)) {  // true: no preset
        if (!m_pDefaultGroup) {
            m_pDefaultGroup = new ITEM();
            InsertGroup(m_pDefaultGroup);
        }
        m_pDefaultGroup->AddMember(object);
        return true;
    }
    if (ITEM* group = FindGroup(preset)) {
        group->AddMember(object);
        return true;
    }
    auto* group = new ITEM();
    // The values are copied before InsertGroup because that sorts by the name.
    group->CopyValues(preset);
    group->AddMember(object);
    InsertGroup(group);
    return true;
}

bool GROUPS::Build(const std::vector<CQV_MivoObject*>& objects)
{
    for (CQV_MivoObject* o : objects)
        if (o)
            AddObject(o);
    // Comes last so that the key objects reach all groups, including those made by the final
    // objects of the list.
    DistributeKeyObjects(true);
    return true;
}

void GROUPS::DistributeKeyObjects(bool all)
{
    for (CQV_MivoObject* o : m_KeyObjects) {
        if (all) {
            for (ITEM* g : m_Groups)
                g->AddMember(o);
        } else if (!m_Groups.empty()) {
            m_Groups.front()->AddMember(o);
        }
    }
}

void GROUPS::Clear()
{
    for (ITEM* g : m_Groups)
        delete g;
    m_Groups.clear();
    m_KeyObjects.clear();
    // Both pointers lead into m_Groups and would otherwise refer to deleted items.
    m_pImageGroup = m_pDefaultGroup = nullptr;
}

// Counts members, not distinct objects: three plain objects in two groups and one distributed key
// object give 3 + 2 = 5.
int64_t GROUPS::GetObjectCount() const
{
    int64_t n = 0;
    for (const ITEM* g : m_Groups)
        n += static_cast<int64_t>(g->m_Members.size());
    return n;
}

void GROUPS::Flatten(std::vector<ITEM*>& out, bool groupsOnly) const
{
    out.clear();
    out.reserve(m_Groups.size());
    for (ITEM* g : m_Groups) {
        out.push_back(g);
        if (!groupsOnly)
            out.insert(out.end(), g->m_Members.begin(), g->m_Members.end());
    }
}

// A target outside the list is clamped, not refused. With three groups, moving 0 to 9 gives 8
// after the removal, clamped to 2, so the group ends up last; a negative target puts it first.
bool GROUPS::MoveGroup(int64_t from, int64_t to)
{
    if (from < 0 || from >= GetCount() || !m_Groups[static_cast<size_t>(from)])
        return false;
    if (to == from)
        return true;
    ITEM* g = m_Groups[static_cast<size_t>(from)];
    m_Groups.erase(m_Groups.begin() + from);
    int64_t at = to > from ? to - 1 : to;
    at = std::clamp<int64_t>(at, 0, GetCount());
    m_Groups.insert(m_Groups.begin() + at, g);
    return true;
}

// The name alone decides; other preset values are not compared, so a group keeps the values of the
// preset that founded it.
ITEM* GROUPS::FindGroup(const CQV_MivoCutMaterialPreset& preset) const
{
    for (ITEM* g : m_Groups)
        if (g->m_Name.IsEqual(preset.m_Name, true))
            return g;
    return nullptr;
}

// Inserts before the first group whose name is greater without regard to case: "paper" goes
// between "Card" and "Vinyl". A group with an equal name goes behind the existing one.
bool GROUPS::InsertGroup(ITEM* group)
{
    if (!group)
        return false;
    auto at = std::find_if(m_Groups.begin(), m_Groups.end(), [group](const ITEM* g) {
        return strcasecmp(g->m_Name.GetString(), group->m_Name.GetString()) > 0;
    });
    m_Groups.insert(at, group);
    return true;
}

// The item itself is not deleted and passes to the caller. A group that loses its last member is
// deleted, so a pointer to the old parent must not be used after this call.
bool GROUPS::Detach(ITEM* item)
{
    if (!item)
        return false;
    if (ITEM* parent = item->m_pParent) {
        if (!parent->RemoveMember(item))
            return false;
        auto it = std::find(m_Groups.begin(), m_Groups.end(), parent);
        if (parent->m_Members.empty() && it != m_Groups.end()) {
            m_Groups.erase(it);
            if (parent == m_pImageGroup)
                m_pImageGroup = nullptr;
            if (parent == m_pDefaultGroup)
                m_pDefaultGroup = nullptr;
            delete parent;
        }
        return true;
    }
    auto it = std::find(m_Groups.begin(), m_Groups.end(), item);
    if (it != m_Groups.end())
        m_Groups.erase(it);
    return true;
}

ITEM* GROUPS::Regroup(ITEM* item)
{
    if (!item)
        return nullptr;
    // Read before Detach, which sets the parent of a member to null.
    const bool member = item->m_pParent != nullptr;
    if (!Detach(item))
        return nullptr;
    // The search follows the removal, since a group still in the list would find itself.
    ITEM* target = FindGroup(*item);
    if (target) {
        if (member) {
            item->m_pParent = target;
            target->m_Members.push_back(item);
            return target;
        }
        // Merging a whole group: its members get the new parent and move to the target.
        for (ITEM* m : item->m_Members) {
            m->m_pParent = target;
            target->m_Members.push_back(m);
        }
        // The destructor deletes what is in m_Members, so the list is emptied before the old group
        // is deleted.
        item->m_Members.clear();
        if (item == m_pImageGroup)
            m_pImageGroup = nullptr;
        if (item == m_pDefaultGroup)
            m_pDefaultGroup = nullptr;
        delete item;
        return target;
    }
    // No group has this name yet. A member founds one with its own values, while a whole group
    // goes back into the list at the place its new name demands.
    if (member) {
        auto* group = new ITEM();
        group->CopyValues(*item);
        item->m_pParent = group;
        group->m_Members.push_back(item);
        InsertGroup(group);
        return group;
    }
    item->m_pParent = nullptr;
    InsertGroup(item);
    return item;
}

// Made on the first demand, and again after Detach has deleted an emptied one and reset the
// pointer.
ITEM* GROUPS::GetImageGroup()
{
    if (!m_pImageGroup) {
        m_pImageGroup = new ITEM();
        InsertGroup(m_pImageGroup);
    }
    return m_pImageGroup;
}
