/*
 * Keeps the nodes of the library tree: what each entry knows of its file, and the links between
 * folders and their contents. A folder holds its children in two lists, one for files and one for
 * folders, and deleting it deletes what they list, unless they were emptied first. SetPath fills
 * an entry from its file, then AddChild or AddChildrenSorted files it under a folder. Lookups by
 * path or title walk these lists, and FindOrAddFileByPath joins them with a maker to add a missing
 * entry. The tree takes no lock; only the deletion count is atomic.
 */
#include "app/library/CQV_MivoFileEntry.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <functional>
#include <iterator>

#include "toolkit/core/CQV_Date.h"
#include "toolkit/core/CQV_File.h"
#include "toolkit/ui/CQVNS_MainThread.h"

namespace {

// The limit itself still fits: with 64, a text of 64 bytes is taken and one of 65 is refused. A
// refused text is never cut short, so no letter of several bytes is split.
bool SetLimited(CQV_String& member, const CQV_String& text, size_t maxBytes)
{
    const size_t bytes = text.GetLength();
    if (bytes == 0 || bytes > maxBytes)
        return false;
    member = text;
    return true;
}

// Favourites and recent downloads list entries that live elsewhere, so FindFolderByPath must not
// give one of them as the home of a path.
bool IsReferencingFolder(const CQV_MivoFileEntry* entry)
{
    return entry->m_nKind == FILEENTRY_FOLDER &&
           (entry->m_nFolderKind == FOLDER_FAVORITES || entry->m_nFolderKind == FOLDER_RECENT_DOWNLOADS);
}

// Relaxed order is enough: readers only compare the number with an earlier one and read no other
// data on the strength of it.
std::atomic<uint64_t> g_EntryDeletions{0};

} // namespace

uint64_t CQV_MivoFileEntry::GetDeletionCount() { return g_EntryDeletions.load(std::memory_order_relaxed); }

// Does not take the entry out of its parent's list, so a listed entry must be detached first or
// the list keeps a dead pointer. Children are deleted in turn and count themselves: on the main
// thread, a folder with three plain files adds 4.
CQV_MivoFileEntry::~CQV_MivoFileEntry()
{
    // Entries a worker made and dropped were never in the tree: they do not count.
    if (QV_IsMainThread())
        g_EntryDeletions.fetch_add(1, std::memory_order_relaxed);
    ClearKeywords();
    CQV_MivoFileEntry::DeleteChildren(3);
    m_nKind = 0;
}

// Null leaves name and title as they were. The title set here is not held to SetTitle's limit.
void CQV_MivoFileEntry::SetDisplayName(const char* name)
{
    if (!name)
        return;
    m_Name.SetString(name);
    m_Title = m_Name;
}

// Name, extension and title are all taken anew from the path, so a title of the design's own has
// to be set after this call.
bool CQV_MivoFileEntry::SetPath(const CQV_Path& path, unsigned flags)
{
    m_Path = path;
    m_Name.SetString(path.GetFilenameString(true).c_str());
    std::string extension = path.GetExtension(false);
    // The lambda takes an unsigned char because tolower is undefined for negative values, which
    // bytes of UTF-8 letters can be in a plain char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    m_Extension.SetString(extension.c_str());
    m_Title = m_Name;
    std::string date;
    int64_t modified = 0;
    if (!(flags & kPathWithoutTime))
        ReadFileTime(path, &date, &modified);
    // Runs even when the time was not asked for, so an entry given a new path loses the old file's
    // date and time.
    SetFileTime(date, modified);
    return true;
}

// Touches no entry, which lets a worker read the time and the tree's thread store it later with
// SetFileTime. Date and nanoseconds are asked separately, so one may be known without the other.
// Both pointers must be valid.
void CQV_MivoFileEntry::ReadFileTime(const CQV_Path& path, std::string* date, int64_t* modified)
{
    // The modification time in the local time zone; a file that cannot be asked
    // shows no date rather than a made-up one.
    CQV_Date when;
    CQV_File file;
    date->clear();
    if (file.SetPath(path) && file.GetModifiedDate(&when)) {
        char text[32];
        // Padded to fixed widths: 7 March 2024 gives "2024-03-07", so the texts sort in date
        // order.
        std::snprintf(text, sizeof text, "%04ld-%02ld-%02ld", when.GetYear(), when.GetMonth(), when.GetDay());
        *date = text;
    }
    // Seconds are widened before multiplying: 5 s and 20 ns make 5000000020. The nanoseconds tell
    // apart two saves within one second, where the file system records them.
    struct stat info {};
    *modified = !path.GetPathString().empty() && ::stat(path.GetPathString().c_str(), &info) == 0
                    ? int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec
                    : 0;
}

void CQV_MivoFileEntry::SetFileTime(const std::string& date, int64_t modified)
{
    if (date.empty())
        m_Date.Empty();
    else
        m_Date.SetString(date.c_str());
    m_nModified = modified;
}

bool CQV_MivoFileEntry::SaveInfo(const CQV_Path&) { return false; }

// Takes only what describes the file. Kind, artist, category, description, keywords, children and
// parent stay this entry's own.
bool CQV_MivoFileEntry::CopyFrom(const CQV_MivoFileEntry* other)
{
    if (!other)
        return false;
    m_Path = other->m_Path;
    m_Name = other->m_Name;
    m_Extension = other->m_Extension;
    m_Title = other->m_Title;
    m_Date = other->m_Date;
    m_nModified = other->m_nModified;
    return true;
}

// Answers for kinds that do not override these: a preview counts as loaded, and drawing reports
// success without drawing, so true does not prove that a picture was made.
bool CQV_MivoFileEntry::IsPreviewLoaded() { return true; }
bool CQV_MivoFileEntry::LoadPreview(CQV_MivoLibraryContext*) { return true; }
bool CQV_MivoFileEntry::FreePreview() { return true; }
bool CQV_MivoFileEntry::IsVirtualFolder() { return false; }
// 0 stands for no id: the database's FindByFileId refuses it and GetDesignFileIds leaves it out.
long CQV_MivoFileEntry::GetFileId() { return 0; }
bool CQV_MivoFileEntry::DrawThumbnail(CQV_MivoGfxContext*, const CQV_Rect<long>&, unsigned) { return true; }
bool CQV_MivoFileEntry::DrawPreview(CQV_MivoGfxContext*, const CQV_Rect<long>&) { return true; }
CQV_Icon* CQV_MivoFileEntry::CreateIcon(long) { return nullptr; }
bool CQV_MivoFileEntry::HasContents() { return false; }
bool CQV_MivoFileEntry::HasHelp() { return false; }
bool CQV_MivoFileEntry::ExtractHelp(const CQV_Path&) { return false; }

CQV_MivoObject* CQV_MivoFileEntry::GetPreviewImage(CQV_MivoLibraryContext*) { return nullptr; }

// The kind chooses the list, so it must be set before this call. Only the same pointer counts as a
// duplicate; two entries of one path are both taken. On false the caller still owns the child. A
// former parent's list is not changed, so an entry being moved is detached first.
bool CQV_MivoFileEntry::AddChild(CQV_MivoFileEntry* child, unsigned flags)
{
    if (!child)
        return false;
    const bool isFolder = child->m_nKind == FILEENTRY_FOLDER;
    std::vector<CQV_MivoFileEntry*>& list = isFolder ? m_Folders : m_Files;
    if (std::find(list.begin(), list.end(), child) != list.end())
        return false;
    if (!(flags & 1))
        child->m_pParent = this;
    // The downloads kind passes down one level at a time: folders already below the child keep the
    // kind they have.
    if (isFolder && (m_nFolderKind == FOLDER_DOWNLOADS || m_nFolderKind == FOLDER_DOWNLOADS_CHILD))
        child->m_nFolderKind = FOLDER_DOWNLOADS_CHILD;
    auto at = list.end();
    // Looks for the first title above the child's, so an equal title goes after those already
    // there. The list is assumed to be in order, not put in order.
    if (flags & 2)
        at = std::find_if(list.begin(), list.end(), [child](const CQV_MivoFileEntry* other) {
            return strcasecmp(other->m_Title.GetString(), child->m_Title.GetString()) > 0;
        });
    list.insert(at, child);
    return true;
}

// There is no check for duplicates on the merging path: an entry already listed would be listed
// twice, and later deleted twice. Null entries are skipped.
void CQV_MivoFileEntry::AddChildrenSorted(const std::vector<CQV_MivoFileEntry*>& children)
{
    const auto before = [](const CQV_MivoFileEntry* a, const CQV_MivoFileEntry* b) {
        return strcasecmp(a->m_Title.GetString(), b->m_Title.GetString()) < 0;
    };
    std::vector<CQV_MivoFileEntry*> files, folders;
    for (CQV_MivoFileEntry* child : children) {
        if (!child)
            continue;
        (child->m_nKind == FILEENTRY_FOLDER ? folders : files).push_back(child);
    }
    for (std::vector<CQV_MivoFileEntry*>* made : {&files, &folders}) {
        std::vector<CQV_MivoFileEntry*>& list = made == &files ? m_Files : m_Folders;
        // Added one by one, each goes after the titles not above its own: on a sorted list
        // that is a stable merge; any other list takes them one at a time.
        if (!std::is_sorted(list.begin(), list.end(), before)) {
            for (CQV_MivoFileEntry* child : *made)
                AddChild(child, 2);
            continue;
        }
        // Does by hand what AddChild does besides listing, since the merge below does not go
        // through it.
        for (CQV_MivoFileEntry* child : *made) {
            child->m_pParent = this;
            if (made == &folders && (m_nFolderKind == FOLDER_DOWNLOADS || m_nFolderKind == FOLDER_DOWNLOADS_CHILD))
                child->m_nFolderKind = FOLDER_DOWNLOADS_CHILD;
        }
        // Stable, so equal titles keep the order in which they were given, as adding them one by
        // one would.
        std::stable_sort(made->begin(), made->end(), before);
        std::vector<CQV_MivoFileEntry*> merged;
        merged.reserve(list.size() + made->size());
        // On equal titles merge takes the listed entry first. Ant, Bee merged with Asp, bee gives
        // Ant, Asp, Bee, bee.
        std::merge(list.begin(), list.end(), made->begin(), made->end(), std::back_inserter(merged), before);
        list.swap(merged);
    }
}

// Only unlists the child; the caller then owns it. Use flag 1 for a reference, since otherwise the
// child loses its link to the folder it really lives in.
bool CQV_MivoFileEntry::RemoveChild(CQV_MivoFileEntry* child, unsigned flags)
{
    if (!child)
        return false;
    for (std::vector<CQV_MivoFileEntry*>* list : {&m_Files, &m_Folders}) {
        auto at = std::find(list->begin(), list->end(), child);
        if (at == list->end())
            continue;
        list->erase(at);
        if (!(flags & 1))
            child->m_pParent = nullptr;
        return true;
    }
    return false;
}

// 3 deletes files and folders, while 0x103 empties both lists and frees nothing. A folder of
// references needs 0x100 before it is destroyed, or its destructor deletes entries that other
// folders still list. Entries kept this way retain their parent pointer.
void CQV_MivoFileEntry::DeleteChildren(unsigned flags)
{
    const bool keep = flags & 0x100;
    for (std::vector<CQV_MivoFileEntry*>* list : {&m_Files, &m_Folders}) {
        const bool chosen = list == &m_Files ? (flags & 1) : (flags & 2);
        if (!chosen)
            continue;
        // The list is emptied first, so a child's destructor never sees itself listed.
        std::vector<CQV_MivoFileEntry*> children;
        children.swap(*list);
        if (!keep)
            for (CQV_MivoFileEntry* child : children)
                delete child;
    }
}

// The keyword must come from new. An empty one is freed here, so the caller must not use the
// pointer after a false return either.
bool CQV_MivoFileEntry::AddKeyword(CQV_String* keyword)
{
    if (!keyword)
        return false;
    if (keyword->GetLength() == 0) {
        delete keyword;
        return false;
    }
    m_Keywords.push_back(keyword);
    return true;
}

// The string stays the entry's and is valid until ClearKeywords or the entry's end.
CQV_String* CQV_MivoFileEntry::GetKeyword(long index) const
{
    if (index < 0 || index >= GetKeywordCount())
        return nullptr;
    return m_Keywords[static_cast<size_t>(index)];
}

void CQV_MivoFileEntry::ClearKeywords()
{
    for (CQV_String* keyword : m_Keywords)
        delete keyword;
    m_Keywords.clear();
}

// Joins with single spaces, "red" and "blue" giving "red blue", so a keyword that itself holds a
// space cannot be told apart afterwards. The index stores this text.
void CQV_MivoFileEntry::GetKeywordsText(CQV_String& out) const
{
    out.Empty();
    for (size_t i = 0; i < m_Keywords.size(); ++i) {
        if (i > 0)
            out.Append(" ");
        out.Append(*m_Keywords[i]);
    }
}

// The index declares the same 64 for title and category, but SQLite does not enforce a declared
// length, so the limit is kept here.
bool CQV_MivoFileEntry::SetTitle(const CQV_String& text) { return SetLimited(m_Title, text, 64); }
bool CQV_MivoFileEntry::SetArtist(const CQV_String& text) { return SetLimited(m_Artist, text, 64); }
bool CQV_MivoFileEntry::SetCategory(const CQV_String& text) { return SetLimited(m_Category, text, 64); }
bool CQV_MivoFileEntry::SetDescription(const CQV_String& text) { return SetLimited(m_Description, text, 255); }

// A bundle is one file shown as a folder: its path names that file, and its parts bear the same
// path.
bool CQV_MivoFileEntry::IsBundleFolder() const
{
    return m_nKind == FILEENTRY_FOLDER &&
           (m_nFolderKind == FOLDER_MIVO_BUNDLE || m_nFolderKind == FOLDER_MIVO_BUNDLE_CANVAS);
}

// The markers are what the index stores in place of an installed folder's path, and its GetRowFile
// turns them back. m_bLibraryItem must be set before a row's key is made, or the row goes under
// the plain directory. Other kinds give their directory even when flagged.
void CQV_MivoFileEntry::GetLibraryLocation(CQV_String& out) const
{
    if (m_bLibraryItem) {
        if (m_nKind == FILEENTRY_PATTERN || m_nKind == FILEENTRY_MIVOPATTERN) {
            out.SetString("<pat>");
            return;
        }
        if (m_nKind == FILEENTRY_MIVOCANVAS) {
            out.SetString("<mat>");
            return;
        }
        if (m_nKind == FILEENTRY_MIVO) {
            out.SetString("<lib>");
            return;
        }
    }
    out.SetString(m_Path.GetDirectoryString().c_str());
}

// The entry is not freed; it belongs to the caller afterwards. The parent is cleared here too, for
// a parent that does not list the entry.
bool CQV_MivoFileEntry::Detach()
{
    if (m_pParent) {
        m_pParent->RemoveChild(this, 0);
        m_pParent = nullptr;
    }
    return true;
}

// An entry without a parent is its own root, so the result need not be of the root kind.
CQV_MivoFileEntry* CQV_MivoFileEntry::GetRoot()
{
    CQV_MivoFileEntry* entry = this;
    while (entry->m_pParent)
        entry = entry->m_pParent;
    return entry;
}

CQV_MivoFileEntry* CQV_MivoFileEntry::FindFileByTitle(const CQV_String& title) const
{
    for (CQV_MivoFileEntry* file : m_Files)
        if (file->m_Title.IsEqual(title, true))
            return file;
    return nullptr;
}

// Looks at this folder's own files only. Within a bundle every part has the same path, so this
// gives the first one; parts are told apart by title.
CQV_MivoFileEntry* CQV_MivoFileEntry::FindFileByPath(const CQV_Path& path) const
{
    for (CQV_MivoFileEntry* file : m_Files)
        if (file->m_Path.ComparePaths(path))
            return file;
    return nullptr;
}

// Depth first, with a folder's own files before its subfolders. Folders themselves are never the
// result: a bundle's path gives its first listed part, not the bundle.
CQV_MivoFileEntry* CQV_MivoFileEntry::FindEntryByPath(const CQV_Path& path) const
{
    if (CQV_MivoFileEntry* file = FindFileByPath(path))
        return file;
    for (CQV_MivoFileEntry* folder : m_Folders)
        if (CQV_MivoFileEntry* hit = folder->FindEntryByPath(path))
            return hit;
    return nullptr;
}

// The whole level is compared before any folder is entered, so a near match wins over a deeper
// one. Referencing folders are passed over as results but still searched inside. This folder
// itself is not compared.
CQV_MivoFileEntry* CQV_MivoFileEntry::FindFolderByPath(const CQV_Path& path) const
{
    for (CQV_MivoFileEntry* folder : m_Folders)
        if (!IsReferencingFolder(folder) && folder->m_Path.ComparePaths(path))
            return folder;
    for (CQV_MivoFileEntry* folder : m_Folders)
        if (CQV_MivoFileEntry* hit = folder->FindFolderByPath(path))
            return hit;
    return nullptr;
}

// Goes by the lists, not by m_pParent, so for an entry also listed as a reference the first folder
// met wins. The entry is only compared, never read.
CQV_MivoFileEntry* CQV_MivoFileEntry::FindParentOf(const CQV_MivoFileEntry* entry)
{
    if (!entry)
        return nullptr;
    if (std::find(m_Files.begin(), m_Files.end(), entry) != m_Files.end())
        return this;
    for (CQV_MivoFileEntry* folder : m_Folders) {
        if (folder == entry)
            return this;
        if (CQV_MivoFileEntry* hit = folder->FindParentOf(entry))
            return hit;
    }
    return nullptr;
}

CQV_MivoFileEntry* CQV_MivoFileEntry::FindHomeFolder(const CQV_Path& path, const CQV_String* title,
                                                     const std::function<CQV_MivoFileEntry*(const CQV_Path&)>& findFolder,
                                                     CQV_MivoFileEntry** hit,
                                                     const std::function<bool(const CQV_Path&)>& exists)
{
    *hit = nullptr;
    // When exists is given the disk is not touched at all.
    if (exists ? !exists(path) : !path.FileExists() && !path.FolderExists())
        return nullptr;
    // For "/a/b" with a title, the folder looked up is "/a/b" itself, the bundle; without one it
    // is "/a". A folder returned with *hit null means the bundle is known but lists no such part.
    if (title) {
        CQV_MivoFileEntry* folder = findFolder(path);
        if (folder)
            *hit = folder->FindFileByTitle(*title);
        return folder;
    }
    CQV_Path parent;
    path.GetParentFolder(&parent);
    return findFolder(parent);
}

CQV_MivoFileEntry* CQV_MivoFileEntry::FindOrAddFileByPath(const CQV_Path& path, const CQV_String* title,
                                                          CQV_MivoFileEntryMaker* maker, unsigned flags,
                                                          const std::function<bool(const CQV_Path&)>& exists)
{
    CQV_MivoFileEntry* titled = nullptr;
    CQV_MivoFileEntry* folder = FindHomeFolder(
        path, title, [this](const CQV_Path& place) { return FindFolderByPath(place); }, &titled, exists);
    // Without a maker, flag 1 has no effect and this is a plain lookup.
    const bool make = (flags & 1) && maker;
    // Calls itself once at most, since the inner call has no title and cannot come back here.
    if (!folder && title && make && (exists ? exists(path) : path.FileExists())) {
        // A part of a bundle its folder has not read yet: the bundle is made in that
        // folder, as a file of it would be, and the part of that title found in it.
        CQV_MivoFileEntry* bundle = FindOrAddFileByPath(path, nullptr, maker, flags, exists);
        return bundle && bundle->IsBundleFolder() ? bundle->FindFileByTitle(*title) : nullptr;
    }
    // A part is found by its title alone: its siblings share its path.
    if (titled || !folder || title)
        return titled;
    // Searches the subfolders too, so a file already listed further down is not made a second
    // time.
    if (CQV_MivoFileEntry* hit = folder->FindEntryByPath(path))
        return hit;
    if (!make)
        return nullptr;
    // A folder not read yet that gets one file this way (a favourite, a recent download)
    // reads all its files when it is shown, not only that one.
    const bool unread = folder->m_bPartlyRead || folder->m_Files.empty();
    // The unread state is taken before this, because filing the new entry would end the emptiness
    // it looks for.
    CQV_MivoFileEntry* made = maker->CreateFileEntry(path);
    if (made && !folder->AddChild(made, 2)) {
        delete made;
        return nullptr;
    }
    // The mark stays until the folder is read, and keeps later single additions counted as unread
    // although m_Files is no longer empty.
    if (made && unread && !folder->IsBundleFolder() && !folder->IsVirtualFolder())
        folder->m_bPartlyRead = true;
    return made;
}

CQV_MivoFileEntryRoot::CQV_MivoFileEntryRoot(const char* name)
{
    m_nKind = FILEENTRY_ROOT;
    SetDisplayName(name);
}

void CQV_MivoFileEntrySelection::Clear()
{
    m_Items.clear();
    m_nLastIndex = -1;
}

// Null for an index that is not selected. The entries belong to the tree, so a selection must be
// cleared before they are freed.
CQV_MivoFileEntry* CQV_MivoFileEntrySelection::GetEntry(long index) const
{
    auto at = m_Items.find(index);
    return at == m_Items.end() ? nullptr : at->second;
}

// Adding at an index already held replaces its entry, and the count stays the same. A refused call
// leaves m_nLastIndex alone.
bool CQV_MivoFileEntrySelection::Add(long index, CQV_MivoFileEntry* entry)
{
    if (index < 0 || !entry)
        return false;
    m_nLastIndex = index;
    m_Items[index] = entry;
    return true;
}

// m_nLastIndex is not moved, so it may name an index no longer selected, for which GetEntry gives
// null.
bool CQV_MivoFileEntrySelection::Remove(long index) { return m_Items.erase(index) > 0; }
