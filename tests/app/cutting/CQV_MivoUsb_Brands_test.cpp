// Each brand connection's search order, with recording fakes of the search operations:
// which transports and identities are tried, in which order, and what is logged.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoUsb_Brands.h"
#include "app/cutting/drivers/CQV_MivoUsb_DovrelKarto.h"
#include "app/cutting/drivers/CQV_MivoUsb_Gcc.h"
#include "app/cutting/drivers/CQV_MivoUsb_Plotters.h"
#include "app/cutting/drivers/CQV_MivoUsb_Redsail.h"
#include "app/cutting/drivers/CQV_MivoUsb_USCutter.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {

// Writes an identity the way the expected lists spell it: upper-case hex padded to four digits, so
// vendor 0x403 and product 0x6001 give "0403:6001". The casts match %llX, which needs unsigned
// long long whatever type int64_t is on the platform. Sixteen bytes leave room to spare for two
// four-digit numbers, the colon and the terminator.
std::string Id(int64_t v, int64_t p)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04llX:%04llX", static_cast<unsigned long long>(v),
                  static_cast<unsigned long long>(p));
    return text;
}

// Records each search and answers true only for the searches the case lists.
template <class BRAND>
class Recording : public BRAND {
public:
    // Searches in call order, including the one that answered true. Repeats are kept, because some
    // brands try the same search twice.
    std::vector<std::string> tried;
    // Searches that are to succeed, spelled exactly as Answer receives them; an entry spelled
    // otherwise never matches.
    std::set<std::string> present;

    // Notes the search before looking it up, so failed attempts show in the record as well as the
    // successful one. OpenByConnection is not replaced in this class, so a stored connection still
    // goes through the code under test.
    bool Answer(const std::string& what)
    {
        tried.push_back(what);
        return present.count(what) > 0;
    }
    // The text argument is left out of the record here and in the similar overrides below, so the
    // cases check transport and identity but not what a brand passes there.
    bool OpenSerialById(CQV_MivoCutter*, int64_t v, int64_t p, const char*) override { return Answer("serial " + Id(v, p)); }
    bool OpenFtdi(CQV_MivoCutter*, int64_t v, int64_t p, const char*) override { return Answer("FTDI " + Id(v, p)); }
    bool OpenCp210x(CQV_MivoCutter*, int64_t v, int64_t p, const char*) override { return Answer("CP210x " + Id(v, p)); }
    bool OpenCh375(CQV_MivoCutter*, int64_t v, int64_t p, const char*) override { return Answer("CH375 " + Id(v, p)); }
    bool OpenCdc(CQV_MivoCutter*, int64_t v, int64_t p) override { return Answer("CDC " + Id(v, p)); }
    bool OpenSerialAdapter(CQV_MivoCutter*) override { return Answer("adapter"); }
    bool OpenUsb(CQV_MivoCutter*, int64_t v, int64_t p, const char*) override { return Answer("USB " + Id(v, p)); }
    bool OpenSumma(CQV_MivoCutter*, int64_t v, int64_t p, const char*) override { return Answer("Summa " + Id(v, p)); }
    bool OpenIoKit(CQV_MivoCutter*, int64_t v, int64_t p, const char*) override { return Answer("IOKit " + Id(v, p)); }
    bool OpenPrinter(CQV_MivoCutter*, int64_t v, int64_t p, const char*) override { return Answer("printer " + Id(v, p)); }
    // Spreads the list into one entry per identity and stops at the first that answers, so
    // identities after a match are not recorded. A brand that passes a list therefore leaves the
    // same record as one that calls OpenPrinter for each identity in turn.
    bool OpenPrinterList(CQV_MivoCutter*, const QV_USB_ID* ids, size_t count, bool) override
    {
        for (size_t i = 0; i < count; ++i)
            if (Answer("printer " + Id(ids[i].nVendor, ids[i].nProduct)))
                return true;
        return false;
    }
    bool OpenBluetooth(CQV_MivoCutter*, const char* name) override { return Answer(std::string("Bluetooth ") + name); }
    bool OpenBluetoothLe(CQV_MivoCutter*, const char* name) override { return Answer(std::string("BLE ") + name); }
    // The host must not be null, since a std::string is built from it. The port is written in
    // decimal, unlike the hex identities.
    bool OpenTcp(CQV_MivoCutter*, const char* host, int64_t port) override
    {
        return Answer("TCP " + std::string(host) + ":" + std::to_string(port));
    }
    bool OpenFirstNetworkCutter() override { return Answer("network"); }
    bool OpenFirstAirPrint() override { return Answer("AirPrint"); }
};

// A cutter of named models; the test picks the current one.
class BrandCutter : public CQV_MivoCutter {
public:
    // Builds one settings object per name, in the order given, so a model index is also an index
    // into m_Models. The objects live behind unique_ptr, so the raw pointers passed to
    // AddModelObject stay valid when the vector grows.
    explicit BrandCutter(std::vector<std::string> models)
    {
        for (const std::string& m : models) {
            m_Models.push_back(std::make_unique<CQV_MivoCutterSettings>(this, m.c_str()));
            AddModelObject(m_Models.back().get());
        }
    }
    int GetOriginCorner() const override { return 0; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    // Follows the current model index without a bounds check: a test must select an index below
    // the number of names it passed in.
    CQV_MivoCutterSettings* GetSettings() override { return m_Models[size_t(GetModelIndex())].get(); }
    std::vector<std::unique_ptr<CQV_MivoCutterSettings>> m_Models;
};

struct BRAND_CASE {
    const char* name;
    // A factory rather than a finished connection, so the loop makes each connection just before
    // its search and drops it afterwards.
    std::function<std::unique_ptr<CQV_MivoUsb_Base>()> make;
    // Index into the names given to BrandCutter, not a number the device reports.
    int64_t model;
    int32_t kind;
    // Searches that answer true; when empty, each recorded search fails and the brand runs through
    // its whole order.
    std::set<std::string> present;
    // The complete expected record. When a search succeeds it is the last entry, since the brand
    // must stop there.
    std::vector<std::string> tried;
    bool found;
};

// Hides the brand behind the base pointer so that rows for different brands fit in one table;
// FindAny recovers the recording later.
template <class BRAND>
std::function<std::unique_ptr<CQV_MivoUsb_Base>()> Make()
{
    return [] { return std::make_unique<Recording<BRAND>>(); };
}

template <class BRAND>
std::vector<std::string>* Tried(CQV_MivoUsb_Base* c)
{
    auto* r = dynamic_cast<Recording<BRAND>*>(c);
    return r ? &r->tried : nullptr;
}

// The recording of whichever brand the case made.
struct Recorded {
    // Both pointers lead into the connection's own members, so they are valid only while that
    // connection lives. They are set together, or both stay null when no listed brand matches.
    std::vector<std::string>* tried = nullptr;
    std::set<std::string>* present = nullptr;
};

// The fold over the comma operator tests the brands from left to right, and once tried is set the
// remaining casts are skipped. Only the exact recording type can match: Recording<A> is never a
// base of Recording<B>, even where B derives from A, so the order of the brands does not affect
// the result.
template <class... BRANDS>
Recorded Find(CQV_MivoUsb_Base* c)
{
    Recorded r;
    ((r.tried == nullptr && dynamic_cast<Recording<BRANDS>*>(c)
          ? (r.tried = &dynamic_cast<Recording<BRANDS>*>(c)->tried,
             r.present = &dynamic_cast<Recording<BRANDS>*>(c)->present, 0)
          : 0),
     ...);
    return r;
}

// A brand used with Make in the table must also be listed here. Otherwise the result holds null
// pointers and the test stops at its ASSERT_NE.
Recorded FindAny(CQV_MivoUsb_Base* c)
{
    return Find<CQV_MivoUsb_Asc365, CQV_MivoUsb_Foison, CQV_MivoUsb_Koala, CQV_MivoUsb_DovrelKarto2,
                CQV_MivoUsb_Gazelle, CQV_MivoUsb_GccICraft, CQV_MivoUsb_Graphtec, CQV_MivoUsb_KnkForce,
                CQV_MivoUsb_MasterVinylCutter, CQV_MivoUsb_Pazzles, CQV_MivoUsb_PazzlesMighty, CQV_MivoUsb_PazzlesVue,
                CQV_MivoUsb_PlotterGeneric, CQV_MivoUsb_Ramtin, CQV_MivoUsb_Rheinstern, CQV_MivoUsb_Seiki,
                CQV_MivoUsb_Silhouette, CQV_MivoUsb_SilhouetteCameo3, CQV_MivoUsb_SilhouetteCurio,
                CQV_MivoUsb_SilverBullet, CQV_MivoUsb_USCutter, CQV_MivoUsb_VinylExpress, CQV_MivoUsb_Wendo,
                CQV_MivoUsb_Gcc, CQV_MivoUsb_Roland, CQV_MivoUsb_Redsail, CQV_MivoUsb_BlackCat,
                CQV_MivoUsb_DovrelKarto>(c);
}

// Expected printer searches for one vendor with several products, in the order given: {0x800C,
// 0x000C} becomes "printer 0F0B:800C", "printer 0F0B:000C".
std::vector<std::string> Gcc(std::initializer_list<int> products)
{
    std::vector<std::string> out;
    for (int p : products)
        out.push_back("printer " + Id(0x0F0B, p));
    return out;
}

// Takes the first list by value, so the shared constants can be passed in and stay unchanged. For
// the GCC Puma III the nested calls give 800C, 000C, the 04B8:0007 printer, then 8003 and 0003.
std::vector<std::string> Cat(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The tail shared by both Silver Bullet rows: the same identity through two transports, then the
// adapter search that takes no identity.
const std::vector<std::string> kFtdiWays = {"serial 0403:6001", "FTDI 0403:6001", "adapter"};

// Each row fixes a model, a connection kind and the searches that succeed, then expects the exact
// record and result. An empty expected list is a real check too: it says the brand must not search
// at all for that kind.
TEST(BrandConnections, EachBrandTriesItsTransportsInItsOrder)
{
    const BRAND_CASE cases[] = {
        {"KNK Force without a stored connection or an FTDI device", Make<CQV_MivoUsb_KnkForce>(), 0, QV_PORT_USB,
         {}, {"FTDI 0403:6001"}, false},
        {"Foison by USB", Make<CQV_MivoUsb_Foison>(), 0, QV_PORT_USB, {"FTDI 0403:6001"},
         {"CH375 4348:5537", "serial 0403:6001", "FTDI 0403:6001"}, true},
        {"Foison by Bluetooth LE", Make<CQV_MivoUsb_Koala>(), 0, QV_PORT_BLUETOOTHLE, {}, {"BLE CUTTER BLE"}, false},
        // The Karto 2 once took the first USB-serial device of the common converter chip.
        {"Karto 2 by USB without a port chosen takes no device", Make<CQV_MivoUsb_DovrelKarto2>(), 0, QV_PORT_USB,
         {"CH375 4348:5537", "serial 0403:6001", "FTDI 0403:6001"}, {}, false},
        {"Karto 2 by Bluetooth LE", Make<CQV_MivoUsb_DovrelKarto2>(), 0, QV_PORT_BLUETOOTHLE, {}, {"BLE CUTTER BLE"},
         false},
        {"Foison by TCP with no host set makes no connection", Make<CQV_MivoUsb_Foison>(), 0, QV_PORT_TCP, {}, {},
         false},
        {"Silver Bullet Professional never probes the Platinum Pro ids", Make<CQV_MivoUsb_SilverBullet>(), 0,
         QV_PORT_USB, {}, kFtdiWays, false},
        {"Silver Bullet Platinum Pro", Make<CQV_MivoUsb_SilverBullet>(), 1, QV_PORT_USB, {},
         Cat({"printer 0483:5750", "serial 0483:5740"}, kFtdiWays), false},
        {"CAMEO 3 by Bluetooth still tries IOKit and the printer", Make<CQV_MivoUsb_SilhouetteCameo3>(), 0,
         QV_PORT_BLUETOOTH, {}, {"Bluetooth CAMEO3", "IOKit 0B4D:112F", "printer 0B4D:112F"}, false},
        {"PlotterGeneric by network tries every USB identity first", Make<CQV_MivoUsb_PlotterGeneric>(), 0,
         QV_PORT_LOCALNET, {"network"},
         {"serial 0403:6001", "printer 7447:5419", "printer 0483:5750", "printer 043D:01A4", "printer 1A86:7523",
          "CDC 04D8:000A", "FTDI 0403:6001", "adapter", "network"},
         true},
        // The generic plotter's probe once skipped the identities of the current model.
        {"PlotterGeneric model 14 tries its model's printer ids", Make<CQV_MivoUsb_PlotterGeneric>(), 14,
         QV_PORT_USB, {},
         {"serial 0403:6001", "printer 0F0B:002F", "printer 0F0B:0030", "printer 7447:5419", "printer 0483:5750",
          "printer 043D:01A4", "printer 1A86:7523", "CDC 04D8:000A", "FTDI 0403:6001", "adapter"},
         false},
        {"GCC Puma III", Make<CQV_MivoUsb_Gcc>(), 16, QV_PORT_USB, {},
         Cat(Gcc({0x800C, 0x000C}), Cat({"printer 04B8:0007"}, Gcc({0x8003, 0x0003}))), false},
        {"GCC Jaguar V", Make<CQV_MivoUsb_Gcc>(), 14, QV_PORT_USB, {}, Gcc({0x801F, 0x000B, 0x8003, 0x0003}), false},
        {"Graphtec CE-5000 absent opens another Graphtec device at step 2", Make<CQV_MivoUsb_Graphtec>(), 4,
         QV_PORT_USB, {"printer 0B4D:0000"}, {"printer 0B4D:1115", "printer 0B4D:1114", "printer 0B4D:0000"}, true},
        {"Rabbit HX-N tries serial 0403:6001 twice", Make<CQV_MivoUsb_USCutter>(), 1, QV_PORT_USB, {},
         {"serial 0403:6001", "serial 0403:6001", "FTDI 0403:6001", "adapter"}, false},
        {"USCutter model 11 by USB", Make<CQV_MivoUsb_USCutter>(), 11, QV_PORT_USB, {"printer 043D:01A4"},
         {"IOKit 0483:5750", "printer 0483:5750", "printer 7447:5419", "printer 043D:01A4"}, true},
        {"Asc365 by USB", Make<CQV_MivoUsb_Asc365>(), 0, QV_PORT_USB, {},
         {"printer 1A86:7523", "printer 7447:5419", "printer 043D:01A4", "serial 0403:6001", "FTDI 0403:6001",
          "CDC 04D8:000A", "adapter"},
         false},
        {"GCC i-Craft by AirPrint", Make<CQV_MivoUsb_GccICraft>(), 0, QV_PORT_AIRPRINT, {},
         {"AirPrint", "printer 0F0B:8019", "printer 0F0B:8101"}, false},
        {"Seiki", Make<CQV_MivoUsb_Seiki>(), 0, QV_PORT_USB, {},
         {"printer 043D:01A4", "printer 7447:5419", "serial 0403:6001", "printer 1A86:7523"}, false},
        {"Wendo by USB", Make<CQV_MivoUsb_Wendo>(), 0, QV_PORT_USB, {"CP210x 10C4:EA60"}, {"CP210x 10C4:EA60"}, true},
        {"Pazzles Vue by serial tries nothing", Make<CQV_MivoUsb_PazzlesVue>(), 0, QV_PORT_SERIAL, {}, {}, false},
        {"Master Vinyl Cutter", Make<CQV_MivoUsb_MasterVinylCutter>(), 0, QV_PORT_USB, {},
         {"serial 1CBE:0002", "serial 0403:6001"}, false},
        {"Vinyl Express", Make<CQV_MivoUsb_VinylExpress>(), 0, QV_PORT_USB, {"FTDI 0403:6001"},
         {"printer 0B4D:1112", "printer 0B4D:1111", "printer 0B4D:1113", "printer 0B4D:111E", "printer 0B4D:1128",
          "printer 067B:2305", "printer 03F0:3817", "serial 0403:6001", "FTDI 0403:6001"},
         true},
        {"Dovrel Karto by network: the service, then its serial line", Make<CQV_MivoUsb_DovrelKarto>(), 0,
         QV_PORT_LOCALNET, {}, {"network"}, false},
    };
    for (const BRAND_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // A new cutter for each row keeps one row's model and settings out of the next. The
        // eighteen names allow indexes 0 to 17, and the highest row uses 16.
        BrandCutter cutter({"Professional", "Platinum Pro", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9", "m10",
                            "m11", "m12", "m13", "m14", "m15", "m16", "m17"});
        // The model has to be selected first, because GetSettings returns the settings of the
        // current model. In the other order the kind would land in the settings of whichever model
        // was current before.
        cutter.SetModelIndex(c.model);
        cutter.GetSettings()->m_nConnectionKind = c.kind;
        std::unique_ptr<CQV_MivoUsb_Base> connection = c.make();
        Recorded r = FindAny(connection.get());
        // Stops the test before the null pointer would be used just below; the remaining rows are
        // then not run.
        ASSERT_NE(r.tried, nullptr);
        *r.present = c.present;
        // The search has to run before the record is compared, since r.tried points at the live
        // list that it fills.
        EXPECT_EQ(connection->FindAndOpen(&cutter), c.found);
        // Compares whole lists, so a missing, added, repeated or reordered search fails the row.
        EXPECT_EQ(*r.tried, c.tried);
    }
}

// The first connection fails on 1121 and succeeds on 112B, which must give variant 2. The second
// answers only to 111C and must give variant 0, although the cutter and its model are the same, so
// the variant comes from the identity found.
TEST(BrandConnections, TheCameoVariantFollowsTheIdentityThatAnswered)
{
    BrandCutter cutter({"SD", "CAMEO", "Portrait"});
    cutter.SetModelIndex(1);
    Recording<CQV_MivoUsb_Silhouette> c2;
    c2.present = {"printer 0B4D:112B"};
    ASSERT_TRUE(c2.FindAndOpen(&cutter));
    EXPECT_EQ(c2.GetCameoVariant(), 2);
    EXPECT_EQ(c2.tried, (std::vector<std::string>{"printer 0B4D:1121", "printer 0B4D:112B"}));
    // A new connection, so no variant or record is carried over from the first search.
    Recording<CQV_MivoUsb_Silhouette> common;
    common.present = {"printer 0B4D:111C"};
    ASSERT_TRUE(common.FindAndOpen(&cutter));
    EXPECT_EQ(common.GetCameoVariant(), 0);
}

// A log whose files (the time-stamped one too) the test reads back.
struct FolderLog {
    // Declared before the log on purpose: members are destroyed in reverse order, so the log goes
    // before its directory does.
    mivora_test::TempDir dir;
    CQV_LogFile log;
    FolderLog() { log.Open(CQV_Path((dir.path + "/cutter.log").c_str()), true); }
    // Joins the files in directory order, which the standard library leaves unspecified. Offsets
    // in the result therefore tell the order of writing only within a single file.
    std::string All() const
    {
        std::string text;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
            std::ifstream in(entry.path(), std::ios::binary);
            text += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return text;
    }
};

// This connection kind leads the brand to no search at all, yet the log must still show that the
// search began and that nothing was found.
TEST(BrandConnections, AFoisonWithNothingFoundLogsItsSearchAndEnd)
{
    FolderLog log;
    BrandCutter cutter({"Foison"});
    cutter.GetSettings()->m_nConnectionKind = QV_PORT_PARALLEL;
    Recording<CQV_MivoUsb_Foison> c;
    c.SetLog(&log.log);
    EXPECT_FALSE(c.FindAndOpen(&cutter));
    EXPECT_TRUE(c.tried.empty());
    const std::string text = log.All();
    const size_t find = text.find("FindDevice"), none = text.find("No Cutter Found"), end = text.find("End");
    ASSERT_NE(find, std::string::npos) << text;
    ASSERT_NE(none, std::string::npos) << text;
    ASSERT_NE(end, std::string::npos) << text;
    // Only the start and the failure are compared by position; for the end mark its presence is
    // enough.
    EXPECT_LT(find, none);
}

TEST(BrandConnections, ASetFoisonHostIsTheOnlyOneReached)
{
    BrandCutter cutter({"Foison"});
    cutter.GetSettings()->m_nConnectionKind = QV_PORT_TCP;
    // The host is set on the class, not on one connection, so a value left behind would reach
    // later Foison connections, such as the table's row with no host set. That is why it is set
    // again before the record is checked.
    CQV_MivoUsb_Foison::SetTcpHost("127.0.0.1");
    Recording<CQV_MivoUsb_Foison> c;
    EXPECT_FALSE(c.FindAndOpen(&cutter));
    CQV_MivoUsb_Foison::SetTcpHost("");
    // The list holds a single entry, so no other transport is tried after the failed host. The
    // test sets no port; 80 comes from the connection.
    EXPECT_EQ(c.tried, std::vector<std::string>{"TCP 127.0.0.1:80"});
}

// The two connections log to separate folders, so the silence of the first can be checked without
// lines from the second.
TEST(BrandConnections, AKniftyKnKForceLogsNothingAndAKartoByQueueSaysNotFoundTwice)
{
    FolderLog knkLog;
    BrandCutter knkCutter({"Force"});
    Recording<CQV_MivoUsb_KnkForce> knk;
    knk.SetLog(&knkLog.log);
    EXPECT_FALSE(knk.FindAndOpen(&knkCutter));
    EXPECT_EQ(knkLog.All(), "");

    FolderLog kartoLog;
    BrandCutter kartoCutter({"Karto"});
    kartoCutter.GetSettings()->m_nConnectionKind = QV_PORT_PRINTER;
    Recording<CQV_MivoUsb_DovrelKarto> karto;
    karto.SetLog(&kartoLog.log);
    EXPECT_FALSE(karto.FindAndOpen(&kartoCutter));
    const std::string text = kartoLog.All();
    const size_t first = text.find("Device not found: 0");
    ASSERT_NE(first, std::string::npos) << text;
    // Starts one character past the first match, so the same line is not counted twice.
    EXPECT_NE(text.find("Device not found: 0", first + 1), std::string::npos) << text;
}

// A stored path alone makes this search succeed, with no transport tried and nothing opened. The
// table's row of the same kind without a stored path expects false, so callers cannot take a true
// result to mean an open port.
TEST(BrandConnections, AKarto2WithAStoredUsbConnectionIsFoundButNotOpen)
{
    BrandCutter cutter({"Karto 2"});
    cutter.GetSettings()->m_nConnectionKind = QV_PORT_USB;
    cutter.GetSettings()->GetConnectionPort()->strPath.SetString("usb:1-2");
    Recording<CQV_MivoUsb_DovrelKarto2> c;
    EXPECT_TRUE(c.FindAndOpen(&cutter));
    EXPECT_FALSE(c.IsOpen());
    EXPECT_TRUE(c.tried.empty());
}

// A stored USB connection of the Karto is its serial line, held in the sub-device.
TEST(BrandConnections, AKartoWithAStoredUsbConnectionWritesThroughItsSerialLine)
{
    // Declared before the connection so that the terminal outlives it. The plain brand class is
    // used instead of a recording, because bytes must really pass through the serial transport.
    mivora_test::PseudoTerminal line;
    ASSERT_TRUE(line.IsReady());
    BrandCutter cutter({"Karto"});
    cutter.GetSettings()->m_nConnectionKind = QV_PORT_USB;
    cutter.GetSettings()->GetConnectionPort()->strPath.SetString(line.Path().c_str());
    CQV_MivoUsb_DovrelKarto karto;
    ASSERT_TRUE(karto.FindAndOpen(&cutter));
    ASSERT_NE(karto.GetSerialDevice(), nullptr);
    // Already open after the search; OpenPort then follows with the line settings before anything
    // is written.
    EXPECT_TRUE(karto.IsOpen());
    QV_SERIAL_SETTINGS settings;
    ASSERT_TRUE(karto.OpenPort(&settings));
    size_t written = 0;
    ASSERT_TRUE(karto.Write("!L;", 3, &written));
    // Zero-filled and larger than the three bytes expected, so the text is terminated for the
    // string comparison.
    char got[8] = {};
    EXPECT_EQ(read(line.Leader(), got, sizeof got), 3);
    EXPECT_STREQ(got, "!L;");
    EXPECT_TRUE(karto.Flush());
    EXPECT_TRUE(karto.Close());
    EXPECT_FALSE(karto.IsOpen());
    // After Close a flush must report failure rather than succeed with nothing to do.
    EXPECT_FALSE(karto.Flush());
}

// Ties the searched identities to the rules file: an identity added to the search list without a
// matching rule fails here.
TEST(BrandConnections, EveryIdentitySearchedIsInTheUdevRules)
{
    std::ifstream in(MivoraTestPath("resources/udev/70-mivora-cutters.rules"));
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string rules((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened also reads as empty, so this stops with one failure instead of
    // one for each identity.
    ASSERT_FALSE(rules.empty());
    for (const QV_USB_ID& id : Mivo_BrandSearchIdentities()) {
        char vendor[48], both[96];
        // Lower-case hex here, unlike Id, because the search in the rules text is case-sensitive:
        // vendor 0x0F0B is looked up as "0f0b".
        std::snprintf(vendor, sizeof vendor, "ATTRS{idVendor}==\"%04llx\"", static_cast<unsigned long long>(id.nVendor));
        // Vendor and product must stand next to each other in this order, separated by a comma and
        // one space; a rule laid out differently is not found.
        std::snprintf(both, sizeof both, "%s, ATTRS{idProduct}==\"%04llx\"", vendor,
                      static_cast<unsigned long long>(id.nProduct));
        // A product of 0 is any product of the vendor.
        const bool listed = id.nProduct == 0 ? rules.find(vendor) != std::string::npos
                                             : rules.find(both) != std::string::npos;
        EXPECT_TRUE(listed) << Id(id.nVendor, id.nProduct);
    }
}

} // namespace
