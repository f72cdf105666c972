// Pictures handed to the bitmap tracer: the first four bytes give the picture's
// width and height and the crop, the rest are its 8-bit pixels.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/trace/CQV_TraceBitmap4.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6) return 0;
    const int64_t width = data[0] % 96, height = data[1] % 96;
    CQV_TraceBitmapSettings settings;
    settings.rcCrop = CQV_Rect<long>(data[2] % 8, data[3] % 8, static_cast<long>(width) - data[4] % 8,
                                     static_cast<long>(height) - data[5] % 8);
    settings.nTurnPolicy = data[4] % 8;
    settings.nSpeckleSize = data[5] % 4;
    settings.bOptimizeCurves = (data[2] & 0x80) == 0;
    settings.bMaskInput = (data[3] & 0x80) != 0;
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height), 255);
    const size_t available = size - 6;
    if (!pixels.empty())
        std::memcpy(pixels.data(), data + 6, std::min(available, pixels.size()));
    CQV_TraceBitmap4 tracer;
    tracer.Trace(pixels.empty() ? nullptr : pixels.data(), width, height, 8, width, CQV_Path(), settings);
    std::unique_ptr<CQV_MivoObject> result(tracer.m_pResult);
    return 0;
}
