#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPainter>

#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/ui/effects/CQV_MivoDuplicateDialog.h"
#include "tests/app/operations/OpsTestUtil.h"
#include "tests/app/ui/FxDialogFixture_p.h"
#include "tests/app/ui/effects/ObjectDialogShapes_p.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestTempDir.h"

using mivora_test::FxDialogFixture;

namespace {

struct DupDialogFixture : FxDialogFixture {
    DupDialogFixture() : FxDialogFixture(900, 700) {}

    // Runs the grid (false) or rotated (true) window; the step acts on it once shown.
    int64_t RunDup(bool rotated, const std::function<void(QWidget*, CQV_MivoDuplicateDialogBase*)>& step)
    {
        CQV_MivoDuplicateDialogBase* dialog = nullptr;
        if (rotated)
            dialog = new CQV_MivoRotatedDuplicateDialog(&workspace, Page());
        else
            dialog = new CQV_MivoDuplicateDialog(&workspace, Page());
        QTimer::singleShot(0, [dialog, step] {
            QPointer<QWidget> w = dialog->GetDialogImpl() ? dialog->GetDialogImpl()->GetWidget() : nullptr;
            step(w, dialog);
            if (w && w->isVisible())
                dialog->OnCommand(QV_FourCC("not!"), nullptr);
        });
        if (rotated)
            return workspace.RunObjectWindow(dialog, "CQVNS_MivoDuplicateRotatedWindowController", 2962);
        return workspace.RunDuplicateDialog(static_cast<CQV_MivoDuplicateDialog*>(dialog));
    }

    std::vector<CQV_MivoObject*> TopLevel() const { return Page()->m_pRoot->m_Children; }

    static void Combo(QWidget* w, const char* name, int index)
    {
        if (auto* c = w ? w->findChild<QComboBox*>(name) : nullptr) {
            c->setCurrentIndex(index);
            Q_EMIT c->activated(index);
        }
    }
    static void Check(QWidget* w, const char* name, bool on)
    {
        if (auto* c = w ? w->findChild<QCheckBox*>(name) : nullptr)
            if (c->isChecked() != on)
                c->click();
    }
};

double DupLeft(CQV_MivoObject* o)
{
    double x = 0, y = 0;
    o->GetPosition(&x, &y);
    return x;
}
double DupTop(CQV_MivoObject* o)
{
    double x = 0, y = 0;
    o->GetPosition(&x, &y);
    return y;
}

} // namespace

// Rows 2, columns 3, spacing 0.2 on a 1 x 0.5 inch selection: corners at x 0, 1.2,
// 2.4 and y 0, 0.7 from the source's, and the copies overlap nowhere (shapely); with a
// spacing of minus the width every column lies on the first.
TEST(MivoDuplicateDialog, GridCornersAndNoOverlap)
{
    DupDialogFixture f;
    f.SelectSquare(1, 1, 1, 0.5);
    const int64_t result = f.RunDup(false, [](QWidget* w, CQV_MivoDuplicateDialogBase*) {
        ASSERT_NE(w, nullptr);
        FxDialogFixture::Type(w, "eCol", "3");
        FxDialogFixture::Type(w, "eRow", "2");
        FxDialogFixture::Type(w, "eHsp", "0.2");
        FxDialogFixture::Type(w, "eVsp", "0.2");
        FxDialogFixture::Click(w, "bOk");
    });
    EXPECT_EQ(result, int64_t(QV_FourCC("ok  ")));
    std::vector<CQV_MivoObject*> copies = f.TopLevel();
    ASSERT_EQ(copies.size(), 6u);
    const double xs[] = {0, 1.2, 2.4}, ys[] = {0, 0.7};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            CQV_MivoObject* o = copies[size_t(r * 3 + c)];
            EXPECT_NEAR(DupLeft(o) - 1, xs[c], 1e-9) << r << ' ' << c;
            EXPECT_NEAR(DupTop(o) - 1, ys[r], 1e-9) << r << ' ' << c;
            EXPECT_NE(std::string(o->m_Name.GetString()).find(" <dup>"), std::string::npos);
        }
    mivora_test::TempDir dir;
    const std::string file = dir.File("grid.txt");
    {
        std::ofstream out(file);
        out << "case grid\n";
        for (CQV_MivoObject* o : copies)
            mivora_test::ObjDlgWriteObject(out, o);
        out << "overlap\nend\n";
    }
    std::string output;
    const int status = mivora_test::ObjDlgRunChecks(file, &output);
    if (status == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(status, 0) << output;

    // Spacing of minus the width: the columns coincide.
    std::vector<CQV_MivoObject*> source{copies[0]};
    QV_DUPLICATE_SETTINGS s;
    s.nColumns = 3;
    s.fHSpacing = -1.0;
    std::vector<CQV_MivoObject*> out;
    ASSERT_TRUE(Mivo_DuplicateGrid(source, out, s));
    ASSERT_EQ(out.size(), 3u);
    for (CQV_MivoObject* o : out) {
        EXPECT_NEAR(DupLeft(o), DupLeft(copies[0]), 1e-9);
        delete o;
    }
}

// The copying itself refuses, in words, counts beyond the boxes' 1 to 1000 and lengths or
// angles that are not numbers, and makes nothing then.
TEST(MivoDuplicateDialog, CopyingRefusesWhatTheBoxesDoNotOffer)
{
    std::unique_ptr<CQV_MivoObject> square(opstest::Rect(0, 0, 96, 96));
    const std::vector<CQV_MivoObject*> source{square.get()};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        int64_t rows, columns;
        double spacing;
        const char* words;
    } grids[] = {{1001, 1, 0.2, "from 1 to 1000"}, {1, 0, 0.2, "from 1 to 1000"},
                 {1, -5, 0.2, "from 1 to 1000"},   {2, 2, nan, "not a number"}};
    for (const auto& g : grids) {
        QV_DUPLICATE_SETTINGS s;
        s.nRows = g.rows;
        s.nColumns = g.columns;
        s.fHSpacing = g.spacing;
        ASSERT_NE(Mivo_DuplicateRefusal(s), nullptr) << g.rows << "x" << g.columns;
        EXPECT_NE(std::string(Mivo_DuplicateRefusal(s)).find(g.words), std::string::npos);
        std::vector<CQV_MivoObject*> out;
        EXPECT_FALSE(Mivo_DuplicateGrid(source, out, s));
        EXPECT_TRUE(out.empty());
    }
    const struct {
        int64_t copies;
        double step;
        const char* words;
    } turns[] = {{1001, 10, "from 1 to 1000"}, {0, 10, "from 1 to 1000"}, {5, nan, "not a number"}};
    for (const auto& t : turns) {
        QV_ROTATED_DUPLICATE_SETTINGS s;
        s.nCopies = t.copies;
        s.fAngleStep = t.step;
        ASSERT_NE(Mivo_DuplicateRefusal(s), nullptr) << t.copies;
        EXPECT_NE(std::string(Mivo_DuplicateRefusal(s)).find(t.words), std::string::npos);
        std::vector<CQV_MivoObject*> out;
        EXPECT_FALSE(Mivo_DuplicateRotated(source, out, s));
        EXPECT_TRUE(out.empty());
    }
    QV_DUPLICATE_SETTINGS largest;
    largest.nRows = 1;
    largest.nColumns = QV_DUPLICATE_MAX_COUNT;
    EXPECT_EQ(Mivo_DuplicateRefusal(largest), nullptr);
}

// OK is one undo step titled "Duplicate" that Undo reverts to the source alone; the
// previews made while editing sit on the mat, never on the page.
TEST(MivoDuplicateDialog, OkIsOneStepThatUndoReverts)
{
    DupDialogFixture f;
    f.SelectSquare(1, 1, 1, 0.5);
    const std::string before = f.PageText();
    const int64_t steps = f.Steps();
    size_t previews = 0, pageDuringPreview = 0;
    f.RunDup(false, [&](QWidget* w, CQV_MivoDuplicateDialogBase*) {
        FxDialogFixture::Type(w, "eCol", "4");
        previews = f.mat->GetPreviewList(0).size();
        pageDuringPreview = f.TopLevel().size();
        FxDialogFixture::Click(w, "bOk");
    });
    EXPECT_EQ(previews, 4u);
    EXPECT_EQ(pageDuringPreview, 1u);
    EXPECT_EQ(f.mat->GetPreviewList(0).size(), 0u);
    EXPECT_EQ(f.TopLevel().size(), 4u);
    EXPECT_EQ(f.Page()->m_Selection.GetCount(), 0);
    ASSERT_EQ(f.Steps(), steps + 1);
    EXPECT_EQ(f.doc->m_UndoManager.GetUndoAction()->m_Title.GetString(), std::string("Duplicate"));
    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    EXPECT_EQ(f.TopLevel().size(), 1u);
    EXPECT_NEAR(DupLeft(f.TopLevel()[0]), 1, 1e-9);
    EXPECT_EQ(f.PageText(), before);
}

// Cancel after previews, and OK without a selection, leave no undo step and the page
// as it was.
TEST(MivoDuplicateDialog, CancelAndEmptySelectionLeaveNoStep)
{
    DupDialogFixture f;
    f.SelectSquare(1, 1, 1, 0.5);
    const std::string before = f.PageText();
    const int64_t steps = f.Steps();
    f.RunDup(false, [](QWidget* w, CQV_MivoDuplicateDialogBase*) {
        FxDialogFixture::Type(w, "eRow", "3");
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_EQ(f.Steps(), steps);
    EXPECT_EQ(f.PageText(), before);
    EXPECT_EQ(f.mat->GetPreviewList(0).size(), 0u);

    // Regression: OK with nothing selected once pushed an empty undo step.
    f.Page()->m_Selection.Clear();
    const std::string unselected = f.PageText();
    for (bool rotated : {false, true}) {
        const int64_t result =
            f.RunDup(rotated, [](QWidget* w, CQV_MivoDuplicateDialogBase*) { FxDialogFixture::Click(w, "bOk"); });
        EXPECT_EQ(result, int64_t(QV_FourCC("ok  ")));
        EXPECT_EQ(f.Steps(), steps) << rotated;
        EXPECT_EQ(f.PageText(), unselected);
    }
}

// Counts below 1 and above the stepper's 1000 are refused with the count messages as
// they are typed; the box then shows the count kept, and OK makes that many, one step.
TEST(MivoDuplicateDialog, CountsOutsideOneToThousandAreRefused)
{
    struct Case {
        const char* name;
        bool rotated;
        const char* box;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"columns 0", false, "eCol", "0", "The number of copies or columns"},
        {"columns 5000", false, "eCol", "5000", "The number of copies or columns"},
        {"rows 0", false, "eRow", "0", "The number of rows"},
        // Regression: typed rows above the stepper's limit once built a preview that hung.
        {"rows 5000", false, "eRow", "5000", "The number of rows"},
        {"copies 0", true, "eDup", "0", "The number of copies or columns"},
        {"copies 5000", true, "eDup", "5000", "The number of copies or columns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DupDialogFixture f;
        f.SelectSquare(1, 1, 1, 0.5);
        const int64_t steps = f.Steps();
        mivora_test::ScriptedMessageBoxes boxes;
        bool openAfterOk = false;
        std::string before, after;
        f.RunDup(c.rotated, [&](QWidget* w, CQV_MivoDuplicateDialogBase*) {
            before = FxDialogFixture::Text(w, c.box);
            FxDialogFixture::Type(w, c.box, c.text);
            FxDialogFixture::Click(w, "bOk");
            openAfterOk = w->isVisible();
            after = FxDialogFixture::Text(w, c.box);
            FxDialogFixture::Click(w, "bCancel");
        });
        // The box shows the count kept, not the one refused, and OK takes what it shows.
        EXPECT_EQ(after, before);
        EXPECT_NE(after, c.text);
        EXPECT_FALSE(openAfterOk);
        ASSERT_EQ(boxes.GetShown().size(), 1u);
        EXPECT_EQ(boxes.GetShown()[0].title, "Error");
        EXPECT_NE(boxes.GetShown()[0].text.find(c.message), std::string::npos) << boxes.GetShown()[0].text;
        EXPECT_EQ(f.Steps(), steps + 1);
    }
}

// The group flag makes one new top-level group "<duplicate>" holding every copy.
TEST(MivoDuplicateDialog, GroupFlagMakesOneGroup)
{
    for (bool rotated : {false, true}) {
        SCOPED_TRACE(rotated ? "rotated" : "grid");
        DupDialogFixture f;
        f.SelectSquare(1, 1, 1, 0.5);
        f.SelectSquare(3, 1, 0.5, 0.5);
        f.RunDup(rotated, [&](QWidget* w, CQV_MivoDuplicateDialogBase*) {
            FxDialogFixture::Type(w, rotated ? "eDup" : "eCol", "3");
            DupDialogFixture::Check(w, "cGrp", true);
            FxDialogFixture::Click(w, "bOk");
        });
        ASSERT_EQ(f.TopLevel().size(), 1u);
        CQV_MivoObject* group = f.TopLevel()[0];
        EXPECT_EQ(std::string(group->m_Name.GetString()), "<duplicate>");
        EXPECT_TRUE(group->IsGroup());
        EXPECT_EQ(group->m_Children.size(), 6u);
    }
}

// Millimetres: a spacing typed as 25.4 is one inch, shown again as 25.400 mm.
TEST(MivoDuplicateDialog, MillimetreSpacingIsInches)
{
    DupDialogFixture f;
    f.doc->m_Units = 1;
    f.SelectSquare(1, 1, 1, 0.5);
    std::string shown;
    f.RunDup(false, [&](QWidget* w, CQV_MivoDuplicateDialogBase* d) {
        FxDialogFixture::Type(w, "eCol", "2");
        FxDialogFixture::Type(w, "eHsp", "25.4");
        shown = FxDialogFixture::Text(w, "eHsp");
        EXPECT_NEAR(static_cast<CQV_MivoDuplicateDialog*>(d)->m_Settings.fHSpacing, 1.0, 1e-12);
        FxDialogFixture::Click(w, "bOk");
    });
    EXPECT_NE(shown.find("25.400"), std::string::npos) << shown;
    EXPECT_NE(shown.find("mm"), std::string::npos) << shown;
    ASSERT_EQ(f.TopLevel().size(), 2u);
    EXPECT_NEAR(DupLeft(f.TopLevel()[1]) - DupLeft(f.TopLevel()[0]), 2.0, 1e-9);
}

// Six copies spread evenly step by 60 degrees with direction 1 and by -60 with
// direction 0, each the source turned about the centre (shapely symmetric difference
// near 0); copy 0 is not turned.
TEST(MivoDuplicateDialog, RotatedCopiesAreTheSourceTurnedAboutTheCentre)
{
    for (int direction : {1, 0}) {
        SCOPED_TRACE(direction);
        DupDialogFixture f;
        f.SelectSquare(2, 2, 1, 0.5);
        std::unique_ptr<CQV_MivoObject> source(f.Page()->m_Selection.m_Objects[0]->Clone(1, 0xffff));
        double shownVOffset = -1;
        f.RunDup(true, [&](QWidget* w, CQV_MivoDuplicateDialogBase* d) {
            shownVOffset = std::stod(FxDialogFixture::Text(w, "eVsp"));
            FxDialogFixture::Type(w, "eDup", "6");
            DupDialogFixture::Combo(w, "mDir", direction);
            EXPECT_EQ(f.mat->GetPreviewList(2).size(), 6u);
            EXPECT_EQ(static_cast<CQV_MivoRotatedDuplicateDialog*>(d)->m_Settings.nDirection, direction);
            FxDialogFixture::Click(w, "bOk");
        });
        // The centre is the middle of the bounds, lowered by 0.75 of their height.
        EXPECT_NEAR(shownVOffset, 0.375, 1e-9);
        std::vector<CQV_MivoObject*> copies = f.TopLevel();
        ASSERT_EQ(copies.size(), 6u);
        mivora_test::TempDir dir;
        const std::string file = dir.File("rotated.txt");
        {
            std::ofstream out(file);
            out << "case rotated" << direction << '\n';
            mivora_test::ObjDlgWriteObject(out, source.get());
            for (CQV_MivoObject* o : copies)
                mivora_test::ObjDlgWriteObject(out, o);
            out << "rotated 2.5 " << (2.25 + 0.375) << ' ' << (direction == 1 ? 60 : -60) << "\nend\n";
        }
        std::string output;
        const int status = mivora_test::ObjDlgRunChecks(file, &output);
        if (status == 77)
            GTEST_SKIP() << "python3-shapely is not installed";
        EXPECT_EQ(status, 0) << output;
    }
}

// Seven copies show 51.43 in the disabled angle box; in mode 1 an angle of 725 is read
// as 5 and 360 stays 360.
TEST(MivoDuplicateDialog, AngleBoxShowsAndReadsTheStep)
{
    DupDialogFixture f;
    f.SelectSquare(2, 2, 1, 0.5);
    std::string shown;
    bool enabledInMode0 = true;
    double step725 = 0, step360 = 0;
    f.RunDup(true, [&](QWidget* w, CQV_MivoDuplicateDialogBase* d) {
        auto* dialog = static_cast<CQV_MivoRotatedDuplicateDialog*>(d);
        FxDialogFixture::Type(w, "eDup", "7");
        shown = FxDialogFixture::Text(w, "eDeg");
        enabledInMode0 = w->findChild<QLineEdit*>("eDeg")->isEnabled();
        DupDialogFixture::Combo(w, "mRot", 1);
        FxDialogFixture::Type(w, "eDeg", "725");
        step725 = dialog->m_Settings.fAngleStep;
        FxDialogFixture::Type(w, "eDeg", "360");
        step360 = dialog->m_Settings.fAngleStep;
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_EQ(shown, "51.43");
    EXPECT_FALSE(enabledInMode0);
    EXPECT_NEAR(step725, 5, 1e-12);
    EXPECT_NEAR(step360, 360, 1e-12);
}

// The Object menu's commands open the two windows from their .ui files.
TEST(MivoDuplicateDialog, CommandsOpenTheirWindows)
{
    DupDialogFixture f;
    f.SelectSquare(1, 1, 1, 0.5);
    const std::pair<uint64_t, std::string> windows[] = {
        {QV_FourCC("mOdu"), "CQVNS_MivoDuplicateWindowController"},
        {QV_FourCC("mOdr"), "CQVNS_MivoDuplicateRotatedWindowController"}};
    for (const auto& [command, window] : windows) {
        std::string seen;
        QTimer::singleShot(0, [&seen] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                seen = w->objectName().toStdString();
                FxDialogFixture::Click(w, "bCancel");
            }
        });
        f.workspace.RunCommand(command, nullptr);
        EXPECT_EQ(seen, window);
    }
}

// Both windows beside the mat with their previews, written for a look.
TEST(MivoDuplicateDialog, ShotsWithPreviewsOnTheMat)
{
    for (bool rotated : {false, true}) {
        DupDialogFixture f;
        f.mat->SetZoom(0.6);
        f.mat->ShowRulers(false, false);
        f.SelectSquare(rotated ? 4 : 1, rotated ? 2 : 1, 1.5, 0.75);
        QImage mat, window;
        f.RunDup(rotated, [&](QWidget* w, CQV_MivoDuplicateDialogBase*) {
            FxDialogFixture::Type(w, rotated ? "eDup" : "eCol", rotated ? "8" : "3");
            if (!rotated)
                FxDialogFixture::Type(w, "eRow", "2");
            mat = f.MatImage();
            window = w->grab().toImage();
            FxDialogFixture::Click(w, "bCancel");
        });
        EXPECT_TRUE(mivora_test::ObjDlgSaveShot(mat, window,
                                                rotated ? "rotated_duplicate_dialog.png" : "duplicate_dialog.png"));
    }
}

// Regression: closing the window with its close box while a box had the focus ended
// the editing after the previews were cleared and left new copies on the mat.
TEST(MivoDuplicateDialog, CloseBoxLeavesNoCopies)
{
    DupDialogFixture f;
    f.SelectSquare(1, 1, 1, 0.5);
    const int64_t steps = f.Steps();
    f.RunDup(true, [](QWidget* w, CQV_MivoDuplicateDialogBase*) {
        auto* box = w->findChild<QLineEdit*>("eDup");
        box->setFocus();
        box->setText("5");
        w->close();
    });
    EXPECT_EQ(f.mat->GetPreviewList(2).size(), 0u);
    EXPECT_EQ(f.Steps(), steps);
    EXPECT_EQ(f.TopLevel().size(), 1u);
}
