/*
 * Writes the fuzz input to a .gif file and imports it as a picture.
 */
#include "tests/fuzz/FuzzPicture_p.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CQV_Path path(mivora_fuzz::WriteInput(data, size, ".gif"));
    mivora_fuzz::ImportPicture<CQV_MediaImporterGif>(path);
    return 0;
}
