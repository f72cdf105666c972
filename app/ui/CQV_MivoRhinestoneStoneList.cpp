/*
 * Fills lists of stones from the SVG files of a folder and keeps the lists in one registry shared
 * by the whole process, keyed by an owner pointer. Each imported object passes to a new stone and
 * the stone to its list, so what the lookups return is borrowed and ends with the stone. The free
 * functions at the end are thin entries to that registry.
 */
#include "app/ui/CQV_MivoRhinestoneStoneList.h"

#include <strings.h>

#include <cstring>

#include "app/files/CQV_MivoObjectImporterSvg.h"
#include "app/ui/MivoOwnerRegistry_p.h"

// Adds to what the list already holds: loading the same folder twice gives its stones twice.
bool CQV_MivoRhinestoneStoneList::LoadFolder(const CQV_Path& folder)
{
    CQV_PathList files;
    folder.GetChildPaths(&files);
    for (long i = 0; i < files.GetCount(); ++i) {
        const CQV_Path& file = *files.GetAt(i);
        // The comparison ignores case, so an extension of SVG counts like svg.
        if (strcasecmp(file.GetExtension(false).c_str(), "svg") != 0)
            continue;
        CQV_MivoObjectImporterSvg importer;
        CQV_MivoObject* object = importer.ImportFile(file, 0);
        if (!object)
            continue;
        // A child 0 without a child 1 means exactly one child; an object with none, or with two or
        // more, becomes the stone as it was imported.
        CQV_MivoObject* only = object->GetChild(0);
        if (only && !object->GetChild(1)) {
            // A group around one shape: the shape itself, placed as the group placed it.
            double m[9];
            // The transform and the name come from the group, and the shape must be detached from
            // it, so the group is deleted last.
            object->GetTransform(m);
            object->RemoveChild(only, false, nullptr);
            only->ApplyParentTransform(m);
            only->SetName(object->m_Library);
            delete object;
            object = only;
        }
        Add(new CQV_MivoRhinestoneStone(object));
    }
    return true;
}

bool CQV_MivoRhinestoneStoneList::Add(CQV_MivoRhinestoneStone* pStone)
{
    if (!pStone)
        return false;
    // The list takes ownership here. Adding the same pointer twice would make two owners delete
    // it.
    m_Stones.emplace_back(pStone);
    return true;
}

bool CQV_MivoRhinestoneStoneList::Remove(CQV_MivoRhinestoneStone* pStone)
{
    const int64_t index = IndexOf(pStone);
    if (index < 0)
        return false;
    // Erasing deletes the stone, so pStone dangles afterwards, and the later stones move down one
    // index.
    m_Stones.erase(m_Stones.begin() + index);
    return true;
}

CQV_MivoRhinestoneStone* CQV_MivoRhinestoneStoneList::GetAt(int64_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_Stones.size())
        return nullptr;
    return m_Stones[static_cast<size_t>(index)].get();
}

CQV_MivoRhinestoneStone* CQV_MivoRhinestoneStoneList::FindByName(const char* pName) const
{
    if (!pName)
        return nullptr;
    // The match is case-sensitive, and of several stones with one name the first in list order is
    // returned.
    for (const auto& stone : m_Stones)
        if (stone->GetObject() && std::strcmp(stone->GetObject()->m_Name.GetString(), pName) == 0)
            return stone.get();
    return nullptr;
}

int64_t CQV_MivoRhinestoneStoneList::IndexOf(const CQV_MivoRhinestoneStone* pStone) const
{
    for (size_t i = 0; i < m_Stones.size(); ++i)
        if (m_Stones[i].get() == pStone)
            return static_cast<int64_t>(i);
    return -1;
}

namespace {
MivoOwnerRegistry<CQV_MivoRhinestoneStoneList>& StoneRegistries()
{
    // Made on first use and never deleted, so no static destructor tears it down at exit while
    // other code may still ask for a list.
    static auto* registry = new MivoOwnerRegistry<CQV_MivoRhinestoneStoneList>();
    return *registry;
}
} // namespace

CQV_MivoRhinestoneStoneList* CQV_MivoRhinestoneStoneList::Find(const void* owner)
{
    return StoneRegistries().Find(owner);
}

CQV_MivoRhinestoneStoneList* Mivo_CreateStoneList(const void* owner)
{
    return StoneRegistries().Create(owner);
}

CQV_MivoRhinestoneStoneList* Mivo_GetStoneList(const void* owner)
{
    return StoneRegistries().Find(owner);
}

bool Mivo_RemoveStoneList(const void* owner)
{
    return StoneRegistries().Remove(owner);
}

void Mivo_ClearStoneLists()
{
    StoneRegistries().Clear();
}
