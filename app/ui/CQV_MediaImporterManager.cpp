/*
 * Picks the importer for a picture file, first by its extension and then by asking the importers
 * themselves. Each manager owns its prototypes through m_Prototypes, while m_Maps holds plain
 * pointers to the same objects, so a mapped prototype must also be added for the manager to delete
 * it. The free functions keep the managers, looked up by owner, in a single process-wide registry.
 */
#include "app/ui/CQV_MediaImporterManager.h"

#include <strings.h>

#include "app/ui/effects/MivoOwnerRegistry_p.h"
#include "toolkit/graphics/CQV_MediaImporter.h"

CQV_MediaFileTypeKey::CQV_MediaFileTypeKey(std::initializer_list<const char*> extensions)
{
    for (const char* extension : extensions)
        AddExtension(extension);
}

void CQV_MediaFileTypeKey::AddExtension(const char* pExtension)
{
    // Null and empty extensions are dropped, so a key built from an empty extension alone matches
    // nothing.
    if (pExtension && *pExtension)
        m_Extensions.emplace_back(pExtension);
}

bool CQV_MediaFileTypeKey::Matches(const CQV_MediaFileTypeKey& other) const
{
    for (const auto& mine : m_Extensions)
        for (const auto& theirs : other.m_Extensions)
            if (strcasecmp(mine.c_str(), theirs.c_str()) == 0)
                return true;
    return false;
}

CQV_MediaImporterManager::~CQV_MediaImporterManager() = default;

bool CQV_MediaImporterManager::AddImporter(CQV_MediaImporter* pPrototype)
{
    if (!pPrototype)
        return false;
    m_Prototypes.emplace_back(pPrototype);
    return true;
}

bool CQV_MediaImporterManager::MapFileType(const CQV_MediaFileTypeKey& key, CQV_MediaImporter* pPrototype, int map)
{
    if (!pPrototype)
        return false;
    // Only 0 and 1 index the two-element array; other values store no mapping.
    if (map == 0 || map == 1)
        m_Maps[map].emplace_back(key, pPrototype);
    return true;
}

// The first mapping that matches wins, so for an extension mapped twice the earlier registration
// is used. A map other than 0 or 1 goes straight to the CanImport search, which asks the
// prototypes in the order they were added.
CQV_MediaImporter* CQV_MediaImporterManager::FindImporter(const CQV_Path& path, bool copy, int map) const
{
    CQV_MediaFileTypeKey key;
    key.AddExtension(path.GetExtension(false).c_str());
    CQV_MediaImporter* found = nullptr;
    if (map == 0 || map == 1)
        for (const auto& [mapped, prototype] : m_Maps[map])
            if (mapped.Matches(key)) {
                found = prototype;
                break;
            }
    if (!found)
        for (const auto& prototype : m_Prototypes)
            if (prototype->CanImport(path)) {
                found = prototype.get();
                break;
            }
    if (!found)
        return nullptr;
    return copy ? found->CreateInstance() : found;
}

namespace {
MivoOwnerRegistry<CQV_MediaImporterManager>& ImporterRegistries()
{
    // Never deleted, so the registry is still there for calls made while other static objects are
    // being destroyed.
    static auto* registry = new MivoOwnerRegistry<CQV_MediaImporterManager>();
    return *registry;
}
} // namespace

CQV_MediaImporterManager* Mivo_CreateImporterRegistry(const void* owner)
{
    return ImporterRegistries().Create(owner);
}

CQV_MediaImporterManager* Mivo_GetImporterRegistry(const void* owner)
{
    return ImporterRegistries().Find(owner);
}

bool Mivo_RemoveImporterRegistry(const void* owner)
{
    return ImporterRegistries().Remove(owner);
}

void Mivo_ClearImporterRegistries()
{
    ImporterRegistries().Clear();
}

void Mivo_RegisterImageImporters(CQV_MediaImporterManager* pManager)
{
    if (!pManager)
        return;
    const auto add = [pManager](CQV_MediaImporter* pImporter, CQV_MediaFileTypeKey key) {
        pManager->MapFileType(key, pImporter, 0);
        pManager->MapFileType(key, pImporter, 1);
        // AddImporter takes ownership; the two maps only borrow the pointer.
        pManager->AddImporter(pImporter);
    };
    add(new CQV_MediaImporterPng(), {"png"});
    add(new CQV_MediaImporterJpg(), {"jpg", "jpeg"});
    add(new CQV_MediaImporterGif(), {"gif"});
    add(new CQV_MediaImporterTiff(), {"tif", "tiff"});
    add(new CQV_MediaImporterBmp(), {"bmp"});
}
