#include "app/document/Mivo_GroupObjects.h"
#include "app/records/Mivo_HookLog.h"

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectPath.h"
#include "app/document/CQV_MivoObjectText.h"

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
    const CQV_Color colour = objects.back()->m_LayerColor;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        (*it)->RemoveFromParent();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        group->AddChild(*it);
    group->m_Name = "<group>";
    group->SetLayerColor(colour);
    group->UpdateBounds();
    return group;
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
        CQV_MivoObject* parent = o->m_pParent;
        const std::vector<CQV_MivoObject*> children = o->m_Children;
        // The children leave together and join the parent in one bounds batch: one at a
        // time moved the rest of the list up and measured the group again for each.
        o->RemoveChildren(children, false);
        if (parent) {
            Mivo_BoundsBatch batch;
            for (CQV_MivoObject* c : children)
                parent->AddChild(c);
        }
        o->RemoveFromParent();
        delete o;
    }
    return true;
}

void Mivo_AppendNonNull(std::vector<CQV_MivoObject*>& destination, const std::vector<CQV_MivoObject*>& source)
{
    for (CQV_MivoObject* o : source)
        if (o)
            destination.push_back(o);
}
