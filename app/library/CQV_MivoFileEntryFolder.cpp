/*
 * Builds the folder nodes of the library trees. Most kinds are just a constructor handing a folder
 * kind and a title to the shared base. Favourites and recent downloads drop their file pointers
 * instead of deleting them, since other folders own those entries. A shortcut binds to the target
 * of its link, and a font folder forwards to a font object that it does not own and that has to
 * outlive it.
 */
#include "app/library/CQV_MivoFileEntryFolder.h"

#include "app/document/CQV_MivoFontRef.h"

CQV_MivoFileEntryFolder::CQV_MivoFileEntryFolder(const char* name)
{
    m_nKind = FILEENTRY_FOLDER;
    SetDisplayName(name);
}

// SetDisplayName runs twice here, first with null from the delegated constructor, so it has to
// accept null. Shortcut and font folders pass null again and get their title later, in SetPath and
// SetFont.
CQV_MivoFileEntryFolder::CQV_MivoFileEntryFolder(int32_t folderKind, const char* name)
    : CQV_MivoFileEntryFolder(nullptr)
{
    m_nFolderKind = folderKind;
    SetDisplayName(name);
}

// Reaches only the files directly in this folder, not those of its sub-folders. In a folder of
// references it frees the previews of entries that other folders show too.
bool CQV_MivoFileEntryFolder::FreePreview()
{
    for (CQV_MivoFileEntry* file : m_Files)
        file->FreePreview();
    return true;
}

bool CQV_MivoFileEntryFolder::IsVirtualFolder()
{
    return m_nFolderKind == FOLDER_FAVORITES || m_nFolderKind == FOLDER_RECENT_DOWNLOADS ||
           m_nFolderKind == FOLDER_MIVO_BUNDLE || m_nFolderKind == FOLDER_MIVO_BUNDLE_CANVAS;
}

CQV_MivoFileEntryFolderMivoLibrary::CQV_MivoFileEntryFolderMivoLibrary()
    : CQV_MivoFileEntryFolder(FOLDER_MIVO_LIBRARY, "MIVO Library") {}
CQV_MivoFileEntryFolderMyLibrary::CQV_MivoFileEntryFolderMyLibrary()
    : CQV_MivoFileEntryFolder(FOLDER_MY_LIBRARY, "My Library") {}
CQV_MivoFileEntryFolderDownloads::CQV_MivoFileEntryFolderDownloads(const char* name)
    : CQV_MivoFileEntryFolder(FOLDER_DOWNLOADS, name) {}
CQV_MivoFileEntryFolderDownloadsChild::CQV_MivoFileEntryFolderDownloadsChild(const char* name)
    : CQV_MivoFileEntryFolder(FOLDER_DOWNLOADS_CHILD, name) {}
CQV_MivoFileEntryFolderSvgCuts::CQV_MivoFileEntryFolderSvgCuts()
    : CQV_MivoFileEntryFolder(FOLDER_SVGCUTS, "SVGCuts") {}
CQV_MivoFileEntryFolderTest::CQV_MivoFileEntryFolderTest()
    : CQV_MivoFileEntryFolder(FOLDER_TEST, "** Testing **") {}
CQV_MivoFileEntryFolderMyPatterns::CQV_MivoFileEntryFolderMyPatterns()
    : CQV_MivoFileEntryFolder(FOLDER_MY_PATTERNS, "My Patterns") {}
CQV_MivoFileEntryFolderMyCanvas::CQV_MivoFileEntryFolderMyCanvas()
    : CQV_MivoFileEntryFolder(FOLDER_MY_CANVAS, "My Mat Templates") {}

namespace {

// Favourites and recent downloads: files are references, sub-folders are real children.
void DeleteReferencingChildren(CQV_MivoFileEntry* folder, unsigned flags)
{
    // Bit 0 forgets the file pointers, bit 1 has the sub-folders handled by the base class. Flags
    // 3 does both, in this order.
    if (flags & 1)
        folder->m_Files.clear();
    // The call names the base class on purpose: a virtual call would land in the override that
    // called this helper and recurse without end.
    if (flags & 2)
        folder->CQV_MivoFileEntry::DeleteChildren(2);
}

} // namespace

CQV_MivoFileEntryFolderFavorites::CQV_MivoFileEntryFolderFavorites()
    : CQV_MivoFileEntryFolder(FOLDER_FAVORITES, "Favorites") {}

CQV_MivoFileEntryFolderFavorites::~CQV_MivoFileEntryFolderFavorites()
{
    // Emptied before the base destructor runs, so that it meets no pointer to an entry another
    // folder owns.
    m_Files.clear();
    m_Folders.clear();
}

void CQV_MivoFileEntryFolderFavorites::DeleteChildren(unsigned flags) { DeleteReferencingChildren(this, flags); }

CQV_MivoFileEntryFolderRecentDownloads::CQV_MivoFileEntryFolderRecentDownloads()
    : CQV_MivoFileEntryFolder(FOLDER_RECENT_DOWNLOADS, "Recent Downloads") {}

CQV_MivoFileEntryFolderRecentDownloads::~CQV_MivoFileEntryFolderRecentDownloads()
{
    m_Files.clear();
    m_Folders.clear();
}

void CQV_MivoFileEntryFolderRecentDownloads::DeleteChildren(unsigned flags)
{
    DeleteReferencingChildren(this, flags);
}

CQV_MivoFileEntryFolderShortcut::CQV_MivoFileEntryFolderShortcut()
    : CQV_MivoFileEntryFolder(FOLDER_SHORTCUT, nullptr) {}

bool CQV_MivoFileEntryFolderShortcut::SetPath(const CQV_Path& path, unsigned flags)
{
    // Stored before the checks, so the link's own path is known even when binding fails.
    m_ShortcutPath = path;
    CQV_Path target;
    // A dangling link resolves to nothing that exists: the folder stays unbound.
    if (!path.ResolveShortcut(&target) || !target.FolderExists())
        return false;
    if (!CQV_MivoFileEntry::SetPath(target, flags))
        return false;
    // The title comes from the link, not from the target, and is set last so that the base call
    // cannot replace it.
    m_Title.SetString(path.GetFilenameString(true).c_str());
    return true;
}

CQV_MivoFileEntryFolderFont::CQV_MivoFileEntryFolderFont()
    : CQV_MivoFileEntryFolder(FOLDER_FONT, nullptr) {}

// Null unbinds the font and returns false, but leaves the earlier name and title standing. Artist
// and category are written only for a font of the kSourceDigi source.
bool CQV_MivoFileEntryFolderFont::SetFont(CQV_MivoFontRef* font)
{
    m_pFont = font;
    if (!font)
        return false;
    if (font->m_Source == CQV_MivoFontRef::kSourceDigi) {
        m_Artist = font->m_HeaderTextA;
        m_Category = font->m_HeaderTextB;
    }
    m_Name = font->m_Name;
    m_Title = m_Name;
    return true;
}

bool CQV_MivoFileEntryFolderFont::LoadGlyphShapes(CQV_MivoLibraryContext* context, bool flag)
{
    if (!m_pFont)
        return false;
    m_pFont->LoadGlyphShapes(context, flag);
    m_bGlyphsLoaded = true;
    return true;
}

// Releases shapes only after a load through this folder; a second call finds the flag cleared and
// releases nothing.
bool CQV_MivoFileEntryFolderFont::FreePreview()
{
    if (m_pFont && m_bGlyphsLoaded)
        m_pFont->ReleaseGlyphShapes();
    m_bGlyphsLoaded = false;
    return true;
}

bool CQV_MivoFileEntryFolderFont::IsLibraryFont()
{
    return m_pFont && m_pFont->m_Source == CQV_MivoFontRef::kSourceDigi;
}

bool CQV_MivoFileEntryFolderFont::IsFontReady() { return true; }

long CQV_MivoFileEntryFolderFont::GetFileId() { return m_pFont ? static_cast<long>(m_pFont->m_LibraryItemId) : 0; }

CQV_MivoShapeList* CQV_MivoFileEntryFolderFont::GetGlyphShapes() const
{
    return m_pFont ? m_pFont->m_GlyphShapes : nullptr;
}
