/*
 * Helpers shared by the object operations: they create groups, copy attributes by flag bits,
 * inspect outlines and remove objects from the tree. Deletion happens in two steps, first
 * unlinking from the parent and then freeing, so that no parent is left pointing at a dead child.
 * FolderToGroup builds on the others: it makes the group, copies attributes and then deletes the
 * folder.
 */
#include "app/operations/CQV_MivoObjectUtils_p.h"

#include <unordered_map>
#include <unordered_set>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoStroke.h"

namespace mivo_ops {

CQV_MivoObject* NewGroup() { return new CQV_MivoObjectGroup(); }

CQV_MivoObject* NewFolder() { return new CQV_MivoObjectGroupFolder(); }

void CopyAttributes(const CQV_MivoObject* source, CQV_MivoObject* target, int flags)
{
    if (!source || !target || source == target)
        return;
    // Either of the low two bits passes the whole flag word to the source's own copy routine. The
    // higher bits are handled here as well: 0x113 takes attributes, name, library, visibility and
    // lock, while 0x110 leaves the first part out.
    if (flags & 3)
        source->CopyAttributesTo(target, flags);
    if (flags & 0x10) {
        target->m_Name = source->m_Name;
        target->m_Library = source->m_Library;
    }
    if (flags & 0x100) {
        target->m_Visible = source->m_Visible;
        target->m_Locked = source->m_Locked;
    }
}

bool HasDashes(const CQV_MivoObject* object)
{
    // The count is tested before the first length is read. A pattern whose first length is zero
    // counts as undashed.
    return object && object->m_pLineStyle && object->m_pLineStyle->m_Count > 0 &&
           object->m_pLineStyle->m_Lengths[0] != 0.0;
}

bool HasCurves(const CQV_MivoObject* object)
{
    for (const CQV_MivoSubPath* sp : object->m_PathList.SubPaths())
        for (const CQV_MivoPoint* p : sp->m_Points)
            if (p->IsControlPoint())
                return true;
    // Children are searched only when the object's own points hold no control point; the first hit
    // ends the recursion.
    for (const CQV_MivoObject* c : object->m_Children)
        if (HasCurves(c))
            return true;
    return false;
}

void DeleteDetached(CQV_MivoObject* object)
{
    if (!object)
        return;
    if (object->m_pParent)
        object->RemoveFromParent();
    delete object;
}

void DeleteDetachedAll(const std::vector<CQV_MivoObject*>& objects)
{
    // Parents in the order their first child is listed.
    std::vector<CQV_MivoObject*> parents;
    // Grouping gives each parent a single RemoveChildren call. With a and c under P and b under Q,
    // the list a, b, c makes one call for P with a, c and then one for Q with b.
    std::unordered_map<CQV_MivoObject*, std::vector<CQV_MivoObject*>> byParent;
    for (CQV_MivoObject* o : objects) {
        if (!o || !o->m_pParent)
            continue;
        auto& list = byParent[o->m_pParent];
        if (list.empty())
            parents.push_back(o->m_pParent);
        list.push_back(o);
    }
    for (CQV_MivoObject* parent : parents)
        parent->RemoveChildren(byParent[parent], false);
    // The set lets an object that is listed twice be freed once. Objects without a parent skipped
    // the grouping but are freed here too.
    std::unordered_set<CQV_MivoObject*> deleted;
    for (CQV_MivoObject* o : objects)
        if (o && deleted.insert(o).second)
            delete o;
}

CQV_MivoObject* FolderToGroup(CQV_MivoObject* folder)
{
    if (!folder)
        return nullptr;
    CQV_MivoObject* group = nullptr;
    if (auto* f = dynamic_cast<CQV_MivoObjectGroupFolder*>(folder)) {
        group = f->ConvertToGroup();
    } else {
        group = NewGroup();
        // The child list shrinks with every removal, so the loop takes the front child until none
        // is left instead of iterating.
        while (!folder->m_Children.empty()) {
            CQV_MivoObject* child = folder->m_Children.front();
            folder->RemoveChild(child, false, nullptr);
            group->AddChild(child);
        }
    }
    // Must come before the folder is deleted, as the name, library, visibility and lock are read
    // from it.
    CopyAttributes(folder, group, 0x110);
    DeleteDetached(folder);
    return group;
}

CQV_MivoObject* FindPageRoot(CQV_MivoObject* object)
{
    // The search starts at the parent, so the object itself is never the answer, even when it is a
    // root.
    for (CQV_MivoObject* p = object ? object->m_pParent : nullptr; p; p = p->m_pParent)
        if (p->m_Type == kMivoTypeRoot)
            return p;
    return nullptr;
}

void AppendNumber(CQV_MivoObject* object, int64_t n)
{
    CQV_String suffix;
    suffix.Format(" (%lld)", static_cast<long long>(n));
    object->m_Name.Append(suffix);
}

}  // namespace mivo_ops
