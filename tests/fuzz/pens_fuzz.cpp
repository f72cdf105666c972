/*
 * Writes the fuzz input to an .xml file and reads it as a pen set.
 */
#include "app/document/CQV_MivoPen.h"
#include "tests/fuzz/FuzzInput_p.h"
#include "toolkit/core/CQV_Path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CQV_MivoPenSet set;
    set.ReadFile(CQV_Path(mivora_fuzz::WriteInput(data, size, ".xml")));
    return 0;
}
