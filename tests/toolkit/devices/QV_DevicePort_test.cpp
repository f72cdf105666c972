/*
 * Checks port records from several sides: label, reset, XML form, stored preferences, the list
 * that holds them and the enumeration that fills it. Helpers build heap records and carry a record
 * to XML text and back, and fake sources give fixed answers so that the enumeration results do not
 * depend on the machine; one test asks the system's own serial source instead. The preference
 * tests share a fixture that has to redirect the configuration folder before it opens the store.
 * The last tests cover the serial defaults and the port record kept inside a device.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/core/QV_Prefs.h"
#include "toolkit/devices/CQV_Device.h"
#include "toolkit/devices/QV_DevicePort.h"
#include "toolkit/devices/QV_EnumeratePorts.h"
#include "tests/toolkit/core/XmlMemory_p.h"

namespace {

// The record is on the heap because a list takes over what it keeps. A record turned down as a
// duplicate still belongs to the caller, who has to delete it.
QV_DEVICE_PORT* NewPort(int32_t kind, int64_t param, const char* path, const char* name)
{
    auto* p = new QV_DEVICE_PORT;
    p->nKind = kind;
    p->nParam = param;
    p->strPath.SetString(path);
    p->strName.SetString(name);
    return p;
}

std::string WriteXml(const QV_DEVICE_PORT& port)
{
    return XmlWrittenText([&](CQV_XmlWriter& w) { QV_DevicePortWriteXml(&port, w); });
}

// The callback returns true whatever QV_DevicePortReadXml made of the element, so a true result
// does not mean that any attribute was understood. Callers have to check the fields of port, which
// may still hold their earlier values.
bool ReadXml(QV_DEVICE_PORT& port, const std::string& text)
{
    return XmlWithFirstElement(text, [&](const CQV_XmlElement& e) {
        QV_DevicePortReadXml(&port, e);
        return true;
    });
}

class FakeSerialSource : public QV_SerialPortSource {
public:
    bool ListSerialPorts(std::vector<QV_SERIAL_PORT_INFO>& out) override
    {
        // A failing source returns before it touches out, so the caller gets false and its vector
        // as it was.
        if (!m_Ok)
            return false;
        out = m_Ports;
        return true;
    }
    std::vector<QV_SERIAL_PORT_INFO> m_Ports;
    bool m_Ok = true;
};

class FakePrinterSource : public QV_PrinterSource {
public:
    bool ListPrinters(std::vector<std::string>& out) override
    {
        // Unlike the serial fake, this one fills out even when it is set to report failure.
        out = m_Names;
        return m_Ok;
    }
    std::vector<std::string> m_Names;
    bool m_Ok = true;
};

// Each preference test gets its own configuration folder.
class PortPrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/mivora-port-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        // This comes before QV_PrefsOpen so that the user-scope store lands in the new folder and
        // not among the settings of whoever runs the tests. The variable belongs to the whole
        // process, and the next SetUp overwrites it.
        setenv("XDG_CONFIG_HOME", m_Folder.c_str(), 1);
        QV_PrefsInit(&m_Prefs);
        ASSERT_TRUE(QV_PrefsOpen(&m_Prefs, "com.example.port-test", QV_PREFS_SCOPE_USER));
    }
    void TearDown() override
    {
        // The store is closed first so that it has finished with its folder before the folder is
        // removed.
        QV_PrefsClose(&m_Prefs);
        std::filesystem::remove_all(m_Folder);
    }
    std::string m_Folder;
    QV_PREFS m_Prefs;
};

} // namespace

TEST(QV_DevicePort, Labels)
{
    struct Case {
        const char* name;
        int32_t kind;
        const char* path;
        const char* display;
        const char* expected;
    } cases[] = {
        {"empty name gives the path", QV_PORT_SERIAL, "/dev/ttyUSB0", "", "/dev/ttyUSB0"},
        {"serial with a name", QV_PORT_SERIAL, "/dev/ttyUSB0", "CP2102", "/dev/ttyUSB0 (CP2102)"},
        {"printer shows its name", QV_PORT_PRINTER, "queue", "Office", "Office"},
        {"bluetooth le shows its name", QV_PORT_BLUETOOTHLE, "id-1", "KOALA", "KOALA"},
    };
    // Of the kinds tried, serial is the one that joins both texts: "/dev/ttyUSB0" and "CP2102"
    // become "/dev/ttyUSB0 (CP2102)". Printer and Bluetooth LE show the name alone, so their path
    // never reaches the label.
    for (const Case& c : cases) {
        QV_DEVICE_PORT port;
        port.nKind = c.kind;
        port.strPath.SetString(c.path);
        port.strName.SetString(c.display);
        char label[128];
        QV_DevicePortFormatLabel(&port, label, sizeof label);
        EXPECT_STREQ(label, c.expected) << c.name;
    }
}

TEST(QV_DevicePort, ResetKeepsKindOnlyForTheReservedValue)
{
    QV_DEVICE_PORT port;
    port.nKind = QV_PORT_TCP;
    port.nParam = 4;
    port.strPath.SetString("p");
    // The reserved value clears the rest but leaves the kind: TCP with parameter 4 and path "p"
    // becomes TCP with parameter 0 and no path. An ordinary kind, as in the second call, replaces
    // the old one.
    QV_DevicePortReset(&port, QV_PORT_KEEP_KIND);
    EXPECT_EQ(port.nKind, QV_PORT_TCP);
    EXPECT_EQ(port.nParam, 0);
    EXPECT_FALSE(QV_DevicePortHasPath(&port));
    QV_DevicePortReset(&port, QV_PORT_SERIAL);
    EXPECT_EQ(port.nKind, QV_PORT_SERIAL);
}

TEST(QV_DevicePort, XmlFormAndRoundTrip)
{
    QV_DEVICE_PORT port;
    port.nKind = QV_PORT_TCP;
    // The negative number proves that the sign survives both directions, and the path and name
    // below hold characters that XML must escape.
    port.nParam = -3;
    port.strPath.SetString("cutter<1>");
    port.strName.SetString("A & B");
    const std::string xml = WriteXml(port);
    // The whole text is compared, so the order of the attributes, the space before the closing
    // slash and the final newline are all part of the expected form.
    EXPECT_EQ(xml, "<devport t=\"tcp\" p=\"-3\" path=\"cutter&lt;1&gt;\" n=\"A &amp; B\" />\n");
    QV_DEVICE_PORT back;
    ASSERT_TRUE(ReadXml(back, xml));
    EXPECT_EQ(back.nKind, QV_PORT_TCP);
    EXPECT_EQ(back.nParam, -3);
    EXPECT_STREQ(back.strPath.GetString(), "cutter<1>");
    EXPECT_STREQ(back.strName.GetString(), "A & B");
}

TEST(QV_DevicePort, XmlKindWords)
{
    // Kind words are matched with their case and as whole words: "BLUETOOTH" is not recognised,
    // and "bluetoothle" must not be taken for "bluetooth", which is its beginning.
    struct Case {
        const char* name;
        const char* xml;
        int32_t expected;
    } cases[] = {
        {"capitals leave the kind", "<devport t=\"BLUETOOTH\" />", QV_PORT_PRINTER},
        {"bluetoothle is its own kind", "<devport t=\"bluetoothle\" />", QV_PORT_BLUETOOTHLE},
        {"bluetooth", "<devport t=\"bluetooth\" />", QV_PORT_BLUETOOTH},
        {"hexadecimal parameter is read", "<devport t=\"airprint\" p=\"0x10\" />", QV_PORT_AIRPRINT},
    };
    for (const Case& c : cases) {
        QV_DEVICE_PORT port;
        // None of the table's words names a printer, so a record that still says printer after
        // reading shows that its word was not recognised and the kind was left alone.
        port.nKind = QV_PORT_PRINTER;
        ASSERT_TRUE(ReadXml(port, c.xml)) << c.name;
        EXPECT_EQ(port.nKind, c.expected) << c.name;
    }
    QV_DEVICE_PORT port;
    // The table checks the kind alone, so the number is checked here: "0x10" has to give 16, where
    // a purely decimal reading would stop at the x and give 0. The element also shows that a
    // parameter is read without a kind word.
    ASSERT_TRUE(ReadXml(port, "<devport p=\"0x10\" />"));
    EXPECT_EQ(port.nParam, 16);
}

TEST_F(PortPrefsTest, KeysRoundTrip)
{
    QV_DEVICE_PORT port;
    port.nKind = QV_PORT_SERIAL;
    port.nParam = 2;
    port.strPath.SetString("/dev/ttyUSB1");
    port.strName.SetString("Adapter");
    // The key is built from the prefix, the field and the kind, so "Model" and a serial record
    // give "Model_last_com_port_serial". The keys are spelled out below because renaming one would
    // lose the values users have already stored.
    QV_DevicePortSavePrefs(&port, &m_Prefs, "Model");
    long param = 0;
    ASSERT_TRUE(QV_PrefsGetLong(&m_Prefs, "Model_last_com_port_serial", param));
    EXPECT_EQ(param, 2);
    char text[128];
    ASSERT_TRUE(QV_PrefsGetStringBuffer(&m_Prefs, "Model_last_bsd_path_serial", text, sizeof text));
    EXPECT_STREQ(text, "/dev/ttyUSB1");
    ASSERT_TRUE(QV_PrefsGetStringBuffer(&m_Prefs, "Model_last_name_serial", text, sizeof text));
    EXPECT_STREQ(text, "Adapter");

    QV_DEVICE_PORT back;
    // The kind has to be set before loading, since it selects which set of keys is read.
    back.nKind = QV_PORT_SERIAL;
    QV_DevicePortLoadPrefs(&back, &m_Prefs, "Model");
    EXPECT_EQ(back.nParam, 2);
    EXPECT_STREQ(back.strPath.GetString(), "/dev/ttyUSB1");
    EXPECT_STREQ(back.strName.GetString(), "Adapter");
}

// Fault pinned: TCP records were stored under the USB keys, so one overwrote the other.
TEST_F(PortPrefsTest, TcpAndUsbKeepSeparateValues)
{
    QV_DEVICE_PORT usb, tcp;
    usb.nKind = QV_PORT_USB;
    usb.strPath.SetString("usb-path");
    tcp.nKind = QV_PORT_TCP;
    tcp.strPath.SetString("192.168.1.5");
    QV_DevicePortSavePrefs(&usb, &m_Prefs, "M");
    QV_DevicePortSavePrefs(&tcp, &m_Prefs, "M");
    QV_DEVICE_PORT back;
    // This record was given no kind and still loads the USB values, so the test relies on USB
    // being the kind a new record starts with.
    QV_DevicePortLoadPrefs(&back, &m_Prefs, "M");
    EXPECT_STREQ(back.strPath.GetString(), "usb-path");
    // Loading again into the same record has to replace the USB path, which would otherwise remain
    // and hide a missing TCP value.
    back.nKind = QV_PORT_TCP;
    QV_DevicePortLoadPrefs(&back, &m_Prefs, "M");
    EXPECT_STREQ(back.strPath.GetString(), "192.168.1.5");
}

TEST(QV_DevicePortList, SamePathIsKeptOnce)
{
    QV_DEVICE_PORT_LIST list;
    QV_DEVICE_PORT* first = NewPort(1, 1, "/dev/a", "first");
    QV_DEVICE_PORT* dup = NewPort(1, 2, "/dev/a", "second");
    EXPECT_TRUE(QV_DevicePortListAdd(&list, first));
    // A duplicate also gives true, although the list does not store it; null gives false. The
    // result therefore does not tell the caller whether the list took the record.
    EXPECT_TRUE(QV_DevicePortListAdd(&list, dup));
    EXPECT_FALSE(QV_DevicePortListAdd(&list, nullptr));
    ASSERT_EQ(list.m_Items.size(), 1u);
    long pos = 0;
    // The duplicate has another parameter and another name, and the search still returns the first
    // record, so neither of these counts in the match.
    EXPECT_EQ(QV_DevicePortListFind(&list, dup, &pos), first);
    // Find reports positions from 1, while GetAt takes an index from 0. With one record in the
    // list, Find gives 1 and GetAt with 1 is already past the end.
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(QV_DevicePortListGetAt(&list, -1), nullptr);
    EXPECT_EQ(QV_DevicePortListGetAt(&list, 1), nullptr);
    delete dup;  // not taken by the list
}

TEST(QV_EnumeratePorts, FakeUdevListGivesSerialRecords)
{
    FakeSerialSource source;
    // Of these four entries two survive: the one without a node is skipped, and the last repeats
    // the path of the first. The name that stays is that of the first entry, "CP2102 USB to UART".
    source.m_Ports = {{"/dev/ttyUSB0", "10c4", "ea60", "CP2102 USB to UART"},
                      {"", "0403", "6001", "no node"},
                      {"/dev/ttyACM0", "0b4d", "1121", "Cutter"},
                      {"/dev/ttyUSB0", "10c4", "ea60", "listed twice"}};
    QV_DEVICE_PORT_LIST list;
    QV_EnumerateSerialPorts(&list, &source);
    ASSERT_EQ(list.m_Items.size(), 2u);
    EXPECT_EQ(list.m_Items[0]->nKind, QV_PORT_SERIAL);
    EXPECT_EQ(list.m_Items[0]->nParam, 1);
    EXPECT_STREQ(list.m_Items[0]->strPath.GetString(), "/dev/ttyUSB0");
    EXPECT_STREQ(list.m_Items[0]->strName.GetString(), "CP2102 USB to UART");
    // The parameter numbers the records kept, not the entries of the source: ttyACM0 is third in
    // the source but gets 2, because the entry before it was skipped.
    EXPECT_EQ(list.m_Items[1]->nParam, 2);
    EXPECT_STREQ(list.m_Items[1]->strPath.GetString(), "/dev/ttyACM0");

    FakeSerialSource broken;
    broken.m_Ok = false;
    // A source that fails adds nothing and also leaves the two records of the earlier call in
    // place.
    QV_EnumerateSerialPorts(&list, &broken);
    EXPECT_EQ(list.m_Items.size(), 2u);
}

// The list offered only ttys with a USB device above them: on-board and card ports and
// Bluetooth serial links never showed, however the cutter was connected.
TEST(QV_EnumeratePorts, EverySerialDeviceIsListedButConsolesAndEmptyUartNodes)
{
    struct Case {
        const char* name;
        QV_TTY_DEVICE_FACTS facts;
        bool listed;
    } cases[] = {
        {"USB adapter", {"/dev/ttyUSB0", "ttyUSB0", true, ""}, true},
        {"USB modem-class cutter", {"/dev/ttyACM0", "ttyACM0", true, ""}, true},
        {"on-board UART (16550A)", {"/dev/ttyS0", "ttyS0", true, "4"}, true},
        {"PCI card port", {"/dev/ttyS4", "ttyS4", true, "14"}, true},
        {"UART node with no chip behind it", {"/dev/ttyS1", "ttyS1", true, "0"}, false},
        {"Bluetooth serial link", {"/dev/rfcomm0", "rfcomm0", false, ""}, true},
        {"virtual console", {"/dev/tty1", "tty1", false, ""}, false},
        {"current terminal", {"/dev/tty", "tty", false, ""}, false},
        {"pseudo-terminal master", {"/dev/ptmx", "ptmx", false, ""}, false},
        {"device without a node", {"", "ttyUSB9", true, ""}, false},
    };
    // The boolean does not decide alone: rfcomm0 has false and is listed, while ttyUSB9 has true
    // but no node and is not. Among the ttyS nodes the last value decides, with "4" and "14"
    // listed and "0" left out.
    for (const Case& c : cases)
        EXPECT_EQ(QV_IsSerialPortDevice(c.facts), c.listed) << c.name;
}

// Whatever this machine has: every port the system's source lists is a device node of
// a serial port, never a console.
TEST(QV_EnumeratePorts, TheSystemsListHoldsOnlySerialNodes)
{
    std::vector<QV_SERIAL_PORT_INFO> ports;
    // The call has to succeed even on a machine without serial ports; the list is then empty and
    // the loop checks nothing.
    ASSERT_TRUE(QV_GetSystemSerialPortSource()->ListSerialPorts(ports));
    for (const QV_SERIAL_PORT_INFO& p : ports) {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(p.strPath.rfind("/dev/", 0), 0u) << p.strPath;
        EXPECT_NE(p.strPath, "/dev/console");
        EXPECT_NE(p.strPath, "/dev/ptmx");
        const std::string name = p.strPath.substr(5);
        // A virtual console is "tty" followed by digits alone: "tty1" has nothing but digits from
        // index 3, whereas "ttyS0" has an S there and passes as a serial port.
        const bool console = name.size() > 3 && name.rfind("tty", 0) == 0 &&
                             name.find_first_not_of("0123456789", 3) == std::string::npos;
        EXPECT_FALSE(console) << p.strPath;
    }
}

TEST(QV_EnumeratePorts, FakeCupsListGivesPrinterQueues)
{
    FakePrinterSource source;
    source.m_Names = {"Office_Laser", "Vinyl_Cutter", "Office_Laser"};
    QV_DEVICE_PORT_LIST list;
    // The repeated queue name is dropped because the path is built from the name and the list
    // keeps a path once, so three names give two records.
    QV_EnumeratePrinters(&list, &source);
    ASSERT_EQ(list.m_Items.size(), 2u);
    for (const QV_DEVICE_PORT* p : list.m_Items) {
        EXPECT_EQ(p->nKind, QV_PORT_PRINTER);
        // Printer records all carry the same fixed parameter, unlike serial records, which are
        // numbered as they are added.
        EXPECT_EQ(p->nParam, 999);
        EXPECT_STREQ(p->strPath.GetString(), p->strName.GetString());
    }
    EXPECT_STREQ(list.m_Items[1]->strPath.GetString(), "Vinyl_Cutter");
}

TEST(QV_SerialSettings, InitialValues)
{
    QV_SERIAL_SETTINGS s;
    // A value other than the default is set first, so that the check for 38400 proves that the
    // call overwrites what was there.
    s.nBaudRate = 9600;
    QV_SerialSettingsInit(&s);
    EXPECT_EQ(s.nFlowControl, 4);
    EXPECT_EQ(s.nBaudRate, 38400);
    EXPECT_EQ(s.nDataBits, 8);
    // These are the ASCII control characters DC1 and DC3, the usual XON and XOFF of software flow
    // control.
    EXPECT_EQ(s.chXon, 0x11);
    EXPECT_EQ(s.chXoff, 0x13);
    EXPECT_EQ(s.nReadTimeout, 500);
    EXPECT_EQ(s.bClearHalt, 1);
}

namespace {
// Stub transport methods make the class concrete, so that the test reaches what CQV_Device does by
// itself: the lower-case copy, the port record and the timer.
class NullDevice : public CQV_Device {
public:
    bool Open(int64_t, int64_t, const char*) override { return false; }
    bool OpenPort(const QV_SERIAL_SETTINGS*) override { return false; }
    bool Close() override { return true; }
    bool Write(const void*, size_t, size_t*) override { return false; }
    bool Read(void*, size_t, size_t*) override { return false; }
};
} // namespace

TEST(CQV_Device, LowerCopyAndPortReset)
{
    NullDevice dev;
    // The copy is an array that the caller has to release with delete[]. Only the ASCII letters
    // change: the Ü is left as it is, so its UTF-8 bytes are not damaged.
    char* lower = dev.ToLowerCopy("CAMEO Ü-3");
    EXPECT_STREQ(lower, "cameo Ü-3");
    delete[] lower;
    QV_DEVICE_PORT port;
    port.nKind = QV_PORT_SERIAL;
    port.strPath.SetString("/dev/x");
    dev.SetPort(&port);
    EXPECT_STREQ(dev.GetPortRecord().strPath.GetString(), "/dev/x");
    // Null clears the path but keeps the serial kind, so the device still knows which sort of port
    // it had.
    dev.SetPort(nullptr);
    EXPECT_EQ(dev.GetPortRecord().nKind, QV_PORT_SERIAL);
    EXPECT_FALSE(QV_DevicePortHasPath(&dev.GetPortRecord()));
    // The timer starts before the sleep, so the elapsed time covers all of it. A sleep may run
    // longer than asked, which is why there is no upper bound.
    dev.StartTimer();
    CQV_Device::SleepMs(5);
    // Fault pinned: the elapsed time was always 0, so reply waits never timed out.
    EXPECT_GE(dev.ElapsedMs(), 5);
}
