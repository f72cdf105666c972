/*
 * Puts the input in one .jpg file and reads it twice, through the image class and the importer.
 */
#include "tests/fuzz/FuzzPicture_p.h"
#include "toolkit/graphics/CQV_ImageJpg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CQV_Path path(mivora_fuzz::WriteInput(data, size, ".jpg"));
    mivora_fuzz::LoadPicture<CQV_ImageJpg>(path);
    mivora_fuzz::ImportPicture<CQV_MediaImporterJpg>(path);
    return 0;
}
