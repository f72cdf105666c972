// Path > Simplify... in the real main window over real drawings: the window shows the
// selection's node count before and after, refuses a threshold above 100 in words,
// and OK refits the selected paths with fewer nodes as one undo step, within the
// tolerance of the originals (shapely's Hausdorff distance) and with no more nodes
// than shapely's own simplification keeps.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QString>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/bridges/CQVNS_MivoSimplifyWindowController.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/app/ui/OutlineLines_p.h"
#include "tests/support/PythonCaseCheck.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/ui/CQV_Dialog.h"

using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_simplify {

// The object name of the window, matched by VisibleWindowNamed in each step below. It also serves
// as the step's name, so a step that times out names this window in the failure message.
constexpr const char* kWindow = "CQVNS_MivoSimplifyWindowController";

// Counts leaves only: an object with children returns the sum over its children and ignores a path
// list of its own. A group holding paths of 5 and 7 anchors gives 12.
int64_t Anchors(const CQV_MivoObject* object)
{
    if (object->m_Children.empty())
        return object->m_PathList.GetAnchorCount();
    int64_t n = 0;
    for (const CQV_MivoObject* child : object->m_Children)
        n += Anchors(child);
    return n;
}

class MainWindowSimplify : public mivora_test::MainWindowDesignTest {
protected:
    // The tests compare this count with an earlier reading, so actions recorded during set-up do
    // not matter.
    int64_t UndoSteps() const { return m_pWorkspace->GetCurrentUndoManager()->GetActionCount(); }
    // Reads the selection as it is at the call, so a count before and one after a command are
    // comparable only if the command leaves its results selected. A group selected together with
    // its own child would count that child twice.
    int64_t SelectedAnchors() const
    {
        int64_t n = 0;
        for (const CQV_MivoObject* o : Page()->m_Selection.m_Objects)
            n += Anchors(o);
        return n;
    }
    // The label is handed to the line writer, so two results can be compared as whole texts only
    // when both were made with the same word.
    std::string Lines(const char* word) const
    {
        std::ostringstream out;
        for (CQV_MivoObject* o : Page()->m_Selection.m_Objects)
            mivora_test::WriteOutlineLines(out, word, o);
        return out.str();
    }
    // A missing label gives a text such as "(no sSin)", which fails the comparison with a readable
    // value instead of dereferencing null inside the window's step.
    static std::string Shown(QWidget* w, const char* name)
    {
        auto* label = w->findChild<QLabel*>(name);
        return label ? label->text().toStdString() : std::string("(no ") + name + ")";
    }
};

TEST_F(MainWindowSimplify, OkRefitsTheSelectionWithinTheToleranceAsOneUndoStep)
{
    struct Case {
        const char* file;
        const char* threshold;
        double tolerance;  // inches
    };
    // The tolerance is a hundredth of the threshold in units of 1/96 inch: threshold 50 gives 50 /
    // 100 = 0.5 units, and 0.5 / 96 is about 0.0052 inch.
    const Case cases[] = {
        {"tests/app/files/data/corpus/svg/matplotlib_line.svg", "50", 0.5 / 96},
        {"tests/app/files/data/corpus/svg/matplotlib_fill.svg", "100", 1.0 / 96},
        {"tests/app/files/data/corpus/svg/matplotlib_line.svg", "5", 0.05 / 96},
    };
    StartRunningApp();
    mivora_test::TempDir dir;
    std::ostringstream check;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, MivoraTestPath(c.file)));
        // Must come before the readings below, because ungrouping changes both the tree and the
        // selection they are taken from.
        mivora_test::UnfoldLayerFolders(*m_pWorkspace);
        ASSERT_GT(Page()->m_Selection.GetCount(), 0);
        const int64_t before = SelectedAnchors();
        const std::string lines = Lines("before");
        const std::string design = Design(true);
        const int64_t steps = UndoSteps();
        std::string title, inNodes, outNodes, shownThreshold;
        WindowSteps ok;
        // Runs from the event loop while the command is being answered, so the strings it fills
        // are read only after PickAndAnswer returns.
        ok.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
            title = w->windowTitle().toStdString();
            inNodes = Shown(w, "sSin");
            mivora_test::TypeInto(w, "eSth", c.threshold);
            // The output count is read after this press, so that it belongs to the threshold just
            // typed.
            mivora_test::ClickShown(w, "bSpr");
            outNodes = Shown(w, "sSon");
            // Compares addresses to pick out the first case. This works because the loop variable
            // is a reference into the array; a copy would never match.
            if (&c == &cases[0]) {
                // For a look: both previews with their nodes, the counts and the fields.
                // Showing the nodes only redraws: the counts stay.
                mivora_test::ClickShown(w, "cSnd");
                EXPECT_EQ(Shown(w, "sSon"), outNodes);
                const char* folder = std::getenv("MIVORA_TEST_SHOTS");
                w->grab().save(QString::fromStdString(std::string(folder ? folder : ".") + "/simplify_window.png"));
                mivora_test::ClickShown(w, "cSnd");
            }
            shownThreshold = w->findChild<QLineEdit*>("eSth")->text().toStdString();
            mivora_test::ClickShown(w, "bOk");
        });
        ASSERT_TRUE(PickAndAnswer("mNsm", ok));
        EXPECT_EQ(title, "Simplify");
        EXPECT_EQ(inNodes, std::to_string(before));
        EXPECT_EQ(shownThreshold, c.threshold);
        // Taken from the selection OK leaves behind, which must hold the refitted paths for the
        // comparisons below to mean anything.
        const int64_t after = SelectedAnchors();
        EXPECT_LT(after, before);
        EXPECT_EQ(outNodes, std::to_string(after)) << "the preview shows what OK makes";
        EXPECT_EQ(UndoSteps(), steps + 1);
        EXPECT_EQ(UndoWords(), "Undo (Simplify)");
        // The heading has the case name, the tolerance and the new count. Threshold 50 taking 200
        // anchors to 40 would give "case 50_200 0.00520833 40". The "after" outlines have to be
        // written here, before Undo takes the refit back.
        check << "case " << c.threshold << '_' << before << ' ' << c.tolerance << ' ' << after << '\n'
              << lines << Lines("after") << "end\n";
        Send("undV");
        EXPECT_EQ(SelectedAnchors() > 0 ? Design(true) : design, design);
        // Uses the word "before" again so the texts can match. Undo must also bring back the
        // selection, since an empty one would give an empty text.
        EXPECT_EQ(Lines("before"), lines) << "Undo gives the original paths back";
    }
    // One run of the checker covers all the cases, so it comes after the loop has gathered them.
    const int status = mivora_test::RunPythonCaseCheck("tests/app/ui/effects/check_simplify.py",
                                                       dir.File("simplify.txt"), check.str());
    // Failures already recorded in the loop still fail the test; only the outline comparison and
    // the message check after it are skipped.
    if (status == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(status, 0) << "see the checker's lines above";
    ExpectNoMessages();
}

TEST_F(MainWindowSimplify, AThresholdAbove100IsRefusedInWordsAndCancelChangesNothing)
{
    StartWithShapes(true);
    const std::string design = Design(true);
    const int64_t steps = UndoSteps();
    const int64_t kept = Mivo_GetAppSettings().m_nSimplifyThresh;
    std::string outBefore, outAfter;
    WindowSteps cancel;
    cancel.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        outBefore = Shown(w, "sSon");
        mivora_test::TypeInto(w, "eSth", "101");
        mivora_test::ClickShown(w, "bSpr");
        outAfter = Shown(w, "sSon");
        // The value is still 101, so this press must bring the second message and leave the window
        // open. Otherwise the Cancel button would not be there to click.
        mivora_test::ClickShown(w, "bOk");
        // Still open: OK refused the threshold too.
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(PickAndAnswer("mNsm", cancel));
    EXPECT_EQ(outAfter, outBefore);
    // One message from the preview button and one from OK. The assertion is fatal because the loop
    // below would pass without checking anything if no box had shown.
    ASSERT_EQ(m_Boxes.GetShown().size(), 2u);
    for (const auto& shown : m_Boxes.GetShown()) {
        EXPECT_EQ(shown.title, "Value Out of Range");
        EXPECT_NE(shown.text.find("from 0 to 100"), std::string::npos) << shown.text;
    }
    EXPECT_EQ(Design(true), design);
    EXPECT_EQ(UndoSteps(), steps);
    // The refused 101 must not replace the stored preference either.
    EXPECT_EQ(Mivo_GetAppSettings().m_nSimplifyThresh, kept);
}

TEST_F(MainWindowSimplify, WithNothingSelectedOkAddsNoUndoStep)
{
    StartWithShapes(true);
    Page()->m_Selection.Clear();
    // The selection was cleared directly on the page, so the workspace is told here before the
    // menu item's state is checked.
    m_pWorkspace->OnSelectionEdited(&Page()->m_Selection, 0);
    // The item is grey without a selection; the command itself still opens the window.
    EXPECT_FALSE(Offered("mNsm"));
    const std::string design = Design(true);
    const int64_t steps = UndoSteps();
    std::string inNodes, outNodes;
    WindowSteps ok;
    ok.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        inNodes = Shown(w, "sSin");
        outNodes = Shown(w, "sSon");
        mivora_test::ClickShown(w, "bOk");
    });
    // Sends the command by its code, past the grey item. CommandOf packs the four letters with the
    // first one highest, so "mNsm" becomes 0x6D4E736D.
    ASSERT_TRUE(mivora_test::SendAndAnswer(mivora_test::CommandOf("mNsm"), ok));
    EXPECT_EQ(inNodes, "0");
    EXPECT_EQ(outNodes, "0");
    EXPECT_EQ(Design(true), design);
    EXPECT_EQ(UndoSteps(), steps);
    ExpectNoMessages();
}

TEST_F(MainWindowSimplify, TheWindowsBridgeKeepsThePreviewsAsOutletsAndFindsOtherControlsByTag)
{
    StartWithShapes(true);
    // These start at failing values, so a step that never reaches the controller or the bridge
    // fails the checks after the window has closed.
    bool ownBridge = false, ownController = false, inputIsOutlet = false, outputIsOutlet = false;
    std::string input, output, threshold, ok;
    WindowSteps look;
    look.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        // Each link in this chain is tested for null before the next is followed, so a window of
        // another type leaves the flags false instead of crashing the step.
        auto* window = dynamic_cast<CQVNS_DialogWindow*>(w);
        auto* controller = window ? dynamic_cast<CQVNS_MivoSimplifyWindowController*>(window->m_pController) : nullptr;
        ownController = controller != nullptr;
        CQV_Dialog* dialog = window && window->m_pController ? window->m_pController->m_pCPPDlg : nullptr;
        auto* bridge = dialog ? dynamic_cast<CQVNS_MivoSimplifyWindowController_Impl*>(dialog->GetDialogImpl()) : nullptr;
        // The bridge is reached through the dialog and the controller through the window; both
        // routes must end at the same controller object.
        ownBridge = bridge && bridge->Controller() == controller;
        const auto name = [&](uint64_t tag) {
            QWidget* found = controller ? controller->GetNativeControl(tag) : nullptr;
            return found ? found->objectName().toStdString() : std::string("(none)");
        };
        input = name(QV_FourCC("uSin"));
        output = name(QV_FourCC("uSon"));
        threshold = name(QV_FourCC("eSth"));
        // The tag is padded with two spaces to fill its four letters, and it must lead to the
        // button whose object name is "bOk".
        ok = name(QV_FourCC("ok  "));
        // Compares pointers, so the outlet has to be the very widget in this window and not merely
        // one with the same name.
        inputIsOutlet = controller && controller->m_controlInputPreview == w->findChild<QWidget*>("uSin");
        outputIsOutlet = controller && controller->m_controlOutputPreview == w->findChild<QWidget*>("uSon");
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(PickAndAnswer("mNsm", look));
    EXPECT_TRUE(ownController);
    EXPECT_TRUE(ownBridge) << "the simplify dialog makes its own window bridge";
    EXPECT_TRUE(inputIsOutlet);
    EXPECT_TRUE(outputIsOutlet);
    EXPECT_EQ(input, "uSin");
    EXPECT_EQ(output, "uSon");
    EXPECT_EQ(threshold, "eSth") << "a tag other than the previews' finds the ordinary control";
    EXPECT_EQ(ok, "bOk");
    ExpectNoMessages();
}

}  // namespace main_window_simplify
