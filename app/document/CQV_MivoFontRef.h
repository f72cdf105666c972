#pragma once
// Names the font of a glyph or text and gives access to its outlines: a system
// font (found through fontconfig), a font file, or a library font package.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"

struct FT_FaceRec_;
typedef struct FT_FaceRec_* FT_Face;

class CQV_MivoFontRef;
class CQV_MivoFontFaceCache;
class CQV_MivoSystemFont;

// Library context that opens library font packages; the library code supplies it.
class CQV_MivoLibraryContext;
class CQV_MivoShapeList;
class CQV_MivoGlyphOutlineCache;

// Reads the font bytes of a library font package; the package code installs it.
// Returns false when the package holds no font. The buffer is new[]-allocated.
using Mivo_ReadDigiFontFn = bool (*)(const CQV_Path& path, CQV_MivoLibraryContext* context, unsigned char** bytes,
                                     size_t* size);
extern Mivo_ReadDigiFontFn g_MivoReadDigiFont;

// Every use of the face cache, the FreeType handle and a face goes through this
// lock, so project readers on worker threads may build glyphs too.
std::recursive_mutex& Mivo_FontMutex();

// One opened face, shared by every reference to the same file (and face index).
class CQV_MivoFontFace {
public:
    int m_Source = 0;
    FT_Face m_Face = nullptr;
    unsigned char* m_Bytes = nullptr;
    size_t m_Size = 0;
    CQV_Path m_Path;
    std::string m_PathText;  // m_Path's text, compared on every look-up
    long m_FaceIndex = 0;
    CQV_String m_Name;
    // Registered references, linked through the references themselves: every glyph
    // registers its font, and a hash set cost a node and a rehash per glyph.
    CQV_MivoFontRef* m_pFirstRef = nullptr;
    int m_UseCount = 1;
    CQV_MivoFontFaceCache* m_pCache = nullptr;
    // The outlines built from this face so far, made on first use; they go with it.
    CQV_MivoGlyphOutlineCache* Outlines();

    CQV_MivoFontFace() = default;
    ~CQV_MivoFontFace();
    CQV_MivoFontFace(const CQV_MivoFontFace&) = delete;
    CQV_MivoFontFace& operator=(const CQV_MivoFontFace&) = delete;

private:
    CQV_MivoGlyphOutlineCache* m_pOutlines = nullptr;
};

// Most recently used first; at most kMaxEntries faces stay open.
class CQV_MivoFontFaceCache {
public:
    static constexpr size_t kMaxEntries = 20;
    enum { kMoveToFront = 1, kCreate = 2 };

    ~CQV_MivoFontFaceCache();

    CQV_MivoFontFace* Find(const CQV_MivoFontRef& ref, int flags, CQV_MivoLibraryContext* context);
    void Register(CQV_MivoFontFace* face, CQV_MivoFontRef* ref);
    void Unregister(CQV_MivoFontFace* face, CQV_MivoFontRef* ref);
    size_t GetCount() const { return m_Entries.size(); }
    void Clear();

private:
    void Evict();
    // Forgets every reference registered with the face, which is going away.
    static void DropRefs(CQV_MivoFontFace* face);
    static void Unlink(CQV_MivoFontRef* ref);
    void Release(CQV_MivoFontFace* face);
    std::vector<CQV_MivoFontFace*> m_Entries;
};

CQV_MivoFontFaceCache* Mivo_GetFontFaceCache();

// The characters of a font.
class CQV_MivoFontCharacterSet {
public:
    std::vector<uint16_t> m_Codes;
    CQV_String m_Name;

    long Build(CQV_MivoFontRef& ref);
    uint16_t GetAt(long index) const;
};

class CQV_MivoFontRef {
public:
    enum { kSourceNone = 0, kSourceSystem = 1, kSourceFile = 2, kSourceDigi = 3 };

    CQV_MivoFontCharacterSet* m_CharacterSet = nullptr;
    int64_t m_FontSize = 96;
    CQV_MivoSystemFont* m_CTFont = nullptr;
    CQV_String m_Name;
    CQV_String m_CoreTextName;
    double m_UnitsPerEm = 96;
    double m_FaceAscender = 0;
    double m_FaceDescender = 0;
    double m_FaceHeight = 0;
    CQV_MivoFontFace* m_Face = nullptr;
    CQV_Path m_Path;
    int m_Source = kSourceNone;
    int64_t m_LibraryItemId = 0;
    CQV_String m_HeaderTextA;
    CQV_String m_HeaderTextB;
    bool m_Bold = false;
    bool m_Italic = false;
    bool m_SingleStroke = false;
    CQV_MivoShapeList* m_GlyphShapes = nullptr;  // owned; the character browser's glyph list
    int64_t m_Extra[2] = {0, 0};

    CQV_MivoFontRef();
    CQV_MivoFontRef(const CQV_MivoFontRef& other);
    CQV_MivoFontRef& operator=(const CQV_MivoFontRef& other);
    ~CQV_MivoFontRef();

    void Clear();
    bool SetSystemFont(const CQV_String& name);
    bool SetSystemFontByCFString(const CQV_String& name);
    void SetDefaultFont();
    bool SetFontFile(const CQV_Path& path);
    bool SetDigiFont(const CQV_Path& path);
    void Assign(const CQV_MivoFontRef& other);
    void CopyFrom(const CQV_MivoFontRef& other, int64_t size);
    void SetSize(int64_t points);
    int64_t GetSize() const;
    void SetName(const CQV_String& name) { m_Name = name; }
    void SetNames(const CQV_String& name)
    {
        m_Name = name;
        m_CoreTextName = name;
    }
    void SetBold(bool on) { m_Bold = on; }
    void SetItalic(bool on) { m_Italic = on; }
    void SetLibraryItemId(int64_t id) { m_LibraryItemId = id; }
    void SetHeaderTextA(const CQV_String& text) { m_HeaderTextA = text; }
    void SetHeaderTextB(const CQV_String& text) { m_HeaderTextB = text; }
    bool IsFileFont() const { return m_Source == kSourceFile || m_Source == kSourceDigi; }
    bool IsSameFont(const CQV_MivoFontRef& other) const;
    bool Differs(const CQV_MivoFontRef& other) const;
    bool GetMetrics(double& ascent, double& descent, double& leading, CQV_MivoLibraryContext* context);
    FT_Face GetFreeTypeFace(CQV_MivoLibraryContext* context);
    void ReleaseFace();
    CQV_MivoFontCharacterSet* GetCharacterSet();
    bool LoadGlyphShapes(CQV_MivoLibraryContext* context, bool flag);
    void ReleaseGlyphShapes();

    // The face index inside a font collection (.ttc); 0 for plain files.
    long m_FaceIndex = 0;
    // Reads the header values of a system font's face; false when it cannot be opened.
    bool LoadSystemFace();

private:
    void CreateCTFont();
    void ReleaseCTFont();
    void CopyCommon(const CQV_MivoFontRef& other, bool resetSize, int64_t size);
    friend class CQV_MivoFontFaceCache;
    bool m_LibraryCounted = false;
    // Links of the face's list of registered references; never copied.
    CQV_MivoFontFace* m_pListFace = nullptr;
    CQV_MivoFontRef* m_pPrevRef = nullptr;
    CQV_MivoFontRef* m_pNextRef = nullptr;
};

// ---- system fonts (the platform font service)

// A system font resolved to a file: what a platform font object gives the glyphs.
class CQV_MivoSystemFont {
public:
    std::string m_File;
    long m_Index = 0;
    CQV_String m_FullName;
    CQV_String m_PostScriptName;
    int64_t m_Size = 96;
    double m_UnitsPerEm = 1000;
    double m_Ascender = 0, m_Descender = 0, m_Height = 0;
    long m_GlyphCount = 0;
    bool m_Loaded = false;  // header values read from the face
};

struct CQV_MivoSystemFontInfo {
    std::string file;
    long index = 0;
    std::string postScriptName;
    std::string fullName;
    std::string family;
    std::string style;
    bool type1 = false;
};

// Resolves a saved or typed name to an installed face: the PostScript name first,
// then the full name, then fontconfig's match of the name as a family (its
// metric-compatible aliases included). Empty file when nothing fits.
CQV_MivoSystemFontInfo Mivo_ResolveSystemFont(const std::string& name, bool bold, bool italic, bool allowSubstitute);
// Fontconfig's default sans-serif face, as the list holds it; empty file when no
// font is installed.
CQV_MivoSystemFontInfo Mivo_DefaultSystemFont(bool bold, bool italic);
// Every installed face, as fontconfig lists it.
std::vector<CQV_MivoSystemFontInfo> Mivo_ListSystemFonts();
