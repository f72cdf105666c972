/*
 * Reads the bytes as a .jpg with two separate readers: one opened first, then asked for its
 * resolution, the other asked directly for the orientation.
 */
#include "tests/fuzz/FuzzInput_p.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/CQV_ExifReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CQV_Path path(mivora_fuzz::WriteInput(data, size, ".jpg"));
    CQV_ExifReader reader;
    if (reader.Open(path)) {
        double x = 0, y = 0;
        reader.GetResolution(&x, &y);
    }
    CQV_ExifReader orientation;
    orientation.ReadOrientation(path);
    return 0;
}
