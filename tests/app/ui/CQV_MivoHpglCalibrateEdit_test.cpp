/*
 * Runs three calibration editors through real modal windows and checks which offsets they leave in
 * the cutter's settings. MakeEditor builds the dialog and reports its controller name, RunEditor
 * plays a list of acts against the window while DoModal blocks, and StoredPair reads back the pair
 * of settings that editor works on. The Cal helpers reach the widgets by object name, as a user
 * would by hand. The running program's laser offset is process-wide state shared by the tests, so
 * a test that compares it sets it first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/ui/cutter/CQV_MivoHpglCalibrateEdit.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace hpgl_cal_edit_test {

class CalEditCutter : public CQV_MivoCutter {
public:
    // 1016 units per inch gives whole numbers to check against: half an inch is 508 units, and so
    // is 12.7 mm. The default of 445 differs from every offset the tests type or store, so it can
    // only show up when the defaults were really used.
    explicit CalEditCutter(int32_t kind) : m_Settings(this, "caledit_test")
    {
        m_Kind = kind;
        m_Settings.m_nUnitsPerInchX = m_Settings.m_nUnitsPerInchY = 1016;
        m_Settings.m_nLaserOffsetDefaultX = m_Settings.m_nLaserOffsetDefaultY = 445;
    }
    int GetOriginCorner() const override { return 0; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    // The settings are a member of the cutter, so this pointer is valid only while the cutter
    // lives. The tests declare the cutter before the dialog, which makes the dialog go first.
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    CQV_MivoCutterSettings m_Settings;
};

using Act = std::function<void(QWidget*)>;

// Runs the acts one per turn of the editor's modal run; the last should end it.
int64_t RunEditor(CQV_Dialog& dialog, const char* controller, std::vector<Act> acts)
{
    mivora_test::WindowSteps steps;
    // All acts are queued before DoModal, because that call does not return until the window has
    // ended. Each act waits until a window with the controller's name is visible.
    for (size_t i = 0; i < acts.size(); ++i)
        steps.Add("act " + std::to_string(i),
                  [controller] { return mivora_test::VisibleWindowNamed(controller); }, acts[i]);
    const int64_t code = dialog.DoModal(QV_GetAppInstance(), controller, nullptr, 2175, nullptr);
    steps.Stop();
    // Catches a run that ended too early. If OK closed a window that should have refused the
    // input, the Cancel act would still be waiting and its name is printed here.
    EXPECT_TRUE(steps.AllDone()) << steps.Waiting();
    return code;
}

// An ASSERT in a void helper leaves only the helper, so after a missing widget the calling act
// goes on with its next line.
void CalType(QWidget* w, const char* name, const char* text)
{
    auto* box = w->findChild<QLineEdit*>(name);
    ASSERT_NE(box, nullptr) << name;
    box->setText(text);
}

std::string CalText(QWidget* w, const char* name)
{
    auto* box = w->findChild<QLineEdit*>(name);
    // ASSERT cannot be used in a function that returns a value, so a missing box yields a marker
    // text that fails the caller's comparison instead.
    return box ? box->text().toStdString() : "<none>";
}

void CalUnit(QWidget* w, int index)
{
    auto* combo = w->findChild<QComboBox*>("mUni");
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so it
    // is emitted by hand. This also covers choosing the entry that is already current, such as
    // index 0.
    emit combo->activated(index);
}

void CalClick(QWidget* w, const char* name)
{
    auto* button = w->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

enum class Editor { Hpgl, Foison, Silhouette };

struct Stored {
    int64_t x, y;
};

// The Silhouette editor works on the origin offset, the other two on the laser offset. Reading the
// wrong pair would make an untouched value look like a refused one.
Stored StoredPair(Editor e, const CalEditCutter& c)
{
    if (e == Editor::Silhouette)
        return {c.m_Settings.m_nOriginOffsetX, c.m_Settings.m_nOriginOffsetY};
    return {c.m_Settings.m_nLaserOffsetX, c.m_Settings.m_nLaserOffsetY};
}

// Also sets *controller, which the caller needs for DoModal and for finding the window. The caller
// owns the dialog.
std::unique_ptr<CQV_Dialog> MakeEditor(Editor e, CalEditCutter& cutter, const char** controller)
{
    switch (e) {
    case Editor::Hpgl:
        *controller = CQV_MivoHpglCalibrateEditDialog::kController;
        return std::make_unique<CQV_MivoHpglCalibrateEditDialog>(nullptr, &cutter, nullptr, nullptr);
    case Editor::Foison:
        *controller = CQV_MivoFoisonAutoMarkCalibrateEditDialog::kController;
        return std::make_unique<CQV_MivoFoisonAutoMarkCalibrateEditDialog>(&cutter, nullptr);
    default:
        *controller = CQV_MivoSilhouetteCalibrateEditDialog::kController;
        return std::make_unique<CQV_MivoSilhouetteCalibrateEditDialog>(&cutter, nullptr);
    }
}


// Eight inputs in three editors make 24 modal runs. Accepted input must arrive converted to cutter
// units; refused input must show one message, keep the window open and store nothing.
TEST(HpglCalibrateEdit, TypedOffsetsAreConvertedAndCheckedInEveryEditor)
{
    QV_TestQtApp();
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    // With 1016 units per inch, 12.7 mm is 12.7 / 25.4 * 1016 = 508, and -0.2501 inch is -254.1,
    // stored as the whole number -254. The limits belong to the range: 4000 and -4000 are
    // accepted, 4001 and -4001 are not.
    const struct {
        const char* name;
        int unit;
        const char* x;
        const char* y;
        int64_t storedX, storedY;
        const char* refusal;  // nullptr: accepted
    } cases[] = {
        {"half an inch", 0, "0.5", "0", 508, 0, nullptr},
        {"12.7 mm", 1, "12.7", "-12.7", 508, -508, nullptr},
        {"4000 units", 2, "4000", "-4000", 4000, -4000, nullptr},
        {"-0.2501 inch", 0, "-0.2501", "0.25", -254, 254, nullptr},
        {"x 4001", 2, "4001", "0", 0, 0, "The X value must lie between -4000 and 4000. Type a value in that range."},
        {"y -4001", 2, "10", "-4001", 0, 0, "The Y value must lie between -4000 and 4000. Type a value in that range."},
        {"x empty", 0, "", "1", 0, 0, "The X box is empty. Type a value for X, then press OK. Nothing was stored."},
        {"y empty", 1, "1", "", 0, 0, "The Y box is empty. Type a value for Y, then press OK. Nothing was stored."},
    };
    for (Editor e : {Editor::Hpgl, Editor::Foison, Editor::Silhouette})
        for (const auto& c : cases) {
            const std::string label = std::string(c.name) + " in editor " + std::to_string(int(e));
            // A new cutter for every case keeps the values accepted in one case out of the zero
            // checks of the next.
            CalEditCutter cutter(12);
            // 7 is not an expected result of any case, so finding it afterwards proves that the
            // editor left the program's offset alone.
            Mivo_SetLaserOffsetX(7);
            Mivo_SetLaserOffsetY(7);
            mivora_test::ScriptedMessageBoxes boxes;
            const char* controller = nullptr;
            auto dialog = MakeEditor(e, cutter, &controller);
            // The unit is chosen before typing because switching units converts the text already
            // in the boxes: 0.5 typed under inches would turn into 508 on a switch to units.
            std::vector<Act> acts = {[&](QWidget* w) { CalUnit(w, c.unit); },
                                     [&](QWidget* w) {
                                         CalType(w, "eOfx", c.x);
                                         CalType(w, "eOfy", c.y);
                                         CalClick(w, "bOk");
                                     }};
            // A refusal leaves the window open, so a third act has to close it. After an accepted
            // OK the window is gone and this act would wait in vain.
            if (c.refusal)
                acts.push_back([](QWidget* w) { CalClick(w, "bCancel"); });
            const int64_t code = RunEditor(*dialog, controller, acts);
            const Stored s = StoredPair(e, cutter);
            if (!c.refusal) {
                EXPECT_EQ(code, int64_t(QV_FourCC("ok  "))) << label;
                EXPECT_EQ(boxes.GetCount(), 0u) << label;
                EXPECT_EQ(s.x, c.storedX) << label;
                EXPECT_EQ(s.y, c.storedY) << label;
                // Only the laser offset editor sets the running program's offset.
                EXPECT_EQ(Mivo_GetLaserOffsetX(), e == Editor::Hpgl ? c.storedX : 7) << label;
                EXPECT_EQ(Mivo_GetLaserOffsetY(), e == Editor::Hpgl ? c.storedY : 7) << label;
            } else {
                EXPECT_EQ(code, int64_t(QV_FourCC("not!"))) << label;
                // An ASSERT here, since the next line reads element 0 of the list.
                ASSERT_EQ(boxes.GetCount(), 1u) << label;
                EXPECT_EQ(boxes.GetShown()[0].text, c.refusal) << label;
                // In the case "y -4001" the X value 10 is valid and must still not be stored, so
                // both boxes have to pass before either is written.
                EXPECT_EQ(s.x, 0) << label;
                EXPECT_EQ(s.y, 0) << label;
                EXPECT_EQ(Mivo_GetLaserOffsetX(), 7) << label;
            }
        }
}

TEST(HpglCalibrateEdit, UnitListsAndSwitchingShowTheSameOffset)
{
    QV_TestQtApp();
    CalEditCutter cutter(12);
    cutter.m_Settings.m_nLaserOffsetX = 1016;
    cutter.m_Settings.m_nLaserOffsetY = -254;
    CQV_MivoHpglCalibrateEditDialog dialog(nullptr, &cutter, nullptr, nullptr);
    std::vector<std::string> seen;
    RunEditor(dialog, CQV_MivoHpglCalibrateEditDialog::kController,
              {[&](QWidget* w) {
                   auto* combo = w->findChild<QComboBox*>("mUni");
                   ASSERT_NE(combo, nullptr);
                   ASSERT_EQ(combo->count(), 3);
                   EXPECT_EQ(combo->itemText(2).toStdString(), "HP-GL");
                   EXPECT_EQ(combo->currentIndex(), 0);
                   seen.push_back(CalText(w, "eOfx") + " " + CalText(w, "eOfy"));
                   // Typed before the switch, so the new unit has to be computed from the text in
                   // the box and not from the stored 1016.
                   CalType(w, "eOfx", "0.5");
                   CalUnit(w, 2);
               },
               [&](QWidget* w) {
                   seen.push_back(CalText(w, "eOfx") + " " + CalText(w, "eOfy"));
                   CalUnit(w, 1);
               },
               [&](QWidget* w) {
                   seen.push_back(CalText(w, "eOfx") + " " + CalText(w, "eOfy"));
                   CalClick(w, "bCancel");
               }});
    // Stored 1016 and -254 show as 1.000 and -0.250 inch. The typed 0.5 inch becomes 508 units,
    // then 508 / 1016 * 25.4 = 12.700 mm, while the untouched Y follows from -254 to -6.350.
    EXPECT_EQ(seen, (std::vector<std::string>{"1.000 -0.250", "508 -254", "12.700 -6.350"}));
    EXPECT_EQ(cutter.m_Settings.m_nLaserOffsetX, 1016);

    CalEditCutter silhouette(54);
    CQV_MivoSilhouetteCalibrateEditDialog sensor(&silhouette, nullptr);
    std::string unit;
    RunEditor(sensor, CQV_MivoSilhouetteCalibrateEditDialog::kController,
              {[&](QWidget* w) {
                  auto* combo = w->findChild<QComboBox*>("mUni");
                  ASSERT_NE(combo, nullptr);
                  unit = combo->itemText(2).toStdString();
                  CalClick(w, "bCancel");
              }});
    EXPECT_EQ(unit, "GP-GL");
}

TEST(HpglCalibrateEdit, SetDefaultsShowsTheModelsValuesAndCancelKeepsTheStoredOnes)
{
    QV_TestQtApp();
    for (Editor e : {Editor::Hpgl, Editor::Foison, Editor::Silhouette}) {
        CalEditCutter cutter(12);
        // Both pairs are filled so that the check holds whichever pair the editor uses. 100 and
        // 200 differ, which would reveal swapped axes.
        cutter.m_Settings.m_nLaserOffsetX = cutter.m_Settings.m_nOriginOffsetX = 100;
        cutter.m_Settings.m_nLaserOffsetY = cutter.m_Settings.m_nOriginOffsetY = 200;
        Mivo_SetLaserOffsetX(100);
        const char* controller = nullptr;
        auto dialog = MakeEditor(e, cutter, &controller);
        std::string shown;
        RunEditor(*dialog, controller,
                  {[&](QWidget* w) {
                       // Switching to plain units first makes the boxes show 445 itself; in inches
                       // the default would read as a rounded fraction.
                       CalUnit(w, 2);
                       CalClick(w, "bDef");
                   },
                   [&](QWidget* w) {
                       shown = CalText(w, "eOfx") + " " + CalText(w, "eOfy");
                       CalClick(w, "bCancel");
                   }});
        EXPECT_EQ(shown, "445 445") << int(e);
        const Stored s = StoredPair(e, cutter);
        EXPECT_EQ(s.x, 100) << int(e);
        EXPECT_EQ(s.y, 200) << int(e);
        EXPECT_EQ(Mivo_GetLaserOffsetX(), 100) << int(e);
    }
}

TEST(HpglCalibrateEdit, TheWindowsShowWordsAndTheirHints)
{
    QV_TestQtApp();
    for (Editor e : {Editor::Hpgl, Editor::Foison, Editor::Silhouette}) {
        CalEditCutter cutter(12);
        const char* controller = nullptr;
        auto dialog = MakeEditor(e, cutter, &controller);
        RunEditor(*dialog, controller, {[&](QWidget* w) {
                      for (QPushButton* b : w->findChildren<QPushButton*>())
                          EXPECT_FALSE(b->text().isEmpty()) << controller;
                      auto* hint = w->findChild<QTextBrowser*>("uHlp");
                      ASSERT_NE(hint, nullptr);
                      EXPECT_FALSE(hint->toPlainText().trimmed().isEmpty()) << controller;
                      // The picture goes to the working directory under the controller's name. The
                      // result of save is ignored, so a failed write does not fail the test.
                      w->grab().save(QString("calibrate_edit_%1.png").arg(controller));
                      CalClick(w, "bCancel");
                  }});
    }
}

} // namespace hpgl_cal_edit_test
