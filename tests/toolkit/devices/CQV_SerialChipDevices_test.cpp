#include "toolkit/devices/CQV_SerialChipDevices.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestTempDir.h"
#include "tests/toolkit/devices/CancelledWrite_p.h"
#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/devices/CQV_FtdiDevices.h"
#include "toolkit/devices/QV_EnumeratePorts.h"

namespace {

// One fixed list of ttys in place of udev.
class ChipPortSource : public QV_SerialPortSource {
public:
    std::vector<QV_SERIAL_PORT_INFO> ports;
    bool ListSerialPorts(std::vector<QV_SERIAL_PORT_INFO>& out) override
    {
        out = ports;
        return true;
    }
};

// The chip's tty is the follower end of a pseudo-terminal; the module check looks at a
// folder of the test's own.
class SerialChipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[128] = {};
        ASSERT_EQ(openpty(&m_Leader, &m_Follower, name, nullptr, nullptr), 0);
        m_Source.ports = {{"/dev/ttyUSB98", "0403", "6001", "FT232R USB UART"},
                          {name, "10c4", "ea60", "CP2102 USB to UART Bridge Controller"},
                          {"/dev/ttyACM97", "04d8", "000b", "Other CDC"}};
        m_CdcPath = name;
        QV_SetSysfsRootForTests(m_Sysfs.path.c_str());
        std::filesystem::create_directories(m_Sysfs.path + "/module/cp210x");
        ASSERT_TRUE(m_Log.SetPath(CQV_Path(m_Sysfs.path + "/log.txt")));
    }
    void TearDown() override
    {
        QV_SetSysfsRootForTests(nullptr);
        close(m_Follower);
        close(m_Leader);
    }
    termios LineAttributes() const
    {
        termios t{};
        tcgetattr(m_Follower, &t);
        return t;
    }

    mivora_test::TempDir m_Sysfs;
    CQV_LogFile m_Log;
    ChipPortSource m_Source;
    std::string m_CdcPath;
    int m_Leader = -1;
    int m_Follower = -1;
};

}  // namespace

TEST_F(SerialChipTest, Cp210xIsFoundByIdsAndOpenedRawWhateverTheSettingsSay)
{
    CQV_SiliconLabsCP210 chip;
    chip.SetPortSource(&m_Source);
    ASSERT_TRUE(chip.Open(0x10c4, 0xea60, "ignored"));
    EXPECT_EQ(std::string(chip.GetPortRecord().strPath.GetString()), m_CdcPath);
    // Put CSTOPB on the line first: stop bits 1 must leave it as the driver had it.
    termios before = LineAttributes();
    before.c_cflag |= CSTOPB;
    ASSERT_EQ(tcsetattr(m_Follower, TCSANOW, &before), 0);
    QV_SERIAL_SETTINGS s;
    s.nBaudRate = 57600;
    s.nStopBits = 1;
    s.nReadMinBytes = 10;
    s.nReadWaitTenths = 5;
    s.nFlowControl = QV_FLOW_XONXOFF;
    ASSERT_TRUE(chip.OpenPort(&s));
    const termios t = LineAttributes();
    EXPECT_EQ(t.c_cc[VMIN], 1);
    EXPECT_EQ(t.c_cc[VTIME], 0);
    EXPECT_EQ(cfgetospeed(&t), B57600);
    EXPECT_NE(t.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    size_t written = 0;
    EXPECT_TRUE(chip.Write("IN;", 3, &written));
    char got[8] = {};
    EXPECT_EQ(read(m_Leader, got, sizeof got), 3);
    EXPECT_TRUE(chip.Close());
}

TEST_F(SerialChipTest, Cp210xWithoutItsKernelDriverIsNotFound)
{
    std::filesystem::remove(m_Sysfs.path + "/module/cp210x");
    CQV_SiliconLabsCP210 chip;
    chip.SetPortSource(&m_Source);
    chip.SetLog(&m_Log);
    EXPECT_FALSE(chip.IsDriverLoaded());
    EXPECT_FALSE(chip.Open(0x10c4, 0xea60, ""));
    EXPECT_NE(mivora_test::ReadWholeFile(m_Sysfs.path + "/log.txt").find("10c4:ea60: not found"), std::string::npos);
}

TEST_F(SerialChipTest, CdcIsFoundByIdsAndOpenedWithTheSettingsLine)
{
    m_Source.ports[1].strVendor = "04D8";
    m_Source.ports[1].strProduct = "000A";
    CQV_UsbDeviceCdc cdc;
    cdc.SetPortSource(&m_Source);
    ASSERT_TRUE(cdc.Open(0x04D8, 0x000A, ""));
    QV_SERIAL_SETTINGS s;
    s.nBaudRate = 9600;
    s.nStopBits = 2;
    s.nReadMinBytes = 5;
    s.nReadWaitTenths = 3;
    ASSERT_TRUE(cdc.OpenPort(&s));
    // A pseudo-terminal keeps 8 bits without parity whatever it is told, so the line is
    // checked by speed, stop bits and the read settings.
    const termios t = LineAttributes();
    EXPECT_EQ(cfgetospeed(&t), B9600);
    EXPECT_NE(t.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(t.c_cc[VMIN], 5);
    EXPECT_EQ(t.c_cc[VTIME], 3);
    EXPECT_TRUE(cdc.FlushIO());
    EXPECT_TRUE(cdc.Close());
}

TEST_F(SerialChipTest, IdsThatAreNotPresentAreNotFoundAndTheLogNamesThem)
{
    struct Case {
        const char* name;
        int64_t vendor;
        int64_t product;
    };
    for (const Case& c : {Case{"no such ids", 0x04D8, 0x000A}, Case{"vendor only", 0x10c4, 0}}) {
        SCOPED_TRACE(c.name);
        CQV_UsbDeviceCdc cdc;
        cdc.SetPortSource(&m_Source);
        cdc.SetLog(&m_Log);
        EXPECT_FALSE(cdc.Open(c.vendor, c.product, ""));
        EXPECT_FALSE(cdc.OpenPort(nullptr));
    }
    const std::string log = mivora_test::ReadWholeFile(m_Sysfs.path + "/log.txt");
    EXPECT_NE(log.find("04d8:000a: not found"), std::string::npos);
    EXPECT_NE(log.find("Empty path"), std::string::npos);
}

TEST_F(SerialChipTest, BsdSerialPortLooksNothingUpButOpensTheGivenPath)
{
    CQV_BSDSerialPort port;
    port.SetPortSource(&m_Source);
    EXPECT_FALSE(port.Open(0x10c4, 0xea60, ""));
    QV_DEVICE_PORT record;
    record.strPath = m_CdcPath.c_str();
    port.SetPort(&record);
    port.SetReplyTimes(100, 200);
    EXPECT_TRUE(port.OpenPort(nullptr));
    EXPECT_TRUE(port.IsOpen());
}
