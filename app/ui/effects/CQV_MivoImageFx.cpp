/*
 * Collects the image objects of a selection into a map with one result record each, and fills the
 * records by running an image filter over each picture. ApplyAll empties the records and calls the
 * effect's Process, which passes its filter as a lambda to ProcessWith; Finish then stores the
 * result picture and a preview object. DrawResults, the counts and Commit all read these records,
 * so Commit stores what the latest ApplyAll left. SetObjects has to come first, since without
 * records there is nothing to process.
 */
#include "app/ui/effects/CQV_MivoImageFx.h"

#include <algorithm>
#include <cstring>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoSelection.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/imagefilters/CQV_ImageFilterBlackWhite.h"
#include "toolkit/imagefilters/CQV_ImageFilterBrightness.h"
#include "toolkit/imagefilters/CQV_ImageFilterGrayscale.h"

namespace {

// Grayscale, black and white and halftone refuse a picture of any other depth; brightness does not
// ask.
bool ImageFxIsColourDepth(const CQV_Image& image)
{
    return image.GetBitsPerPixel() == 24 || image.GetBitsPerPixel() == 32;
}

// The fourth byte of every pixel of a 32-bit result set from the source's, or to
// opaque: filters that write a fixed value there (0 for most grey rules) would
// otherwise leave the picture invisible.
void ImageFxSetAlpha(const CQV_Image& source, CQV_Image& result, bool keepSource)
{
    if (result.GetBitsPerPixel() != 32 || !result.GetPixels())
        return;
    // Multiplied in 64 bits: 70000 by 70000 pixels would not fit in 32.
    const uint64_t count = uint64_t(result.GetWidth()) * result.GetHeight();
    // One index serves both pictures below, so the source's bytes are used only when depth and
    // size match; otherwise each pixel becomes opaque.
    const bool fromSource = keepSource && source.GetBitsPerPixel() == 32 && source.GetPixels() &&
                            source.GetWidth() == result.GetWidth() && source.GetHeight() == result.GetHeight();
    uint8_t* out = result.GetPixels();
    const uint8_t* in = source.GetPixels();
    // Pixel i has its fourth byte at 4 * i + 3, so the second pixel's is byte 7.
    for (uint64_t i = 0; i < count; ++i)
        out[4 * i + 3] = fromSource ? in[4 * i + 3] : 255;
}

// The dither settings handed to a filter; false for an ordered pattern without a
// table for the side, which is never run.
bool ImageFxSetDither(CQV_ImageFilterDitherBase& filter, const CQV_MivoImageFxDitherBaseSettings& s)
{
    // Only method 1 depends on a table, so the other methods pass with any pattern and side. The
    // test comes before the setters, so a refused filter has received no dither settings.
    if (s.m_nDitherMethod == 1 && !Mivo_ImageFxPatternHasTable(s.m_nDitherPattern, s.m_nDitherMatrix))
        return false;
    filter.SetDitherMethod(int(s.m_nDitherMethod));
    filter.SetMatrixSize(long(s.m_nDitherMatrix));
    filter.SetDitherPattern(s.m_nDitherPattern);
    return true;
}

} // namespace

// Pattern 1 with side 7 is accepted and pattern 3 with side 7 is not; an unknown pattern has no
// table for any side.
bool Mivo_ImageFxPatternHasTable(int pattern, int64_t matrix)
{
    switch (pattern) {
    case 0:
    case 1:
    case 2: return matrix >= 2 && matrix <= 8;
    case 3: return matrix == 4 || matrix == 6 || matrix == 8 || matrix == 10;
    default: return false;
    }
}

bool CQV_MivoImageFxGrayscaleSettings::SetLevels(int64_t levels)
{
    if (levels < 2 || levels > 255)
        return false;
    m_nLevels = levels;
    return true;
}

bool CQV_MivoImageFxBrightnessSettings::SetBrightness(int64_t value)
{
    if (value < -100 || value > 100)
        return false;
    m_nBrightness = value;
    return true;
}

bool CQV_MivoImageFxBrightnessSettings::SetContrast(int64_t value)
{
    if (value < -100 || value > 100)
        return false;
    m_nContrast = value;
    return true;
}

bool CQV_MivoImageFxBlackWhiteSettings::SetThreshold(int64_t value)
{
    if (value < 0 || value > 255)
        return false;
    m_nThreshold = value;
    return true;
}

// ---------------------------------------------------------------- base

CQV_MivoImageFx::~CQV_MivoImageFx()
{
    // Must come before the map is cleared: a record holds plain pointers and has no destructor
    // that deletes them, so clearing first would leak every result.
    FreeResults();
    m_Objects.clear();
}

bool CQV_MivoImageFx::SetObjects(CQV_MivoSelection* pSelection, int)
{
    if (!pSelection)
        return true;
    // Adds to what is already collected; nothing is reset, so a second call extends the map and
    // the bounds.
    for (CQV_MivoObject* object : pSelection->m_Objects)
        AddObject(object);
    return true;
}

// Walks the tree depth first and stops at an image object, whose own children are not searched.
// Groups get no record themselves.
void CQV_MivoImageFx::AddObject(CQV_MivoObject* pObject)
{
    if (!pObject)
        return;
    if (pObject->m_Type == kMivoTypeImage) {
        auto* image = static_cast<CQV_MivoObjectImage*>(pObject);
        // An image reached twice, say selected both directly and through its group, keeps its
        // first record and any result in it.
        if (m_Objects.count(image))
            return;
        // Object bounds are divided by 96 to give inches: a right edge of 192 becomes 2.
        const CQV_Rect<double> b(image->m_Bounds.left / 96.0, image->m_Bounds.top / 96.0,
                                 image->m_Bounds.right / 96.0, image->m_Bounds.bottom / 96.0);
        // An image with empty or inverted bounds leaves the total alone but still gets a record
        // below, so it is processed too.
        if (b.left < b.right && b.top < b.bottom) {
            // The first image with a size sets the bounds.
            if (m_Bounds[0] == m_Bounds[2] && m_Bounds[1] == m_Bounds[3]) {
                m_Bounds[0] = b.left;
                m_Bounds[1] = b.top;
                m_Bounds[2] = b.right;
                m_Bounds[3] = b.bottom;
            } else {
                // Union of both rectangles: 1 to 3 joined with 2 to 5 gives 1 to 5.
                m_Bounds[0] = std::min(m_Bounds[0], b.left);
                m_Bounds[1] = std::min(m_Bounds[1], b.top);
                m_Bounds[2] = std::max(m_Bounds[2], b.right);
                m_Bounds[3] = std::max(m_Bounds[3], b.bottom);
            }
        }
        m_Objects[image] = std::make_unique<QV_IMAGE_FX_RESULT>();
        return;
    }
    // A copy: the walk must not follow a list that changes under it.
    const std::vector<CQV_MivoObject*> children = pObject->m_Children;
    for (CQV_MivoObject* child : children)
        AddObject(child);
}

CQV_MivoObjectGroup* CQV_MivoImageFx::NewResultGroup()
{
    return new CQV_MivoObjectGroup();
}

bool CQV_MivoImageFx::Commit(CQV_UndoAction_Mivo*)
{
    for (auto& [object, record] : m_Objects) {
        // No result means that Process failed or the run was cancelled before this image; the
        // object keeps its picture.
        if (!record->pResultImage)
            continue;
        // A picture that cannot be stored keeps the one it had.
        if (object->SetImage(*record->pResultImage, 1))
            ApplyToParent(object);
    }
    // Called once after the loop, even when no object took a new picture.
    OnCommitted();
    return true;
}

void CQV_MivoImageFx::ApplyToParent(CQV_MivoObject* pObject)
{
    for (CQV_MivoObject* p = pObject ? pObject->m_pParent : nullptr; p; p = p->m_pParent) {
    }
}

// Empties the records but keeps them in the map, so the same images can be processed again. The
// pointers are set to null, which makes a repeated call harmless.
void CQV_MivoImageFx::FreeResults()
{
    for (auto& entry : m_Objects) {
        QV_IMAGE_FX_RESULT& record = *entry.second;
        delete record.pResultObject;
        record.pResultObject = nullptr;
        delete record.pResultImage;
        record.pResultImage = nullptr;
        record.bChanged = false;
        delete record.pPathsCopy;
        record.pPathsCopy = nullptr;
        delete record.pResultPaths;
        record.pResultPaths = nullptr;
    }
}

void CQV_MivoImageFx::DrawResults(CQV_MivoGfxContext& context)
{
    for (auto& [object, record] : m_Objects) {
        CQV_MivoObject* shown = record->pResultObject ? static_cast<CQV_MivoObject*>(record->pResultObject) : object;
        shown->Draw(context, 0, nullptr, nullptr);
    }
}

int64_t CQV_MivoImageFx::GetResultCount() const
{
    int64_t n = 0;
    for (const auto& entry : m_Objects)
        n += entry.second->pResultImage ? 1 : 0;
    return n;
}

int64_t CQV_MivoImageFx::GetChangedCount() const
{
    int64_t n = 0;
    for (const auto& entry : m_Objects)
        n += entry.second->pResultImage && entry.second->bChanged ? 1 : 0;
    return n;
}

namespace {

// Pictures of different size or depth, or without pixels, count as different.
bool ImageFxSamePixels(const CQV_Image& a, const CQV_Image& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() || a.GetBitsPerPixel() != b.GetBitsPerPixel() ||
        !a.GetPixels() || !b.GetPixels())
        return false;
    // Bytes of a row that hold pixels, rounded up: 10 pixels at 1 bit need 2 bytes, at 24 bits 30.
    // Rows are compared one by one with each picture's own row length, so padding after the pixels
    // cannot make equal pictures differ.
    const size_t used = (size_t(a.GetWidth()) * size_t(a.GetBitsPerPixel()) + 7) / 8;
    for (int64_t y = 0; y < int64_t(a.GetHeight()); ++y)
        if (std::memcmp(a.GetPixels() + size_t(y) * a.GetRowBytes(), b.GetPixels() + size_t(y) * b.GetRowBytes(),
                        used) != 0)
            return false;
    return true;
}

}  // namespace

bool CQV_MivoImageFx::ApplyAll()
{
    FreeResults();
    for (auto& [object, record] : m_Objects) {
        // Tested between images only, so an image already begun is finished. Those not reached
        // have empty records, because the old results were freed first, and the return value is
        // still true.
        if (m_pCancel && m_pCancel->load())
            break;
        if (object->m_Type == kMivoTypeImage)
            Process(object, *record);
    }
    return true;
}

// The filter is any callable that takes the source and the result and returns whether it
// succeeded. The record is written only after every step has worked, so a failure leaves it empty.
template <class Filter>
bool CQV_MivoImageFx::ProcessWith(CQV_MivoObjectImage* pObject, QV_IMAGE_FX_RESULT& record, Filter&& filter)
{
    CQV_Image source;
    if (!pObject || !pObject->LoadImageFile(source) || !source.GetPixels())
        return false;
    auto result = std::make_unique<CQV_Image>();
    if (!result->Create(source.GetWidth(), source.GetHeight(), source.GetBitsPerPixel()))
        return false;
    result->SetDpi(source.GetDpiX(), source.GetDpiY());
    if (!filter(source, *result))
        return false;
    // Has to be compared before Finish, which takes the result over and leaves this pointer null.
    const bool changed = !ImageFxSamePixels(source, *result);
    if (!Finish(pObject, record, std::move(result)))
        return false;
    record.bChanged = changed;
    return true;
}

bool CQV_MivoImageFx::Finish(CQV_MivoObjectImage* pObject, QV_IMAGE_FX_RESULT& record,
                             std::unique_ptr<CQV_Image> result)
{
    auto preview = std::make_unique<CQV_MivoObjectImage>();
    // On failure both pictures are freed by their unique_ptr and the record stays as it was.
    if (!preview->SetImage(*result, 2))
        return false;
    // The preview takes the source object's transform so that it is drawn in that object's place.
    preview->ApplyMatrix(pObject->m_Transform, 0);
    OnResultImage(preview.get());
    // Ownership passes to the record only here, when nothing further can fail. The old pointers
    // are overwritten without a delete, so the record must have been emptied before, as ApplyAll
    // does.
    record.pResultImage = result.release();
    record.pResultObject = preview.release();
    return true;
}

// ---------------------------------------------------------------- the effects

bool CQV_MivoImageFxGrayscale::Process(CQV_MivoObjectImage* pObject, QV_IMAGE_FX_RESULT& record)
{
    const CQV_MivoImageFxGrayscaleSettings& s = m_Settings;
    return ProcessWith(pObject, record, [&s](const CQV_Image& source, CQV_Image& result) {
        CQV_ImageFilterGrayscale filter;
        filter.SetMode(int(s.m_nMode));
        filter.SetLevels(long(s.m_nLevels));
        // The tests run left to right, so the filter is not applied to an unsuitable depth or a
        // refused dither pattern.
        if (!ImageFxIsColourDepth(source) || !ImageFxSetDither(filter, s) || !filter.Apply(&source, &result))
            return false;
        // Grey pictures keep their transparent parts.
        ImageFxSetAlpha(source, result, true);
        return true;
    });
}

bool CQV_MivoImageFxBrightness::Process(CQV_MivoObjectImage* pObject, QV_IMAGE_FX_RESULT& record)
{
    const CQV_MivoImageFxBrightnessSettings& s = m_Settings;
    return ProcessWith(pObject, record, [&s](const CQV_Image& source, CQV_Image& result) {
        CQV_ImageFilterBrightness filter;
        filter.SetBrightness(long(s.m_nBrightness));
        filter.SetContrast(long(s.m_nContrast));
        // No depth test comes first, so the filter itself decides which pictures it takes.
        if (!filter.Apply(&source, &result))
            return false;
        // The filter leaves the fourth bytes alone: they come from the source.
        ImageFxSetAlpha(source, result, true);
        return true;
    });
}

bool CQV_MivoImageFxBlackWhite::Process(CQV_MivoObjectImage* pObject, QV_IMAGE_FX_RESULT& record)
{
    const CQV_MivoImageFxBlackWhiteSettings& s = m_Settings;
    return ProcessWith(pObject, record, [&s](const CQV_Image& source, CQV_Image& result) {
        CQV_ImageFilterBlackWhite filter;
        filter.SetThreshold(long(s.m_nThreshold));
        // The filter's own result decides success once depth and dither settings have passed.
        return ImageFxIsColourDepth(source) && ImageFxSetDither(filter, s) && filter.Apply(&source, &result);
    });
}

bool CQV_MivoImageFxHalftone::Process(CQV_MivoObjectImage* pObject, QV_IMAGE_FX_RESULT& record)
{
    const CQV_MivoImageFxHalftoneSettings& s = m_Settings;
    return ProcessWith(pObject, record, [&s](const CQV_Image& source, CQV_Image& result) {
        if (!ImageFxIsColourDepth(source))
            return false;
        // Type 0 uses the matrix and pattern and ignores the kernel; any other type uses the
        // kernel and ignores those two.
        if (s.m_nType == 0) {
            // Dithering: the ordered dither of the image filters with the settings'
            // matrix and pattern; a pattern without a table for the side is refused.
            if (!Mivo_ImageFxPatternHasTable(s.m_nPattern, s.m_nMatrixSize))
                return false;
            CQV_ImageFilterBlackWhite filter;
            // The halftone settings have no threshold, so it is fixed here.
            filter.SetThreshold(128);
            filter.SetDitherMethod(1);
            filter.SetMatrixSize(long(s.m_nMatrixSize));
            filter.SetDitherPattern(s.m_nPattern);
            return filter.Apply(&source, &result);
        }
        // The alpha step after this filter makes each pixel of a 32-bit result opaque, so
        // transparent parts of the source are not kept, unlike in grayscale.
        CQV_ImageFilterHalftone filter;
        filter.SetMode(int(s.m_nType));
        filter.SetKernel(int(s.m_nKernel));
        if (!filter.Apply(&source, &result))
            return false;
        // The filter writes 0 into the fourth byte, which would hide the picture.
        ImageFxSetAlpha(source, result, false);
        return true;
    });
}
