/*
 * Puts the input in one .tif file and reads it twice, through the image class and the importer.
 */
#include "tests/fuzz/FuzzPicture_p.h"
#include "toolkit/graphics/CQV_ImageTiff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CQV_Path path(mivora_fuzz::WriteInput(data, size, ".tif"));
    mivora_fuzz::LoadPicture<CQV_ImageTiff>(path);
    mivora_fuzz::ImportPicture<CQV_MediaImporterTiff>(path);
    return 0;
}
