#pragma once
// The five local libraries of the library window: designs, fonts, projects,
// patterns and mats. The least the workspace needs: each is constructed with the
// workspace, knows its kind and loads at start-up.

#include <cstdint>

class CQV_MivoWorkspaceUI;

class CQV_MivoMyLibraryManager {
public:
    enum Kind : int64_t { kMyLibrary = 0, kFonts = 1, kProjects = 2, kPatterns = 3, kCanvas = 4 };

    CQV_MivoMyLibraryManager(CQV_MivoWorkspaceUI* pWorkspace, Kind kind) : m_pWorkspace(pWorkspace), m_nKind(kind) {}
    CQV_MivoMyLibraryManager(const CQV_MivoMyLibraryManager&) = delete;
    CQV_MivoMyLibraryManager& operator=(const CQV_MivoMyLibraryManager&) = delete;
    virtual ~CQV_MivoMyLibraryManager() = default;

    virtual bool Load() { return true; }
    Kind GetKind() const { return m_nKind; }

    CQV_MivoWorkspaceUI* m_pWorkspace;

private:
    Kind m_nKind;
};

class CQV_MivoMyLibraryManager_MyLibrary : public CQV_MivoMyLibraryManager {
public:
    explicit CQV_MivoMyLibraryManager_MyLibrary(CQV_MivoWorkspaceUI* pWorkspace)
        : CQV_MivoMyLibraryManager(pWorkspace, kMyLibrary)
    {
    }
};

class CQV_MivoMyLibraryManager_Fonts : public CQV_MivoMyLibraryManager {
public:
    explicit CQV_MivoMyLibraryManager_Fonts(CQV_MivoWorkspaceUI* pWorkspace)
        : CQV_MivoMyLibraryManager(pWorkspace, kFonts)
    {
    }
};

class CQV_MivoMyLibraryManager_Projects : public CQV_MivoMyLibraryManager {
public:
    explicit CQV_MivoMyLibraryManager_Projects(CQV_MivoWorkspaceUI* pWorkspace)
        : CQV_MivoMyLibraryManager(pWorkspace, kProjects)
    {
    }
};

class CQV_MivoMyLibraryManager_Patterns : public CQV_MivoMyLibraryManager {
public:
    explicit CQV_MivoMyLibraryManager_Patterns(CQV_MivoWorkspaceUI* pWorkspace)
        : CQV_MivoMyLibraryManager(pWorkspace, kPatterns)
    {
    }
};

class CQV_MivoMyLibraryManager_Canvas : public CQV_MivoMyLibraryManager {
public:
    explicit CQV_MivoMyLibraryManager_Canvas(CQV_MivoWorkspaceUI* pWorkspace)
        : CQV_MivoMyLibraryManager(pWorkspace, kCanvas)
    {
    }
};
