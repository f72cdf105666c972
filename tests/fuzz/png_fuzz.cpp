/*
 * Puts the input in one .png file and reads it twice, through the image class and the importer.
 */
#include "tests/fuzz/FuzzPicture_p.h"
#include "toolkit/graphics/CQV_ImagePng.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CQV_Path path(mivora_fuzz::WriteInput(data, size, ".png"));
    mivora_fuzz::LoadPicture<CQV_ImagePng>(path);
    mivora_fuzz::ImportPicture<CQV_MediaImporterPng>(path);
    return 0;
}
