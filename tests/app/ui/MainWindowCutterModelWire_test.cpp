// The speed and force set in the cut window of the running program are the values the
// cutter gets: for each KNK model that sends them and the Janome, Cutter > Cut... in the
// real main window, the sliders moved as the user does, Cut, and the stream read back
// from the fake cutter on a pseudo-terminal. The stream is read by the words of the
// dialect: "US<up speed>;VS<speed>;" and "!FS<force>;".

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSlider>

#include <regex>
#include <string>
#include <vector>

#include "app/cutting/models/CQV_MivoCutter_Janome.h"
#include "app/cutting/models/CQV_MivoCutter_Knk.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "tests/app/ui/CutThroughWindow_p.h"
#include "tests/app/ui/CutterOnLineTest_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"

using mivora_test::PumpUntil;
using mivora_test::VisibleCutWindow;
using mivora_test::WindowSteps;

namespace main_window_cutter_model_wire {

// Every value of one word of the stream, in order: "VS12;" gives 12.
std::vector<int> Values(const std::string& bytes, const char* word)
{
    std::vector<int> out;
    const std::regex re(std::string("(?:^|;)") + word + "([0-9]+);");
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back(std::stoi((*it)[1].str()));
    return out;
}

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

class MainWindowCutterModelWire : public mivora_test::CutterOnLineTest,
                                  public ::testing::WithParamInterface<Case> {};

template <int Model>
CQV_MivoCutter* Knk()
{
    auto* c = new CQV_MivoCutter_Knk();
    c->SetModelIndex(Model);
    return c;
}
CQV_MivoCutter* Janome() { return new CQV_MivoCutter_Janome(); }

TEST_P(MainWindowCutterModelWire, SpeedAndForceOfTheWindowAreOnTheWire)
{
    const Case& c = GetParam();
    StartWithDesignAndCutter(c.make());
    CQV_MivoCutterSettings& s = *m_pCutter->GetSettings();
    ASSERT_TRUE(s.m_bUseSoftwareSpeedForce) << "the model sends its speed and force";
    int speed = -1, force = -1;
    std::string speedText, forceText;
    WindowSteps steps;
    steps.Add("cut window", VisibleCutWindow, [&](QWidget* w) {
        auto* speedSlider = w->findChild<QSlider*>("slSp");
        auto* forceSlider = w->findChild<QSlider*>("slPr");
        ASSERT_NE(speedSlider, nullptr);
        ASSERT_NE(forceSlider, nullptr);
        speedSlider->setValue(c.speed);
        forceSlider->setValue(c.force);
        QApplication::processEvents();
        speed = speedSlider->value();
        force = forceSlider->value();
        speedText = w->findChild<QLabel*>("sSpd")->text().toStdString();
        forceText = w->findChild<QLabel*>("sPrs")->text().toStdString();
        mivora_test::ClickShown(w, "bCut");
    });
    ASSERT_TRUE(CutThroughTheMenu(steps));
    EXPECT_EQ(speed, c.speed);
    EXPECT_EQ(force, c.force);
    EXPECT_EQ(speedText, SpeedShown(c.family, c.speed));
    EXPECT_EQ(forceText, std::to_string(c.force));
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

} // namespace main_window_cutter_model_wire
