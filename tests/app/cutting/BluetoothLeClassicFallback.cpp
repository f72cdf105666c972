// The Bluetooth LE transport's fall-back on a paired classic device, against the fake
// BlueZ of tests/support/with-bluez-mock.sh.

#include <gtest/gtest.h>

#include "app/cutting/CQV_MivoDevice_GenericBluetooth.h"
#include "tests/support/RunCommand.h"
#include "toolkit/devices/CQV_BluetoothLE.h"

namespace {

void Mock(const std::string& method, const std::string& args)
{
    int status = -1;
    const std::string out = mivora_test::RunCommand(
        "dbus-send --system --print-reply --dest=org.bluez /org/bluez org.bluez.Mock." + method + " " + args, &status);
    ASSERT_EQ(status, 0) << method << ": " << out;
}

TEST(BluetoothLeFallback, ANameOnlyAClassicDeviceHasOpensButDoesNotConnect)
{
    Mock("AddAdapter", "string:hci0 string:mivora-test");
    Mock("AddDevice", "string:hci0 string:11:22:33:44:55:66 string:CAMEO3");
    Mock("PairDevice", "string:hci0 string:11:22:33:44:55:66 uint32:0");
    CQV_BluetoothLEManager::GetInstance()->DeleteAll();
    CQV_MivoDevice_GenericBluetoothLE transport(nullptr);
    ASSERT_TRUE(transport.Open(0, 0, "CAMEO3"));
    EXPECT_FALSE(transport.OpenPort(nullptr));
    EXPECT_EQ(transport.GetConnected(), nullptr);
}

} // namespace
