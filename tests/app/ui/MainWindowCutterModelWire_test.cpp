// The speed and force set in the cut window of the running program are the values the
// cutter gets: for each KNK model that sends them and the Janome, Cutter > Cut... in the
// real main window, the sliders moved as the user does, Cut, and the stream read back
// from the fake cutter on a pseudo-terminal. The stream is read by the words of the
// dialect: "US<up speed>;VS<speed>;" and "!FS<force>;". The models that take their
// speed and force from their own panel send none of these words.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QImage>
#include <QSlider>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "app/cutting/models/CQV_MivoCutter_BlackCat.h"
#include "app/cutting/models/CQV_MivoCutter_BossKut.h"
#include "app/cutting/models/CQV_MivoCutter_Foison.h"
#include "app/cutting/models/CQV_MivoCutter_Gcc.h"
#include "app/cutting/models/CQV_MivoCutter_GccICraft.h"
#include "app/cutting/models/CQV_MivoCutter_GerCutter.h"
#include "app/cutting/models/CQV_MivoCutter_Hesket.h"
#include "app/cutting/models/CQV_MivoCutter_Janome.h"
#include "app/cutting/models/CQV_MivoCutter_Katana.h"
#include "app/cutting/models/CQV_MivoCutter_Graphtec.h"
#include "app/cutting/models/CQV_MivoCutter_MyDigiDi.h"
#include "app/cutting/models/CQV_MivoCutter_Pazzles.h"
#include "app/cutting/models/CQV_MivoCutter_PlotterGeneric.h"
#include "app/cutting/models/CQV_MivoCutter_Rabbit.h"
#include "app/cutting/models/CQV_MivoCutter_Ramtin.h"
#include "app/cutting/models/CQV_MivoCutter_Redsail.h"
#include "app/cutting/models/CQV_MivoCutter_Rheinstern.h"
#include "app/cutting/models/CQV_MivoCutter_Seiki.h"
#include "app/cutting/models/CQV_MivoCutter_Roland.h"
#include "app/cutting/models/CQV_MivoCutter_Silhouette.h"
#include "app/cutting/models/CQV_MivoCutter_SilverBullet.h"
#include "app/cutting/models/CQV_MivoCutter_Xyron.h"
#include "app/cutting/models/CQV_MivoCutter_Knk.h"
#include "app/cutting/models/CQV_MivoCutter_MasterVinylCutter.h"
#include "app/cutting/models/CQV_MivoCutter_VinylExpress.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "tests/app/ui/CutThroughWindow_p.h"
#include "tests/app/ui/CutterOnLineTest_p.h"
#include "tests/app/ui/SliderCutTest_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/NetworkCutterLine_p.h"
#include "tests/support/PythonPtyFake.h"
#include "tests/support/ReceivedWhenQuiet.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

using mivora_test::PumpUntil;
using mivora_test::VisibleCutWindow;
using mivora_test::WindowSteps;

namespace main_window_cutter_model_wire {

using mivora_test::Captured;
using mivora_test::Values;

// The speed value of a window setting and the text the window shows for it, by the
// families' table: the KNK MaxxAir s up to 9 and 5s - 40 above, the other KNK models
// 50s, the Zing and Zing Air showing the setting itself, the others "<value>mm/s";
// the Janome sends and shows the setting.
enum Family { kKnkMaxxAir, kKnkZing, kKnkOther, kJanome };
int SpeedValue(Family f, int s)
{
    switch (f) {
    case kKnkMaxxAir: return s <= 9 ? s : 5 * s - 40;
    case kKnkZing:
    case kKnkOther: return 50 * s;
    case kJanome: return s;
    }
    return s;
}
std::string SpeedShown(Family f, int s)
{
    return f == kKnkZing || f == kJanome ? std::to_string(s) : std::to_string(SpeedValue(f, s)) + "mm/s";
}

struct Case {
    const char* name;
    CQV_MivoCutter* (*make)();
    Family family;
    int speed, force;  // moved to in the window
};

using mivora_test::Moved;
using SliderCutTest = mivora_test::SliderCutTestOn<FakeKartoCutter>;
using mivora_test::SliderCutTestOn;

class MainWindowCutterModelWire : public SliderCutTest, public ::testing::WithParamInterface<Case> {};

// A new cutter of that brand at that model (-1: the brand's first).
template <typename Brand, int Model = -1>
CQV_MivoCutter* Make()
{
    auto* c = new Brand();
    if (Model >= 0)
        c->SetModelIndex(Model);
    return c;
}
template <int Model>
CQV_MivoCutter* Knk()
{
    return Make<CQV_MivoCutter_Knk, Model>();
}
CQV_MivoCutter* Janome() { return Make<CQV_MivoCutter_Janome>(); }

TEST_P(MainWindowCutterModelWire, SpeedAndForceOfTheWindowAreOnTheWire)
{
    const Case& c = GetParam();
    StartWithDesignAndCutter(c.make());
    CQV_MivoCutterSettings& s = *m_pCutter->GetSettings();
    ASSERT_TRUE(s.m_bUseSoftwareSpeedForce) << "the model sends its speed and force";
    Moved moved;
    ASSERT_TRUE(CutWithSliders(c.speed, c.force, moved));
    EXPECT_EQ(moved.speed, c.speed);
    EXPECT_EQ(moved.force, c.force);
    EXPECT_EQ(moved.speedText, SpeedShown(c.family, c.speed));
    EXPECT_EQ(moved.forceText, std::to_string(c.force));
    const int value = SpeedValue(c.family, c.speed);
    const std::string bytes = m_Line.ReceivedWhenQuiet();
    const std::vector<int> us = Values(bytes, "US"), vs = Values(bytes, "VS"), fs = Values(bytes, "!FS");
    ASSERT_FALSE(vs.empty()) << bytes;
    ASSERT_FALSE(fs.empty()) << bytes;
    EXPECT_EQ(vs.front(), value) << bytes;
    EXPECT_EQ(fs.front(), c.force) << bytes;
    if (!us.empty())
        EXPECT_EQ(us.front(), value) << bytes;
    // What the window set is what the settings keep for the next cut.
    EXPECT_EQ(s.m_Tool0.m_nSpeed, value);
    EXPECT_EQ(s.m_Tool0.m_nPressure, c.force);
}

INSTANTIATE_TEST_SUITE_P(Models, MainWindowCutterModelWire,
                         ::testing::Values(Case{"KnkGrooveE", Knk<0>, kKnkOther, 3, 70},
                                           Case{"KnkMaxx", Knk<1>, kKnkOther, 5, 95},
                                           Case{"KnkMaxxAir", Knk<2>, kKnkMaxxAir, 40, 60},
                                           Case{"KnkMaxxAirSlow", Knk<2>, kKnkMaxxAir, 6, 30},
                                           Case{"KnkZing", Knk<4>, kKnkZing, 7, 110},
                                           Case{"KnkZingAir", Knk<5>, kKnkZing, 12, 45},
                                           Case{"Janome", Janome, kJanome, 30, 80}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// The models whose dialect has no speed or force word: the KNK XL, the Vinyl Express
// series and the Master Vinyl Cutter take both from the cutter's own panel, as does the
// Ger cutter, whose record leaves software speed off. None of their windows offers the
// sliders (the KNK XL's leaves out the rows the other KNK models show); what they are
// moved to is kept for the next cut, but the cut carries the design and no speed or
// force word. The Rabbit's header would carry them, but only when its record's own
// switch is on, which it leaves off and its window, without sliders, does not change.
struct PanelCase {
    const char* name;
    CQV_MivoCutter* (*make)();
    const char* line;  // the dialect's pen-down word
    // Whether the window offers speed and pressure sliders at all: never here.
    bool offered;
    bool material = true;  // the window has a material section that stores the pressure
};

class MainWindowPanelSpeedModels : public SliderCutTest, public ::testing::WithParamInterface<PanelCase> {};

template <int Model>
CQV_MivoCutter* VinylExpress()
{
    return Make<CQV_MivoCutter_VinylExpress, Model>();
}

TEST_P(MainWindowPanelSpeedModels, NoSpeedOrForceWordGoesOnTheWire)
{
    const PanelCase& c = GetParam();
    StartWithDesignAndCutter(c.make());
    CQV_MivoCutterSettings& s = *m_pCutter->GetSettings();
    const int64_t pressureBefore = s.m_Tool0.m_nPressure;
    Moved moved;
    m_ShotName = c.name;
    ASSERT_TRUE(CutWithSliders(-1, -2, moved));
    EXPECT_EQ(moved.speedOffered, c.offered);
    EXPECT_EQ(moved.forceOffered, c.offered);
    const std::string bytes = m_Line.ReceivedWhenQuiet();
    EXPECT_NE(bytes.find(c.line), std::string::npos) << bytes;
    EXPECT_TRUE(Values(bytes, "VS").empty()) << bytes;
    EXPECT_TRUE(Values(bytes, "US").empty()) << bytes;
    EXPECT_EQ(bytes.find("FS"), std::string::npos) << bytes;
    EXPECT_EQ(s.m_Tool0.m_nPressure, c.material ? moved.force : pressureBefore);
}

INSTANTIATE_TEST_SUITE_P(Models, MainWindowPanelSpeedModels,
                         ::testing::Values(PanelCase{"KnkXl", Knk<3>, "PD", false},
                                           PanelCase{"VinylExpressLynx", VinylExpress<0>, "PD", false},
                                           PanelCase{"VinylExpressQ", VinylExpress<1>, "PD", false},
                                           PanelCase{"VinylExpressQE", VinylExpress<2>, "PD", false},
                                           PanelCase{"VinylExpressR", VinylExpress<3>, "PD", false},
                                           PanelCase{"MasterVinylCutter", Make<CQV_MivoCutter_MasterVinylCutter>, "PD",
                                                     false},
                                           PanelCase{"GerCutter", Make<CQV_MivoCutter_GerCutter>, "PD", false},
                                           // The DMPL chain: "D<x>,<y>" then ",<x>,<y>".
                                           PanelCase{"RabbitHxG", Make<CQV_MivoCutter_Rabbit, 0>, "D", false},
                                           PanelCase{"RabbitHxN", Make<CQV_MivoCutter_Rabbit, 1>, "D", false},
                                           // Plain HPGL without speed or force words. The
                                           // Ramtin's window has no material section at all,
                                           // so the pressure it keeps is left as it was.
                                           PanelCase{"Redsail", Make<CQV_MivoCutter_Redsail>, "PD", false},
                                           PanelCase{"Rheinstern", Make<CQV_MivoCutter_Rheinstern>, "PD", false},
                                           PanelCase{"Seiki", Make<CQV_MivoCutter_Seiki>, "PD", false},
                                           PanelCase{"Ramtin", Make<CQV_MivoCutter_Ramtin>, "PD", false, false},
                                           PanelCase{"BossKut", Make<CQV_MivoCutter_BossKut>, "PD", false}),
                         [](const ::testing::TestParamInfo<PanelCase>& i) { return std::string(i.param.name); });

// The KNK models share one window: choosing the XL in its model list leaves out the
// speed and pressure rows, choosing the Zing brings them back, and the Zing's cut
// carries what its sliders were moved to.
class MainWindowKnkModelSwitch : public SliderCutTest {};

TEST_F(MainWindowKnkModelSwitch, TheRowsFollowTheModelChosenInTheWindow)
{
    StartWithDesignAndCutter(Knk<0>());
    // Each model keeps its own connection: the XL's and the Zing's go to the fake too.
    for (int model : {3, 4}) {
        m_pCutter->SetModelIndex(model);
        mivora_test::UsePenOnSerialLine(*m_pCutter, m_Line.Path());
        mivora_test::UseStandardBlade(*m_pCutter->GetSettings());
    }
    m_pCutter->SetModelIndex(0);
    bool xlOffered = true, zingOffered = false;
    WindowSteps steps;
    steps.Add("cut window", VisibleCutWindow, [&](QWidget* w) {
        auto* models = w->findChild<QComboBox*>("mMod");
        ASSERT_NE(models, nullptr);
        auto choose = [&](const char* name) {
            const int row = models->findText(name);
            ASSERT_GE(row, 0) << name;
            models->setCurrentIndex(row);
            emit models->activated(row);
            QApplication::processEvents();
        };
        auto* speed = w->findChild<QSlider*>("slSp");
        auto* force = w->findChild<QSlider*>("slPr");
        ASSERT_NE(speed, nullptr);
        ASSERT_NE(force, nullptr);
        choose("XL");
        xlOffered = speed->isVisible() || force->isVisible();
        choose("Zing");
        zingOffered = speed->isVisible() && speed->isEnabled() && force->isVisible() && force->isEnabled();
        speed->setValue(8);
        force->setValue(77);
        QApplication::processEvents();
        mivora_test::ClickShown(w, "bCut");
    });
    ASSERT_TRUE(CutThroughTheMenu(steps));
    EXPECT_FALSE(xlOffered);
    EXPECT_TRUE(zingOffered);
    EXPECT_EQ(m_pCutter->GetModelIndex(), 4);
    const std::string bytes = m_Line.ReceivedWhenQuiet();
    EXPECT_NE(bytes.find("ZG;PN1;PA;SLF;"), std::string::npos) << bytes;
    const std::vector<int> vs = Values(bytes, "VS"), fs = Values(bytes, "!FS");
    ASSERT_FALSE(vs.empty()) << bytes;
    ASSERT_FALSE(fs.empty()) << bytes;
    EXPECT_EQ(vs.front(), SpeedValue(kKnkZing, 8)) << bytes;
    EXPECT_EQ(fs.front(), 77) << bytes;
}

} // namespace main_window_cutter_model_wire

namespace main_window_cutter_model_wire {

// Further brands of the catalogue whose dialect carries speed and force: the sliders
// moved in the real cut window, and the words decoded from the bytes are the values the
// window stored for the tool, times the dialect's factor (the GCC sends three times the
// speed and five times the force as "VS<n>;FS<n>;", most others "VS<n>;" and "!FS<n>;";
// the Roland sends no force, the Pazzles binary packets, the Graphtec GPGL "TC" words).
// The speed values a dialect's stream carries, in order.
using SpeedWords = std::vector<int> (*)(const std::string&);
std::vector<int> VsWords(const std::string& bytes) { return Values(bytes, "VS"); }
// The Roland STIKA writes its speed in tenths: "VS2.5;" is 25.
std::vector<int> TenthsVsWords(const std::string& bytes)
{
    std::vector<int> out;
    const std::regex re("(?:^|;)VS([0-9]+)\\.([0-9]);");
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back(10 * std::stoi((*it)[1].str()) + std::stoi((*it)[2].str()));
    return out;
}

// The Pazzles packets after the 16-byte greeting "IN;PZINSPV1.0;BJ": a header of the
// payload's word count (low byte, then type << 3 with the count's top two bits) and
// little-endian words; speed is type 4 and force type 5, the value in the low byte.
std::vector<int> PazzlesPackets(const std::string& bytes, int type)
{
    std::vector<int> out;
    const std::string greeting = "IN;PZINSPV1.0;BJ";
    size_t at = bytes.find(greeting);
    if (at == std::string::npos)
        return out;
    at += greeting.size();
    while (at + 2 <= bytes.size()) {
        const auto b0 = static_cast<unsigned char>(bytes[at]), b1 = static_cast<unsigned char>(bytes[at + 1]);
        const size_t words = b0 | ((b1 & 3u) << 8);
        if ((b1 >> 3) == type && words >= 1 && at + 2 < bytes.size())
            out.push_back(static_cast<unsigned char>(bytes[at + 2]));
        at += 2 + 2 * words;
    }
    return out;
}
std::vector<int> PazzlesSpeeds(const std::string& bytes) { return PazzlesPackets(bytes, 4); }
std::vector<int> PazzlesForces(const std::string& bytes) { return PazzlesPackets(bytes, 5); }

// The GPGL "TC" words, each ended by ETX: "TC1,<speed>" and "TC3,<force>".
std::vector<int> TcWords(const std::string& bytes, const char* word)
{
    return Captured(bytes, std::string(word) + ",([0-9]+)\x03");
}
std::vector<int> TcSpeeds(const std::string& bytes) { return TcWords(bytes, "TC1"); }
std::vector<int> TcForces(const std::string& bytes) { return TcWords(bytes, "TC3"); }

// The Silhouette GPGL words, each ended by ETX: "!<speed>,0" and "FX<force>,0".
std::vector<int> GpglWords(const std::string& bytes, const char* word)
{
    return Captured(bytes, std::string("\x03") + word + "([0-9]+),0\x03");
}
std::vector<int> GpglSpeeds(const std::string& bytes) { return GpglWords(bytes, "!"); }
std::vector<int> GpglForces(const std::string& bytes) { return GpglWords(bytes, "FX"); }

struct BrandCase {
    const char* name;
    CQV_MivoCutter* (*make)();
    const char* forceWord;  // none (and no force decoder): no force, and no "FS" goes out
    int speedFactor, forceFactor;
    SpeedWords speeds = VsWords;
    const char* penUpWord = nullptr;  // a pen-up speed word that carries the cut speed too
    SpeedWords forces = nullptr;      // a dialect whose force is not a word
};

template <typename Line>
class BrandSpeedOn : public SliderCutTestOn<Line>, public ::testing::WithParamInterface<BrandCase> {
protected:
    void CutAndReadTheWords()
    {
        const BrandCase& c = this->GetParam();
        this->StartWithDesignAndCutter(c.make());
        CQV_MivoCutterSettings& s = *this->m_pCutter->GetSettings();
        s.m_bUseSoftwareSpeedForce = true;
        UseTheLine(s);
        Moved moved;
        this->m_ShotName = c.name;
        // Two and three steps above the sliders' least: never a default value.
        ASSERT_TRUE(this->CutWithSliders(-2, -3, moved));
        const bool sendsForce = c.forceWord || c.forces;
        ASSERT_TRUE(moved.speedOffered) << "the window offers the speed slider";
        ASSERT_EQ(moved.forceOffered, sendsForce) << "the window offers a pressure slider only when the dialect sends it";
        const std::string bytes = this->m_Line.ReceivedWhenQuiet();
        const std::vector<int> vs = c.speeds(bytes);
        ASSERT_FALSE(vs.empty()) << bytes;
        EXPECT_EQ(s.m_Tool0.m_nSpeed, this->m_pCutter->GetSpeedValue(moved.speed));
        EXPECT_EQ(s.m_Tool0.m_nPressure, this->m_pCutter->GetForceValue(moved.force));
        EXPECT_EQ(vs.back(), c.speedFactor * s.m_Tool0.m_nSpeed) << bytes;
        if (c.penUpWord) {
            const std::vector<int> us = Values(bytes, c.penUpWord);
            ASSERT_FALSE(us.empty()) << bytes;
            EXPECT_EQ(us.back(), c.speedFactor * s.m_Tool0.m_nSpeed) << bytes;
        }
        if (!sendsForce) {
            EXPECT_EQ(bytes.find("FS"), std::string::npos) << bytes;
            return;
        }
        const std::vector<int> fs = c.forces ? c.forces(bytes) : Values(bytes, c.forceWord);
        ASSERT_FALSE(fs.empty()) << bytes;
        EXPECT_EQ(fs.back(), c.forceFactor * s.m_Tool0.m_nPressure) << bytes;
    }
    // The fake's pseudo-terminal is the cutter's line unless told.
    virtual void UseTheLine(CQV_MivoCutterSettings&) {}
};

class MainWindowBrandSpeedOnTheWire : public BrandSpeedOn<FakeKartoCutter> {};

TEST_P(MainWindowBrandSpeedOnTheWire, TheWindowsValuesAreTheWords) { CutAndReadTheWords(); }

INSTANTIATE_TEST_SUITE_P(
    Brands, MainWindowBrandSpeedOnTheWire,
    ::testing::Values(BrandCase{"Foison", Make<CQV_MivoCutter_Foison>, "!FS", 1, 1},
                      BrandCase{"BlackCat", Make<CQV_MivoCutter_BlackCat>, "!FS", 1, 1},
                      BrandCase{"SilverBullet", Make<CQV_MivoCutter_SilverBullet>, "!FS", 1, 1},
                      BrandCase{"PlotterGeneric", Make<CQV_MivoCutter_PlotterGeneric>, "!FS", 1, 1},
                      BrandCase{"Katana", Make<CQV_MivoCutter_Katana>, "!FS", 1, 1},
                      BrandCase{"Gcc", Make<CQV_MivoCutter_Gcc>, "FS", 3, 5},
                      BrandCase{"GccICraft", Make<CQV_MivoCutter_GccICraft>, "FS", 3, 5},
                      // The Roland words carry the speed only: "US<s>;VS<s>;", the STIKA
                      // "VS<s/10>.<s mod 10>;".
                      BrandCase{"RolandCx", Make<CQV_MivoCutter_Roland, 0>, nullptr, 1, 1, VsWords, "US"},
                      BrandCase{"RolandGx", Make<CQV_MivoCutter_Roland, 2>, nullptr, 1, 1, VsWords, "US"},
                      BrandCase{"RolandStika", Make<CQV_MivoCutter_Roland, 4>, nullptr, 1, 1, TenthsVsWords},
                      BrandCase{"PazzlesInspiration", Make<CQV_MivoCutter_Pazzles>, nullptr, 1, 1, PazzlesSpeeds,
                                nullptr, PazzlesForces},
                      BrandCase{"PazzlesVue", Make<CQV_MivoCutter_PazzlesVue>, nullptr, 1, 1, PazzlesSpeeds, nullptr,
                                PazzlesForces},
                      // The Graphtec's GPGL sends ten times the speed.
                      BrandCase{"Graphtec", Make<CQV_MivoCutter_Graphtec>, nullptr, 10, 1, TcSpeeds, nullptr, TcForces},
                      BrandCase{"MyDigiDi", Make<CQV_MivoCutter_MyDigiDi>, "!FS", 1, 1, VsWords, "US"}),
    [](const ::testing::TestParamInfo<BrandCase>& i) { return std::string(i.param.name); });

// The GCC models that take a network connection, reached on a cutter listening on
// 127.0.0.1.
class MainWindowNetworkBrandSpeedOnTheWire : public BrandSpeedOn<LoopbackCutter> {
protected:
    void UseTheLine(CQV_MivoCutterSettings& s) override { mivora_test::UseLoopbackCutter(s, m_Line); }
};

TEST_P(MainWindowNetworkBrandSpeedOnTheWire, TheWindowsValuesAreTheWords)
{
    CutAndReadTheWords();
    EXPECT_GE(m_Line.Connections(), 1);
}

INSTANTIATE_TEST_SUITE_P(Brands, MainWindowNetworkBrandSpeedOnTheWire,
                         ::testing::Values(BrandCase{"GccOverTheNetwork", Make<CQV_MivoCutter_Gcc>, "FS", 3, 5}),
                         [](const ::testing::TestParamInfo<BrandCase>& i) { return std::string(i.param.name); });

// The Xyron and the single-carriage Silhouettes speak GPGL to a cutter that answers
// their status queries.
class MainWindowGpglBrandSpeedOnTheWire : public BrandSpeedOn<FakeGpglCutter> {};

TEST_P(MainWindowGpglBrandSpeedOnTheWire, TheWindowsValuesAreTheWords) { CutAndReadTheWords(); }

INSTANTIATE_TEST_SUITE_P(
    Brands, MainWindowGpglBrandSpeedOnTheWire,
    ::testing::Values(BrandCase{"Xyron", Make<CQV_MivoCutter_Xyron>, nullptr, 1, 1, GpglSpeeds, nullptr, GpglForces},
                      BrandCase{"SilhouetteSd", Make<CQV_MivoCutter_Silhouette, 0>, nullptr, 1, 1, GpglSpeeds, nullptr,
                                GpglForces},
                      BrandCase{"SilhouetteCameo", Make<CQV_MivoCutter_SilhouetteCameo>, nullptr, 1, 1, GpglSpeeds,
                                nullptr, GpglForces},
                      BrandCase{"SilhouettePortrait", Make<CQV_MivoCutter_SilhouettePortrait>, nullptr, 1, 1,
                                GpglSpeeds, nullptr, GpglForces}),
    [](const ::testing::TestParamInfo<BrandCase>& i) { return std::string(i.param.name); });

} // namespace main_window_cutter_model_wire

namespace main_window_cutter_model_wire {

// A Hesket Wendo on a pseudo-terminal that answers every frame with its two 8-byte
// replies, the status one accepting; what it received is kept in a file.
class WendoLine {
public:
    WendoLine()
        : m_Fake(std::vector<std::string>{MivoraTestPath("tests/app/cutting/fake_wendo.py"), "serve",
                                          m_Dir.path + "/received.bin", "ok"})
    {
    }
    bool IsReady() const { return m_Fake.IsReady(); }
    const std::string& Path() const { return m_Fake.Path(); }
    std::string Received() const
    {
        std::ifstream in(m_Dir.path + "/received.bin", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string ReceivedWhenQuiet() const
    {
        return mivora_test::ReceivedWhenQuiet([this] { return Received(); });
    }

private:
    mivora_test::TempDir m_Dir;
    mivora_test::PythonPtyFake m_Fake;
};

// The Wendo's frames: FE FE FE 68, a payload whose first byte is its type, the low byte
// of the payload's sum, 16. Types 00/10 move and 01/11 line (cut/draw) carry x and y,
// 02/12/03/13 arcs end and centre, 07 00 00 00 is the status query, 0A and 0C the start
// sequence's commands and 0E the tray check. Any other byte is no Wendo frame.
struct WendoFrames {
    std::vector<int> types;
    std::string fault;  // empty when every byte belonged to a well-formed frame
};
WendoFrames DecodeWendo(const std::string& bytes)
{
    WendoFrames out;
    auto payloadLength = [](int type) -> size_t {
        switch (type) {
        case 0x00: case 0x10: case 0x01: case 0x11: return 9;
        case 0x02: case 0x12: case 0x03: case 0x13: return 17;
        case 0x07: return 4;
        case 0x0A: case 0x0C: case 0x0E: return 1;
        }
        return 0;
    };
    size_t at = 0;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    while (at < bytes.size()) {
        if (at + 5 > bytes.size() || byte(at) != 0xFE || byte(at + 1) != 0xFE || byte(at + 2) != 0xFE ||
            byte(at + 3) != 0x68) {
            out.fault = "no frame start at " + std::to_string(at);
            return out;
        }
        const int type = byte(at + 4);
        const size_t n = payloadLength(type);
        if (!n || at + 4 + n + 2 > bytes.size()) {
            out.fault = "type " + std::to_string(type) + " at " + std::to_string(at);
            return out;
        }
        unsigned sum = 0;
        for (size_t i = 0; i < n; ++i)
            sum += byte(at + 4 + i);
        if (byte(at + 4 + n) != (sum & 0xFF) || byte(at + 5 + n) != 0x16) {
            out.fault = "checksum or end at " + std::to_string(at);
            return out;
        }
        out.types.push_back(type);
        at += 6 + n;
    }
    return out;
}

class MainWindowHesketWire : public SliderCutTestOn<WendoLine> {};

// The Wendo's frames have no speed or force field: its window offers no slider, and the
// whole job, acknowledged frame by frame, is moves, lines and arcs behind the start
// sequence.
TEST_F(MainWindowHesketWire, NoSpeedOrForceAndEveryFrameAcknowledged)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_Hesket());
    Moved moved;
    m_ShotName = "Hesket";
    ASSERT_TRUE(CutWithSliders(-1, -2, moved));
    EXPECT_FALSE(moved.speedOffered);
    EXPECT_FALSE(moved.forceOffered);
    EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : std::string());
    const std::string bytes = m_Line.ReceivedWhenQuiet();
    const WendoFrames frames = DecodeWendo(bytes);
    ASSERT_TRUE(frames.fault.empty()) << frames.fault;
    ASSERT_GE(frames.types.size(), 8u);
    // The status query opens the job; the tray check, 0A, 0C start it.
    EXPECT_EQ(frames.types.front(), 0x07);
    const auto has = [&](int t) { return std::find(frames.types.begin(), frames.types.end(), t) != frames.types.end(); };
    EXPECT_TRUE(has(0x0E));
    EXPECT_TRUE(has(0x0A));
    EXPECT_TRUE(has(0x0C));
    EXPECT_TRUE(has(0x01) || has(0x11)) << "the design's lines";
    // The park move is the last frame: the job went to its end, each frame answered.
    EXPECT_EQ(frames.types.back(), 0x00);
    const std::string park("\xFE\xFE\xFE\x68\x00\x0F\x00\x00\x00\x5E\x00\x00\x00\x6D\x16", 15);
    EXPECT_EQ(bytes.compare(bytes.size() - park.size(), park.size(), park), 0);
}

} // namespace main_window_cutter_model_wire
