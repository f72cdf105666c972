/*
 * Drives the cut flow's modal dialogs from inside their own event loops, then checks the answer
 * code, the values written back and the message boxes raised. A test hands its steps to
 * CutFlowWhenShown before it calls DoModal; zero timers then run one step per turn of the loop, so
 * a later step sees what the earlier click led to. The last step has to press a button that closes
 * the dialog, because DoModal blocks until then. The save tests also share the global
 * g_pathSaveCutLocation, which they set before they build the dialog.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <fstream>
#include <functional>

#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/ui/cut/CQV_MivoCutFlowDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

// Held jointly by the queued timer callbacks, so the list lives until the last of them has run.
// The dialog is only borrowed.
struct CutFlowSteps {
    CQV_Dialog* dialog = nullptr;
    std::vector<std::function<void(QWidget*)>> steps;
    size_t next = 0;
};

void CutFlowRunNext(std::shared_ptr<CutFlowSteps> s)
{
    // One more callback is queued after the last step. It ends here without touching the dialog,
    // which may be gone by then.
    if (s->next >= s->steps.size())
        return;
    const size_t i = s->next++;
    // The window is looked up anew for each step. A step gets null when the dialog has no
    // implementation object at that moment.
    s->steps[i](s->dialog->GetDialogImpl() ? s->dialog->GetDialogImpl()->GetWidget() : nullptr);
    // Queued once the step has returned, so two steps cannot overlap even if one of them runs a
    // nested event loop.
    QTimer::singleShot(0, [s] { CutFlowRunNext(s); });
}

// Runs the steps on the dialog's window, one per turn of its modal run.
void CutFlowWhenShown(CQV_Dialog& dialog, std::vector<std::function<void(QWidget*)>> steps)
{
    auto s = std::make_shared<CutFlowSteps>();
    s->dialog = &dialog;
    s->steps = std::move(steps);
    // Nothing runs yet: the timer fires only when an event loop turns, which here is the one
    // inside DoModal.
    QTimer::singleShot(0, [s] { CutFlowRunNext(s); });
}

// A failed ASSERT leaves only this helper, not the step that called it.
void CutFlowClick(QWidget* w, const char* name)
{
    ASSERT_NE(w, nullptr);
    auto* button = w->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

class CutFlowRecordingDevice : public CQV_MivoDevice {};

} // namespace

TEST(MivoCutFlowDialogs, MatOriginWarningAnswersItsButtons)
{
    QV_TestQtApp();
    // The first two buttons answer with their own name as the code; bCancel answers with the
    // general cancel code instead.
    const struct {
        const char* button;
        const char* code;
    } cases[] = {{"bCal", "bCal"}, {"bCon", "bCon"}, {"bCancel", "not!"}};
    for (const auto& c : cases) {
        CQV_MivoWarningMatOriginNotSetDialog dialog;
        CutFlowWhenShown(dialog, {[&](QWidget* w) { CutFlowClick(w, c.button); }});
        const int64_t code = dialog.DoModal(QV_GetAppInstance(), CQV_MivoWarningMatOriginNotSetDialog::kController,
                                            nullptr, CQV_MivoWarningMatOriginNotSetDialog::kDialogNumber, nullptr);
        EXPECT_EQ(uint64_t(code), QV_NameToTag(QString::fromLatin1(c.code))) << c.button;
    }
}

TEST(MivoCutFlowDialogs, CustomMaterialSizeSwapsItsBoxesAndRefusesOutOfRange)
{
    QV_TestQtApp();
    // Sizes are held in thousandths of the number shown: 12000 appears as 12.00.
    int64_t width = 12000, height = 12000;
    CQV_MivoCustomMaterialSizeDialog dialog(&width, &height);
    std::string shownH;
    CutFlowWhenShown(dialog, {[&](QWidget* w) {
                                  ASSERT_NE(w, nullptr);
                                  // Read before it is overwritten. Both sizes start at 12000, so
                                  // this checks the format and not which value the box holds.
                                  shownH = w->findChild<QLineEdit*>("eMth")->text().toStdString();
                                  // The boxes are crossed: eMth feeds the width and eMtw the
                                  // height. The 40.5 is therefore the refused width; the second
                                  // step's 12 gives 12000, and the 24 still standing in eMtw gives
                                  // the height 24000.
                                  w->findChild<QLineEdit*>("eMth")->setText("40.5");
                                  w->findChild<QLineEdit*>("eMtw")->setText("24");
                                  CutFlowClick(w, "bOk");
                              },
                              [&](QWidget* w) {
                                  // Still open: the width was refused.
                                  ASSERT_NE(w, nullptr);
                                  EXPECT_TRUE(w->isVisible());
                                  w->findChild<QLineEdit*>("eMth")->setText("12");
                                  CutFlowClick(w, "bOk");
                              }});
    EXPECT_EQ(dialog.DoModal(QV_GetAppInstance(), CQV_MivoCustomMaterialSizeDialog::kController, nullptr,
                             CQV_MivoCustomMaterialSizeDialog::kDialogNumber, nullptr),
              int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(shownH, "12.00");
    EXPECT_EQ(width, 12000);
    EXPECT_EQ(height, 24000);
}

TEST(MivoCutFlowDialogs, CustomMaterialSizeCancelKeepsTheValues)
{
    QV_TestQtApp();
    int64_t width = 8500, height = 11000;
    CQV_MivoCustomMaterialSizeDialog dialog(&width, &height);
    CutFlowWhenShown(dialog, {[&](QWidget* w) {
        // Accepted, this would have made the width 20000.
        w->findChild<QLineEdit*>("eMth")->setText("20");
        CutFlowClick(w, "bCancel");
    }});
    EXPECT_EQ(dialog.DoModal(QV_GetAppInstance(), CQV_MivoCustomMaterialSizeDialog::kController, nullptr, 2158, nullptr),
              int64_t(QV_FourCC("not!")));
    EXPECT_EQ(width, 8500);
    EXPECT_EQ(height, 11000);
}

TEST(MivoCutFlowDialogs, SaveCutRefusesMissingFolderAndNameThenHandsThePathToTheDriver)
{
    QV_TestQtApp();
    mivora_test::TempDir dir;
    mivora_test::ScriptedMessageBoxes boxes;
    CutFlowRecordingDevice device;
    // Set to true beforehand, so that false at the end shows the dialog wrote the flag.
    device.m_bPrintAndCut = true;
    // The location outlives a test; a folder left in it could let the first OK past the folder
    // check.
    g_pathSaveCutLocation = CQV_Path();
    CQV_MivoCutterSaveCutDialog dialog(nullptr, &device);
    // Three presses of OK: no folder, a folder without a name, then both. The first two raise one
    // box each, in that order.
    CutFlowWhenShown(dialog, {[&](QWidget* w) { CutFlowClick(w, "bOk"); },
                              [&](QWidget* w) {
                                  dialog.m_pathLocation = CQV_Path(dir.path.c_str());
                                  CutFlowClick(w, "bOk");
                              },
                              [&](QWidget* w) {
                                  w->findChild<QLineEdit*>("eNam")->setText("job.plt");
                                  CutFlowClick(w, "bOk");
                              }});
    EXPECT_EQ(dialog.DoModal(QV_GetAppInstance(), CQV_MivoCutterSaveCutDialog::kController, nullptr,
                             CQV_MivoCutterSaveCutDialog::kDialogNumber, nullptr),
              int64_t(QV_FourCC("ok  ")));
    ASSERT_EQ(boxes.GetCount(), 2u);
    EXPECT_EQ(boxes.GetShown()[0].text, CQV_String(3047ul).GetString());
    EXPECT_EQ(boxes.GetShown()[1].text, CQV_String(3090ul).GetString());
    ASSERT_NE(device.GetSaveFilePath(), nullptr);
    EXPECT_EQ(device.GetSaveFilePath()->GetPathString(), dir.path + "/job.plt");
    // No cutter with marks: the box is hidden and the flag follows its clear state.
    EXPECT_FALSE(device.m_bPrintAndCut);
}

TEST(MivoCutFlowDialogs, SaveCutAsksBeforeReplacingAFile)
{
    QV_TestQtApp();
    mivora_test::TempDir dir;
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // dialog looks for it.
    std::ofstream(dir.path + "/old.plt") << "keep";
    mivora_test::ScriptedMessageBoxes boxes;
    // Declines the replacement. The dialog stays open after that, which is why a second step has
    // to cancel it.
    boxes.Queue({QV_FourCC("not!")});
    CutFlowRecordingDevice device;
    g_pathSaveCutLocation = CQV_Path(dir.path.c_str());
    CQV_MivoCutterSaveCutDialog dialog(nullptr, &device);
    CutFlowWhenShown(dialog, {[&](QWidget* w) {
                                  w->findChild<QLineEdit*>("eNam")->setText("old.plt");
                                  CutFlowClick(w, "bOk");
                              },
                              [&](QWidget* w) { CutFlowClick(w, "bCancel"); }});
    EXPECT_EQ(dialog.DoModal(QV_GetAppInstance(), CQV_MivoCutterSaveCutDialog::kController, nullptr, 2973, nullptr),
              int64_t(QV_FourCC("not!")));
    EXPECT_EQ(boxes.GetCount(), 1u);
    // The driver gets a path only from an accepted save, so the declined one leaves it null.
    EXPECT_EQ(device.GetSaveFilePath(), nullptr);
    g_pathSaveCutLocation = CQV_Path();
}
