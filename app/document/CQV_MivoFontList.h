#pragma once
// The application's font catalogue: every loaded font, favourites, the fonts of
// the open document with their use counts, and recently used fonts.

#include <map>
#include <string>
#include <vector>

#include "app/document/CQV_MivoFontRef.h"
#include "app/document/CQV_MivoFontUsageCount.h"

class CQV_MivoObject;
class CQV_MivoObjectGroupText;
class CQV_LogFile;
class CQV_PathList;
class CQV_XmlWriter;
class CQV_XmlNodeHandle;

// Reads a library font package ("mivofont") into a new reference; the package code
// installs it. Null when the package does not read.
using Mivo_LoadDigiFontRefFn = CQV_MivoFontRef* (*)(const CQV_Path& path, CQV_MivoLibraryContext* context);
extern Mivo_LoadDigiFontRefFn g_MivoLoadDigiFontRef;

class CQV_MivoFontList {
public:
    enum { kListAll = 0, kListFavourites = 1, kListDocument = 2, kListRecent = 3 };

    std::vector<CQV_MivoFontRef*> m_AllFonts;
    std::vector<CQV_MivoFontRef*> m_Favourites;
    std::vector<CQV_MivoFontRef*> m_RecentFonts;
    std::vector<CQV_MivoFontRef*> m_DocumentFonts;
    CQV_MivoFontUsageCount m_DocumentFontUses;
    int m_MaxRecent = 20;

    CQV_MivoFontList() = default;
    ~CQV_MivoFontList();
    CQV_MivoFontList(const CQV_MivoFontList&) = delete;
    CQV_MivoFontList& operator=(const CQV_MivoFontList&) = delete;

    std::vector<CQV_MivoFontRef*>& GetList(int n);
    const std::vector<CQV_MivoFontRef*>& GetList(int n) const;
    long GetCount(int n) const { return static_cast<long>(GetList(n).size()); }
    CQV_MivoFontRef* GetAt(long index, int n) const;
    CQV_MivoFontRef* FindByName(const CQV_String& name, int n) const;
    long IndexOfName(const CQV_String& name, int n) const;
    long IndexOf(const CQV_MivoFontRef* ref, int n) const;
    long FindByInitial(char c, int n) const;

    bool LoadFontFiles(const CQV_Path& folder, CQV_MivoLibraryContext* context, int flags);
    bool AddFontFiles(const std::vector<CQV_Path>& paths, int flags);
    bool LoadSystemFonts(int flags);
    void RemoveDuplicates();

    long AddFavourite(const CQV_MivoFontRef* font);
    long RemoveFavourite(const CQV_MivoFontRef* font);
    long AddDocumentFont(const CQV_MivoFontRef* font);
    long ReleaseDocumentFont(const CQV_MivoFontRef* font);
    long AddRecentFont(const CQV_MivoFontRef* font);
    void CollectDocumentFonts(CQV_MivoObject* object);
    void ReleaseObjectFonts(CQV_MivoObject* object);
    // Counts one more (or one less) use of each glyph's font of the text in the document's list.
    void AddTextFonts(CQV_MivoObjectGroupText* text);
    void ReleaseTextFonts(CQV_MivoObjectGroupText* text);
    // Forgets the fonts of the open document and their use counts.
    void ClearDocumentFonts();

    // Whether list 0 changed since the last call; the call clears the flag.
    bool TakeChanged()
    {
        const bool changed = m_bChanged;
        m_bChanged = false;
        return changed;
    }
    // Set whenever list 0 gains, loses or reloads fonts.
    bool m_bChanged = false;

    // Resolves a font name read from a project file: list 0 by name, then the
    // installed face that fontconfig names for it (metric-compatible aliases), then
    // "Arial" and "Helvetica" the same way, then fontconfig's default sans-serif
    // face. Null when list 0 holds none of them.
    CQV_MivoFontRef* ResolveSavedName(const CQV_String& name) const;
    // The list's entry for an installed face: by PostScript name, file or name.
    CQV_MivoFontRef* FindSystemFace(const CQV_MivoSystemFontInfo& info) const;

    // Where the list logs its start-up lines; none by default.
    CQV_LogFile* m_pLog = nullptr;

private:
    void Clear(std::vector<CQV_MivoFontRef*>& list);
    void SortAll();
    void AddFontFilesImpl(const std::vector<CQV_Path>& paths);
};

// The list that project readers resolve font names against.
CQV_MivoFontList* Mivo_GetCurrentFontList();
void Mivo_SetCurrentFontList(CQV_MivoFontList* list);

// The "font" element of project files: src, name, bold and italic, no content.
void Mivo_WriteFontElement(CQV_XmlWriter& writer, const CQV_MivoFontRef& font);
// Reads a "font" element into the reference, resolving the name against the current
// font list. Versions 4 and 5 fall back to another installed font when the name is
// missing; older versions leave the reference as it was. False when no font was found.
bool Mivo_ReadFontElement(const CQV_XmlNodeHandle& element, CQV_MivoFontRef& font, int formatVersion);
