// Effects > Object on Path... in the real main window: copies of the artwork along the
// bottom-most selected object at equal distances (shapely's project), turned to the
// path's direction when "follow path" is on; "fill the path" spreads as many as fit over
// its whole length; OK is one undo step, and with remove path and remove original only
// the result remains.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QString>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_UndoManager_Mivo.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/app/ui/OutlineLines_p.h"
#include "tests/support/PythonCaseCheck.h"
#include "tests/support/TestTempDir.h"

using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_object_on_path {

// Drives the effect's window through scripted steps and judges the result in two ways. One test
// runs a table of settings over a single imported drawing: for each row it records the path's
// outline, confirms the window, adds the result's outline to a text, then undoes, so the next row
// starts from the same design. The collected text goes to a Python script once, after the loop.
// The other test checks Cancel, then OK with both removal boxes on, by comparing design snapshots,
// undo counts and the number of leaf objects.
constexpr const char* kWindow = "CQVNS_MivoObjectOnPathWindowController";

// An open arc under a 0.6 x 0.3 inch bar, 96 units to the inch.
constexpr const char* kArcSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10in" height="8in" viewBox="0 0 960 768">
  <path d="M 96 600 C 240 240, 624 240, 864 600" fill="none" stroke="#000000"/>
  <rect x="40" y="40" width="57.6" height="28.8" fill="#3050E0"/>
</svg>
)";

class MainWindowObjectOnPath : public mivora_test::MainWindowDesignTest {
protected:
    int64_t UndoSteps() const { return m_pWorkspace->GetCurrentUndoManager()->GetActionCount(); }
    // The steps there will be after one more: a new step replaces an undone one.
    int64_t StepsAfterOneMore() const
    {
        // An undone step still counts until a new one replaces it. With N steps and nothing undone
        // the answer is N + 1; after that step is undone the count is still N + 1 and redo is
        // possible, so the next case expects N + 1 again. This holds only while a single step is
        // undone.
        return UndoSteps() + (m_pWorkspace->GetCurrentUndoManager()->CanRedo() ? 0 : 1);
    }
    // Counts childless objects at any depth, so the nesting of groups in the result does not
    // matter. An empty group would count as one.
    static size_t Leaves(const CQV_MivoObject* o)
    {
        if (o->m_Children.empty())
            return 1;
        size_t n = 0;
        for (const CQV_MivoObject* child : o->m_Children)
            n += Leaves(child);
        return n;
    }
    void StartWithArc()
    {
        StartRunningApp();
        const std::string file = m_Files.File("arc.svg");
        std::ofstream(file) << kArcSvg;
        ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, file));
        mivora_test::UnfoldLayerFolders(*m_pWorkspace);
        ASSERT_EQ(Page()->m_Selection.GetCount(), 2);
    }
    // Clicks instead of calling setChecked, so that the box sends its clicked signal as it does
    // for a user. A failed ASSERT here leaves only this helper; the caller goes on.
    static void Check(QWidget* w, const char* name, bool on)
    {
        auto* box = w->findChild<QCheckBox*>(name);
        ASSERT_NE(box, nullptr) << name;
        if (box->isChecked() != on)
            box->click();
    }
    // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user, so it
    // is sent by hand.
    static void Pick(QWidget* w, const char* name, int index)
    {
        auto* list = w->findChild<QComboBox*>(name);
        ASSERT_NE(list, nullptr) << name;
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    // False for a missing child as well as a hidden one.
    static bool Shown(QWidget* w, const char* name)
    {
        QWidget* child = w->findChild<QWidget*>(name);
        return child && child->isVisible();
    }
    mivora_test::TempDir m_Files;
};

TEST_F(MainWindowObjectOnPath, CopiesAtEqualDistancesTurnedWithThePath)
{
    struct Case {
        const char* name;
        int mode;
        const char* count;
        const char* spacing;
        const char* start;
        bool follow;
    };
    // A null field is left as the window shows it. The second row is also picked out by its index
    // for the preview step below, so keep its place and its count when adding rows.
    const Case cases[] = {
        {"defaults", 0, nullptr, nullptr, nullptr, true},
        {"five_spaced", 0, "4", "0.25", "0.5", true},
        {"upright", 0, "3", "0.4", "1", false},
        {"fill", 1, nullptr, "0.1", nullptr, true},
    };
    StartWithArc();
    std::ostringstream check;
    bool previewedBeforeOk = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string design = Design(true);
        ASSERT_TRUE(Offered("mOOp"));
        std::ostringstream pathLines;
        CQV_MivoObject* path = nullptr;
        // The null test comes first because a std::string cannot be built from a null pointer.
        // Without a break, the last match wins.
        for (CQV_MivoObject* o : Page()->m_Selection.m_Objects)
            if (o->m_Name.GetString() && std::string(o->m_Name.GetString()).find("path") != std::string::npos)
                path = o;
        if (!path)
            path = Page()->m_pRoot->m_Children.front();
        mivora_test::WriteOutlineLines(pathLines, "path", path);
        // Taken before the window opens, since OK itself changes both the count and whether redo
        // is possible.
        const int64_t steps = StepsAfterOneMore();
        std::string title;
        // The three box flags start opposite to what is expected below, so a window step that
        // never ran fails the checks.
        bool countShown = true, followOn = false, removeOriginalOn = false, removePathOn = true;
        WindowSteps ok;
        ok.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
            title = w->windowTitle().toStdString();
            // Read before anything is set. The "upright" case switches cFol off and every case
            // leaves cRms off, so later openings prove that neither choice is remembered.
            followOn = w->findChild<QCheckBox*>("cFol")->isChecked();
            removeOriginalOn = w->findChild<QCheckBox*>("cRms")->isChecked();
            removePathOn = w->findChild<QCheckBox*>("cRmp")->isChecked();
            // The mode is chosen first because it decides whether the count field shows: mode 1 is
            // expected to hide it.
            Pick(w, "mRpt", c.mode);
            countShown = Shown(w, "eRpt");
            if (c.count)
                mivora_test::TypeInto(w, "eRpt", c.count);
            if (c.spacing)
                mivora_test::TypeInto(w, "eSpc", c.spacing);
            if (c.start)
                mivora_test::TypeInto(w, "eStr", c.start);
            Check(w, "cFol", c.follow);
            // Remove original off: the bar stays for the next case.
            Check(w, "cRms", false);
            if (&c == &cases[1]) {
                // A preview of other settings first: OK makes what the boxes show.
                mivora_test::ClickShown(w, "bPrv");
                previewedBeforeOk = !m_pWorkspace->GetMatControl()->GetPreviewList(2).empty();
                // The picture goes to the folder in MIVORA_TEST_SHOTS, or the current one if that
                // is unset. The result of save is not checked, so a failed write does not fail the
                // test.
                w->grab().save(QString::fromStdString(std::string(std::getenv("MIVORA_TEST_SHOTS") ?
                                                                  std::getenv("MIVORA_TEST_SHOTS") : ".") +
                                                      "/object_on_path_window.png"));
                mivora_test::TypeInto(w, "eRpt", c.count);
            }
            mivora_test::ClickShown(w, "bOk");
        });
        ASSERT_TRUE(PickAndAnswer("mOOp", ok));
        EXPECT_EQ(title, "Object on Path");
        EXPECT_TRUE(followOn) << "follow path is on at every opening";
        EXPECT_TRUE(removeOriginalOn) << "remove original is on at every opening";
        EXPECT_FALSE(removePathOn);
        EXPECT_EQ(countShown, c.mode == 0);
        EXPECT_EQ(UndoSteps(), steps);
        EXPECT_EQ(UndoWords(), "Undo (FX)");
        EXPECT_TRUE(m_pWorkspace->GetMatControl()->GetPreviewList(2).empty()) << "the mat's preview is gone";
        // Stops here unless the result is the sole selected object, as the next line takes it by
        // index.
        ASSERT_EQ(Page()->m_Selection.GetCount(), 1);
        CQV_MivoObject* result = Page()->m_Selection.GetAt(0);
        // Writes name, mode, count, spacing, bar width in inches (57.6 / 96 = 0.6), start and
        // follow, with 0 for a field left alone: "case five_spaced 0 4 0.25 0.6 0.5 1".
        check << "case " << c.name << ' ' << c.mode << ' ' << (c.count ? c.count : "0") << ' '
              << (c.spacing ? c.spacing : "0") << " 0.6 " << (c.start ? c.start : "0") << ' ' << (c.follow ? 1 : 0)
              << '\n'
              << pathLines.str();
        mivora_test::WriteOutlineLines(check, "copy", result);
        check << "end\n";
        Send("undV");
        EXPECT_EQ(Design(true), design) << "Undo takes the result away";
        mivora_test::UnfoldLayerFolders(*m_pWorkspace);
    }
    EXPECT_TRUE(previewedBeforeOk);
    mivora_test::TempDir dir;
    const int status =
        mivora_test::RunPythonCaseCheck("tests/app/ui/effects/check_object_on_path.py", dir.File("onpath.txt"), check.str());
    // Failures recorded in the loop still fail the test, as a skip does not clear them.
    if (status == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(status, 0) << "see the checker's lines above";
    ExpectNoMessages();
}

TEST_F(MainWindowObjectOnPath, RemovingPathAndOriginalLeavesTheResultInOneUndoStepAndCancelNothing)
{
    StartWithArc();
    const std::string design = Design(true);
    const int64_t steps = UndoSteps();
    WindowSteps cancel;
    // Preview is on and the count changed before Cancel, so there is something to discard.
    cancel.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        Check(w, "cPrv", true);
        mivora_test::TypeInto(w, "eRpt", "2");
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(PickAndAnswer("mOOp", cancel));
    EXPECT_EQ(Design(true), design);
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_TRUE(m_pWorkspace->GetMatControl()->GetPreviewList(2).empty());

    mivora_test::UnfoldLayerFolders(*m_pWorkspace);
    WindowSteps ok;
    ok.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        mivora_test::TypeInto(w, "eRpt", "2");
        Check(w, "cRmp", true);
        Check(w, "cRms", true);
        mivora_test::ClickShown(w, "bOk");
    });
    ASSERT_TRUE(PickAndAnswer("mOOp", ok));
    // Plain steps + 1 is enough here, because Cancel added nothing and nothing has been undone
    // yet.
    EXPECT_EQ(UndoSteps(), steps + 1);
    ASSERT_EQ(Page()->m_pRoot->m_Children.size(), 1u) << Design(true);
    CQV_MivoObject* result = Page()->m_pRoot->m_Children.front();
    // The typed count excludes the first bar: 2 gives three leaves.
    EXPECT_EQ(Leaves(result), 3u) << "three bars, nothing else";
    Send("undV");
    EXPECT_EQ(Design(true), design) << "one Undo brings the path and the bar back";
    ExpectNoMessages();
}

}  // namespace main_window_object_on_path
