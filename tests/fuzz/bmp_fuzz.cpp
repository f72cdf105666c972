/*
 * Writes the bytes to a .bmp file and reads it twice, as a picture and through the media importer.
 */
#include "tests/fuzz/FuzzPicture_p.h"
#include "toolkit/graphics/CQV_ImageBmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CQV_Path path(mivora_fuzz::WriteInput(data, size, ".bmp"));
    mivora_fuzz::LoadPicture<CQV_ImageBmp>(path);
    mivora_fuzz::ImportPicture<CQV_MediaImporterBmp>(path);
    return 0;
}
