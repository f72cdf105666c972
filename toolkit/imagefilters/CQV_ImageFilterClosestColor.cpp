/*
 * Turns a colour picture into a black and white mask by measuring how far each pixel lies from
 * m_nColor. FilterImage first has the region and the destination checked, then walks the region
 * row by row. A distance equal to the threshold still counts as near and gives black.
 */
#include "toolkit/imagefilters/CQV_ImageFilterClosestColor.h"

#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/imagefilters/QV_ImageFilterUtil_p.h"

CQV_ImageFilterClosestColor::CQV_ImageFilterClosestColor() : CQV_ImageFilterThreshold(100)
{
    SetName("Closest Color");
}

CQV_ImageFilter* CQV_ImageFilterClosestColor::Clone() const
{
    auto* copy = new CQV_ImageFilterClosestColor;
    copy->m_nThreshold = m_nThreshold;
    return copy;
}

bool CQV_ImageFilterClosestColor::FilterImage(const CQV_Image* source, CQV_Image* destination,
    const CQV_Rect<long>* rect)
{
    QV_FILTER_REGION region;
    if (!QV_GetFilterRegion(source, rect, region) || !QV_DestinationFits(destination, region))
        return false;
    const int sourceBits = source->GetBitsPerPixel();
    const int destinationBits = destination->GetBitsPerPixel();
    if ((sourceBits != 24 && sourceBits != 32) || (destinationBits != 8 && destinationBits != 24 && destinationBits != 32))
        return true;
    const long squared = m_nThreshold * m_nThreshold;
    const double limit = static_cast<double>(squared);
    const int r0 = static_cast<int>(m_nColor & 0xFF);
    const int g0 = static_cast<int>((m_nColor >> 8) & 0xFF);
    const int b0 = static_cast<int>((m_nColor >> 16) & 0xFF);
    const int sourceBytes = sourceBits / 8;
    const long rowBytes = source->GetRowBytes();
    uint8_t* out = destination->GetPixels();
    for (long y = 0; y < region.height; ++y) {
        const uint8_t* p = source->GetPixels() + (region.top + y) * rowBytes + region.left * sourceBytes;
        for (long x = 0; x < region.width; ++x, p += sourceBytes) {
            // The weights scale the channel differences before squaring, so green counts most.
            // With a threshold of 100 the limit is 10000: a difference of 255 in red alone gives
            // about 5813 and black, in green alone about 22406 and white.
            const double dr = (p[0] - r0) * 0.299;
            const double dg = (p[1] - g0) * 0.587;
            const double db = (p[2] - b0) * 0.114;
            QV_PutGrey(out, destinationBits, limit >= dr * dr + dg * dg + db * db ? 0 : 255);
        }
    }
    return true;
}
