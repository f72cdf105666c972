// Answers a cutter sends back: the bytes arrive through a brand connection and are read
// as the HPGL drivers read them, in a reply buffer that the reply parser takes as text.

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>

#include "app/cutting/drivers/CQV_MivoDeviceHpgl.h"

namespace {

class ReplyDevice : public CQV_MivoDeviceHpgl {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ReplyDevice device;
    // Each line is one answer, as a driver reads it into its zero-filled buffer.
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= input.size()) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        char buffer[256] = {};
        memcpy(buffer, input.data() + start, std::min(end - start, sizeof buffer - 1));
        int64_t a = 0, b = 0;
        device.ParseReply(buffer, &a, &b);
        start = end + 1;
    }
    return 0;
}
