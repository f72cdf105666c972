// Object > Move..., Rotate... and Resize... opened by their menu items in the real main
// window: typed values move, turn and size the selection; Apply shows it at once, OK
// makes it one undo step, Cancel and the close box put it back.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <array>
#include <cstdlib>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "tests/app/ui/MainWindowDesign_p.h"

using mivora_test::ClickShown;
using mivora_test::TypeInto;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_transform_windows {

// Each case records the design text and the undo count, then has Run send a menu code and work the
// window that opens. The lambda given to Run does the typing and clicking, and copies out whatever
// can only be read while the window is open. Afterwards the case reads position, size or matrix
// from the page itself, not from the window's fields. Most cases end by undoing their one step, so
// the next window opened in the same test begins from the same design.
constexpr const char* kMove = "CQVNS_MivoObjectMoveWindowController";
constexpr const char* kRotate = "CQVNS_MivoObjectRotateWindowController";
constexpr const char* kScale = "CQVNS_MivoObjectScaleWindowController";

using Xf = std::array<double, 9>;

// The ASSERT leaves only this helper: when the list is missing the failure is recorded, but the
// caller's step goes on with its next line.
void PickMode(QWidget* w, const char* name, int item)
{
    auto* combo = w->findChild<QComboBox*>(name);
    ASSERT_NE(combo, nullptr) << name;
    combo->setCurrentIndex(item);
    // Qt sends activated only when a user picks an item, so setCurrentIndex alone would not reach
    // a handler connected to that signal.
    emit combo->activated(item);
}

// The windows remember some ticks for the rest of the run: every case sets its own.
void Tick(QWidget* w, const char* name, bool on = true)
{
    auto* box = w->findChild<QCheckBox*>(name);
    ASSERT_NE(box, nullptr) << name;
    // setChecked sends toggled only when the state really changes, so a box already as wanted
    // stays silent.
    box->setChecked(on);
}

// A missing field gives a text no case expects, so the comparison fails with a readable message
// instead of a null pointer being followed.
std::string Text(QWidget* w, const char* name)
{
    auto* field = w->findChild<QLineEdit*>(name);
    return field ? field->text().toStdString() : std::string("(no field)");
}

// Saves into the folder named by MIVORA_TEST_SHOTS, or the working directory when it is unset. The
// folder must exist already: QImage::save does not create it, and a failed save fails the case.
void Shot(QWidget* w, const char* name)
{
    const char* folder = std::getenv("MIVORA_TEST_SHOTS");
    EXPECT_TRUE(w->grab().toImage().save(QString::fromStdString(std::string(folder ? folder : ".") + "/" + name)));
}

// The accessors read the page afresh at each call, so a case has to copy a value before the
// command it wants to compare with.
class MainWindowTransformWindows : public mivora_test::MainWindowDesignTest {
protected:
    int64_t UndoSteps() const { return m_pWorkspace->GetCurrentUndoManager()->GetActionCount(); }
    CQV_MivoSelection& Sel() { return Page()->m_Selection; }
    std::array<double, 2> Position()
    {
        std::array<double, 2> p{};
        Sel().GetPosition(&p[0], &p[1]);
        return p;
    }
    std::array<double, 2> Size()
    {
        std::array<double, 2> s{};
        Sel().GetSize(&s[0], &s[1]);
        return s;
    }
    // The index counts the root's children, not the selected objects. An index past the end throws
    // from at() instead of reading stray memory.
    Xf Transform(size_t at = 0)
    {
        Xf m{};
        Page()->m_pRoot->m_Children.at(at)->GetTransform(m.data());
        return m;
    }
    // Runs the window of that command with the steps given on it.
    void Run(const char* code, const char* window, std::function<void(QWidget*)> act)
    {
        WindowSteps steps;
        steps.Add(window, [window] { return VisibleWindowNamed(window); }, std::move(act));
        // Callers read what the step captured by reference right after Run, so the step has to be
        // finished when this returns. A failure here ends Run only, and the case carries on with
        // its checks.
        ASSERT_TRUE(PickAndAnswer(code, steps));
    }
    // OK made one step named `undo`; one Undo takes the design back to `before`.
    void ExpectOneStepUndone(int64_t steps, const std::string& before, const char* undo)
    {
        // Cases in a loop pass the same count each time, so a step undone by an earlier case must
        // not add up: after each new OK the count is again steps + 1. It is read before the Undo
        // is sent, as are the words.
        EXPECT_EQ(UndoSteps(), steps + 1);
        EXPECT_EQ(UndoWords(), undo);
        Send("undV");
        EXPECT_EQ(Design(), before);
    }
};

void ExpectNear(const Xf& a, const Xf& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], b[i], 1e-9) << i;
}

TEST_F(MainWindowTransformWindows, MoveByPositionAndByOffset)
{
    StartWithShapes(true);
    Select({0});
    const auto start = Position();
    const std::string before = Design();
    const int64_t steps = UndoSteps();
    // Mode 0 takes x and y as the new position, mode 1 as an offset from where the selection
    // stood. The third number is how often Apply is clicked before OK.
    struct Case {
        int mode;
        const char* x;
        const char* y;
        int applies;
        double wantX, wantY;  // from the start position when relative
    } cases[] = {
        {0, "2.5", "1.25", 0, 2.5, 1.25},
        {0, "3", "0.5", 2, 3, 0.5},
        {1, "1", "0", 2, 1, 0},  // two Applies of 1 in move 1 in, not 2
        {1, "-0.5", "2", 1, -0.5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + " " + c.y);
        std::string title;
        Run("mOtm", kMove, [&](QWidget* w) {
            // Copied out while the window is open, since w is only used within the step.
            title = w->windowTitle().toStdString();
            PickMode(w, "mOmt", c.mode);
            TypeInto(w, "eOmx", c.x);
            TypeInto(w, "eOmy", c.y);
            for (int i = 0; i < c.applies; ++i)
                ClickShown(w, "bApply");
            // Only the second case matches, so the picture is taken once.
            if (c.mode == 0 && c.applies == 2)
                Shot(w, "main_window_move.png");
            ClickShown(w, "bOk");
        });
        EXPECT_EQ(title, "Move");
        // With a start of (1, 1), the offset case "-0.5", "2" must end at (0.5, 3), while the
        // position case "3", "0.5" ends at (3, 0.5) from any start. In the third case, clicks that
        // added up would end at least 2 from the start instead of 1.
        const double x = c.mode == 1 ? start[0] + c.wantX : c.wantX;
        const double y = c.mode == 1 ? start[1] + c.wantY : c.wantY;
        EXPECT_NEAR(Position()[0], x, 1e-9);
        EXPECT_NEAR(Position()[1], y, 1e-9);
        ExpectOneStepUndone(steps, before, "Undo (Move)");
        EXPECT_NEAR(Position()[0], start[0], 1e-9);
    }
    // Apply then Cancel, Apply then the close box, and OK with nothing changed: the design as
    // it was, and no step.
    for (int end = 0; end < 3; ++end) {
        SCOPED_TRACE(end);
        // Counted anew in each round, so the check does not depend on whether the steps undone
        // above still count.
        const int64_t count = UndoSteps();
        Run("mOtm", kMove, [&](QWidget* w) {
            PickMode(w, "mOmt", 0);
            // Rounds 0 and 1 apply a move and then leave by Cancel or the close box; round 2 types
            // nothing and clicks OK.
            if (end < 2) {
                TypeInto(w, "eOmx", "4");
                ClickShown(w, "bApply");
                EXPECT_NEAR(Position()[0], 4, 1e-9) << "Apply shows the move at once";
            }
            if (end == 0)
                ClickShown(w, "bCancel");
            else if (end == 1)
                w->close();
            else
                ClickShown(w, "bOk");
        });
        EXPECT_EQ(Design(), before);
        EXPECT_NEAR(Position()[0], start[0], 1e-9);
        EXPECT_EQ(UndoSteps(), count);
    }
    ExpectNoMessages();
}

TEST_F(MainWindowTransformWindows, MoveInMillimetres)
{
    StartWithShapes(true);
    Select({0});
    Document()->SetUnits(1);
    // Taken after the units change, so that change cannot show up as a difference when the move is
    // undone.
    const std::string before = Design();
    const int64_t steps = UndoSteps();
    std::string shown;
    Run("mOtm", kMove, [&](QWidget* w) {
        PickMode(w, "mOmt", 0);
        TypeInto(w, "eOmx", "25.4");
        TypeInto(w, "eOmy", "50.8");
        ClickShown(w, "bApply");
        // Apply writes the value back with three decimals and its unit; it is read before OK
        // closes the window.
        shown = Text(w, "eOmx");
        ClickShown(w, "bOk");
    });
    EXPECT_EQ(shown, "25.400 mm");
    // The page's positions stay in inches whatever the units shown: 25.4 mm is 1.0 and 50.8 mm is
    // 2.0.
    EXPECT_NEAR(Position()[0], 1.0, 1e-9);
    EXPECT_NEAR(Position()[1], 2.0, 1e-9);
    ExpectOneStepUndone(steps, before, "Undo (Move)");
    Document()->SetUnits(0);
    ExpectNoMessages();
}

TEST_F(MainWindowTransformWindows, MoveRefusesAValueOutOfRangeInWords)
{
    StartWithShapes(true);
    Select({0});
    const std::string before = Design();
    Run("mOtm", kMove, [&](QWidget* w) {
        PickMode(w, "mOmt", 0);
        TypeInto(w, "eOmx", "5000");
        ClickShown(w, "bOk");
        // Refused: the window stays for the user to mend the value.
        EXPECT_TRUE(w->isVisible());
        // The refused OK left the window open, so the step has to close it itself.
        ClickShown(w, "bCancel");
    });
    EXPECT_EQ(Design(), before);
    // Exactly one box is expected, and the ASSERT also guards the index on the next line.
    ASSERT_EQ(m_Boxes.GetShown().size(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].text, "The value typed is out of range.");
}

TEST_F(MainWindowTransformWindows, RotateOnceHoweverOftenApplied)
{
    StartWithShapes(true);
    Select({0});
    const Xf start = Transform();
    const std::string before = Design();
    const int64_t steps = UndoSteps();
    // Mode, angle, skew, Applies before OK.
    struct Case {
        int mode;
        const char* angle;
        const char* skew;
        int applies;
    } cases[] = {{0, "30", "0", 0}, {0, "30", "0", 2}, {1, "30", "30", 1}};
    // The matrix of the first case, a plain 30 degree turn with no Apply, is the measure for the
    // other two. Turning each axis by the same 30 degrees is that same rotation, with entries of
    // about 0.866 and 0.5 in size, and turns that added up over the Applies would reach at least
    // 60.
    Xf once{};
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(k);
        bool skewShown = false;
        Run("mOtr", kRotate, [&](QWidget* w) {
            PickMode(w, "mOrt", c.mode);
            TypeInto(w, "eOra", c.angle);
            auto* skew = w->findChild<QLineEdit*>("eOrs");
            // Read before the skew is typed. A missing field counts as not shown, which fails the
            // case for mode 1.
            skewShown = skew && skew->isVisible();
            if (c.mode == 1)
                TypeInto(w, "eOrs", c.skew);
            for (int i = 0; i < c.applies; ++i)
                ClickShown(w, "bApply");
            if (c.mode == 1)
                Shot(w, "main_window_rotate.png");
            ClickShown(w, "bOk");
        });
        EXPECT_EQ(skewShown, c.mode == 1) << "the second angle shows only for each axis";
        const Xf turned = Transform();
        if (k == 0)
            once = turned;
        else
            ExpectNear(turned, once);
        // The later cases are only compared with the first, so this makes sure that the first
        // really turned something.
        EXPECT_NE(turned, start);
        ExpectOneStepUndone(steps, before, "Undo (Rotate)");
        ExpectNear(Transform(), start);
    }
    // Cancel after Apply restores.
    const int64_t count = UndoSteps();
    Run("mOtr", kRotate, [&](QWidget* w) {
        PickMode(w, "mOrt", 0);
        TypeInto(w, "eOra", "45");
        ClickShown(w, "bApply");
        ClickShown(w, "bCancel");
    });
    ExpectNear(Transform(), start);
    EXPECT_EQ(UndoSteps(), count);
    ExpectNoMessages();
}

TEST_F(MainWindowTransformWindows, ResizeBySizeAndByPercent)
{
    StartWithShapes(true);
    Select({0});
    const auto start = Size();
    const auto corner = Position();
    const std::string before = Design();
    const int64_t steps = UndoSteps();
    // With a start size of zero, the halved sizes expected below would be zero too and would prove
    // nothing.
    ASSERT_GT(start[0], 0);
    ASSERT_GT(start[1], 0);

    // Size mode, width 0: the start width stays.
    Run("mOts", kScale, [&](QWidget* w) {
        PickMode(w, "mOst", 0);
        // Proportions are off so that typing one box leaves the other as typed.
        Tick(w, "cOsp", false);
        TypeInto(w, "eOsw", "0");
        TypeInto(w, "eOsh", "2");
        ClickShown(w, "bOk");
    });
    EXPECT_NEAR(Size()[0], start[0], 1e-9);
    EXPECT_NEAR(Size()[1], 2.0, 1e-9);
    EXPECT_NEAR(Position()[0], corner[0], 1e-9) << "the top-left corner stays";
    EXPECT_NEAR(Position()[1], corner[1], 1e-9);
    ExpectOneStepUndone(steps, before, "Undo (Resize)");

    // Percent with keep proportions: 50 in the width box fills the height box.
    std::string height;
    Run("mOts", kScale, [&](QWidget* w) {
        Tick(w, "cOsp");
        PickMode(w, "mOst", 1);
        TypeInto(w, "eOsw", "50");
        // Read before OK and without an Apply: typing the width alone has to fill this box.
        height = Text(w, "eOsh");
        Shot(w, "main_window_resize.png");
        ClickShown(w, "bOk");
    });
    EXPECT_EQ(height, "50.00 %");
    EXPECT_NEAR(Size()[0], start[0] * 0.5, 1e-9);
    EXPECT_NEAR(Size()[1], start[1] * 0.5, 1e-9);
    ExpectOneStepUndone(steps, before, "Undo (Resize)");
    EXPECT_NEAR(Size()[0], start[0], 1e-9);
    ExpectNoMessages();
}

TEST_F(MainWindowTransformWindows, ResizeEachObjectByItself)
{
    StartWithShapes(true);
    Select({0, 1});
    // The corners are kept per object, because the selection's own position is a single one for
    // both.
    std::array<std::array<double, 2>, 2> corners{};
    for (size_t i = 0; i < 2; ++i)
        Page()->m_pRoot->m_Children.at(i)->GetPosition(&corners[i][0], &corners[i][1]);
    const std::string before = Design();
    const int64_t steps = UndoSteps();
    Run("mOts", kScale, [&](QWidget* w) {
        PickMode(w, "mOst", 0);
        Tick(w, "cOsp", false);
        // With this tick, both objects become 1 by 1, each held at its own top-left corner.
        Tick(w, "cInd");
        TypeInto(w, "eOsw", "1");
        TypeInto(w, "eOsh", "1");
        ClickShown(w, "bOk");
    });
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        CQV_MivoObject* o = Page()->m_pRoot->m_Children.at(i);
        double x = 0, y = 0, w = 0, h = 0;
        o->GetPosition(&x, &y);
        o->GetSize(&w, &h);
        EXPECT_NEAR(w, 1.0, 1e-9);
        EXPECT_NEAR(h, 1.0, 1e-9);
        EXPECT_NEAR(x, corners[i][0], 1e-9);
        EXPECT_NEAR(y, corners[i][1], 1e-9);
    }
    ExpectOneStepUndone(steps, before, "Undo (Resize)");
    ExpectNoMessages();
}

// Every page: the other page's objects all become selected and take the same ratios.
TEST_F(MainWindowTransformWindows, ResizeEveryPage)
{
    StartWithShapes(true);
    auto* other = new CQV_MivoPage(Document());
    Document()->AddPage(other);
    // The first page stays the one shown.
    Document()->SetCurrentPage(0);
    // A copy of the second shape, while only the first is selected below, so the copy can change
    // only through the tick for every page.
    CQV_MivoObject* copy = Page()->m_pRoot->m_Children.at(1)->Clone(1, 0xffff);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(other->AddObject(copy, 0, nullptr));
    double w0 = 0, h0 = 0;
    copy->GetSize(&w0, &h0);
    Select({0});
    const std::string before = Design();
    const int64_t steps = UndoSteps();
    Run("mOts", kScale, [&](QWidget* w) {
        Tick(w, "cOsp", false);
        // Turned off explicitly, since another case may have left it on.
        Tick(w, "cInd", false);
        Tick(w, "cAll");
        PickMode(w, "mOst", 1);
        // Two different ratios show a mix-up of the axes: a 4 by 2 copy must become 2 by 0.5.
        TypeInto(w, "eOsw", "50");
        TypeInto(w, "eOsh", "25");
        ClickShown(w, "bOk");
    });
    double w = 0, h = 0;
    copy->GetSize(&w, &h);
    EXPECT_NEAR(w, w0 * 0.5, 1e-9);
    EXPECT_NEAR(h, h0 * 0.25, 1e-9);
    EXPECT_EQ(other->m_Selection.GetCount(), 1);
    // Both pages changed, yet it must be one step. The shared undo check is not used here, because
    // the first page has to be shown again before its design is compared.
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(UndoWords(), "Undo (Resize)");
    Send("undV");
    // Undo shows a page it changed; the first page is back as it was.
    Document()->SetCurrentPage(0);
    EXPECT_EQ(Design(), before);
    // The same pointer is read again, so the case relies on Undo changing the copy in place rather
    // than replacing it.
    copy->GetSize(&w, &h);
    EXPECT_NEAR(w, w0, 1e-9) << "the same Undo takes the other page back";
    EXPECT_NEAR(h, h0, 1e-9);
    ExpectNoMessages();
}

}  // namespace main_window_transform_windows
