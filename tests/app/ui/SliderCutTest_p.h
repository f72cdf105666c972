#pragma once
// The cut window of the running program with its speed and pressure sliders moved as
// the user moves them, then Cut; what the window showed is kept, and a picture of it
// is left in MIVORA_TEST_SHOTS. The stream's words are read with a pattern.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QSlider>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "tests/app/ui/CutterOnLineTest_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"

namespace mivora_test {

// The number of the first group of every match, in order.
inline std::vector<int> Captured(const std::string& bytes, const std::string& pattern)
{
    std::vector<int> out;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back(std::stoi((*it)[1].str()));
    return out;
}

// Every value of one word of the stream, in order: "VS12;" gives 12.
inline std::vector<int> Values(const std::string& bytes, const char* word)
{
    return Captured(bytes, std::string("(?:^|;)") + word + "([0-9]+);");
}

// What the cut window showed once its sliders were moved.
struct Moved {
    int speed = -1, force = -1;
    std::string speedText, forceText;
    bool speedOffered = false, forceOffered = false;  // shown and enabled
    // With m_TickOwnSpeed: whether the sliders were offered before the user ticked
    // "Use the speed and pressure set here", and whether it was ticked.
    bool offeredBeforeTick = false, ticked = false;
};

// On the HPGL family's fake unless told; the GPGL fake answers the Silhouettes' queries.
template <typename Line>
class SliderCutTestOn : public CutterOnLineTestOn<Line> {
protected:
    // Cutter > Cut..., the speed and force sliders moved as the user does (a negative
    // value: that many steps above the slider's least), then Cut.
    bool CutWithSliders(int speed, int force, Moved& moved)
    {
        WindowSteps steps;
        steps.Add("cut window", VisibleCutWindow, [&](QWidget* w) {
            auto* speedSlider = w->findChild<QSlider*>("slSp");
            auto* forceSlider = w->findChild<QSlider*>("slPr");
            ASSERT_NE(speedSlider, nullptr);
            ASSERT_NE(forceSlider, nullptr);
            if (m_TickOwnSpeed) {
                auto* own = w->findChild<QCheckBox*>("cFSp");
                ASSERT_NE(own, nullptr);
                moved.offeredBeforeTick = speedSlider->isVisible() && speedSlider->isEnabled();
                if (own->isVisible() && !own->isChecked()) {
                    ClickShown(w, "cFSp");
                    QApplication::processEvents();
                    moved.ticked = own->isChecked();
                }
            }
            speedSlider->setValue(speed < 0 ? speedSlider->minimum() - speed : speed);
            forceSlider->setValue(force < 0 ? forceSlider->minimum() - force : force);
            QApplication::processEvents();
            moved.speed = speedSlider->value();
            moved.force = forceSlider->value();
            moved.speedText = w->findChild<QLabel*>("sSpd")->text().toStdString();
            moved.forceText = w->findChild<QLabel*>("sPrs")->text().toStdString();
            moved.speedOffered = speedSlider->isVisible() && speedSlider->isEnabled();
            moved.forceOffered = forceSlider->isVisible() && forceSlider->isEnabled();
            const char* folder = std::getenv("MIVORA_TEST_SHOTS");
            QWidget* view = w;
            for (QWidget* k : w->findChildren<QWidget*>())
                if (k->objectName().startsWith("CQVNS_MivoCutSettingsWindowController"))
                    view = k;
            view->grab().toImage().save(QString::fromStdString(std::string(folder ? folder : ".") + "/speed_row_" +
                                                            m_ShotName + ".png"));
            ClickShown(w, "bCut");
        });
        return this->CutThroughTheMenu(steps);
    }
    std::string m_ShotName = "model";
    // The user ticks "Use the speed and pressure set here" first when it shows unticked.
    bool m_TickOwnSpeed = false;
};

}  // namespace mivora_test
