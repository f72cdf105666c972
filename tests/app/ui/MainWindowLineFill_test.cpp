// Effects > Line Fill... in the real main window: every Update writes the line fill
// shown into the selected objects, OK keeps it as one undo step that Undo takes away,
// Cancel after several previews gives every object back what it had, a spacing of 0
// is refused in words, angles of 360 and more wrap, and the values last used open the
// next window. The hatch lines of a square, read by shapely, run at the angle and
// spacing asked, inside the square.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPixmap>
#include <QString>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/app/ui/OutlineLines_p.h"
#include "tests/support/PythonCaseCheck.h"
#include "tests/support/TestTempDir.h"

using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_line_fill {

// Drives the line fill window through its menu command "mOlf" and compares the objects, the undo
// count and the stored defaults before and after. Each test scripts the window as a WindowSteps
// callback that runs inside PickAndAnswer, so what it reads goes into locals captured by reference
// and is checked once the call has returned. The fixture turns the selection into one text line
// per leaf, which makes "nothing changed" a plain string comparison. Defaults outlive a single
// window, so the fixture resets them around each test. The last test gathers outlines and hatch
// lines as text and hands them to a Python checker.
constexpr const char* kWindow = "CQVNS_MivoLineFillWindowController";

// Walks depth first and appends the childless objects in child order. An object without children
// is its own leaf, so a selected group counts through its members and never by itself. The fixed
// order lets two Fills() strings be compared line by line.
void Leaves(CQV_MivoObject* object, std::vector<CQV_MivoObject*>& out)
{
    if (object->m_Children.empty()) {
        out.push_back(object);
        return;
    }
    for (CQV_MivoObject* child : object->m_Children)
        Leaves(child, out);
}

class MainWindowLineFill : public mivora_test::MainWindowDesignTest {
protected:
    int64_t UndoSteps() const { return m_pWorkspace->GetCurrentUndoManager()->GetActionCount(); }
    // The steps there will be after one more: a new step replaces an undone one.
    int64_t StepsAfterOneMore() const
    {
        // GetActionCount also counts undone steps. With 3 steps and the last one undone, a new
        // step takes its place and the count stays 3; with nothing to redo it becomes 4.
        return UndoSteps() + (m_pWorkspace->GetCurrentUndoManager()->CanRedo() ? 0 : 1);
    }
    std::vector<CQV_MivoObject*> SelectedLeaves() const
    {
        std::vector<CQV_MivoObject*> out;
        for (CQV_MivoObject* o : Page()->m_Selection.m_Objects)
            Leaves(o, out);
        return out;
    }
    // Each selected leaf's line fill as words: "none" or "angle spacing hatch alt keep".
    std::string Fills() const
    {
        // The stream prints six significant digits by default, so 0.2 appears as "0.2" and
        // rounding noise from unit conversion doesn't upset the comparisons.
        std::ostringstream out;
        for (const CQV_MivoObject* leaf : SelectedLeaves()) {
            const CQV_MivoLineFillSettings* s = leaf->GetLineFill();
            if (!s)
                out << "none";
            else
                out << s->m_Angle << ' ' << s->m_Spacing << ' ' << s->m_Crosshatch << ' ' << s->m_Alternate << ' '
                    << s->m_KeepOutline << (leaf->m_pLineFill ? " lines" : " nolines");
            out << '\n';
        }
        return out.str();
    }
    static std::string Text(QWidget* w, const char* name)
    {
        auto* box = w->findChild<QLineEdit*>(name);
        // A missing box gives a text such as "(no eSpc)", so the comparison fails with the box's
        // name in the message instead of crashing on null.
        return box ? box->text().toStdString() : std::string("(no ") + name + ")";
    }
    // Clicks only when the state differs, because a click toggles the box. A real click also sends
    // the signals a user's click would, which auto preview relies on. The ASSERT leaves only this
    // helper; the calling step goes on.
    static void Check(QWidget* w, const char* name, bool on)
    {
        auto* box = w->findChild<QCheckBox*>(name);
        ASSERT_NE(box, nullptr) << name;
        if (box->isChecked() != on)
            box->click();
    }
    void SetUp() override
    {
        mivora_test::MainWindowDesignTest::SetUp();
        // The defaults are shared by the whole process and change with each use of the window.
        // Without the reset here and in TearDown, the values one test typed would open the window
        // in the next.
        CQV_MivoLineFillSettings::ResetDefaults();
    }
    void TearDown() override
    {
        CQV_MivoLineFillSettings::ResetDefaults();
        mivora_test::MainWindowDesignTest::TearDown();
    }
};

TEST_F(MainWindowLineFill, UpdateWritesTheObjectsOkIsOneUndoStepAndAnglesWrap)
{
    struct Case {
        const char* spacing;
        const char* angle;
        const char* hatch;
        bool alternate;
        bool keep;
        double angleUsed;
        double spacingUsed;  // inches
    };
    // Angles wrap at 360: 370 becomes 10 and 720 becomes 0, while 359 stays as the largest whole
    // angle below the limit. Hatch takes each of 0, 1 and 2, and the two check boxes go through
    // all four combinations.
    const Case cases[] = {
        {"0.1", "370", "1", false, true, 10, 0.1},
        {"0.25", "720", "0", true, false, 0, 0.25},
        {"0.05", "359", "2", true, true, 359, 0.05},
        {"0.125", "45", "0", false, false, 45, 0.125},
    };
    StartWithShapes(true);
    ASSERT_GT(Page()->m_Selection.GetCount(), 1);
    ASSERT_TRUE(Offered("mOlf")) << "a selection offers the line fill";
    const std::string none = Fills();
    const std::string design = Design(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // Taken before the window opens. From the second case on, the previous case's undone step
        // is still there to redo, so the expected count doesn't grow.
        const int64_t steps = StepsAfterOneMore();
        std::string title, previewed;
        WindowSteps ok;
        ok.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
            title = w->windowTitle().toStdString();
            mivora_test::TypeInto(w, "eSpc", c.spacing);
            mivora_test::TypeInto(w, "eAng", c.angle);
            mivora_test::TypeInto(w, "eHat", c.hatch);
            Check(w, "cAlt", c.alternate);
            Check(w, "cKep", c.keep);
            mivora_test::ClickShown(w, "bPrv");
            // Read between Update and OK; if Update wrote nothing, this would still hold the fills
            // from before and differ from those after OK.
            previewed = Fills();
            // The loop variable is a reference, so comparing addresses picks out the first case.
            // The picture goes to the folder in MIVORA_TEST_SHOTS, or the current one if that is
            // unset, and a failed save doesn't fail the test.
            if (&c == &cases[0]) {
                const char* folder = std::getenv("MIVORA_TEST_SHOTS");
                w->grab().save(QString::fromStdString(std::string(folder ? folder : ".") + "/line_fill_window.png"));
            }
            mivora_test::ClickShown(w, "bOk");
        });
        ASSERT_TRUE(PickAndAnswer("mOlf", ok));
        EXPECT_EQ(title, "Line Fill");
        EXPECT_EQ(previewed, Fills()) << "Update already wrote into the objects";
        for (const CQV_MivoObject* leaf : SelectedLeaves()) {
            const CQV_MivoLineFillSettings* s = leaf->GetLineFill();
            ASSERT_NE(s, nullptr);
            EXPECT_DOUBLE_EQ(s->m_Angle, c.angleUsed);
            EXPECT_NEAR(s->m_Spacing, c.spacingUsed, 1e-9);
            EXPECT_EQ(s->m_Crosshatch, std::atoi(c.hatch));
            EXPECT_EQ(s->m_Alternate, c.alternate);
            EXPECT_EQ(s->m_KeepOutline, c.keep);
        }
        EXPECT_EQ(UndoSteps(), steps) << "OK is one undo step";
        EXPECT_EQ(UndoWords(), "Undo (Line Fill)");
        // The values used are the program's next defaults and its stored settings.
        const CQV_MivoLineFillSettings defaults;
        // A newly built settings object starts from the current defaults, so it shows what the
        // next window would open with.
        EXPECT_DOUBLE_EQ(defaults.m_Angle, c.angleUsed);
        EXPECT_NEAR(Mivo_GetAppSettings().m_fLinefillSpacing, c.spacingUsed, 1e-9);
        EXPECT_EQ(Mivo_GetAppSettings().m_bLinefillOriginal, c.keep);
        // Undo also clears the fills for the next case, which compares against the same starting
        // strings.
        Send("undV");
        EXPECT_EQ(Fills(), none) << "Undo takes the line fill away";
        EXPECT_EQ(Design(true), design);
    }
    ExpectNoMessages();
}

TEST_F(MainWindowLineFill, CancelAfterPreviewsRestoresEveryObjectAndTheLastValuesOpenNext)
{
    StartWithShapes(true);
    // The first object has a line fill of its own, the others none.
    Select({0});
    m_pWorkspace->OnSelectionEdited(&Page()->m_Selection, 0);
    WindowSteps first;
    first.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        mivora_test::TypeInto(w, "eSpc", "0.2");
        mivora_test::TypeInto(w, "eAng", "30");
        mivora_test::ClickShown(w, "bOk");
    });
    ASSERT_TRUE(PickAndAnswer("mOlf", first));
    // Widens the selection from the one filled object to several, so the list holds both a filled
    // leaf and leaves with none, as the next assertions require.
    mivora_test::UnfoldLayerFolders(*m_pWorkspace);
    ASSERT_GT(Page()->m_Selection.GetCount(), 1);
    const std::string before = Fills();
    // Reads as angle 30, spacing 0.2, hatch 0, alternate on, outline not kept, lines present. Only
    // the first two were typed; the rest are the reset defaults.
    ASSERT_NE(before.find("30 0.2 0 1 0 lines"), std::string::npos) << before;
    ASSERT_NE(before.find("none"), std::string::npos) << before;
    const std::string design = Design(true);
    const int64_t steps = UndoSteps();

    // The window opens with the line fill of the first object that has one; with auto
    // preview every box changes the objects at once.
    std::string shownSpacing, shownAngle, afterPreviews;
    WindowSteps cancel;
    cancel.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        shownSpacing = Text(w, "eSpc");
        shownAngle = Text(w, "eAng");
        // Auto preview has to be on before the typing, since Update is never clicked here and the
        // edits alone must reach the objects.
        Check(w, "cPrv", true);
        mivora_test::TypeInto(w, "eSpc", "0.3");
        mivora_test::TypeInto(w, "eAng", "90");
        mivora_test::TypeInto(w, "eHat", "1");
        Check(w, "cKep", true);
        afterPreviews = Fills();
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(PickAndAnswer("mOlf", cancel));
    EXPECT_EQ(shownSpacing, "0.200 in");
    EXPECT_EQ(shownAngle, "30");
    // The pattern stops after the hatch value, so it doesn't depend on the alternate setting,
    // which this window leaves alone.
    EXPECT_NE(afterPreviews.find("90 0.3 1 "), std::string::npos) << afterPreviews;
    EXPECT_EQ(Fills(), before) << "Cancel gives every object back its line fill, or none";
    EXPECT_EQ(Design(true), design);
    EXPECT_EQ(UndoSteps(), steps) << "Cancel adds no undo step";

    // The last values previewed are the defaults, also after Cancel: objects without a
    // line fill open with them.
    Select({1});
    m_pWorkspace->OnSelectionEdited(&Page()->m_Selection, 0);
    std::string nextSpacing, nextAngle, nextHatch;
    WindowSteps look;
    look.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        nextSpacing = Text(w, "eSpc");
        nextAngle = Text(w, "eAng");
        nextHatch = Text(w, "eHat");
        w->close();  // the close box is Cancel
    });
    ASSERT_TRUE(PickAndAnswer("mOlf", look));
    EXPECT_EQ(nextSpacing, "0.300 in");
    EXPECT_EQ(nextAngle, "90");
    EXPECT_EQ(nextHatch, "1");
    EXPECT_EQ(UndoSteps(), steps);

    // In millimetres the box shows and reads millimetres.
    Document()->SetUnits(1);
    std::string mm;
    WindowSteps metric;
    metric.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        mm = Text(w, "eSpc");
        mivora_test::TypeInto(w, "eSpc", "2.54");
        mivora_test::ClickShown(w, "bOk");
    });
    ASSERT_TRUE(PickAndAnswer("mOlf", metric));
    // The default is still the 0.3 inch previewed before Cancel: 0.3 x 25.4 = 7.62 mm. The 2.54 mm
    // typed is stored as 2.54 / 25.4 = 0.1, since the settings stay in inches whatever the
    // document's units.
    EXPECT_EQ(mm, "7.620 mm");
    ASSERT_NE(Page()->m_Selection.GetAt(0)->GetLineFill(), nullptr);
    EXPECT_NEAR(Page()->m_Selection.GetAt(0)->GetLineFill()->m_Spacing, 0.1, 1e-9);
    ExpectNoMessages();
}

TEST_F(MainWindowLineFill, ASpacingOfZeroIsRefusedInWordsAndTheObjectsKeepWhatTheyHad)
{
    StartWithShapes(true);
    const std::string before = Fills();
    const int64_t steps = UndoSteps();
    bool stillOpen = false;
    std::string afterUpdate;
    WindowSteps refuse;
    refuse.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        mivora_test::TypeInto(w, "eSpc", "0");
        mivora_test::ClickShown(w, "bPrv");
        afterUpdate = Fills();
        mivora_test::ClickShown(w, "bOk");
        // Must be read before Cancel is clicked, which closes the window in any case.
        stillOpen = w->isVisible();
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(PickAndAnswer("mOlf", refuse));
    EXPECT_TRUE(stillOpen) << "OK refused the spacing";
    EXPECT_EQ(afterUpdate, before);
    EXPECT_EQ(Fills(), before);
    EXPECT_EQ(UndoSteps(), steps);
    // One message comes from Update and one from OK, as both refuse the 0. The size is asserted
    // first, so the loop below can't pass on an empty list.
    ASSERT_EQ(m_Boxes.GetShown().size(), 2u);
    for (const auto& shown : m_Boxes.GetShown()) {
        EXPECT_EQ(shown.title, "Value Out of Range");
        EXPECT_NE(shown.text.find("spacing must be more than 0"), std::string::npos) << shown.text;
    }
}

TEST_F(MainWindowLineFill, TheHatchLinesRunAtTheAngleAndSpacingAskedInsideTheShape)
{
    struct Case {
        const char* name;
        const char* spacing;
        const char* angle;
        const char* hatch;
        bool keep;
    };
    const Case cases[] = {
        {"level", "0.05", "0", "0", false},
        {"thirty", "0.04", "30", "0", true},
        {"cross", "0.06", "45", "1", false},
        {"three_ways", "0.05", "390", "2", true},
    };
    StartWithShapes(true);
    std::ostringstream check;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rectangle, the circle and the triangle, their outlines before the fill.
        Select({0, 2, 5});
        m_pWorkspace->OnSelectionEdited(&Page()->m_Selection, 0);
        std::vector<std::string> shapes;
        for (CQV_MivoObject* leaf : SelectedLeaves()) {
            // Holds in later cases only because each one ends with Undo. The outlines must be
            // taken now, before the command changes the objects.
            ASSERT_EQ(leaf->m_pLineFill, nullptr);
            std::ostringstream outline;
            mivora_test::WriteOutlineLines(outline, "shape", leaf);
            shapes.push_back(outline.str());
        }
        WindowSteps ok;
        ok.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
            mivora_test::TypeInto(w, "eSpc", c.spacing);
            mivora_test::TypeInto(w, "eAng", c.angle);
            mivora_test::TypeInto(w, "eHat", c.hatch);
            Check(w, "cKep", c.keep);
            mivora_test::ClickShown(w, "bOk");
        });
        ASSERT_TRUE(PickAndAnswer("mOlf", ok));
        const std::vector<CQV_MivoObject*> leaves = SelectedLeaves();
        // Leaves and saved outlines are paired by position, so the counts must agree before
        // shapes[i] is read.
        ASSERT_EQ(leaves.size(), shapes.size());
        for (size_t i = 0; i < leaves.size(); ++i) {
            ASSERT_NE(leaves[i]->m_pLineFill, nullptr) << i;
            // A block opens with name, wrapped angle, spacing, hatch and keep, then the outline,
            // the hatch lines and "end". For the first leaf of the last case, 390 % 360 = 30 gives
            // "case three_ways_0 30 0.05 2 1".
            check << "case " << c.name << '_' << i << ' ' << std::atoi(c.angle) % 360 << ' ' << c.spacing << ' '
                  << c.hatch << ' ' << (c.keep ? 1 : 0) << '\n';
            check << shapes[i];
            mivora_test::WriteOutlineLines(check, "line", leaves[i]->m_pLineFill);
            check << "end\n";
        }
        Send("undV");
    }
    mivora_test::TempDir dir;
    // All cases go to the checker in a single run, so Python starts once.
    const int status =
        mivora_test::RunPythonCaseCheck("tests/app/ui/effects/check_line_fill.py", dir.File("linefill.txt"), check.str());
    // Exit status 77 means shapely is missing. The skip leaves the test here, so the message check
    // below isn't reached then.
    if (status == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(status, 0) << "see the checker's lines above";
    ExpectNoMessages();
}

}  // namespace main_window_line_fill
