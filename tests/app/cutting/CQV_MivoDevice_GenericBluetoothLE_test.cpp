// The Bluetooth LE transport through a fake backend at the manager's platform side,
// with the waits counted instead of slept.

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoDevice_GenericBluetooth.h"
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"
#include "toolkit/devices/CQV_BluetoothLE.h"

namespace {

// Stands in for the platform: it records what the manager passes on and answers from the fields
// below. Connecting adds no service to the peripheral; that is the job of the sleeper in the
// fixture.
class FakeBackend : public CQV_BluetoothLEBackend {
public:
    bool Connect(CQV_BluetoothLEManager*, CQV_BluetoothLEPeripheral* p) override
    {
        // Recorded before the answer is given, so refused attempts are listed too.
        connects.push_back(p);
        return connectAnswer;
    }
    // The comma expression counts the call and then answers true.
    bool Disconnect(CQV_BluetoothLEManager*, CQV_BluetoothLEPeripheral*) override { return ++disconnects, true; }
    bool Write(CQV_BluetoothLEManager*, CQV_BluetoothLEPeripheral*, const void* data, size_t length,
               size_t* written) override
    {
        // Takes the whole block at once and reports its full length, so partial writes do not
        // occur here.
        sent.append(static_cast<const char*>(data), length);
        *written = length;
        return true;
    }
    bool Read(CQV_BluetoothLEManager*, CQV_BluetoothLEPeripheral*, void* buffer, size_t length, size_t* read) override
    {
        // Copies no more than the caller's buffer holds. The reply is not used up, so every read
        // starts again at its first byte.
        const size_t n = std::min(length, reply.size());
        reply.copy(static_cast<char*>(buffer), n);
        *read = n;
        return true;
    }
    bool connectAnswer = true;
    std::vector<CQV_BluetoothLEPeripheral*> connects;
    int disconnects = 0;
    std::string sent;
    std::string reply = "0,0\r";
};

class BluetoothLeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager is one shared instance, so peripherals left by an earlier test are removed
        // before this one adds its own.
        m_pManager = CQV_BluetoothLEManager::GetInstance();
        m_pManager->DeleteAll();
        m_pManager->SetBackend(&m_Backend);
        // Replaces real sleeping: each wait is noted and returns at once. When the number of waits
        // reaches m_nShowAfterWaits, the serial service appears on the peripheral, as if the
        // device had just shown it. With 0 it never appears.
        m_pManager->SetSleeper([this](int ms) {
            m_Waits.push_back(ms);
            if (m_nShowAfterWaits > 0 && m_Waits.size() == size_t(m_nShowAfterWaits))
                m_pCutter->FindOrAddService(0xFFE0)->characteristics = {0xFFE1};
        });
        // Handed to the manager by Append; the fixture does not delete it and leaves that to
        // DeleteAll.
        m_pCutter = new CQV_BluetoothLEPeripheral;
        m_pCutter->m_strIdentifier.SetString("5E2A-0001");
        m_pCutter->m_strName.SetString("CUTTER BLE");
        m_pCutter->m_nNumber = 3;
        m_pManager->Append(m_pCutter);
    }
    void TearDown() override
    {
        m_pManager->DeleteAll();
        // The backend and the sleeper's captured pointer belong to this fixture, while the manager
        // lives on, so both must be taken out before the fixture is destroyed.
        m_pManager->SetBackend(nullptr);
        m_pManager->SetSleeper(nullptr);
    }
    int Total() const { return std::accumulate(m_Waits.begin(), m_Waits.end(), 0); }

    CQV_BluetoothLEManager* m_pManager = nullptr;
    CQV_BluetoothLEPeripheral* m_pCutter = nullptr;
    FakeBackend m_Backend;
    std::vector<int> m_Waits;
    int m_nShowAfterWaits = 0;
};

TEST_F(BluetoothLeTest, APeripheralShowingTheSerialServiceAtTheThirdCheckIsConnectedAfter1100Ms)
{
    // The first two checks fail and are each followed by 500 ms. The service appears during the
    // second wait, the third check finds it, and a last 100 ms pass before the port counts as
    // open: 500 + 500 + 100 = 1100.
    m_nShowAfterWaits = 2;
    CQV_MivoDevice_GenericBluetoothLE transport(nullptr);
    ASSERT_TRUE(transport.Open(0, 0, "CUTTER BLE"));
    // Open copies the found peripheral into the port record: its identifier becomes the path and
    // its number the parameter.
    EXPECT_EQ(transport.GetPortRecord().nKind, QV_PORT_BLUETOOTHLE);
    EXPECT_STREQ(transport.GetPortRecord().strPath.GetString(), "5E2A-0001");
    EXPECT_EQ(transport.GetPortRecord().nParam, 3);
    ASSERT_TRUE(transport.OpenPort(nullptr));
    EXPECT_EQ(m_Waits, (std::vector<int>{500, 500, 100}));
    EXPECT_EQ(Total(), 1100);
    EXPECT_EQ(transport.GetConnected(), m_pCutter);
    size_t n = 0;
    ASSERT_TRUE(transport.Write("IN;", 3, &n));
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(m_Backend.sent, "IN;");
    char reply[8] = {};
    ASSERT_TRUE(transport.Read(reply, sizeof reply, &n));
    // The reply "0,0" with its carriage return is 4 bytes, fewer than the 8 asked for; a short
    // read is a success.
    EXPECT_EQ(n, 4u);
    EXPECT_TRUE(transport.Close());
    EXPECT_EQ(m_Backend.disconnects, 1);
    EXPECT_EQ(transport.GetConnected(), nullptr);
}

TEST_F(BluetoothLeTest, ANameMatchWithAnotherIdentifierIsNotConnected)
{
    CQV_MivoDevice_GenericBluetoothLE transport(nullptr);
    // The record is set directly, without a search, with the right name but an identifier ending
    // in 0002 where the listed peripheral ends in 0001. The identifier decides.
    QV_DEVICE_PORT port;
    port.nKind = QV_PORT_BLUETOOTHLE;
    port.strName.SetString("CUTTER BLE");
    port.strPath.SetString("5E2A-0002");
    transport.SetPort(&port);
    EXPECT_FALSE(transport.OpenPort(nullptr));
    // The refusal comes before the backend is asked to connect.
    EXPECT_TRUE(m_Backend.connects.empty());
    size_t n = 0;
    EXPECT_FALSE(transport.Write("x", 1, &n));
}

TEST_F(BluetoothLeTest, APeripheralThatNeverShowsTheServiceFailsAfterTenChecks)
{
    CQV_MivoDevice_GenericBluetoothLE transport(nullptr);
    ASSERT_TRUE(transport.Open(0, 0, "CUTTER BLE"));
    EXPECT_FALSE(transport.OpenPort(nullptr));
    // Ten failed checks with 500 ms after each would be 5 seconds of real time.
    EXPECT_EQ(m_Waits, std::vector<int>(10, 500));
    // The connection itself had succeeded, so giving up on the service has to release it again.
    EXPECT_EQ(m_Backend.disconnects, 1);

    // The same transport tries again. When the connection is refused there is no service to wait
    // for, so no wait is made.
    m_Backend.connectAnswer = false;
    m_Waits.clear();
    EXPECT_FALSE(transport.OpenPort(nullptr));
    EXPECT_TRUE(m_Waits.empty());
}

TEST_F(BluetoothLeTest, WithoutABackendNothingConnects)
{
    m_pManager->SetBackend(nullptr);
    // The service would appear at the first wait, so a missing service cannot be the reason for
    // the failure.
    m_nShowAfterWaits = 1;
    CQV_MivoDevice_GenericBluetoothLE transport(nullptr);
    ASSERT_TRUE(transport.Open(0, 0, "CUTTER BLE"));
    EXPECT_FALSE(transport.OpenPort(nullptr));
}

// The smallest usable brand connection. Its own search finds nothing, so a successful open can
// only come from OpenBluetoothLe.
class LeBrand : public CQV_MivoUsb_Base {
public:
    bool FindAndOpen(CQV_MivoCutter*) override { return false; }
};

TEST_F(BluetoothLeTest, TheBrandConnectionFindsTheCutterByItsLeName)
{
    LeBrand brand;
    ASSERT_TRUE(brand.OpenBluetoothLe(nullptr, "CUTTER BLE"));
    EXPECT_TRUE(brand.IsBluetoothLe());
    // Set after the search: finding the peripheral by name does not need the service, only
    // OpenPort does.
    m_nShowAfterWaits = 1;
    EXPECT_TRUE(brand.OpenPort(nullptr));
    EXPECT_TRUE(brand.Close());
}

} // namespace
