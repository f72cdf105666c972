// The rhinestone dialog on a mat fixture: the size table, the threshold clamp, the
// stones it places (checked with Shapely), Cancel after previews and the undo steps.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/document/CQV_MivoObjectRhinestone.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoRhinestoneStoneList.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/effects/CQV_MivoRhinestoneDialog.h"
#include "app/ui/Mivo_RhinestoneFolder.h"
#include "app/ui/CQV_MivoWorkspaceDialog.h"
#include "tests/app/ui/AppHomeTest_p.h"
#include "tests/app/ui/MatTestFixture_p.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

// The default stone set with the shipped stone shapes, made for the test when none is loaded.
struct RhinestoneStoneSet {
    // Takes the list registered under null if there is one and creates it otherwise; made records
    // which, as only a list created here is removed at the end.
    RhinestoneStoneSet()
    {
        list = Mivo_GetStoneList(nullptr);
        if (!list) {
            list = Mivo_CreateStoneList(nullptr);
            made = true;
        }
        // An empty list is filled even if it was there before, so that RhinestoneFirstStone has an
        // entry 0 to return.
        if (list->GetCount() == 0) {
            CQV_Path folder;
            folder.SetPath(MivoraTestPath("resources/Rhinestones"));
            Mivo_LoadRhinestoneFolder(*list, folder);
        }
    }
    // A list that was found rather than made stays registered, along with any stones loaded into
    // it here.
    ~RhinestoneStoneSet()
    {
        if (made)
            Mivo_RemoveStoneList(nullptr);
    }
    CQV_MivoRhinestoneStoneList* list = nullptr;
    bool made = false;
};

// Gives -1 when the object has no companion or one of another type, which keeps "no rhinestones"
// apart from a companion holding 0 stones. The cast gives null for a null companion.
int64_t StonesOfSquare(const CQV_MivoObject* o)
{
    auto* r = dynamic_cast<const CQV_MivoObjectRhinestone*>(o->m_pRhinestone);
    return r ? r->GetStoneCount() : -1;
}

class RhinestoneDialogTest : public ::testing::Test {
protected:
    // The undo auto-save hook is a global, so it is put aside and cleared for the test, and the
    // destructor puts it back. Without that the change would reach the tests that run later in the
    // process.
    RhinestoneDialogTest()
    {
        QV_TestQtApp();
        QV_LoadDefaultStringBundle();
        m_AutoSave = g_MivoUndoAutoSave;
        g_MivoUndoAutoSave = nullptr;
        f.doc->m_UndoManager.SetLimit(50);
    }
    ~RhinestoneDialogTest() override { g_MivoUndoAutoSave = m_AutoSave; }

    CQV_MivoSelection& Selection() { return f.page->m_Selection; }
    // Adds to the selection without clearing it, so two calls leave both squares selected, as the
    // Cancel test needs. A test that wants one object at a time has to clear first.
    CQV_MivoObject* SelectSquare(double x, double y, double w, double h)
    {
        CQV_MivoObject* s = f.Square(x, y, w, h);
        Selection().Add(s, false, false);
        return s;
    }
    int64_t Steps() const { return f.doc->m_UndoManager.GetActionCount(); }

    // Runs the dialog modally; the step acts on it once its window is up.
    int64_t Run(std::function<void(QWidget*, CQV_MivoRhinestoneDialog*)> step)
    {
        auto* dialog = new CQV_MivoRhinestoneDialog(&f.workspace, &Selection());
        // DoModal blocks, so the step is queued first and runs from the event loop that DoModal
        // starts. Queued after DoModal, it would run only once the dialog had gone.
        QTimer::singleShot(0, [dialog, step] {
            // The step may close the window and have it destroyed; the QPointer then turns null,
            // and the check below does not touch a dead widget.
            QPointer<QWidget> w = dialog->GetDialogImpl() ? dialog->GetDialogImpl()->GetWidget() : nullptr;
            step(w, dialog);
            // A step that leaves the window up, for example because an ASSERT returned from the
            // lambda early, is ended with the cancel command. Otherwise DoModal would never return
            // and the test would hang.
            if (w && w->isVisible())
                dialog->OnCommand(QV_FourCC("not!"), nullptr);
        });
        const int64_t result = dialog->DoModal(QV_GetAppInstance(), CQV_MivoRhinestoneDialog::kControllerClass,
                                               nullptr, CQV_MivoRhinestoneDialog::kDialogNumber, nullptr);
        QV_DeleteDialog(dialog);
        return result;
    }
    // A missing window or button is passed over silently, so a wrong name shows only in the
    // expectations that follow. QPushButton::click also does nothing on a disabled button.
    static void Click(QWidget* w, const char* name)
    {
        if (auto* b = w ? w->findChild<QPushButton*>(name) : nullptr)
            b->click();
    }
    static void Type(QWidget* w, const char* name, const char* text)
    {
        if (auto* e = w ? w->findChild<QLineEdit*>(name) : nullptr) {
            e->setText(QString::fromUtf8(text));
            // setText does not emit editingFinished, which Qt sends when a user presses Return or
            // leaves the field, so it is sent by hand.
            Q_EMIT e->editingFinished();
        }
    }
    static std::string Text(QWidget* w, const char* name)
    {
        if (auto* e = w ? w->findChild<QLineEdit*>(name) : nullptr)
            return e->text().toStdString();
        if (auto* l = w ? w->findChild<QLabel*>(name) : nullptr)
            return l->text().toStdString();
        return "<none>";
    }
    // Uses the folder named by MIVORA_TEST_SHOTS, or else a fixed one under the temporary
    // directory. The folder is created if needed, and names are fixed, so a later run overwrites
    // the earlier pictures.
    static std::string ShotPath(const char* name)
    {
        namespace fs = std::filesystem;
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        const fs::path d = folder ? fs::path(folder) : fs::temp_directory_path() / "mivora_rhinestone_shots";
        fs::create_directories(d);
        return (d / name).string();
    }
    // Sets only size, spacing, fill and stone; the other members keep what the settings'
    // constructor gives them. The stone is null if no list is registered.
    static CQV_MivoRhinestoneSettings Settings(double size, double spacing, bool fill = false)
    {
        CQV_MivoRhinestoneSettings s;
        s.m_Size = size;
        s.m_Spacing = spacing;
        s.m_Fill = fill;
        s.m_pStone = RhinestoneFirstStone();
        return s;
    }
    static CQV_MivoRhinestoneStone* RhinestoneFirstStone()
    {
        CQV_MivoRhinestoneStoneList* list = Mivo_GetStoneList(nullptr);
        return list ? list->GetAt(0) : nullptr;
    }
    static int64_t StonesOf(const CQV_MivoObject* o) { return StonesOfSquare(o); }

    RhinestoneStoneSet stones;  // outlives the fixture's objects, which point at its stones
    mivora_test::MatFixture f;
    Mivo_UndoAutoSaveFn m_AutoSave = nullptr;
};

}  // namespace

TEST_F(RhinestoneDialogTest, SizeTableRowsAndTheRowASizeSelects)
{
    CQV_MivoObject* square = SelectSquare(1, 1, 1, 1);
    CQV_MivoRhinestoneSettings s = Settings(1.45, 2.0);
    // The square gets its settings before the dialog opens, as the test is about the row the
    // dialog selects by itself for a size of 1.45.
    square->SetRhinestone(&s, true);
    int64_t shownRow = -1;
    std::string ss, pp, box;
    Run([&](QWidget* w, CQV_MivoRhinestoneDialog* d) {
        ASSERT_EQ(d->GetSizeRows().size(), 71u);
        // The choice is not simply the nearest size: 1.51 is 0.06 from 1.45 and 0.09 from row 8's
        // 1.60, yet it belongs to row 8, while 1.5 still belongs to row 7. A size of 20 gets row
        // 0.
        EXPECT_EQ(d->FindSizeRow(1.45), 7);
        EXPECT_EQ(d->FindSizeRow(20), 0);
        EXPECT_EQ(d->FindSizeRow(1.5), 7);
        EXPECT_EQ(d->FindSizeRow(1.51), 8);
        shownRow = d->GetSelectedSizeRow();
        auto* tree = w->findChild<QTreeView*>("lvSz");
        ASSERT_NE(tree, nullptr);
        const QModelIndex first = tree->model()->index(int(shownRow), 0);
        ss = tree->model()->data(first).toString().toStdString();
        pp = tree->model()->data(tree->model()->index(int(shownRow), 1)).toString().toStdString();
        box = Text(w, "eSiz");
        Click(w, "bCancel");
    });
    EXPECT_EQ(shownRow, 7);
    EXPECT_EQ(ss, "SS 3");
    EXPECT_EQ(pp, "PP 8");
    // rfind with position 0 is a "starts with" test, so whatever the box shows after the number
    // does not matter.
    EXPECT_EQ(box.rfind("1.45", 0), 0u) << box;

    s = Settings(20, 2.0);
    square->SetRhinestone(&s, true);
    Run([&](QWidget* w, CQV_MivoRhinestoneDialog* d) {
        shownRow = d->GetSelectedSizeRow();
        // Choosing a row puts its size into the box.
        d->SelectSizeRow(8);
        // The handler is called directly after the row is selected; it is what carries the row's
        // size, 1.60 for row 8, into the box.
        d->OnSizeSelected();
        box = Text(w, "eSiz");
        Click(w, "bCancel");
    });
    EXPECT_EQ(shownRow, 0);
    EXPECT_EQ(box.rfind("1.60", 0), 0u) << box;
}

// The limit has to show in two places: after the preview the box itself reads 100 instead of the
// typed 150, and after OK the object's settings hold 100.
TEST_F(RhinestoneDialogTest, ThresholdAboveOneHundredBecomesOneHundred)
{
    CQV_MivoObject* square = SelectSquare(1, 1, 1, 1);
    std::string shown;
    bool modeHidden = false;
    Run([&](QWidget* w, CQV_MivoRhinestoneDialog*) {
        auto* check = w->findChild<QCheckBox*>("cAsp");
        ASSERT_NE(check, nullptr);
        modeHidden = !w->findChild<QWidget*>("mAsp")->isVisible();
        check->click();
        Type(w, "eAsp", "150");
        Click(w, "bPrv");
        shown = Text(w, "eAsp");
        Click(w, "bOk");
    });
    EXPECT_TRUE(modeHidden);
    EXPECT_EQ(shown, "100");
    ASSERT_NE(square->GetRhinestone(), nullptr);
    EXPECT_TRUE(square->GetRhinestone()->m_AutoAdjust);
    EXPECT_EQ(square->GetRhinestone()->m_AdjustRange, 100);
}

// Hidden adjustment controls weigh nothing: with the box unchecked the applied settings
// carry the defaults, whatever the hidden mode and threshold show.
TEST_F(RhinestoneDialogTest, UncheckedAdjustmentAppliesTheDefaults)
{
    CQV_MivoObject* square = SelectSquare(1, 1, 1, 1);
    bool hidden = false;
    Run([&](QWidget* w, CQV_MivoRhinestoneDialog* d) {
        auto* check = w->findChild<QCheckBox*>("cAsp");
        check->click();
        // Mode 2 and threshold 75 are entered while the box is checked and the controls are
        // showing. Unchecking then hides them, and the object must end up with mode 0 and range
        // 30, not with these values.
        d->m_comboAutoAdjustSpacing.SetCurSel(2);
        Type(w, "eAsp", "75");
        check->click();
        hidden = !w->findChild<QWidget*>("mAsp")->isVisible() && !w->findChild<QWidget*>("eAsp")->isVisible() &&
                 !w->findChild<QWidget*>("sAsp")->isVisible();
        Click(w, "bOk");
    });
    EXPECT_TRUE(hidden);
    ASSERT_NE(square->GetRhinestone(), nullptr);
    EXPECT_FALSE(square->GetRhinestone()->m_AutoAdjust);
    EXPECT_EQ(square->GetRhinestone()->m_AdjustMode, 0);
    EXPECT_EQ(square->GetRhinestone()->m_AdjustRange, 30);
}

// The close box puts the objects back as Cancel does.
TEST_F(RhinestoneDialogTest, CloseBoxAfterAPreviewLeavesNoStones)
{
    CQV_MivoObject* square = SelectSquare(1, 1, 1, 1);
    const int64_t steps = Steps();
    bool previewed = false;
    Run([&](QWidget* w, CQV_MivoRhinestoneDialog*) {
        Click(w, "bPrv");
        // The preview changes the object itself, not a copy, so there is something to put back
        // when the window closes.
        previewed = square->GetRhinestone() != nullptr;
        w->close();
    });
    EXPECT_TRUE(previewed);
    // Settings and companion object are checked separately, because a leftover companion would
    // still hold stones after the settings were gone.
    EXPECT_EQ(square->GetRhinestone(), nullptr);
    EXPECT_EQ(square->m_pRhinestone, nullptr);
    EXPECT_EQ(Steps(), steps);
}

// Regression: a size or spacing of 0 made the placing step forever; both are refused
// in words, and OK stays open rather than applying nothing silently.
TEST_F(RhinestoneDialogTest, SizeOrSpacingOfZeroIsRefused)
{
    CQV_MivoObject* square = SelectSquare(1, 1, 1, 1);
    const int64_t steps = Steps();
    std::string sizeMessage, spacingMessage;
    bool stayedOpen = false;
    const int64_t result = Run([&](QWidget* w, CQV_MivoRhinestoneDialog*) {
        Type(w, "eSiz", "0");
        Click(w, "bPrv");
        // The label that shows the stone count after a good preview carries the reason when the
        // values are refused.
        sizeMessage = Text(w, "sCnt");
        // A valid size is put back first, so that the second refusal can only be about the
        // spacing. The spacing is negative here: -2 is refused in the same words as 0 would be.
        Type(w, "eSiz", "1.5");
        Type(w, "eSpc", "-2");
        Click(w, "bOk");
        // Read straight after OK and before Cancel, since by the end of the step the window is
        // closed either way.
        stayedOpen = w->isVisible();
        spacingMessage = Text(w, "sCnt");
        Click(w, "bCancel");
    });
    EXPECT_EQ(result, int64_t(QV_FourCC("not!")));
    EXPECT_NE(sizeMessage.find("stone size must be more than 0"), std::string::npos) << sizeMessage;
    EXPECT_NE(spacingMessage.find("spacing between the stones must be more than 0"), std::string::npos)
        << spacingMessage;
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(square->GetRhinestone(), nullptr);
    EXPECT_EQ(Steps(), steps);
}

TEST_F(RhinestoneDialogTest, StonesLieOnTheOutlineOrInsideAndNeverOverlap)
{
    // A star-like outline with straight and slanted sides, and a plain rectangle.
    auto* star = new CQV_MivoObjectShape();
    // Every second corner is pulled inwards, so the outline is concave; filling only by its
    // bounding box would put stones outside it.
    const double pts[][2] = {{96, 96}, {240, 140}, {384, 96}, {330, 230}, {384, 364}, {240, 320}, {96, 364}, {150, 230}};
    star->m_PathList.MoveTo(0, pts[0][0], pts[0][1]);
    for (size_t i = 1; i < std::size(pts); ++i)
        star->m_PathList.LineTo(pts[i][0], pts[i][1]);
    star->m_PathList.EndPath(1);
    // The path was built point by point, so its bounds and the object's are brought up to date
    // before the page takes the object.
    star->m_PathList.UpdateBounds();
    star->RecomputeBounds();
    f.page->AddObject(star, 1, nullptr);
    CQV_MivoObject* rect = f.Square(5, 1, 2, 1);
    struct StoneCase {
        const char* name;
        CQV_MivoObject* object;
        bool fill;
        double size, spacing;
    };
    const StoneCase cases[] = {
        {"star-outline", star, false, 2.0, 1.0},
        {"star-filled", star, true, 2.0, 1.5},
        {"rect-outline", rect, false, 3.0, 0.5},
        {"rect-filled", rect, true, 1.5, 1.0},
    };
    mivora_test::TempDir dir;
    const std::string file = dir.File("stones.txt");
    std::ofstream out(file);
    // The default of 6 significant digits would round the coordinates, and the script would then
    // measure distances between rounded points.
    out.precision(12);
    for (const StoneCase& c : cases) {
        // The dialog works on the whole selection, so the previous case's object has to leave it
        // or it would be given this case's stones too.
        Selection().Clear();
        Selection().Add(c.object, false, false);
        int64_t count = -1;
        Run([&](QWidget* w, CQV_MivoRhinestoneDialog* d) {
            // A click toggles the box, so it is clicked only when its state differs from the one
            // the case wants.
            if (auto* check = w->findChild<QCheckBox*>("cFil"); check && check->isChecked() != c.fill)
                check->click();
            Type(w, "eSiz", std::to_string(c.size).c_str());
            Type(w, "eSpc", std::to_string(c.spacing).c_str());
            Click(w, "bPrv");
            count = d->GetStoneCount();
            EXPECT_EQ(Text(w, "sCnt"), std::to_string(count));
            Click(w, "bOk");
        });
        auto* companion = dynamic_cast<CQV_MivoObjectRhinestone*>(c.object->m_pRhinestone);
        ASSERT_NE(companion, nullptr) << c.name;
        // OK must leave the object with as many stones as the preview reported, so preview and
        // final placing agree.
        EXPECT_EQ(companion->GetStoneCount(), count) << c.name;
        // Stones may sit up to a quarter of a stone off the outline where they round a corner.
        const double size = c.size / 25.4 * 96;
        // The case line holds the name, the fill flag, the stone size and the allowed distance.
        // Sizes are in millimetres and the outline in 96ths of an inch: 2.0 becomes 2 / 25.4 * 96,
        // about 7.56, with about 1.89 allowed.
        out << "case " << c.name << ' ' << (c.fill ? 1 : 0) << ' ' << size << ' ' << size * 0.25 << '\n';
        // Each subpath becomes one ring of its points. That describes the outline exactly only
        // because the shapes here have straight sides; a curve's control points would be taken for
        // corners.
        for (const CQV_MivoSubPath* sp : c.object->m_PathList.SubPaths()) {
            out << "ring";
            for (const CQV_MivoPoint* p : sp->m_Points)
                out << ' ' << p->x << ' ' << p->y;
            out << '\n';
        }
        // Stones are kept as rectangles and the script gets their centres: edges at 10 and 18 give
        // 14.
        for (const CQV_Rect<double>& s : companion->m_Stones)
            out << "stone " << (s.left + s.right) / 2 << ' ' << (s.top + s.bottom) / 2 << '\n';
        out << "end\n";
    }
    // Closing writes out the buffered text; the script reads the file from another process and
    // could otherwise find its end missing.
    out.close();
    const std::string command =
        std::string("/usr/bin/python3 '") + MivoraTestPath("tests/app/ui/check_rhinestones.py") + "' '" + file + "'";
    // system returns a wait status, not the exit code, hence the macros. Exit code 77 means
    // Shapely is missing and skips the test, while any other code but 0 fails it, including the
    // shell's 127 when python3 is not found.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// One object starts with stones and the other without, as Cancel has to do two different things:
// restore the earlier settings and stones of a, and leave b with none at all.
TEST_F(RhinestoneDialogTest, CancelAfterPreviewsGivesEveryObjectItsPreviousStones)
{
    CQV_MivoObject* a = SelectSquare(1, 1, 1, 1);
    CQV_MivoObject* b = SelectSquare(3, 1, 2, 1);
    CQV_MivoRhinestoneSettings old = Settings(3.0, 2.0);
    a->SetRhinestone(&old, true);
    const int64_t stonesBefore = StonesOf(a);
    ASSERT_GT(stonesBefore, 0);
    // Counted after a has its first stones, so only what the dialog does can change the number.
    const int64_t steps = Steps();
    int64_t previewed = -1;
    const int64_t result = Run([&](QWidget* w, CQV_MivoRhinestoneDialog* d) {
        Type(w, "eSiz", "1.5");
        Click(w, "bPrv");
        Type(w, "eSpc", "0.5");
        Click(w, "bPrv");
        w->findChild<QCheckBox*>("cFil")->click();
        Click(w, "bPrv");
        previewed = d->GetStoneCount();
        Click(w, "bCancel");
    });
    EXPECT_EQ(result, int64_t(QV_FourCC("not!")));
    // Shows that the previews really took effect; without it the test would also pass if they had
    // done nothing and there was nothing to restore.
    EXPECT_GT(previewed, stonesBefore);
    ASSERT_NE(a->GetRhinestone(), nullptr);
    EXPECT_DOUBLE_EQ(a->GetRhinestone()->m_Size, 3.0);
    EXPECT_FALSE(a->GetRhinestone()->m_Fill);
    EXPECT_EQ(StonesOf(a), stonesBefore);
    EXPECT_EQ(b->GetRhinestone(), nullptr);
    EXPECT_EQ(b->m_pRhinestone, nullptr);
    EXPECT_EQ(Steps(), steps);
}

// Regression: OK always left a step, also when nothing had changed.
TEST_F(RhinestoneDialogTest, EachOkThatChangedSomethingIsOneStep)
{
    CQV_MivoObject* a = SelectSquare(1, 1, 1, 1);
    const int64_t steps = Steps();
    Run([&](QWidget* w, CQV_MivoRhinestoneDialog*) {
        Click(w, "bPrv");
        Click(w, "bOk");
    });
    ASSERT_NE(a->GetRhinestone(), nullptr);
    // Preview and OK together make a single step.
    EXPECT_EQ(Steps(), steps + 1);
    ASSERT_NE(f.doc->m_UndoManager.GetUndoAction(), nullptr);
    EXPECT_EQ(std::string(f.doc->m_UndoManager.GetUndoAction()->m_Title.GetString()), "Rhinestones");

    // The same settings again: nothing changes, no step.
    Run([&](QWidget* w, CQV_MivoRhinestoneDialog*) { Click(w, "bOk"); });
    EXPECT_EQ(Steps(), steps + 1);
    // Cancel leaves none either.
    Run([&](QWidget* w, CQV_MivoRhinestoneDialog*) {
        Type(w, "eSiz", "2.5");
        Click(w, "bPrv");
        Click(w, "bCancel");
    });
    EXPECT_EQ(Steps(), steps + 1);
    // The first run typed no size, so 1.5 is the value the dialog offered then; the 2.5 previewed
    // before Cancel must not remain.
    EXPECT_DOUBLE_EQ(a->GetRhinestone()->m_Size, 1.5);

    // One undo has to remove the settings and the companion together, back to the state before the
    // first run.
    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    EXPECT_EQ(a->GetRhinestone(), nullptr);
    EXPECT_EQ(a->m_pRhinestone, nullptr);
}

// Checks only that both pictures were written; how the window looks is left to whoever opens them.
TEST_F(RhinestoneDialogTest, WindowShot)
{
    SelectSquare(1, 1, 2, 1);
    std::string shot, refused;
    Run([&](QWidget* w, CQV_MivoRhinestoneDialog*) {
        // Checking the box brings up the adjustment controls, so that they are in the picture too.
        w->findChild<QCheckBox*>("cAsp")->click();
        Click(w, "bPrv");
        shot = ShotPath("rhinestone_dialog.png");
        w->grab().save(QString::fromStdString(shot));
        // A refused size says why below the settings.
        Type(w, "eSpc", "0");
        Click(w, "bPrv");
        refused = ShotPath("rhinestone_dialog_refused.png");
        w->grab().save(QString::fromStdString(refused));
        Click(w, "bCancel");
    });
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_TRUE(std::filesystem::exists(refused));
}

namespace {

class RhinestoneCommandWorkspace : public CQV_MivoWorkspaceDialog {
public:
    // A derived destructor runs before its base's, so the data list is deleted while the workspace
    // base still exists.
    ~RhinestoneCommandWorkspace() override { Mivo_DeleteDataList(nullptr); }
};

// The base fixture is set up first and torn down last, so the application settings are reset while
// its part is still in place. They are shared by the process, and changes would otherwise carry
// over to later tests.
class RhinestoneCommandTest : public mivora_test::AppHomeTest {
protected:
    void SetUp() override
    {
        AppHomeTest::SetUp();
        QV_TestQtApp();
        QV_LoadDefaultStringBundle();
    }
    void TearDown() override
    {
        Mivo_GetAppSettings().Reset();
        AppHomeTest::TearDown();
    }
};

}  // namespace

// The Effects menu's rhinestone command runs this window, from its layout, modally.
TEST_F(RhinestoneCommandTest, TheWorkspaceCommandRunsTheDialog)
{
    // Declared before the workspace so that it is destroyed after it: the objects in the
    // workspace's document point at these stones.
    RhinestoneStoneSet stones;
    RhinestoneCommandWorkspace workspace;
    CQV_MivoDataList* list = workspace.GetDataList();
    auto* document = new CQV_MivoData(list);
    ASSERT_TRUE(list->AddDocument(document, true));
    // The command needs a current page to take the selection from, so a document that comes
    // without one gets a page, which is made current by hand.
    if (!document->GetCurrentPage()) {
        document->AddPage(new CQV_MivoPage(document));
        document->m_pCurrentPage = document->m_Pages.back();
    }
    CQV_MivoPage* page = workspace.GetCurrentPage();
    ASSERT_NE(page, nullptr);
    CQV_MivoObject* square = mivora_test::AddSquare(page, 1, 1, 1, 1);
    page->m_Selection.Add(square, false, false);
    const int64_t steps = document->m_UndoManager.GetActionCount();
    std::string window;
    // RunCommand returns only when the dialog has closed, so the click on OK is queued beforehand
    // and runs inside the dialog's event loop. Capturing by reference works because the locals
    // outlive that call.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        window = w->objectName().toStdString();
        if (auto* b = w->findChild<QPushButton*>("bOk"))
            b->click();
        // If OK did not close the window, it is closed here so that RunCommand can return and the
        // expectations can fail. Only the pointer is compared, so it does not matter if the widget
        // is already gone.
        if (QApplication::activeModalWidget() == w)
            w->close();
    });
    EXPECT_TRUE(workspace.RunCommand(QV_FourCC("mOrh"), nullptr));
    EXPECT_EQ(window, "CQVNS_MivoRhinestoneWindowController");
    ASSERT_NE(square->GetRhinestone(), nullptr);
    EXPECT_GT(StonesOfSquare(square), 0);
    EXPECT_EQ(document->m_UndoManager.GetActionCount(), steps + 1);
    page->m_Selection.Clear();
}
