/*
 * Holds palettes as an ownership tree: a static registry owns the sets, a set owns its palettes
 * and a palette owns its colours, all as raw pointers freed by the owner's destructor or delete
 * method. LoadFolder drives the loading: it picks the files, Palette::Load walks the XML of one
 * file, and Color::Read turns one element into a colour. Pointers given out by the Get and Find
 * functions are borrowed and die with their owner. Lookups by index follow insertion order, while
 * deletions go by id or owner key.
 */
#include "toolkit/ui/CQV_ColorPickerPalette.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/ui/QV_ColorXml_p.h"
#include "toolkit/core/QV_RegularFile.h"

namespace {

// Colours and palettes count separately, so a colour and a palette can carry the same id. Counting
// starts at 1, which leaves 0 as the m_PaletteId of a colour not yet added to a palette.
int64_t g_NextPaletteColorId = 1;
int64_t g_NextPaletteId = 1;

std::vector<CQV_ColorPickerPaletteSet*>& QV_PaletteSets()
{
    // The vector is built on the first call, so the registry also works when called from another
    // file's static initialiser. Destroying it frees only the pointers, not the sets;
    // QV_DeleteAllPaletteSets does that.
    static std::vector<CQV_ColorPickerPaletteSet*> s_Sets;
    return s_Sets;
}

unsigned long QV_PaletteNumber(const CQV_XmlNodeHandle& element, const char* pName)
{
    const char* pText = element.PeekAttribute(pName);
    // Base 0 lets the prefix choose the radix: "128" and "0x80" both give 128, but "010" is octal
    // and gives 8. A missing attribute or text without a number gives 0.
    return pText ? std::strtoul(pText, nullptr, 0) : 0;
}

} // namespace

CQV_ColorPickerPaletteColor::CQV_ColorPickerPaletteColor() : m_Id(g_NextPaletteColorId++) {}

bool CQV_ColorPickerPaletteColor::Read(const CQV_XmlNodeHandle& element)
{
    const char* pModel = element.PeekAttribute("m");
    // The model decides the scale: rgb and gray parts run from 0 to 255, cmyk parts from 0 to 100.
    // For example r="51" becomes 51 / 255 = 0.2 and c="20" becomes 20 / 100 = 0.2. With a missing
    // or other model the colour keeps its constructed value, and the name is still read.
    if (pModel && std::strcmp(pModel, "rgb") == 0) {
        m_Color.SetRGB(QV_PaletteNumber(element, "r") / 255.0, QV_PaletteNumber(element, "g") / 255.0,
                       QV_PaletteNumber(element, "b") / 255.0);
        m_Color.nColorMode = QV_COLOR_MODE_RGB;
    } else if (pModel && std::strcmp(pModel, "cmyk") == 0) {
        m_Color.SetCMYK(QV_PaletteNumber(element, "c") / 100.0, QV_PaletteNumber(element, kQV_ColorMagentaAttribute) / 100.0,
                        QV_PaletteNumber(element, "y") / 100.0, QV_PaletteNumber(element, "k") / 100.0);
        m_Color.nColorMode = QV_COLOR_MODE_CMYK;
    } else if (pModel && std::strcmp(pModel, "gray") == 0) {
        // Here "g" is the grey level, not green; it goes into all three channels, so a grey is
        // stored as an RGB colour.
        const double g = QV_PaletteNumber(element, "g") / 255.0;
        m_Color.SetRGB(g, g, g);
        m_Color.nColorMode = QV_COLOR_MODE_RGB;
    }
    if (const char* pName = element.PeekAttribute("n"))
        m_Name.SetString(pName);
    return true;
}

CQV_ColorPickerPalette::CQV_ColorPickerPalette() : m_Id(g_NextPaletteId++) {}

CQV_ColorPickerPalette::~CQV_ColorPickerPalette()
{
    for (CQV_ColorPickerPaletteColor* p : m_Colors)
        delete p;
}

bool CQV_ColorPickerPalette::Load(const CQV_Path& file)
{
    CQV_XmlReader reader;
    CQV_XmlNodeHandle root;
    if (!QV_OpenColorXml(file, reader, root))
        return false;
    CQV_XmlElementList children;
    if (!root.GetChildElements(children))
        return false;
    for (int64_t i = 0; i < children.GetCount(); ++i) {
        CQV_XmlNodeHandle palette;
        CQV_String name;
        // Elements of other names are skipped. A file with several palette elements still fills
        // this one object: their colours are appended in file order.
        if (!children.GetElement(i, palette) || !palette.GetName(name) || !name.IsEqual("palette"))
            continue;
        if (const char* pName = palette.PeekAttribute("name"))
            m_Name.SetString(pName);
        const char* pLock = palette.PeekAttribute("lock");
        // Assigned for each palette element, so the last one decides; a missing "lock" means
        // unlocked. The name differs: an element without one leaves the earlier name standing.
        m_bLocked = pLock && strcasecmp(pLock, "true") == 0;
        CQV_XmlElementList colors;
        palette.GetChildElements(colors);
        for (int64_t j = 0; j < colors.GetCount(); ++j) {
            CQV_XmlNodeHandle c;
            CQV_String cName;
            if (!colors.GetElement(j, c) || !c.GetName(cName) || !cName.IsEqual("c"))
                continue;
            auto* pColor = new CQV_ColorPickerPaletteColor;
            pColor->Read(c);
            AddColor(pColor);
        }
    }
    m_File = file;
    return true;
}

bool CQV_ColorPickerPalette::AddColor(CQV_ColorPickerPaletteColor* pColor)
{
    // Takes ownership: the destructor or DeleteColor will delete the pointer, so it must come from
    // new and be added only once.
    if (!pColor)
        return false;
    pColor->m_PaletteId = m_Id;
    m_Colors.push_back(pColor);
    return true;
}

bool CQV_ColorPickerPalette::DeleteColor(int64_t colorId)
{
    auto it = std::find_if(m_Colors.begin(), m_Colors.end(),
                           [colorId](const CQV_ColorPickerPaletteColor* p) { return p->m_Id == colorId; });
    if (it == m_Colors.end())
        return false;
    // The vector holds plain pointers, so the iterator stays valid after the delete and can still
    // be erased. Later colours move down one index, but keep their ids.
    delete *it;
    m_Colors.erase(it);
    return true;
}

CQV_ColorPickerPaletteColor* CQV_ColorPickerPalette::GetColor(int64_t index) const
{
    // Callers may pass an index computed from a mouse position; anything outside the range,
    // including any index into an empty palette, gives null.
    if (index < 0 || index >= GetColorCount())
        return nullptr;
    return m_Colors[static_cast<size_t>(index)];
}

CQV_ColorPickerPaletteSet::CQV_ColorPickerPaletteSet(void* pOwnerKey) : m_pOwnerKey(pOwnerKey) {}

CQV_ColorPickerPaletteSet::~CQV_ColorPickerPaletteSet()
{
    for (CQV_ColorPickerPalette* p : m_Palettes)
        delete p;
}

void CQV_ColorPickerPaletteSet::SetFolder(const CQV_Path& folder)
{
    m_Folder = folder;
}

bool CQV_ColorPickerPaletteSet::LoadFolder(const CQV_Path& folder)
{
    CQV_PathList entries;
    folder.GetChildPaths(&entries);
    for (long i = 0; i < entries.GetCount(); ++i) {
        const CQV_Path* pEntry = entries.GetAt(i);
        // The null test must come first because the other two use the entry. The file test drops
        // things such as a folder that ends in ".pal".
        if (!pEntry || strcasecmp(pEntry->GetExtension().c_str(), "pal") != 0 || !QV_IsRegularFile(*pEntry))
            continue;
        auto* pPalette = new CQV_ColorPickerPalette;
        // A file that fails to load is dropped and the scan goes on, so one bad file does not hide
        // the others.
        if (!pPalette->Load(*pEntry)) {
            delete pPalette;
            continue;
        }
        // Only a borrowed pointer into m_Palettes; when several palettes match, the last one
        // loaded is kept.
        if (pPalette->m_Name.IsEqual("Standard"))
            m_pStandard = pPalette;
        AddPalette(pPalette);
    }
    return true;
}

CQV_ColorPickerPalette* CQV_ColorPickerPaletteSet::GetPalette(int64_t index) const
{
    if (index < 0 || index >= GetPaletteCount())
        return nullptr;
    return m_Palettes[static_cast<size_t>(index)];
}

// The set owns the palette from here on and deletes it in its destructor or in DeletePalette.
bool CQV_ColorPickerPaletteSet::AddPalette(CQV_ColorPickerPalette* pPalette)
{
    if (!pPalette)
        return false;
    m_Palettes.push_back(pPalette);
    return true;
}

bool CQV_ColorPickerPaletteSet::DeletePalette(int64_t paletteId)
{
    auto it = std::find_if(m_Palettes.begin(), m_Palettes.end(),
                           [paletteId](const CQV_ColorPickerPalette* p) { return p->m_Id == paletteId; });
    if (it == m_Palettes.end())
        return false;
    if (*it == m_pStandard)
        m_pStandard = nullptr;
    delete *it;
    m_Palettes.erase(it);
    if (!m_Palettes.empty())
        m_pStandard = m_Palettes.front();
    return true;
}

CQV_ColorPickerPaletteSet* QV_CreatePaletteSet(void* pOwnerKey)
{
    // An existing key gives null, not the existing set, so a caller that wants either must call
    // QV_FindPaletteSet first. Keys are compared as addresses and never dereferenced; null is a
    // key like the others.
    if (QV_FindPaletteSet(pOwnerKey))
        return nullptr;
    auto* pSet = new CQV_ColorPickerPaletteSet(pOwnerKey);
    QV_PaletteSets().push_back(pSet);
    return pSet;
}

CQV_ColorPickerPaletteSet* QV_FindPaletteSet(void* pOwnerKey)
{
    for (CQV_ColorPickerPaletteSet* p : QV_PaletteSets())
        if (p->m_pOwnerKey == pOwnerKey)
            return p;
    return nullptr;
}

bool QV_DeletePaletteSet(void* pOwnerKey)
{
    // Searches the vector itself because erase needs the iterator, which QV_FindPaletteSet does
    // not give.
    auto& sets = QV_PaletteSets();
    auto it = std::find_if(sets.begin(), sets.end(),
                           [pOwnerKey](const CQV_ColorPickerPaletteSet* p) { return p->m_pOwnerKey == pOwnerKey; });
    if (it == sets.end())
        return false;
    delete *it;
    sets.erase(it);
    return true;
}

void QV_DeleteAllPaletteSets()
{
    for (CQV_ColorPickerPaletteSet* p : QV_PaletteSets())
        delete p;
    // Clearing drops the deleted pointers, so the registry can be filled again afterwards.
    QV_PaletteSets().clear();
}
