/*
 * Writes each input to a .dat file and has the color picker's data loader read it.
 */
#include <string>

#include "tests/fuzz/FuzzInput_p.h"
#include "toolkit/ui/CQV_ColorPickerData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string file = mivora_fuzz::WriteInput(data, size, ".dat");
    QV_LoadColorPickerData(CQV_Path(file));
    return 0;
}
