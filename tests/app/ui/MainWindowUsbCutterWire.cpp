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

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "app/cutting/models/CQV_MivoCutter_Foison.h"
#include "app/cutting/models/CQV_MivoCutter_FoisonKoala.h"
#include "app/cutting/models/CQV_MivoCutter_Janome.h"
#include "app/cutting/models/CQV_MivoCutter_Knk.h"
#include "app/cutting/models/CQV_MivoCutter_MyDigiDi.h"
#include "app/cutting/models/CQV_MivoCutter_Pazzles.h"
#include "app/cutting/models/CQV_MivoCutter_Silhouette.h"
#include "app/cutting/models/CQV_MivoCutter_SilhouetteTwoTool.h"
#include "tests/app/ui/SliderCutTest_p.h"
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
