#include "tests/fuzz/FuzzInput_p.h"
#include "tests/fuzz/VeskFuzz_p.h"

// The version-3 project reader opened and inserted as the program does.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mivora_fuzz::LoadProjectBothWays(CQV_Path(mivora_fuzz::WriteInput(data, size, ".vesk3")));
    return 0;
}
