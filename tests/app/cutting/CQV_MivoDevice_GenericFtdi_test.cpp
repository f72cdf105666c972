// The FTDI transport's probe and line set-up, over the fake of the libftdi calls.
#include "app/cutting/drivers/CQV_MivoDevice_GenericFtdi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestTempDir.h"
#include "tests/toolkit/devices/CancelledWrite_p.h"
#include "tests/toolkit/devices/FakeLibFtdi_p.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {

// Each test gets an empty sysfs root, a log of its own and a fresh fake bus, so the kernel modules
// loaded on the test machine have no influence on which ways are tried.
class GenericFtdiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fake bus is global, so chips and calls from the test before must be cleared.
        FakeFtdiReset();
        QV_SetSysfsRootForTests(m_Sysfs.path.c_str());
        m_LogPath = m_Dir.path + "/ftdi.txt";
        ASSERT_TRUE(m_Log.SetPath(CQV_Path(m_LogPath)));
        m_Device.SetLog(&m_Log);
    }
    // The sysfs root is global too and would otherwise keep naming a directory that is about to
    // go.
    void TearDown() override { QV_SetSysfsRootForTests(nullptr); }
    // The set-up calls that follow the open.
    std::vector<std::string> SetUpCalls() const
    {
        std::vector<std::string> calls;
        // A match at position 0 is a starts-with test. The order of the calls is kept, so a
        // comparison with the result also checks the sequence; calls with other names are left
        // out.
        for (const std::string& call : g_Bus.calls)
            if (call.rfind("baudrate", 0) == 0 || call.rfind("line", 0) == 0 || call.rfind("flow", 0) == 0
                || call.rfind("xonxoff", 0) == 0)
                calls.push_back(call);
        return calls;
    }

    mivora_test::TempDir m_Sysfs;
    mivora_test::TempDir m_Dir;
    std::string m_LogPath;
    // Declared before the device, so the log outlives the device that writes to it.
    CQV_LogFile m_Log;
    CQV_MivoDevice_GenericFtdi m_Device{nullptr};
};

}  // namespace

TEST_F(GenericFtdiTest, WaysAreTriedInOrderAndTheKernelWayOnlyWhileItsModuleIsLoaded)
{
    struct Case {
        const char* name;
        bool moduleLoaded;
    };
    // The round without the module has to come first: both rounds use one log and one sysfs
    // directory, so a kernel-way line or a module directory from the other round would still be
    // there.
    for (const Case& c : {Case{"module absent", false}, Case{"module loaded", true}}) {
        SCOPED_TRACE(c.name);
        if (c.moduleLoaded)
            std::filesystem::create_directories(m_Sysfs.path + "/module/ftdi_sio");
        CQV_MivoDevice_GenericFtdi device(nullptr);
        device.SetLog(&m_Log);
        ASSERT_TRUE(device.Open(0x0403, 0x6001, ""));
        // The library way is the one that finds the chip, after the ways before it have found
        // nothing.
        EXPECT_NE(dynamic_cast<CQV_FtdiDll*>(device.GetActiveWay()), nullptr);
        const std::string log = mivora_test::ReadWholeFile(m_LogPath);
        // Searching from the end gives the entry of the latest round.
        const size_t kernel = log.rfind("FTDI kernel-driver way: nothing found");
        const size_t libusb = log.rfind("FTDI libusb way: nothing found");
        EXPECT_NE(libusb, std::string::npos);
        if (c.moduleLoaded) {
            ASSERT_NE(kernel, std::string::npos);
            // A smaller position in the log means that the kernel way was tried earlier.
            EXPECT_LT(kernel, libusb);
        } else {
            EXPECT_EQ(kernel, std::string::npos);
        }
    }
}

TEST_F(GenericFtdiTest, NoDevicePresentAnswersNotFoundAtOnce)
{
    // An empty bus: there is no chip for any way to find.
    g_Bus.chips.clear();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(m_Device.Open(0x0403, 0x6001, ""));
    // The limit makes sure that the search does not wait for a device to appear.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count(),
              100);
    EXPECT_EQ(m_Device.GetActiveWay(), nullptr);
    EXPECT_FALSE(m_Device.OpenPort(nullptr));
    size_t written = 7;
    EXPECT_FALSE(m_Device.Write("x", 1, &written));
    // Without an active way there is nothing to close, and this transport answers false, unlike
    // the plain serial one.
    EXPECT_FALSE(m_Device.Close());
    const std::string log = mivora_test::ReadWholeFile(m_LogPath);
    EXPECT_NE(log.find("0403:6001: not found"), std::string::npos);
    EXPECT_NE(log.find("Open failed"), std::string::npos);
}

TEST_F(GenericFtdiTest, LineSetUpIs8N1WithTheTransportsFlowControlAndTheSettingsTimeOuts)
{
    struct Case {
        const char* name;
        // Two settings records are in play. The transport's own record, set before the open,
        // decides the flow control; the record passed to OpenPort gives the speed and the
        // time-outs.
        bool ownSettings;
        int64_t flow;
        std::vector<std::string> calls;
    };
    const std::string rtscts = "flow " + std::to_string(SIO_RTS_CTS_HS);
    const Case cases[] = {
        {"no own settings: XON/XOFF with 0x11 and 0x13", false, 0, {"baudrate 19200", "line 8 0 0", "xonxoff 17 19"}},
        {"bits 0 and 2: RTS/CTS, then XON/XOFF", true, QV_FLOW_RTSCTS_RAISED | QV_FLOW_XONXOFF,
         {"baudrate 19200", "line 8 0 0", rtscts, "xonxoff 17 19"}},
        {"no flow bits: flow control untouched", true, 0, {"baudrate 19200", "line 8 0 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake collects calls across devices, so without a reset each case would also see
        // those of the case before.
        FakeFtdiReset();
        CQV_MivoDevice_GenericFtdi device(nullptr);
        if (c.ownSettings) {
            QV_SERIAL_SETTINGS own;
            own.nFlowControl = c.flow;
            // Without this call the transport falls back to XON/XOFF, which the first case
            // expects. The fake prints the two characters in decimal: 0x11 is 17 and 0x13 is 19.
            device.SetSerialSettings(&own);
        }
        ASSERT_TRUE(device.Open(0x0403, 0x6001, ""));
        // Even parity and 7 data bits in the settings still give 8N1 on the chip.
        QV_SERIAL_SETTINGS line;
        line.nBaudRate = 19200;
        line.nParity = 2;
        line.nDataBits = 7;
        // Differs from the transport's own flow setting on purpose: the first two cases still
        // expect flow control, so this field is not the one used.
        line.nFlowControl = 0;
        line.nReadTimeout = 300;
        line.nWriteTimeout = 2500;
        ASSERT_TRUE(device.OpenPort(&line));
        EXPECT_EQ(SetUpCalls(), c.calls);
        ASSERT_NE(g_Bus.lastContext, nullptr);
        // The time-outs arrive in the libftdi context unchanged, in milliseconds.
        EXPECT_EQ(g_Bus.lastContext->usb_read_timeout, 300);
        EXPECT_EQ(g_Bus.lastContext->usb_write_timeout, 2500);
    }
}

// The job's cancel flag did not reach the chip's write, so a stalled cutter held the job.
TEST_F(GenericFtdiTest, CancelReachesTheChipsWriteThroughTheTransport)
{
    ASSERT_TRUE(m_Device.Open(0x0403, 0x6001, ""));
    std::atomic<bool> cancel{false};
    // Given to the transport before OpenPort and raised only while the write is running.
    m_Device.SetCancelFlag(&cancel);
    ASSERT_TRUE(m_Device.OpenPort(nullptr));
    // The fake accepts 100 bytes in all and then stalls, so the write of 1000 bytes cannot finish
    // by itself.
    g_Bus.acceptInAll = 100;
    std::vector<char> data(1000, 'q');
    size_t written = 0;
    // Raises the flag 300 ms into the write and measures how long the write takes to return after
    // that.
    const mivora_test::CancelledWrite result = mivora_test::CancelWriteAfter(
        cancel, std::chrono::milliseconds(300), [&] { return m_Device.Write(data.data(), data.size(), &written); });
    EXPECT_FALSE(result.ok);
    // The count tells what the chip had taken, although the write as a whole failed.
    EXPECT_EQ(written, 100u);
    EXPECT_LE(result.msAfterCancel, 100);
}
