/*
 * Runs the plotter options dialog for real, modally, and drives it from inside its own event loop.
 * A test queues an action first and then calls Run, which blocks until the action clicks a button.
 * The action reads and edits the widgets by object name; the test afterwards compares the code Run
 * returned and the options record the dialog was given. One test ends with OK, the other with
 * Cancel.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "app/ui/CQV_MivoExportPltOptionsDialog.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

// Runs the action on the dialog's window once its modal run has started.
void PltDialogWhenShown(CQV_MivoExportPltOptionsDialog& dialog, std::function<void(QWidget*)> action)
{
    // A zero timer fires only when an event loop runs, so this must be called before Run; the
    // lambda keeps a reference to the dialog, which has to outlive the loop.
    QTimer::singleShot(0, [&dialog, action] { action(dialog.GetDialogImpl() ? dialog.GetDialogImpl()->GetWidget() : nullptr); });
}

} // namespace

TEST(MivoExportPltOptionsDialog, ShowsTheRecordAndOkTakesTheEdits)
{
    QV_TestQtApp();
    CQV_MivoObjectExporterOptions options;
    options.nPlotterOrigin = 2;
    options.nCurveResolution = 0;
    CQV_MivoExportPltOptionsDialog dialog(&options);
    std::string shownWidth, shownUnits;
    int shownOrigin = -1;
    PltDialogWhenShown(dialog, [&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        auto* origin = w->findChild<QComboBox*>("mOri");
        auto* resolution = w->findChild<QComboBox*>("mRes");
        ASSERT_TRUE(origin && resolution);
        EXPECT_EQ(origin->count(), 4);
        EXPECT_EQ(origin->itemText(3).toStdString(), "Bottom Right");
        EXPECT_EQ(resolution->count(), 3);
        shownOrigin = origin->currentIndex();
        shownWidth = w->findChild<QLineEdit*>("ePnw")->text().toStdString();
        shownUnits = w->findChild<QLineEdit*>("eUni")->text().toStdString();
        origin->setCurrentIndex(3);
        resolution->setCurrentIndex(2);
        w->findChild<QLineEdit*>("eUni")->setText("40");
        w->findChild<QLineEdit*>("ePnw")->setText("0.5");
        // An emptied box is stored as 0.
        w->findChild<QLineEdit*>("ePnv")->setText("");
        w->findChild<QPushButton*>("bOk")->click();
    });
    // Run returns the code of the button pressed, padded with spaces to four characters.
    EXPECT_EQ(dialog.Run(nullptr), int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(shownOrigin, 2);
    EXPECT_EQ(shownWidth, "0.350");
    EXPECT_EQ(shownUnits, "1016");
    EXPECT_EQ(options.nPlotterOrigin, 3);
    EXPECT_EQ(options.nCurveResolution, 2);
    EXPECT_EQ(options.nPlotterUnits, 40);
    EXPECT_DOUBLE_EQ(options.fPenWidth, 0.5);
    EXPECT_EQ(options.nPenVelocity, 0);
}

TEST(MivoExportPltOptionsDialog, CancelLeavesTheRecord)
{
    QV_TestQtApp();
    CQV_MivoObjectExporterOptions options;
    CQV_MivoExportPltOptionsDialog dialog(&options);
    PltDialogWhenShown(dialog, [](QWidget* w) {
        ASSERT_NE(w, nullptr);
        w->findChild<QLineEdit*>("eUni")->setText("5");
        w->findChild<QPushButton*>("bCancel")->click();
    });
    EXPECT_EQ(dialog.Run(nullptr), int64_t(QV_FourCC("not!")));
    EXPECT_EQ(options.nPlotterUnits, 1016);
}
