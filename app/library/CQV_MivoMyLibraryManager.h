#pragma once
// The five local libraries of the library window: designs, fonts, projects,
// patterns and mats. Each owns the tree of entries its browser shows, is
// constructed with the workspace and loads at start-up.

#include <cstdint>
#include <vector>

class CQV_MivoWorkspaceUI;
class CQV_MivoFileEntry;
class CQV_MivoFileEntryDatabase;
class CQV_MivoFileEntryFolder;
class CQV_MivoFileEntryRoot;
class CQV_MivoFileEntryDatabaseManager;

// What GetLibraryType answers.
enum {
    LIBRARY_DESIGNS = 0,
    LIBRARY_FONTS = 1,
    LIBRARY_PROJECTS = 2,
    LIBRARY_PATTERNS = 3,
    LIBRARY_MATS = 4,
};

class CQV_MivoMyLibraryManager {
public:
    enum Kind : int64_t { kMyLibrary = 0, kFonts = 1, kProjects = 2, kPatterns = 3, kCanvas = 4 };

    CQV_MivoMyLibraryManager(CQV_MivoWorkspaceUI* pWorkspace, Kind kind);
    CQV_MivoMyLibraryManager(const CQV_MivoMyLibraryManager&) = delete;
    CQV_MivoMyLibraryManager& operator=(const CQV_MivoMyLibraryManager&) = delete;
    // Deletes the tree.
    virtual ~CQV_MivoMyLibraryManager();

    virtual int GetLibraryType() const { return static_cast<int>(m_nKind); }
    virtual bool Load() { return true; }
    Kind GetKind() const { return m_nKind; }

    // The folder holding the entry, searched from the root; null without one.
    CQV_MivoFileEntry* FindParent(const CQV_MivoFileEntry* entry) const;
    // The entry a view showed last while it is still in the tree, else the root.
    CQV_MivoFileEntry* GetCurrentEntry() const;
    void SetCurrentEntry(CQV_MivoFileEntry* entry) { m_pCurrent = entry; }

    CQV_MivoWorkspaceUI* m_pWorkspace;
    CQV_MivoFileEntryRoot* m_pRoot = nullptr;           // owned
    CQV_MivoFileEntryDatabase* m_pDatabase = nullptr;   // the library's file index; null until Load
    CQV_MivoFileEntry* m_pCurrent = nullptr;            // not owned
    // Whose index databases the manager uses: the application's (the null owner).
    const void* m_pDatabasesOwner = nullptr;

protected:
    // The index databases of m_pDatabasesOwner; null when none are registered.
    CQV_MivoFileEntryDatabaseManager* FindDatabases() const;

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

// The font library: one folder "System Fonts" showing every font of the workspace's
// font list. Its index holds the library fonts (font packages) of that list.
class CQV_MivoMyLibraryManager_Fonts : public CQV_MivoMyLibraryManager {
public:
    explicit CQV_MivoMyLibraryManager_Fonts(CQV_MivoWorkspaceUI* pWorkspace)
        : CQV_MivoMyLibraryManager(pWorkspace, kFonts)
    {
    }

    int GetLibraryType() const override { return LIBRARY_FONTS; }
    // Opens the "Fonts" index and builds the tree.
    bool Load() override;
    bool BuildTree();
    // Rebuilds the tree and the index from the font list as it is now.
    bool Reload();
    bool Clear();
    bool AddFonts();
    // Appends the package ids of the library fonts in the index.
    bool GetFileIds(std::vector<long>& ids);

    CQV_MivoFileEntryFolder* m_pSystemFontsFolder = nullptr;  // a child of the root

private:
    // Every call of the font index is one of these.
    bool OpenFontIndex();
    bool RecordLibraryFont(CQV_MivoFileEntry& entry);
    bool ForgetAllFonts();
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
