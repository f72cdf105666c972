#pragma once
// Grouping and ungrouping lists of objects, as the group and ungroup commands do.

#include <vector>

#include "app/document/CQV_MivoObjectGroup.h"

// A new plain group of the objects, in the reverse of the list order, named "<group>"
// with the layer colour of the last object. Null for an empty list; flag bit 0 (a
// group-path) is answered with null until text-path groups exist.
inline CQV_MivoObject* Mivo_MakeGroup(const std::vector<CQV_MivoObject*>& objects, int flags)
{
    if (objects.empty() || (flags & 1))
        return nullptr;
    const CQV_Color colour = objects.back()->m_LayerColor;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        (*it)->RemoveFromParent();
    auto* group = new CQV_MivoObjectGroup();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        group->AddChild(*it);
    group->m_Name = "<group>";
    group->SetLayerColor(colour);
    group->UpdateBounds();
    return group;
}

// Every container of the list hands its children, in order, to its own parent and is
// deleted. Texts are taken apart by the text code, which does not exist yet: they stay.
inline bool Mivo_UngroupObjects(const std::vector<CQV_MivoObject*>& objects)
{
    for (CQV_MivoObject* o : objects) {
        if (!o || !o->IsContainer() || o->m_Type == kMivoTypeText || o->m_Type == kMivoTypeRoot)
            continue;
        CQV_MivoObject* parent = o->m_pParent;
        const std::vector<CQV_MivoObject*> children = o->m_Children;
        for (CQV_MivoObject* c : children) {
            c->RemoveFromParent();
            if (parent)
                parent->AddChild(c);
        }
        o->RemoveFromParent();
        delete o;
    }
    return true;
}
