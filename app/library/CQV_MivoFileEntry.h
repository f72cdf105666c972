#pragma once
// One node of a library's file tree: a folder, a design or mat package, a pattern, an
// SVG drawing or a project. The browser draws the tree; the databases store a row per
// entry. Kind codes tell the classes apart; folders also carry a folder kind.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/core/CQV_String.h"

class CQV_Icon;
class CQV_MivoGfxContext;
class CQV_MivoLibraryContext;
class CQV_MivoObject;

enum : int32_t {
    FILEENTRY_ROOT = 1,
    FILEENTRY_FOLDER = 2,
    FILEENTRY_SVG = 3,
    FILEENTRY_VESK = 4,
    FILEENTRY_MIVO = 5,
    FILEENTRY_PATTERN = 10,
    FILEENTRY_MIVOPATTERN = 11,
    FILEENTRY_MIVOCANVAS = 12,
};

enum : int32_t {
    FOLDER_PLAIN = 0,
    FOLDER_MIVO_LIBRARY = 1,
    FOLDER_MY_LIBRARY = 2,
    FOLDER_FAVORITES = 4,
    FOLDER_DOWNLOADS = 6,
    FOLDER_DOWNLOADS_CHILD = 7,
    FOLDER_RECENT_DOWNLOADS = 8,
    FOLDER_SVGCUTS = 9,
    FOLDER_TEST = 10,
    FOLDER_SHORTCUT = 11,
    FOLDER_MIVO_BUNDLE = 12,
    FOLDER_FONT = 14,
    FOLDER_MY_PATTERNS = 15,
    FOLDER_MY_CANVAS = 17,
    FOLDER_MIVO_BUNDLE_CANVAS = 19,
};

class CQV_MivoFileEntry;

// Makes the entry for a file a database row names; the library managers provide it.
class CQV_MivoFileEntryMaker {
public:
    virtual ~CQV_MivoFileEntryMaker() = default;
    virtual CQV_MivoFileEntry* CreateFileEntry(const CQV_Path& path) = 0;
    // The root of the tree the rows are resolved into; null while there is none.
    virtual CQV_MivoFileEntry* GetTreeRoot() = 0;
    // Makes a file's entry from the file alone, on any thread, touching neither the
    // maker nor its tree; null for a maker whose entries are made only on the main thread.
    using DetachedMaker = std::function<CQV_MivoFileEntry*(const CQV_Path& path)>;
    virtual DetachedMaker GetDetachedMaker() const { return nullptr; }
    // The main thread's part of CreateFileEntry for an entry the detached maker made
    // (or null when it made none): records it; null when it is dropped.
    virtual CQV_MivoFileEntry* FileMadeEntry(const CQV_Path&, CQV_MivoFileEntry* made) { return made; }
};

class CQV_MivoFileEntry {
public:
    CQV_MivoFileEntry() = default;
    CQV_MivoFileEntry(const CQV_MivoFileEntry&) = delete;
    CQV_MivoFileEntry& operator=(const CQV_MivoFileEntry&) = delete;
    virtual ~CQV_MivoFileEntry();

    // Flag bit 0 asks for the file's information, bit 1 for its content now; with
    // kPathWithoutTime the disk is not asked the modification time (it stays unknown).
    virtual bool SetPath(const CQV_Path& path, unsigned flags);
    static constexpr unsigned kPathWithoutTime = 0x100;
    // The modification time SetPath takes: the local date shown and the nanoseconds;
    // empty and 0 for a file that cannot be asked. Any thread.
    static void ReadFileTime(const CQV_Path& path, std::string* date, int64_t* modified);
    void SetFileTime(const std::string& date, int64_t modified);
    virtual bool SaveInfo(const CQV_Path& target);
    virtual bool CopyFrom(const CQV_MivoFileEntry* other);
    virtual bool IsPreviewLoaded();
    virtual bool LoadPreview(CQV_MivoLibraryContext* context);
    virtual bool FreePreview();
    virtual bool IsVirtualFolder();
    virtual long GetFileId();
    virtual bool DrawThumbnail(CQV_MivoGfxContext* gc, const CQV_Rect<long>& box, unsigned flags);
    virtual bool DrawPreview(CQV_MivoGfxContext* gc, const CQV_Rect<long>& box);
    // Flag bit 0 keeps the child's parent (a reference); bit 1 files it in title order.
    virtual bool AddChild(CQV_MivoFileEntry* child, unsigned flags);
    // As AddChild with flag 2 for each entry in turn, for entries not listed yet, in one pass.
    void AddChildrenSorted(const std::vector<CQV_MivoFileEntry*>& children);
    // Grows with every entry deleted on the main thread (where the tree lives): lookups
    // that keep entries learn when to start afresh.
    static uint64_t GetDeletionCount();
    virtual bool RemoveChild(CQV_MivoFileEntry* child, unsigned flags);
    // Bit 0 the files, bit 1 the folders; 0x100 only empties the lists.
    virtual void DeleteChildren(unsigned flags);
    virtual CQV_Icon* CreateIcon(long size);
    virtual bool HasContents();
    virtual bool HasHelp();
    virtual bool ExtractHelp(const CQV_Path& target);
    virtual CQV_MivoObject* GetPreviewImage(CQV_MivoLibraryContext* context);

    // Takes the keyword; false (and nothing kept) for null or empty.
    bool AddKeyword(CQV_String* keyword);
    CQV_String* GetKeyword(long index) const;
    long GetKeywordCount() const { return static_cast<long>(m_Keywords.size()); }
    void ClearKeywords();
    void GetKeywordsText(CQV_String& out) const;
    // Limits count UTF-8 bytes; a refusal leaves the member as it was.
    bool SetTitle(const CQV_String& text);
    bool SetArtist(const CQV_String& text);
    bool SetCategory(const CQV_String& text);
    bool SetDescription(const CQV_String& text);
    bool IsBundleFolder() const;
    void GetLibraryLocation(CQV_String& out) const;
    bool Detach();
    CQV_MivoFileEntry* GetRoot();
    CQV_MivoFileEntry* FindFileByTitle(const CQV_String& title) const;
    CQV_MivoFileEntry* FindFileByPath(const CQV_Path& path) const;
    CQV_MivoFileEntry* FindEntryByPath(const CQV_Path& path) const;
    CQV_MivoFileEntry* FindFolderByPath(const CQV_Path& path) const;
    CQV_MivoFileEntry* FindParentOf(const CQV_MivoFileEntry* entry);
    // The folder the entry of a file is filed in: for a titled part, the bundle at the
    // path (the part of that title, when listed, in *hit); else the file's own folder.
    // Folders are looked up through findFolder; null when the path names nothing (asked
    // of exists when given, else of the disk).
    static CQV_MivoFileEntry* FindHomeFolder(const CQV_Path& path, const CQV_String* title,
                                             const std::function<CQV_MivoFileEntry*(const CQV_Path&)>& findFolder,
                                             CQV_MivoFileEntry** hit,
                                             const std::function<bool(const CQV_Path&)>& exists = {});
    // Flag bit 0 makes the entry through the maker when it is missing. Whether the path
    // names something is asked of exists when given, else of the disk.
    CQV_MivoFileEntry* FindOrAddFileByPath(const CQV_Path& path, const CQV_String* title,
                                           CQV_MivoFileEntryMaker* maker, unsigned flags,
                                           const std::function<bool(const CQV_Path&)>& exists = {});

    std::vector<CQV_String*> m_Keywords;
    CQV_String m_Name;
    CQV_Path m_Path;
    int32_t m_nKind = 0;
    int32_t m_nFolderKind = 0;
    CQV_String m_Title;
    CQV_String m_Artist;
    CQV_String m_Category;
    CQV_String m_Date;
    CQV_String m_Extension;
    CQV_String m_Description;
    // The file's modification time (nanoseconds) when the entry read it, or 0: what its
    // picture is drawn for, so that the grids need not ask the disk.
    int64_t m_nModified = 0;
    std::vector<CQV_MivoFileEntry*> m_Files;
    std::vector<CQV_MivoFileEntry*> m_Folders;
    CQV_MivoFileEntry* m_pParent = nullptr;
    bool m_bLocked = false;
    bool m_bLibraryItem = false;
    // Set when a search filed some of the folder's files before the folder was read:
    // opening it reads the rest.
    bool m_bPartlyRead = false;

protected:
    void SetDisplayName(const char* name);
};

class CQV_MivoFileEntryRoot : public CQV_MivoFileEntry {
public:
    explicit CQV_MivoFileEntryRoot(const char* name = nullptr);
};

// The selected thumbnails of one view; the entries are not owned.
class CQV_MivoFileEntrySelection {
public:
    CQV_MivoFileEntrySelection() = default;
    virtual ~CQV_MivoFileEntrySelection() = default;

    void Clear();
    long GetCount() const { return static_cast<long>(m_Items.size()); }
    CQV_MivoFileEntry* GetEntry(long index) const;
    bool Add(long index, CQV_MivoFileEntry* entry);
    bool Remove(long index);

    int64_t m_nLastIndex = -1;
    std::map<int64_t, CQV_MivoFileEntry*> m_Items;
};
