// Response headers of the online services, as libcurl hands them over (a line at a
// time, here in pieces of any size the input chooses), then the two answers the
// downloads read from them.

#include <algorithm>
#include <cstdint>
#include <string>

#include "toolkit/core/CQV_InternetHttp.h"
#include "toolkit/core/CQV_String.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte is the piece length; the rest is the header bytes.
    const size_t piece = size_t(data[0] % 64) + 1;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;
    CQV_HttpHeaderList list;
    for (size_t at = 0; at < length; at += piece)
        list.Parse(bytes + at, long(std::min(piece, length - at)));
    CQV_String name;
    list.GetContentDispositionFileName(name);
    unsigned long contentLength = 0;
    list.GetContentLength(contentLength);
    std::string parameter;
    QV_ContentDispositionParameter(std::string(bytes, length), "filename", parameter);
    return 0;
}
