#pragma once
// What one read or write of a project file carries along: the options, the document
// being read, and the references that resolve only after more of the file was read.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoSelection.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"

class CQV_MivoData;
class CQV_MivoObjectImage;

// One "select" of a page that waits for its object.
struct QV_MIVO_PENDING_SELECT {
    int64_t nId = 0;
    CQV_MivoObject* pObject = nullptr;
};

// What one image file name stands for while a file is read: the image objects that
// name it.
struct QV_MIVO_IMAGE_OBJECTS {
    CQV_Path m_Path;
    std::vector<CQV_MivoObjectImage*> m_Images;
};

class CQV_MivoVeskState {
public:
    // Load options.
    enum : uint32_t { kLoadSnapshot = 1, kLoadInsert = 4, kLoadReplaceEmptyPage = 0x20 };
    // Save options. Cached images: images refer to their store files (page and undo
    // files of this session) instead of carrying their bytes.
    enum : uint32_t { kSaveCachedImages = 2, kSaveBare = 0x10, kSaveImageReferences = 0x40 };

    // Takes the object that a group listed before its members were read.
    using Claim = std::function<void(CQV_MivoObject*)>;

    // A non-empty font name, once; true when it was new.
    bool AddFontName(const std::string& name)
    {
        return !name.empty() && m_FontNames.insert(name).second;
    }
    bool RegisterImageObject(const std::string& fileName, CQV_MivoObjectImage* image)
    {
        if (fileName.empty())
            return false;
        m_ImageObjects[fileName].m_Images.push_back(image);
        return true;
    }
    // Hands the object (or a layer folder's first child) to the group that claimed
    // its id; false when no group did, and the caller places the object itself.
    bool ClaimMember(CQV_MivoObject* object)
    {
        if (!object)
            return false;
        if (auto it = m_GroupClaims.find(object->m_UniqueId); it != m_GroupClaims.end()) {
            Claim claim = std::move(it->second);
            m_GroupClaims.erase(it);
            claim(object);
            return true;
        }
        if (object->m_Type != kMivoTypeFolder || object->m_Children.empty())
            return false;
        CQV_MivoObject* child = object->m_Children.front();
        auto it = m_GroupClaims.find(child->m_UniqueId);
        if (it == m_GroupClaims.end())
            return false;
        Claim claim = std::move(it->second);
        m_GroupClaims.erase(it);
        object->RemoveChild(child, false, nullptr);
        claim(child);
        return true;
    }
    void AddSelectedId(int64_t id)
    {
        m_Selection.push_back({id, nullptr});
        m_WaitingIds.insert(id);
    }
    // The object that the file gave this id (an inserted object keeps a fresh id of its
    // own, so the file's id is passed) fills the first record that waits for it.
    void BindSelectedObject(CQV_MivoObject* object, int64_t fileId)
    {
        auto waiting = m_WaitingIds.find(fileId);
        if (waiting == m_WaitingIds.end())
            return;
        for (QV_MIVO_PENDING_SELECT& entry : m_Selection) {
            if (!entry.pObject && entry.nId == fileId) {
                entry.pObject = object;
                break;
            }
        }
        m_WaitingIds.erase(waiting);
    }
    void BindSelectedObject(CQV_MivoObject* object)
    {
        if (object)
            BindSelectedObject(object, static_cast<int64_t>(object->m_UniqueId));
    }
    void ApplySelection(CQV_MivoSelection& selection)
    {
        selection.Clear();
        for (const QV_MIVO_PENDING_SELECT& entry : m_Selection)
            if (entry.pObject)
                selection.Add(entry.pObject, false, false);
        m_Selection.clear();
        m_WaitingIds.clear();
    }
    void ClearSelection()
    {
        m_Selection.clear();
        m_WaitingIds.clear();
    }
    // Forgets what one read collected, so the state can serve the next file: the
    // selection records, image entries, claims, font names, objects by id and the
    // file's path. Options, id maxima and the version stay.
    void Reset()
    {
        ClearSelection();
        m_ImageObjects.clear();
        m_GroupClaims.clear();
        m_FontNames.clear();
        m_ObjectsById.clear();
        m_RefusedPictures.clear();
        m_FilePath = CQV_Path();
    }

    long m_nVersionMajor = 0;
    long m_nVersionMinor = 0;
    uint32_t m_SaveFlags = 0;
    uint32_t m_LoadFlags = 0;
    CQV_MivoData* m_pDocument = nullptr;
    CQV_Path m_FilePath;
    int64_t m_MaxPageId = 0;
    int64_t m_MaxObjectId = 0;
    std::vector<QV_MIVO_PENDING_SELECT> m_Selection;
    std::multiset<int64_t> m_WaitingIds;
    std::map<uint64_t, Claim> m_GroupClaims;
    std::set<std::string> m_FontNames;
    std::map<std::string, QV_MIVO_IMAGE_OBJECTS> m_ImageObjects;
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
    // Pictures the file names outside the project's folder and the program's store:
    // they are not opened, and the user is told their names.
    std::vector<std::string> m_RefusedPictures;
    bool m_bWholeFile = false;
};

// The path of a picture the file names when it may be opened (inside the program's
// store or the project's folder); otherwise empty, and the name is noted in the state.
CQV_Path Mivo_VeskAllowedPicture(const CQV_Path& path, CQV_MivoVeskState& state);
// The path as a saved project names it: empty for a temporary folder's file unless
// the save is of this session's own files.
CQV_String Mivo_VeskSavedPath(const CQV_Path& path, const CQV_MivoVeskState& state);
