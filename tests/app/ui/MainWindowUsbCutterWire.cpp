// The speed and force set in the cut window of the running program reach a cutter on
// USB: a fake of the libusb calls takes the library's place in this program only and
// plays the cutter's USB bridge, keeping what its bulk endpoint received. The words of
// the KNK, Foison, KOALA, MyDigiDi and Janome dialects are read as they give them:
// "US<s>;VS<s>;" and "!FS<f>;" after their header; the CAMEO 3's GPGL words end in ETX,
// "FX<f>,0" and "!<s>,0", and its status queries (ESC 05) are answered ready. The
// Pazzles Vue's packets follow its greeting: two header bytes (length low, type << 3 |
// length high) and 16-bit words; speed is type 4 and force type 5, and the cutter
// answers the job's end with acknowledge (6) and end (4).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <deque>
#include <iterator>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "app/cutting/models/CQV_MivoCutter_Asc365.h"
#include "app/cutting/models/CQV_MivoCutter_BossKut.h"
#include "app/cutting/models/CQV_MivoCutter_Foison.h"
#include "app/cutting/models/CQV_MivoCutter_FoisonKoala.h"
#include "app/cutting/models/CQV_MivoCutter_Gcc.h"
#include "app/cutting/models/CQV_MivoCutter_GccICraft.h"
#include "app/cutting/models/CQV_MivoCutter_Graphtec.h"
#include "app/cutting/models/CQV_MivoCutter_Janome.h"
#include "app/cutting/models/CQV_MivoCutter_Knk.h"
#include "app/cutting/models/CQV_MivoCutter_MyDigiDi.h"
#include "app/cutting/models/CQV_MivoCutter_Pazzles.h"
#include "app/cutting/models/CQV_MivoCutter_PlotterGeneric.h"
#include "app/cutting/models/CQV_MivoCutter_Roland.h"
#include "app/cutting/models/CQV_MivoCutter_Seiki.h"
#include "app/cutting/models/CQV_MivoCutter_Silhouette.h"
#include "app/cutting/models/CQV_MivoCutter_SilhouetteTwoTool.h"
#include "app/cutting/models/CQV_MivoCutter_SilverBullet.h"
#include "app/cutting/models/CQV_MivoCutter_VinylExpress.h"
#include "tests/app/ui/SliderCutTest_p.h"
#include "tests/app/ui/StalledCancel_p.h"
#include "tests/app/ui/TwoToolTest_p.h"
#include "tests/support/ReceivedWhenQuiet.h"
#include "tests/toolkit/devices/FakeLibUsb_p.h"
#include "toolkit/devices/QV_DevicePort.h"

namespace main_window_usb_cutter_wire {

// The CH375 USB bridge of the Foison line (vendor 4348, product 5537) as the only device on the bus; the
// job's bytes are read once the cut is over.
class FakeUsbLine {
public:
    FakeUsbLine()
    {
        FakeUsbReset();
        FakeUsbDevice bridge;
        bridge.vendor = 0x4348;
        bridge.product = 0x5537;
        bridge.productName = "USB2.0-Print";
        // The bridge answers each 64-byte packet with XON before it takes the next.
        bridge.replies.assign(20000, std::string("\x11"));
        std::lock_guard<std::mutex> hold(g_Usb.lock);
        g_Usb.devices = {bridge};
    }
    // Another cutter in the bridge's place, with what it answers: the CAMEO 3 reads
    // without XON and answers its status queries; the Pazzles Vue acknowledges the job,
    // then ends it.
    void Become(uint16_t vendor, uint16_t product, const char* name, bool answersStatus,
                std::deque<std::string> replies)
    {
        std::lock_guard<std::mutex> hold(g_Usb.lock);
        FakeUsbDevice& d = g_Usb.devices[0];
        d.vendor = vendor;
        d.product = product;
        d.productName = name;
        d.answersStatus = answersStatus;
        d.replies = std::move(replies);
    }
    // When the cutter last took bytes, on any device of the bus.
    std::chrono::steady_clock::time_point LastReadAt() const
    {
        std::lock_guard<std::mutex> hold(g_Usb.lock);
        std::chrono::steady_clock::time_point last{};
        for (const FakeUsbDevice& d : g_Usb.devices)
            last = std::max(last, d.lastTaken);
        return last;
    }
    // Another device on the bus after the others, answering as the cutter does.
    void AddDevice(uint16_t vendor, uint16_t product)
    {
        std::lock_guard<std::mutex> hold(g_Usb.lock);
        FakeUsbDevice d = g_Usb.devices[0];
        d.vendor = vendor;
        d.product = product;
        d.received.clear();
        g_Usb.devices.push_back(d);
    }
    // What each device on the bus received, in bus order.
    std::vector<size_t> ReceivedCounts() const
    {
        std::lock_guard<std::mutex> hold(g_Usb.lock);
        std::vector<size_t> out;
        for (const FakeUsbDevice& d : g_Usb.devices)
            out.push_back(d.received.size());
        return out;
    }
    bool IsReady() const { return true; }
    // No path: the connection finds the cutter on the bus.
    const std::string& Path() const { return m_Path; }
    std::string Received() const
    {
        std::lock_guard<std::mutex> hold(g_Usb.lock);
        return g_Usb.devices.empty() ? std::string() : g_Usb.devices[0].received;
    }
    std::string ReceivedWhenQuiet() const
    {
        return mivora_test::ReceivedWhenQuiet([this] { return Received(); });
    }

    // The cutter takes that many bytes of the job, then no more (it jammed, or was
    // switched off with its USB side still powered); -1: it takes all.
    std::atomic<long>& m_nStopReadingAfter = g_Usb.stopTakingAfter;

private:
    std::string m_Path;
};

enum class Dialect { FOISON_HPGL, GPGL, PAZZLES };

// The packets after the 16-byte greeting, as (type, payload words).
struct PazzlesPacket {
    int type;
    std::vector<int> words;
};
std::vector<PazzlesPacket> PazzlesPackets(const std::string& bytes, std::string* greeting)
{
    std::vector<PazzlesPacket> out;
    *greeting = bytes.substr(0, 16);
    size_t at = 16;
    auto byte = [&](size_t i) { return static_cast<int>(static_cast<unsigned char>(bytes[i])); };
    while (at + 2 <= bytes.size()) {
        PazzlesPacket p;
        p.type = byte(at + 1) >> 3;
        const size_t length = static_cast<size_t>(byte(at) | ((byte(at + 1) & 3) << 8));
        at += 2;
        if (at + 2 * length > bytes.size())
            break;
        for (size_t w = 0; w < length; ++w)
            p.words.push_back(byte(at + 2 * w) | (byte(at + 2 * w + 1) << 8));
        at += 2 * length;
        out.push_back(p);
    }
    return out;
}

// The numbers of the ETX-ended GPGL words that start with the given letters and end in
// ",0": "FX12,0" gives 12.
std::vector<int> GpglValues(const std::string& bytes, const std::string& word)
{
    return mivora_test::Captured(bytes, std::string("(?:^|\x03)") + word + "([0-9]+),0\x03");
}

struct UsbCase {
    const char* name;
    CQV_MivoCutter* (*make)();
    int model;  // of the cutter's model list
    int speed, force;
    int mmPerStep;       // the speed's value on the wire per slider step
    const char* header;  // the job's first words
    Dialect dialect = Dialect::FOISON_HPGL;
    int gpglProduct = 0;     // the Silhouette's USB product id (vendor 0B4D)
    bool asksReady = false;  // a status query comes before the job's moves
};

template <typename Cutter>
CQV_MivoCutter* Make()
{
    return new Cutter();
}

class MainWindowUsbCutterWire : public mivora_test::SliderCutTestOn<FakeUsbLine>,
                                public ::testing::WithParamInterface<UsbCase> {};

TEST_P(MainWindowUsbCutterWire, SpeedAndForceOfTheWindowAreOnTheBulkEndpoint)
{
    const UsbCase& c = GetParam();
    CQV_MivoCutter* cutter = c.make();
    cutter->SetModelIndex(c.model);
    if (c.dialect == Dialect::GPGL)
        m_Line.Become(0x0B4D, static_cast<uint16_t>(c.gpglProduct), c.name, true, {});
    if (c.dialect == Dialect::PAZZLES)
        m_Line.Become(0x04D8, 0xF59A, "Pazzles Vue", false, {std::string("\x06"), std::string("\x04")});
    StartWithDesignAndCutter(cutter);
    CQV_MivoCutterSettings& s = *m_pCutter->GetSettings();
    s.m_nConnectionKind = QV_PORT_USB;
    mivora_test::Moved moved;
    m_ShotName = c.name;
    ASSERT_TRUE(CutWithSliders(c.speed, c.force, moved));
    EXPECT_TRUE(moved.speedOffered);
    EXPECT_TRUE(moved.forceOffered);
    EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : std::string());
    const std::string bytes = m_Line.ReceivedWhenQuiet();
    if (c.dialect == Dialect::PAZZLES) {
        std::string greeting;
        const std::vector<PazzlesPacket> packets = PazzlesPackets(bytes, &greeting);
        EXPECT_EQ(greeting, c.header);
        // Force, then speed, each one word whose low byte is the value.
        ASSERT_GE(packets.size(), 3u) << bytes.size() << " bytes";
        EXPECT_EQ(packets[0].type, 5);
        ASSERT_EQ(packets[0].words.size(), 1u);
        EXPECT_EQ(packets[0].words[0], c.force);
        EXPECT_EQ(packets[1].type, 4);
        ASSERT_EQ(packets[1].words.size(), 1u);
        EXPECT_EQ(packets[1].words[0], c.mmPerStep * c.speed);
        // The whole job came through to its end packet.
        EXPECT_EQ(packets.back().type, 7);
        EXPECT_TRUE(packets.back().words.empty());
    } else if (c.dialect == Dialect::GPGL) {
        const std::vector<int> fx = GpglValues(bytes, "FX"), sp = GpglValues(bytes, "!");
        ASSERT_FALSE(fx.empty()) << bytes;
        ASSERT_FALSE(sp.empty()) << bytes;
        EXPECT_EQ(fx.front(), c.force) << bytes;
        EXPECT_EQ(sp.front(), c.mmPerStep * c.speed) << bytes;
        // Asked whether the cutter was ready, and answered, it went on to the page's moves.
        if (c.asksReady)
            EXPECT_NE(bytes.find("\x1b\x05"), std::string::npos) << bytes;
        EXPECT_NE(bytes.find(c.header), std::string::npos) << bytes;
        EXPECT_NE(bytes.find("L0\x03M"), std::string::npos) << bytes;
    } else {
        const std::vector<int> us = mivora_test::Values(bytes, "US"), vs = mivora_test::Values(bytes, "VS"),
                               fs = mivora_test::Values(bytes, "!FS");
        ASSERT_FALSE(vs.empty()) << bytes;
        ASSERT_FALSE(fs.empty()) << bytes;
        EXPECT_EQ(vs.front(), c.mmPerStep * c.speed) << bytes;
        EXPECT_EQ(fs.front(), c.force) << bytes;
        ASSERT_FALSE(us.empty()) << bytes;
        EXPECT_EQ(us.front(), c.mmPerStep * c.speed) << bytes;
        EXPECT_EQ(bytes.rfind(c.header, 0), 0u) << bytes;
    }
    EXPECT_GE(FakeUsbCount("open"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Models, MainWindowUsbCutterWire,
                         ::testing::Values(
                             // The Foison line counts 50 mm/s a step; the Janome sends the step itself.
                             UsbCase{"KnkGrooveEOnUsb", Make<CQV_MivoCutter_Knk>, 0, 4, 120, 50, ";:H A L0 ECN U PA;"},
                             UsbCase{"KnkMaxxOnUsb", Make<CQV_MivoCutter_Knk>, 1, 7, 60, 50, ";:H A L0 ECN U PA;"},
                             UsbCase{"FoisonC12OnUsb", Make<CQV_MivoCutter_Foison>, 0, 5, 90, 50, ";:H A L0 ECN U PA;"},
                             UsbCase{"FoisonS24OnUsb", Make<CQV_MivoCutter_Foison>, 3, 12, 200, 50, ";:H A L0 ECN U PA;"},
                             UsbCase{"KoalaAutoMarkOnUsb", Make<CQV_MivoCutter_FoisonKoala>, 0, 6, 110, 50,
                                     ";:H A L0 ECN U P1;"},
                             UsbCase{"KoalaManualOnUsb", Make<CQV_MivoCutter_FoisonKoala>, 1, 9, 70, 50,
                                     ";:H A L0 ECN U P1;"},
                             UsbCase{"MyDigiDiOnUsb", Make<CQV_MivoCutter_MyDigiDi>, 0, 8, 130, 50, ";:H A L0 ECN U P1;"},
                             UsbCase{"JanomeOnUsb", Make<CQV_MivoCutter_Janome>, 0, 40, 100, 1, ";:H A L0 ECN U P1;"},
                             // Speed and force steps are the GPGL values themselves.
                             // The Silhouettes' cut areas tell their headers apart.
                             UsbCase{"SilhouetteCameo3OnUsb", Make<CQV_MivoCutter_SilhouetteCameo3>, 0, 6, 21, 1,
                                     "\x03TG2\x03" "FN0\x03", Dialect::GPGL, 0x112F, true},
                             UsbCase{"SilhouetteSdOnUsb", Make<CQV_MivoCutter_Silhouette>, 0, 4, 12, 1, "\\29,29\x03Z",
                                     Dialect::GPGL, 0x111C},
                             UsbCase{"SilhouetteCameoOnUsb", Make<CQV_MivoCutter_Silhouette>, 1, 8, 30, 1, "\\0,0\x03Z",
                                     Dialect::GPGL, 0x1121},
                             UsbCase{"SilhouettePortraitOnUsb", Make<CQV_MivoCutter_Silhouette>, 2, 3, 9, 1,
                                     "\\30,30\x03Z", Dialect::GPGL, 0x1123},
                             // The Portrait's and the CAMEO's own models and drivers.
                             UsbCase{"SilhouettePortraitModelOnUsb", Make<CQV_MivoCutter_SilhouettePortrait>, 2, 5, 14, 1,
                                     "FN0\x03" "FC18\x03TB50,0\x03\\30,0\x03Z", Dialect::GPGL, 0x1123},
                             UsbCase{"SilhouetteCameoModelOnUsb", Make<CQV_MivoCutter_SilhouetteCameo>, 1, 9, 27, 1,
                                     "\\0,0\x03Z", Dialect::GPGL, 0x1121},
                             UsbCase{"SilhouetteCurioOnUsb", Make<CQV_MivoCutter_SilhouetteCurio>, 0, 7, 25, 1,
                                     "\\29,29\x03Z", Dialect::GPGL, 0x112C},
                             UsbCase{"PazzlesVueOnUsb", Make<CQV_MivoCutter_PazzlesVue>, 0, 3, 27, 1, "IN;PZINSPV1.0;BJ",
                                     Dialect::PAZZLES}),
                         [](const ::testing::TestParamInfo<UsbCase>& i) { return std::string(i.param.name); });

} // namespace main_window_usb_cutter_wire

namespace main_window_usb_cutter_wire {

// The cutters the system sees as USB printers, reached through libusb by the identities
// their brand tries: the fake answers as that one device. Their words, as their drivers
// give them:
// - the GCC opening "IN;PA;SP0;" (the i-Craft's behind ESC ".R99:"), then with software
//   speed "VS<3 x speed>;FS<5 x force>;", the quality and blade offset words and "AB;";
// - HPGL speed words "US<s>;VS<s>;" and "!FS<f>;" (the Roland's opening "IN;US<s>;VS<s>;PA;"
//   has no force);
// - the Graphtec's GPGL "TC1,<10 x speed>", "TC29,0" and "TC3,<force>", each ended by ETX,
//   then "&100,100,100,^0,0,\0,0," and ETX-ended "M" and "D" moves, ended by ESC ".C10:L0";
// - the panel models, whose words carry no speed or force: pen moves behind their header.
enum class Words { GCC_OPENING, HPGL_SPEED, GRAPHTEC_TC, PANEL };

struct PrinterCase {
    const char* name;
    CQV_MivoCutter* (*make)();
    int model;  // of the cutter's model list; -1: as made
    uint16_t vendor, product;
    Words words;
    const char* header;  // the job's first bytes
    int speedFactor = 1, forceFactor = 1;
    bool sendsForce = true;
    // Its sliders show only once the user ticks "Use the speed and pressure set here".
    bool offeredBeforeTick = true;
};

// The Graphtec's GPGL behind its speed and force words, and the end of its job.
constexpr const char* kGraphtecAfterForce = "\x03TC29,0\x03TC3,";
constexpr const char* kGraphtecHeaderEnd = "&100,100,100,^0,0,\\0,0,";
// The Roland's job header: ESC "E", its language switch and the opening with speed.
constexpr const char* kRolandHeader = "\x1b" "E\x1b%-12345X@PJL ENTER LANGUAGE = CAMMGL3\n\x03;IN;US";
constexpr const char* kGraphtecTrailer = "\x1b.C10:L0\x03";

// The words of the GCC opening, each ended by ';', from "IN;PA;SP0;" up to "AB;".
std::vector<std::string> GccOpening(const std::string& bytes)
{
    std::vector<std::string> words;
    size_t at = bytes.find("IN;PA;SP0;");
    while (at != std::string::npos && at < bytes.size()) {
        const size_t end = bytes.find(';', at);
        if (end == std::string::npos)
            break;
        words.push_back(bytes.substr(at, end - at));
        if (words.back() == "AB")
            break;
        at = end + 1;
    }
    return words;
}

// The number of the first word that is `name` followed by digits only; -1 when none is.
int WordValue(const std::vector<std::string>& words, const std::string& name)
{
    for (const std::string& w : words)
        if (w.size() > name.size() && w.rfind(name, 0) == 0 &&
            w.find_first_not_of("0123456789", name.size()) == std::string::npos)
            return std::stoi(w.substr(name.size()));
    return -1;
}

// The values of the Graphtec's ETX-ended "TC<n>,<value>" words for one n.
std::vector<int> TcValues(const std::string& bytes, int n)
{
    std::vector<int> out;
    const std::string head = "TC" + std::to_string(n) + ",";
    for (const std::string& w : mivora_test::EtxWords(bytes))
        if (w.rfind(head, 0) == 0 && w.size() > head.size())
            out.push_back(std::stoi(w.substr(head.size())));
    return out;
}

// What the stream says of speed and force: the first value of each word (-1: none), and
// whether any speed or force word went at all.
struct SpeedWords {
    int speed = -1, upSpeed = -1, force = -1;
    bool anySpeedOrForce = false;
};
// Where the pen-down moves of the HPGL and DMPL dialects are: "PD<x>,<y>" or "D<x>,<y>",
// each after ';' or a blank.
const std::regex kPenDown("(?:^|[; ])P?D-?[0-9]+,-?[0-9]+");

SpeedWords ReadSpeedWords(Words words, const std::string& bytes)
{
    SpeedWords out;
    auto first = [](const std::vector<int>& v) { return v.empty() ? -1 : v.front(); };
    switch (words) {
    case Words::GCC_OPENING: {
        const std::vector<std::string> opening = GccOpening(bytes);
        out.speed = WordValue(opening, "VS");
        out.force = WordValue(opening, "FS");
        break;
    }
    case Words::HPGL_SPEED: {
        // The last "US<s>;VS<s>;" (with "!FS<f>;" where the dialect has force) before the
        // first pen-down move: the values the first cut path is cut with.
        std::smatch line;
        const std::string head =
            std::regex_search(bytes, line, kPenDown) ? bytes.substr(0, static_cast<size_t>(line.position(0))) : bytes;
        const std::regex pair("US([0-9]+);VS([0-9]+);(?:!FS([0-9]+);)?");
        for (auto it = std::sregex_iterator(head.begin(), head.end(), pair); it != std::sregex_iterator(); ++it) {
            out.upSpeed = std::stoi((*it)[1].str());
            out.speed = std::stoi((*it)[2].str());
            out.force = (*it)[3].matched ? std::stoi((*it)[3].str()) : -1;
        }
        break;
    }
    case Words::PANEL:
        out.speed = first(mivora_test::Values(bytes, "VS"));
        out.upSpeed = first(mivora_test::Values(bytes, "US"));
        out.force = first(mivora_test::Values(bytes, "!FS"));
        break;
    case Words::GRAPHTEC_TC:
        out.speed = first(TcValues(bytes, 1));
        out.force = first(TcValues(bytes, 3));
        break;
    }
    out.anySpeedOrForce = out.speed >= 0 || out.force >= 0 || out.upSpeed >= 0 ||
                          bytes.find("FS") != std::string::npos || bytes.find("TC1,") != std::string::npos;
    return out;
}

// How many pen-down moves the stream carries in its dialect.
size_t LineCount(Words words, const std::string& bytes)
{
    if (words == Words::GRAPHTEC_TC) {
        size_t n = 0;
        for (const std::string& w : mivora_test::EtxWords(bytes))
            n += w.size() > 1 && w[0] == 'D' && std::isdigit(static_cast<unsigned char>(w[1]));
        return n;
    }
    return static_cast<size_t>(
        std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), kPenDown), std::sregex_iterator()));
}

// The running program with the case's cutter as the only device on the bus, its
// connection set to USB.
class PrinterOnUsb : public mivora_test::SliderCutTestOn<FakeUsbLine> {
protected:
    void StartOnUsb(const PrinterCase& c)
    {
        CQV_MivoCutter* cutter = c.make();
        if (c.model >= 0)
            cutter->SetModelIndex(c.model);
        m_Line.Become(c.vendor, c.product, c.name, false, {});
        StartWithDesignAndCutter(cutter);
        m_pCutter->GetSettings()->m_nConnectionKind = QV_PORT_USB;
        m_ShotName = c.name;
    }
};

class MainWindowUsbPrinterWire : public PrinterOnUsb, public ::testing::WithParamInterface<PrinterCase> {};

TEST_P(MainWindowUsbPrinterWire, TheWindowsValuesAreTheWordsOnThePrinterEndpoint)
{
    const PrinterCase& c = GetParam();
    StartOnUsb(c);
    CQV_MivoCutterSettings& s = *m_pCutter->GetSettings();
    const bool sendsSpeed = c.words != Words::PANEL;
    m_TickOwnSpeed = sendsSpeed;
    mivora_test::Moved moved;
    // Two and three steps above the sliders' least: never a default value.
    ASSERT_TRUE(CutWithSliders(-2, -3, moved));
    EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : std::string());
    const std::string bytes = m_Line.ReceivedWhenQuiet();
    EXPECT_GE(FakeUsbCount("open"), 1u);
    EXPECT_EQ(bytes.rfind(c.header, 0), 0u) << mivora_test::ShownWithBars(bytes);
    EXPECT_GE(LineCount(c.words, bytes), 4u) << "the design's lines: " << mivora_test::ShownWithBars(bytes);
    if (c.words == Words::GRAPHTEC_TC) {
        EXPECT_NE(bytes.find(kGraphtecAfterForce), std::string::npos) << mivora_test::ShownWithBars(bytes);
        EXPECT_NE(bytes.find(kGraphtecHeaderEnd), std::string::npos) << mivora_test::ShownWithBars(bytes);
        EXPECT_NE(bytes.find(kGraphtecTrailer), std::string::npos) << mivora_test::ShownWithBars(bytes);
    }
    const SpeedWords words = ReadSpeedWords(c.words, bytes);
    if (!sendsSpeed) {
        EXPECT_FALSE(moved.speedOffered);
        EXPECT_FALSE(moved.forceOffered);
        EXPECT_FALSE(words.anySpeedOrForce) << bytes;
        return;
    }
    EXPECT_EQ(moved.offeredBeforeTick, c.offeredBeforeTick);
    EXPECT_EQ(moved.ticked, !c.offeredBeforeTick);
    ASSERT_TRUE(moved.speedOffered);
    EXPECT_EQ(moved.forceOffered, c.sendsForce);
    EXPECT_TRUE(s.m_bUseSoftwareSpeedForce);
    EXPECT_EQ(s.m_Tool0.m_nSpeed, m_pCutter->GetSpeedValue(moved.speed));
    EXPECT_EQ(words.speed, c.speedFactor * s.m_Tool0.m_nSpeed) << mivora_test::ShownWithBars(bytes);
    if (words.upSpeed >= 0)
        EXPECT_EQ(words.upSpeed, c.speedFactor * s.m_Tool0.m_nSpeed) << bytes;
    if (!c.sendsForce) {
        EXPECT_EQ(bytes.find("FS"), std::string::npos) << bytes;
        return;
    }
    EXPECT_EQ(s.m_Tool0.m_nPressure, m_pCutter->GetForceValue(moved.force));
    EXPECT_EQ(words.force, c.forceFactor * s.m_Tool0.m_nPressure) << mivora_test::ShownWithBars(bytes);
}

template <typename Brand>
CQV_MivoCutter* MakeBrand()
{
    return new Brand();
}

INSTANTIATE_TEST_SUITE_P(
    Models, MainWindowUsbPrinterWire,
    ::testing::Values(
        // The Graphtec CE-6000's own two ids; its GPGL carries ten times the speed.
        PrinterCase{"GraphtecCe6000OnUsb", MakeBrand<CQV_MivoCutter_Graphtec>, 5, 0x0B4D, 0x1122, Words::GRAPHTEC_TC,
                    "TC1,", 10, 1, true, false},
        PrinterCase{"GraphtecCe6000SecondIdOnUsb", MakeBrand<CQV_MivoCutter_Graphtec>, 5, 0x0B4D, 0x1130,
                    Words::GRAPHTEC_TC, "TC1,", 10, 1, true, false},
        // The GCC i-Craft's two ids, its select sequence ahead of the GCC opening.
        PrinterCase{"GccICraftOnUsb", MakeBrand<CQV_MivoCutter_GccICraft>, -1, 0x0F0B, 0x8019, Words::GCC_OPENING,
                    "\x1b.R99:IN;PA;SP0;", 3, 5},
        PrinterCase{"GccICraftSecondIdOnUsb", MakeBrand<CQV_MivoCutter_GccICraft>, -1, 0x0F0B, 0x8101,
                    Words::GCC_OPENING, "\x1b.R99:IN;PA;SP0;", 3, 5},
        // The Seiki's three printer ids (the FTDI serial line between them is not here).
        PrinterCase{"SeikiOnUsb", MakeBrand<CQV_MivoCutter_Seiki>, -1, 0x043D, 0x01A4, Words::PANEL, ";:H A L0 ECN U "},
        PrinterCase{"SeikiSecondPrinterOnUsb", MakeBrand<CQV_MivoCutter_Seiki>, -1, 0x7447, 0x5419, Words::PANEL,
                    ";:H A L0 ECN U "},
        PrinterCase{"SeikiLastPrinterOnUsb", MakeBrand<CQV_MivoCutter_Seiki>, -1, 0x1A86, 0x7523, Words::PANEL,
                    ";:H A L0 ECN U "},
        // The GCC models: the Jaguar V's own id, the Puma III's third one, the common pair.
        PrinterCase{"GccJaguarVOnUsb", MakeBrand<CQV_MivoCutter_Gcc>, 14, 0x0F0B, 0x801F, Words::GCC_OPENING,
                    "IN;PA;SP0;", 3, 5},
        PrinterCase{"GccPumaIIIOnUsb", MakeBrand<CQV_MivoCutter_Gcc>, 16, 0x04B8, 0x0007, Words::GCC_OPENING,
                    "IN;PA;SP0;", 3, 5},
        PrinterCase{"GccCommonIdOnUsb", MakeBrand<CQV_MivoCutter_Gcc>, 0, 0x0F0B, 0x0003, Words::GCC_OPENING,
                    "IN;PA;SP0;", 3, 5},
        // The Roland list: its own vendor, then the serial bridges; speed only.
        PrinterCase{"RolandCxOnUsb", MakeBrand<CQV_MivoCutter_Roland>, 0, 0x0B75, 0x017D, Words::HPGL_SPEED,
                    kRolandHeader, 1, 1, false, false},
        PrinterCase{"RolandOnBridgeUsb", MakeBrand<CQV_MivoCutter_Roland>, 0, 0x067B, 0x2305, Words::HPGL_SPEED,
                    kRolandHeader, 1, 1, false, false},
        // The Silver Bullet Platinum Pro's printer id; speed and force before each cut path.
        PrinterCase{"SilverBulletPlatinumProOnUsb", MakeBrand<CQV_MivoCutter_SilverBullet>, 1, 0x0483, 0x5750,
                    Words::HPGL_SPEED, "IN;PA;"},
        // The generic plotter's shared probe, after its FTDI serial line.
        PrinterCase{"PlotterGenericOnUsb", MakeBrand<CQV_MivoCutter_PlotterGeneric>, 0, 0x7447, 0x5419,
                    Words::HPGL_SPEED, "IN;"},
        // Panel models: the Gazelle, the Vinyl Express list's first and last, the ASC365.
        PrinterCase{"BossKutGazelleOnUsb", MakeBrand<CQV_MivoCutter_BossKut>, -1, 0x4348, 0x5584, Words::PANEL,
                    "IN;LT;SP1;\r\n"},
        PrinterCase{"VinylExpressOnUsb", MakeBrand<CQV_MivoCutter_VinylExpress>, 0, 0x0B4D, 0x1112, Words::PANEL, ""},
        PrinterCase{"VinylExpressLastIdOnUsb", MakeBrand<CQV_MivoCutter_VinylExpress>, 0, 0x03F0, 0x3817,
                    Words::PANEL, ""},
        PrinterCase{"Asc365OnUsb", MakeBrand<CQV_MivoCutter_Asc365>, -1, 0x1A86, 0x7523, Words::PANEL,
                    ";:H A L0 ECN U "}),
    [](const ::testing::TestParamInfo<PrinterCase>& i) { return std::string(i.param.name); });

// The two-tool cutters on USB: each carriage's speed and force as the user set them in
// the cut window follow that carriage's tool change on the bulk endpoint.
struct TwoToolUsbCase {
    mivora_test::TwoToolSliders cut;
    CQV_MivoCutter* (*make)();
    uint16_t product;  // of vendor 0B4D
};

class MainWindowUsbTwoToolWire : public mivora_test::TwoToolTest<FakeUsbLine>,
                                 public ::testing::WithParamInterface<TwoToolUsbCase> {};

TEST_P(MainWindowUsbTwoToolWire, EachToolsSpeedAndForceFollowItsToolChange)
{
    const TwoToolUsbCase& c = GetParam();
    m_Line.Become(0x0B4D, c.product, c.cut.shotName, true, {});
    ASSERT_NO_FATAL_FAILURE(StartWithTwoTools(c.make()));
    m_pCutter->GetSettings()->m_nConnectionKind = QV_PORT_USB;
    mivora_test::TwoToolShown shown;
    ASSERT_TRUE(CutWithEachToolsSliders(c.cut, shown));
    EXPECT_EQ(shown.tools, (std::vector<std::string>{"1 (red)", "2 (blue)"}));
    EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : std::string());
    const std::string bytes = m_Line.ReceivedWhenQuiet();
    ExpectEachToolsWords(c.cut, bytes);
    EXPECT_GE(FakeUsbCount("open"), 1u);
    // The change to the second carriage: "J2", the first carriage's holder word ("FC0" for
    // a pen, else "FC18"), the second's force and speed, then its own holder word.
    CQV_MivoCutterSettings& s = *m_pCutter->GetSettings();
    auto holderWord = [&](int tool) {
        return s.GetToolData(tool)->m_nHolder == QV_HOLDER_PEN ? std::string("FC0") : std::string("FC18");
    };
    const std::vector<std::string> words = mivora_test::EtxWords(bytes);
    const auto change = std::find(words.begin(), words.end(), "J2");
    ASSERT_GE(std::distance(change, words.end()), 5) << mivora_test::ShownWithBars(bytes);
    EXPECT_EQ(std::vector<std::string>(change + 1, change + 5),
              (std::vector<std::string>{holderWord(0), "FX" + std::to_string(c.cut.force[1]) + ",0",
                                        "!" + std::to_string(c.cut.speed[1]) + ",0", holderWord(1)}));
}

INSTANTIATE_TEST_SUITE_P(Models, MainWindowUsbTwoToolWire,
                         ::testing::Values(TwoToolUsbCase{{"SilhouetteCameo3OnUsb", {4, 9}, {14, 27}},
                                                          MakeBrand<CQV_MivoCutter_SilhouetteCameo3>, 0x112F},
                                           TwoToolUsbCase{{"SilhouetteCurioOnUsb", {6, 3}, {22, 8}},
                                                          MakeBrand<CQV_MivoCutter_SilhouetteCurio>, 0x112C},
                                           // The Curio's second id.
                                           TwoToolUsbCase{{"SilhouetteCurioSecondIdOnUsb", {5, 2}, {18, 4}},
                                                          MakeBrand<CQV_MivoCutter_SilhouetteCurio>, 0x112F}),
                         [](const ::testing::TestParamInfo<TwoToolUsbCase>& i) {
                             return std::string(i.param.cut.shotName);
                         });

} // namespace main_window_usb_cutter_wire

namespace main_window_usb_cutter_wire {

// Several of a brand's identities on the bus at once: the job goes to the one the brand
// tries first, whatever the bus order (the model's own ids before the brand's common
// ones; the GCC Puma III's third id before the common pair; the Jaguar V's second id
// is the Jaguar IV's product, never 001F).
struct IdOrderCase {
    const char* name;
    CQV_MivoCutter* (*make)();
    int model;
    std::vector<std::pair<uint16_t, uint16_t>> bus;  // vendor, product in bus order
    size_t chosen;                                   // of the bus
};

class MainWindowUsbIdOrder : public mivora_test::SliderCutTestOn<FakeUsbLine>,
                             public ::testing::WithParamInterface<IdOrderCase> {};

TEST_P(MainWindowUsbIdOrder, TheJobGoesToTheIdTheBrandTriesFirst)
{
    const IdOrderCase& c = GetParam();
    CQV_MivoCutter* cutter = c.make();
    if (c.model >= 0)
        cutter->SetModelIndex(c.model);
    // Every device answers the GPGL status query, which the HPGL streams never send.
    m_Line.Become(c.bus[0].first, c.bus[0].second, c.name, true, {});
    for (size_t i = 1; i < c.bus.size(); ++i)
        m_Line.AddDevice(c.bus[i].first, c.bus[i].second);
    StartWithDesignAndCutter(cutter);
    m_pCutter->GetSettings()->m_nConnectionKind = QV_PORT_USB;
    mivora_test::Moved moved;
    m_ShotName = c.name;
    ASSERT_TRUE(CutWithSliders(-2, -3, moved));
    EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : std::string());
    m_Line.ReceivedWhenQuiet();
    const std::vector<size_t> counts = m_Line.ReceivedCounts();
    ASSERT_EQ(counts.size(), c.bus.size());
    for (size_t i = 0; i < counts.size(); ++i) {
        SCOPED_TRACE(i);
        if (i == c.chosen)
            EXPECT_GT(counts[i], 100u);
        else
            EXPECT_EQ(counts[i], 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Models, MainWindowUsbIdOrder,
    ::testing::Values(
        IdOrderCase{"GraphtecCe6000OwnIdBeforeTheVendor", MakeBrand<CQV_MivoCutter_Graphtec>, 5,
                    {{0x0B4D, 0x1119}, {0x0B4D, 0x1130}}, 1},
        IdOrderCase{"GccPumaIIIThirdIdBeforeTheCommonPair", MakeBrand<CQV_MivoCutter_Gcc>, 16,
                    {{0x0F0B, 0x8003}, {0x04B8, 0x0007}}, 1},
        IdOrderCase{"GccJaguarVTakesTheJaguarIVProduct", MakeBrand<CQV_MivoCutter_Gcc>, 14,
                    {{0x0F0B, 0x001F}, {0x0F0B, 0x000B}}, 1},
        IdOrderCase{"SeikiFirstPrinterBeforeTheSecond", MakeBrand<CQV_MivoCutter_Seiki>, -1,
                    {{0x7447, 0x5419}, {0x043D, 0x01A4}}, 1},
        IdOrderCase{"GccICraftFirstIdBeforeTheSecond", MakeBrand<CQV_MivoCutter_GccICraft>, -1,
                    {{0x0F0B, 0x8101}, {0x0F0B, 0x8019}}, 1},
        IdOrderCase{"CurioOwnIdBeforeTheCameo3s", MakeBrand<CQV_MivoCutter_SilhouetteCurio>, -1,
                    {{0x0B4D, 0x112F}, {0x0B4D, 0x112C}}, 1}),
    [](const ::testing::TestParamInfo<IdOrderCase>& i) { return std::string(i.param.name); });

} // namespace main_window_usb_cutter_wire

namespace main_window_usb_cutter_wire {

// Printer-class cutters that stop taking bytes after the first 300 of the job (jammed,
// or switched off with their USB side still powered), one of each driver's write loop.
const PrinterCase kStoppingPrinters[] = {
    {"GccICraftOnUsb", MakeBrand<CQV_MivoCutter_GccICraft>, -1, 0x0F0B, 0x8019, Words::GCC_OPENING, "", 3, 5},
    {"GraphtecCe6000OnUsb", MakeBrand<CQV_MivoCutter_Graphtec>, 5, 0x0B4D, 0x1122, Words::GRAPHTEC_TC, "", 10, 1, true,
     false},
    {"SeikiOnUsb", MakeBrand<CQV_MivoCutter_Seiki>, -1, 0x043D, 0x01A4, Words::PANEL, ""},
    {"RolandCxOnUsb", MakeBrand<CQV_MivoCutter_Roland>, 0, 0x0B75, 0x017D, Words::HPGL_SPEED, "", 1, 1, false, false},
    {"SilverBulletPlatinumProOnUsb", MakeBrand<CQV_MivoCutter_SilverBullet>, 1, 0x0483, 0x5750, Words::HPGL_SPEED, ""},
    {"BossKutGazelleOnUsb", MakeBrand<CQV_MivoCutter_BossKut>, -1, 0x4348, 0x5584, Words::PANEL, ""},
};
constexpr long kStopsAfter = 300;

// Left alone, the cut ends once the transfer's wait runs out and the user is told in
// words that the cut did not reach the cutter whole, never that it went out.
class MainWindowUsbPrinterStops : public PrinterOnUsb, public ::testing::WithParamInterface<PrinterCase> {};

TEST_P(MainWindowUsbPrinterStops, TheUserIsToldTheCutDidNotGoThrough)
{
    StartOnUsb(GetParam());
    m_Line.m_nStopReadingAfter = kStopsAfter;
    mivora_test::Moved moved;
    m_ShotName += "Stops";
    ASSERT_TRUE(CutWithSliders(-2, -3, moved));
    EXPECT_EQ(m_Line.Received().size(), static_cast<size_t>(kStopsAfter));
    ASSERT_EQ(m_Boxes.GetCount(), 1u) << "a cut that stopped part way was not told once";
    EXPECT_EQ(m_Boxes.GetShown()[0].text, "The connection to the cutter was lost while the cut was being sent. "
                                          "Check the cable or the connection and cut again.");
}

INSTANTIATE_TEST_SUITE_P(Models, MainWindowUsbPrinterStops, ::testing::ValuesIn(kStoppingPrinters),
                         [](const ::testing::TestParamInfo<PrinterCase>& i) { return std::string(i.param.name); });

// The user presses Cancel in the progress window once the bulk endpoint has been still a
// moment: the send ends at once and says it was cancelled, not that the connection was
// lost.
class MainWindowUsbPrinterCancel : public PrinterOnUsb, public ::testing::WithParamInterface<PrinterCase> {};

TEST_P(MainWindowUsbPrinterCancel, CancelEndsTheStalledSendAndSaysSo)
{
    StartOnUsb(GetParam());
    const mivora_test::StalledCancel cancel =
        mivora_test::CutAndCancelOnceStalled(*m_pWorkspace, m_Line, kStopsAfter);
    mivora_test::ExpectToldCancelledInTime(cancel, m_Boxes);
    EXPECT_EQ(m_Line.Received().size(), static_cast<size_t>(kStopsAfter));
}

INSTANTIATE_TEST_SUITE_P(Models, MainWindowUsbPrinterCancel, ::testing::ValuesIn(kStoppingPrinters),
                         [](const ::testing::TestParamInfo<PrinterCase>& i) { return std::string(i.param.name); });

} // namespace main_window_usb_cutter_wire
