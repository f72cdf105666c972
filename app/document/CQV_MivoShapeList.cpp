#include "app/document/CQV_MivoShapeList.h"

#include <algorithm>

#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoOwnerRegistry_p.h"
#include "toolkit/core/CQV_Color.h"

CQV_MivoShapeList::~CQV_MivoShapeList() { Clear(); }

void CQV_MivoShapeList::Clear()
{
    for (CQV_MivoObject* shape : m_Shapes)
        delete shape;
    for (Item* item : m_Items) {
        delete item->shape;
        delete item;
    }
    m_Shapes.clear();
    m_Display.clear();
    m_Items.clear();
    m_ScanEnd = 0;
}

bool CQV_MivoShapeList::FillFromFont(const CQV_MivoFontRef& font, CQV_MivoLibraryContext* context,
                                     bool useFontCharacters)
{
    Clear();
    m_ListName = font.m_Name;
    m_FontRef = font;
    CQV_MivoFontCharacterSet* set = m_FontRef.GetCharacterSet();
    if (useFontCharacters) {
        set->Build(m_FontRef);
    } else {
        set->m_Codes.clear();
        for (uint16_t c = 0; c < kDefaultSlots; ++c)
            set->m_Codes.push_back(c);
    }
    const size_t slots = set->m_Codes.empty() ? kDefaultSlots : set->m_Codes.size();
    m_Shapes.reserve(slots);
    m_Display.reserve(slots);
    m_Shapes.assign(slots, nullptr);
    m_GlyphContext.font = &m_FontRef;
    m_GlyphContext.context = context;
    ExtendDisplay(0, kFirstDisplay, -1);
    return true;
}

CQV_MivoObject* CQV_MivoShapeList::GetShape(long index)
{
    if (index < 0 || index >= GetSlotCount())
        return nullptr;
    CQV_MivoObject*& slot = m_Shapes[static_cast<size_t>(index)];
    if (slot)
        return slot;
    const CQV_MivoFontCharacterSet* set = m_FontRef.m_CharacterSet;
    // A font without characters of its own still offers the codes 0 to 254.
    m_GlyphContext.character = set && index < static_cast<long>(set->m_Codes.size())
                                   ? set->GetAt(index)
                                   : static_cast<uint16_t>(index);
    QV_TEXT_LAYOUT params;
    params.character = m_GlyphContext.character;
    params.font = m_GlyphContext.font;
    params.context = m_GlyphContext.context;
    auto* glyph = new CQV_MivoObjectGlyph();
    if (!glyph->BuildOutline(params)) {
        delete glyph;
        return nullptr;
    }
    glyph->SetLibrary(m_ListName);
    slot = glyph;
    glyph->SetFillColor(CQV_Color());
    glyph->SetStrokeColor(CQV_Color());
    return slot;
}

bool CQV_MivoShapeList::IsSameGlyph(const CQV_MivoObject* a, const CQV_MivoObject* b)
{
    const auto* ga = dynamic_cast<const CQV_MivoObjectGlyph*>(a);
    const auto* gb = dynamic_cast<const CQV_MivoObjectGlyph*>(b);
    return ga && gb && ga->IsSameOutline(gb);
}

void CQV_MivoShapeList::ExtendDisplay(size_t start, size_t atLeast, long position)
{
    size_t added = 0;
    size_t i = start;
    for (; i < m_Shapes.size(); ++i) {
        if (added >= atLeast && position < static_cast<long>(m_Display.size()))
            break;
        CQV_MivoObject* shape = GetShape(static_cast<long>(i));
        if (!shape || shape->GetSubPathCount() == 0)
            continue;
        if (!m_Display.empty() && IsSameGlyph(shape, m_Display.back()))
            continue;
        m_Display.push_back(shape);
        ++added;
    }
    m_ScanEnd = std::max(m_ScanEnd, i);
}

long CQV_MivoShapeList::IndexOfShape(const CQV_MivoObject* shape) const
{
    const auto it = std::find(m_Shapes.begin(), m_Shapes.end(), shape);
    return it == m_Shapes.end() ? -1 : static_cast<long>(it - m_Shapes.begin());
}

CQV_MivoObject* CQV_MivoShapeList::GetDisplayItem(long position)
{
    if (position < 0)
        return nullptr;
    if (position < static_cast<long>(m_Display.size()))
        return m_Display[static_cast<size_t>(position)];
    if (m_Display.empty())
        return nullptr;
    const long last = IndexOfShape(m_Display.back());
    if (last >= 0)
        ExtendDisplay(static_cast<size_t>(last) + 1, kExtendDisplay, position);
    return position < static_cast<long>(m_Display.size()) ? m_Display[static_cast<size_t>(position)] : nullptr;
}

long CQV_MivoShapeList::GetDisplayCount() const
{
    // Exact once the scan has passed the last slot: every glyph has been seen.
    if (!m_Shapes.empty() && m_ScanEnd >= m_Shapes.size())
        return static_cast<long>(m_Display.size());
    return GetSlotCount();
}

CQV_MivoObject* CQV_MivoShapeList::CreateObject(long, double, double, int) { return nullptr; }

// ---------------------------------------------------------------- sets

CQV_MivoShapeListSet::~CQV_MivoShapeListSet()
{
    for (CQV_MivoShapeList* list : m_All)
        delete list;
}

std::vector<CQV_MivoShapeList*>& CQV_MivoShapeListSet::GetList(int type)
{
    switch (type) {
    case kListFavorites:
        return m_FavoriteLists;
    case kListType2:
        return m_TypeList2;
    case kListType3:
        return m_TypeList3;
    default:
        return m_All;
    }
}

CQV_MivoShapeList* CQV_MivoShapeListSet::GetAt(long index) const
{
    if (index < 0 || index >= static_cast<long>(m_pCurrentList->size()))
        return nullptr;
    return (*m_pCurrentList)[static_cast<size_t>(index)];
}

CQV_MivoShapeList* CQV_MivoShapeListSet::FindByName(const char* text) const
{
    const std::string wanted = text ? text : "";
    for (CQV_MivoShapeList* list : m_All) {
        const char* name = list->m_ListName.GetString();
        if (wanted == (name ? name : ""))
            return list;
    }
    return nullptr;
}

bool CQV_MivoShapeListSet::AddFavorite(CQV_MivoShapeList* list)
{
    if (!list || std::find(m_FavoriteLists.begin(), m_FavoriteLists.end(), list) != m_FavoriteLists.end())
        return false;
    m_FavoriteLists.push_back(list);
    return true;
}

bool CQV_MivoShapeListSet::RemoveFavorite(CQV_MivoShapeList* list)
{
    const auto it = std::find(m_FavoriteLists.begin(), m_FavoriteLists.end(), list);
    if (it == m_FavoriteLists.end())
        return false;
    m_FavoriteLists.erase(it);
    return true;
}

// ---------------------------------------------------------------- registry

namespace {

using ShapeListSetRegistryType = CQV_MivoOwnerRegistry<CQV_MivoShapeListSet, &CQV_MivoShapeListSet::m_pOwner>;

ShapeListSetRegistryType& ShapeListSetRegistry()
{
    static ShapeListSetRegistryType s_Sets;
    return s_Sets;
}

}  // namespace

CQV_MivoShapeListSet* Mivo_NewShapeListSet(const void* owner) { return ShapeListSetRegistry().Create(owner); }

CQV_MivoShapeListSet* Mivo_FindShapeListSet(const void* owner) { return ShapeListSetRegistry().Find(owner); }

bool Mivo_DropShapeListSet(const void* owner) { return ShapeListSetRegistry().Delete(owner); }

void Mivo_FreeAllShapeListSets() { ShapeListSetRegistry().DeleteAll(); }
