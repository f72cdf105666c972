// The Bluetooth LE transport's fall-back on a paired classic device, against the fake
// BlueZ of tests/support/with-bluez-mock.sh.

#include <gtest/gtest.h>

#include "app/cutting/drivers/CQV_MivoDevice_GenericBluetooth.h"
#include "tests/support/RunCommand.h"
#include "toolkit/devices/CQV_BluetoothLE.h"

namespace {

// Calls one method of the fake's Mock interface on the system bus; the arguments are written in
// dbus-send's type:value form. A failed assertion here ends this helper and marks the test as
// failed, but does not leave the calling test.
void Mock(const std::string& method, const std::string& args)
{
    int status = -1;
    const std::string out = mivora_test::RunCommand(
        "dbus-send --system --print-reply --dest=org.bluez /org/bluez org.bluez.Mock." + method + " " + args, &status);
    ASSERT_EQ(status, 0) << method << ": " << out;
}

TEST(BluetoothLeFallback, ANameOnlyAClassicDeviceHasOpensButDoesNotConnect)
{
    // The order matters: the device is added to the adapter just made, and the pairing names that
    // device's address.
    Mock("AddAdapter", "string:hci0 string:mivora-test");
    Mock("AddDevice", "string:hci0 string:11:22:33:44:55:66 string:CAMEO3");
    Mock("PairDevice", "string:hci0 string:11:22:33:44:55:66 uint32:0");
    // A classic device has a class of device (here: a printer).
    int status = -1;
    // The object path spells the address with underscores, so 11:22:33:44:55:66 becomes
    // dev_11_22_33_44_55_66.
    const std::string out = mivora_test::RunCommand(
        "dbus-send --system --print-reply --dest=org.bluez /org/bluez/hci0/dev_11_22_33_44_55_66 "
        "org.freedesktop.DBus.Properties.Set string:org.bluez.Device1 string:Class variant:uint32:1664",
        &status);
    ASSERT_EQ(status, 0) << out;
    // The manager is shared by the whole process, so it is emptied first to keep earlier finds
    // from answering to this name.
    CQV_BluetoothLEManager::GetInstance()->DeleteAll();
    CQV_MivoDevice_GenericBluetoothLE transport(nullptr);
    // Opening succeeds on the name alone; that no LE peripheral stands behind it shows only when
    // OpenPort fails.
    ASSERT_TRUE(transport.Open(0, 0, "CAMEO3"));
    EXPECT_EQ(CQV_BluetoothLEManager::GetInstance()->FindByName("CAMEO3"), nullptr);
    EXPECT_FALSE(transport.OpenPort(nullptr));
    EXPECT_EQ(transport.GetConnected(), nullptr);
}

// The system's LE side, against the fake BlueZ with a GATT serial service added by
// tests/app/cutting/bluez_gatt_mock.py.
TEST(BluetoothLeFallback, AnLeCutterIsFoundConnectedAndCarriesTheBytesThroughItsCharacteristic)
{
    const std::string script = MivoraTestPath("tests/app/cutting/bluez_gatt_mock.py");
    int status = -1;
    const std::string out =
        mivora_test::RunCommand("/usr/bin/python3 '" + script + "' add 66:55:44:33:22:11 'CUTTER BLE'", &status);
    ASSERT_EQ(status, 0) << out;
    CQV_BluetoothLEManager* manager = CQV_BluetoothLEManager::GetInstance();
    // An empty sleeper makes the manager's pauses take no time. It stays set on the shared manager
    // until the last line of the test resets it.
    manager->SetSleeper([](int) {});
    CQV_MivoDevice_GenericBluetoothLE transport(nullptr);
    ASSERT_TRUE(transport.Open(0, 0, "CUTTER BLE"));
    EXPECT_STREQ(transport.GetPortRecord().strPath.GetString(), "66:55:44:33:22:11");
    CQV_BluetoothLEPeripheral* found = manager->FindByName("CUTTER BLE");
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->HasCharacteristic(0xFFE0, 0xFFE1));
    ASSERT_TRUE(transport.OpenPort(nullptr));
    size_t n = 0;
    // Nine bytes are the command's text without its terminating zero.
    ASSERT_TRUE(transport.Write("IN;PA0,0;", 9, &n));
    EXPECT_EQ(n, 9u);
    // Asks the fake what reached it, so the check does not rest on the count that Write reported.
    EXPECT_EQ(mivora_test::RunCommand("/usr/bin/python3 '" + script + "' written 66:55:44:33:22:11"), "IN;PA0,0;");
    char reply[16] = {};
    ASSERT_TRUE(transport.Read(reply, sizeof reply, &n));
    // Built from the returned length, so extra bytes after the carriage return would be noticed.
    EXPECT_EQ(std::string(reply, n), "0,0\r");
    EXPECT_TRUE(transport.Close());
    manager->SetSleeper(nullptr);
}

} // namespace
