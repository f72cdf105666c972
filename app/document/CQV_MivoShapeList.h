#pragma once
// A named list of shapes a window shows as a grid to pick from. A font's glyph list
// is one: its glyphs are built one at a time when first shown, so a font with
// thousands of characters costs only the part on screen.

#include <cstdint>
#include <vector>

#include "app/document/CQV_MivoFontRef.h"
#include "toolkit/core/CQV_String.h"

class CQV_MivoObject;
class CQV_MivoObjectGlyph;

// What the glyph builder is handed for each glyph.
struct MIVO_SHAPE_GLYPH_CONTEXT {
    uint16_t character = 0;
    CQV_MivoFontRef* font = nullptr;
    CQV_MivoLibraryContext* context = nullptr;
};

class CQV_MivoShapeList {
public:
    // A named shape of the list; owned with its shape.
    struct Item {
        CQV_String name;
        CQV_MivoObject* shape = nullptr;
    };

    // Glyphs the first fill shows, and the fewest each later extension adds.
    static constexpr size_t kFirstDisplay = 80;
    static constexpr size_t kExtendDisplay = 40;
    // Slots of a list without characters of its own: the codes 0 to 254.
    static constexpr size_t kDefaultSlots = 255;

    CQV_String m_ListName;
    std::vector<CQV_MivoObject*> m_Shapes;   // one slot per character code; owned
    std::vector<CQV_MivoObject*> m_Display;  // into m_Shapes, in character order
    std::vector<Item*> m_Items;              // owned
    CQV_MivoFontRef m_FontRef;
    MIVO_SHAPE_GLYPH_CONTEXT m_GlyphContext;

    CQV_MivoShapeList() = default;
    ~CQV_MivoShapeList();
    CQV_MivoShapeList(const CQV_MivoShapeList&) = delete;
    CQV_MivoShapeList& operator=(const CQV_MivoShapeList&) = delete;

    // Takes a copy of the font and finds the first glyphs to show. With
    // useFontCharacters the characters are the font's own, else the codes 0 to 254.
    bool FillFromFont(const CQV_MivoFontRef& font, CQV_MivoLibraryContext* context, bool useFontCharacters);
    // The glyph of the slot, built on first need; null when it cannot be built.
    CQV_MivoObject* GetShape(long index);
    // The shape shown at the position; extends the display list as needed.
    CQV_MivoObject* GetDisplayItem(long position);
    // The number of shapes shown once every glyph has been seen; until then the
    // number of slots, an upper bound to size the grid with.
    long GetDisplayCount() const;
    long GetSlotCount() const { return static_cast<long>(m_Shapes.size()); }
    // Shape lists make no objects for the keyboard and shapes windows.
    CQV_MivoObject* CreateObject(long index, double x, double y, int flags);
    void Clear();

private:
    // Two glyphs drawn alike: a font's missing-glyph box met again, for instance.
    static bool IsSameGlyph(const CQV_MivoObject* a, const CQV_MivoObject* b);
    // Scans the slots from `start`, appending each new visible glyph, until `atLeast`
    // more are appended and the display list covers `position`, or the slots run out.
    void ExtendDisplay(size_t start, size_t atLeast, long position);
    long IndexOfShape(const CQV_MivoObject* shape) const;
    // The first slot no scan has reached yet.
    size_t m_ScanEnd = 0;
};

// Shape lists grouped for an owner (a document): every list, and three typed views
// of them, type 1 being the favourites.
class CQV_MivoShapeListSet {
public:
    enum { kListAll = 0, kListFavorites = 1, kListType2 = 2, kListType3 = 3 };

    std::vector<CQV_MivoShapeList*> m_All;            // owned
    std::vector<CQV_MivoShapeList*> m_FavoriteLists;  // not owned
    std::vector<CQV_MivoShapeList*> m_TypeList3;      // not owned
    std::vector<CQV_MivoShapeList*> m_TypeList2;      // not owned; emptied when a document is reset
    std::vector<CQV_MivoShapeList*>* m_pCurrentList = &m_All;
    const void* m_pOwner = nullptr;

    explicit CQV_MivoShapeListSet(const void* owner) : m_pOwner(owner) {}
    ~CQV_MivoShapeListSet();
    CQV_MivoShapeListSet(const CQV_MivoShapeListSet&) = delete;
    CQV_MivoShapeListSet& operator=(const CQV_MivoShapeListSet&) = delete;

    void SelectList(int type) { m_pCurrentList = &GetList(type); }
    std::vector<CQV_MivoShapeList*>& GetList(int type);
    CQV_MivoShapeList* GetAt(long index) const;
    CQV_MivoShapeList* FindByName(const char* text) const;
    bool AddFavorite(CQV_MivoShapeList* list);
    bool RemoveFavorite(CQV_MivoShapeList* list);
    void ClearTypeList2() { m_TypeList2.clear(); }
};

// The process-wide registry of sets, one per owner.
// A new empty set for the owner; null when the owner has one already.
CQV_MivoShapeListSet* Mivo_NewShapeListSet(const void* owner);
CQV_MivoShapeListSet* Mivo_FindShapeListSet(const void* owner);
// Deletes the owner's set; false when it has none.
bool Mivo_DropShapeListSet(const void* owner);
// Deletes every set; run when the application exits.
void Mivo_FreeAllShapeListSets();
