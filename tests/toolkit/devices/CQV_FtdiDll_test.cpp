// CQV_FtdiDll over the fake of the libftdi calls.
#include "toolkit/devices/CQV_FtdiDll.h"
#include "toolkit/devices/CQV_FtdiDevices.h"

#include <ftdi.h>
#include <pty.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "tests/toolkit/devices/CancelledWrite_p.h"
#include "tests/toolkit/devices/FakeLibFtdi_p.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {

using Clock = std::chrono::steady_clock;

// Gives each test a fresh fake bus, a log file and a device that writes to it. The order of the
// members matters: the device is destroyed before the log it points to, and the log before the
// folder that holds its file.
class FtdiDllTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // g_Bus is shared by the tests of the process, so limits and errors set by an earlier one
        // have to go first.
        FakeFtdiReset();
        m_LogPath = m_Dir.path + "/ftdi.txt";
        ASSERT_TRUE(m_Log.SetPath(CQV_Path(m_LogPath)));
        m_Dll.SetLog(&m_Log);
    }
    // Open only looks the device up, OpenDevice opens it, and the time-outs are set on the opened
    // chip. The read limit is fixed at 200 ms; the tests vary the write limit.
    bool OpenChip(int64_t writeTimeoutMs)
    {
        if (!m_Dll.Open(0x0403, 0x6001, "") || !m_Dll.OpenDevice())
            return false;
        return m_Dll.SetTimeouts(200, writeTimeoutMs);
    }
    std::string LogText() const { return mivora_test::ReadWholeFile(m_LogPath); }

    mivora_test::TempDir m_Dir;
    std::string m_LogPath;
    CQV_LogFile m_Log;
    CQV_FtdiDll m_Dll;
};

}  // namespace

TEST_F(FtdiDllTest, OnlyTheFirstDeviceWithTheIdsCountsAndItsDescriptionMustMatchWhole)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool found;
    };
    // Second Cutter is on the fake bus with the same ids, yet it is not found: the pattern is
    // compared with the first match only and the search does not go on.
    const Case cases[] = {
        {"no pattern", "", true},
        {"same text in other letter case", "ft232r usb uart", true},
        {"a prefix of the description", "FT232R", false},
        {"the second device's description", "Second Cutter", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_FtdiDll dll;
        EXPECT_EQ(dll.Open(0x0403, 0x6001, c.pattern), c.found);
        EXPECT_EQ(dll.GetDeviceIndex(), c.found ? 0 : -1);
    }
}

TEST_F(FtdiDllTest, NoDevicePresentAnswersNotFoundAtOnceNamingTheIds)
{
    const auto start = Clock::now();
    EXPECT_FALSE(m_Dll.Open(0x0403, 0x6015, ""));
    EXPECT_FALSE(m_Dll.OpenDevice());
    // Both calls together have to stay under 100 ms, so neither may wait or retry for a device
    // that is absent.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), 100);
    EXPECT_NE(LogText().find("0403:6015: not found"), std::string::npos);
}

TEST_F(FtdiDllTest, RefusedOpenLogsTheReason)
{
    // Open still succeeds, since it only finds the device; the refusal shows up in OpenDevice and
    // is logged in words.
    g_Bus.openResult = -4;
    EXPECT_TRUE(m_Dll.Open(0x0403, 0x6001, ""));
    EXPECT_FALSE(m_Dll.OpenDevice());
    EXPECT_NE(LogText().find("0403:6001: permission denied"), std::string::npos);
}

// The chip once kept libftdi's own read time-out, whatever the settings said.
TEST_F(FtdiDllTest, TimeOutsReachTheChip)
{
    ASSERT_TRUE(OpenChip(700));
    ftdi_context* chip = g_Bus.lastContext;
    ASSERT_NE(chip, nullptr);
    // Differs from the 200 ms that OpenChip set, so a value that is not passed on would show.
    EXPECT_TRUE(m_Dll.SetTimeouts(300, 700));
    EXPECT_EQ(chip->usb_read_timeout, 300);
    EXPECT_EQ(chip->usb_write_timeout, 700);
    // Zero in the settings would mean no limit; the chip gets the 10 s default instead.
    EXPECT_TRUE(m_Dll.SetTimeouts(0, 0));
    EXPECT_EQ(chip->usb_read_timeout, 10000);
    EXPECT_EQ(chip->usb_write_timeout, 10000);
}

// A short write used to answer true, so bytes the chip never took passed unnoticed.
TEST_F(FtdiDllTest, ShortWriteAnswersFalseWithTheCountThatWent)
{
    ASSERT_TRUE(OpenChip(200));
    // The fake takes 1000 bytes in total and then nothing more, so Write keeps trying until its
    // 200 ms are over. The lower bound below shows that it used the whole limit, and the upper one
    // leaves 500 ms for a slow machine.
    g_Bus.acceptInAll = 1000;
    std::vector<unsigned char> data(4096, 'a');
    size_t written = 0;
    const auto start = Clock::now();
    EXPECT_FALSE(m_Dll.Write(data.data(), data.size(), &written));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    EXPECT_EQ(written, 1000u);
    EXPECT_GE(took, 200);
    EXPECT_LT(took, 200 + 500);
    EXPECT_NE(LogText().find("0403:6001 stopped after 1000 of 4096 bytes: timed out"), std::string::npos);
}

TEST_F(FtdiDllTest, WriteInChunksCompletesAndAFailedTransferFails)
{
    ASSERT_TRUE(OpenChip(200));
    // At 64 bytes per transfer the 4096 bytes need 64 transfers, so Write has to loop until all
    // are gone.
    g_Bus.acceptPerWrite = 64;
    std::vector<unsigned char> data(4096, 'b');
    size_t written = 0;
    EXPECT_TRUE(m_Dll.Write(data.data(), data.size(), &written));
    EXPECT_EQ(written, data.size());
    g_Bus.writeError = -666;
    EXPECT_FALSE(m_Dll.Write(data.data(), data.size(), &written));
    // The count still held 4096 from the write before, so Write must reset it even when the first
    // transfer fails.
    EXPECT_EQ(written, 0u);
    EXPECT_NE(LogText().find("unplugged"), std::string::npos);
}

TEST_F(FtdiDllTest, CancelReachesAStalledWrite)
{
    ASSERT_TRUE(OpenChip(0));  // 0: the default limit of 10 s
    // Atomic, because the flag is raised while Write is still running.
    std::atomic<bool> cancel{false};
    m_Dll.SetCancelFlag(&cancel);
    // The chip stalls after 500 bytes and the limit is 10 s, so only the flag can end the write
    // soon after the 500 ms. The bytes already sent are still reported.
    g_Bus.acceptInAll = 500;
    std::vector<unsigned char> data(4096, 'c');
    size_t written = 0;
    const mivora_test::CancelledWrite result = mivora_test::CancelWriteAfter(
        cancel, std::chrono::milliseconds(500), [&] { return m_Dll.Write(data.data(), data.size(), &written); });
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(written, 500u);
    EXPECT_LE(result.msAfterCancel, 100);
}

TEST_F(FtdiDllTest, FlowControlAndLineCallsReachTheLibrary)
{
    ASSERT_TRUE(OpenChip(200));
    // Drops the calls made while opening, so the list compared below holds only what follows.
    g_Bus.calls.clear();
    EXPECT_TRUE(m_Dll.SetBaudRate(9600));
    EXPECT_TRUE(m_Dll.SetDataCharacteristics(8, 0, 0));
    EXPECT_TRUE(m_Dll.SetFlowControl(QV_FTDI_FLOW_RTS_CTS, 0x11, 0x13));
    EXPECT_TRUE(m_Dll.SetFlowControl(QV_FTDI_FLOW_XON_XOFF, 0x11, 0x13));
    // 0x11 and 0x13 appear as 17 and 19 in the XON/XOFF call alone; with RTS/CTS the two
    // characters are not passed on.
    const std::vector<std::string> expected = {"baudrate 9600", "line 8 0 0", "flow " + std::to_string(SIO_RTS_CTS_HS),
                                               "xonxoff 17 19"};
    EXPECT_EQ(g_Bus.calls, expected);
}

TEST_F(FtdiDllTest, AppendedOperationsCallTheMatchingLibraryCalls)
{
    ASSERT_TRUE(OpenChip(200));
    g_Bus.calls.clear();
    EXPECT_TRUE(m_Dll.SetUsbParameters(4096, 512));
    EXPECT_TRUE(m_Dll.SetChars(0x0D, 1, 0x3F, 0));
    EXPECT_TRUE(m_Dll.SetLatencyTimer(16));
    EXPECT_TRUE(m_Dll.SetBitMode(0xFF, 0));
    // Starts at 99, so the 0 below must have been stored by the call.
    uint32_t queued = 99;
    EXPECT_TRUE(m_Dll.GetQueueStatus(&queued));
    EXPECT_EQ(queued, 0u);
    // Four setters give six entries: SetUsbParameters and SetChars make two library calls each,
    // with 0x0D shown as 13 and 0x3F as 63. The queue query leaves no entry.
    const std::vector<std::string> expected = {"read chunk 4096", "write chunk 512", "event char 13 1",
                                               "error char 63 0",  "latency 16",      "bitmode 255 0"};
    EXPECT_EQ(g_Bus.calls, expected);
    m_Dll.Close();
    // A closed device answers false instead of passing the call on.
    EXPECT_FALSE(m_Dll.SetLatencyTimer(16));
    EXPECT_FALSE(m_Dll.GetQueueStatus(&queued));
}

TEST(FtdiDeviceIOMacTest, EmptyPathOpensNothing)
{
    // No port is set, so the path is empty. Close still answers true for a device that was never
    // open.
    CQV_FtdiDeviceIOMac device;
    EXPECT_FALSE(device.OpenDevice());
    EXPECT_EQ(device.GetFd(), -1);
    EXPECT_EQ(device.ProbeDevices(), 0);
    EXPECT_TRUE(device.Close());
}

TEST(FtdiDeviceIOMacTest, OpensTheBridgeTtyRawAt38400)
{
    int leader = -1;
    int follower = -1;
    char name[128] = {};
    // The device opens the follower side by its name. The test keeps its own descriptor of the
    // same terminal, through which it can read the settings the device made.
    ASSERT_EQ(openpty(&leader, &follower, name, nullptr, nullptr), 0);
    CQV_FtdiDeviceIOMac device;
    QV_DEVICE_PORT port;
    port.strPath = name;
    device.SetPort(&port);
    ASSERT_TRUE(device.OpenDevice());
    termios t{};
    ASSERT_EQ(tcgetattr(follower, &t), 0);
    EXPECT_EQ(cfgetospeed(&t), B38400);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
    // With these two values a read waits for the first byte without limit and then ends after a
    // gap of a tenth of a second.
    EXPECT_EQ(t.c_cc[VMIN], 1);
    EXPECT_EQ(t.c_cc[VTIME], 1);
    size_t written = 0;
    EXPECT_TRUE(device.Write("IN;", 3, &written));
    EXPECT_EQ(written, 3u);
    char got[8] = {};
    // What the device writes to the follower comes out at the leader, here as the same three
    // bytes.
    EXPECT_EQ(read(leader, got, sizeof got), 3);
    EXPECT_TRUE(device.Close());
    close(follower);
    close(leader);
}

TEST(FtdiSerialSettingsTest, DefaultsAndCopy)
{
    // Each field has a different value, so a field that is skipped or swapped in the copy would
    // show.
    QV_FTDI_SERIAL_SETTINGS a{.nSpeed = 1, .nSecond = 2, .nParity = 3, .nDataBits = 4, .nStopBits = 5};
    QV_FTDI_SERIAL_SETTINGS b;
    EXPECT_EQ(QV_FtdiSerialSettings_Copy(&b, &a), &b);
    EXPECT_EQ(std::tuple(b.nSpeed, b.nSecond, b.nParity, b.nDataBits, b.nStopBits),
              std::tuple(int64_t{1}, int64_t{2}, int64_t{3}, uint8_t{4}, uint8_t{5}));
    // b still holds the copied values 1 to 5, so Init has to overwrite each of them.
    QV_FtdiSerialSettings_Init(&b);
    EXPECT_EQ(std::tuple(b.nSpeed, b.nSecond, b.nParity, b.nDataBits, b.nStopBits),
              std::tuple(int64_t{38400}, int64_t{1}, int64_t{0}, uint8_t{8}, uint8_t{0}));
}

// A settings record applied to a line: parity and data bits into the termios record
// (a Linux pseudo-terminal keeps neither), speed and stop bits also through an open
// pseudo-terminal, read back by Python's termios through the inherited descriptor.
TEST(FtdiSerialSettingsTest, AppliedLineReadsBack)
{
    // One settings record and the line it should give. The rows show parity 0 as none, 1 as odd
    // and 2 as even, and stop bits 0 as one and 2 as two. Data bits outside 5 to 8 and a speed
    // such as 12345, which has no termios constant, are refused.
    struct Case {
        QV_FTDI_SERIAL_SETTINGS settings;
        bool opens;
        int64_t baud;
        tcflag_t parity;  // PARENB and PARODD as set
        tcflag_t size;
        int stop;  // 1 or 2
    } const cases[] = {
        {{}, true, 38400, 0, CS8, 1},
        {{.nSpeed = 9600, .nParity = 1, .nDataBits = 7, .nStopBits = 2}, true, 9600, PARENB | PARODD, CS7, 2},
        {{.nSpeed = 115200, .nParity = 2, .nDataBits = 6, .nStopBits = 0}, true, 115200, PARENB, CS6, 1},
        {{.nSpeed = 19200, .nParity = 0, .nDataBits = 5, .nStopBits = 0}, true, 19200, 0, CS5, 1},
        // Stop bits 1 keeps what the line had: two, set before the open.
        {{.nSpeed = 4800, .nDataBits = 8, .nStopBits = 1}, true, 4800, 0, CS8, 2},
        {{.nSpeed = 38400, .nDataBits = 9}, false, 0, 0, 0, 0},
        {{.nSpeed = 38400, .nDataBits = 4}, false, 0, 0, 0, 0},
        {{.nSpeed = 12345}, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baud);
        termios record{};
        // Begins with two stop bits, so a row that expects one has to clear the flag, while stop
        // bits 1 leaves it alone.
        record.c_cflag = CSTOPB | CS8;
        ASSERT_EQ(QV_FtdiSerialSettings_Apply(c.settings, &record), c.opens);
        if (c.opens) {
            EXPECT_EQ(record.c_cflag & (PARENB | PARODD), c.parity);
            EXPECT_EQ(record.c_cflag & CSIZE, c.size);
        }
        int leader = -1;
        int follower = -1;
        char name[128] = {};
        ASSERT_EQ(openpty(&leader, &follower, name, nullptr, nullptr), 0);
        termios before{};
        ASSERT_EQ(tcgetattr(follower, &before), 0);
        // Puts the same two stop bits on the terminal itself. The follower stays open, so the
        // setting is still there when the device opens it by name.
        before.c_cflag |= CSTOPB;
        ASSERT_EQ(tcsetattr(follower, TCSANOW, &before), 0);
        CQV_FtdiDeviceIOMac device;
        QV_DEVICE_PORT port;
        port.strPath = name;
        device.SetPort(&port);
        // Has to come before OpenDevice, which applies the settings; a record that Apply refuses
        // makes the open fail too.
        device.SetLineSettings(c.settings);
        ASSERT_EQ(device.OpenDevice(), c.opens);
        if (c.opens) {
            // The script gets only the descriptor's number. That works because the child started
            // by popen inherits the open follower.
            const std::string command = std::string("/usr/bin/python3 '") +
                                        MivoraTestPath("tests/toolkit/devices/read_line_settings.py") + "' " +
                                        std::to_string(follower);
            FILE* pipe = popen(command.c_str(), "r");
            ASSERT_NE(pipe, nullptr);
            long long out = 0, in = 0;
            char parity[8] = {};
            int bits = 0, stop = 0;
            // Five values must be read, but the parity and the data bits are not compared, since
            // the pseudo-terminal does not keep them. The 7 in the format leaves room for the
            // terminator in the eight characters.
            EXPECT_EQ(fscanf(pipe, "%lld %lld %7s %d %d", &out, &in, parity, &bits, &stop), 5);
            EXPECT_EQ(pclose(pipe), 0);
            EXPECT_EQ(out, c.baud);
            EXPECT_EQ(in, c.baud);
            EXPECT_EQ(stop, c.stop);
        }
        // Answers true as well for the rows where the open was refused.
        EXPECT_TRUE(device.Close());
        close(follower);
        close(leader);
    }
}

TEST(KernelModuleCheckTest, LooksForTheModuleFolderInSysfs)
{
    mivora_test::TempDir root;
    // Points the check at an empty folder, so the answer does not depend on the modules of the
    // machine running the test.
    QV_SetSysfsRootForTests(root.path.c_str());
    EXPECT_FALSE(IsFtdiVendorDriverLoaded());
    std::filesystem::create_directories(root.path + "/module/ftdi_sio");
    EXPECT_TRUE(IsFtdiVendorDriverLoaded());
    EXPECT_FALSE(QV_IsKernelModuleLoaded("cp210x"));
    // With an empty name the path would end at the module folder itself, which exists by now, yet
    // the answer has to be false.
    EXPECT_FALSE(QV_IsKernelModuleLoaded(""));
    // The override is not tied to an object, so it is ended here, before the folder it names is
    // removed.
    QV_SetSysfsRootForTests(nullptr);
}
