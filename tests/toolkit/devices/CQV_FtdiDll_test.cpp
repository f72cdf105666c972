// CQV_FtdiDll over a fake of the libftdi calls. The fake's definitions take the place
// of the library's in this test program, so the shipped class runs unchanged while the
// fake records every call and plays the chip.
#include "toolkit/devices/CQV_FtdiDll.h"

#include <ftdi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestTempDir.h"
#include "tests/toolkit/devices/CancelledWrite_p.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {

struct FakeFtdiChip {
    int vendor = 0;
    int product = 0;
    std::string description;
};

// The bus and the chip's behaviour; reset by each test.
struct FakeFtdiBus {
    std::vector<FakeFtdiChip> chips;
    std::vector<std::string> calls;
    int openResult = 0;
    // Bytes the chip takes per write call; 0 takes nothing (a stalled cutter).
    std::atomic<int> acceptPerWrite{1 << 20};
    // Bytes the chip takes in all before it stalls (-1: no end).
    std::atomic<long> acceptInAll{-1};
    std::atomic<long> accepted{0};
    int writeError = 0;
    ftdi_context* lastContext = nullptr;
};

FakeFtdiBus g_Bus;
libusb_device* FakeDevice(size_t index) { return reinterpret_cast<libusb_device*>(index + 1); }

}  // namespace

extern "C" {

ftdi_context* ftdi_new(void)
{
    auto* ctx = new ftdi_context{};
    ctx->usb_read_timeout = 5000;
    ctx->usb_write_timeout = 5000;
    g_Bus.lastContext = ctx;
    return ctx;
}

void ftdi_free(ftdi_context* ftdi)
{
    if (g_Bus.lastContext == ftdi)
        g_Bus.lastContext = nullptr;
    delete ftdi;
}

int ftdi_usb_find_all(ftdi_context*, ftdi_device_list** devlist, int vendor, int product)
{
    g_Bus.calls.push_back("find_all");
    int count = 0;
    ftdi_device_list** tail = devlist;
    *devlist = nullptr;
    for (size_t i = 0; i < g_Bus.chips.size(); ++i) {
        if (g_Bus.chips[i].vendor != vendor || g_Bus.chips[i].product != product)
            continue;
        *tail = new ftdi_device_list{nullptr, FakeDevice(i)};
        tail = &(*tail)->next;
        ++count;
    }
    return count;
}

void ftdi_list_free(ftdi_device_list** devlist)
{
    while (*devlist) {
        ftdi_device_list* next = (*devlist)->next;
        delete *devlist;
        *devlist = next;
    }
}

int ftdi_usb_get_strings(ftdi_context*, libusb_device* dev, char*, int, char* description, int desc_len, char*, int)
{
    const size_t index = reinterpret_cast<size_t>(dev) - 1;
    g_Bus.calls.push_back("get_strings " + std::to_string(index));
    snprintf(description, static_cast<size_t>(desc_len), "%s", g_Bus.chips[index].description.c_str());
    return 0;
}

int ftdi_usb_open_desc_index(ftdi_context*, int vendor, int product, const char*, const char*, unsigned int index)
{
    g_Bus.calls.push_back("open " + std::to_string(vendor) + ":" + std::to_string(product) + " #" + std::to_string(index));
    return g_Bus.openResult;
}

int ftdi_usb_close(ftdi_context*)
{
    g_Bus.calls.push_back("close");
    return 0;
}

int ftdi_usb_reset(ftdi_context*) { return 0; }

int ftdi_write_data(ftdi_context*, const unsigned char*, int size)
{
    if (g_Bus.writeError)
        return g_Bus.writeError;
    long take = std::min(size, g_Bus.acceptPerWrite.load());
    if (g_Bus.acceptInAll >= 0)
        take = std::min(take, g_Bus.acceptInAll - g_Bus.accepted);
    g_Bus.accepted += take;
    return static_cast<int>(take);
}

int ftdi_read_data(ftdi_context*, unsigned char*, int) { return 0; }

int ftdi_set_baudrate(ftdi_context*, int baudrate)
{
    g_Bus.calls.push_back("baudrate " + std::to_string(baudrate));
    return 0;
}

int ftdi_set_line_property(ftdi_context*, ftdi_bits_type bits, ftdi_stopbits_type sbit, ftdi_parity_type parity)
{
    g_Bus.calls.push_back("line " + std::to_string(bits) + " " + std::to_string(sbit) + " " + std::to_string(parity));
    return 0;
}

int ftdi_setflowctrl(ftdi_context*, int flowctrl)
{
    g_Bus.calls.push_back("flow " + std::to_string(flowctrl));
    return 0;
}

int ftdi_setflowctrl_xonxoff(ftdi_context*, unsigned char xon, unsigned char xoff)
{
    g_Bus.calls.push_back("xonxoff " + std::to_string(xon) + " " + std::to_string(xoff));
    return 0;
}

}  // extern "C"

namespace {

using Clock = std::chrono::steady_clock;

class FtdiDllTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_Bus.chips = {{0x0403, 0x6001, "FT232R USB UART"}, {0x0403, 0x6001, "Second Cutter"}};
        g_Bus.calls.clear();
        g_Bus.openResult = 0;
        g_Bus.acceptPerWrite = 1 << 20;
        g_Bus.acceptInAll = -1;
        g_Bus.accepted = 0;
        g_Bus.writeError = 0;
        m_LogPath = m_Dir.path + "/ftdi.txt";
        ASSERT_TRUE(m_Log.SetPath(CQV_Path(m_LogPath)));
        m_Dll.SetLog(&m_Log);
    }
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
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), 100);
    EXPECT_NE(LogText().find("0403:6015: not found"), std::string::npos);
}

TEST_F(FtdiDllTest, RefusedOpenLogsTheReason)
{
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
    g_Bus.acceptPerWrite = 64;
    std::vector<unsigned char> data(4096, 'b');
    size_t written = 0;
    EXPECT_TRUE(m_Dll.Write(data.data(), data.size(), &written));
    EXPECT_EQ(written, data.size());
    g_Bus.writeError = -666;
    EXPECT_FALSE(m_Dll.Write(data.data(), data.size(), &written));
    EXPECT_EQ(written, 0u);
    EXPECT_NE(LogText().find("unplugged"), std::string::npos);
}

TEST_F(FtdiDllTest, CancelReachesAStalledWrite)
{
    ASSERT_TRUE(OpenChip(0));  // 0: the default limit of 10 s
    std::atomic<bool> cancel{false};
    m_Dll.SetCancelFlag(&cancel);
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
    g_Bus.calls.clear();
    EXPECT_TRUE(m_Dll.SetBaudRate(9600));
    EXPECT_TRUE(m_Dll.SetDataCharacteristics(8, 0, 0));
    EXPECT_TRUE(m_Dll.SetFlowControl(QV_FTDI_FLOW_RTS_CTS, 0x11, 0x13));
    EXPECT_TRUE(m_Dll.SetFlowControl(QV_FTDI_FLOW_XON_XOFF, 0x11, 0x13));
    const std::vector<std::string> expected = {"baudrate 9600", "line 8 0 0", "flow " + std::to_string(SIO_RTS_CTS_HS),
                                               "xonxoff 17 19"};
    EXPECT_EQ(g_Bus.calls, expected);
}
