/*
 * Writes the fuzz input to an .xml file and has a fresh gradient read it.
 */
#include "toolkit/graphics/CQV_MivoGradient.h"
#include "tests/fuzz/FuzzInput_p.h"
#include "toolkit/core/CQV_Path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CQV_MivoGradient gradient;
    gradient.ReadFile(CQV_Path(mivora_fuzz::WriteInput(data, size, ".xml")));
    return 0;
}
