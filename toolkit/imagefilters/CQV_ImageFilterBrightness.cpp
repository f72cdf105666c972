/*
 * Shifts and stretches the colour channels of 24-bit and 32-bit images by a brightness and a
 * contrast setting. ApplyInPlace and Apply check the images and then share Adjust, which does the
 * arithmetic; the settings travel through XML and Clone.
 */
#include "toolkit/imagefilters/CQV_ImageFilterBrightness.h"

#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/graphics/CQV_Image.h"

#include <cmath>

CQV_ImageFilterBrightness::CQV_ImageFilterBrightness()
{
    SetName("Brightness/Contrast");
}

CQV_ImageFilter* CQV_ImageFilterBrightness::Clone() const
{
    auto* copy = new CQV_ImageFilterBrightness;
    copy->m_nBrightness = m_nBrightness;
    copy->m_nContrast = m_nContrast;
    return copy;
}

// An attribute that is absent leaves its setting at the present value.
bool CQV_ImageFilterBrightness::ReadSettings(const CQV_XmlElement&, const CQV_XmlElement& copy)
{
    ReadIntAttribute(copy, "brightness", &m_nBrightness);
    ReadIntAttribute(copy, "contrast", &m_nContrast);
    return true;
}

bool CQV_ImageFilterBrightness::WriteSettings(CQV_XmlWriter& writer)
{
    WriteIntAttribute(writer, "brightness", m_nBrightness);
    WriteIntAttribute(writer, "contrast", m_nContrast);
    return true;
}

// Brightness adds a fixed offset, then contrast scales the distance from the pivot. With a pivot
// of 128, brightness 50 and contrast 100, the offset is 64 and the factor 2: 100 becomes 164, then
// 36 * 2 + 128 = 200, while 150 would reach 300 and is held at 255. Contrast -100 gives a factor
// of 0.
void CQV_ImageFilterBrightness::Adjust(const uint8_t* source, uint8_t* destination, int bytesPerPixel,
    uint64_t count) const
{
    const long pivot = m_nPivot;
    const long offset = static_cast<long>(std::floor((m_nBrightness * 0.01) * pivot));
    const double factor = (m_nContrast + 100) * 0.01;
    for (uint64_t i = 0; i < count; ++i, source += bytesPerPixel, destination += bytesPerPixel) {
        // Only three channels are written, so a fourth byte in the destination keeps its value.
        // Each channel is read before it is written, which lets ApplyInPlace pass one buffer as
        // both source and destination.
        for (int c = 0; c < 3; ++c) {
            const long t = source[c] + offset;
            const double r = std::floor((t - pivot) * factor) + pivot;
            destination[c] = r < 0 ? 0 : r > 255 ? 255 : static_cast<uint8_t>(static_cast<long>(r));
        }
    }
}

bool CQV_ImageFilterBrightness::ApplyInPlace(CQV_Image* image)
{
    if (image == nullptr)
        return false;
    const int bits = image->GetBitsPerPixel();
    // Other depths would be walked in steps that do not fit their buffer.
    if (bits != 24 && bits != 32)
        return false;
    if (image->GetPixels() == nullptr)
        return true;
    const uint64_t count = static_cast<uint64_t>(image->GetWidth()) * image->GetHeight();
    Adjust(image->GetPixels(), image->GetPixels(), bits / 8, count);
    return true;
}

bool CQV_ImageFilterBrightness::Apply(const CQV_Image* source, CQV_Image* destination)
{
    if (source == nullptr || destination == nullptr)
        return false;
    const int bits = source->GetBitsPerPixel();
    if ((bits != 24 && bits != 32) || destination->GetBitsPerPixel() != bits
        || destination->GetWidth() != source->GetWidth() || destination->GetHeight() != source->GetHeight())
        return false;
    // At least one buffer is null here, so the pointers are equal only when both are: two empty
    // images succeed, one empty image fails.
    if (source->GetPixels() == nullptr || destination->GetPixels() == nullptr)
        return source->GetPixels() == destination->GetPixels();
    const uint64_t count = static_cast<uint64_t>(source->GetWidth()) * source->GetHeight();
    Adjust(source->GetPixels(), destination->GetPixels(), bits / 8, count);
    return true;
}
