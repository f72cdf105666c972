// The cutter settings window through its own widgets under the offscreen platform:
// the unit and step conversions, the refusals, the groups its capability word
// shows, and the settings file written after OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_Graphtec.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/cutter/CQV_MivoCutterSettingsDialog.h"
#include "tests/app/ui/ModalScript_p.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

using CutterSetCaps = CQV_MivoCutterSettingsDialog;

// Runs the window with a list of steps, each given the window's widget. A later step sees the
// window as the earlier one left it, which is how a refused OK can be followed by a check and a
// Cancel.
int64_t CutterSetRun(CQV_MivoCutterSettingsDialog& dialog, std::vector<std::function<void(QWidget*)>> steps,
                     const char* controller = "CQVNS_MivoCutterSettingsWindowController")
{
    return mivora_test::RunModalScript(dialog, controller, CQV_MivoCutterSettingsDialog::kDialogNumber,
                                       std::move(steps));
}

QLineEdit* CutterSetEdit(QWidget* w, const char* name)
{
    auto* e = w ? w->findChild<QLineEdit*>(name) : nullptr;
    // EXPECT and not ASSERT, since a gtest ASSERT can't be used in a function that returns a
    // value. Callers get null and check it themselves.
    EXPECT_NE(e, nullptr) << name;
    return e;
}

void CutterSetType(QWidget* w, const char* name, const char* text)
{
    // setText changes the text but doesn't emit editingFinished. Values typed this way are
    // therefore taken over when another action, such as OK or a change of units, reads the box.
    if (QLineEdit* e = CutterSetEdit(w, name))
        e->setText(text);
}

std::string CutterSetText(QWidget* w, const char* name)
{
    QLineEdit* e = CutterSetEdit(w, name);
    // A missing box gives an empty string, so the caller's comparison fails with a message and
    // nothing crashes.
    return e ? e->text().toStdString() : std::string();
}

void CutterSetChoose(QWidget* w, const char* name, int index)
{
    auto* c = w ? w->findChild<QComboBox*>(name) : nullptr;
    ASSERT_NE(c, nullptr) << name;
    c->setCurrentIndex(index);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand. It is also sent when the index was already selected, as for the
    // "inch" case below.
    emit c->activated(index);
}

void CutterSetClick(QWidget* w, const char* name)
{
    auto* b = w ? w->findChild<QPushButton*>(name) : nullptr;
    ASSERT_NE(b, nullptr) << name;
    // click() does nothing on a disabled button, just as for a user.
    b->click();
}

// A cutter model without registration marks, for the window's plainest form.
class CutterSetPlainSettings : public CQV_MivoCutterSettings {
public:
    using CQV_MivoCutterSettings::CQV_MivoCutterSettings;
};
class CutterSetPlainCutter : public CQV_MivoCutter {
public:
    // The settings get their owner while it is still being built. They are a member of that owner,
    // so they can't outlive it.
    CutterSetPlainCutter() : m_Settings(this, "Plain") { m_Kind = 10; }
    int GetOriginCorner() const override { return 0; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    CutterSetPlainSettings m_Settings;
};

// A model whose marks refuse sizes outside their range, as most marks do.
class CutterSetMarkedSettings : public CQV_MivoCutterSettings {
public:
    // The marks need the cutter too, so the owner is passed on to both the base and m_Marks.
    CutterSetMarkedSettings(CQV_MivoCutter* owner, const char* key) : CQV_MivoCutterSettings(owner, key), m_Marks(owner)
    {
    }
    // This override is the difference from the plain settings: through it the window finds marks
    // that it can edit.
    CQV_MivoRegMarksBase* GetRegMarks() override { return &m_Marks; }
    CQV_MivoRegMarksBase m_Marks;
};
class CutterSetMarkedCutter : public CQV_MivoCutter {
public:
    // Same kind and origin as the plain cutter, so what differs between the two in the window
    // comes from the marks.
    CutterSetMarkedCutter() : m_Settings(this, "Marked") { m_Kind = 10; }
    int GetOriginCorner() const override { return 0; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    CutterSetMarkedSettings m_Settings;
};

// The capability bits are listed one by one and are not a full mask; 0x20 and 0x800, for instance,
// are left out. The last tests expect that no edit box is hidden under this word, so a new edit
// box behind another bit needs its bit added here.
constexpr uint64_t kCutterSetAllCaps = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x40 | 0x80 | 0x100 | 0x200 | 0x400 | 0x1000 |
                                       0x2000 | 0x4000 | 0x8000 | 0x10000 | 0x80000 | 0x200000 | 0x400000 |
                                       0x1000000 | 0x2000000;

// Gives each test a fresh Graphtec cutter with a known resolution and mark support. m_pSettings
// points into m_Cutter and must not be used beyond it.
class CutterSettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        m_Cutter.SetModelIndex(5);  // CE-6000
        // Fetched after the model is chosen, so that the tests change the settings of the same
        // model the window opens.
        m_pSettings = m_Cutter.GetSettings();
        // At 1016 steps to the inch one step is 25.4 / 1016 = 0.025 mm. The step counts expected
        // in the tests below are worked out from this number.
        m_pSettings->SetResolution(1016);
        // Support bits for the mark layouts; they decide what the layout list offers when the
        // window opens.
        m_pSettings->m_ExtraOptions = 0x1 | 0x2 | 0x8;
    }
    CQV_MivoCutter_Graphtec m_Cutter;
    CQV_MivoCutterSettings* m_pSettings = nullptr;
};

} // namespace

TEST_F(CutterSettingsDialogTest, UnitsConvertThroughStoredSteps)
{
    const struct {
        const char* name;
        int units;  // the list item chosen after typing 1.0 in inches
        const char* shown;
    } cases[] = {{"inch", 0, "1.000"}, {"mm", 1, "25.400"}, {"HP-GL", 2, "1016"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_pSettings->SetResolution(1016);
        // Starts from 1000 so that the 1016 expected at the end can come only from what was typed
        // and stored.
        m_pSettings->m_nUnitsPerInchX = m_pSettings->m_nUnitsPerInchY = 1000;
        CQV_MivoCutterSettingsDialog dialog(nullptr, &m_Cutter, CutterSetCaps::kCapUnits);
        std::string shown;
        const int64_t code = CutterSetRun(dialog, {[&](QWidget* w) {
                                              // The window starts in inches, so "1.0" stands for
                                              // 1.0 x 1016 = 1016 steps.
                                              CutterSetType(w, "eRsx", "1.0");
                                              CutterSetType(w, "eRsy", "1.0");
                                              // The change of units converts the typed value: 1016
                                              // steps show as 1016 / 1016 = 1.000 inch, as 25.400
                                              // mm, or as the bare step count in HP-GL.
                                              CutterSetChoose(w, "mUni", c.units);
                                              // Read before OK, because the boxes can't be relied
                                              // on once the window has closed.
                                              shown = CutterSetText(w, "eRsx");
                                              CutterSetClick(w, "bOk");
                                          }});
        EXPECT_EQ(code, int64_t(QV_FourCC("ok  ")));
        EXPECT_EQ(shown, c.shown);
        // The stored count is the same for all three units; they change only how the value is
        // shown.
        EXPECT_EQ(m_pSettings->m_nUnitsPerInchX, 1016);
        EXPECT_EQ(m_pSettings->m_nUnitsPerInchY, 1016);
    }
}

TEST_F(CutterSettingsDialogTest, NewStepSizeCarriesTheValuesOver)
{
    CQV_MivoCutterSettingsDialog dialog(nullptr, &m_Cutter, CutterSetCaps::kCapUnits | CutterSetCaps::kCapStepSize);
    std::vector<std::string> steps;
    const int64_t code = CutterSetRun(dialog, {[&](QWidget* w) {
                                          auto* list = w->findChild<QComboBox*>("mStp");
                                          ASSERT_NE(list, nullptr);
                                          for (int i = 0; i < list->count(); ++i)
                                              steps.push_back(list->itemText(i).toStdString());
                                          EXPECT_EQ(list->currentText().toStdString(), "1016 (0.025 mm)");
                                          // HP-GL units make the boxes take plain step counts, so
                                          // the numbers typed next need no conversion.
                                          CutterSetChoose(w, "mUni", 2);
                                          CutterSetType(w, "eRsx", "1000");
                                          CutterSetType(w, "eRsy", "1016");
                                          // Item 3 is 2032 steps, twice the present 1016, so the
                                          // typed values have to double to keep their real length:
                                          // 1000 becomes 2000 and 1016 becomes 2032.
                                          CutterSetChoose(w, "mStp", 3);
                                          CutterSetClick(w, "bOk");
                                      }});
    EXPECT_EQ(code, int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(steps, (std::vector<std::string>{"254 (0.10 mm)", "508 (0.05 mm)", "1016 (0.025 mm)",
                                               "2032 (0.010 mm)"}));
    // Three separate fields change together: the nominal resolution and the calibrated values for
    // X and Y.
    EXPECT_EQ(m_pSettings->m_nUnitsPerInch, 2032);
    EXPECT_EQ(m_pSettings->m_nUnitsPerInchX, 2000);
    EXPECT_EQ(m_pSettings->m_nUnitsPerInchY, 2032);
}

TEST_F(CutterSettingsDialogTest, RefusalsKeepTheWindowOpenWithTheirMessage)
{
    // Each case fills the boxes of one group, names the title expected and lists fragments of the
    // message. Fragments leave the rest of the wording free to change.
    const struct {
        const char* name;
        uint64_t caps;
        std::function<void(QWidget*)> type;
        const char* title;
        std::vector<std::string> words;  // in the message's text
    } cases[] = {
        {"X 5 in HP-GL", CutterSetCaps::kCapUnits,
         [](QWidget* w) {
             // The allowed range is 10 to 3000 steps; 5 lies below it, and the cases after it use
             // 3001 and 9, each one step outside.
             CutterSetChoose(w, "mUni", 2);
             CutterSetType(w, "eRsx", "5");
             CutterSetType(w, "eRsy", "1016");
         },
         "Value Out of Range", {"X value", "10", "3000"}},
        {"X 3001 in HP-GL", CutterSetCaps::kCapUnits,
         [](QWidget* w) {
             CutterSetChoose(w, "mUni", 2);
             CutterSetType(w, "eRsx", "3001");
             CutterSetType(w, "eRsy", "1016");
         },
         "Value Out of Range", {"X value", "10", "3000"}},
        {"Y 9 in HP-GL", CutterSetCaps::kCapUnits,
         [](QWidget* w) {
             CutterSetChoose(w, "mUni", 2);
             // X is valid here, so the message has to be about Y.
             CutterSetType(w, "eRsx", "1016");
             CutterSetType(w, "eRsy", "9");
         },
         "Value Out of Range", {"Y value"}},
        {"blade origin X 41", CutterSetCaps::kCapBladeOrigin,
         [](QWidget* w) {
             // The limit is 40 either way, so 41 is refused; Y stays valid at 0.
             CutterSetType(w, "eBlX", "41");
             CutterSetType(w, "eBlY", "0");
         },
         "Error", {"blade origin offset X", "-40", "40"}},
        {"blade origin Y -40.5", CutterSetCaps::kCapBladeOrigin,
         [](QWidget* w) {
             CutterSetType(w, "eBlX", "1");
             // The half tests the comparison: -40.5 cut down to the whole number -40 would wrongly
             // pass.
             CutterSetType(w, "eBlY", "-40.5");
         },
         "Error", {"blade origin offset Y"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_pSettings->SetResolution(1016);
        m_pSettings->m_nOriginOffsetX = m_pSettings->m_nOriginOffsetY = 0;
        // In place before the window runs, because the refusal opens its message box during that
        // run and the test reads it from here afterwards.
        mivora_test::ScriptedMessageBoxes boxes;
        CQV_MivoCutterSettingsDialog dialog(nullptr, &m_Cutter, c.caps);
        bool stillOpen = false;
        // The first step presses OK and is refused. The second checks that the window is still
        // there and then cancels, as otherwise the run would not end.
        const int64_t code = CutterSetRun(dialog, {[&](QWidget* w) {
                                                       c.type(w);
                                                       CutterSetClick(w, "bOk");
                                                   },
                                                   [&](QWidget* w) {
                                                       stillOpen = w && w->isVisible();
                                                       CutterSetClick(w, "bCancel");
                                                   }});
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(code, int64_t(QV_FourCC("not!")));
        // Exactly one box: a refused OK reports one problem. The ASSERT also protects the access
        // to element 0 below.
        ASSERT_EQ(boxes.GetCount(), 1u);
        EXPECT_EQ(boxes.GetShown()[0].title, c.title);
        for (const std::string& word : c.words)
            EXPECT_NE(boxes.GetShown()[0].text.find(word), std::string::npos) << boxes.GetShown()[0].text;
        // A refused OK must store nothing, so the X value and the X offset still have what the
        // case started with.
        EXPECT_EQ(m_pSettings->m_nUnitsPerInchX, 1016);
        EXPECT_EQ(m_pSettings->m_nOriginOffsetX, 0);
    }
}

TEST_F(CutterSettingsDialogTest, SurfaceHeightIsClampedToItsRange)
{
    // The range is 1 to 670. Values outside it are moved to the nearest end without a message, and
    // an empty box counts like 0 and gives 1.
    const struct {
        const char* typed;
        int64_t stored;
    } cases[] = {{"0", 1}, {"", 1}, {"700", 670}, {"670", 670}, {"250", 250}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CQV_MivoCutterSettingsDialog dialog(nullptr, &m_Cutter, CutterSetCaps::kCapToolOffset);
        CutterSetRun(dialog, {[&](QWidget* w) {
            CutterSetType(w, "eSfh", c.typed);
            // Half an inch is 0.5 x 1016 = 508 steps. Checking it in each case shows that a
            // corrected height doesn't keep OK from storing the neighbouring box.
            CutterSetType(w, "eTox", "0.5");
            CutterSetClick(w, "bOk");
        }});
        EXPECT_EQ(m_pSettings->m_nToolSurfaceHeight, c.stored);
        EXPECT_EQ(m_pSettings->m_nToolOffsetX, 508);
    }
}

TEST_F(CutterSettingsDialogTest, StoredBaudRateOutsideTheListShows9600)
{
    // Two rates that the list doesn't hold fall back to 9600, and two that it does hold are shown
    // as stored.
    const struct {
        uint64_t stored;
        const char* shown;
    } cases[] = {{12345, "9600"}, {0, "9600"}, {57600, "57600"}, {4800, "4800"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        m_pSettings->m_Serial.nBaudRate = c.stored;
        CQV_MivoCutterSettingsDialog dialog(nullptr, &m_Cutter, CutterSetCaps::kCapBaud);
        std::string shown;
        CutterSetRun(dialog, {[&](QWidget* w) {
            auto* list = w->findChild<QComboBox*>("mBrt");
            ASSERT_NE(list, nullptr);
            shown = list->currentText().toStdString();
            CutterSetClick(w, "bCancel");
        }});
        EXPECT_EQ(shown, c.shown);
        // The fallback is for display only: after Cancel the settings still hold 12345 or 0.
        EXPECT_EQ(m_pSettings->m_Serial.nBaudRate, c.stored);
    }
}

TEST_F(CutterSettingsDialogTest, ClearingConstantMoveSpeedStoresItOff)
{
    m_pSettings->m_bUseMoveSpeed = true;
    CQV_MivoCutterSettingsDialog dialog(nullptr, &m_Cutter, CutterSetCaps::kCapMoveSpeed);
    // Starts as true, so the test fails if the script never reaches the slider.
    bool sliderEnabled = true;
    CutterSetRun(dialog, {[&](QWidget* w) {
        auto* box = w->findChild<QCheckBox*>("cMVs");
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isChecked());
        // click() acts like the user and sends the signals the window listens to for switching its
        // slider.
        box->click();
        // Checked before OK, while the window is still up; the slider has to follow the box at
        // once.
        sliderEnabled = w->findChild<QSlider*>("lMVs")->isEnabled();
        CutterSetClick(w, "bOk");
    }});
    EXPECT_FALSE(sliderEnabled);
    EXPECT_FALSE(m_pSettings->m_bUseMoveSpeed);
}

TEST_F(CutterSettingsDialogTest, CapabilityWordZeroShowsOnlyTheLayoutListAndTheButtons)
{
    // Every tag the window's layout holds; those shown with a word of 0 are few.
    const std::set<std::string> shownAlways = {"sP2m", "mP2m", "bDef", "bOk", "bCancel"};
    // Each case makes its cutter through a function, so the window gets a new object with its
    // default settings. Even the Graphtec cutter offers only "None" in this state.
    struct {
        const char* name;
        std::function<CQV_MivoCutter*()> cutter;
        std::vector<std::string> layouts;
    } cases[] = {
        {"without marks", [] { return new CutterSetPlainCutter(); }, {"None"}},
        {"with marks", [] { return new CQV_MivoCutter_Graphtec(); }, {"None"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes ownership of the cutter the function made. It is declared before the dialog, so it
        // is destroyed after the dialog that uses it.
        std::unique_ptr<CQV_MivoCutter> cutter(c.cutter());
        CQV_MivoCutterSettingsDialog dialog(nullptr, cutter.get(), 0);
        std::set<std::string> visible;
        std::vector<std::string> layouts;
        const int64_t code = CutterSetRun(dialog, {[&](QWidget* w) {
                                              // isVisible() is false for a widget inside a hidden
                                              // parent, so a hidden group takes its contents out
                                              // of the set. Unnamed widgets and Qt's own "qt_"
                                              // helpers are left out.
                                              for (QWidget* child : w->findChildren<QWidget*>())
                                                  if (child->isVisible() && !child->objectName().isEmpty() &&
                                                      !child->objectName().startsWith("qt_"))
                                                      visible.insert(child->objectName().toStdString());
                                              auto* list = w->findChild<QComboBox*>("mP2m");
                                              ASSERT_NE(list, nullptr);
                                              for (int i = 0; i < list->count(); ++i)
                                                  layouts.push_back(list->itemText(i).toStdString());
                                              // Defaults and OK are pressed with almost every
                                              // group hidden, to show that neither needs a box the
                                              // user can't see.
                                              CutterSetClick(w, "bDef");
                                              CutterSetClick(w, "bOk");
                                          }});
        EXPECT_EQ(code, int64_t(QV_FourCC("ok  ")));
        std::set<std::string> tagged;
        // Layout tags have four characters, apart from the two buttons named here. Other named
        // widgets, such as containers, are dropped before the comparison.
        for (const std::string& name : visible)
            if (name.size() == 4 || name == "bOk" || name == "bCancel")
                tagged.insert(name);
        // Comparing whole sets fails both for a group that should be hidden and for a missing
        // button.
        EXPECT_EQ(tagged, shownAlways);
        EXPECT_EQ(layouts, c.layouts);
    }
}

TEST_F(CutterSettingsDialogTest, MarkLayoutsFollowTheirSupportBits)
{
    // The list's order isn't the order of the bits: 0x1f0 sets bits 4 to 8 and gives the
    // single-mark layouts and "Paper Edge", which come ninth to thirteenth when all 14 bits of
    // 0x3fff are set.
    const struct {
        int64_t word;
        std::vector<std::string> items;
    } cases[] = {
        {0x1f0, {"1 (TL)", "1 (TR)", "1 (BL)", "1 (BR)", "Paper Edge"}},
        {0x3fff, {"2 (TL,BR)", "2 (TL,TR)", "2 (BL,BR)", "3 (TL,TR,BR)", "3 (TL,BL,BR)", "3 (TL,BL,TR)",
                  "4 (TL,TR,BL,BR)", "4 (OPOS XY)", "1 (TL)", "1 (TR)", "1 (BL)", "1 (BR)", "Paper Edge",
                  "3 Auto PNC (TL,TR,BR)"}},
    };
    for (const auto& c : cases) {
        // The word is set before the dialog is built, so the list is filled from this case's bits.
        m_pSettings->m_ExtraOptions = c.word;
        CQV_MivoCutterSettingsDialog dialog(nullptr, &m_Cutter, CutterSetCaps::kCapMarkSize);
        std::vector<std::string> items;
        CutterSetRun(dialog, {[&](QWidget* w) {
            auto* list = w->findChild<QComboBox*>("mP2m");
            ASSERT_NE(list, nullptr);
            for (int i = 0; i < list->count(); ++i)
                items.push_back(list->itemText(i).toStdString());
            CutterSetClick(w, "bCancel");
        }});
        EXPECT_EQ(items, c.items);
    }
}

TEST_F(CutterSettingsDialogTest, MarkValuesOutsideTheirRangeAreRefusedInWords)
{
    CutterSetMarkedCutter cutter;
    // One supported layout is enough for the window to work with the marks.
    cutter.m_Settings.m_ExtraOptions = 0x1;
    CQV_MivoRegMarksBase* marks = cutter.GetRegMarks();
    ASSERT_NE(marks, nullptr);
    // Gives the marks a known start, 20 mm, which the box shows as "2.00" because it works in
    // centimetres.
    marks->ResetDefaults();
    mivora_test::ScriptedMessageBoxes boxes;
    CQV_MivoCutterSettingsDialog dialog(nullptr, &cutter, CutterSetCaps::kCapMarkSize);
    std::string shownAfter;
    CutterSetRun(dialog, {[&](QWidget* w) {
                              CutterSetType(w, "eMks", "50");  // 500 mm: above the largest mark
                              CutterSetClick(w, "bOk");
                          },
                          [&](QWidget* w) {
                              // The refusal puts the stored size back into the box, so the
                              // rejected "50" is gone by the second step.
                              shownAfter = CutterSetText(w, "eMks");
                              // 1.5 cm is 15 mm and within the range, so this OK is accepted and
                              // ends the run.
                              CutterSetType(w, "eMks", "1.5");
                              CutterSetClick(w, "bOk");
                          }});
    ASSERT_GE(boxes.GetCount(), 1u);
    EXPECT_NE(boxes.GetShown()[0].text.find("mark size"), std::string::npos) << boxes.GetShown()[0].text;
    EXPECT_EQ(shownAfter, "2.00");
    EXPECT_DOUBLE_EQ(marks->GetSize(), 15.0);
}

TEST_F(CutterSettingsDialogTest, SettingsWrittenAfterOkAreWellFormedAndReadBackEqual)
{
    mivora_test::TempDir dir;
    // Sends the cutter's settings file to a temporary folder that lives as long as this test body.
    Mivo_SetCutterPrefsFolder(CQV_Path(dir.path));
    // Five layouts are supported, so item 3 of the layout list, chosen below, exists.
    m_pSettings->m_ExtraOptions = 0x1f;
    CQV_MivoCutterSettingsDialog dialog(nullptr, &m_Cutter, kCutterSetAllCaps);
    const int64_t code = CutterSetRun(dialog, {[&](QWidget* w) {
                                          CutterSetChoose(w, "mUni", 2);
                                          CutterSetType(w, "eRsx", "1020");
                                          CutterSetType(w, "eRsy", "1012");
                                          // Typed in inches although HP-GL was chosen above: that
                                          // list governs the resolution boxes and not the tool
                                          // offsets. So 0.25 is stored as 254 steps and -0.5 as
                                          // -508.
                                          CutterSetType(w, "eTox", "0.25");
                                          CutterSetType(w, "eToy", "-0.5");
                                          CutterSetType(w, "eSfh", "420");
                                          // Item 6 of the rate list is 57600, as checked after the
                                          // run.
                                          CutterSetChoose(w, "mBrt", 6);
                                          CutterSetChoose(w, "mLng", 1);
                                          CutterSetChoose(w, "mSpd", 0);
                                          CutterSetChoose(w, "mP2m", 3);
                                          // The two jog boxes fill m_nJogSteps[3] and [4]: 0.5
                                          // inch is 508 steps and 2 inches are 2032.
                                          CutterSetType(w, "eJg1", "0.5");
                                          CutterSetType(w, "eJg2", "2");
                                          w->findChild<QSlider*>("lScr")->setValue(3);
                                          w->findChild<QCheckBox*>("cMVs")->setChecked(true);
                                          w->findChild<QSlider*>("lMVs")->setValue(4);
                                          w->findChild<QCheckBox*>("cSPs")->setChecked(true);
                                          CutterSetClick(w, "bOk");
                                      }});
    ASSERT_EQ(code, int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(m_pSettings->m_nUnitsPerInchX, 1020);
    EXPECT_EQ(m_pSettings->m_nToolOffsetX, 254);
    EXPECT_EQ(m_pSettings->m_nToolOffsetY, -508);
    EXPECT_EQ(m_pSettings->m_Serial.nBaudRate, 57600u);
    EXPECT_EQ(m_pSettings->m_nCommandLanguage, 1);
    EXPECT_EQ(m_pSettings->m_nRegMarkType, 3);
    // The file is written here by the test, after OK has put the values into the settings.
    ASSERT_TRUE(m_Cutter.SavePrefsFile());
    const std::string file = m_Cutter.GetPrefsFilePath().GetPathString();
    std::string said;
    // xmllint exits with 0 for well-formed XML, and --noout keeps it from printing the document.
    // Its complaints go to standard error, so they are redirected into the text shown on failure.
    // The quotes allow for spaces in the path.
    EXPECT_EQ(mivora_test::RunAndRead("xmllint --noout '" + file + "' 2>&1", said), 0) << said;

    // A second cutter that shares nothing with the first, so values that match can only have come
    // through the file. It needs the same model index to read the same model's settings.
    CQV_MivoCutter_Graphtec again;
    again.SetModelIndex(5);
    ASSERT_TRUE(again.LoadPrefsFile());
    const CQV_MivoCutterSettings& a = *m_pSettings;
    const CQV_MivoCutterSettings& b = *again.GetSettings();
    EXPECT_EQ(b.m_nUnitsPerInchX, a.m_nUnitsPerInchX);
    EXPECT_EQ(b.m_nUnitsPerInchY, a.m_nUnitsPerInchY);
    EXPECT_EQ(b.m_nToolOffsetX, a.m_nToolOffsetX);
    EXPECT_EQ(b.m_nToolOffsetY, a.m_nToolOffsetY);
    // Compared with the typed number and not with the first object, which also catches a value
    // that was already wrong before saving.
    EXPECT_EQ(b.m_nToolSurfaceHeight, 420);
    EXPECT_EQ(b.m_Serial.nBaudRate, a.m_Serial.nBaudRate);
    EXPECT_EQ(b.m_nCommandLanguage, a.m_nCommandLanguage);
    EXPECT_EQ(b.m_nCommSpeed, 0);
    EXPECT_EQ(b.m_nRegMarkType, a.m_nRegMarkType);
    EXPECT_EQ(b.m_nScoringPressure, 3);
    EXPECT_EQ(b.m_bUseMoveSpeed, true);
    EXPECT_EQ(b.m_nMoveSpeed, 4);
    EXPECT_EQ(b.m_bUseSimpleSpeedForce, true);
    EXPECT_EQ(b.m_nJogSteps[3], 508);
    EXPECT_EQ(b.m_nJogSteps[4], 2032);
    // The folder setting is global, and the temporary folder it points to ends with this test.
    Mivo_SetCutterPrefsFolder(CQV_Path());
}

TEST_F(CutterSettingsDialogTest, EveryControllerNameOpensTheWindowAndEveryBitShowsItsGroup)
{
    // Lets whoever runs the tests choose where the picture goes. An unset or empty variable falls
    // back to a folder under the system's temporary directory.
    const char* folder = std::getenv("MIVORA_SCREENSHOT_DIR");
    const std::filesystem::path shots =
        folder && *folder ? std::filesystem::path(folder) : std::filesystem::temp_directory_path() / "mivora-cut-screens";
    std::filesystem::create_directories(shots);
    // Turns on all 14 mark layouts, so no part of the window is held back for want of mark
    // support.
    m_pSettings->m_ExtraOptions = 0x3fff;
    for (const char* controller :
         {"CQVNS_MivoCutterSettingsWindowController", "CQVNS_MivoCutterSettingsWindowController_Gcc",
          "CQVNS_MivoCutterSettingsWindowController_Karto1", "CQVNS_MivoCutterSettingsWindowController_Karto2"}) {
        SCOPED_TRACE(controller);
        CQV_MivoCutterSettingsDialog dialog(nullptr, &m_Cutter, kCutterSetAllCaps);
        size_t hiddenFields = 0;
        bool saved = false;
        const int64_t code = CutterSetRun(
            dialog,
            {[&](QWidget* w) {
                 // Counts the hidden edit boxes over the whole window; with all the listed
                 // capabilities set there must be none.
                 for (QLineEdit* e : w->findChildren<QLineEdit*>())
                     hiddenFields += e->isVisible() ? 0 : 1;
                 if (std::string(controller) == "CQVNS_MivoCutterSettingsWindowController") {
                     // Lets pending layout and paint events finish before the window is drawn into
                     // the picture.
                     QApplication::processEvents();
                     saved = w->grab().save(QString::fromStdString((shots / "cutter_settings_all.png").string()));
                 } else {
                     // Only the first controller's window is saved as a picture. The others set
                     // the flag so that the shared check below holds.
                     saved = true;
                 }
                 CutterSetClick(w, "bCancel");
             }},
            controller);
        EXPECT_EQ(code, int64_t(QV_FourCC("not!")));
        EXPECT_EQ(hiddenFields, 0u);
        EXPECT_TRUE(saved);
    }
}

// The workspace's Cutter Settings command reaches the window of the current cutter
// through the cut controller, with the capability word of the cutter's settings, and
// OK there stores what the user typed.
TEST_F(CutterSettingsDialogTest, CutterSettingsCommandOpensTheWindowOfTheCurrentCutter)
{
    // The user list may already exist from another test in this process, so it is created only
    // when it can't be found.
    CQV_MivoCutterList* list = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
    if (!list)
        list = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
    // The window gets its capability word from the settings here and not from the test. Units and
    // baud rate are on and step size is off, which the visibility checks below tell apart.
    m_pSettings->m_DialogOptions = CutterSetCaps::kCapUnits | CutterSetCaps::kCapBaud;
    m_pSettings->m_nUnitsPerInchX = m_pSettings->m_nUnitsPerInchY = 1016;
    list->Add(&m_Cutter);
    list->SetCurrent(&m_Cutter);
    {
        // The inner block destroys the workspace before the cutter is taken off the list.
        mivora_test::TestWorkspace workspace;
        mivora_test::ScriptedMessageBoxes boxes;
        // The starting values are the opposite of what is expected, so a window that never appears
        // fails all three checks.
        bool shown = false, baudShown = false, stepsShown = true;
        // The command opens the window itself, so no script can be handed to its modal run. A
        // timer that fires inside that run looks for the window every 20 ms.
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                // The window is recognised by its visible defaults button. Once it has been found,
                // later ticks do nothing, so it is filled in and confirmed a single time.
                if (shown || !w->isVisible() || !w->findChild<QPushButton*>("bDef"))
                    continue;
                shown = true;
                baudShown = w->findChild<QComboBox*>("mBrt")->isVisible();
                stepsShown = w->findChild<QComboBox*>("mStp")->isVisible();
                CutterSetChoose(w, "mUni", 2);
                CutterSetType(w, "eRsx", "1030");
                CutterSetClick(w, "bOk");
            }
        });
        poll.start();
        int64_t result = 0;
        // Returns only after the window has closed, so the stored values can be checked straight
        // away.
        workspace.OnCommand(QV_FourCC("mCtS"), &result);
        poll.stop();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(baudShown);
        EXPECT_FALSE(stepsShown);
        // Element 0 is read only when a box was shown, so the failure text can name an unexpected
        // message.
        EXPECT_EQ(boxes.GetCount(), 0u) << (boxes.GetCount() ? boxes.GetShown()[0].text : std::string());
        EXPECT_EQ(m_pSettings->m_nUnitsPerInchX, 1030);
        EXPECT_FALSE(workspace.m_pCutUI && workspace.m_pCutUI->IsBusy());
    }
    // The list stays after this test while m_Cutter is a member of the fixture, so it has to be
    // taken off but not deleted.
    list->Remove(&m_Cutter, false);
}

TEST_F(CutterSettingsDialogTest, SetDefaultsPutsTheModelsValuesBackAndShowsThem)
{
    // Three values away from the defaults, one for each group shown, so that a restored value can
    // be told from an untouched one.
    m_pSettings->m_nUnitsPerInchX = 1234;
    m_pSettings->m_nToolSurfaceHeight = 77;
    m_pSettings->m_nCommSpeed = 0;
    CQV_MivoCutterSettingsDialog dialog(nullptr, &m_Cutter,
                                        CutterSetCaps::kCapUnits | CutterSetCaps::kCapToolOffset |
                                            CutterSetCaps::kCapCommSpeed);
    std::string before, after, speed;
    CutterSetRun(dialog, {[&](QWidget* w) {
        // In HP-GL units the box shows the stored step count itself, which proves that 1234 was
        // loaded.
        CutterSetChoose(w, "mUni", 2);
        before = CutterSetText(w, "eRsx");
        CutterSetClick(w, "bDef");
        after = CutterSetText(w, "eRsx");
        speed = w->findChild<QComboBox*>("mSpd")->currentText().toStdString();
        // The run ends with Cancel, yet the stored value is checked as 1016 below: the defaults
        // button writes to the settings at once and Cancel doesn't undo it.
        CutterSetClick(w, "bCancel");
    }});
    EXPECT_EQ(before, "1234");
    // The defaults show in inches again, the units the window starts with.
    EXPECT_EQ(after, "1.000");
    EXPECT_EQ(m_pSettings->m_nUnitsPerInchX, 1016);
    EXPECT_EQ(speed, "Fast");
}

TEST_F(CutterSettingsDialogTest, MarkBoxesTakeTheirValueAtTheEndOfEditing)
{
    // The offset box works in centimetres and the marks keep inches: 1.27 / 2.54 = 0.5. A refused
    // entry brings back 0.25 inch, which is 0.635 cm and shows as "0.64". Thickness is in
    // millimetres on both sides.
    const struct {
        const char* box;
        const char* typed;
        bool refused;
        const char* shown;  // after the end of editing: as typed, or the stored value again
        double offset, thickness;  // the marks' values then (inch, mm)
    } cases[] = {
        {"eMko", "1.27", false, "1.27", 0.5, 0.25},
        {"eMko", "30", true, "0.64", 0.25, 0.25},  // above 10 inches
        {"eMkt", "0.05", true, "0.25", 0.25, 0.25},
        {"eMkt", "0.5", false, "0.5", 0.25, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        // A new cutter for each case, so the default offset and thickness of 0.25 are in place
        // whatever the previous case stored.
        CutterSetMarkedCutter cutter;
        cutter.m_Settings.m_ExtraOptions = 0x1;
        cutter.GetRegMarks()->ResetDefaults();
        mivora_test::ScriptedMessageBoxes boxes;
        CQV_MivoCutterSettingsDialog dialog(nullptr, &cutter, CutterSetCaps::kCapMarkOffset);
        std::string shown;
        CutterSetRun(dialog, {[&](QWidget* w) {
            QLineEdit* e = CutterSetEdit(w, c.box);
            ASSERT_NE(e, nullptr);
            e->setText(c.typed);
            // setText doesn't report the end of editing, so the signal is sent by hand; it is what
            // makes the window check and store the value.
            emit e->editingFinished();
            shown = e->text().toStdString();
            // Cancel doesn't take an accepted value back: the marks are compared after the window
            // has closed and already hold what was typed.
            CutterSetClick(w, "bCancel");
        }});
        EXPECT_EQ(boxes.GetCount(), c.refused ? 1u : 0u);
        EXPECT_EQ(shown, c.shown);
        // Compared with a small tolerance, because the conversion from centimetres needn't give
        // exactly 0.5 in floating point.
        EXPECT_NEAR(cutter.GetRegMarks()->GetOffset(), c.offset, 1e-9);
        EXPECT_NEAR(cutter.GetRegMarks()->GetThickness(), c.thickness, 1e-9);
    }
}
