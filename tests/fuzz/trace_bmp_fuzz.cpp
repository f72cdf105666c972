// BMP files read by the first-generation tracer's own reader, then traced when
// they hold a small picture, the way its callers' pictures reach it.
#include "app/trace/CQV_TraceBitmap.h"
#include "tests/fuzz/FuzzInput_p.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CQV_Path path(mivora_fuzz::WriteInput(data, size, ".bmp"));
    CQV_TraceBitmap::BITMAP_TYPE bitmap;
    const double threshold = size > 0 ? data[size - 1] / 255.0 : 0.5;
    const int result = CQV_TraceBitmap::ReadBmp(bitmap, path, threshold);
    if ((result == 0 || result == 1) && static_cast<int64_t>(bitmap.w) * bitmap.h <= 256 * 256) {
        CQV_TraceBitmap4 steps;
        CQV_TraceBitmapSettings settings;
        CQV_TraceBitmap4::PATH_TYPE* tree = nullptr;
        if (steps.BitmapToPathList(bitmap, &tree, settings) == 0)
            steps.ProcessPathList(tree, settings);
        CQV_TraceBitmap4::FreePathList(tree);
    }
    return 0;
}
