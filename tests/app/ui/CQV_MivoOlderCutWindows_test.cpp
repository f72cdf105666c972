// The older General pane and its variants, and the insert-pen and insert-blade
// windows, created as a caller would under the offscreen platform: what they show,
// what they store, and what the Karto 1 pane asks of the driver.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/cutting/models/CQV_MivoCutter_Dovrel.h"
#include "app/cutting/models/CQV_MivoCutter_Foison.h"
#include "app/cutting/models/CQV_MivoCutter_Graphtec.h"
#include "app/cutting/models/CQV_MivoCutter_Hesket.h"
#include "app/cutting/models/CQV_MivoCutter_Roland.h"
#include "app/cutting/models/CQV_MivoCutter_Silhouette.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Hesket.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPen.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/ui/cut/CQV_MivoCutSettings2Dialog.h"
#include "app/ui/cut/CQV_MivoCutSettings2Pane_General.h"
#include "app/ui/cutter/CQV_MivoInsertToolDialogs.h"
#include "tests/app/ui/OlderCutWords_p.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

// A Karto 1 driver that counts its moves into and out of centre positioning.
class CountingKartoDriver : public CQV_MivoDeviceDovrelKarto {
public:
    using CQV_MivoDeviceDovrelKarto::CQV_MivoDeviceDovrelKarto;
    // Reports success without using either argument, so opening needs no cutter attached.
    bool OpenForControl(CQV_MivoData*, CQV_MivoProgress*) override
    {
        ++m_nOpens;
        return true;
    }
    // Stands for one move into centre positioning; only the call is counted, whatever its
    // argument.
    bool OnPathStart(bool) override
    {
        ++m_nInto;
        return true;
    }
    // The counterpart of OnPathStart: one call is one move out of centre positioning.
    bool OnPathEnd(bool) override
    {
        ++m_nOutOf;
        return true;
    }
    // Atomic, so a call made from another thread than the test's would still be counted without a
    // data race.
    std::atomic<int> m_nOpens{0}, m_nInto{0}, m_nOutOf{0};
};

// Gives the folder for pictures: the one named in MIVORA_SCREENSHOT_DIR, or the test's own
// temporary folder. A variable that is set but empty counts as unset; otherwise the pictures would
// be written to "/" plus their name.
std::string ShotFolder(const mivora_test::TempDir& temp)
{
    const char* out = std::getenv("MIVORA_SCREENSHOT_DIR");
    return out && *out ? out : temp.path;
}

// Shared ground for the tests: Load shows a pane, RunModal runs a window with a step inside its
// event loop, and Click and Shot act on the widget either of them hands out. GoogleTest builds a
// new fixture for each test, so document and job list start afresh.
class OlderCutWindows : public ::testing::Test {
protected:
    // The Qt application must exist before any widget is made, and the string bundle before any
    // text is read. A fatal failure here keeps the test body from running.
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
    }
    // The pane's view from its layout, loaded as the tabbed window loads it, then the values.
    static QWidget* Load(CQV_MivoCutSettings2Pane_General& pane)
    {
        // The controls have to exist before LoadFromSettings can fill them, so the view is created
        // first. A failure is recorded without stopping, and callers assert that the returned
        // widget is not null.
        EXPECT_TRUE(pane.CreateChild(QV_GetAppInstance(), pane.PaneController(), 0, nullptr, nullptr,
                                     CQV_MivoCutSettings2Dialog::kGeneralPaneNumber, false));
        pane.LoadFromSettings();
        QWidget* w = pane.GetDialogImpl() ? pane.GetDialogImpl()->GetWidget() : nullptr;
        if (w) {
            // Sized, shown and given one round of events before it is returned, so that the layout
            // has settled when a test asks about visibility or takes a picture.
            w->resize(420, 560);
            w->show();
            QApplication::processEvents();
        }
        return w;
    }
    // Renders the widget into a picture file; Qt takes the format from the suffix of the name. The
    // assertion returns from this method only, so the calling test goes on after a null widget,
    // with the failure recorded.
    void Shot(QWidget* w, const char* name)
    {
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->grab().save(QString::fromStdString(ShotFolder(m_Temp) + "/" + name)));
    }
    // Runs a window modally; the step runs while it shows.
    static int64_t RunModal(CQV_Dialog& dialog, const char* controller, const std::function<void(QWidget*)>& step)
    {
        // Queued before DoModal and run once the window's own event loop turns. The captures by
        // reference hold because DoModal blocks in this frame while the step runs.
        QTimer::singleShot(0, [&] {
            QWidget* w = dialog.GetDialogImpl() ? dialog.GetDialogImpl()->GetWidget() : nullptr;
            QApplication::processEvents();
            // The widget may be null here if the window got no view, so a step that uses it has to
            // check it first.
            step(w);
            // A step can leave early through a failed assertion without pressing a button. Ending
            // the window here with 'not!', the code Cancel gives, keeps DoModal from waiting
            // forever.
            if (!dialog.IsEnded())
                dialog.EndDialog(int64_t(QV_FourCC("not!")));
        });
        return dialog.DoModal(QV_GetAppInstance(), controller, nullptr, 0, nullptr);
    }
    // Presses a button by its object name. QAbstractButton::click emits its signal at once, so
    // directly connected handlers have run when this returns. As in Shot, the assertion leaves
    // only this method.
    static void Click(QWidget* w, const char* name)
    {
        auto* b = w ? w->findChild<QAbstractButton*>(name) : nullptr;
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }

    mivora_test::TempDir m_Temp;
    mivora_test::ScriptedMessageBoxes m_Boxes;
    // The windows under test hold pointers to the document and the jobs. As fixture members these
    // outlive the locals of a test body.
    CQV_MivoData m_Document{nullptr};
    CUT_JOB_LIST m_Jobs;
};

}  // namespace

// A step size of 300 is none of the list's: "508" is shown, and stored untouched.
TEST_F(OlderCutWindows, GraphtecPaneShows508ForAnUnlistedStepAndStoresIt)
{
    CQV_MivoCutter_Graphtec cutter;
    CQV_MivoDevice driver;
    // Bound before the window is made, since the window is handed only the driver and not the
    // cutter. The cutter is declared first and so outlives the driver.
    driver.BindCutter(&cutter);
    cutter.GetSettings()->m_nUnitsPerInch = 300;
    cutter.GetSettings()->m_nCommandLanguage = 3;
    CQV_MivoCutSettings2Dialog window(nullptr, &m_Document, &m_Jobs, &driver);
    CQV_MivoCutSettings2Pane_General_Graphtec pane(&window);
    QWidget* w = Load(pane);
    ASSERT_NE(w, nullptr);
    auto* step = w->findChild<QComboBox*>("mStp");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->currentText().toStdString(), "508");
    EXPECT_EQ(w->findChild<QComboBox*>("mCmd")->currentText().toStdString(), "GPGL");
    // A child of a window that is not shown is never visible in Qt. This says something about the
    // control itself only because Load has shown the pane.
    EXPECT_FALSE(w->findChild<QWidget*>("cCar")->isVisible());
    Shot(w, "older_pane_graphtec.png");
    // Saving reads the list and not the number that was loaded: 300 went in and 508 comes out,
    // though no control was touched. The command language, which the list does offer, comes back
    // as the same 3.
    EXPECT_TRUE(pane.SaveToSettings());
    EXPECT_EQ(cutter.GetSettings()->m_nUnitsPerInch, 508);
    EXPECT_EQ(cutter.GetSettings()->m_nCommandLanguage, 3);
}

// Centre positioning chosen twice moves the head into it once; going back to 1 moves
// it out again; and 0 from 1 asks nothing of the head.
TEST_F(OlderCutWindows, Karto1PaneSwitchesCentrePositioningOnceEachWay)
{
    CQV_MivoCutter_Dovrel cutter;
    // With both flags set the list has three entries, which the count below confirms; the table
    // needs the index 2.
    cutter.m_Features |= CQV_MivoCutSettingsGeneralControls::kCutMode | CQV_MivoCutSettingsGeneralControls::kThirdCutMode;
    cutter.GetSettings()->m_nCutMode = CQV_MivoCutterSettings::CUTMODE_WYSIWYG;
    CountingKartoDriver driver(&cutter);
    CQV_MivoCutSettings2Dialog window(nullptr, &m_Document, &m_Jobs, &driver);
    CQV_MivoCutSettings2Pane_General_DovrelKarto1 pane(&window);
    QWidget* w = Load(pane);
    ASSERT_NE(w, nullptr);
    auto* modes = w->findChild<QComboBox*>("mCmd");
    ASSERT_NE(modes, nullptr);
    ASSERT_EQ(modes->count(), 3);
    EXPECT_EQ(modes->itemText(1).toStdString(), "Scrap") << "the Karto's second mode";
    const struct {
        // Running totals since the start, not counts for one step. Mode 2 is centre positioning: 2
        // gives 1/0, 2 again stays 1/0, 1 gives 1/1, 0 from 1 stays 1/1, 2 gives 2/1, and 0
        // straight from 2 gives 2/2.
        int mode, into, outOf;
    } steps[] = {{2, 1, 0}, {2, 1, 0}, {1, 1, 1}, {0, 1, 1}, {2, 2, 1}, {0, 2, 2}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.mode);
        modes->setCurrentIndex(s.mode);
        // Setting an index from code does not emit the combo box's activated signal, which Qt
        // keeps for a user's choice, so the command is sent by hand.
        pane.OnCommand(QV_FourCC("mCmd"), nullptr);
        EXPECT_EQ(driver.m_nInto.load(), s.into);
        EXPECT_EQ(driver.m_nOutOf.load(), s.outOf);
        EXPECT_EQ(int(cutter.GetSettings()->m_nCutMode), s.mode);
        // The jog pad is on in modes 1 and 2 and off in mode 0.
        EXPECT_EQ(pane.m_jogPad.IsPadEnabled(), s.mode != 0);
    }
    Shot(w, "older_pane_karto1.png");
}

// The older insert-pen window: OK stores the speed and pressure shown into the
// cutter's current preset; a slider moved to the value the preset has changes none.
TEST_F(OlderCutWindows, InsertPenSpStoresSpeedAndPressureAndASameValueChangesNoPreset)
{
    CQV_MivoCutter_Roland cutter;
    CQV_MivoCutMaterialPreset* current = cutter.GetCurrentMaterialPreset();
    ASSERT_NE(current, nullptr);
    // Known starting values, so that the slider position can be checked against speed 10 and a
    // stored change stands out.
    current->SetSpeed(10, true);
    current->SetPressure(20, true);
    CQV_MivoPen pen;
    pen.m_Name.SetString("Fine black");
    pen.m_SetName.SetString("Office pens");
    // Takes the speed and pressure of every user preset, then those of the current one. Comparing
    // two such lists finds a changed value and also a preset added or removed, since the lengths
    // would differ.
    auto presetsNow = [&] {
        std::vector<std::pair<int64_t, int64_t>> values;
        CQV_MivoCutMaterialPresetManager* m = cutter.GetMaterialPresetManager();
        for (int64_t i = 0; m && i < m->GetUserCount(); ++i)
            values.emplace_back(m->GetUserAt(i)->m_nSpeed, m->GetUserAt(i)->m_nPressure);
        values.emplace_back(current->m_nSpeed, current->m_nPressure);
        return values;
    };
    {
        CQV_MivoInsertPenSpDialog dialog(&pen, &m_Document, &cutter);
        const auto before = presetsNow();
        int64_t speed = 0;
        std::string name;
        const int64_t code = RunModal(dialog, CQV_MivoInsertPenDialog::kController, [&](QWidget* w) {
            // Leaves only the step. RunModal then ends the window, and the checks after it fail on
            // the untouched name and speed.
            ASSERT_NE(w, nullptr);
            name = w->findChild<QLabel*>("sCol")->text().toStdString();
            auto* slider = w->findChild<QSlider*>("slSp");
            ASSERT_NE(slider, nullptr);
            speed = slider->value();
            // The slider counts in the cutter's settings, not in speeds, so the preset's speed is
            // converted before it is set.
            slider->setValue(int(cutter.GetSpeedSetting(current->m_nSpeed)));
            dialog.OnCommand(QV_FourCC("slSp"), nullptr);
            Shot(w, "older_insert_pen.png");
            Click(w, "bCancel");
        });
        EXPECT_EQ(code, int64_t(QV_FourCC("not!")));
        EXPECT_EQ(name, "Fine black");
        EXPECT_EQ(speed, cutter.GetSpeedSetting(10));
        EXPECT_EQ(presetsNow(), before) << "the preset's own value changes nothing";
    }
    {
        // A second window on the same cutter, whose preset still holds 10 and 20 because the first
        // window changed nothing.
        CQV_MivoInsertPenSpDialog dialog(&pen, &m_Document, &cutter);
        int64_t typedSpeed = 0, typedPressure = 0;
        const int64_t code = RunModal(dialog, CQV_MivoInsertPenDialog::kController, [&](QWidget* w) {
            auto* speed = w->findChild<QSlider*>("slSp");
            auto* pressure = w->findChild<QSlider*>("slPr");
            // The two ends of the sliders are positions that exist whatever range the cutter has.
            speed->setValue(speed->maximum());
            dialog.OnCommand(QV_FourCC("slSp"), nullptr);
            pressure->setValue(pressure->minimum());
            dialog.OnCommand(QV_FourCC("slPr"), nullptr);
            // Converts slider positions back to speed and pressure, the reverse of
            // GetSpeedSetting. It is done inside the step, while the sliders still exist.
            typedSpeed = cutter.GetSpeedValue(speed->maximum());
            typedPressure = cutter.GetForceValue(pressure->minimum());
            Click(w, "bOk");
        });
        EXPECT_EQ(code, int64_t(QV_FourCC("ok  ")));
        EXPECT_EQ(cutter.GetCurrentMaterialPreset()->m_nSpeed, typedSpeed);
        EXPECT_EQ(cutter.GetCurrentMaterialPreset()->m_nPressure, typedPressure);
    }
}

// The other insert windows open from their layouts and end with their buttons' codes.
TEST_F(OlderCutWindows, InsertWindowsOpenFromTheirLayoutsAndEndWithTheirCodes)
{
    CQV_MivoCutter_Roland cutter;
    CQV_MivoPen pen;
    pen.m_Name.SetString("Red");
    const struct {
        const char* name;
        // Makes a new window for its row; the loop takes ownership of it. The lambdas that capture
        // by reference use the cutter and pen above, so those must outlive the loop.
        std::function<CQV_Dialog*()> make;
        const char* controller;
        const char* button;
        uint64_t code;
        const char* shot;
    } cases[] = {
        {"blade", [] { return new CQV_MivoInsertBladeDialog(); }, CQV_MivoInsertBladeDialog::kController, "bOk", QV_FourCC("ok  "),
         "older_insert_blade.png"},
        {"blade 4", [&] { return new CQV_MivoInsertBladeDialog4(&m_Document, &cutter, &m_Jobs, 0); },
         CQV_MivoInsertBladeDialog4::kKnkForceController, "bCancel", QV_FourCC("not!"), "insert_blade4.png"},
        {"pen 4", [&] { return new CQV_MivoInsertPenSpDialog4(&pen, &m_Document, &cutter, &m_Jobs, 0); },
         CQV_MivoInsertPenSpDialog4::kKnkForceController, "bSkp", QV_FourCC("bSkp"), "insert_pen4.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_Dialog> dialog(c.make());
        // Tells a window that never got a view from one that ended with the wrong code.
        bool shown = false;
        const int64_t code = RunModal(*dialog, c.controller, [&](QWidget* w) {
            shown = w != nullptr;
            if (!w)
                return;
            Shot(w, c.shot);
            Click(w, c.button);
        });
        EXPECT_TRUE(shown);
        EXPECT_EQ(code, int64_t(c.code));
    }
}

namespace {

// Takes the place of the cut window's owner and records each result code it is given, so a test
// can tell no answer from one or several.
class OlderPaneController : public CQV_MivoCutUI {
public:
    OlderPaneController() : CQV_MivoCutUI(nullptr) {}
    void OnCutSettingsResult(int64_t code) override { m_Answers.push_back(code); }
    std::vector<int64_t> m_Answers;
};

}  // namespace

// Each variant loads its layout and shows words; the Settings button of the base ends
// the window with 'bSet', and does nothing in the Foison, Silver Bullet and USCutter
// variants; the Wendo variant shows and stores its lists.
TEST_F(OlderCutWindows, EachPaneVariantShowsItsLayoutAndItsSettingsButtonAsItsFamilySays)
{
    using Make = std::function<CQV_MivoCutSettings2Pane_General*(CQV_MivoCutSettings2Dialog*)>;
    const struct {
        const char* name;
        std::function<CQV_MivoCutter*()> cutter;
        Make make;
        // True where the Settings button is to give one answer, 'bSet'; false where it is to give
        // none.
        bool settingsEnds;
        // Null where no picture is taken.
        const char* shot;
    } cases[] = {
        {"base", [] { return new CQV_MivoCutter_Roland(); },
         [](CQV_MivoCutSettings2Dialog* d) { return new CQV_MivoCutSettings2Pane_General(d); }, true, "older_pane.png"},
        {"Roland", [] { return new CQV_MivoCutter_Roland(); },
         [](CQV_MivoCutSettings2Dialog* d) { return new CQV_MivoCutSettings2Pane_General_Roland(d); }, true, nullptr},
        {"HPGL", [] { return new CQV_MivoCutter_Roland(); },
         [](CQV_MivoCutSettings2Dialog* d) { return new CQV_MivoCutSettings2Pane_General_Hpgl(d); }, true, nullptr},
        {"Foison", [] { return new CQV_MivoCutter_Foison(); },
         [](CQV_MivoCutSettings2Dialog* d) { return new CQV_MivoCutSettings2Pane_General_Foison(d); }, false, nullptr},
        {"Silver Bullet", [] { return new CQV_MivoCutter_Foison(); },
         [](CQV_MivoCutSettings2Dialog* d) { return new CQV_MivoCutSettings2Pane_General_SilverBullet(d); }, false,
         nullptr},
        {"USCutter", [] { return new CQV_MivoCutter_Roland(); },
         [](CQV_MivoCutSettings2Dialog* d) { return new CQV_MivoCutSettings2Pane_General_USCutter(d); }, false, nullptr},
        {"Silhouette", [] { return new CQV_MivoCutter_Silhouette(); },
         [](CQV_MivoCutSettings2Dialog* d) { return new CQV_MivoCutSettings2Pane_General_Silhouette(d); }, true,
         "older_pane_silhouette.png"},
        {"Wendo", [] { return new CQV_MivoCutter_Hesket(); },
         [](CQV_MivoCutSettings2Dialog* d) { return new CQV_MivoCutSettings2Pane_General_Wendo(d); }, true,
         "older_pane_wendo.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoCutter> cutter(c.cutter());
        CQV_MivoDevice driver;
        driver.BindCutter(cutter.get());
        // Null unless the cutter has Hesket settings, so the list checks below run for the Wendo
        // row only.
        auto* wendo = dynamic_cast<CQV_MivoCutterSettings_Hesket*>(cutter->GetSettings());
        if (wendo)
            wendo->m_nCutDrawMode = 2;
        CQV_MivoCutSettings2Dialog window(nullptr, &m_Document, &m_Jobs, &driver);
        OlderPaneController controller;
        // Set before the Settings command is sent, as this is where the answer is collected.
        window.m_pCutUI = &controller;
        // Declared after the window it points to, so it is destroyed before it.
        std::unique_ptr<CQV_MivoCutSettings2Pane_General> pane(c.make(&window));
        QWidget* w = Load(*pane);
        ASSERT_NE(w, nullptr);
        mivora_test::ExpectShownTextsAreWords(w);
        if (c.shot)
            Shot(w, c.shot);
        if (wendo) {
            EXPECT_EQ(w->findChild<QComboBox*>("mCdm")->currentIndex(), 2);
            w->findChild<QComboBox*>("mPap")->setCurrentIndex(1);
            EXPECT_TRUE(pane->SaveToSettings());
            EXPECT_EQ(wendo->m_nPaperMode, 1);
        }
        pane->OnCommand(QV_FourCC("bSet"), nullptr);
        EXPECT_EQ(controller.m_Answers.size(), c.settingsEnds ? 1u : 0u);
        // The size check above does not stop the test, so an empty list has to be ruled out before
        // its first entry is read.
        if (c.settingsEnds && !controller.m_Answers.empty())
            EXPECT_EQ(controller.m_Answers[0], int64_t(QV_FourCC("bSet")));
    }
}

// Every text id these windows show has its English words.
TEST_F(OlderCutWindows, EveryTextIdTheyShowHasEnglishWords)
{
    for (unsigned long id : {1050ul, 1060ul, 1061ul, 1062ul, 1076ul, 1077ul, 1101ul, 1105ul, 1106ul, 1107ul, 1108ul,
                             1109ul, 1110ul, 1111ul, 1112ul, 1113ul, 1114ul, 1115ul, 1116ul, 1117ul, 1358ul, 1448ul,
                             1449ul, 3093ul, 4097ul, 10000ul, 10026ul}) {
        const std::string text = CQV_String(id).GetString();
        EXPECT_FALSE(text.empty()) << id;
        // A text made of nothing but its own id, such as "1050" for 1050, counts as missing too.
        EXPECT_NE(text, std::to_string(id)) << id;
    }
}

// A preset added through the older block becomes the current values; the same name
// in other letters is refused and changes nothing.
TEST_F(OlderCutWindows, AddPresetRefusesANameThatDiffersOnlyInLetterCase)
{
    CQV_MivoCutter_Roland cutter;
    CQV_MivoPen pen;
    // Never shown: AddPreset is called on the object itself, without a layout or event loop.
    CQV_MivoInsertPenSpDialog dialog(&pen, &m_Document, &cutter);
    CQV_MivoCutMaterialPresetManager* manager = cutter.GetMaterialPresetManager();
    ASSERT_NE(manager, nullptr);
    // Counted first, so the test does not depend on how many user presets the cutter starts with.
    const int64_t users = manager->GetUserCount();
    // 1 means added, -1 further down means refused.
    EXPECT_EQ(dialog.AddPreset("Kraft paper", 7, 9, false), 1);
    EXPECT_EQ(manager->GetUserCount(), users + 1);
    EXPECT_EQ(cutter.GetCurrentMaterialPreset()->m_nSpeed, 7);
    EXPECT_EQ(cutter.GetCurrentMaterialPreset()->m_nPressure, 9);
    EXPECT_NE(CQV_MivoCutSettingsMaterialControls::FindPresetByName(manager, "KRAFT PAPER"), nullptr);
    // Speed 1 and pressure 2 differ from the stored 7 and 9, so overwriting the first preset
    // instead of refusing would show in the speed below.
    EXPECT_EQ(dialog.AddPreset("KRAFT paper", 1, 2, false), -1);
    EXPECT_EQ(manager->GetUserCount(), users + 1);
    EXPECT_EQ(cutter.GetCurrentMaterialPreset()->m_nSpeed, 7);
}
