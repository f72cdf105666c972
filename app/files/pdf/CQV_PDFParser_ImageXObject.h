#pragma once
// An image XObject met by "Do": its samples become a 24-bit raster.

#include <cstdint>
#include <memory>
#include <string>

namespace PoDoFo {
class PdfObject;
} // namespace PoDoFo

class CQV_Image;

class CQV_PDFParser_ImageXObject {
public:
    CQV_PDFParser_ImageXObject();
    ~CQV_PDFParser_ImageXObject();

    // Reads the image; false when it is malformed, too large or of a kind that
    // is not converted. PoDoFo errors pass to the caller.
    bool Load(PoDoFo::PdfObject* pObject);

    int64_t m_nWidth = 0;
    int64_t m_nHeight = 0;
    int64_t m_nBitsPerComponent = 0;
    bool m_bImageMask = false;
    std::string m_sFilter;
    std::unique_ptr<CQV_Image> m_pImage;
};

// The number of colour components of a device, calibrated or ICC-based colour
// space (a name, an array or a reference to one); 0 for other spaces.
int QV_PdfColorComponents(PoDoFo::PdfObject* pSpace, const PoDoFo::PdfObject* pOwner);
