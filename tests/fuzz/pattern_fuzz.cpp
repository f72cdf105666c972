/*
 * Reads the fuzz input as one pattern fill record, straight from memory.
 */
#include <cstdlib>
#include <vector>

#include "app/document/CQV_MivoPatternFill.h"
#include "tests/fuzz/FuzzInput_p.h"
#include "toolkit/core/CQV_BitReader.h"

// libFuzzer calls this once before the first input, so the data folder has moved before a record
// is read.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Pattern records may store their picture under the data folder: keep it private.
    setenv("XDG_DATA_HOME", mivora_fuzz::PrivateFolder().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    CQV_BitReaderLittleEndian reader;
    if (!reader.OpenMemory(bytes.data(), static_cast<int64_t>(bytes.size()), kQV_BitReaderCopyMemory))
        return 0;
    CQV_MivoPatternFill pattern;
    pattern.ReadStream(reader);
    return 0;
}
