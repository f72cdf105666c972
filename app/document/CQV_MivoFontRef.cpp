// Font references, the shared face cache and the fontconfig-backed system fonts.
#include "app/document/CQV_MivoFontRef.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <memory>
#include <string_view>
#include <strings.h>
#include <tuple>

#include "app/document/CQV_MivoDigiFontPackage.h"
#include "app/document/CQV_MivoGlyphOutlineCache_p.h"
#include "app/document/CQV_MivoShapeList.h"

// Reads the font bytes out of a package for CQV_MivoFontFaceCache::Find; while it is null, package
// fonts get no face.
Mivo_ReadDigiFontFn g_MivoReadDigiFont = &Mivo_ReadDigiFontPackage;

namespace {

FT_Library g_Library = nullptr;
// Counts the living references whose constructor got the FreeType handle. The handle exists while
// the count is above zero, and Find creates no face without it.
long g_LibraryCount = 0;

// Counts one living reference on the FreeType handle; false when FreeType failed.
bool RetainLibrary()
{
    // On failure nothing is counted; the constructor keeps the answer in m_LibraryCounted, so the
    // destructor gives back only a count that was taken.
    if (!g_Library && FT_Init_FreeType(&g_Library) != 0) {
        g_Library = nullptr;
        return false;
    }
    ++g_LibraryCount;
    return true;
}

void ReleaseLibrary()
{
    if (g_LibraryCount > 0 && --g_LibraryCount == 0) {
        // Faces still in the cache belong to this handle: close them first.
        Mivo_GetFontFaceCache()->Clear();
        FT_Done_FreeType(g_Library);
        g_Library = nullptr;
    }
}

// On success the caller owns the buffer and must free it with delete[]; Find passes it to a face,
// whose destructor does so. An empty file fails, as does a short read, and the outputs are then
// left untouched.
bool ReadWholeFile(const std::string& path, unsigned char** bytes, size_t* size)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long n = ok ? std::ftell(f) : -1;
    ok = ok && n > 0 && std::fseek(f, 0, SEEK_SET) == 0;
    unsigned char* buf = nullptr;
    if (ok) {
        buf = new unsigned char[static_cast<size_t>(n)];
        ok = std::fread(buf, 1, static_cast<size_t>(n), f) == static_cast<size_t>(n);
    }
    std::fclose(f);
    if (!ok) {
        delete[] buf;
        return false;
    }
    *bytes = buf;
    *size = static_cast<size_t>(n);
    return true;
}

std::string FcString(FcPattern* p, const char* object)
{
    FcChar8* s = nullptr;
    // The string belongs to the pattern, so it is copied before the pattern can be destroyed. A
    // property that is absent gives an empty string.
    if (FcPatternGetString(p, object, 0, &s) == FcResultMatch && s)
        return reinterpret_cast<const char*>(s);
    return {};
}

CQV_MivoSystemFontInfo InfoFromPattern(FcPattern* p)
{
    CQV_MivoSystemFontInfo info;
    info.file = FcString(p, FC_FILE);
    int index = 0;
    if (FcPatternGetInteger(p, FC_INDEX, 0, &index) == FcResultMatch)
        info.index = index;
    info.postScriptName = FcString(p, FC_POSTSCRIPT_NAME);
    info.family = FcString(p, FC_FAMILY);
    info.style = FcString(p, FC_STYLE);
    info.type1 = FcString(p, FC_FONTFORMAT) == "Type 1";
    // Some faces list their PostScript name as the first full name: the display
    // name is the first one that reads like a name.
    FcChar8* s = nullptr;
    // With the PostScript name "FooBar-Bold" and the full names "FooBar-Bold" and "Foo Bar Bold",
    // the second is taken. When no full name differs, the first is used, and without any the
    // family and style are joined.
    for (int i = 0; FcPatternGetString(p, FC_FULLNAME, i, &s) == FcResultMatch; ++i) {
        if (s && *s && info.postScriptName != reinterpret_cast<const char*>(s)) {
            info.fullName = reinterpret_cast<const char*>(s);
            break;
        }
    }
    if (info.fullName.empty())
        info.fullName = FcString(p, FC_FULLNAME);
    if (info.fullName.empty())
        info.fullName = info.style.empty() ? info.family : info.family + " " + info.style;
    return info;
}

// Fontconfig's match for a family name, with the substitutions of its configuration.
CQV_MivoSystemFontInfo MatchFamily(const std::string& family, bool bold, bool italic)
{
    CQV_MivoSystemFontInfo info;
    FcPattern* pat = FcPatternCreate();
    if (!pat)
        return info;
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (bold)
        FcPatternAddInteger(pat, FC_WEIGHT, FC_WEIGHT_BOLD);
    if (italic)
        FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ITALIC);
    // Both substitutions must come before the match: the first applies the configured aliases, the
    // second fills in the properties still open.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    // Fontconfig answers with its nearest font even for a family it does not know, so callers must
    // compare the family they get with the one they asked for.
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    if (match) {
        info = InfoFromPattern(match);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return info;
}

// Built once per run, so fonts installed later are not seen. The callers hold Mivo_FontMutex,
// which guards the building.
std::vector<CQV_MivoSystemFontInfo>& SystemList()
{
    static std::vector<CQV_MivoSystemFontInfo> list;
    static bool built = false;
    if (!built) {
        built = true;
        list = Mivo_ListSystemFonts();
    }
    return list;
}

// The listed face for fontconfig's answer: the same PostScript name in the file
// the list prefers, so that one face never goes by two names or two files.
CQV_MivoSystemFontInfo ListedFace(const CQV_MivoSystemFontInfo& match)
{
    if (!match.postScriptName.empty())
        for (const auto& f : SystemList())
            if (f.postScriptName == match.postScriptName)
                return f;
    return match;
}

}  // namespace

// Recursive because functions that lock it call each other: the destructor of a reference holds it
// while ReleaseLibrary clears the cache, which locks it again.
std::recursive_mutex& Mivo_FontMutex()
{
    static std::recursive_mutex m;
    return m;
}

std::vector<CQV_MivoSystemFontInfo> Mivo_ListSystemFonts()
{
    std::lock_guard<std::recursive_mutex> lock(Mivo_FontMutex());
    std::vector<CQV_MivoSystemFontInfo> out;
    FcPattern* pat = FcPatternCreate();
    // Fontconfig fills in only the properties named here, so whatever InfoFromPattern reads has to
    // be in this set.
    FcObjectSet* os = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_POSTSCRIPT_NAME, FC_FULLNAME, FC_FAMILY, FC_STYLE,
                                       FC_FONTFORMAT, static_cast<char*>(nullptr));
    FcFontSet* set = (pat && os) ? FcFontList(nullptr, pat, os) : nullptr;
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            CQV_MivoSystemFontInfo info = InfoFromPattern(set->fonts[i]);
            // A face without a file cannot be opened, and one without a PostScript name could not
            // be looked up the way Mivo_ResolveSystemFont does first.
            if (!info.file.empty() && !info.postScriptName.empty())
                out.push_back(std::move(info));
        }
        FcFontSetDestroy(set);
    }
    if (os)
        FcObjectSetDestroy(os);
    if (pat)
        FcPatternDestroy(pat);
    // A stable order keeps name resolution independent of fontconfig's cache order.
    // Of two files with one PostScript name the TrueType/OpenType one comes first:
    // Type 1 files carry other line heights.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return std::tie(a.postScriptName, a.type1, a.file, a.index) <
               std::tie(b.postScriptName, b.type1, b.file, b.index);
    });
    return out;
}

// Tries the PostScript name, then the full name, then, if allowed, the family fontconfig
// substitutes. An info with an empty file means that nothing was found.
CQV_MivoSystemFontInfo Mivo_ResolveSystemFont(const std::string& name, bool bold, bool italic, bool allowSubstitute)
{
    std::lock_guard<std::recursive_mutex> lock(Mivo_FontMutex());
    using Key = std::tuple<std::string, bool, bool, bool>;
    static std::map<Key, CQV_MivoSystemFontInfo> resolved;
    // All four arguments belong to the key, since each of them can change the answer.
    const Key key{name, bold, italic, allowSubstitute};
    if (auto it = resolved.find(key); it != resolved.end())
        return it->second;

    CQV_MivoSystemFontInfo found;
    if (!name.empty()) {
        for (const auto& f : SystemList())
            if (f.postScriptName == name) {
                found = f;
                break;
            }
        if (found.file.empty())
            for (const auto& f : SystemList())
                if (f.fullName == name) {
                    found = f;
                    break;
                }
        if (found.file.empty() && allowSubstitute) {
            // Saved names are often PostScript names of faces this system lacks
            // ("ArialMT", "Arial-BoldMT"): ask for the family they name, and take
            // fontconfig's answer only when it is a configured alias, not its
            // catch-all default.
            std::string family = name.substr(0, name.find('-'));
            // The longest suffix is tested first: "TimesNewRomanPSMT" becomes "TimesNewRoman",
            // while cutting "MT" first would leave "TimesNewRomanPS". "Arial-BoldMT" has already
            // lost all from the hyphen on and is left as "Arial".
            for (const char* suffix : {"PSMT", "MT", "PS"}) {
                const size_t n = std::strlen(suffix);
                if (family.size() > n && family.compare(family.size() - n, n, suffix) == 0) {
                    family.resize(family.size() - n);
                    break;
                }
            }
            // The style is read from the whole saved name, because the family has lost it:
            // "Arial-BoldMT" asks for Arial in bold even when the bold argument is false.
            const bool styleBold = bold || name.find("Bold") != std::string::npos;
            const bool styleItalic =
                italic || name.find("Italic") != std::string::npos || name.find("Oblique") != std::string::npos;
            // A family that does not exist reveals the catch-all of this system. An answer in that
            // family counts only if it was the family asked for, compared without regard to case.
            static const std::string fallbackFamily = MatchFamily("mivora-no-such-family", false, false).family;
            CQV_MivoSystemFontInfo m = MatchFamily(family, styleBold, styleItalic);
            if (!m.file.empty() && (m.family != fallbackFamily || strcasecmp(family.c_str(), m.family.c_str()) == 0))
                found = ListedFace(m);
        }
        // Only the arguments count here, not a style read from the name. If fontconfig leaves the
        // family to supply the style, the face already found is kept.
        if (!found.file.empty() && (bold || italic)) {
            // The styled face of the same family, when there is one.
            const CQV_MivoSystemFontInfo styled = MatchFamily(found.family, bold, italic);
            if (!styled.file.empty() && styled.family == found.family)
                found = ListedFace(styled);
        }
    }
    // An empty answer is stored too, so a name that cannot be placed is searched for only once.
    resolved[key] = found;
    return found;
}

CQV_MivoSystemFontInfo Mivo_DefaultSystemFont(bool bold, bool italic)
{
    std::lock_guard<std::recursive_mutex> lock(Mivo_FontMutex());
    // Asked for every character whose font this system lacks; the answer, like the
    // system list it comes from, stays the same for the run.
    static std::optional<CQV_MivoSystemFontInfo> found[2][2];
    std::optional<CQV_MivoSystemFontInfo>& slot = found[bold][italic];
    if (!slot)
        slot = ListedFace(MatchFamily("sans-serif", bold, italic));
    return *slot;
}

// ---------------------------------------------------------------- face cache

CQV_MivoFontFace::~CQV_MivoFontFace()
{
    delete m_pOutlines;
    // FreeType reads a memory face from the caller's bytes without copying them, so the face must
    // be closed before the bytes are freed.
    if (m_Face)
        FT_Done_Face(m_Face);
    delete[] m_Bytes;
}

// Made on first use and owned by the face, so the pointer ends when the face is evicted or
// released.
CQV_MivoGlyphOutlineCache* CQV_MivoFontFace::Outlines()
{
    if (!m_pOutlines)
        m_pOutlines = new CQV_MivoGlyphOutlineCache();
    return m_pOutlines;
}

CQV_MivoFontFaceCache* Mivo_GetFontFaceCache()
{
    static CQV_MivoFontFaceCache cache;
    return &cache;
}

CQV_MivoFontFaceCache::~CQV_MivoFontFaceCache() { Clear(); }

void CQV_MivoFontFaceCache::Clear()
{
    std::lock_guard<std::recursive_mutex> lock(Mivo_FontMutex());
    // References are detached before their face is deleted, so none is left pointing at it. They
    // find or create a face again at their next request.
    while (!m_Entries.empty()) {
        CQV_MivoFontFace* e = m_Entries.back();
        m_Entries.pop_back();
        DropRefs(e);
        delete e;
    }
}

// Looks up the face by source, path and face index, and with kCreate reads it in. The answer
// belongs to the cache and can be deleted by a later creation or release, so it must not be kept
// without Register.
CQV_MivoFontFace* CQV_MivoFontFaceCache::Find(const CQV_MivoFontRef& ref, int flags, CQV_MivoLibraryContext* context)
{
    std::lock_guard<std::recursive_mutex> lock(Mivo_FontMutex());
    // Looked at in place: every glyph built looks its face up more than once.
    std::string_view path;
    long index = 0;
    if (ref.IsFileFont()) {
        path = ref.m_Path.GetPathText();
        // Package fonts take this branch too; of the sources, only a system font needs its
        // platform font to name the file.
        index = ref.m_FaceIndex;
    } else if (ref.m_Source == CQV_MivoFontRef::kSourceSystem && ref.m_CTFont) {
        path = ref.m_CTFont->m_File;
        index = ref.m_CTFont->m_Index;
    } else {
        return nullptr;
    }
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        CQV_MivoFontFace* e = m_Entries[i];
        if (e->m_Source == ref.m_Source && e->m_FaceIndex == index && e->m_PathText == path) {
            // The front holds the faces used last and Evict takes from the back. A lookup without
            // this flag leaves the order alone, so it does not protect a face from eviction.
            if ((flags & kMoveToFront) && i != 0) {
                m_Entries.erase(m_Entries.begin() + static_cast<long>(i));
                m_Entries.insert(m_Entries.begin(), e);
            }
            return e;
        }
    }
    if (!(flags & kCreate) || !g_Library)
        return nullptr;

    unsigned char* bytes = nullptr;
    size_t size = 0;
    if (ref.m_Source == CQV_MivoFontRef::kSourceDigi) {
        // The package names its own file; no library context is needed to read it.
        if (!g_MivoReadDigiFont || !g_MivoReadDigiFont(ref.m_Path, context, &bytes, &size))
            return nullptr;
    } else if (!ReadWholeFile(std::string(path), &bytes, &size)) {
        return nullptr;
    }
    auto* e = new CQV_MivoFontFace();
    e->m_Source = ref.m_Source;
    // From here on the entry owns the bytes, so deleting it on a failed open frees them as well.
    e->m_Bytes = bytes;
    e->m_Size = size;
    e->m_Path.SetPath(std::string(path));
    e->m_PathText = e->m_Path.GetPathString();
    e->m_FaceIndex = index;
    e->m_pCache = this;
    if (FT_New_Memory_Face(g_Library, bytes, static_cast<FT_Long>(size), index, &e->m_Face) != 0) {
        // Leaves the destructor no face to close, since none was opened.
        e->m_Face = nullptr;
        delete e;
        return nullptr;
    }
    m_Entries.insert(m_Entries.begin(), e);
    Evict();
    // The new entry is at the front and is never the one evicted.
    return e;
}

void CQV_MivoFontFaceCache::Evict()
{
    while (m_Entries.size() > kMaxEntries) {
        CQV_MivoFontFace* e = m_Entries.back();
        m_Entries.pop_back();
        // Eviction ignores the use count: a face still registered can go, and its references are
        // reset to having none.
        DropRefs(e);
        delete e;
    }
}

void CQV_MivoFontFaceCache::DropRefs(CQV_MivoFontFace* face)
{
    for (CQV_MivoFontRef* r = face->m_pFirstRef; r;) {
        // The next link is saved first, because the lines below clear it.
        CQV_MivoFontRef* next = r->m_pNextRef;
        r->m_Face = nullptr;
        r->m_pListFace = nullptr;
        r->m_pPrevRef = r->m_pNextRef = nullptr;
        r = next;
    }
    face->m_pFirstRef = nullptr;
}

// Takes the reference out of the face's doubly linked list only. The use count and the m_Face of
// the reference are left to the caller.
void CQV_MivoFontFaceCache::Unlink(CQV_MivoFontRef* ref)
{
    CQV_MivoFontFace* face = ref->m_pListFace;
    if (!face)
        return;
    // A reference without a predecessor is the head, so the face's own pointer moves on instead.
    if (ref->m_pPrevRef)
        ref->m_pPrevRef->m_pNextRef = ref->m_pNextRef;
    else
        face->m_pFirstRef = ref->m_pNextRef;
    if (ref->m_pNextRef)
        ref->m_pNextRef->m_pPrevRef = ref->m_pPrevRef;
    ref->m_pListFace = nullptr;
    ref->m_pPrevRef = ref->m_pNextRef = nullptr;
}

// Puts the reference at the head of the face's list and counts it once, however often it is called
// for the same face. Unlink does not lower the count of a previous face, so GetFreeTypeFace calls
// ReleaseFace first.
void CQV_MivoFontFaceCache::Register(CQV_MivoFontFace* face, CQV_MivoFontRef* ref)
{
    std::lock_guard<std::recursive_mutex> lock(Mivo_FontMutex());
    if (!face || !ref)
        return;
    if (ref->m_pListFace == face)
        return;
    Unlink(ref);
    ref->m_pListFace = face;
    ref->m_pNextRef = face->m_pFirstRef;
    if (face->m_pFirstRef)
        face->m_pFirstRef->m_pPrevRef = ref;
    face->m_pFirstRef = ref;
    ++face->m_UseCount;
    ref->m_Face = face;
}

void CQV_MivoFontFaceCache::Unregister(CQV_MivoFontFace* face, CQV_MivoFontRef* ref)
{
    std::lock_guard<std::recursive_mutex> lock(Mivo_FontMutex());
    if (!face || !ref)
        return;
    // A reference that eviction has already detached is no longer on the list and must not be
    // counted down a second time.
    if (ref->m_pListFace != face)
        return;
    Unlink(ref);
    if (ref->m_Face == face)
        ref->m_Face = nullptr;
    Release(face);
}

// When the count reaches zero the face leaves the cache at once, even if there is still room for
// it. The pointer must not be used after this call.
void CQV_MivoFontFaceCache::Release(CQV_MivoFontFace* face)
{
    if (--face->m_UseCount > 0)
        return;
    auto it = std::find(m_Entries.begin(), m_Entries.end(), face);
    if (it != m_Entries.end())
        m_Entries.erase(it);
    delete face;
}

// ---------------------------------------------------------------- character set

long CQV_MivoFontCharacterSet::Build(CQV_MivoFontRef& ref)
{
    std::lock_guard<std::recursive_mutex> lock(Mivo_FontMutex());
    m_Name = ref.m_Name;
    m_Codes.clear();
    if (ref.IsFileFont()) {
        CQV_MivoFontFace* e = Mivo_GetFontFaceCache()->Find(ref, CQV_MivoFontFaceCache::kCreate, nullptr);
        if (!e || !e->m_Face) {
            // Without a readable face the codes 0 to 254 are offered instead.
            for (uint16_t c = 0; c < 255; ++c)
                m_Codes.push_back(c);
            return 255;
        }
        FT_UInt gi = 0;
        FT_ULong c = FT_Get_First_Char(e->m_Face, &gi);
        // FreeType reports the end of the character map with glyph index 0, which also covers an
        // empty map.
        while (gi != 0) {
            m_Codes.push_back(static_cast<uint16_t>(c));
            c = FT_Get_Next_Char(e->m_Face, c, &gi);
        }
        return static_cast<long>(m_Codes.size());
    }
    if (ref.m_Source != CQV_MivoFontRef::kSourceSystem || !ref.m_CTFont)
        return 0;
    // Must come before the count is read, because opening the face is what fills m_GlyphCount.
    ref.LoadSystemFace();
    const long n = ref.m_CTFont->m_GlyphCount;
    CQV_MivoFontFace* e = Mivo_GetFontFaceCache()->Find(ref, CQV_MivoFontFaceCache::kCreate, nullptr);
    if (!e || !e->m_Face) {
        for (long c = 0; c < n && c <= 0xFFFF; ++c)
            m_Codes.push_back(static_cast<uint16_t>(c));
        return n;
    }
    // Tests the codes upwards from 0 and stores those that have a glyph, until n are stored. The
    // answer is n itself, so fewer codes than that may be stored.
    for (FT_ULong c = 0; c <= 0xFFFE && static_cast<long>(m_Codes.size()) < n; ++c)
        if (FT_Get_Char_Index(e->m_Face, c) != 0)
            m_Codes.push_back(static_cast<uint16_t>(c));
    return n;
}

uint16_t CQV_MivoFontCharacterSet::GetAt(long index) const
{
    // An index out of range answers 0, which a caller cannot tell from a stored code 0.
    if (index < 0 || index >= static_cast<long>(m_Codes.size()))
        return 0;
    return m_Codes[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------- reference

CQV_MivoFontRef::CQV_MivoFontRef()
{
    std::lock_guard<std::recursive_mutex> lock(Mivo_FontMutex());
    m_LibraryCounted = RetainLibrary();
}

// The default constructor runs first, so the copy takes its own count on the FreeType handle. The
// registered face is not copied; the copy registers itself when it first asks for one.
CQV_MivoFontRef::CQV_MivoFontRef(const CQV_MivoFontRef& other) : CQV_MivoFontRef()
{
    CopyFrom(other, other.m_FontSize);
    // CopyFrom passes the size on for system fonts but not for file and package fonts, so it is
    // set here for every source.
    m_FontSize = other.m_FontSize;
}

CQV_MivoFontRef& CQV_MivoFontRef::operator=(const CQV_MivoFontRef& other)
{
    if (this != &other) {
        CopyFrom(other, other.m_FontSize);
        m_FontSize = other.m_FontSize;
    }
    return *this;
}

CQV_MivoFontRef::~CQV_MivoFontRef()
{
    // The order matters: the face is released before the FreeType handle, because closing a face
    // needs a live handle and this may be the last reference.
    std::lock_guard<std::recursive_mutex> lock(Mivo_FontMutex());
    ReleaseCTFont();
    ReleaseFace();
    delete m_CharacterSet;
    ReleaseGlyphShapes();
    if (m_LibraryCounted)
        ReleaseLibrary();
}

void CQV_MivoFontRef::ReleaseCTFont()
{
    delete m_CTFont;
    m_CTFont = nullptr;
}

void CQV_MivoFontRef::ReleaseFace()
{
    std::lock_guard<std::recursive_mutex> lock(Mivo_FontMutex());
    if (m_Face)
        Mivo_GetFontFaceCache()->Unregister(m_Face, this);
    m_Face = nullptr;
}

// Leaves the registered face in place; GetFreeTypeFace exchanges it once the lookup answers
// another one. Glyph shapes go, as they were built from the old font.
void CQV_MivoFontRef::Clear()
{
    ReleaseCTFont();
    ReleaseGlyphShapes();
    m_Path.SetPath("");
    m_Source = kSourceNone;
    m_FaceIndex = 0;
}

// Only finds out which file and face index to use; LoadSystemFace opens them later. The bold and
// italic flags and m_CoreTextName must be set before the call.
void CQV_MivoFontRef::CreateCTFont()
{
    std::lock_guard<std::recursive_mutex> lock(Mivo_FontMutex());
    ReleaseCTFont();
    CQV_MivoSystemFontInfo info =
        Mivo_ResolveSystemFont(m_CoreTextName.GetString() ? m_CoreTextName.GetString() : "", m_Bold, m_Italic, true);
    // A name this system cannot place draws in the default face, never in none.
    if (info.file.empty())
        info = Mivo_DefaultSystemFont(m_Bold, m_Italic);
    if (info.file.empty())
        return;
    auto* f = new CQV_MivoSystemFont();
    f->m_File = info.file;
    f->m_Index = info.index;
    f->m_FullName = info.fullName.c_str();
    f->m_PostScriptName = info.postScriptName.c_str();
    f->m_Size = m_FontSize;
    m_CTFont = f;
    // The display name becomes that of the face really used, while m_CoreTextName keeps the
    // requested name, from which copies resolve again.
    m_Name = f->m_FullName;
}

// The face of a system font is opened on first use: listing every installed font
// must not read every font file.
bool CQV_MivoFontRef::LoadSystemFace()
{
    std::lock_guard<std::recursive_mutex> lock(Mivo_FontMutex());
    if (!m_CTFont)
        return false;
    if (m_CTFont->m_Loaded)
        return true;
    CQV_MivoFontFace* e = Mivo_GetFontFaceCache()->Find(*this, CQV_MivoFontFaceCache::kCreate, nullptr);
    if (!e || !e->m_Face)
        return false;
    // GetMetrics divides by this value, so a face that reports 0 counts as 1000 units.
    m_CTFont->m_UnitsPerEm = e->m_Face->units_per_EM ? e->m_Face->units_per_EM : 1000;
    m_CTFont->m_Ascender = e->m_Face->ascender;
    m_CTFont->m_Descender = e->m_Face->descender;
    m_CTFont->m_Height = e->m_Face->height;
    m_CTFont->m_GlyphCount = e->m_Face->num_glyphs;
    // Set only on success, so a face that could not be opened is tried again at the next call.
    m_CTFont->m_Loaded = true;
    return true;
}

// Succeeds with a substitute as well, since CreateCTFont falls back to the default face. False
// means that this system offered no font at all; the requested name is then kept.
bool CQV_MivoFontRef::SetSystemFont(const CQV_String& name)
{
    Clear();
    m_Source = kSourceSystem;
    m_CoreTextName = name;
    m_Name = name;
    m_SingleStroke = false;  // the flag follows the font it names
    CreateCTFont();
    return m_CTFont != nullptr;
}

bool CQV_MivoFontRef::SetSystemFontByCFString(const CQV_String& name)
{
    Clear();
    m_Source = kSourceSystem;
    m_CoreTextName = name;
    m_Name = name;
    m_SingleStroke = false;
    CreateCTFont();
    return m_CTFont != nullptr;
}

// Where no "ArialMT" is installed, the resolver asks for "Arial" and takes its configured alias,
// or else the default face is used.
void CQV_MivoFontRef::SetDefaultFont() { SetSystemFont("ArialMT"); }

bool CQV_MivoFontRef::SetFontFile(const CQV_Path& path)
{
    std::lock_guard<std::recursive_mutex> lock(Mivo_FontMutex());
    Clear();
    if (!path.FileExists())
        return false;
    // Source and path are the key of the cache lookup, so they must be set before Find.
    m_Source = kSourceFile;
    m_Path = path;
    m_SingleStroke = strcasecmp(path.GetExtension().c_str(), "opf") == 0;
    CQV_MivoFontFace* e = Mivo_GetFontFaceCache()->Find(*this, CQV_MivoFontFaceCache::kCreate, nullptr);
    if (!e || !e->m_Face)
        return false;
    FT_Face face = e->m_Face;
    // Joins family and style: "Foo Sans" and "Bold" give "Foo Sans Bold". This is the name that
    // the font list sorts and merges by.
    std::string name = face->family_name ? face->family_name : "";
    if (face->style_name && *face->style_name)
        name += std::string(" ") + face->style_name;
    m_Name = name.c_str();
    // Kept in the reference so that copies can take over the values without opening the file, as
    // CopyCommon does.
    m_UnitsPerEm = face->units_per_EM;
    m_FaceAscender = face->ascender;
    m_FaceDescender = face->descender;
    m_FaceHeight = face->height;
    return true;
}

bool CQV_MivoFontRef::SetDigiFont(const CQV_Path& path)
{
    Clear();
    if (!path.FileExists())
        return false;
    m_Source = kSourceDigi;
    m_Path = path;
    m_SingleStroke = false;
    return true;
}

// Assign calls this with resetSize and ends at size 96, CopyFrom with a size of its own. The
// character set and the registered face are not taken over.
void CQV_MivoFontRef::CopyCommon(const CQV_MivoFontRef& other, bool resetSize, int64_t size)
{
    if (this == &other)
        return;
    std::lock_guard<std::recursive_mutex> lock(Mivo_FontMutex());
    m_CoreTextName = other.m_CoreTextName;
    if (other.m_Source == kSourceFile) {
        // The other reference has read this file's header already: its values are taken
        // as they are. Looking at the file again cost a file-system call for every glyph
        // built, and a file that vanished since still names the same font.
        Clear();
        m_Source = kSourceFile;
        m_Path = other.m_Path;
        m_Name = other.m_Name;
        m_SingleStroke = other.m_SingleStroke;
        m_UnitsPerEm = other.m_UnitsPerEm;
        m_FaceAscender = other.m_FaceAscender;
        m_FaceDescender = other.m_FaceDescender;
        m_FaceHeight = other.m_FaceHeight;
    } else if (other.m_Source == kSourceDigi) {
        SetDigiFont(other.m_Path);
        // SetDigiFont leaves the source empty when the file is gone. Source, path and name are set
        // again, so the reference still names the same font.
        m_Source = kSourceDigi;
        m_Path = other.m_Path;
        m_Name = other.m_Name;
    } else {
        Clear();
        if (!resetSize)
            m_FontSize = size >= 1 ? size : other.m_FontSize;
        else
            m_FontSize = other.m_FontSize;
        m_Name = other.m_Name;
        m_SingleStroke = false;
    }
    m_FaceIndex = other.m_FaceIndex;
    m_LibraryItemId = other.m_LibraryItemId;
    m_HeaderTextA = other.m_HeaderTextA;
    m_HeaderTextB = other.m_HeaderTextB;
    m_Bold = other.m_Bold;
    m_Italic = other.m_Italic;
    m_Extra[0] = other.m_Extra[0];
    m_Extra[1] = other.m_Extra[1];
    // Source, flags and names must all be in place before CreateCTFont, which resolves the face
    // from them.
    m_Source = other.m_Source;
    if (m_Source == kSourceSystem) {
        CreateCTFont();
        if (!m_CTFont)
            m_Name = other.m_Name;
    }
    if (resetSize)
        SetSize(96);
}

void CQV_MivoFontRef::Assign(const CQV_MivoFontRef& other) { CopyCommon(other, true, 0); }

void CQV_MivoFontRef::CopyFrom(const CQV_MivoFontRef& other, int64_t size) { CopyCommon(other, false, size); }

// For system fonts the size is held twice, in the reference and in the platform font, and GetSize
// answers the latter; both have to change together.
void CQV_MivoFontRef::SetSize(int64_t points)
{
    if (m_FontSize == points)
        return;
    m_FontSize = points;
    if (m_Source == kSourceSystem && m_CTFont)
        m_CTFont->m_Size = points;
}

int64_t CQV_MivoFontRef::GetSize() const
{
    if (IsFileFont())
        return m_FontSize;
    return m_CTFont ? m_CTFont->m_Size : 0;
}

// File and package fonts are compared by path, system fonts by name. The same font from two
// sources counts as different.
bool CQV_MivoFontRef::IsSameFont(const CQV_MivoFontRef& other) const
{
    if (m_Source != other.m_Source)
        return false;
    if (IsFileFont())
        return m_Path.ComparePaths(other.m_Path);
    if (m_CTFont && m_CTFont == other.m_CTFont)
        return true;
    return m_Name.IsEqual(other.m_Name, true);
}

bool CQV_MivoFontRef::Differs(const CQV_MivoFontRef& other) const
{
    if (m_Source != other.m_Source)
        return true;
    if (IsFileFont())
        return !m_Path.ComparePaths(other.m_Path);
    return !m_Name.IsEqual(other.m_Name, true);
}

FT_Face CQV_MivoFontRef::GetFreeTypeFace(CQV_MivoLibraryContext* context)
{
    std::lock_guard<std::recursive_mutex> lock(Mivo_FontMutex());
    if (m_Source == kSourceNone)
        return nullptr;
    if (m_Source == kSourceSystem && !m_CTFont)
        return nullptr;
    CQV_MivoFontFace* e = Mivo_GetFontFaceCache()->Find(
        *this, CQV_MivoFontFaceCache::kMoveToFront | CQV_MivoFontFaceCache::kCreate, context);
    if (!e)
        return nullptr;
    // The cache may answer another entry after an eviction or a change of file. The old
    // registration is given up first, so that its use count goes down.
    if (e != m_Face) {
        ReleaseFace();
        Mivo_GetFontFaceCache()->Register(e, this);
    }
    return e->m_Face;
}

bool CQV_MivoFontRef::GetMetrics(double& ascent, double& descent, double& leading, CQV_MivoLibraryContext* context)
{
    std::lock_guard<std::recursive_mutex> lock(Mivo_FontMutex());
    if (m_Source == kSourceSystem || m_Source == kSourceNone) {
        if (!m_CTFont && m_Source == kSourceSystem)
            CreateCTFont();
        if (!LoadSystemFace()) {
            ascent = 96;
            descent = 0;
            leading = 0;
            return false;
        }
        // Scales font units to the size. With size 50, 1000 units per em, ascender 800, descender
        // -200 and height 1100, the ascent is 40, the descent 10 and the leading (1100 - 1000) *
        // 0.05 = 5.
        const double f = static_cast<double>(m_CTFont->m_Size) / m_CTFont->m_UnitsPerEm;
        ascent = m_CTFont->m_Ascender * f;
        descent = -m_CTFont->m_Descender * f;
        // Some faces report a height smaller than ascender to descender; the leading is then 0
        // rather than negative.
        leading = std::max(0.0, (m_CTFont->m_Height - (m_CTFont->m_Ascender - m_CTFont->m_Descender)) * f);
        return true;
    }
    (void)context;
    // The entry of the file this reference names now: a registered face may still be
    // that of the file it named before.
    CQV_MivoFontFace* e = Mivo_GetFontFaceCache()->Find(*this, CQV_MivoFontFaceCache::kMoveToFront, nullptr);
    if (!e || !e->m_Face) {
        ascent = 96;
        descent = 0;
        leading = 0;
        return false;
    }
    FT_Face face = e->m_Face;
    const double f = static_cast<double>(m_FontSize) / (face->units_per_EM ? face->units_per_EM : 1000);
    ascent = face->ascender * f;
    descent = face->descender * f;
    leading = (face->max_advance_height - (face->ascender - face->descender)) * f;
    return true;
}

// A new set is empty; its codes come from a call to Build. The reference keeps ownership.
CQV_MivoFontCharacterSet* CQV_MivoFontRef::GetCharacterSet()
{
    if (!m_CharacterSet)
        m_CharacterSet = new CQV_MivoFontCharacterSet();
    return m_CharacterSet;
}

bool CQV_MivoFontRef::LoadGlyphShapes(CQV_MivoLibraryContext* context, bool flag)
{
    // The shapes are built once. Later calls ignore the context and the flag until
    // ReleaseGlyphShapes or Clear has dropped the list.
    if (!m_GlyphShapes) {
        m_GlyphShapes = new CQV_MivoShapeList();
        m_GlyphShapes->FillFromFont(*this, context, flag);
    }
    return true;
}

void CQV_MivoFontRef::ReleaseGlyphShapes()
{
    delete m_GlyphShapes;
    m_GlyphShapes = nullptr;
}
