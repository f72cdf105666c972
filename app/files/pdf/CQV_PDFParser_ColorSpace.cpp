/*
 * Turns a PDF colour space object into a family, a colour model and, where the space has them, a
 * palette, an ink map or an alternate space, then turns colours given in that space into red,
 * green and blue. Loading comes first, since the setters choose their path by the loaded family
 * and model. SetColorFromOperands pops content stream operands and reports plain colours to the
 * owner's stroke or fill callback, and a fill pattern as a loaded pattern object. The other route,
 * ResetComponents, SetComponent and GetPackedColor, sets single components and reads back a packed
 * colour without calling the owner.
 */
#include "app/files/pdf/CQV_PDFParser_ColorSpace.h"

#include <algorithm>

#include <podofo.h>

#include "app/files/pdf/CQV_PDFParser_Context.h"
#include "app/files/pdf/CQV_PDFParser_Gradient.h"
#include "app/files/pdf/CQV_PDFParser_Pattern.h"
#include "toolkit/graphics/CQV_ColorProfile.h"

namespace {

// Spaces name other spaces (an alternate, a resource name); a file may make
// them name each other.
constexpr int kMaxNesting = 4;
// An Indexed palette holds at most 256 entries.
constexpr uint64_t kMaxLookup = 256;
// ICC profiles are small; a larger stream is not a profile.
constexpr size_t kMaxProfileBytes = size_t(4) << 20;

double Unit(const PoDoFo::PdfVariant& v)
{
    return std::clamp(v.GetReal(), 0.0, 1.0);
}

// The same ink rule as the "k" and "K" operators.
double InkToLight(double ink, double black)
{
    // The early zero matters for components that SetComponent stored unclamped: ink 4 with black
    // 1.5 would otherwise come out as 1, full light. In range, ink 0.5 with black 0.2 gives 1 -
    // (0.5 * 0.8 + 0.2) = 0.4.
    return black >= 1.0 ? 0.0 : std::clamp(1.0 - (ink * (1.0 - black) + black), 0.0, 1.0);
}

// Red sits in the lowest byte and alpha is always opaque. Each channel is clamped and rounded to
// the nearest step, so (1, 0.5, 0) becomes 0xFF0080FF.
uint32_t Pack(double r, double g, double b)
{
    auto c = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
    return c(r) | c(g) << 8 | c(b) << 16 | 0xFF000000u;
}

// Follows one reference and returns a direct object unchanged. The result is null for a null input
// or for a reference without a document, so callers test it before use.
const PoDoFo::PdfObject* Resolve(const PoDoFo::PdfObject* p, PoDoFo::PdfMemDocument* pDocument)
{
    if (p && p->IsReference())
        return pDocument ? pDocument->GetObjects().GetObject(p->GetReference()) : nullptr;
    return p;
}

} // namespace

// The owner may be null: resource names are then not found and no colour is reported, but device
// spaces still load and convert.
CQV_PDFParser_ColorSpace::CQV_PDFParser_ColorSpace(CQV_PDFParser_Context* pOwner, int nPaintTarget)
    : m_nPaintTarget(nPaintTarget), m_pOwner(pOwner)
{
}

CQV_PDFParser_ColorSpace::~CQV_PDFParser_ColorSpace() = default;

// An array written in place is refused here, because LoadAt accepts one only below the top level;
// LoadInPlace is the entry for that case. A Pattern space also returns false although its fields
// are set, so a caller that handles patterns must look at the special kind as well as the result.
bool CQV_PDFParser_ColorSpace::Load(const PoDoFo::PdfObject* pObject, PoDoFo::PdfMemDocument* pDocument)
{
    // LoadArray appends to the ink map, so a second load without this would keep the inks of the
    // first.
    m_DeviceNMap.clear();
    return LoadAt(pObject, pDocument, 0);
}

// Starts an in-place array at depth 1, which uses up one nesting level. Anything that is not an
// array takes the normal path through Load.
bool CQV_PDFParser_ColorSpace::LoadInPlace(const PoDoFo::PdfObject* pObject, PoDoFo::PdfMemDocument* pDocument)
{
    if (pObject && pObject->IsArray()) {
        m_DeviceNMap.clear();
        return LoadArray(pObject, pDocument, 1);
    }
    return Load(pObject, pDocument);
}

bool CQV_PDFParser_ColorSpace::LoadAt(const PoDoFo::PdfObject* pObject, PoDoFo::PdfMemDocument* pDocument, int depth)
{
    // Depths 0 to 4 pass. A resource name whose entry is that same name therefore ends with false
    // at depth 5 instead of recursing without end.
    if (!pObject || depth > kMaxNesting)
        return false;
    if (pObject->IsReference()) {
        // A reference has to lead to an array; one that leads to a name is refused. The depth
        // stays the same, since following the reference does not enter another space.
        const PoDoFo::PdfObject* pTarget = Resolve(pObject, pDocument);
        return pTarget && pTarget->IsArray() && LoadArray(pTarget, pDocument, depth);
    }
    if (pObject->IsName()) {
        const std::string name = pObject->GetName().GetName();
        if (name == "DeviceGray" || name == "DeviceRGB" || name == "DeviceCMYK") {
            m_nFamily = kFamilyDevice;
            m_nModel = name == "DeviceGray" ? kModelGray : name == "DeviceRGB" ? kModelRGB : kModelCMYK;
            return true;
        }
        if (name == "Pattern") {
            // No colour of its own, but "scn" names its patterns.
            m_nFamily = kFamilySpecial;
            m_nModel = kModelRGB;
            m_nSpecialKind = kSpecialPattern;
            // False means that no components can be read from this space itself. The family and
            // kind set above are what SetColorFromOperands uses later.
            return false;
        }
        const PoDoFo::PdfObject* pEntry = m_pOwner ? m_pOwner->FindColorSpace(name) : nullptr;
        return pEntry && LoadAt(pEntry, pDocument, depth + 1);
    }
    // Resource entries written in place ([/ICCBased 5 0 R]) are as common as
    // references and name the same thing.
    if (pObject->IsArray() && depth > 0)
        return LoadArray(pObject, pDocument, depth);
    return false;
}

bool CQV_PDFParser_ColorSpace::LoadArray(const PoDoFo::PdfObject* pObject, PoDoFo::PdfMemDocument* pDocument,
                                         int depth)
{
    const PoDoFo::PdfArray& a = pObject->GetArray();
    if (a.empty() || !a[0].IsName())
        return false;
    const std::string kind = a[0].GetName().GetName();
    if (kind == "DeviceN") {
        m_nFamily = kFamilySpecial;
        m_nSpecialKind = kSpecialDeviceN;
        const PoDoFo::PdfObject* pNames = a.size() > 1 ? Resolve(&a[1], pDocument) : nullptr;
        if (pNames && pNames->IsArray()) {
            static const char* const kInks[4] = {"Cyan", "Magenta", "Yellow", "Black"};
            for (const PoDoFo::PdfObject& n : pNames->GetArray()) {
                for (int32_t k = 0; k < 4; ++k) {
                    // Stores the position of the ink in kInks, so [/Magenta /Black] gives the map
                    // {1, 3} and component 1 then sets black.
                    if (n.IsName() && n.GetName().GetName() == kInks[k])
                        m_DeviceNMap.push_back(k);
                }
            }
        }
        return true;
    }
    if (kind == "ICCBased") {
        m_nFamily = kFamilyIccBased;
        m_nIccMarker = kIccMarker;
        if (a.size() < 2)
            return false;
        for (size_t i = 1; i < a.size(); ++i) {
            if (!a[i].IsReference())
                continue;
            const PoDoFo::PdfObject* pStream = Resolve(&a[i], pDocument);
            if (!pStream || !pStream->IsDictionary())
                continue;
            std::vector<char> profile;
            // The profile is optional: if the stream does not decode or the profile does not open,
            // the space still loads and takes its model from N.
            if (QV_PdfDecodeStream(pStream, profile, kMaxProfileBytes)) {
                m_pIccProfile = std::make_unique<CQV_ColorProfile>();
                if (!m_pIccProfile->OpenProfile(profile.data(), profile.size()))
                    m_pIccProfile.reset();
            }
            const PoDoFo::PdfDictionary& d = pStream->GetDictionary();
            if (const PoDoFo::PdfObject* pN = d.GetKey("N"); pN && pN->IsNumber()) {
                const int64_t n = pN->GetNumber();
                // The count decides how many operands TakeComponents pops, and the model how they
                // are read: 3 gives RGB, 4 gives CMYK. A count outside 1 to 4 is stored as 0, for
                // which no operand is taken.
                m_nIccComponents = n > 0 && n <= 4 ? static_cast<uint64_t>(n) : 0;
                m_nModel = n == 1 ? kModelGray : n == 3 ? kModelRGB : n == 4 ? kModelCMYK : 0;
                // Two components, or any other count, have no colour space to convert from.
                if (m_pIccProfile && (n == 1 || n == 3 || n == 4))
                    m_pIccProfile->CreateTransform(n == 1 ? COLORPROFILE_GRAY : n == 3 ? COLORPROFILE_RGB : COLORPROFILE_CMYK,
                                                   COLORPROFILE_RGB);
            }
            if (const PoDoFo::PdfObject* pAlternate = d.GetKey("Alternate")) {
                // The alternate gets the same owner and paint target, so a colour set through it
                // reaches the same callback. It is kept only if it loads, hence a non-null
                // alternate here is a usable one.
                auto alternate = std::make_unique<CQV_PDFParser_ColorSpace>(m_pOwner, m_nPaintTarget);
                // An alternate named in place is a plain device name or array.
                if (alternate->LoadAt(pAlternate, pDocument, depth + 1))
                    m_pAlternate = std::move(alternate);
            }
        }
        return true;
    }
    if (kind == "Indexed") {
        m_nFamily = kFamilySpecial;
        m_nSpecialKind = kSpecialIndexed;
        if (a.size() != 4)
            return false;
        if (a[1].IsName()) {
            m_Name = a[1].GetName().GetName();
            m_nModel = m_Name == "DeviceGray" ? kModelGray
                     : m_Name == "DeviceRGB"  ? kModelRGB
                     : m_Name == "DeviceCMYK" ? kModelCMYK
                                              : 0;
        }
        const PoDoFo::PdfObject* pHigh = Resolve(&a[2], pDocument);
        if (!pHigh || !pHigh->IsNumber() || pHigh->GetNumber() < 0)
            return false;
        // The file gives the highest index, not the count: 1 means two entries, and 300 is cut to
        // 256.
        m_nLookupCount = std::min<uint64_t>(static_cast<uint64_t>(pHigh->GetNumber()) + 1, kMaxLookup);
        // Bytes per palette entry, from the base model. Zero means the entry size is unknown, and
        // the loop below then reads nothing.
        int per = m_nModel == kModelGray ? 1 : m_nModel == kModelRGB ? 3 : m_nModel == kModelCMYK ? 4 : 0;
        if (per == 0 && m_nLookupCount == 1)
            per = 1;
        // The palette is a stream, or (as most writers do) a string in place.
        std::vector<char> bytes;
        const PoDoFo::PdfObject* pLookup = Resolve(&a[3], pDocument);
        if (pLookup && pLookup->HasStream()) {
            QV_PdfDecodeStream(pLookup, bytes, static_cast<size_t>(kMaxLookup * 4));
        } else if (pLookup && pLookup->IsString()) {
            const PoDoFo::PdfString& s = pLookup->GetString();
            if (s.GetString())
                bytes.assign(s.GetString(), s.GetString() + std::min<size_t>(s.GetLength(), kMaxLookup * 4));
        }
        m_Lookup.clear();
        for (uint64_t i = 0; per > 0 && i < m_nLookupCount; ++i) {
            const size_t at = static_cast<size_t>(i) * static_cast<size_t>(per);
            // A short palette keeps its complete entries: 7 bytes at 3 per entry give two colours,
            // and the last byte is dropped. The lookup count is not lowered to match, so the size
            // of m_Lookup is the bound for indexing it.
            if (at + static_cast<size_t>(per) > bytes.size())
                break;
            // The cast to uint8_t comes before the division because char may be signed; byte 0xFF
            // would otherwise become negative instead of 1.0.
            auto c = [&](int k) { return static_cast<uint8_t>(bytes[at + static_cast<size_t>(k)]) / 255.0; };
            if (per == 1)
                m_Lookup.push_back(Pack(c(0), c(0), c(0)));
            else if (per == 3)
                m_Lookup.push_back(Pack(c(0), c(1), c(2)));
            else
                m_Lookup.push_back(Pack(InkToLight(c(0), c(3)), InkToLight(c(1), c(3)), InkToLight(c(2), c(3))));
        }
        return !m_Lookup.empty();
    }
    if (kind == "Pattern") {
        m_nFamily = kFamilySpecial;
        m_nModel = kModelRGB;
        m_nSpecialKind = kSpecialPattern;
        // [/Pattern base]: the space of the colour an uncoloured pattern paints in.
        if (a.size() > 1) {
            // For [/Pattern /DeviceCMYK] this becomes a CMYK space that reads the four numbers
            // standing before the pattern name. Without a usable base m_pAlternate is not set
            // here, and those numbers are not read.
            auto base = std::make_unique<CQV_PDFParser_ColorSpace>(m_pOwner, m_nPaintTarget);
            const PoDoFo::PdfObject* pBase = Resolve(&a[1], pDocument);
            if (pBase && (pBase->IsName() ? base->LoadAt(pBase, pDocument, depth + 1)
                                          : pBase->IsArray() && base->LoadArray(pBase, pDocument, depth + 1)) &&
                base->m_nSpecialKind != kSpecialPattern)
                m_pAlternate = std::move(base);
        }
        // As with the plain name Pattern, false is returned even when the base loaded; the special
        // kind tells this case from a failure.
        return false;
    }
    if (kind == "Separation") {
        m_nFamily = kFamilySpecial;
        m_nSpecialKind = kSpecialSeparation;
        if (a.size() < 4)
            return false;
        if (a[1].IsName())
            m_Name = a[1].GetName().GetName();
        if (a[2].IsName() && a[2].GetName().GetName() == "DeviceCMYK")
            m_nModel = kModelCMYK;
        const PoDoFo::PdfObject* pTint = Resolve(&a[3], pDocument);
        // Only a pointer into the document is kept, so the document must outlive this space for as
        // long as the tint transform is used.
        if (pTint && pTint->IsDictionary())
            m_pTintTransform = pTint;
        return true;
    }
    return false;
}

// Pops nCount operands from the top of the stack, stores them clamped to 0..1 and reports the
// colour. All checks come before the first pop, so a false result leaves both the operands and the
// current colour untouched. Operands lying below the ones needed stay on the stack.
bool CQV_PDFParser_ColorSpace::TakeComponents(std::vector<PoDoFo::PdfVariant>& operands, int nCount)
{
    // Other counts, such as an ICC profile with two components, are accepted without taking
    // operands or changing the colour. True therefore does not prove that a colour was set.
    if (nCount != 1 && nCount != 3 && nCount != 4)
        return true;
    if (operands.size() < static_cast<size_t>(nCount))
        return false;
    for (size_t i = operands.size() - static_cast<size_t>(nCount); i < operands.size(); ++i) {
        if (!operands[i].IsNumber() && !operands[i].IsReal())
            return false;
    }
    // The last component is on top.
    double v[4] = {0, 0, 0, 0};
    // Filled from the end because the stack yields the last operand first: for 0.2 0.4 0.6, v[2]
    // receives 0.6 and v[0] receives 0.2.
    for (int i = nCount - 1; i >= 0; --i) {
        v[i] = Unit(operands.back());
        operands.pop_back();
    }
    if (nCount == 1) {
        m_fRed = m_fGreen = m_fBlue = v[0];
    } else if (nCount == 3) {
        m_fRed = v[0];
        m_fGreen = v[1];
        m_fBlue = v[2];
    } else {
        m_fCyan = v[0];
        m_fMagenta = v[1];
        m_fYellow = v[2];
        m_fBlack = v[3];
        // The inks are kept beside the converted light values: GetPackedColor works from the inks
        // for a CMYK model, while Report sends red, green and blue.
        m_fRed = InkToLight(v[0], v[3]);
        m_fGreen = InkToLight(v[1], v[3]);
        m_fBlue = InkToLight(v[2], v[3]);
    }
    Report();
    return true;
}

// Device and ICC-based spaces read plain components. A Pattern space expects a name on top, and
// returns true without popping anything if there is none. Indexed, Separation and DeviceN spaces
// fall through to the final true with their operands still on the stack.
bool CQV_PDFParser_ColorSpace::SetColorFromOperands(std::vector<PoDoFo::PdfVariant>& operands)
{
    if (m_nFamily == kFamilyDevice)
        return TakeComponents(operands, m_nModel == kModelGray ? 1 : m_nModel == kModelRGB ? 3 : 4);
    if (m_nFamily == kFamilyIccBased && m_nIccMarker == kIccMarker)
        return TakeComponents(operands, static_cast<int>(m_nIccComponents));
    if (m_nFamily == kFamilySpecial && m_nSpecialKind == kSpecialPattern) {
        if (operands.empty() || !operands.back().IsName())
            return true;
        const std::string name = operands.back().GetName().GetName();
        // The name has to go first, since it lies above the components that the base space pops
        // next.
        operands.pop_back();
        // The components before the name are the colour an uncoloured pattern paints
        // in; they set the side's colour as in the base space itself.
        bool bColoured = false;
        if (m_pAlternate && m_pAlternate->m_nFamily != kFamilySpecial) {
            bColoured = m_pAlternate->SetColorFromOperands(operands);
            // Copied up so that this space holds the same colour as its base, and so that the
            // packed colour below is built from it.
            m_fRed = m_pAlternate->m_fRed, m_fGreen = m_pAlternate->m_fGreen, m_fBlue = m_pAlternate->m_fBlue;
        }
        // The base colour has been taken by now for either side, but a pattern is passed on for
        // fills only.
        if (!m_pOwner || m_nPaintTarget != kTargetFill)
            return true;
        PoDoFo::PdfObject* pPattern = m_pOwner->FindPattern(name);
        if (!pPattern || !pPattern->IsDictionary())
            return true;
        const CQV_PDFParser_Callbacks& cb = m_pOwner->m_Callbacks;
        // A tiling or shading pattern: the paths filled after it take it as their fill.
        auto pChosen = std::make_shared<CQV_PDFParser_Pattern>(m_pOwner);
        // Set only when the base space accepted the operands; otherwise the pattern keeps the
        // value it was constructed with.
        if (bColoured)
            pChosen->m_nUncolouredColour = Pack(m_fRed, m_fGreen, m_fBlue);
        // The callback receives shared ownership, so the pattern can outlive this call. A pattern
        // that does not load is dropped, and the operands count as handled all the same.
        if (pChosen->Load(pPattern) && cb.pfnFillPattern)
            cb.pfnFillPattern(m_pOwner->m_pUserData, pChosen);
        return true;
    }
    return true;
}

// Sets the colour through the device space behind an ICC-based one. False means that this space is
// not ICC-based, that no device space was found behind it, or that the device space refused the
// operands.
bool CQV_PDFParser_ColorSpace::SetColorViaAlternate(std::vector<PoDoFo::PdfVariant>& operands)
{
    if (m_nFamily != kFamilyIccBased || m_nIccMarker != kIccMarker)
        return false;
    CQV_PDFParser_ColorSpace* pSpace = m_pAlternate.get();
    // An alternate can be ICC-based itself, so the chain is followed for at most kMaxNesting steps
    // until another family or the end is reached.
    for (int i = 0; pSpace && pSpace->m_nFamily == kFamilyIccBased && i < kMaxNesting; ++i)
        pSpace = pSpace->m_pAlternate.get();
    if (!pSpace || pSpace->m_nFamily != kFamilyDevice)
        return false;
    return pSpace->SetColorFromOperands(operands);
}

// Stores one component without clamping and without reporting it; GetPackedColor clamps when it
// packs. An index outside the model is ignored, except that a grey model ignores the index
// altogether and sets all three channels. For CMYK only the ink changes, so red, green and blue do
// not follow.
void CQV_PDFParser_ColorSpace::SetComponent(int64_t nIndex, double fValue)
{
    double* const inks[4] = {&m_fCyan, &m_fMagenta, &m_fYellow, &m_fBlack};
    if (m_nFamily == kFamilySpecial && m_nSpecialKind == kSpecialDeviceN) {
        SetDeviceNComponent(nIndex, fValue);
        return;
    }
    // An ICC-based space takes its components as the device space of its count:
    // shadings written by pdfwrite are ICC-based.
    if (m_nFamily != kFamilyDevice && m_nFamily != kFamilyIccBased)
        return;
    if (m_nModel == kModelGray) {
        m_fRed = m_fGreen = m_fBlue = fValue;
    } else if (m_nModel == kModelRGB) {
        double* const rgb[3] = {&m_fRed, &m_fGreen, &m_fBlue};
        if (nIndex >= 0 && nIndex < 3)
            *rgb[nIndex] = fValue;
    } else if (m_nModel == kModelCMYK && nIndex >= 0 && nIndex < 4) {
        *inks[nIndex] = fValue;
    }
}

void CQV_PDFParser_ColorSpace::SetDeviceNComponent(int64_t nIndex, double fValue)
{
    if (m_nFamily != kFamilySpecial || m_nSpecialKind != kSpecialDeviceN)
        return;
    double* const inks[4] = {&m_fCyan, &m_fMagenta, &m_fYellow, &m_fBlack};
    // The index counts positions in the ink map, not inks: with the map {1, 3}, index 0 sets
    // magenta and index 2 is ignored.
    if (nIndex >= 0 && static_cast<size_t>(nIndex) < m_DeviceNMap.size()) {
        const int32_t ink = m_DeviceNMap[static_cast<size_t>(nIndex)];
        if (ink >= 0 && ink < 4)
            *inks[ink] = fValue;
    }
}

// CMYK and DeviceN colours are converted from the inks at this point, because SetComponent leaves
// red, green and blue alone for them. The other spaces pack those three directly.
uint32_t CQV_PDFParser_ColorSpace::GetPackedColor() const
{
    if (m_nModel == kModelCMYK || (m_nFamily == kFamilySpecial && m_nSpecialKind == kSpecialDeviceN))
        return GetPackedCmyk();
    return Pack(m_fRed, m_fGreen, m_fBlue);
}

// Zero means different things by model: after a reset a CMYK or DeviceN space packs to white, as
// no ink is laid down, and an RGB or grey one to black.
void CQV_PDFParser_ColorSpace::ResetComponents()
{
    m_fCyan = m_fMagenta = m_fYellow = m_fBlack = 0;
    m_fRed = m_fGreen = m_fBlue = 0;
}

uint32_t CQV_PDFParser_ColorSpace::GetPackedCmyk() const
{
    return Pack(InkToLight(m_fCyan, m_fBlack), InkToLight(m_fMagenta, m_fBlack), InkToLight(m_fYellow, m_fBlack));
}

// Sends the colour to the one side this space paints. Without an owner, or with that side's
// callback unset, the colour is still stored and simply not announced.
void CQV_PDFParser_ColorSpace::Report()
{
    if (!m_pOwner)
        return;
    const CQV_PDFParser_Callbacks& cb = m_pOwner->m_Callbacks;
    if (m_nPaintTarget == kTargetStroke && cb.pfnStrokeRGB)
        cb.pfnStrokeRGB(m_pOwner->m_pUserData, m_fRed, m_fGreen, m_fBlue);
    if (m_nPaintTarget == kTargetFill && cb.pfnFillRGB)
        cb.pfnFillRGB(m_pOwner->m_pUserData, m_fRed, m_fGreen, m_fBlue);
}

// The owner and paint target of this space are not taken over, so its own colours keep going to
// the side it was constructed for.
void CQV_PDFParser_ColorSpace::CopyFrom(const CQV_PDFParser_ColorSpace& other)
{
    // Copying onto itself would lose the alternate, since it is reset below before the source's
    // alternate is read.
    if (this == &other)
        return;
    m_nFamily = other.m_nFamily;
    m_nModel = other.m_nModel;
    m_nIccMarker = other.m_nIccMarker;
    m_nSpecialKind = other.m_nSpecialKind;
    m_fCyan = other.m_fCyan;
    m_fMagenta = other.m_fMagenta;
    m_fYellow = other.m_fYellow;
    m_fBlack = other.m_fBlack;
    m_fRed = other.m_fRed;
    m_fGreen = other.m_fGreen;
    m_fBlue = other.m_fBlue;
    m_nLookupCount = other.m_nLookupCount;
    m_Lookup = other.m_Lookup;
    m_nIccComponents = other.m_nIccComponents;
    m_pAlternate.reset();
    if (other.m_pAlternate) {
        // The alternate is duplicated rather than shared, level by level through the recursive
        // CopyFrom, so setting a colour through one copy leaves the other's components unchanged.
        m_pAlternate = std::make_unique<CQV_PDFParser_ColorSpace>(other.m_pAlternate->m_pOwner,
                                                                   other.m_pAlternate->m_nPaintTarget);
        m_pAlternate->CopyFrom(*other.m_pAlternate);
    }
}
