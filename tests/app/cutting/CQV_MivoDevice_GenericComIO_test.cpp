/*
 * Runs the serial transports through real termios calls on a pseudo-terminal, so no cable or
 * cutter is needed. The fixture lists the terminal's path in a fake port source under the ids
 * 1a86:5523; Open picks a record from that list and OpenPort then opens its path, so the source
 * must be set first and Open must come before OpenPort. The tests see the result from two sides:
 * the line attributes through their own follower descriptor, and the bytes through the leader end,
 * where they act as the cutter. What a pseudo-terminal cannot show is checked on the helper
 * functions that build the attributes and modem lines.
 */
#include "app/cutting/drivers/CQV_MivoDevice_GenericComIO.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestTempDir.h"
#include "toolkit/devices/CQV_FtdiDevices.h"
#include "toolkit/devices/QV_EnumeratePorts.h"

namespace {

// One fixed list of serial devices in place of udev.
class FakeSerialSource : public QV_SerialPortSource {
public:
    std::vector<QV_SERIAL_PORT_INFO> ports;
    bool ListSerialPorts(std::vector<QV_SERIAL_PORT_INFO>& out) override
    {
        // Hands out a copy, so each search starts from the same list.
        out = ports;
        return true;
    }
};

// A pseudo-terminal pair: the transport opens the follower end, the test plays the cutter
// on the leader end.
class SerialCutterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[128] = {};
        // Fills both descriptors and the path of the follower end, which is a different one on
        // each run.
        ASSERT_EQ(openpty(&m_Leader, &m_Follower, name, nullptr, nullptr), 0);
        m_Path = name;
        // The first entry is a decoy that is never opened: a search that ignores the ids or the
        // name would return it. Ids are hex text without a prefix, so "1a86" has to match 0x1a86.
        m_Source.ports = {{"/dev/ttyS99", "0403", "6001", "FT232R USB UART"},
                          {m_Path, "1a86", "5523", "USB2.0-Ser!"}};
        m_Device.SetPortSource(&m_Source);
    }
    void TearDown() override
    {
        m_Device.Close();
        // A negative value marks a descriptor that is not open. The pulled-cable test closes the
        // leader itself, and closing the same number twice could hit a descriptor that was opened
        // in between.
        if (m_Follower >= 0)
            close(m_Follower);
        if (m_Leader >= 0)
            close(m_Leader);
    }
    // The bridge found by its ids, no flow control, replies awaited 50 ms.
    bool OpenQuietLine()
    {
        QV_SERIAL_SETTINGS s;
        s.nFlowControl = 0;
        s.nReadTimeout = 50;
        // Open has to fill the port record before OpenPort can use its path; if the search fails,
        // OpenPort is not tried.
        return m_Device.Open(0x1a86, 0x5523, "") && m_Device.OpenPort(&s);
    }
    termios LineAttributes() const
    {
        // Line attributes belong to the terminal and not to a descriptor, so the fixture's own
        // follower end shows what the transport has set.
        termios t{};
        tcgetattr(m_Follower, &t);
        return t;
    }

    int m_Leader = -1;
    int m_Follower = -1;
    std::string m_Path;
    // Declared before the device that points to it, so it is destroyed after the device.
    FakeSerialSource m_Source;
    CQV_MivoDevice_GenericComIO m_Device{nullptr};
};

TEST_F(SerialCutterTest, FindsTheBridgeByIdsOrByName)
{
    struct Case {
        const char* name;
        int64_t vendor;
        int64_t product;
        const char* pattern;
        bool found;
        // "pty" stands for the path of this run's pseudo-terminal, which the table cannot know.
        const char* path;
    };
    const Case cases[] = {
        {"ids", 0x1a86, 0x5523, "", true, "pty"},
        {"name pattern", 0, 0, "Ser!", true, "pty"},
        {"empty pattern takes the first", 0, 0, "", true, "/dev/ttyS99"},
        {"pattern is case sensitive", 0, 0, "ser!", false, ""},
        {"unknown ids", 0x1234, 0x5678, "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One device runs through all cases. With both ids 0 the name pattern decides. The failing
        // cases come after successful ones and expect an empty path, so a failed search must also
        // clear the record of the last one.
        EXPECT_EQ(m_Device.Open(c.vendor, c.product, c.pattern), c.found);
        const std::string expected = std::strcmp(c.path, "pty") == 0 ? m_Path : c.path;
        EXPECT_EQ(std::string(m_Device.GetPortRecord().strPath.GetString()), expected);
    }
}

TEST_F(SerialCutterTest, AppliesTheLineSettings)
{
    struct Case {
        const char* name;
        int64_t flow;
        int64_t baud;
        uint8_t dataBits;
        // 0 is no parity, 1 odd and 2 even, as the checks on PARENB and PARODD below show.
        int64_t parity;
        // 2 sets a second stop bit; 0 leaves one.
        uint8_t stopBits;
        bool rtscts;
        bool xonxoff;
        tcflag_t size;
    };
    const Case cases[] = {
        {"defaults: XON/XOFF only", QV_FLOW_XONXOFF, 38400, 8, 0, 0, false, true, CS8},
        {"RTS/CTS raised", QV_FLOW_RTSCTS_RAISED, 9600, 8, 0, 0, true, false, CS8},
        {"RTS/CTS flow", QV_FLOW_RTSCTS, 9600, 7, 2, 2, true, false, CS7},
        {"six data bits give five", 0, 9600, 6, 1, 0, false, false, CS5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_Device.Open(0x1a86, 0x5523, ""));
        QV_SERIAL_SETTINGS s;
        s.nFlowControl = c.flow;
        s.nBaudRate = c.baud;
        s.nDataBits = c.dataBits;
        s.nParity = c.parity;
        s.nStopBits = c.stopBits;
        ASSERT_TRUE(m_Device.OpenPort(&s));
        const termios t = LineAttributes();
        EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.rtscts);
        EXPECT_EQ((t.c_iflag & IXON) != 0, c.xonxoff);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.stopBits == 2);
        // The table uses just these two speeds; a case with another one needs this line extended.
        EXPECT_EQ(cfgetospeed(&t), c.baud == 9600 ? B9600 : B38400);
        // In canonical mode a read would wait for a line end, but the cutter's answers end in a
        // carriage return.
        EXPECT_EQ(t.c_lflag & ICANON, 0u);
        EXPECT_TRUE(m_Device.Close());
        // A pseudo-terminal forces eight bits without parity, so the character format is
        // checked on the attributes as built.
        termios built{};
        QV_SerialBuildAttributes(s, &built);
        EXPECT_EQ(built.c_cflag & CSIZE, c.size);
        EXPECT_EQ((built.c_cflag & PARENB) != 0, c.parity != 0);
        // PARODD is set for odd parity only; even parity is PARENB alone.
        EXPECT_EQ((built.c_cflag & PARODD) != 0, c.parity == 1);
    }
}

TEST_F(SerialCutterTest, OddSpeedIsSetThroughTheSecondRecord)
{
    ASSERT_TRUE(m_Device.Open(0x1a86, 0x5523, ""));
    QV_SERIAL_SETTINGS s;
    // No B constant of termios stands for 200000, so the ordinary record cannot express this
    // speed.
    s.nBaudRate = 200000;
    ASSERT_TRUE(m_Device.OpenPort(&s));
    EXPECT_EQ(LineAttributes().c_cflag & CBAUD, 0010000u);  // BOTHER: the speed is given in bits per second
}

TEST_F(SerialCutterTest, AnswersAStatusRequest)
{
    ASSERT_TRUE(m_Device.Open(0x1a86, 0x5523, ""));
    QV_SERIAL_SETTINGS s;
    s.nFlowControl = 0;
    ASSERT_TRUE(m_Device.OpenPort(&s));
    size_t written = 0;
    // The escape character, a full stop and the letter O: the hex escape ends at the full stop,
    // which is not a hex digit, so 3 bytes are sent.
    ASSERT_TRUE(m_Device.Write("\x1b.O", 3, &written));
    EXPECT_EQ(written, 3u);
    char request[8] = {};
    ASSERT_EQ(read(m_Leader, request, sizeof request), 3);
    EXPECT_EQ(std::string(request, 3), "\x1b.O");
    // Written before the read starts, so the answer is already waiting. The carriage return must
    // arrive unchanged, which fails if the line still translates it to a newline.
    ASSERT_EQ(write(m_Leader, "0\r", 2), 2);
    char answer[8] = {};
    size_t got = 0;
    ASSERT_TRUE(m_Device.Read(answer, sizeof answer, &got));
    EXPECT_EQ(std::string(answer, got), "0\r");
}

// A cutter that never answers made the read wait for ever.
TEST_F(SerialCutterTest, SilentCutterEndsTheReadByTime)
{
    ASSERT_TRUE(OpenQuietLine());
    char answer[8] = {};
    // Starts at a value that cannot be right, so the 0 below proves that Read set it.
    size_t got = 99;
    // Silence is not an error: the read ends after 50 ms with success and zero bytes. A caller
    // tells it from a lost line by the return value.
    EXPECT_TRUE(m_Device.Read(answer, sizeof answer, &got));
    EXPECT_EQ(got, 0u);
}

// A pulled cable must end the job with a failure, and a new search can open it again.
TEST_F(SerialCutterTest, PulledCableFailsTheRead)
{
    ASSERT_TRUE(OpenQuietLine());
    // Closing the leader end hangs up the line, which is what a pulled cable looks like to the
    // transport.
    close(m_Leader);
    m_Leader = -1;
    char answer[8] = {};
    size_t got = 0;
    EXPECT_FALSE(m_Device.Read(answer, sizeof answer, &got));
    EXPECT_EQ(got, 0u);
    // Closing still succeeds after the hang-up, so the transport can be opened again.
    EXPECT_TRUE(m_Device.Close());
}

TEST_F(SerialCutterTest, Cp210xLineIgnoresTheWaitAndFlowSettings)
{
    mivora_test::TempDir sysfs;
    // The directory makes the cp210x kernel module look loaded under the replaced sysfs root.
    std::filesystem::create_directories(sysfs.path + "/module/cp210x");
    QV_SetSysfsRootForTests(sysfs.path.c_str());
    CQV_MivoDevice_GenericSiliconLabsCP210 chip(nullptr);
    chip.SetPortSource(&m_Source);
    EXPECT_FALSE(chip.Open(0, 0, "Ser!"));  // found by ids only
    // Once the ids match, the name pattern plays no part.
    ASSERT_TRUE(chip.Open(0x1a86, 0x5523, "no such name"));
    QV_SERIAL_SETTINGS s;
    // Both values must have no effect: the line keeps a minimum of 1 byte and no timer, so a read
    // returns as soon as one byte is there.
    s.nReadMinBytes = 5;
    s.nReadWaitTenths = 7;
    ASSERT_TRUE(chip.OpenPort(&s));
    const termios t = LineAttributes();
    EXPECT_EQ(t.c_cc[VMIN], 1);
    EXPECT_EQ(t.c_cc[VTIME], 0);
    EXPECT_EQ(t.c_iflag & IXON, 0u);
    EXPECT_TRUE(chip.ApplyTimeouts(&s, 0));
    EXPECT_TRUE(chip.Close());
    // The root is a global setting, and the directory it names goes away with this test.
    QV_SetSysfsRootForTests(nullptr);
}

TEST_F(SerialCutterTest, CdcDeviceIsFoundByItsIds)
{
    CQV_MivoDevice_GenericCDC cdc(nullptr);
    cdc.SetPortSource(&m_Source);
    // Ids of 0 are refused here, although the plain serial transport takes the first port for the
    // same arguments.
    EXPECT_FALSE(cdc.Open(0, 0, ""));
    EXPECT_TRUE(cdc.Open(0x1a86, 0x5523, ""));
    EXPECT_EQ(std::string(cdc.GetPortRecord().strPath.GetString()), m_Path);
}

TEST(SerialCallout, ModemLinesFollowTheFlowBits)
{
    EXPECT_EQ(QV_SerialModemLines(QV_FLOW_XONXOFF), 0);
    EXPECT_EQ(QV_SerialModemLines(QV_FLOW_RTSCTS_RAISED), 0x24);
    EXPECT_EQ(QV_SerialModemLines(QV_FLOW_DTRDSR_RAISED), 0x102);
    // The two masks are joined bit by bit: 0x24 | 0x102 = 0x126. Only the RAISED flags add lines;
    // the plain flow flags give 0.
    EXPECT_EQ(QV_SerialModemLines(QV_FLOW_RTSCTS_RAISED | QV_FLOW_DTRDSR_RAISED), 0x126);
    EXPECT_EQ(QV_SerialModemLines(QV_FLOW_RTSCTS), 0);
}

TEST(SerialCallout, OddSpeedNeedsTheSecondRecord)
{
    QV_SERIAL_SETTINGS s;
    termios t{};
    s.nBaudRate = 9600;
    EXPECT_TRUE(QV_SerialBuildAttributes(s, &t));
    s.nBaudRate = 200000;
    // False is not a failure here: it says that the speed did not fit into the ordinary record and
    // has to be set by the second one.
    EXPECT_FALSE(QV_SerialBuildAttributes(s, &t));
}

TEST(SerialCallout, MissingDeviceFailsCleanly)
{
    CQV_MivoDevice_GenericComIO device(nullptr);
    // Closing a port that was never opened counts as success.
    EXPECT_TRUE(device.Close());
    EXPECT_FALSE(device.OpenPort(nullptr));  // empty path
    QV_DEVICE_PORT port;
    port.nKind = QV_PORT_SERIAL;
    port.strPath = "/nonexistent/ttyUSB7";
    device.SetPort(&port);
    EXPECT_FALSE(device.OpenPort(nullptr));
    size_t written = 5;
    EXPECT_FALSE(device.Write("x", 1, &written));
    // A failed write resets the caller's count, so the old 5 cannot be taken for bytes sent.
    EXPECT_EQ(written, 0u);
}

}  // namespace
