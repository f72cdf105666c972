// Answers a first-generation Karto cutter sends back: status, head position, version,
// cutting state and page end, read by its driver from the line as they arrive.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto.h"
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"

namespace {

// The cutter's side of the line: every write is taken, reads hand out the input in
// the small pieces a serial line delivers.
class KartoReplyLine : public CQV_MivoUsb_Base {
public:
    bool FindAndOpen(CQV_MivoCutter*) override { return true; }
    bool IsOpen() override { return true; }
    bool Write(const void*, size_t length, size_t* written) override
    {
        *written = length;
        return true;
    }
    bool Read(void* buffer, size_t length, size_t* read) override
    {
        if (m_nLeft == 0)
            return false;
        const size_t n = std::min({length, m_nLeft, size_t(7)});
        std::memcpy(buffer, m_pData, n);
        m_pData += n;
        m_nLeft -= n;
        *read = n;
        return true;
    }
    const uint8_t* m_pData = nullptr;
    size_t m_nLeft = 0;
};

class KartoReplyDevice : public CQV_MivoDeviceDovrelKarto {
public:
    explicit KartoReplyDevice(KartoReplyLine* line)
    {
        m_pPort = line;
        // Everything the cutter says is there at once: a wait brings nothing more.
        m_nStatusReplyMs = 1;
        m_nQueryReplyMs = 1;
        m_nPageEndLimitMs = 1;
    }
    ~KartoReplyDevice() override { m_pPort = nullptr; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CQV_MivoDevice::s_nSleepScale = 0;
    KartoReplyLine line;
    line.m_pData = data;
    line.m_nLeft = size;
    KartoReplyDevice device(&line);
    // The order of a send: ready, head position, placing the job there, then what the
    // cutter windows ask.
    device.CheckReady();
    int64_t x = 0, y = 0;
    if (device.GetCarriagePosition(&x, &y))
        device.SetBladePosition(x, y);
    device.QueryVersion();
    std::string version;
    device.GetVersionText(version);
    device.QueryCutting();
    device.WaitForPageEnd();
    return 0;
}
