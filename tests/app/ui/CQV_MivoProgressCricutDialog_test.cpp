// The cartridge cutter's progress window, opened directly: nothing in the cut road
// creates it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/bridges/CQV_MivoProgressWindow.h"
#include "app/ui/cutter/CQV_MivoProgressDialog.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_Control.h"

namespace {

// Counts the workspace calls, so the test can tell from outside that the opening, Refresh and Cut
// each reached the workspace.
class CricutTestWorkspace : public mivora_test::TestWorkspace {
public:
    int64_t OnProgressWindowOpened() override
    {
        ++m_nChecks;
        return 0;
    }
    bool OnCutButtonPressed() override
    {
        ++m_nCuts;
        return true;
    }
    int m_nChecks = 0;
    int m_nCuts = 0;
};

// The flags start at the opposite of what is expected at the opening: ticks, Cut, Refresh and
// Pause start true and Cancel starts false. Flags that were never filled in would therefore fail
// the checks on the opened window.
struct CricutViews {
    bool tickMat = true, tickCartridge = true, tickFirmware = true;
    std::string mat, cartridge, firmware;
    bool cut = true, refresh = true, pause = true, cancel = false;
};

// Copies the widgets' state into plain values, so the checks can run after the window has ended.
// It touches widgets directly and so belongs on the main thread, and the names must match the
// object names the window gives its widgets.
CricutViews ReadCricutViews(QWidget* w)
{
    CricutViews v;
    auto label = [w](const char* name) { return w->findChild<QLabel*>(name); };
    auto button = [w](const char* name) { return w->findChild<QPushButton*>(name); };
    // isVisible also depends on the parents, so a tick reads as true only while the window itself
    // is showing.
    v.tickMat = label("sMtk")->isVisible();
    v.tickCartridge = label("sCtk")->isVisible();
    v.tickFirmware = label("sFrk")->isVisible();
    v.mat = label("sMat")->text().toStdString();
    v.cartridge = label("sCrt")->text().toStdString();
    v.firmware = label("sFrm")->text().toStdString();
    v.cut = button("bCut")->isEnabled();
    v.refresh = button("bRef")->isEnabled();
    v.pause = button("bPau")->isEnabled();
    v.cancel = button("bCancel")->isEnabled();
    return v;
}

std::string CricutScreenshotFolder()
{
    // An empty variable counts as unset. A folder named here is used as it stands and is not
    // created.
    if (const char* folder = std::getenv("MIVORA_SCREENSHOT_DIR"); folder && *folder)
        return folder;
    const auto folder = std::filesystem::temp_directory_path() / "mivora-cut-screens";
    // An existing folder is no error, so repeated runs share it.
    std::filesystem::create_directories(folder);
    return folder.string();
}

// Runs the window; `steps` run one after another on the main thread while it shows.
int64_t RunCricutWindow(CQV_MivoProgressCricutDialog& dialog, std::vector<std::function<void(QWidget*)>> steps)
{
    // The timer's lambda holds this by reference. That works because DoModal returns only after
    // the window has ended.
    size_t next = 0;
    QTimer driver;
    driver.setInterval(30);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* w = dialog.GetDialogImpl() ? dialog.GetDialogImpl()->GetWidget() : nullptr;
        // A tick that comes too early leaves the index alone, so no step is lost while the window
        // is still opening. After the last step the ticks do nothing.
        if (!w || !w->isVisible() || next >= steps.size())
            return;
        // The index moves on before the step runs, so a tick arriving inside a step could not
        // start the same step again.
        steps[next++](w);
    });
    driver.start();
    return dialog.DoModal(QV_GetAppInstance(), CQV_MivoProgressCricutDialog::kController, nullptr, 0, nullptr);
}

TEST(ProgressCricutWindow, LinesButtonsAndTheWorkspaceHooks)
{
    QV_TestQtApp();
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    // Declared before the dialog, which gets its address, so it is destroyed after it.
    CricutTestWorkspace workspace;
    CQV_MivoProgressCricutDialog dialog(&workspace);
    CricutViews opened, reported, afterCut, afterRefresh;
    std::string picture;
    // All steps run inside this call, and the checks on what they gathered follow once it returns.
    const int64_t code = RunCricutWindow(
        dialog,
        {
            [&](QWidget* w) {
                opened = ReadCricutViews(w);
                // The cutter's state comes from a worker.
                std::thread worker([&] {
                    dialog.SetMatStatus(CQV_String("Mat loaded"), true);
                    dialog.SetCartridgeStatus(CQV_String("Basic shapes"), true);
                    // The text comes with a false tick, to show that a line can have words while
                    // its tick stays hidden.
                    dialog.SetFirmwareStatus(CQV_String("Version 2.34"), false);
                    dialog.SetStatus(CQV_String("Ready to cut"));
                    dialog.SetCanCut(true);
                    dialog.SetCanRefresh(true);
                });
                // This blocks the main thread until the worker ends, so none of the setters above
                // may wait for the main thread. What they report is looked at one step later,
                // after the event loop has had a turn.
                worker.join();
            },
            [&](QWidget* w) {
                reported = ReadCricutViews(w);
                w->resize(420, 200);
                picture = CricutScreenshotFolder() + "/progress_cricut.png";
                // Saving fails if the folder does not exist, which matters when the environment
                // variable names it.
                EXPECT_TRUE(w->grab().save(QString::fromStdString(picture)));
                // A click on a disabled button does nothing, so this relies on the SetCanCut(true)
                // of the step before. It comes last so that the picture shows the window before
                // the cut.
                w->findChild<QPushButton*>("bCut")->click();
            },
            [&](QWidget* w) {
                afterCut = ReadCricutViews(w);
                // Cut has switched Refresh off, so it is allowed again here. The click waits for
                // the next step, when the button has had time to change.
                dialog.SetCanRefresh(true);
            },
            [&](QWidget* w) { w->findChild<QPushButton*>("bRef")->click(); },
            [&](QWidget* w) {
                afterRefresh = ReadCricutViews(w);
                // Nothing runs while the user decides: Cancel ends the window at its tick.
                w->findChild<QPushButton*>("bCancel")->click();
            },
        });
    EXPECT_EQ(code, int64_t(QV_FourCC("not!")));

    EXPECT_FALSE(opened.tickMat || opened.tickCartridge || opened.tickFirmware);
    EXPECT_EQ(opened.mat + opened.cartridge + opened.firmware, "");
    EXPECT_FALSE(opened.cut);
    EXPECT_FALSE(opened.refresh);
    EXPECT_FALSE(opened.pause);
    EXPECT_TRUE(opened.cancel);

    EXPECT_TRUE(reported.tickMat && reported.tickCartridge);
    EXPECT_FALSE(reported.tickFirmware);
    EXPECT_EQ(reported.mat, "Mat loaded");
    EXPECT_EQ(reported.cartridge, "Basic shapes");
    EXPECT_EQ(reported.firmware, "Version 2.34");
    EXPECT_TRUE(reported.cut && reported.refresh);

    // One press of Cut takes both buttons away, which keeps a second cut from being started by
    // another click.
    EXPECT_FALSE(afterCut.cut || afterCut.refresh);
    EXPECT_EQ(workspace.m_nCuts, 1);

    // Refresh brings the window back to its opening state, so old answers do not stay on show
    // while the workspace is asked again.
    EXPECT_FALSE(afterRefresh.tickMat || afterRefresh.tickCartridge || afterRefresh.tickFirmware);
    EXPECT_EQ(afterRefresh.mat + afterRefresh.cartridge + afterRefresh.firmware, "");
    EXPECT_FALSE(afterRefresh.cut || afterRefresh.refresh || afterRefresh.pause);
    // Once at the opening, once more for Refresh.
    EXPECT_EQ(workspace.m_nChecks, 2);
    // The button sets the shared flag as well as the window's result, and the flag can still be
    // read after the window has closed.
    EXPECT_TRUE(dialog.m_bCancelled.load());
    std::printf("cartridge cutter progress window: %s\n", picture.c_str());
}

} // namespace
