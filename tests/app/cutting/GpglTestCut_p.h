#pragma once
// A GPGL driver's test cut on a recording transport whose port is open, closed, or
// taken away at the first write: it answers true only when the pattern went out, and
// otherwise leaves the error that says why.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "BrandJobFixture_p.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CQV_MivoDeviceSilhouette.h"

namespace gpgl_test_cut {

struct PortCase {
    const char* name;
    bool open;
    int writesBeforePull;  // -1: the transport never fails
    bool sent;
    int64_t error;
};

inline const PortCase kPortCases[] = {
    {"open port: the pattern goes out", true, -1, true, MIVO_DEVICE_ERR_NONE},
    {"closed port: nothing goes out and it fails", false, -1, false, MIVO_DEVICE_ERR_OPEN},
    {"cable pulled at the first write: it fails", true, 0, false, MIVO_DEVICE_ERR_WRITE},
};

// The port as the case has it: opened, never opened, or opened with a cable that comes
// out at the given write.
template <class Driver>
void SetUpPort(OnMemory<Driver>& d, const PortCase& c, CQV_MivoCutterSettings& settings)
{
    d.m_Memory.m_nWritesBeforePull = c.writesBeforePull;
    if (!c.open)
        return;
    ASSERT_TRUE(d.Open());
    d.m_bOpened = d.GetPort()->OpenPort(&settings.m_Serial);
    ASSERT_TRUE(d.m_bOpened);
}

// `pattern` is a part of the bytes only the test pattern holds.
template <class Driver>
void ExpectTestCutsTellThePort(CQV_MivoCutter* model, CQV_MivoCutterSettings& settings, const std::string& pattern)
{
    for (const PortCase& c : kPortCases) {
        SCOPED_TRACE(c.name);
        OnMemory<Driver> d(model);
        ASSERT_NO_FATAL_FAILURE(SetUpPort(d, c, settings));
        d.SetSpeed(7);
        d.SetPressure(22);
        EXPECT_EQ(d.SendTestCut(), c.sent);
        EXPECT_EQ(d.GetError(), c.error);
        d.ClosePort();
        const std::string& bytes = d.m_Memory.m_LastSent;
        EXPECT_EQ(bytes.find(pattern) != std::string::npos, c.sent) << bytes;
    }
}

// One press of the jog pad: the driver's call and the direction byte it sends.
struct JogCall {
    const char* name;
    bool (*call)(CQV_MivoDeviceSilhouette&);
    char direction;
};

inline const JogCall kJogCalls[] = {
    {"left", [](CQV_MivoDeviceSilhouette& d) { return d.JogLeft(); }, 0x08},
    {"right", [](CQV_MivoDeviceSilhouette& d) { return d.JogRight(); }, 0x04},
    {"up", [](CQV_MivoDeviceSilhouette& d) { return d.JogUp(); }, 0x02},
    {"down", [](CQV_MivoDeviceSilhouette& d) { return d.JogDown(); }, 0x01},
    {"stop", [](CQV_MivoDeviceSilhouette& d) { return d.JogStop(); }, 0x00},
};

// Every jog call on an open, a closed and a pulled port: true only when the move went
// out (ESC 00 d, and with `statusAndFinish` the status query and "FG"); otherwise
// false with the error that says why, nothing sent and the jog count unchanged.
template <class Driver>
void ExpectJogsTellThePort(CQV_MivoCutter* model, CQV_MivoCutterSettings& settings, bool statusAndFinish)
{
    for (const PortCase& c : kPortCases)
        for (const JogCall& j : kJogCalls) {
            SCOPED_TRACE(std::string(c.name) + ", " + j.name);
            OnMemory<Driver> d(model);
            ASSERT_NO_FATAL_FAILURE(SetUpPort(d, c, settings));
            EXPECT_EQ(j.call(d), c.sent);
            EXPECT_EQ(d.GetError(), c.error);
            EXPECT_EQ(d.GetJogCount(), c.sent && j.direction != 0 ? 1 : 0);
            d.ClosePort();
            std::string move = {0x1B, 0x00, j.direction};
            if (statusAndFinish)
                move += std::string("\x1B\x05" "FG\x03", 5);
            EXPECT_EQ(d.m_Memory.m_LastSent, c.sent ? move : std::string());
        }
}

}  // namespace gpgl_test_cut
