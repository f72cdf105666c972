#pragma once
// The colour space of the current stroke or fill state of a PDF page: loaded
// from a colour-space name or object, it turns colour operands into red, green
// and blue for the content parser's colour handlers, or a pattern for the fill.
// Indexed palettes and Separation tints are read but give no colour here.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace PoDoFo {
class PdfMemDocument;
class PdfObject;
class PdfVariant;
} // namespace PoDoFo

class CQV_ColorProfile;
class CQV_PDFParser_Context;

class CQV_PDFParser_ColorSpace {
public:
    enum { kFamilyDevice = 1, kFamilyIccBased = 2, kFamilySpecial = 3 };
    enum { kModelGray = 1, kModelRGB = 2, kModelCMYK = 3 };
    enum { kIccMarker = 4 };
    enum { kSpecialPattern = 1, kSpecialIndexed = 2, kSpecialSeparation = 3, kSpecialDeviceN = 4 };
    enum { kTargetStroke = 1, kTargetFill = 2 };

    CQV_PDFParser_ColorSpace(CQV_PDFParser_Context* pOwner, int nPaintTarget);
    ~CQV_PDFParser_ColorSpace();
    CQV_PDFParser_ColorSpace(const CQV_PDFParser_ColorSpace&) = delete;
    CQV_PDFParser_ColorSpace& operator=(const CQV_PDFParser_ColorSpace&) = delete;

    // From a name (device spaces, or an entry of the page's colour-space
    // resources) or an array; false when it names nothing usable ("Pattern"
    // answers false but leaves a pattern space). PoDoFo errors pass to the caller.
    bool Load(const PoDoFo::PdfObject* pObject, PoDoFo::PdfMemDocument* pDocument);
    // As Load, also for an array written in place (a shading's own entry).
    bool LoadInPlace(const PoDoFo::PdfObject* pObject, PoDoFo::PdfMemDocument* pDocument);
    // Copies codes, components, colour, palette, ICC count and, deeply, the
    // alternate; not the name, DeviceN map, profile or tint transform.
    void CopyFrom(const CQV_PDFParser_ColorSpace& other);
    // The operands of SC/sc/SCN/scn: device and ICC-based spaces pop their
    // components (the last on top) and report the colour; a pattern space takes
    // a pattern name, after the components of its base space when it has one. False when the stack holds too few numbers.
    bool SetColorFromOperands(std::vector<PoDoFo::PdfVariant>& operands);
    // SC and sc: the components of a device or ICC-based space.
    bool SetColor(std::vector<PoDoFo::PdfVariant>& operands) { return SetColorFromOperands(operands); }
    // SCN and scn: as SetColor, and a pattern name in a Pattern space.
    bool SetColorN(std::vector<PoDoFo::PdfVariant>& operands, PoDoFo::PdfMemDocument*)
    {
        return SetColorFromOperands(operands);
    }
    // An ICC-based space sets the colour in the first device space down its
    // chain of alternates.
    bool SetColorViaAlternate(std::vector<PoDoFo::PdfVariant>& operands);
    // Gray, RGB and CMYK by index (an ICC-based space by its component count),
    // DeviceN by its colourant map.
    void SetComponent(int64_t nIndex, double fValue);
    // DeviceN spaces only: the ink the colourant map names at that index.
    void SetDeviceNComponent(int64_t nIndex, double fValue);
    void ResetComponents();
    // The current colour, red in the low byte: gray and RGB as they stand, CMYK
    // and DeviceN through their inks.
    uint32_t GetPackedColor() const;
    // The CMYK components as RGB, packed with red in the low byte.
    uint32_t GetPackedCmyk() const;

    int32_t m_nFamily = 0;
    int32_t m_nModel = 0;
    int32_t m_nIccMarker = 0;
    int32_t m_nSpecialKind = 0;
    // An ICC-based space's alternate; a Pattern space's base, for uncoloured patterns.
    std::unique_ptr<CQV_PDFParser_ColorSpace> m_pAlternate;
    double m_fCyan = 0, m_fMagenta = 0, m_fYellow = 0, m_fBlack = 0;
    double m_fRed = 0, m_fGreen = 0, m_fBlue = 0;
    std::vector<int32_t> m_DeviceNMap;  // per known colorant: 0 cyan, 1 magenta, 2 yellow, 3 black
    uint64_t m_nLookupCount = 0;
    std::vector<uint32_t> m_Lookup;  // packed, red in the low byte, 0xFF on top
    uint64_t m_nIccComponents = 0;
    std::unique_ptr<CQV_ColorProfile> m_pIccProfile;  // null when the profile cannot be read
    int32_t m_nPaintTarget = kTargetFill;
    CQV_PDFParser_Context* m_pOwner = nullptr;
    std::string m_Name;
    const PoDoFo::PdfObject* m_pTintTransform = nullptr;  // not owned

private:
    bool LoadAt(const PoDoFo::PdfObject* pObject, PoDoFo::PdfMemDocument* pDocument, int depth);
    bool LoadArray(const PoDoFo::PdfObject* pArray, PoDoFo::PdfMemDocument* pDocument, int depth);
    bool TakeComponents(std::vector<PoDoFo::PdfVariant>& operands, int nCount);
    void Report();
};
