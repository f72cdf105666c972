#pragma once
// A folder node of the library's file tree. The least the workspace needs: a named
// node that owns its sub-folders; the workspace keeps one empty root.

#include <memory>
#include <vector>

#include "toolkit/core/CQV_String.h"

class CQV_MivoFileEntryFolder {
public:
    CQV_MivoFileEntryFolder() = default;
    explicit CQV_MivoFileEntryFolder(const CQV_String& name) : m_Name(name) {}
    CQV_MivoFileEntryFolder(const CQV_MivoFileEntryFolder&) = delete;
    CQV_MivoFileEntryFolder& operator=(const CQV_MivoFileEntryFolder&) = delete;

    CQV_MivoFileEntryFolder* AddFolder(const CQV_String& name)
    {
        m_Folders.push_back(std::make_unique<CQV_MivoFileEntryFolder>(name));
        return m_Folders.back().get();
    }
    size_t GetFolderCount() const { return m_Folders.size(); }

    CQV_String m_Name;
    std::vector<std::unique_ptr<CQV_MivoFileEntryFolder>> m_Folders;
};
