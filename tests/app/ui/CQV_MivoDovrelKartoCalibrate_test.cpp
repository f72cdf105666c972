#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cutting/CQV_MivoCutter.h"
#include "app/cutting/CQV_MivoCutterSettings.h"
#include "app/ui/CQV_MivoCutUI.h"
#include "app/ui/CQV_MivoDovrelKartoCalibrate.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/TestWorkspace.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace {

// A Karto cutter whose settings the editors read and write.
class KartoCalEditCutter : public CQV_MivoCutter {
public:
    explicit KartoCalEditCutter(int32_t kind) : m_Settings(this, "karto_test") { m_Kind = kind; }
    int GetOriginCorner() const override { return 0; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    CQV_MivoCutterSettings m_Settings;
};

struct KartoCalEditSteps {
    CQV_Dialog* dialog = nullptr;
    std::vector<std::function<void(QWidget*)>> steps;
    size_t next = 0;
};

void KartoCalEditRunNext(std::shared_ptr<KartoCalEditSteps> s)
{
    if (s->next >= s->steps.size())
        return;
    const size_t i = s->next++;
    s->steps[i](s->dialog->GetDialogImpl() ? s->dialog->GetDialogImpl()->GetWidget() : nullptr);
    QTimer::singleShot(0, [s] { KartoCalEditRunNext(s); });
}

// Runs the steps on the dialog's window, one per turn of its modal run; the last
// step should end the run.
int64_t KartoCalEditRun(CQV_Dialog& dialog, std::vector<std::function<void(QWidget*)>> steps)
{
    auto s = std::make_shared<KartoCalEditSteps>();
    s->dialog = &dialog;
    s->steps = std::move(steps);
    QTimer::singleShot(0, [s] { KartoCalEditRunNext(s); });
    const int64_t code = dialog.DoModal(QV_GetAppInstance(), CQV_MivoDovrelKartoCalibrateEditDialog::kController,
                                        nullptr, 2175, nullptr);
    // Steps left over once the window has ended must not reach the next window.
    s->next = s->steps.size();
    return code;
}

QLineEdit* KartoCalEditBox(QWidget* w, const char* name)
{
    return w ? w->findChild<QLineEdit*>(name) : nullptr;
}

void KartoCalEditClick(QWidget* w, const char* name)
{
    ASSERT_NE(w, nullptr);
    auto* button = w->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

void KartoCalEditUnit(QWidget* w, int index)
{
    ASSERT_NE(w, nullptr);
    auto* combo = w->findChild<QComboBox*>("mUni");
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

} // namespace

TEST(KartoCalibrateEdit, TypedOffsetsAreCheckedAgainstTheRangeInEveryUnit)
{
    QV_TestQtApp();
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    const struct {
        const char* name;
        int unit;
        const char* x;
        bool accepted;
        int64_t stored;
    } cases[] = {
        {"one inch", 0, "1", true, 1016},
        {"two inches", 0, "2", false, 0},
        {"HP-GL -2000", 2, "-2000", true, -2000},
        // -2000.6 rounds half away from zero to -2001, out of range.
        {"HP-GL -2000.6", 2, "-2000.6", false, 0},
        {"25.4 mm", 1, "25.4", true, 1016},
    };
    for (const auto& c : cases) {
        KartoCalEditCutter cutter(58);
        cutter.m_Settings.m_nLaserOffsetX = 0;
        cutter.m_Settings.m_nLaserOffsetY = 0;
        Mivo_SetPointerOffsetX(7);
        Mivo_SetPointerOffsetY(7);
        mivora_test::ScriptedMessageBoxes boxes;
        CQV_MivoDovrelKarto1CalibrateEditDialog dialog(&cutter);
        const int64_t code = KartoCalEditRun(dialog, {[&](QWidget* w) { KartoCalEditUnit(w, c.unit); },
                                                      [&](QWidget* w) {
                                                          ASSERT_NE(KartoCalEditBox(w, "eOfx"), nullptr);
                                                          KartoCalEditBox(w, "eOfx")->setText(c.x);
                                                          KartoCalEditBox(w, "eOfy")->setText("0");
                                                          KartoCalEditClick(w, "bOk");
                                                      },
                                                      [&](QWidget* w) { KartoCalEditClick(w, "bCancel"); }});
        if (c.accepted) {
            EXPECT_EQ(code, int64_t(QV_FourCC("ok  "))) << c.name;
            EXPECT_EQ(boxes.GetCount(), 0u) << c.name;
            EXPECT_EQ(cutter.m_Settings.m_nLaserOffsetX, c.stored) << c.name;
            EXPECT_EQ(Mivo_GetPointerOffsetX(), c.stored) << c.name;
            EXPECT_EQ(Mivo_GetPointerOffsetY(), 0) << c.name;
        } else {
            EXPECT_EQ(code, int64_t(QV_FourCC("not!"))) << c.name;
            ASSERT_EQ(boxes.GetCount(), 1u) << c.name;
            EXPECT_EQ(boxes.GetShown()[0].title, "Value Out of Range") << c.name;
            EXPECT_EQ(boxes.GetShown()[0].text,
                      "The X value must lie between -2000 and 2000. Type a value in that range.")
                << c.name;
            EXPECT_EQ(cutter.m_Settings.m_nLaserOffsetX, 0) << c.name;
            EXPECT_EQ(Mivo_GetPointerOffsetX(), 7) << c.name;
        }
    }
}

TEST(KartoCalibrateEdit, AWrongYIsNamedAsTheY)
{
    QV_TestQtApp();
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    KartoCalEditCutter cutter(58);
    mivora_test::ScriptedMessageBoxes boxes;
    CQV_MivoDovrelKarto1CalibrateEditDialog dialog(&cutter);
    KartoCalEditRun(dialog, {[&](QWidget* w) { KartoCalEditUnit(w, 2); },
                             [&](QWidget* w) {
                                 KartoCalEditBox(w, "eOfx")->setText("10");
                                 KartoCalEditBox(w, "eOfy")->setText("2001");
                                 KartoCalEditClick(w, "bOk");
                             },
                             [&](QWidget* w) { KartoCalEditClick(w, "bCancel"); }});
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_EQ(boxes.GetShown()[0].text, "The Y value must lie between -2000 and 2000. Type a value in that range.");
}

TEST(KartoCalibrateEdit, UnitSwitchesShowThreeDecimals)
{
    QV_TestQtApp();
    const struct {
        const char* name;
        int from;
        const char* x;
        int to;
        const char* shown;
    } cases[] = {
        {"inch to mm", 0, "0.5", 1, "12.700"},
        // 100 HP-GL counts as 100.5 device units on the way: 100.5 / 1016.
        {"HP-GL to inch", 2, "100", 0, "0.099"},
        {"mm to HP-GL", 1, "25.4", 2, "1016"},
    };
    for (const auto& c : cases) {
        KartoCalEditCutter cutter(58);
        CQV_MivoDovrelKarto1CalibrateEditDialog dialog(&cutter);
        std::string shown;
        KartoCalEditRun(dialog, {[&](QWidget* w) { KartoCalEditUnit(w, c.from); },
                                 [&](QWidget* w) { KartoCalEditBox(w, "eOfx")->setText(c.x); },
                                 [&](QWidget* w) { KartoCalEditUnit(w, c.to); },
                                 [&](QWidget* w) {
                                     shown = KartoCalEditBox(w, "eOfx")->text().toStdString();
                                     KartoCalEditClick(w, "bCancel");
                                 }});
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

TEST(KartoCalibrateEdit, TheSecondGenerationNamesTheBoxesTheOtherWayRound)
{
    QV_TestQtApp();
    KartoCalEditCutter cutter(60);
    cutter.m_Settings.m_nLaserOffsetX = 1016;
    cutter.m_Settings.m_nLaserOffsetY = 508;
    CQV_MivoDovrelKarto2CalibrateEditDialog dialog(&cutter);
    std::string x, y;
    KartoCalEditRun(dialog, {[&](QWidget* w) {
        x = KartoCalEditBox(w, "eOfy")->text().toStdString();
        y = KartoCalEditBox(w, "eOfx")->text().toStdString();
        KartoCalEditClick(w, "bCancel");
    }});
    EXPECT_EQ(x, "1.000");
    EXPECT_EQ(y, "0.500");
    // Cancel stores nothing.
    EXPECT_EQ(cutter.m_Settings.m_nLaserOffsetX, 1016);
}

TEST(KartoCalibrateEdit, TheControllerBuildsTheEditorOfTheCuttersGeneration)
{
    QV_TestQtApp();
    mivora_test::TestWorkspace workspace;
    KartoCalEditCutter karto1(58), karto2(60);
    CQV_MivoCutUI controller(&workspace);
    controller.m_pCutter = &karto1;
    CQV_MivoCutterWindow* one = controller.CreateKarto1CalibrateEditDialog(&workspace, nullptr, nullptr, nullptr);
    EXPECT_NE(dynamic_cast<CQV_MivoDovrelKarto1CalibrateEditDialog*>(one), nullptr);
    EXPECT_EQ(one->m_pCutUI, &controller);
    delete one;
    controller.m_pCutter = &karto2;
    CQV_MivoCutterWindow* two = controller.CreateKarto2CalibrateEditDialog(&workspace, nullptr, nullptr, nullptr);
    EXPECT_NE(dynamic_cast<CQV_MivoDovrelKarto2CalibrateEditDialog*>(two), nullptr);
    delete two;
}

TEST(KartoCalibrateEdit, ScreenshotOfTheEditor)
{
    QV_TestQtApp();
    const char* folder = std::getenv("MIVORA_SCREENSHOT_DIR");
    mivora_test::TempDir temp;
    const std::string dir = folder ? std::string(folder) : temp.path;
    KartoCalEditCutter cutter(58);
    cutter.m_Settings.m_nLaserOffsetX = 855;
    CQV_MivoDovrelKarto1CalibrateEditDialog dialog(&cutter);
    bool saved = false;
    KartoCalEditRun(dialog, {[&](QWidget* w) {
        saved = w->grab().save(QString::fromStdString(dir + "/karto_calibrate_edit.png"));
        KartoCalEditClick(w, "bCancel");
    }});
    EXPECT_TRUE(saved);
}
