#include "app/document/Mivo_GroupObjects.h"
#include "app/records/Mivo_HookLog.h"

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectPath.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/Mivo_PrefetchFields.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

Mivo_ConvertTextObjectFn g_MivoConvertTextObject = nullptr;

CQV_MivoObject* Mivo_GroupObjects(const std::vector<CQV_MivoObject*>& objects, int flags)
{
    if (objects.empty())
        return nullptr;
    CQV_MivoObject* group = (flags & 1) ? static_cast<CQV_MivoObject*>(new CQV_MivoObjectGroupPath())
                                        : static_cast<CQV_MivoObject*>(new CQV_MivoObjectGroup());
    // What the group cannot take leaves everything where it is, none detached and lost.
    // A text-on-path pair takes at most two, of which at most one a text on a path.
    int64_t texts = 0;
    for (CQV_MivoObject* o : objects) {
        bool fits = o && group->CanHoldChild(o);
        if (fits && (flags & 1) && o->m_Type == kMivoTypeText)
            fits = static_cast<CQV_MivoObjectGroupText*>(o)->m_TextKind == 2 && ++texts == 1;
        if (!fits || ((flags & 1) && objects.size() > 2)) {
            delete group;
            return nullptr;
        }
    }
    Mivo_FillGroup(group, objects);
    return group;
}

void Mivo_FillGroup(CQV_MivoObject* group, const std::vector<CQV_MivoObject*>& objects)
{
    if (!group || objects.empty())
        return;
    const CQV_Color colour = objects.back()->m_LayerColor;
    // Only a listed object with children can hold another: a set of every object cost a
    // node each on a large page.
    std::unordered_set<const CQV_MivoObject*> holders;
    for (const CQV_MivoObject* o : objects)
        if (o && !o->m_Children.empty())
            holders.insert(o);
    bool nested = false;
    if (!holders.empty())
        for (const CQV_MivoObject* o : objects)
            for (const CQV_MivoObject* p = o ? o->m_pParent : nullptr; p && !nested; p = p->m_pParent)
                nested = holders.count(p) > 0;
    if (nested) {
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            (*it)->RemoveFromParent();
    } else {
        // They leave a parent at a time, in one batch: one search of a long list per
        // object made grouping thousands of objects take millions of steps.
        Mivo_BoundsBatch batch;
        std::vector<std::pair<CQV_MivoObject*, std::vector<CQV_MivoObject*>>> byParent;
        std::unordered_map<const CQV_MivoObject*, size_t> at;
        const CQV_MivoObject* last = nullptr;
        size_t slot = 0;
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
            CQV_MivoObject* parent = (*it)->m_pParent;
            if (!parent)
                continue;
            if (parent != last) {
                last = parent;
                auto [entry, added] = at.try_emplace(parent, byParent.size());
                if (added)
                    byParent.emplace_back(parent, std::vector<CQV_MivoObject*>());
                slot = entry->second;
            }
            byParent[slot].second.push_back(*it);
        }
        for (auto& [parent, children] : byParent)
            Mivo_RemovePlacedChildren(parent, children);
    }
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        group->AddChild(*it);
    group->m_Name = "<group>";
    group->SetLayerColor(colour);
    group->UpdateBounds();
}

bool Mivo_UngroupObjects(const std::vector<CQV_MivoObject*>& objects)
{
    for (CQV_MivoObject* o : objects) {
        if (!o)
            continue;
        if (o->m_Type == kMivoTypeText) {
            // Plain and vertical texts are not taken apart into letters yet: they stay.
            const int kind = static_cast<CQV_MivoObjectGroupText*>(o)->m_TextKind;
            if ((kind == 2 || kind == 3) && !g_MivoConvertTextObject)
                Mivo_HookEmpty("text conversion");
            else if (kind == 2 || kind == 3)
                g_MivoConvertTextObject(o);  // replaces and deletes the text
            continue;
        }
        if (!o->IsContainer() || o->m_Type == kMivoTypeRoot)
            continue;
        if (!o->m_pParent) {
            o->RemoveChildren(std::vector<CQV_MivoObject*>(o->m_Children), false);
            delete o;
            continue;
        }
        delete Mivo_TakeGroupApart(o);
    }
    return true;
}

namespace {

// AddChild of each child in order, the next children's fields asked for meanwhile: they
// lie apart in memory, and tens of thousands of them otherwise wait on each in turn.
void AppendChildren(CQV_MivoObject* parent, const std::vector<CQV_MivoObject*>& children)
{
    parent->m_Children.reserve(parent->m_Children.size() + children.size());
    for (size_t k = 0; k < children.size(); ++k) {
        if (k + kMivoPrefetchAhead < children.size()) {
            const CQV_MivoObject* c = children[k + kMivoPrefetchAhead];
            Mivo_PrefetchFields(c, &c->m_Bounds, &c->m_NodeBounds, &c->m_LayerColor, &c->m_pPage, &c->m_pParent,
                                &c->m_Children, &c->m_pIdIndex);
        }
        parent->AddChild(children[k]);
    }
}

}  // namespace

CQV_MivoObject* Mivo_TakeGroupApart(CQV_MivoObject* group, bool placed)
{
    if (!group || !group->IsContainer() || group->m_Type == kMivoTypeRoot || group->m_Type == kMivoTypeText ||
        !group->m_pParent)
        return nullptr;
    CQV_MivoObject* parent = group->m_pParent;
    const std::vector<CQV_MivoObject*> children = group->m_Children;
    {
        // The children leave together and join the parent in one bounds batch: one at a
        // time moved the rest of the list up and measured the group again for each.
        Mivo_BoundsBatch batch;
        if (placed)
            Mivo_RemovePlacedChildren(group, children);
        else
            group->RemoveChildren(children, false);
        AppendChildren(parent, children);
    }
    group->RemoveFromParent();
    return group;
}

bool Mivo_PutGroupBack(CQV_MivoObject* group, CQV_MivoObject* parent, int64_t index,
                       const std::vector<CQV_MivoObject*>& children)
{
    if (!group || !parent || group->m_pParent || !group->m_Children.empty() || !parent->CanHoldChild(group))
        return false;
    for (const CQV_MivoObject* c : children)
        if (!c || c->m_pParent != parent || !group->CanHoldChild(c))
            return false;
    Mivo_BoundsBatch batch;
    const int64_t count = static_cast<int64_t>(parent->m_Children.size() - children.size());
    if (!parent->InsertChild(group, index >= 0 && index <= count ? index : count))
        return false;
    Mivo_RemovePlacedChildren(parent, children);
    AppendChildren(group, children);
    return true;
}

void Mivo_AppendNonNull(std::vector<CQV_MivoObject*>& destination, const std::vector<CQV_MivoObject*>& source)
{
    for (CQV_MivoObject* o : source)
        if (o)
            destination.push_back(o);
}
