// The classic Bluetooth device against python3-dbusmock's BlueZ template on a private
// bus (tests/support/with-bluez-mock.sh), with a socket pair standing in for the
// RFCOMM stream.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/RunCommand.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/devices/CQV_BluetoothDevice.h"

namespace {

// Calls one method on the mock's control interface. The arguments are pasted into the command line
// as they stand, so a value with a space brings its own quotes, as in string:'CUTTER One'. A
// failed call is reported together with the command's output, and the test goes on.
std::string Mock(const std::string& method, const std::string& args)
{
    int status = -1;
    const std::string out = mivora_test::RunCommand(
        "dbus-send --system --print-reply --dest=org.bluez /org/bluez org.bluez.Mock." + method + " " + args, &status);
    EXPECT_EQ(status, 0) << method << ": " << out;
    return out;
}

// The folder is declared before the log, so the log is destroyed first and the folder is removed
// after it. Text opens the file a second time while the log still has it open, which lets a test
// look at the messages between two calls.
struct TextLog {
    mivora_test::TempDir dir;
    CQV_LogFile log;
    TextLog() { log.Open(CQV_Path((dir.path + "/bt.log").c_str()), true); }
    std::string Text() const
    {
        std::ifstream in(dir.path + "/bt.log");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

// The test's end of the socket pair; the device holds the other. It is -1 until ConnectToPair has
// run.
int g_PeerEnd = -1;
// Stands in for the real connect and ignores both arguments. The returned descriptor becomes the
// device's stream, and -1 reports a failure.
int ConnectToPair(const char*, int)
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
        return -1;
    g_PeerEnd = ends[1];
    return ends[0];
}

// The cases run in order: the mock's adapters and devices stay from one to the next.
TEST(BluetoothBluez, NoAdapterPoweredOffAndPairedDevicesInWords)
{
    {
        // This block has to come first: once AddAdapter has run, the mock has an adapter for good.
        TextLog log;
        CQV_BluetoothDevice device;
        device.SetLog(&log.log);
        EXPECT_FALSE(device.Open(0, 0, "CUTTER"));
        EXPECT_NE(log.Text().find("no Bluetooth adapter"), std::string::npos) << log.Text();
    }
    Mock("AddAdapter", "string:hci0 string:mivora-test");
    Mock("AddDevice", "string:hci0 string:11:22:33:44:55:01 string:'CUTTER One'");
    Mock("PairDevice", "string:hci0 string:11:22:33:44:55:01 uint32:0");
    Mock("AddDevice", "string:hci0 string:11:22:33:44:55:02 string:'CUTTER Two'");
    Mock("PairDevice", "string:hci0 string:11:22:33:44:55:02 uint32:0");
    // Three matches the name CUTTER but is never paired, so it must not be chosen although it
    // comes last. Plotter is left unpaired for the message checked further down.
    Mock("AddDevice", "string:hci0 string:11:22:33:44:55:03 string:'CUTTER Three'");
    Mock("AddDevice", "string:hci0 string:11:22:33:44:55:04 string:'Plotter'");
    {
        // Two paired devices match: the one listed last wins; the unpaired one is not taken.
        CQV_BluetoothDevice device;
        ASSERT_TRUE(device.Open(0, 0, "CUTTER"));
        EXPECT_STREQ(device.GetPortRecord().strPath.GetString(), "11:22:33:44:55:02");
        EXPECT_STREQ(device.GetPortRecord().strName.GetString(), "CUTTER Two");
    }
    {
        TextLog log;
        CQV_BluetoothDevice device;
        device.SetLog(&log.log);
        EXPECT_FALSE(device.Open(0, 0, "Plotter"));
        EXPECT_NE(log.Text().find("\"Plotter\" is known but not paired"), std::string::npos) << log.Text();
        EXPECT_FALSE(device.Open(0, 0, "Nothing"));
        EXPECT_NE(log.Text().find("no paired device is named like \"Nothing\""), std::string::npos) << log.Text();
    }
    {
        int status = -1;
        // CUTTER opened while the adapter was on, so the refusal below can only come from the
        // power state.
        mivora_test::RunCommand("dbus-send --system --print-reply --dest=org.bluez /org/bluez/hci0 "
                                "org.freedesktop.DBus.Properties.Set string:org.bluez.Adapter1 string:Powered "
                                "variant:boolean:false",
                                &status);
        ASSERT_EQ(status, 0);
        TextLog log;
        CQV_BluetoothDevice device;
        device.SetLog(&log.log);
        EXPECT_FALSE(device.Open(0, 0, "CUTTER"));
        EXPECT_NE(log.Text().find("Bluetooth is switched off"), std::string::npos) << log.Text();
    }
}

TEST(BluetoothBluez, TheStreamCarriesTheBytesAndAnIdleReadEndsAfterASecond)
{
    // The function is set for the class, not for one device, so it has to be in place before
    // OpenPort and is taken back at the end.
    CQV_BluetoothDevice::SetConnectFunction(ConnectToPair);
    CQV_BluetoothDevice device;
    QV_DEVICE_PORT port;
    port.nKind = QV_PORT_BLUETOOTH;
    port.strPath.SetString("11:22:33:44:55:02");
    device.SetPort(&port);
    ASSERT_TRUE(device.OpenPort(nullptr));
    ASSERT_TRUE(device.IsOpen());
    size_t written = 0;
    ASSERT_TRUE(device.Write("IN;PA0,0;", 9, &written));
    EXPECT_EQ(written, 9u);
    // Zero-filled, so the nine bytes read are followed by a terminator and can be compared as a
    // string.
    char got[16] = {};
    EXPECT_EQ(read(g_PeerEnd, got, sizeof got), 9);
    EXPECT_STREQ(got, "IN;PA0,0;");

    const auto start = std::chrono::steady_clock::now();
    // Starts at a value other than zero, so the check below shows that Read itself stored the 0.
    size_t n = 5;
    EXPECT_TRUE(device.Read(got, sizeof got, &n));
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(n, 0u);
    EXPECT_GE(ms, 900);
    EXPECT_LT(ms, 3000);

    // Four bytes are waiting for a buffer of 16: Read hands over what is there instead of waiting
    // for a full buffer.
    ASSERT_EQ(write(g_PeerEnd, "0,0\r", 4), 4);
    EXPECT_TRUE(device.Read(got, sizeof got, &n));
    EXPECT_EQ(n, 4u);
    EXPECT_TRUE(device.Close());
    EXPECT_FALSE(device.IsOpen());
    close(g_PeerEnd);
    CQV_BluetoothDevice::SetConnectFunction(nullptr);
}

} // namespace
