#pragma once
// The picture importers of the process, one registry per owner (null = the
// application): prototypes in registration order and two maps from file types.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/core/CQV_Path.h"
// Complete here: the registry owns its prototypes, whatever file includes it.
#include "toolkit/graphics/CQV_MediaImporter.h"

// A file type: the extensions (without the dot) that name it.
class CQV_MediaFileTypeKey {
public:
    CQV_MediaFileTypeKey() = default;
    CQV_MediaFileTypeKey(std::initializer_list<const char*> extensions);
    void AddExtension(const char* pExtension);
    // Any extension of the one equals any of the other, ignoring case.
    bool Matches(const CQV_MediaFileTypeKey& other) const;
    const std::vector<std::string>& GetExtensions() const { return m_Extensions; }

private:
    std::vector<std::string> m_Extensions;
};

class CQV_MediaImporterManager {
public:
    explicit CQV_MediaImporterManager(const void* owner) : m_pOwner(owner) {}
    ~CQV_MediaImporterManager();
    CQV_MediaImporterManager(const CQV_MediaImporterManager&) = delete;
    CQV_MediaImporterManager& operator=(const CQV_MediaImporterManager&) = delete;

    bool AddImporter(CQV_MediaImporter* pPrototype);
    bool MapFileType(const CQV_MediaFileTypeKey& key, CQV_MediaImporter* pPrototype, int map);
    // With copy a new importer the caller deletes, else the registered prototype.
    CQV_MediaImporter* FindImporter(const CQV_Path& path, bool copy, int map) const;

    const void* GetOwner() const { return m_pOwner; }
    size_t GetImporterCount() const { return m_Prototypes.size(); }

private:
    std::vector<std::unique_ptr<CQV_MediaImporter>> m_Prototypes;
    const void* m_pOwner;
    std::vector<std::pair<CQV_MediaFileTypeKey, CQV_MediaImporter*>> m_Maps[2];
};

CQV_MediaImporterManager* Mivo_CreateImporterRegistry(const void* owner);
CQV_MediaImporterManager* Mivo_GetImporterRegistry(const void* owner);
bool Mivo_RemoveImporterRegistry(const void* owner);
void Mivo_ClearImporterRegistries();
// Registers the program's picture importers (PNG, JPEG, GIF, TIFF, BMP) in both maps.
void Mivo_RegisterImageImporters(CQV_MediaImporterManager* pManager);
