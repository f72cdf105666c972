#pragma once
// What one read or write of a project file carries along: the options, the document
// being read, and the references that resolve only after more of the file was read.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "toolkit/core/CQV_Path.h"

class CQV_MivoData;
class CQV_MivoObject;
class CQV_MivoObjectImage;

// One "select" of a page that waits for its object.
struct QV_MIVO_PENDING_SELECT {
    int64_t nId = 0;
    CQV_MivoObject* pObject = nullptr;
};

class CQV_MivoVeskState {
public:
    // Load options.
    enum : uint32_t { kLoadInsert = 4, kLoadReplaceEmptyPage = 0x20 };
    // Save options. Cached images: images refer to their store files (page and undo
    // files of this session) instead of carrying their bytes.
    enum : uint32_t { kSaveCachedImages = 2, kSaveBare = 0x10, kSaveImageReferences = 0x40 };

    // A non-empty font name, once; true when it was new.
    bool AddFontName(const std::string& name)
    {
        return !name.empty() && m_FontNames.insert(name).second;
    }
    void AddMissingImage(const std::string& fileName, CQV_MivoObjectImage* image)
    {
        m_MissingImages[fileName].push_back(image);
    }
    // Gives the object to the pending entries that wait for its id.
    void ResolveSelection(CQV_MivoObject* object, int64_t uniqueId)
    {
        for (QV_MIVO_PENDING_SELECT& entry : m_PendingSelection)
            if (!entry.pObject && entry.nId == uniqueId)
                entry.pObject = object;
    }

    long m_nVersionMajor = 0;
    long m_nVersionMinor = 0;
    uint32_t m_nSaveFlags = 0;
    uint32_t m_nLoadFlags = 0;
    CQV_MivoData* m_pDocument = nullptr;
    CQV_Path m_FilePath;
    int64_t m_nMaxPageId = 0;
    int64_t m_nMaxObjectId = 0;
    std::vector<QV_MIVO_PENDING_SELECT> m_PendingSelection;
    std::set<std::string> m_FontNames;
    std::map<std::string, std::vector<CQV_MivoObjectImage*>> m_MissingImages;
    std::map<int64_t, CQV_MivoObject*> m_ObjectsById;
    int m_nError = 0;
    // What a read could not take and the user is told of: objects nested beyond the
    // cap, a damaged file read as far as it goes (with the line of the damage), and
    // the version of the body element met (2 for "mivo2_data" ...).
    bool m_bTooDeep = false;
    bool m_bRecovered = false;
    long m_nDamageLine = 0;
    long m_nLostObjects = 0;
    int m_nBodyVersion = 0;
};
