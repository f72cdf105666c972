// The libusb transport and the user-client (IOKit-class) transport against scripted
// USB devices: a fake of the libusb calls takes the library's place in this program
// only, so the other test programs keep reaching the real library.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "app/cutting/drivers/CQV_MivoDevice_GenericIOKit.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericPrinter.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericUsb.h"
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"
#include "tests/support/TestTempDir.h"
#include "tests/toolkit/devices/CancelledWrite_p.h"
#include "tests/toolkit/devices/FakeLibUsb_p.h"
#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/devices/CQV_DeviceLibUsb.h"

namespace {

using Clock = std::chrono::steady_clock;

// Counts on the steady clock, so a change of the system time during a test cannot distort the
// limits. The cast drops the fraction: 249.9 ms counts as 249.
long MsSince(Clock::time_point start)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// A log whose lines the test reads back.
struct ReadableLog {
    // The order of these members matters: path is built from dir, so dir must be declared first.
    // Members are destroyed in reverse, so the log goes before the folder that holds its file.
    mivora_test::TempDir dir;
    std::string path = dir.path + "/usb.txt";
    CQV_LogFile log;
    ReadableLog() { log.SetPath(CQV_Path(path)); }
    std::string Text() const { return mivora_test::ReadWholeFile(path); }
};

// The cutter family the brand connection opens through the user-client calls.
FakeUsbDevice Cutter()
{
    FakeUsbDevice d;
    d.vendor = 0x0B4D;
    d.product = 0x112F;
    d.productName = "Craft Cutter";
    return d;
}

// Sets the two time-outs and leaves the other settings, such as the preferred endpoints, at their
// defaults.
QV_SERIAL_SETTINGS Timeouts(int64_t readMs, int64_t writeMs)
{
    QV_SERIAL_SETTINGS s;
    s.nReadTimeout = readMs;
    s.nWriteTimeout = writeMs;
    return s;
}

// The fake bus g_Usb is one global for the whole program. It is emptied before and after each
// case, so devices, call records and open handles do not leak from one test into the next.
class ScriptedUsb : public ::testing::Test {
protected:
    void SetUp() override { FakeUsbReset(); }
    void TearDown() override { FakeUsbReset(); }
    ReadableLog m_Log;
};

// An empty bus, or one holding the cutter, which is returned for the case to script.
FakeUsbDevice* PlugCutter(bool present, int openResult)
{
    // Table-driven tests call this once per row inside one test body, where SetUp does not run
    // again, so the reset has to happen here.
    FakeUsbReset();
    if (!present)
        return nullptr;
    g_Usb.devices.push_back(Cutter());
    g_Usb.devices.back().openResult = openResult;
    // The pointer leads into the device list of the fake. It holds until that list is changed or
    // reset, so script the device before adding another.
    return &g_Usb.devices.back();
}

// Gives the connection a search that finds nothing. The tests open their transports directly
// through OpenIoKit, OpenPrinter or OpenUsb with explicit ids.
class Brand : public CQV_MivoUsb_Base {
public:
    bool FindAndOpen(CQV_MivoCutter*) override { return false; }
};

}  // namespace

// ------------------------------------------------------------ user-client transport

TEST_F(ScriptedUsb, UserClientTakesTheLastBulkPipeOfEachDirection)
{
    // Pipe numbers count the endpoints from 1 in the order listed, the interrupt one included.
    // Bulk IN sits at pipes 1 and 4 and bulk OUT at 2 and 5, so the last of each direction gives 4
    // and 5, and not the endpoint addresses 0x84 and 0x05.
    FakeUsbDevice d = Cutter();
    // Pipes 1..5: bulk in, bulk out, interrupt in, bulk in, bulk out.
    d.interfaces = {{{0x81}, {0x02}, {0x83, LIBUSB_TRANSFER_TYPE_INTERRUPT}, {0x84}, {0x05}}};
    // Starts in a configuration other than 1, so the single "set_configuration 1" expected below
    // has to come from the transport.
    d.activeConfiguration = 2;
    g_Usb.devices.push_back(d);
    CQV_MivoDevice_GenericIOKit usb(nullptr);
    usb.SetLog(&m_Log.log);
    // The name differs from the device's "Craft Cutter" and the open still succeeds: this
    // transport goes by vendor and product id.
    ASSERT_TRUE(usb.Open(0x0B4D, 0x112F, "ignored"));
    const QV_SERIAL_SETTINGS settings = Timeouts(200, 500);
    ASSERT_TRUE(usb.OpenPort(&settings));
    EXPECT_EQ(usb.GetInPipe(), 4);
    EXPECT_EQ(usb.GetOutPipe(), 5);
    EXPECT_TRUE(usb.IsConfigured());
    EXPECT_EQ(FakeUsbCount("set_configuration 1"), 1u);
    EXPECT_EQ(FakeUsbCount("claim 0"), 1u);
    size_t written = 0;
    ASSERT_TRUE(usb.Write("PLOT;", 5, &written));
    EXPECT_EQ(written, 5u);
    EXPECT_EQ(FakeUsbAt(0).received, "PLOT;");
    EXPECT_TRUE(usb.Close());
    // Close has to give the handle back to the library, and a write after it has to fail and not
    // reach the old handle.
    EXPECT_EQ(g_Usb.openHandles, 0);
    EXPECT_FALSE(usb.Write("x", 1, &written));
}

// When the kernel driver holds the interface and will not let go, the port still opens with the
// configuration the device already has. IsConfigured then tells the caller that none was set, and
// no set_configuration call may be made.
TEST_F(ScriptedUsb, UserClientUsesABusyDeviceWithoutConfiguringIt)
{
    FakeUsbDevice d = Cutter();
    d.kernelDriver = true;
    d.detachRefused = true;
    d.activeConfiguration = 2;
    g_Usb.devices.push_back(d);
    CQV_MivoDevice_GenericIOKit usb(nullptr);
    ASSERT_TRUE(usb.Open(0x0B4D, 0x112F, ""));
    ASSERT_TRUE(usb.OpenPort(nullptr));
    EXPECT_FALSE(usb.IsConfigured());
    EXPECT_EQ(FakeUsbCount("set_configuration"), 0u);
    // Pipes are still resolved without configuring. With the endpoints a FakeUsbDevice has by
    // default they are 1 for IN and 2 for OUT.
    EXPECT_EQ(usb.GetInPipe(), 1);
    EXPECT_EQ(usb.GetOutPipe(), 2);
}

// Counterpart of the refused detach: here the driver gives way, so one detach of interface 0 is
// enough and the configuration can be set.
TEST_F(ScriptedUsb, UserClientDetachesThePrinterDriver)
{
    FakeUsbDevice d = Cutter();
    d.kernelDriver = true;
    g_Usb.devices.push_back(d);
    CQV_MivoDevice_GenericIOKit usb(nullptr);
    ASSERT_TRUE(usb.Open(0x0B4D, 0x112F, ""));
    ASSERT_TRUE(usb.OpenPort(nullptr));
    EXPECT_EQ(FakeUsbCount("detach 0"), 1u);
    EXPECT_TRUE(usb.IsConfigured());
}

TEST_F(ScriptedUsb, UserClientReadsWhatCameOrFailsAtItsTimeout)
{
    FakeUsbDevice d = Cutter();
    // One scripted reply for two reads: the first read takes it, and the second finds nothing and
    // has to wait for its time-out.
    d.replies = {"1,0\r"};
    g_Usb.devices.push_back(d);
    CQV_MivoDevice_GenericIOKit usb(nullptr);
    usb.SetLog(&m_Log.log);
    ASSERT_TRUE(usb.Open(0x0B4D, 0x112F, ""));
    const QV_SERIAL_SETTINGS settings = Timeouts(300, 500);
    ASSERT_TRUE(usb.OpenPort(&settings));
    char buffer[64] = {};
    size_t read = 0;
    ASSERT_TRUE(usb.Read(buffer, sizeof buffer, &read));
    EXPECT_EQ(std::string(buffer, read), "1,0\r");
    const auto start = Clock::now();
    EXPECT_FALSE(usb.Read(buffer, sizeof buffer, &read));
    EXPECT_EQ(read, 0u);
    // The read time-out is 300 ms. The lower bound of 250 proves that the read waited and did not
    // fail at once; the upper bound of 800 leaves room for a slow machine.
    EXPECT_GE(MsSince(start), 250);
    EXPECT_LT(MsSince(start), 800);
}

TEST_F(ScriptedUsb, UserClientMissingSilentAndUnpluggedDevicesEndInWords)
{
    // One row per way a job can go wrong. The expected log text is searched as a part of the whole
    // log, so a row names just the words that matter, and the permission row stops in the middle
    // of the hint.
    struct Case {
        const char* name;
        bool present;
        int openResult;
        long acceptInAll;
        bool unplugged;
        bool opens;
        size_t wrote;
        const char* logged;
    };
    // An acceptInAll of -1 sets no limit. 20 * 1024 lets the device take 20480 bytes and then
    // stall, and that number has to come back both in the count and in the log line.
    const Case cases[] = {
        {"missing", false, 0, -1, false, false, 0, "USB device 0b4d:112f: open: not found"},
        {"permission", true, LIBUSB_ERROR_ACCESS, -1, false, false, 0, "permission denied (install the udev rules"},
        {"stops after 20 KB", true, 0, 20 * 1024, false, true, 20 * 1024, "stopped after 20480 of 65536 bytes: timed out"},
        {"unplugged", true, 0, -1, true, true, 0, "unplugged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The missing row has no device, so PlugCutter returns null and there is nothing to
        // script.
        if (FakeUsbDevice* d = PlugCutter(c.present, c.openResult)) {
            d->acceptInAll = c.acceptInAll;
            d->unplugged = c.unplugged;
        }
        ReadableLog log;
        CQV_MivoDevice_GenericIOKit usb(nullptr);
        usb.SetLog(&log.log);
        const QV_SERIAL_SETTINGS settings = Timeouts(200, 400);
        const auto start = Clock::now();
        // The && keeps OpenPort from running on a transport that did not open. The missing and
        // permission rows end here with opened false.
        const bool opened = usb.Open(0x0B4D, 0x112F, "") && usb.OpenPort(&settings);
        EXPECT_EQ(opened, c.opens);
        if (opened) {
            const std::string page(64 * 1024, 'X');
            // Starts at a value no row expects, so a failed write that leaves the count untouched
            // shows up. The unplugged row must set it to 0.
            size_t written = 77;
            EXPECT_FALSE(usb.Write(page.data(), page.size(), &written));
            EXPECT_EQ(written, c.wrote);
        }
        // Within the write time-out plus a margin.
        EXPECT_LT(MsSince(start), 1200);
        EXPECT_NE(log.Text().find(c.logged), std::string::npos) << log.Text();
    }
}

// The device takes 1000 of 8192 bytes and then stalls. The write time-out is 10 seconds, so a
// return within 200 ms of the cancel can be due to the flag and not to the time-out.
TEST_F(ScriptedUsb, UserClientCancelReachesAStalledWrite)
{
    FakeUsbDevice d = Cutter();
    d.acceptInAll = 1000;
    g_Usb.devices.push_back(d);
    CQV_MivoDevice_GenericIOKit usb(nullptr);
    std::atomic<bool> cancel{false};
    // Set before Open, so the transport has to keep the flag until the write that polls it.
    usb.SetCancelFlag(&cancel);
    ASSERT_TRUE(usb.Open(0x0B4D, 0x112F, ""));
    const QV_SERIAL_SETTINGS settings = Timeouts(200, 10000);
    ASSERT_TRUE(usb.OpenPort(&settings));
    Clock::time_point cancelledAt;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        // The time is stored before the atomic flag. A thread that sees the flag set therefore
        // also sees the time, which the writing thread reads without a lock.
        cancelledAt = Clock::now();
        cancel = true;
    });
    const std::string page(8192, 'X');
    size_t written = 0;
    EXPECT_FALSE(usb.Write(page.data(), page.size(), &written));
    // Measured before the join, so the time spent waiting for the other thread to finish is not
    // counted as delay of the write.
    const long after = MsSince(cancelledAt);
    canceller.join();
    EXPECT_EQ(written, 1000u);
    EXPECT_LT(after, 200);
}

TEST_F(ScriptedUsb, BrandConnectionOpensTheUserClientTransport)
{
    g_Usb.devices.push_back(Cutter());
    Brand brand;
    ASSERT_TRUE(brand.OpenIoKit(nullptr, 0x0B4D, 0x112F, ""));
    // The cast yields null both for an empty slot and for a transport of another class, so one
    // check covers where the transport is kept and which kind it is.
    EXPECT_NE(dynamic_cast<CQV_MivoDevice_GenericIOKit*>(brand.GetTransport(CQV_MivoUsb_Base::SLOT_IOKIT)), nullptr);
    EXPECT_TRUE(brand.Close());
}

// ------------------------------------------------------------ printer-class transports

TEST_F(ScriptedUsb, PrinterClassTransportsOpenTheIdsTheyAreGiven)
{
    FakeUsbDevice printer = Cutter();
    printer.productName = "Cutter as printer";
    g_Usb.devices.push_back(printer);
    Brand brand;
    brand.SetLog(&m_Log.log);
    // Product 0x1130 is not on the bus. The failed open has to leave the slot empty, or a later
    // write through the connection could reach a transport without a device.
    EXPECT_FALSE(brand.OpenPrinter(nullptr, 0x0B4D, 0x1130, ""));
    EXPECT_EQ(brand.GetTransport(CQV_MivoUsb_Base::SLOT_PRINTER), nullptr);
    // Product 0 accepts any product of the vendor, here 0x112F. The name "ignored" does not match
    // "Cutter as printer", so the name plays no part in the choice.
    ASSERT_TRUE(brand.OpenPrinter(nullptr, 0x0B4D, 0, "ignored"));
    ASSERT_NE(dynamic_cast<CQV_MivoDevice_GenericPrinter*>(brand.GetTransport(CQV_MivoUsb_Base::SLOT_PRINTER)),
              nullptr);
    const QV_SERIAL_SETTINGS settings = Timeouts(200, 500);
    ASSERT_TRUE(brand.OpenPort(&settings));
    size_t written = 0;
    ASSERT_TRUE(brand.Write("FN0;", 4, &written));
    EXPECT_EQ(FakeUsbAt(0).received, "FN0;");
    EXPECT_TRUE(brand.Close());

    // A raw printer record that is no queue is the USB printer found by Open.
    CQV_MivoDevice_GenericPrinterRaw raw(nullptr);
    // Opens the same fake device a second time, after the brand connection has closed it.
    ASSERT_TRUE(raw.Open(0x0B4D, 0x112F, ""));
    ASSERT_TRUE(raw.OpenPort(&settings));
    EXPECT_TRUE(raw.GetSpoolPath().empty());
    ASSERT_TRUE(raw.Write("IN;", 3, &written));
    // The fake keeps adding to what the device received, so the text holds the FN0; of the first
    // transport followed by the IN; of this one.
    EXPECT_EQ(FakeUsbAt(0).received, "FN0;IN;");
    // The spool path is empty because the bytes went straight to the device, and Print reports
    // false in that state.
    EXPECT_FALSE(raw.Print());
    EXPECT_TRUE(raw.Close());
}

// ------------------------------------------------------------ libusb transport

TEST_F(ScriptedUsb, LibUsbMatchesTheProductPatternInAnyCase)
{
    // Each row opens against the same bus of three devices. A null in opened means that Open has
    // to fail; otherwise it is the product name the port record must show, which tells the devices
    // apart.
    struct Case {
        const char* name;
        int64_t product;
        const char* pattern;
        const char* opened;  // the product name of the device taken, or null
    };
    const Case cases[] = {
        {"product 0 takes the vendor's first match", 0, "cutter", "CUTTER Model"},
        {"the pattern in capitals matches", 0x0002, "CUTTER MODEL", "CUTTER Model"},
        {"an empty pattern takes the first of the vendor", 0, "", "Other Thing"},
        {"a pattern nowhere", 0, "plotter", nullptr},
        {"a product id not present", 0x0009, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeUsbReset();
        FakeUsbDevice other, cutter, stranger;
        // The stranger stands first on the bus, and its name and product id would fit several
        // rows. A match that skipped the vendor check would take it.
        stranger.vendor = 0x4321;
        stranger.product = 0x0002;
        stranger.productName = "Cutter Model from another maker";
        other.vendor = cutter.vendor = 0x1234;
        other.product = 0x0001;
        other.productName = "Other Thing";
        cutter.product = 0x0002;
        cutter.productName = "CUTTER Model";
        // The order of the list is the order of the search: with product 0 and an empty pattern
        // the first device of vendor 0x1234 is "Other Thing", while "cutter" passes over it and
        // takes "CUTTER Model".
        g_Usb.devices = {stranger, other, cutter};
        CQV_DeviceLibUsb usb;
        EXPECT_EQ(usb.Open(0x1234, c.product, c.pattern), c.opened != nullptr);
        if (c.opened) {
            EXPECT_STREQ(usb.GetPortRecord().strName.GetString(), c.opened);
        }
    }
}

// Unlike the user-client transport, this one takes the first endpoint of each direction: 0x81 and
// 0x02 out of four. A preferred address replaces that choice when the device has it; 0 stands for
// no preference, and 0x85, which is missing, falls back to 0x81.
TEST_F(ScriptedUsb, LibUsbKeepsTheFirstInEndpointWhenThePreferredOneIsMissing)
{
    FakeUsbDevice d = Cutter();
    d.interfaces = {{{0x81}, {0x02}, {0x83}, {0x04}}};
    struct Case {
        const char* name;
        int64_t preferredIn, preferredOut;
        uint32_t in, out;
    };
    const Case cases[] = {
        {"no preference", 0, 0, 0x81, 0x02},
        {"a preferred IN the device lacks", 0x85, 0, 0x81, 0x02},
        {"preferred endpoints the device has", 0x83, 0x04, 0x83, 0x04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeUsbReset();
        g_Usb.devices.push_back(d);
        CQV_DeviceLibUsb usb;
        ASSERT_TRUE(usb.Open(0x0B4D, 0x112F, ""));
        QV_SERIAL_SETTINGS settings;
        settings.nInEndpoint = c.preferredIn;
        settings.nOutEndpoint = c.preferredOut;
        ASSERT_TRUE(usb.OpenPort(&settings));
        EXPECT_EQ(usb.GetInEndpoint(), c.in);
        EXPECT_EQ(usb.GetOutEndpoint(), c.out);
    }
}

TEST_F(ScriptedUsb, LibUsbReadsAnswerWhatCameAndFailOnNothing)
{
    // Read reports in two ways: a reply that ends by itself gives its own length, 2 for "OK",
    // while one ended by the time-out gives the buffer size, 16 for "12". A caller cannot take the
    // count as the length of the text in the second case.
    struct Case {
        const char* name;
        const char* reply;  // null: the device says nothing
        bool endsByTimeout;
        bool ok;
        size_t read;
    };
    const Case cases[] = {
        {"a whole reply", "OK", false, true, 2},
        // NUL-padded: a textual reply ends at its zero.
        {"a reply cut short by the time-out answers the whole buffer", "12", true, true, 16},
        {"nothing within the time-out fails", nullptr, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeUsbReset();
        FakeUsbDevice d = Cutter();
        if (c.reply)
            d.replies = {c.reply};
        d.repliesTimeOut = c.endsByTimeout;
        g_Usb.devices.push_back(d);
        CQV_DeviceLibUsb usb;
        ASSERT_TRUE(usb.Open(0x0B4D, 0x112F, ""));
        ASSERT_TRUE(usb.OpenPort(nullptr));
        // Set after OpenPort, which was given no settings here, so these values govern the read
        // below.
        usb.SetTimeouts(300, 500);
        // Left unset on purpose of the check further down: the buffer is compared as a C string,
        // so Read itself has to put a zero after the reply, and at the start when nothing came.
        char buffer[16];
        size_t read = 77;
        const auto start = Clock::now();
        EXPECT_EQ(usb.Read(buffer, sizeof buffer, &read), c.ok);
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(std::string(buffer), c.reply ? c.reply : "");
        EXPECT_LT(MsSince(start), 800);
    }
}

// A partial write is a failure that still reports how far it got. The caller learns 20480 from the
// count, and the log line, written through the wrapper's log, names the device and both numbers.
TEST_F(ScriptedUsb, LibUsbWriteToAReaderThatStopsFailsWithTheCount)
{
    FakeUsbDevice d = Cutter();
    d.acceptInAll = 20 * 1024;
    g_Usb.devices.push_back(d);
    ReadableLog log;
    CQV_MivoDevice_GenericUsb usb(nullptr);
    usb.SetLog(&log.log);
    ASSERT_TRUE(usb.Open(0x0B4D, 0x112F, ""));
    const QV_SERIAL_SETTINGS settings = Timeouts(200, 400);
    ASSERT_TRUE(usb.OpenPort(&settings));
    const std::string page(64 * 1024, 'X');
    size_t written = 0;
    const auto start = Clock::now();
    EXPECT_FALSE(usb.Write(page.data(), page.size(), &written));
    EXPECT_EQ(written, 20u * 1024);
    // The write time-out is 400 ms; the rest is margin for a slow machine.
    EXPECT_LT(MsSince(start), 1200);
    EXPECT_NE(log.Text().find("0b4d:112f stopped after 20480 of 65536 bytes"), std::string::npos) << log.Text();
}

// The job's cancel flag reached the libusb transport's wrapper but not the libusb
// device inside it, so a stalled USB write ran to its time-out after a Cancel.
TEST_F(ScriptedUsb, CancelReachesAStalledUsbWriteThroughTheBrandConnection)
{
    // Both kinds of transport run the same steps, so a flag that stops at one layer fails its own
    // row.
    struct Case {
        const char* name;
        bool userClient;
    };
    for (const Case& c : {Case{"libusb", false}, Case{"user client", true}}) {
        SCOPED_TRACE(c.name);
        FakeUsbReset();
        FakeUsbDevice d = Cutter();
        d.acceptInAll = 1000;
        g_Usb.devices.push_back(d);
        Brand brand;
        std::atomic<bool> cancel{false};
        // Given to the connection before a transport exists, so the connection has to hand the
        // flag on to the transport it opens afterwards.
        brand.SetCancelFlag(&cancel);
        ASSERT_TRUE(c.userClient ? brand.OpenIoKit(nullptr, 0x0B4D, 0x112F, "")
                                 : brand.OpenUsb(nullptr, 0x0B4D, 0x112F, ""));
        const QV_SERIAL_SETTINGS settings = Timeouts(200, 10000);
        ASSERT_TRUE(brand.OpenPort(&settings));
        const std::string page(8192, 'X');
        size_t written = 0;
        // The flag goes up after one second, far from the 10 second write time-out, so an end
        // within 200 ms of it is the work of the flag. The count must still be the 1000 bytes the
        // device took.
        const mivora_test::CancelledWrite r = mivora_test::CancelWriteAfter(
            cancel, std::chrono::seconds(1), [&] { return brand.Write(page.data(), page.size(), &written); });
        EXPECT_FALSE(r.ok);
        EXPECT_LT(r.msAfterCancel, 200);
        EXPECT_EQ(written, 1000u);
        brand.Close();
    }
}

// The libusb transport opened its device without the connection's log, so a cutter
// that was missing or not ours to open left no line saying so.
TEST_F(ScriptedUsb, LibUsbOpenFailuresNameTheDeviceAndTheReason)
{
    // The open result is what the fake library answers when the device is opened. Each row expects
    // the ids and a reason in words in the log, since OpenUsb itself returns just false.
    struct Case {
        const char* name;
        bool present;
        int openResult;
        const char* logged;
    };
    const Case cases[] = {
        {"missing", false, 0, "USB device 0b4d:112f: not found"},
        {"permission", true, LIBUSB_ERROR_ACCESS, "USB device 0b4d:112f: permission denied (install the udev rules"},
        {"busy", true, LIBUSB_ERROR_BUSY, "USB device 0b4d:112f: busy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlugCutter(c.present, c.openResult);
        ReadableLog log;
        Brand brand;
        // The log has to be set before the open, because the failure is written while the
        // transport is being opened.
        brand.SetLog(&log.log);
        EXPECT_FALSE(brand.OpenUsb(nullptr, 0x0B4D, 0x112F, ""));
        EXPECT_NE(log.Text().find(c.logged), std::string::npos) << log.Text();
    }
}
