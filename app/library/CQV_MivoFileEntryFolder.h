#pragma once
// The folder kinds of the library trees: plain disk folders, the fixed folders a
// manager puts at the top of its tree, the two folders that only reference entries
// living elsewhere (favourites, recent downloads), shortcuts (symbolic links) and
// the font library's folder per font.

#include "app/library/CQV_MivoFileEntry.h"

class CQV_MivoFontRef;
class CQV_MivoShapeList;

class CQV_MivoFileEntryFolder : public CQV_MivoFileEntry {
public:
    explicit CQV_MivoFileEntryFolder(const char* name = nullptr);

    bool FreePreview() override;
    bool IsVirtualFolder() override;

protected:
    CQV_MivoFileEntryFolder(int32_t folderKind, const char* name);
};

class CQV_MivoFileEntryFolderMivoLibrary : public CQV_MivoFileEntryFolder {
public:
    CQV_MivoFileEntryFolderMivoLibrary();
};

class CQV_MivoFileEntryFolderMyLibrary : public CQV_MivoFileEntryFolder {
public:
    CQV_MivoFileEntryFolderMyLibrary();
};

// Its files belong to other folders of the same tree; it never deletes them.
class CQV_MivoFileEntryFolderFavorites : public CQV_MivoFileEntryFolder {
public:
    CQV_MivoFileEntryFolderFavorites();
    ~CQV_MivoFileEntryFolderFavorites() override;
    void DeleteChildren(unsigned flags) override;
};

class CQV_MivoFileEntryFolderDownloads : public CQV_MivoFileEntryFolder {
public:
    explicit CQV_MivoFileEntryFolderDownloads(const char* name = nullptr);
};

class CQV_MivoFileEntryFolderDownloadsChild : public CQV_MivoFileEntryFolder {
public:
    explicit CQV_MivoFileEntryFolderDownloadsChild(const char* name = nullptr);
};

// Like favourites: its files are references.
class CQV_MivoFileEntryFolderRecentDownloads : public CQV_MivoFileEntryFolder {
public:
    CQV_MivoFileEntryFolderRecentDownloads();
    ~CQV_MivoFileEntryFolderRecentDownloads() override;
    void DeleteChildren(unsigned flags) override;
};

class CQV_MivoFileEntryFolderSvgCuts : public CQV_MivoFileEntryFolder {
public:
    CQV_MivoFileEntryFolderSvgCuts();
};

class CQV_MivoFileEntryFolderTest : public CQV_MivoFileEntryFolder {
public:
    CQV_MivoFileEntryFolderTest();
};

// A symbolic link to a folder elsewhere: m_Path is the target, m_ShortcutPath the
// link. A dangling link leaves the folder unbound.
class CQV_MivoFileEntryFolderShortcut : public CQV_MivoFileEntryFolder {
public:
    CQV_MivoFileEntryFolderShortcut();
    bool SetPath(const CQV_Path& path, unsigned flags) override;

    CQV_Path m_ShortcutPath;
};

class CQV_MivoFileEntryFolderMyPatterns : public CQV_MivoFileEntryFolder {
public:
    CQV_MivoFileEntryFolderMyPatterns();
};

class CQV_MivoFileEntryFolderMyCanvas : public CQV_MivoFileEntryFolder {
public:
    CQV_MivoFileEntryFolderMyCanvas();
};

// One font of the font library.
class CQV_MivoFileEntryFolderFont : public CQV_MivoFileEntryFolder {
public:
    CQV_MivoFileEntryFolderFont();

    bool FreePreview() override;
    long GetFileId() override;
    virtual bool SetFont(CQV_MivoFontRef* font);
    virtual bool LoadGlyphShapes(CQV_MivoLibraryContext* context, bool flag);
    virtual bool IsLibraryFont();
    virtual bool IsFontReady();

    CQV_MivoShapeList* GetGlyphShapes() const;

    CQV_MivoFontRef* m_pFont = nullptr;  // not owned
    bool m_bGlyphsLoaded = false;
};
