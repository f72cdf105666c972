/*
 * Tests the Bluetooth device without hardware. A subclass replaces the single write with a script,
 * so the device's own Write runs its retry loop against short, empty and failing attempts while
 * the script counts calls and collects the bytes. Further tests cover a closed device and the
 * shared manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/devices/CQV_BluetoothDevice.h"
#include "toolkit/devices/QV_DevicePort.h"
#include "toolkit/devices/QV_ServiceBrowser.h"

namespace {

// The device's retrying write over scripted single writes: each entry is what one
// write() call takes (-1 fails).
class ScriptedWrites : public CQV_BluetoothDevice {
public:
    bool IsOpen() const override { return true; }
    bool WriteOnce(const void* data, size_t length, size_t* written) override
    {
        *written = 0;
        // Past the end of the script each call fails.
        const long take = m_nCall < m_Script.size() ? m_Script[m_nCall] : -1;
        ++m_nCall;
        if (take < 0)
            return false;
        // An entry may be larger than what is left: in the first test 3 and 4 bytes go, and the
        // final 100 takes the remaining 3.
        const size_t n = std::min(length, static_cast<size_t>(take));
        m_Received.append(static_cast<const char*>(data), n);
        *written = n;
        return true;
    }
    std::vector<long> m_Script;
    size_t m_nCall = 0;
    std::string m_Received;
};

TEST(BluetoothDevice, AWriteCutShortGoesOnWithTheRest)
{
    CQV_BluetoothDevice::s_nGiveUpWaitMs = 0;
    ScriptedWrites device;
    device.m_Script = {3, 0, -1, 4, 100};
    size_t written = 0;
    ASSERT_TRUE(device.Write("PA100,200;", 10, &written));
    EXPECT_EQ(written, 10u);
    EXPECT_EQ(device.m_Received, "PA100,200;");
    EXPECT_EQ(device.m_nCall, 5u);
}

TEST(BluetoothDevice, TenFailedAttemptsAnswerFalse)
{
    CQV_BluetoothDevice::s_nGiveUpWaitMs = 0;
    ScriptedWrites device;
    // After the 2 bytes come ten attempts that move nothing. The 0 counts as one of them just like
    // a -1, and the closing 5 is never reached.
    device.m_Script = {2, -1, 0, -1, -1, -1, -1, -1, -1, -1, -1, 5};
    size_t written = 0;
    EXPECT_FALSE(device.Write("IN;PU;", 6, &written));
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(device.m_nCall, 11u);  // one success, then ten attempts used up
    EXPECT_TRUE(device.Write("", 0, &written));
    EXPECT_EQ(written, 0u);
}

TEST(BluetoothDevice, ClosedOrWithoutAPathNothingMoves)
{
    CQV_BluetoothDevice device;
    size_t n = 1;
    EXPECT_FALSE(device.Write("x", 1, &n));
    EXPECT_FALSE(device.Read(nullptr, 0, &n));
    EXPECT_FALSE(device.OpenPort(nullptr));
    EXPECT_TRUE(device.Close());
}

TEST(BluetoothManager, TheDialogsListTheSerialDevicesAndScanNothing)
{
    CQV_BluetoothManager* manager = CQV_BluetoothManager::GetInstance();
    EXPECT_EQ(manager, CQV_BluetoothManager::GetInstance());
    EXPECT_TRUE(CQV_BluetoothManager::StartScan(manager));
    EXPECT_TRUE(CQV_BluetoothManager::StopScan(manager));
    QV_DEVICE_PORT_LIST ports;
    // Only the answer is checked, not the number of ports, which depends on the machine.
    EXPECT_TRUE(CQV_BluetoothManager::EnumeratePorts(manager, &ports));
    EXPECT_FALSE(CQV_BluetoothManager::EnumeratePorts(manager, nullptr));
}

} // namespace
