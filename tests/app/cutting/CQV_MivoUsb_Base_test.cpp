/*
 * Checks how a brand connection holds its transports in slots, chooses the one that carries the
 * data, and gives it up on closing. Most tests fill the slots directly or through the opening
 * functions and then look at the return values and at what is still held. Choosing a connection
 * and opening its port are separate steps: the first puts a transport in a slot, and only OpenPort
 * reaches for the device. In-memory transports record the bytes sent and count deletions, while a
 * loopback socket takes the place of a real TCP cutter.
 */
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "MemoryTransport_p.h"
#include "TestCutter_p.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericTcp.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericFtdi.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericUsb.h"

namespace {

// A brand whose cutters the test places in chosen slots.
class TestBrand : public CQV_MivoUsb_Base {
public:
    // Searches for nothing: it stores the owner and succeeds for any owner that is not null, so
    // the tests alone decide which slots are filled.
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
    // The 77 is a marker: a failed Write or Read has to leave the caller's count untouched, not
    // set it to zero.
    size_t count = 77;
    char buffer[4];
    EXPECT_FALSE(brand.Write("abc", 3, &count));
    EXPECT_EQ(count, 77u);
    EXPECT_FALSE(brand.Read(buffer, sizeof buffer, &count));
    EXPECT_EQ(count, 77u);
    EXPECT_FALSE(brand.OpenPort(nullptr));
    // Closing with nothing held counts as success, so callers may close without checking first.
    EXPECT_TRUE(brand.Close());
    EXPECT_FALSE(brand.IsOpen());
    EXPECT_TRUE(brand.IsDriverReady());
    EXPECT_FALSE(brand.ApplyTimeouts(nullptr, 0));
    EXPECT_FALSE(brand.FindAndOpen(nullptr));
}

// The transports are held in the reverse of the routing order, which shows that the slot decides
// and not the order of the Hold calls. Each Close deletes the active transport and the next held
// one takes over: serial, then parallel, then USB.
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
    // Read before Close, which deletes this transport and leaves the pointer dangling.
    EXPECT_EQ(serial->m_Sent, "IN;");
    EXPECT_TRUE(brand.Close());
    EXPECT_EQ(deletions, 1);
    // The parallel port comes before plain USB in the routing order.
    EXPECT_EQ(brand.GetActiveTransport(), parallel);
    EXPECT_TRUE(brand.Close());
    EXPECT_EQ(brand.GetActiveTransport(), usb);
    // One transport is still held, so the connection counts as open even after two successful
    // closes.
    EXPECT_TRUE(brand.IsOpen());
}

TEST(BrandConnection, NetworkTransportPrefersTheLocalNetwork)
{
    TestBrand brand;
    auto* air = new MemoryTransport;
    brand.Hold(CQV_MivoUsb_Base::SLOT_AIRPRINT, air);
    // With no local-network transport held, the other network slot answers; it loses its place as
    // soon as the local one arrives.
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
    // TryTransport takes ownership even when the search fails: it deletes the transport and keeps
    // the slot empty, so the caller must not touch the pointer afterwards.
    EXPECT_FALSE(brand.TryTransport(CQV_MivoUsb_Base::SLOT_USB, lost, 1, 2, ""));
    EXPECT_EQ(deletions, 1);
    EXPECT_FALSE(brand.IsOpen());
}

// Taking over a port record does not touch the device, so a path that does not exist is accepted
// and IsOpen is already true. The error first shows at OpenPort, and the transport stays held
// until Close.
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
    // Taken by reference because a case owns its transport through a unique_ptr and cannot be
    // copied.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t n = 3;
        char b[4];
        EXPECT_FALSE(c.transport->Open(0xFFFE, 0x5584, ""));
        EXPECT_FALSE(c.transport->OpenPort(nullptr));
        EXPECT_FALSE(c.transport->Write("x", 1, &n));
        EXPECT_FALSE(c.transport->Read(b, 1, &n));
        // Closing a transport that never opened is answered differently: the FTDI one reports
        // false, the other two report true.
        EXPECT_EQ(c.transport->Close(), c.closes);
    }
}

// A listening socket on the loopback address, standing in for a TCP cutter.
class LoopbackListener {
public:
    // The zeroed address asks for port 0, so the system picks a free port and getsockname reads it
    // back. If any step fails, m_nPort stays 0, which the tests check before they go on.
    LoopbackListener()
    {
        m_nFd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // The backlog lets the system complete connections before anyone accepts them, so a test
        // can connect, write and close in one thread and call Received afterwards.
        if (m_nFd < 0 || bind(m_nFd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(m_nFd, 4) != 0 ||
            getsockname(m_nFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        m_nPort = ntohs(addr.sin_port);
    }
    ~LoopbackListener() { Stop(); }
    void Stop()
    {
        if (m_nFd >= 0)
            close(m_nFd);
        // Marks the socket as closed, so the destructor can run after an explicit Stop without
        // closing the descriptor twice.
        m_nFd = -1;
    }
    // What the connection that sends something sends, read until it ends.
    std::string Received()
    {
        std::string text;
        // The opening checks the port with a first connection that sends nothing.
        for (int n = 0; n < 2 && text.empty(); ++n) {
            pollfd pfd{m_nFd, POLLIN, 0};
            // A wait of two seconds at most, so a connection that never comes ends in a failed
            // comparison and not in a hanging test.
            if (poll(&pfd, 1, 2000) != 1)
                break;
            const int peer = accept(m_nFd, nullptr, nullptr);
            if (peer < 0)
                break;
            char buffer[256];
            for (;;) {
                pollfd in{peer, POLLIN, 0};
                if (poll(&in, 1, 2000) != 1)
                    break;
                const ssize_t got = read(peer, buffer, sizeof buffer);
                // Zero means the sender has closed its end, which is the normal way out of this
                // loop.
                if (got <= 0)
                    break;
                text.append(buffer, static_cast<size_t>(got));
            }
            close(peer);
        }
        return text;
    }
    int m_nFd = -1;
    int m_nPort = 0;
};

TEST(BrandConnection, OpensTheConnectionChosenInTheSettings)
{
    struct Case {
        const char* name;
        int32_t kind;
        const char* path;
        bool opens;
        CQV_MivoUsb_Base::Slot slot;
    };
    // SLOT_COUNT only fills the column where nothing should open; the slot is not looked at in
    // those rows.
    const Case cases[] = {
        {"serial without a chosen port", QV_PORT_SERIAL, "", false, CQV_MivoUsb_Base::SLOT_COUNT},
        {"serial port", QV_PORT_SERIAL, "/nonexistent/ttyUSB0", true, CQV_MivoUsb_Base::SLOT_SERIAL},
        {"USB is left to the brand's own search", QV_PORT_USB, "usb:1-2", false, CQV_MivoUsb_Base::SLOT_COUNT},
        {"TCP host", QV_PORT_TCP, "192.0.2.7", true, CQV_MivoUsb_Base::SLOT_TCP},
        {"printer queue", QV_PORT_PRINTER, "plotter", true, CQV_MivoUsb_Base::SLOT_PRINTER_QUEUE},
        {"parallel port (never opens at OpenPort)", QV_PORT_PARALLEL, "lpt1", true, CQV_MivoUsb_Base::SLOT_PARALLEL},
        {"local-network service", QV_PORT_LOCALNET, "Cutter", true, CQV_MivoUsb_Base::SLOT_LOCAL_NETWORK},
        {"network printer service", QV_PORT_AIRPRINT, "Printer", true, CQV_MivoUsb_Base::SLOT_AIRPRINT},
        {"unknown kind", 42, "x", false, CQV_MivoUsb_Base::SLOT_COUNT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCutter cutter;
        CQV_MivoCutterSettings& s = cutter.m_Settings;
        // The kind is set before the port record is fetched, since the record belongs to the
        // current connection. A kind without a record gives null, hence the check.
        s.m_nConnectionKind = c.kind;
        if (QV_DEVICE_PORT* port = s.GetConnectionPort())
            port->strPath = c.path;
        TestBrand brand;
        // True means that a transport now sits in its slot, not that a device answered: the serial
        // path in the table does not exist and still opens.
        EXPECT_EQ(brand.OpenByConnection(&cutter), c.opens);
        EXPECT_EQ(brand.IsOpen(), c.opens);
        if (c.opens) {
            ASSERT_NE(brand.GetTransport(c.slot), nullptr);
            EXPECT_EQ(brand.GetTransport(c.slot)->GetPortRecord().strPath.GetString(), std::string(c.path));
        }
    }
}

TEST(BrandConnection, TcpCutterReceivesTheBytes)
{
    LoopbackListener cutter;
    ASSERT_GT(cutter.m_nPort, 0);
    TestBrand brand;
    ASSERT_TRUE(brand.OpenTcp(nullptr, "127.0.0.1", 0));
    QV_SERIAL_SETTINGS settings;
    // The opening above was given port 0; the port that counts is the one in the settings passed
    // to OpenPort.
    settings.nTcpPort = cutter.m_nPort;
    ASSERT_TRUE(brand.OpenPort(&settings));
    size_t written = 0;
    EXPECT_TRUE(brand.Write("IN;PU0,0;", 9, &written));
    EXPECT_EQ(written, 9u);
    // Close has to come before Received, whose read loop ends when the connection does; otherwise
    // it would sit out its timeout.
    EXPECT_TRUE(brand.Close());
    EXPECT_EQ(cutter.Received(), "IN;PU0,0;");
}

// A TCP cutter that is switched off: the opening fails at once, writes answer false.
TEST(BrandConnection, TcpCutterNotThereFailsToOpen)
{
    int port = 0;
    {
        // The listener lives only in this block. Its destructor frees the port, so the number is a
        // real one on which nobody listens any more, and a loopback connection is refused without
        // a long wait.
        LoopbackListener gone;
        port = gone.m_nPort;
    }
    ASSERT_GT(port, 0);
    TestBrand brand;
    QV_DEVICE_PORT record;
    record.nKind = QV_PORT_TCP;
    record.strPath = "127.0.0.1";
    ASSERT_TRUE(brand.OpenTcpFromPort(&record));
    QV_SERIAL_SETTINGS settings;
    settings.nTcpPort = port;
    EXPECT_FALSE(brand.OpenPort(&settings));
    size_t written = 5;
    EXPECT_FALSE(brand.Write("x", 1, &written));
    // After the failed opening the transport is still held, so Close has something to remove and
    // reports success.
    EXPECT_TRUE(brand.Close());
    EXPECT_FALSE(brand.IsOpen());
}

}  // namespace
