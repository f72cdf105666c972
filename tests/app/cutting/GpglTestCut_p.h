#pragma once
// A GPGL driver's test cut on a recording transport whose port is open, closed, or
// taken away at the first write: it answers true only when the pattern went out, and
// otherwise leaves the error that says why.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "BrandJobFixture_p.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"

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

// `pattern` is a part of the bytes only the test pattern holds.
template <class Driver>
void ExpectTestCutsTellThePort(CQV_MivoCutter* model, CQV_MivoCutterSettings& settings, const std::string& pattern)
{
    for (const PortCase& c : kPortCases) {
        SCOPED_TRACE(c.name);
        OnMemory<Driver> d(model);
        d.m_Memory.m_nWritesBeforePull = c.writesBeforePull;
        if (c.open) {
            ASSERT_TRUE(d.Open());
            d.m_bOpened = d.GetPort()->OpenPort(&settings.m_Serial);
            ASSERT_TRUE(d.m_bOpened);
        }
        d.SetSpeed(7);
        d.SetPressure(22);
        EXPECT_EQ(d.SendTestCut(), c.sent);
        EXPECT_EQ(d.GetError(), c.error);
        d.ClosePort();
        const std::string& bytes = d.m_Memory.m_LastSent;
        EXPECT_EQ(bytes.find(pattern) != std::string::npos, c.sent) << bytes;
    }
}

}  // namespace gpgl_test_cut
