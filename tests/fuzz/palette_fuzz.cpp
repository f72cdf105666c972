/*
 * Stores the fuzz input as a .pal file and loads it into a new colour picker palette.
 */
#include <string>

#include "tests/fuzz/FuzzInput_p.h"
#include "toolkit/ui/CQV_ColorPickerPalette.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string file = mivora_fuzz::WriteInput(data, size, ".pal");
    CQV_ColorPickerPalette palette;
    palette.Load(CQV_Path(file));
    return 0;
}
