#include <cstring>
#include <vector>

#include "app/document/CQV_MivoObjectGroup.h"
#include "toolkit/core/CQV_BitReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first four bytes choose the record key, the rest is the record.
    if (size < 4)
        return 0;
    uint32_t key = 0;
    std::memcpy(&key, data, 4);
    std::vector<uint8_t> bytes(data + 4, data + size);
    CQV_BitReaderLittleEndian reader;
    if (!reader.OpenMemory(bytes.data(), static_cast<int64_t>(bytes.size()), kQV_BitReaderCopyMemory))
        return 0;
    CQV_MivoObjectGroup group;
    group.ReadBinaryGroup(reader, key);
    return 0;
}
