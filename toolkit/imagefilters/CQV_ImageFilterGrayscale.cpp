/*
 * Reduces colour pixels to one grey value, either for a region written to a separate destination
 * or directly in the image. Apply picks the grey by m_nMode and rounds it through m_LevelTable,
 * which it rebuilds on each call so that a changed m_nLevels takes effect. Rule 0 is handed to the
 * dithering base class together with the table. ApplyInPlace ignores the mode and uses its own
 * fixed weights.
 */
#include "toolkit/imagefilters/CQV_ImageFilterGrayscale.h"

#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/imagefilters/QV_ImageFilterUtil_p.h"

#include <algorithm>

CQV_ImageFilterGrayscale::CQV_ImageFilterGrayscale()
{
    SetName("Grayscale");
}

CQV_ImageFilter* CQV_ImageFilterGrayscale::Clone() const
{
    return new CQV_ImageFilterGrayscale;
}

void CQV_ImageFilterGrayscale::BuildLevelTable()
{
    // Keeping the count within 2 to 255 keeps the divisor below at 1 or more and the step from
    // reaching 0.
    if (m_nLevels <= 1)
        m_nLevels = 2;
    else if (m_nLevels >= 256)
        m_nLevels = 255;
    const long step = 255 / (m_nLevels - 1);
    for (int i = 0; i < 256; ++i) {
        // Rounds to the nearest multiple of the step. With 4 levels the step is 85, so 100 becomes
        // 85 and 130 becomes 170. With 128 levels the step is 2 and 255 rounds up to 256, hence
        // the cap. From 129 levels on the step is 1 and the greys stay as they are.
        const long level = step * static_cast<long>(static_cast<double>(i) / step + 0.5);
        m_LevelTable[i] = static_cast<uint8_t>(std::min(level, 255L));
    }
}

bool CQV_ImageFilterGrayscale::Apply(const CQV_Image* source, CQV_Image* destination, const CQV_Rect<long>* rect)
{
    BuildLevelTable();
    if (m_nMode < 0 || m_nMode > 7)
        return false;
    if (m_nMode == 0)
        return ConvertDithered(source, destination, rect, m_LevelTable);

    QV_FILTER_REGION region;
    if (!QV_GetFilterRegion(source, rect, region) || !QV_DestinationFits(destination, region))
        return false;
    const int sourceBits = source->GetBitsPerPixel();
    const int destinationBits = destination->GetBitsPerPixel();
    if ((sourceBits != 24 && sourceBits != 32) || (destinationBits != 8 && destinationBits != 24 && destinationBits != 32))
        return true;
    const int sourceBytes = sourceBits / 8;
    const long rowBytes = source->GetRowBytes();
    uint8_t* out = destination->GetPixels();
    for (long y = 0; y < region.height; ++y) {
        const uint8_t* p = source->GetPixels() + (region.top + y) * rowBytes + region.left * sourceBytes;
        for (long x = 0; x < region.width; ++x, p += sourceBytes) {
            const int high = std::max({p[0], p[1], p[2]});
            const int low = std::min({p[0], p[1], p[2]});
            int grey = 0;
            switch (m_nMode) {
            case 1: grey = high; break;
            case 2: grey = low; break;
            case 3: grey = (high + low) / 2; break;
            case 4: {
                float luma = p[1] * 0.587f + p[0] * 0.299f;
                luma = luma + p[2] * 0.114f;
                grey = std::clamp(static_cast<int>(luma), 0, 255);
                break;
            }
            case 5: grey = p[0]; break;
            case 6: grey = p[1]; break;
            default: grey = p[2]; break;
            }
            QV_PutGrey(out, destinationBits, m_LevelTable[grey]);
        }
    }
    return true;
}

bool CQV_ImageFilterGrayscale::ApplyInPlace(CQV_Image* image)
{
    BuildLevelTable();
    return QV_ForEachPixel24(image, [](uint8_t* p) {
        // The weights add up to 9, so white stays 255; (90, 180, 30) gives 1050 / 9, cut to 116.
        const uint8_t grey = static_cast<uint8_t>((3 * p[0] + 4 * p[1] + 2 * p[2]) / 9);
        p[0] = p[1] = p[2] = grey;
    });
}
