#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "app/files/postscript/QV_Dsc.h"

// Answers every message in turn with each response, so that each branch is taken.
static int Answer(void* pCaller, QV_DSC*, unsigned nCode, const char*, unsigned)
{
    auto* pCount = static_cast<unsigned*>(pCaller);
    return int((++*pCount + nCode) % 3);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte chooses the block size and whether messages are answered.
    const size_t nBlock = size ? size_t(data[0] % 64) + 1 : 1;
    unsigned nCount = 0;
    QV_DSC* d = QV_DscNew(&nCount);
    if (!d)
        return 0;
    if (size && (data[0] & 0x80))
        QV_DscSetErrorFunction(d, &Answer);
    if (size && (data[0] & 0x40))
        QV_DscSetFileLength(d, size);
    for (size_t at = size ? 1 : 0; at < size; at += nBlock)
        QV_DscScanData(d, reinterpret_cast<const char*>(data) + at, unsigned(std::min(nBlock, size - at)));
    QV_DscScanData(d, nullptr, 0);
    QV_DscFixup(d);
    for (unsigned i = 0; i < d->nPageCount; ++i)
        QV_DscSetPageBBox(d, i, 0, 0, 1, 1);
    QV_DscUnref(d);
    return 0;
}
