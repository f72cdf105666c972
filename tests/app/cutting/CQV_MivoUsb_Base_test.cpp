#include "app/cutting/CQV_MivoUsb_Base.h"

#include <gtest/gtest.h>

#include <memory>

#include "MemoryTransport_p.h"
#include "app/cutting/CQV_MivoDevice_GenericFtdi.h"
#include "app/cutting/CQV_MivoDevice_GenericUsb.h"

namespace {

// A brand whose cutters the test places in chosen slots.
class TestBrand : public CQV_MivoUsb_Base {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override
    {
        m_pOwner = owner;
        return owner != nullptr;
    }
    using CQV_MivoUsb_Base::Hold;
    using CQV_MivoUsb_Base::TryTransport;
};

TEST(BrandConnection, EmptyConnectionFailsQuietly)
{
    TestBrand brand;
    size_t count = 77;
    char buffer[4];
    EXPECT_FALSE(brand.Write("abc", 3, &count));
    EXPECT_EQ(count, 77u);
    EXPECT_FALSE(brand.Read(buffer, sizeof buffer, &count));
    EXPECT_EQ(count, 77u);
    EXPECT_FALSE(brand.OpenPort(nullptr));
    EXPECT_TRUE(brand.Close());
    EXPECT_FALSE(brand.IsOpen());
    EXPECT_TRUE(brand.IsDriverReady());
    EXPECT_FALSE(brand.ApplyTimeouts(nullptr, 0));
    EXPECT_FALSE(brand.FindAndOpen(nullptr));
}

TEST(BrandConnection, RoutesToTheFirstHeldTransportAndClosesOnlyIt)
{
    int deletions = 0;
    TestBrand brand;
    auto* usb = new MemoryTransport(nullptr, &deletions);
    auto* parallel = new MemoryTransport(nullptr, &deletions);
    auto* serial = new MemoryTransport(nullptr, &deletions);
    brand.Hold(CQV_MivoUsb_Base::SLOT_USB, usb);
    brand.Hold(CQV_MivoUsb_Base::SLOT_PARALLEL, parallel);
    brand.Hold(CQV_MivoUsb_Base::SLOT_SERIAL, serial);
    ASSERT_TRUE(brand.OpenPort(nullptr));
    size_t written = 0;
    EXPECT_TRUE(brand.Write("IN;", 3, &written));
    EXPECT_EQ(serial->m_Sent, "IN;");
    EXPECT_TRUE(brand.Close());
    EXPECT_EQ(deletions, 1);
    // The parallel port comes before plain USB in the routing order.
    EXPECT_EQ(brand.GetActiveTransport(), parallel);
    EXPECT_TRUE(brand.Close());
    EXPECT_EQ(brand.GetActiveTransport(), usb);
    EXPECT_TRUE(brand.IsOpen());
}

TEST(BrandConnection, NetworkTransportPrefersTheLocalNetwork)
{
    TestBrand brand;
    auto* air = new MemoryTransport;
    brand.Hold(CQV_MivoUsb_Base::SLOT_AIRPRINT, air);
    EXPECT_EQ(brand.GetNetworkTransport(), air);
    auto* local = new MemoryTransport;
    brand.Hold(CQV_MivoUsb_Base::SLOT_LOCAL_NETWORK, local);
    EXPECT_EQ(brand.GetNetworkTransport(), local);
    EXPECT_EQ(brand.GetLocalNetworkTransport(), local);
    EXPECT_EQ(brand.GetRawPrinterTransport(), nullptr);
}

TEST(BrandConnection, FailedSearchLeavesNothingBehind)
{
    int deletions = 0;
    TestBrand brand;
    auto* lost = new MemoryTransport(nullptr, &deletions);
    lost->m_bFindable = false;
    EXPECT_FALSE(brand.TryTransport(CQV_MivoUsb_Base::SLOT_USB, lost, 1, 2, ""));
    EXPECT_EQ(deletions, 1);
    EXPECT_FALSE(brand.IsOpen());
}

TEST(BrandConnection, SerialPortRecordNeverFailsButOpenDoes)
{
    TestBrand brand;
    QV_DEVICE_PORT port;
    port.nKind = QV_PORT_SERIAL;
    port.strPath = "/nonexistent/ttyUSB3";
    EXPECT_TRUE(brand.OpenSerialFromPort(&port));
    EXPECT_TRUE(brand.IsOpen());
    QV_SERIAL_SETTINGS settings;
    EXPECT_FALSE(brand.OpenPort(&settings));
    EXPECT_TRUE(brand.Close());
    EXPECT_FALSE(brand.IsOpen());
}

// No FTDI or USB cutter is attached on a build machine: the searches answer "not found".
TEST(BrandConnection, UsbAndFtdiSearchesReportNotFound)
{
    TestBrand brand;
    EXPECT_FALSE(brand.OpenFtdi(nullptr, 0x0403, 0x6001 ^ 0x5A5A, ""));
    EXPECT_FALSE(brand.OpenUsb(nullptr, 0xFFFE, 0x112F, ""));
    EXPECT_FALSE(brand.OpenCh375(nullptr, 0xFFFE, 0x5584, ""));
    EXPECT_FALSE(brand.IsOpen());
    struct Case {
        const char* name;
        std::unique_ptr<CQV_MivoDevice_GenericBase> transport;
        bool closes;
    };
    Case cases[] = {
        {"FTDI", std::make_unique<CQV_MivoDevice_GenericFtdi>(nullptr), false},
        {"USB", std::make_unique<CQV_MivoDevice_GenericUsb>(nullptr), true},
        {"CH375", std::make_unique<CQV_MivoDevice_GenericCh375>(nullptr), true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t n = 3;
        char b[4];
        EXPECT_FALSE(c.transport->Open(0xFFFE, 0x5584, ""));
        EXPECT_FALSE(c.transport->OpenPort(nullptr));
        EXPECT_FALSE(c.transport->Write("x", 1, &n));
        EXPECT_FALSE(c.transport->Read(b, 1, &n));
        EXPECT_EQ(c.transport->Close(), c.closes);
    }
}

}  // namespace
