/*
 * Turns an image XObject into a raster held in m_pImage, with red, green and blue bytes for each
 * pixel on the unpacked route. Load first checks the dictionary and the size, then takes one of
 * two routes. A DCTDecode stream goes whole to the JPEG decoder. Other streams are unpacked to
 * 8-bit samples, ReadSpace works out what a sample means, and each pixel goes through the palette
 * or ToRgb. An unsupported space shows as zero components throughout, which makes the load fail.
 */
#include "app/files/pdf/CQV_PDFParser_ImageXObject.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <podofo.h>

#include "app/files/pdf/CQV_PDFParser_Context.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImageJpg.h"

namespace {

// Larger pictures would take more memory than an import should.
constexpr int64_t kMaxImagePixels = 64LL * 1024 * 1024;

struct PdfImageSpace {
    // With a palette this is 1, because a sample is then one index byte and not a gray level; a
    // filled palette is what tells the two apart.
    int nComponents = 0; // 1 gray, 3 RGB, 4 CMYK; 0 not converted
    std::vector<uint8_t> palette; // RGB triples of an indexed space
};

int DeviceComponents(const std::string& name)
{
    // Calibrated spaces count as the device space with the same number of components, so their
    // calibration is not applied. The short names are those that inline images use.
    if (name == "DeviceGray" || name == "G" || name == "CalGray")
        return 1;
    if (name == "DeviceRGB" || name == "RGB" || name == "CalRGB")
        return 3;
    if (name == "DeviceCMYK" || name == "CMYK")
        return 4;
    return 0;
}

void CmykToRgb(const uint8_t* s, uint8_t* d)
{
    // Ink and black combine as s + k - s * k / 255, and the light left over is 255 minus that.
    // With s = 100 and k = 100 the product term is 39, the ink 161 and the result 94.
    const int k = s[3];
    for (int i = 0; i < 3; ++i) {
        const int v = 255 - (s[i] + k - s[i] * k / 255);
        d[i] = static_cast<uint8_t>(v < 0 ? 0 : v);
    }
}

void ToRgb(int nComponents, const uint8_t* s, uint8_t* d)
{
    if (nComponents == 1) {
        d[0] = d[1] = d[2] = s[0];
    } else if (nComponents == 3) {
        std::memcpy(d, s, 3);
    } else {
        CmykToRgb(s, d);
    }
}

int BaseComponents(PoDoFo::PdfObject* pSpace)
{
    if (!pSpace)
        return 0;
    if (pSpace->IsName())
        return DeviceComponents(pSpace->GetName().GetName());
    // An ICC profile is a stream and so must be a reference; just its component count N is used,
    // not the profile itself. An Indexed family falls through to 0, so a palette cannot be based
    // on another palette.
    if (pSpace->IsArray() && !pSpace->GetArray().empty() && pSpace->GetArray()[0].IsName()) {
        const std::string family = pSpace->GetArray()[0].GetName().GetName();
        if (family == "ICCBased" && pSpace->GetArray().size() >= 2 && pSpace->GetArray()[1].IsReference()) {
            PoDoFo::PdfObject* pProfile = pSpace->GetOwner()->GetObject(pSpace->GetArray()[1].GetReference());
            const int64_t n = pProfile && pProfile->IsDictionary() ? pProfile->GetIndirectKeyAsLong("N", 0) : 0;
            return n == 1 || n == 3 || n == 4 ? static_cast<int>(n) : 0;
        }
        if (family == "CalRGB" || family == "CalGray")
            return DeviceComponents(family);
    }
    return 0;
}

PoDoFo::PdfObject* Resolve(PoDoFo::PdfObject* pObject, const PoDoFo::PdfObject* pOwner)
{
    // Array elements may still be references, unlike values fetched with GetIndirectKey. Without
    // an owner the reference comes back as it is, and the callers then find neither a name nor an
    // array in it.
    if (pObject && pObject->IsReference() && pOwner->GetOwner())
        return pOwner->GetOwner()->GetObject(pObject->GetReference());
    return pObject;
}

bool ReadSpace(PoDoFo::PdfObject* pSpace, const PoDoFo::PdfObject* pOwner, PdfImageSpace* pOut)
{
    pSpace = Resolve(pSpace, pOwner);
    if (!pSpace)
        return false;
    if (pSpace->IsArray() && pSpace->GetArray().size() == 4 && pSpace->GetArray()[0].IsName() &&
        pSpace->GetArray()[0].GetName().GetName() == "Indexed") {
        PoDoFo::PdfArray& a = pSpace->GetArray();
        PoDoFo::PdfObject* pBase = Resolve(&a[1], pOwner);
        const int nBase = BaseComponents(pBase);
        const int64_t hival = a[2].GetNumber();
        PoDoFo::PdfObject* pLookup = Resolve(&a[3], pOwner);
        if (nBase == 0 || hival < 0 || hival > 255 || !pLookup)
            return false;
        std::string table;
        if (pLookup->IsString() || pLookup->IsHexString()) {
            table = pLookup->GetString().GetString() ? std::string(pLookup->GetString().GetString(),
                                                                   pLookup->GetString().GetLength())
                                                     : std::string();
        } else if (pLookup->HasStream()) {
            // 256 entries of up to four components are the largest table there can be. If decoding
            // fails the table stays empty and the whole palette is black.
            std::vector<char> bytes;
            if (QV_PdfDecodeStream(pLookup, bytes, 256 * 4))
                table.assign(bytes.begin(), bytes.end());
        }
        const size_t nEntries = static_cast<size_t>(hival) + 1;
        // A short table gives black for the missing entries.
        pOut->palette.assign(256 * 3, 0);
        // Stops at the last whole entry. With an RGB base, hival 3 and a 9-byte table, entries 0
        // to 2 are read and entry 3 stays black. The palette always has 256 entries, so a sample
        // above hival also finds black and not memory past the end.
        for (size_t i = 0; i < nEntries && (i + 1) * nBase <= table.size(); ++i)
            ToRgb(nBase, reinterpret_cast<const uint8_t*>(table.data()) + i * nBase, &pOut->palette[i * 3]);
        pOut->nComponents = 1;
        return true;
    }
    pOut->nComponents = BaseComponents(pSpace);
    return pOut->nComponents != 0;
}

} // namespace

int QV_PdfColorComponents(PoDoFo::PdfObject* pSpace, const PoDoFo::PdfObject* pOwner)
{
    // Indexed spaces give 0 here, since their palette is read by ReadSpace alone.
    return BaseComponents(Resolve(pSpace, pOwner));
}

CQV_PDFParser_ImageXObject::CQV_PDFParser_ImageXObject() = default;
CQV_PDFParser_ImageXObject::~CQV_PDFParser_ImageXObject() = default;

bool CQV_PDFParser_ImageXObject::Load(PoDoFo::PdfObject* pObject)
{
    if (!pObject || !pObject->IsDictionary() || !pObject->HasStream())
        return false;
    PoDoFo::PdfObject* pWidth = pObject->GetIndirectKey("Width");
    PoDoFo::PdfObject* pHeight = pObject->GetIndirectKey("Height");
    if (!pWidth || !pHeight || !pWidth->IsNumber() || !pHeight->IsNumber())
        return false;
    m_nWidth = pWidth->GetNumber();
    m_nHeight = pHeight->GetNumber();
    // Each side is limited before the two are multiplied, so the product stays within 2 to the
    // power 52 and cannot overflow.
    if (m_nWidth <= 0 || m_nHeight <= 0 || m_nWidth > kMaxImagePixels || m_nHeight > kMaxImagePixels ||
        m_nWidth * m_nHeight > kMaxImagePixels)
        return false;
    m_nBitsPerComponent = pObject->GetIndirectKeyAsLong("BitsPerComponent", 8);
    m_bImageMask = pObject->GetIndirectKeyAsBool("ImageMask", false);
    if (PoDoFo::PdfObject* pFilter = pObject->GetIndirectKey("Filter")) {
        if (pFilter->IsName())
            m_sFilter = pFilter->GetName().GetName();
        else if (pFilter->IsArray() && !pFilter->GetArray().empty() && pFilter->GetArray()[0].IsName())
            m_sFilter = pFilter->GetArray()[0].GetName().GetName();
    }
    // A stencil mask has no colours of its own. It is refused after the fields above are filled,
    // so they can be read although Load returns false.
    if (m_bImageMask)
        return false;

    if (m_sFilter == "DCTDecode") {
        char* pBuffer = nullptr;
        PoDoFo::pdf_long nLength = 0;
        // GetCopy gives the stream without decoding it, which for this filter is a complete JPEG
        // file. The buffer is PoDoFo's allocation and must go back through podofo_free, whether or
        // not the decoder accepted it.
        pObject->GetStream()->GetCopy(&pBuffer, &nLength);
        auto pJpeg = std::make_unique<CQV_ImageJpg>();
        const bool bDecoded =
            pBuffer && nLength > 0 && pJpeg->LoadFromMemory(reinterpret_cast<const uint8_t*>(pBuffer), nLength);
        PoDoFo::podofo_free(pBuffer);
        if (!bDecoded)
            return false;
        m_pImage = std::move(pJpeg);
        return true;
    }

    // Only 8-bit samples are converted; other depths are refused.
    if (m_nBitsPerComponent != 8)
        return false;
    PdfImageSpace space;
    if (!ReadSpace(pObject->GetIndirectKey("ColorSpace"), pObject, &space))
        return false;
    const uint64_t nPixels = static_cast<uint64_t>(m_nWidth) * static_cast<uint64_t>(m_nHeight);
    // Decoding stops a little past what the picture needs; samples shorter than
    // the picture are refused rather than read past.
    std::vector<char> samples;
    // A 100 by 50 RGB picture needs 15000 bytes, so decoding may go on to 19096. When
    // kPdfMaxDecodedStream is the smaller limit, the size test below refuses a picture that did
    // not fit.
    if (!QV_PdfDecodeStream(pObject, samples,
                            static_cast<size_t>(std::min<uint64_t>(nPixels * space.nComponents + 4096,
                                                                   kPdfMaxDecodedStream))) ||
        samples.size() < nPixels * space.nComponents)
        return false;
    const char* pBuffer = samples.data();
    auto pImage = std::make_unique<CQV_Image>();
    if (!pImage->Create(static_cast<unsigned long>(m_nWidth), static_cast<unsigned long>(m_nHeight), 24))
        return false;
    const auto* pSamples = reinterpret_cast<const uint8_t*>(pBuffer);
    for (int64_t y = 0; y < m_nHeight; ++y) {
        // The samples are packed without gaps between rows, while the raster is asked for the
        // start of each row, so its own row length does not matter here.
        uint8_t* pRow = pImage->GetPixelPtr(0, static_cast<long>(y));
        for (int64_t x = 0; x < m_nWidth; ++x) {
            const uint8_t* s = pSamples + (y * m_nWidth + x) * space.nComponents;
            uint8_t* d = pRow + x * 3;
            if (!space.palette.empty())
                std::memcpy(d, &space.palette[s[0] * 3u], 3);
            else
                ToRgb(space.nComponents, s, d);
        }
    }
    m_pImage = std::move(pImage);
    return true;
}
