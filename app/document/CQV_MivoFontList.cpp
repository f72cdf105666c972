// The font catalogue: loading font folders and installed fonts, and the favourite,
// document and recent lists.
#include "app/document/CQV_MivoFontList.h"

#include <algorithm>
#include <strings.h>

#include "app/document/CQV_MivoDigiFontPackage.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectText.h"
#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/core/QV_RegularFile.h"

// LoadFontFiles hands "mivofont" packages to this function; while the pointer is null they are
// skipped.
Mivo_LoadDigiFontRefFn g_MivoLoadDigiFontRef = &Mivo_LoadDigiFontPackage;

namespace {

// Not owned. Each loading method of a list sets it to that list, so the last one loaded is what
// project files resolve names against.
CQV_MivoFontList* g_CurrentList = nullptr;

std::string NameOf(const CQV_MivoFontRef* f) { return f->m_Name.GetString() ? f->m_Name.GetString() : ""; }

// Letter case is ignored, and a font without a name counts as "" and sorts first. Names that
// differ only in case tie, and the stable sorts then keep their load order.
bool LessByName(const CQV_MivoFontRef* a, const CQV_MivoFontRef* b)
{
    return strcasecmp(NameOf(a).c_str(), NameOf(b).c_str()) < 0;
}

}  // namespace

CQV_MivoFontList* Mivo_GetCurrentFontList() { return g_CurrentList; }
void Mivo_SetCurrentFontList(CQV_MivoFontList* list) { g_CurrentList = list; }

// The four lists own their entries. Favourites, document fonts and recent fonts are added as
// copies, so no reference is shared between two lists and deleted twice.
CQV_MivoFontList::~CQV_MivoFontList()
{
    for (auto* list : {&m_AllFonts, &m_Favourites, &m_RecentFonts, &m_DocumentFonts})
        Clear(*list);
    m_DocumentFontUses.Clear();
    // Readers must never resolve names against a list that is gone.
    if (g_CurrentList == this)
        g_CurrentList = nullptr;
}

void CQV_MivoFontList::Clear(std::vector<CQV_MivoFontRef*>& list)
{
    for (CQV_MivoFontRef* f : list)
        delete f;
    list.clear();
}

// A number outside the enum answers the list of all fonts rather than failing.
std::vector<CQV_MivoFontRef*>& CQV_MivoFontList::GetList(int n)
{
    switch (n) {
    case kListFavourites:
        return m_Favourites;
    case kListDocument:
        return m_DocumentFonts;
    case kListRecent:
        return m_RecentFonts;
    default:
        return m_AllFonts;
    }
}

const std::vector<CQV_MivoFontRef*>& CQV_MivoFontList::GetList(int n) const
{
    return const_cast<CQV_MivoFontList*>(this)->GetList(n);
}

CQV_MivoFontRef* CQV_MivoFontList::GetAt(long index, int n) const
{
    const auto& l = GetList(n);
    if (index < 0 || index >= static_cast<long>(l.size()))
        return nullptr;
    return l[static_cast<size_t>(index)];
}

// The list keeps ownership; the pointer ends when that list is cleared or drops the entry.
CQV_MivoFontRef* CQV_MivoFontList::FindByName(const CQV_String& name, int n) const
{
    const long i = IndexOfName(name, n);
    return i < 0 ? nullptr : GetList(n)[static_cast<size_t>(i)];
}

long CQV_MivoFontList::IndexOfName(const CQV_String& name, int n) const
{
    const auto& l = GetList(n);
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i]->m_Name.IsEqual(name, true))
            return static_cast<long>(i);
    return -1;
}

// Compares with IsSameFont, so a file font is found by its path, whereas IndexOfName goes by the
// name alone.
long CQV_MivoFontList::IndexOf(const CQV_MivoFontRef* ref, int n) const
{
    if (!ref)
        return -1;
    const auto& l = GetList(n);
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i]->IsSameFont(*ref))
            return static_cast<long>(i);
    return -1;
}

// Compares the first byte exactly: 'a' does not find "Arial". Fonts without a name are passed
// over.
long CQV_MivoFontList::FindByInitial(char c, int n) const
{
    const auto& l = GetList(n);
    for (size_t i = 0; i < l.size(); ++i) {
        const std::string s = NameOf(l[i]);
        if (!s.empty() && s[0] == c)
            return static_cast<long>(i);
    }
    return -1;
}

void CQV_MivoFontList::SortAll() { std::stable_sort(m_AllFonts.begin(), m_AllFonts.end(), LessByName); }

void CQV_MivoFontList::AddFontFilesImpl(const std::vector<CQV_Path>& paths)
{
    for (const CQV_Path& p : paths) {
        auto* f = new CQV_MivoFontRef();
        // SetFontFile opens the file and reads its name, so a file FreeType cannot open does not
        // enter the list.
        if (f->SetFontFile(p))
            m_AllFonts.push_back(f);
        else
            delete f;
    }
    SortAll();
    // After the stable sort, equal names stand side by side in load order, so a comparison with
    // the last kept entry is enough and the font loaded first wins. If "Foo Bold" is already
    // listed and a new file has that name, the new reference is deleted.
    std::vector<CQV_MivoFontRef*> kept;
    for (CQV_MivoFontRef* f : m_AllFonts) {
        if (!kept.empty() && kept.back()->m_Name.IsEqual(f->m_Name, true))
            delete f;
        else
            kept.push_back(f);
    }
    m_AllFonts.swap(kept);
}

bool CQV_MivoFontList::AddFontFiles(const std::vector<CQV_Path>& paths, int flags)
{
    g_CurrentList = this;
    m_bChanged = true;
    // Bit 0 of the flags keeps what is loaded. Without it the old references are deleted, and
    // pointers taken from list 0 before, such as those in a preview list, must not be used again.
    if (!(flags & 1))
        Clear(m_AllFonts);
    AddFontFilesImpl(paths);
    return true;
}

// Packages enter list 0 during the scan, plain font files afterwards through AddFontFilesImpl. A
// package therefore stands ahead of a file with the same font name and is the one kept.
bool CQV_MivoFontList::LoadFontFiles(const CQV_Path& folder, CQV_MivoLibraryContext* context, int flags)
{
    g_CurrentList = this;
    m_bChanged = true;
    if (!(flags & 1))
        Clear(m_AllFonts);
    CQV_PathList children;
    folder.GetChildPaths(&children);
    std::vector<CQV_Path> fonts;
    for (long i = 0; i < children.GetCount(); ++i) {
        const CQV_Path* p = children.GetAt(i);
        // A pipe or device named like a font would hold the start-up.
        if (!p || !QV_IsRegularFile(*p))
            continue;
        const std::string ext = p->GetExtension();
        // These three extensions match in any letter case, "mivofont" only in lower case.
        if (strcasecmp(ext.c_str(), "ttf") == 0 || strcasecmp(ext.c_str(), "otf") == 0 ||
            strcasecmp(ext.c_str(), "opf") == 0) {
            fonts.push_back(*p);
        } else if (ext == "mivofont" && g_MivoLoadDigiFontRef) {
            if (CQV_MivoFontRef* f = g_MivoLoadDigiFontRef(*p, context))
                m_AllFonts.push_back(f);
        }
    }
    // Sorting by path fixes which of two files with one font name is loaded first, and so kept,
    // whatever order the folder lists them in.
    std::sort(fonts.begin(), fonts.end(),
              [](const CQV_Path& a, const CQV_Path& b) { return a.GetPathString() < b.GetPathString(); });
    AddFontFilesImpl(fonts);
    return true;
}

// Appends the installed faces without ordering or merging them; RemoveDuplicates does both and has
// to run afterwards. No face is opened here, because a system reference opens its face on first
// use.
bool CQV_MivoFontList::LoadSystemFonts(int flags)
{
    g_CurrentList = this;
    m_bChanged = true;
    if (!(flags & 1))
        Clear(m_AllFonts);
    for (const CQV_MivoSystemFontInfo& info : Mivo_ListSystemFonts()) {
        if (info.postScriptName.empty() || info.postScriptName[0] == '.')
            continue;
        auto* f = new CQV_MivoFontRef();
        // Only the PostScript name is passed on. Two files that share it resolve to the same face
        // and give two entries, which RemoveDuplicates reduces to one.
        if (f->SetSystemFontByCFString(info.postScriptName.c_str())) {
            if (m_pLog)
                m_pLog->Log("Font: %s", NameOf(f).c_str());
            m_AllFonts.push_back(f);
        } else {
            if (m_pLog)
                m_pLog->Log("Failed to create font");
            delete f;
        }
    }
    return true;
}

// Does the same merge as AddFontFilesImpl, for entries of every source. m_bChanged is raised only
// when an entry goes, not for a new order.
void CQV_MivoFontList::RemoveDuplicates()
{
    if (m_pLog)
        m_pLog->Log("start sort");
    SortAll();
    if (m_pLog)
        m_pLog->Log("remove");
    std::vector<CQV_MivoFontRef*> kept;
    for (CQV_MivoFontRef* f : m_AllFonts) {
        if (!kept.empty() && kept.back()->m_Name.IsEqual(f->m_Name, true)) {
            if (m_pLog)
                m_pLog->Log("Remove: %s", NameOf(f).c_str());
            delete f;
            m_bChanged = true;
        } else {
            kept.push_back(f);
        }
    }
    m_AllFonts.swap(kept);
    if (m_pLog)
        m_pLog->Log("done");
}

// Keeps a copy, so the favourite outlives a reload of list 0; Assign sets the copy's size to 96.
// Null and a name already present both answer -1.
long CQV_MivoFontList::AddFavourite(const CQV_MivoFontRef* font)
{
    if (!font || IndexOfName(font->m_Name, kListFavourites) >= 0)
        return -1;
    auto* copy = new CQV_MivoFontRef();
    copy->Assign(*font);
    m_Favourites.push_back(copy);
    std::stable_sort(m_Favourites.begin(), m_Favourites.end(), LessByName);
    // Looked up again because the sort may have moved the copy away from the end.
    return IndexOfName(font->m_Name, kListFavourites);
}

// Matches by name, so the font may come from another list or be the favourite itself; it is not
// read after the delete. Answers the index the entry had.
long CQV_MivoFontList::RemoveFavourite(const CQV_MivoFontRef* font)
{
    if (!font)
        return -1;
    const long i = IndexOfName(font->m_Name, kListFavourites);
    if (i >= 0) {
        delete m_Favourites[static_cast<size_t>(i)];
        m_Favourites.erase(m_Favourites.begin() + i);
    }
    return i;
}

long CQV_MivoFontList::AddDocumentFont(const CQV_MivoFontRef* font)
{
    if (!font)
        return -1;
    // The use is counted before the list is checked, so a font that is already listed still
    // counts. Three glyphs in one font give three uses but one entry: the first call answers its
    // index, the other two -1.
    m_DocumentFontUses.AddFont(font);
    if (IndexOfName(font->m_Name, kListDocument) >= 0)
        return -1;
    auto* copy = new CQV_MivoFontRef();
    copy->Assign(*font);
    m_DocumentFonts.push_back(copy);
    std::stable_sort(m_DocumentFonts.begin(), m_DocumentFonts.end(), LessByName);
    return IndexOfName(font->m_Name, kListDocument);
}

long CQV_MivoFontList::ReleaseDocumentFont(const CQV_MivoFontRef* font)
{
    if (!font)
        return -1;
    const long i = IndexOfName(font->m_Name, kListDocument);
    if (i < 0)
        return -1;
    // The entry goes only with its last use. After three uses, the first two calls answer the
    // index and keep the entry; the third deletes it and answers the index it had.
    if (m_DocumentFontUses.RemoveFont(font) <= 0) {
        delete m_DocumentFonts[static_cast<size_t>(i)];
        m_DocumentFonts.erase(m_DocumentFonts.begin() + i);
    }
    return i;
}

// New fonts go to the front, so trimming takes the oldest from the back. A font already listed
// answers -1 and keeps its place.
long CQV_MivoFontList::AddRecentFont(const CQV_MivoFontRef* font)
{
    if (!font || IndexOfName(font->m_Name, kListRecent) >= 0)
        return -1;
    while (static_cast<long>(m_RecentFonts.size()) > m_MaxRecent) {
        delete m_RecentFonts.back();
        m_RecentFonts.pop_back();
    }
    auto* copy = new CQV_MivoFontRef();
    copy->Assign(*font);
    m_RecentFonts.insert(m_RecentFonts.begin(), copy);
    return static_cast<long>(m_RecentFonts.size()) - 1;
}

namespace {

template <typename Fn>
void WalkTexts(CQV_MivoObject* object, Fn&& fn)
{
    if (!object)
        return;
    // A text is handed over whole and its children are not visited; the callbacks go through its
    // glyphs themselves.
    if (object->IsText()) {
        fn(static_cast<CQV_MivoObjectGroupText*>(object));
        return;
    }
    for (CQV_MivoObject* c : object->m_Children)
        WalkTexts(c, fn);
}

}  // namespace

void CQV_MivoFontList::AddTextFonts(CQV_MivoObjectGroupText* text)
{
    if (!text)
        return;
    for (int64_t i = 0; i < text->GetGlyphCount(); ++i)
        if (CQV_MivoObjectGlyph* g = text->GetGlyph(i))
            g->CollectFonts(this);
}

// The counterpart of AddTextFonts. It must run while the glyphs still carry the fonts they were
// counted with, or the count of another font goes down.
void CQV_MivoFontList::ReleaseTextFonts(CQV_MivoObjectGroupText* text)
{
    if (!text)
        return;
    for (int64_t i = 0; i < text->GetGlyphCount(); ++i)
        if (CQV_MivoObjectGlyph* g = text->GetGlyph(i))
            ReleaseDocumentFont(&g->Font());
}

void CQV_MivoFontList::CollectDocumentFonts(CQV_MivoObject* object)
{
    WalkTexts(object, [this](CQV_MivoObjectGroupText* t) { AddTextFonts(t); });
}

void CQV_MivoFontList::ReleaseObjectFonts(CQV_MivoObject* object)
{
    WalkTexts(object, [this](CQV_MivoObjectGroupText* t) { ReleaseTextFonts(t); });
}

void CQV_MivoFontList::ClearDocumentFonts()
{
    Clear(m_DocumentFonts);
    // The counts go together with the list. A count left over would keep a font of the next
    // document listed after its last glyph is released.
    m_DocumentFontUses.Clear();
}

// A system entry matches by PostScript name, or else by file and face index. The last step, by
// full name, can also answer an entry of another source.
CQV_MivoFontRef* CQV_MivoFontList::FindSystemFace(const CQV_MivoSystemFontInfo& info) const
{
    if (info.file.empty())
        return nullptr;
    for (CQV_MivoFontRef* f : m_AllFonts)
        if (f->m_Source == CQV_MivoFontRef::kSourceSystem && f->m_CTFont &&
            ((!info.postScriptName.empty() && f->m_CTFont->m_PostScriptName.IsEqual(info.postScriptName.c_str(), true)) ||
             (f->m_CTFont->m_File == info.file && f->m_CTFont->m_Index == info.index)))
            return f;
    return FindByName(info.fullName.c_str(), kListAll);
}

CQV_MivoFontRef* CQV_MivoFontList::ResolveSavedName(const CQV_String& name) const
{
    if (CQV_MivoFontRef* f = FindByName(name, kListAll))
        return f;
    // The name of a face this system lacks, then the usual fallbacks: each as the
    // installed face fontconfig offers for it, when that is a configured alias
    // rather than its catch-all default.
    for (const char* candidate : {name.GetString() ? name.GetString() : "", "Arial", "Helvetica"}) {
        if (CQV_MivoFontRef* f = FindByName(candidate, kListAll))
            return f;
        // When fontconfig has only its catch-all to offer, the info is empty, FindSystemFace
        // answers null and the next candidate gets its turn. A saved "ArialMT" is asked for as
        // "Arial", since the resolver cuts the suffix.
        if (CQV_MivoFontRef* f = FindSystemFace(Mivo_ResolveSystemFont(candidate, false, false, true)))
            return f;
    }
    return FindSystemFace(Mivo_DefaultSystemFont(false, false));
}

void Mivo_WriteFontElement(CQV_XmlWriter& writer, const CQV_MivoFontRef& font)
{
    static const char* const kSources[] = {"", "sys", "file", "digi"};
    // The table is indexed by m_Source. A value outside 0 to 3 is written as an empty src, which
    // the reader ignores.
    const int src = font.m_Source >= 0 && font.m_Source <= 3 ? font.m_Source : 0;
    writer.WriteText("<font src=\"");
    writer.WriteText(kSources[src]);
    writer.WriteText("\" name=\"");
    // A font name may hold quotes or ampersands, so it goes out escaped; the source words are
    // fixed and need none.
    writer.WriteEscapedText(font.m_Name);
    writer.WriteText("\" bold=\"");
    writer << font.m_Bold;
    writer.WriteText("\" italic=\"");
    writer << font.m_Italic;
    writer.WriteText("\" >\n</font>\n");
}

bool Mivo_ReadFontElement(const CQV_XmlNodeHandle& element, CQV_MivoFontRef& font, int formatVersion)
{
    CQV_XmlAttribute attr;
    if (element.GetAttribute("src", attr)) {
        const std::string src = attr.GetValueStdString("");
        if (src == "sys")
            font.m_Source = CQV_MivoFontRef::kSourceSystem;
        else if (src == "file")
            font.m_Source = CQV_MivoFontRef::kSourceFile;
        else if (src == "digi")
            font.m_Source = CQV_MivoFontRef::kSourceDigi;
    }
    bool found = false;
    if (element.GetAttribute("name", attr)) {
        CQV_String name;
        attr.GetValue(name, "");
        // Without a current list the name is not looked up and the answer is false.
        if (const CQV_MivoFontList* list = Mivo_GetCurrentFontList()) {
            const CQV_MivoFontRef* match = formatVersion >= 4 ? list->ResolveSavedName(name)
                                                              : list->FindByName(name, CQV_MivoFontList::kListAll);
            if (match) {
                font.Assign(*match);
                found = true;
            } else if (formatVersion >= 4 && font.SetSystemFont(name)) {
                // A list without the default face (fonts from a folder only).
                found = true;
            }
        }
    }
    // Bold and italic are applied after the name, because Assign copies the style flags of the
    // match over the reference and would undo values set earlier.
    if (element.GetAttribute("bold", attr))
        font.SetBold(attr.GetValueBool());
    if (element.GetAttribute("italic", attr))
        font.SetItalic(attr.GetValueBool());
    return found;
}
