#pragma once
// A PDF colour space chosen with "CS"/"cs" for one side (stroke or fill): turns
// the components of "SC"/"sc"/"SCN"/"scn" into an RGB colour for the context's
// colour entries, or a tiling pattern for the fill. Indexed, Separation and
// DeviceN spaces are read but give no colour.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace PoDoFo {
class PdfMemDocument;
class PdfObject;
class PdfVariant;
} // namespace PoDoFo

class CQV_PDFParser_Context;

class CQV_PDFParser_ColorSpace {
public:
    enum { kFamilyDevice = 1, kFamilyIccBased = 2, kFamilySpecial = 3 };
    enum { kDeviceGray = 1, kDeviceRGB = 2, kDeviceCMYK = 3 };
    enum { kSpecialPattern = 1, kSpecialIndexed = 2, kSpecialSeparation = 3, kSpecialDeviceN = 4 };
    enum { kSideStroke = 1, kSideFill = 2 };

    CQV_PDFParser_ColorSpace(CQV_PDFParser_Context* pContext, int nSide);
    ~CQV_PDFParser_ColorSpace();
    CQV_PDFParser_ColorSpace(const CQV_PDFParser_ColorSpace&) = delete;
    CQV_PDFParser_ColorSpace& operator=(const CQV_PDFParser_ColorSpace&) = delete;

    // Device names set the device family; "Pattern" alone loads nothing (false)
    // but still marks the space as a pattern space; other names are resource
    // entries of the "ColorSpace" category.
    bool LoadByName(const std::string& name, PoDoFo::PdfMemDocument* pDocument);
    // A name, or an array whose first name is ICCBased, Indexed, Separation,
    // DeviceN or Pattern; false otherwise.
    bool Load(const PoDoFo::PdfObject* pObject, PoDoFo::PdfMemDocument* pDocument);
    // SC/sc: device and ICC-based spaces pop their components (the last on top)
    // and report the colour; other spaces do nothing. False when the stack holds
    // too few numbers (nothing is popped then).
    bool SetColor(std::vector<PoDoFo::PdfVariant>& operands);
    // SCN/scn: as SetColor, and a pattern space resolves a tiling pattern by name.
    bool SetColorN(std::vector<PoDoFo::PdfVariant>& operands, PoDoFo::PdfMemDocument* pDocument);
    void CopyFrom(const CQV_PDFParser_ColorSpace& other);

    // The number of components SC takes: 1, 3 or 4 for device and ICC-based
    // spaces, 0 for the others.
    int GetComponentCount() const;

    int m_nFamily = 0;
    int m_nDeviceFamily = 0;
    int m_nComponentWord = 0;
    int m_nSpecial = 0;
    std::unique_ptr<CQV_PDFParser_ColorSpace> m_pBase;  // alternate or base space
    double m_fCyan = 0, m_fMagenta = 0, m_fYellow = 0, m_fBlack = 0;
    double m_fRed = 0, m_fGreen = 0, m_fBlue = 0;
    int m_DeviceNMap[4] = {-1, -1, -1, -1};  // colourant index of Cyan, Magenta, Yellow, Black
    int64_t m_nPaletteCount = 0;
    std::vector<uint32_t> m_Palette;  // packed, red in the low byte
    int m_nIccComponents = 0;
    void* m_pIccTransform = nullptr;  // colours are not managed: always null
    int m_nSide = kSideFill;
    CQV_PDFParser_Context* m_pContext = nullptr;
    std::string m_Name;

private:
    bool LoadAt(const PoDoFo::PdfObject* pObject, PoDoFo::PdfMemDocument* pDocument, int depth);
    bool LoadNameAt(const std::string& name, PoDoFo::PdfMemDocument* pDocument, int depth);
    void Report();
    int DeviceFamily() const;
};
