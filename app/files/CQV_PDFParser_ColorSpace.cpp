/*
 * Resolves a PDF colour space from a name or an array into a family, a component count and an
 * optional base space, then turns colour operands into RGB for the context's stroke or fill
 * callback. The two public loaders start at depth zero and pass to LoadAt and LoadNameAt, which
 * call each other until a device name, an array or the nesting limit ends the walk. What they
 * record steers SetColor and SetColorN, so loading comes first. A failed load can leave some
 * fields set, and the colour calls then work from those.
 */
#include "app/files/CQV_PDFParser_ColorSpace.h"

#include <algorithm>

#include <podofo.h>

#include "app/files/CQV_PDFParser_Context.h"
#include "app/files/CQV_PDFParser_Pattern.h"
#include "toolkit/graphics/CQV_Color.h"

namespace {

// Spaces name other spaces (an Indexed base, an alternate); a file may make
// them name each other.
constexpr int kMaxNesting = 4;
// An Indexed palette holds at most 256 entries.
constexpr int64_t kMaxPalette = 256;

// Operands outside the range are pulled to its ends, so 1.5 counts as 1 and -0.2 as 0.
double Unit(const PoDoFo::PdfVariant& v)
{
    return std::clamp(v.GetReal(), 0.0, 1.0);
}

// The same ink rule as the "k" and "K" operators.
double InkToLight(double ink, double black)
{
    // Ink 0.5 with black 0.2 gives 1 - (0.5 * 0.8 + 0.2) = 0.4. Full black gives 0 whatever the
    // ink.
    return black >= 1.0 ? 0.0 : std::clamp(1.0 - (ink * (1.0 - black) + black), 0.0, 1.0);
}

} // namespace

// Until a load succeeds in naming a family, m_nFamily is 0, the component count is 0 and SetColor
// accepts the call without touching the operands.
CQV_PDFParser_ColorSpace::CQV_PDFParser_ColorSpace(CQV_PDFParser_Context* pContext, int nSide)
    : m_nSide(nSide), m_pContext(pContext)
{
}

CQV_PDFParser_ColorSpace::~CQV_PDFParser_ColorSpace() = default;

bool CQV_PDFParser_ColorSpace::LoadByName(const std::string& name, PoDoFo::PdfMemDocument* pDocument)
{
    return LoadNameAt(name, pDocument, 0);
}

bool CQV_PDFParser_ColorSpace::Load(const PoDoFo::PdfObject* pObject, PoDoFo::PdfMemDocument* pDocument)
{
    return LoadAt(pObject, pDocument, 0);
}

bool CQV_PDFParser_ColorSpace::LoadNameAt(const std::string& name, PoDoFo::PdfMemDocument* pDocument, int depth)
{
    // Provisional for resource names: if the entry found is an array, LoadAt replaces this with
    // the array's kind, so "CS0" can end up as "ICCBased".
    m_Name = name;
    // Device names are matched before the depth test, so they resolve even at the deepest level.
    // The short forms G, RGB and CMYK are accepted alongside the full names.
    if (name == "DeviceGray" || name == "G") {
        m_nFamily = kFamilyDevice;
        m_nDeviceFamily = kDeviceGray;
        return true;
    }
    if (name == "DeviceRGB" || name == "RGB") {
        m_nFamily = kFamilyDevice;
        m_nDeviceFamily = kDeviceRGB;
        return true;
    }
    if (name == "DeviceCMYK" || name == "CMYK") {
        m_nFamily = kFamilyDevice;
        m_nDeviceFamily = kDeviceCMYK;
        return true;
    }
    if (name == "Pattern") {
        // The family is recorded before returning false because SetColorN looks at it, not at the
        // load result, to decide whether a pattern name is expected.
        m_nFamily = kFamilySpecial;
        m_nSpecial = kSpecialPattern;
        return false;
    }
    if (!m_pContext || depth > kMaxNesting)
        return false;
    // Entries written in place ([/ICCBased 5 0 R]) are as common as references
    // and name the same thing.
    const PoDoFo::PdfObject* pEntry = m_pContext->FindColorSpace(name);
    // Each hop through a name or an object adds one to the depth, so two entries that name each
    // other stop after a few rounds instead of recursing without end.
    return pEntry && LoadAt(pEntry, pDocument, depth + 1);
}

bool CQV_PDFParser_ColorSpace::LoadAt(const PoDoFo::PdfObject* pObject, PoDoFo::PdfMemDocument* pDocument,
                                      int depth)
{
    if (!pObject || depth > kMaxNesting)
        return false;
    // One reference is followed here. Without a document it cannot be resolved and the load fails.
    if (pObject->IsReference()) {
        if (!pDocument)
            return false;
        pObject = pDocument->GetObjects().GetObject(pObject->GetReference());
        if (!pObject)
            return false;
    }
    if (pObject->IsName())
        return LoadNameAt(pObject->GetName().GetName(), pDocument, depth + 1);
    if (!pObject->IsArray() || pObject->GetArray().empty() || !pObject->GetArray()[0].IsName())
        return false;
    const PoDoFo::PdfArray& a = pObject->GetArray();
    const std::string kind = a[0].GetName().GetName();
    // Gives null past the end of the array. Without a document a reference is returned as it is,
    // and the type checks of the callers then turn it down.
    auto resolve = [&](size_t i) -> const PoDoFo::PdfObject* {
        if (i >= a.size())
            return nullptr;
        const PoDoFo::PdfObject* p = &a[i];
        if (p->IsReference() && pDocument)
            p = pDocument->GetObjects().GetObject(p->GetReference());
        return p;
    };
    // A base that fails to load is dropped and m_pBase stays as it was, so code that uses the base
    // has to allow for null.
    auto loadBase = [&](size_t i) {
        auto base = std::make_unique<CQV_PDFParser_ColorSpace>(m_pContext, m_nSide);
        if (base->LoadAt(&a[i], pDocument, depth + 1))
            m_pBase = std::move(base);
    };
    m_Name = kind;
    if (kind == "ICCBased") {
        m_nFamily = kFamilyIccBased;
        m_nComponentWord = 4;
        const PoDoFo::PdfObject* pStream = resolve(1);
        if (!pStream || !pStream->IsDictionary())
            return false;
        const PoDoFo::PdfObject* pN = pStream->GetDictionary().GetKey("N");
        const int64_t n = pN && pN->IsNumber() ? pN->GetNumber() : 0;
        // The alternate is optional and its failure does not fail the space. For an Indexed
        // resource whose base is a named ICCBased resource, the calls run at depths 0, 1, 2, 3 and
        // 4, the alternate would be depth 5 and is refused, and the component count comes from N
        // instead.
        if (const PoDoFo::PdfObject* pAlt = pStream->GetDictionary().GetKey("Alternate")) {
            auto base = std::make_unique<CQV_PDFParser_ColorSpace>(m_pContext, m_nSide);
            if (base->LoadAt(pAlt, pDocument, depth + 1))
                m_pBase = std::move(base);
        }
        // Any other N, such as 2, or a missing one, makes the load fail.
        m_nIccComponents = n == 1 || n == 3 || n == 4 ? static_cast<int>(n) : 0;
        return m_nIccComponents != 0;
    }
    m_nFamily = kFamilySpecial;
    if (kind == "Pattern") {
        m_nSpecial = kSpecialPattern;
        if (a.size() > 1)
            loadBase(1);
        return true;
    }
    if (kind == "Indexed") {
        m_nSpecial = kSpecialIndexed;
        if (a.size() < 4)
            return false;
        loadBase(1);
        const PoDoFo::PdfObject* pHigh = resolve(2);
        if (!pHigh || !pHigh->IsNumber())
            return false;
        // The array stores the highest index, not the count: 255 means 256 entries. Larger values
        // are held at 256, and a negative one gives an empty palette.
        m_nPaletteCount = std::clamp<int64_t>(pHigh->GetNumber() + 1, 0, kMaxPalette);
        // Zero when the base is missing or is a special space. The loop below then adds no
        // entries, yet the load still succeeds.
        const int per = m_pBase ? m_pBase->GetComponentCount() : 0;
        const PoDoFo::PdfObject* pLookup = resolve(3);
        std::string bytes;
        if (pLookup && pLookup->IsString()) {
            const PoDoFo::PdfString& s = pLookup->GetString();
            bytes.assign(s.GetString(), s.GetLength());
        } else if (pLookup && pLookup->HasStream()) {
            std::vector<char> decoded;
            // 256 entries of four components need 1024 bytes, which is the limit. A stream that
            // decodes to more is refused whole and leaves the palette empty.
            if (QV_PdfDecodeStream(pLookup, decoded, static_cast<size_t>(kMaxPalette * 4)))
                bytes.assign(decoded.begin(), decoded.end());
        }
        m_Palette.clear();
        for (int64_t i = 0; per > 0 && i < m_nPaletteCount; ++i) {
            const size_t at = static_cast<size_t>(i * per);
            // A short table ends the palette early: with three components, four entries and 10
            // bytes, entries start at 0, 3 and 6, and the fourth would need 12 bytes.
            // m_nPaletteCount stays 4 while m_Palette holds 3, so index by the vector's size.
            if (at + static_cast<size_t>(per) > bytes.size())
                break;
            // The cast to uint8_t comes first because char may be signed, and bytes above 127
            // would otherwise turn negative.
            auto c = [&](int k) { return static_cast<uint8_t>(bytes[at + static_cast<size_t>(k)]) / 255.0; };
            CQV_Color color;
            if (per == 1)
                color.SetRGB(c(0), c(0), c(0));
            else if (per == 3)
                color.SetRGB(c(0), c(1), c(2));
            else
                color.SetRGB(InkToLight(c(0), c(3)), InkToLight(c(1), c(3)), InkToLight(c(2), c(3)));
            m_Palette.push_back(color.GetPackedRgb());
        }
        return true;
    }
    if (kind == "Separation") {
        m_nSpecial = kSpecialSeparation;
        // Element 2 is the alternate space. The colourant name before it and the tint transform
        // after it are not read.
        if (a.size() > 2)
            loadBase(2);
        return true;
    }
    if (kind == "DeviceN") {
        m_nSpecial = kSpecialDeviceN;
        if (const PoDoFo::PdfObject* pNames = resolve(1); pNames && pNames->IsArray()) {
            const PoDoFo::PdfArray& names = pNames->GetArray();
            static const char* const kInks[4] = {"Cyan", "Magenta", "Yellow", "Black"};
            for (size_t i = 0; i < names.size(); ++i) {
                for (int k = 0; k < 4; ++k) {
                    // For the names Black, Cyan the map becomes {1, -1, -1, 0}. Colourants other
                    // than these four are ignored, and a repeated name keeps its last position.
                    if (names[i].IsName() && names[i].GetName().GetName() == kInks[k])
                        m_DeviceNMap[k] = static_cast<int>(i);
                }
            }
        }
        if (a.size() > 2)
            loadBase(2);
        return true;
    }
    // Undoes the special family set above, so an array of unknown kind behaves like an unloaded
    // space: it takes no components and reports no colour.
    m_nFamily = 0;
    return false;
}

int CQV_PDFParser_ColorSpace::DeviceFamily() const
{
    if (m_nFamily == kFamilyDevice)
        return m_nDeviceFamily;
    if (m_nFamily == kFamilyIccBased) {
        // Through the alternate when there is one, else by the number of components.
        if (m_pBase && m_pBase->m_nFamily == kFamilyDevice)
            return m_pBase->m_nDeviceFamily;
        // Reached when the alternate is missing or is not itself a device space; an alternate that
        // is ICC-based does not decide the family.
        return m_nIccComponents == 1 ? kDeviceGray : m_nIccComponents == 3 ? kDeviceRGB
                                                   : m_nIccComponents == 4 ? kDeviceCMYK
                                                                            : 0;
    }
    return 0;
}

int CQV_PDFParser_ColorSpace::GetComponentCount() const
{
    switch (DeviceFamily()) {
    case kDeviceGray:
        return 1;
    case kDeviceRGB:
        return 3;
    case kDeviceCMYK:
        return 4;
    default:
        return 0;
    }
}

bool CQV_PDFParser_ColorSpace::SetColor(std::vector<PoDoFo::PdfVariant>& operands)
{
    const int n = GetComponentCount();
    // Special and unloaded spaces return true and leave their operands on the stack.
    if (n == 0)
        return true;
    if (operands.size() < static_cast<size_t>(n))
        return false;
    // All types are checked before the first pop, so a refusal leaves the stack as it was.
    for (size_t i = operands.size() - static_cast<size_t>(n); i < operands.size(); ++i) {
        if (!operands[i].IsNumber() && !operands[i].IsReal())
            return false;
    }
    // The last component is on top.
    double v[4] = {0, 0, 0, 0};
    // Popping from the top fills v from its end. With 7, 0.1, 0.2, 0.3 on the stack and an RGB
    // space, v becomes 0.1, 0.2, 0.3 and the 7 stays.
    for (int i = n - 1; i >= 0; --i) {
        v[i] = Unit(operands.back());
        operands.pop_back();
    }
    if (n == 1) {
        m_fRed = m_fGreen = m_fBlue = v[0];
    } else if (n == 3) {
        m_fRed = v[0];
        m_fGreen = v[1];
        m_fBlue = v[2];
    } else {
        m_fCyan = v[0];
        m_fMagenta = v[1];
        m_fYellow = v[2];
        m_fBlack = v[3];
        // Cyan 0, magenta 0.5, yellow 1 and black 0.2 give red 0.8, green 0.4 and blue 0.
        m_fRed = InkToLight(v[0], v[3]);
        m_fGreen = InkToLight(v[1], v[3]);
        m_fBlue = InkToLight(v[2], v[3]);
    }
    Report();
    return true;
}

bool CQV_PDFParser_ColorSpace::SetColorN(std::vector<PoDoFo::PdfVariant>& operands,
                                         PoDoFo::PdfMemDocument* pDocument)
{
    (void)pDocument;
    if (m_nFamily == kFamilySpecial && m_nSpecial == kSpecialPattern) {
        if (operands.empty() || !operands.back().IsName())
            return false;
        const std::string name = operands.back().GetName().GetName();
        // The name is consumed even if the pattern then fails to load. Numbers beneath it stay on
        // the stack.
        operands.pop_back();
        if (!m_pContext)
            return true;
        auto pPattern = std::make_shared<CQV_PDFParser_Pattern>(m_pContext);
        // Stroke patterns are looked up but not reported, and a pattern that does not load leaves
        // the fill unchanged. The result is true in each of these cases.
        if (pPattern->Load(m_pContext->FindPattern(name)) && m_nSide == kSideFill &&
            m_pContext->m_Callbacks.pfnFillPattern)
            m_pContext->m_Callbacks.pfnFillPattern(m_pContext->m_pUserData, pPattern);
        return true;
    }
    return SetColor(operands);
}

void CQV_PDFParser_ColorSpace::Report()
{
    if (!m_pContext)
        return;
    const CQV_PDFParser_Callbacks& cb = m_pContext->m_Callbacks;
    if (m_nSide == kSideStroke && cb.pfnStrokeRGB)
        cb.pfnStrokeRGB(m_pContext->m_pUserData, m_fRed, m_fGreen, m_fBlue);
    if (m_nSide == kSideFill && cb.pfnFillRGB)
        cb.pfnFillRGB(m_pContext->m_pUserData, m_fRed, m_fGreen, m_fBlue);
}

void CQV_PDFParser_ColorSpace::CopyFrom(const CQV_PDFParser_ColorSpace& other)
{
    // Copying onto itself would lose the base, since the reset below frees it before it is read.
    // For the same reason the source must not be this object's own base.
    if (this == &other)
        return;
    m_nFamily = other.m_nFamily;
    m_nDeviceFamily = other.m_nDeviceFamily;
    m_nComponentWord = other.m_nComponentWord;
    m_nSpecial = other.m_nSpecial;
    m_pBase.reset();
    if (other.m_pBase) {
        // The base chain is copied level by level, so the two spaces share no base and either can
        // be destroyed or changed alone.
        m_pBase = std::make_unique<CQV_PDFParser_ColorSpace>(other.m_pBase->m_pContext, other.m_pBase->m_nSide);
        m_pBase->CopyFrom(*other.m_pBase);
    }
    m_fCyan = other.m_fCyan;
    m_fMagenta = other.m_fMagenta;
    m_fYellow = other.m_fYellow;
    m_fBlack = other.m_fBlack;
    m_fRed = other.m_fRed;
    m_fGreen = other.m_fGreen;
    m_fBlue = other.m_fBlue;
    std::copy(std::begin(other.m_DeviceNMap), std::end(other.m_DeviceNMap), std::begin(m_DeviceNMap));
    m_nPaletteCount = other.m_nPaletteCount;
    m_Palette = other.m_Palette;
    m_nIccComponents = other.m_nIccComponents;
    m_pIccTransform = nullptr;
    m_nSide = other.m_nSide;
    m_pContext = other.m_pContext;
    m_Name = other.m_Name;
}
