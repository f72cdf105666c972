#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/effects/CQV_MivoSymmetricalMirrorDialog.h"
#include "tests/app/operations/OpsTestUtil.h"
#include "tests/app/ui/FxDialogFixture_p.h"
#include "tests/app/ui/PreviewLeaves_p.h"
#include "tests/app/ui/effects/ObjectDialogShapes_p.h"
#include "tests/support/TestTempDir.h"

using mivora_test::FxDialogFixture;

namespace {

struct MirrorDialogFixture : FxDialogFixture {
    MirrorDialogFixture() : FxDialogFixture(900, 700) {}

    // An uneven outline (inches) that every axis through its bounds' centre crosses.
    CQV_MivoObject* SelectUneven()
    {
        return mivora_test::ObjDlgSelectRings(Page(), {{{1, 1}, {3.5, 1.2}, {3, 2}, {2.2, 1.8}, {2.6, 3}, {1.2, 2.6}}});
    }

    int64_t RunMirror(const std::function<void(QWidget*, CQV_MivoSymmetricalMirrorDialog*)>& step)
    {
        auto* dialog = new CQV_MivoSymmetricalMirrorDialog(&workspace, &Page()->m_Selection);
        QTimer::singleShot(0, [dialog, step] {
            QPointer<QWidget> w = dialog->GetDialogImpl() ? dialog->GetDialogImpl()->GetWidget() : nullptr;
            step(w, dialog);
            if (w && w->isVisible())
                dialog->OnCommand(QV_FourCC("not!"), nullptr);
        });
        return workspace.RunObjectWindow(dialog, "CQVNS_MivoSymmetricalMirrorWindowController", 2230);
    }

    static void Direction(QWidget* w, int index)
    {
        if (auto* c = w ? w->findChild<QComboBox*>("mMir") : nullptr) {
            c->setCurrentIndex(index);
            Q_EMIT c->activated(index);
        }
    }
};

struct MirrorDirectionCase {
    const char* name;
    int direction;
    const char* axis;
    const char* keep;
};

} // namespace

// For each direction: the previews leave the page as it was; OK makes a result that
// is symmetric about the axis through the centre of the bounds and is the source's
// half on the kept side joined to its reflection (shapely); one "FX" step that Undo
// takes back.
TEST(MivoSymmetricalMirrorDialog, EachDirectionMirrorsTheKeptHalf)
{
    const MirrorDirectionCase cases[] = {
        {"left_to_right", 0, "x", "left"},
        {"right_to_left", 1, "x", "right"},
        {"top_to_bottom", 2, "y", "above"},
        {"bottom_to_top", 3, "y", "below"},
    };
    mivora_test::TempDir dir;
    const std::string file = dir.File("mirror.txt");
    std::ofstream out(file);
    for (const MirrorDirectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        MirrorDialogFixture f;
        CQV_MivoObject* source = f.SelectUneven();
        std::unique_ptr<CQV_MivoObject> original(source->Clone(1, 0xffff));
        const std::string before = f.PageText();
        const int64_t steps = f.Steps();
        std::string pageAfterPreview;
        size_t previewed = 0;
        std::vector<CQV_Rect<double>> preview;
        const int64_t result = f.RunMirror([&](QWidget* w, CQV_MivoSymmetricalMirrorDialog* d) {
            ASSERT_NE(w, nullptr);
            MirrorDialogFixture::Direction(w, c.direction);
            FxDialogFixture::Click(w, "bSpr");
            previewed = d->m_Copies.size();
            preview = mivora_test::ClosedLeafBounds(d->m_Copies);
            pageAfterPreview = f.PageText();
            FxDialogFixture::Click(w, "bOk");
        });
        EXPECT_EQ(result, int64_t(QV_FourCC("ok  ")));
        EXPECT_EQ(previewed, 1u);
        // The output preview is what OK puts on the page.
        mivora_test::ExpectSamePieces(preview, mivora_test::ClosedLeafBounds(mivora_test::PageRootObjects(f.Page())));
        EXPECT_EQ(pageAfterPreview, before);
        ASSERT_EQ(f.Steps(), steps + 1);
        EXPECT_EQ(f.doc->m_UndoManager.GetUndoAction()->m_Title.GetString(), std::string("FX"));
        out << "case " << c.name << '\n';
        mivora_test::ObjDlgWriteObject(out, original.get());
        for (CQV_MivoObject* o : f.Page()->m_pRoot->m_Children)
            mivora_test::ObjDlgWriteObject(out, o);
        // The bounds run from 1 to 3.5 across and 1 to 3 down.
        out << "mirror " << c.axis << ' ' << (c.axis[0] == 'x' ? 2.25 : 2.0) << ' ' << c.keep << "\nend\n";
        ASSERT_TRUE(f.doc->m_UndoManager.Undo());
        EXPECT_EQ(f.PageText(), before);
    }
    out.close();
    std::string output;
    const int status = mivora_test::ObjDlgRunChecks(file, &output);
    if (status == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(status, 0) << output;
}

// With the centre line the output preview holds what OK gives too: the mirrored heart with
// its tip on the axis and the centre line beside it.
TEST(MivoSymmetricalMirrorDialog, PreviewWithTheCentreLineIsWhatOkGives)
{
    MirrorDialogFixture f;
    // A heart whose tip and notch lie on the vertical axis through its bounds' centre.
    CQV_MivoObject* heart = opstest::Heart(true);
    f.Page()->AddObject(heart, 1, nullptr);
    f.Page()->m_Selection.Add(heart, false, false);
    std::vector<CQV_Rect<double>> preview;
    size_t previewLeaves = 0;
    std::function<size_t(const CQV_MivoObject*)> leaves = [&](const CQV_MivoObject* o) -> size_t {
        if (o->m_Children.empty())
            return 1;
        size_t n = 0;
        for (const CQV_MivoObject* c : o->m_Children)
            n += leaves(c);
        return n;
    };
    f.RunMirror([&](QWidget* w, CQV_MivoSymmetricalMirrorDialog* d) {
        ASSERT_NE(w, nullptr);
        if (auto* box = w->findChild<QAbstractButton*>("cCnt"); box && !box->isChecked())
            box->click();
        FxDialogFixture::Click(w, "bSpr");
        preview = mivora_test::ClosedLeafBounds(d->m_Copies);
        for (const CQV_MivoObject* o : d->m_Copies)
            previewLeaves += leaves(o);
        FxDialogFixture::Click(w, "bOk");
    });
    mivora_test::ExpectSamePieces(preview, mivora_test::ClosedLeafBounds(mivora_test::PageRootObjects(f.Page())));
    size_t pageLeaves = 0;
    for (const CQV_MivoObject* o : f.Page()->m_pRoot->m_Children)
        pageLeaves += leaves(o);
    EXPECT_EQ(previewLeaves, pageLeaves) << "the centre line is previewed as it is added";
    EXPECT_GE(pageLeaves, 2u);
}

// Cancel after several previews leaves the page as it was and adds no undo step.
TEST(MivoSymmetricalMirrorDialog, CancelAfterPreviewsAddsNoStep)
{
    MirrorDialogFixture f;
    f.SelectUneven();
    const std::string before = f.PageText();
    const int64_t steps = f.Steps();
    f.RunMirror([&](QWidget* w, CQV_MivoSymmetricalMirrorDialog*) {
        for (int direction : {0, 2, 1}) {
            MirrorDialogFixture::Direction(w, direction);
            FxDialogFixture::Click(w, "bSpr");
        }
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_EQ(f.Steps(), steps);
    EXPECT_EQ(f.PageText(), before);
}

// A press moving 2 pixels or less does not move the axis; 3 pixels start the drag and
// the axis box follows the pointer. Typing the value the axis has redraws nothing.
TEST(MivoSymmetricalMirrorDialog, DragStartsBeyondTwoPixels)
{
    MirrorDialogFixture f;
    f.SelectUneven();
    double opened = 0, afterTwo = 0, afterThree = 0, zoom = 0;
    int stateAfterTwo = -1, stateAfterThree = -1;
    std::string shownOpened, shownAfterThree;
    int64_t redrawsBefore = 0, redrawsAfter = 0;
    double typed = 0;
    f.RunMirror([&](QWidget* w, CQV_MivoSymmetricalMirrorDialog* d) {
        auto& in = d->m_InputPreview;
        opened = in.GetAxisX();
        shownOpened = FxDialogFixture::Text(w, "eCtx");
        zoom = in.GetZoom();
        in.OnMouseDown(100, 100, 0);
        in.OnMouseDrag(102, 98, 0);
        afterTwo = in.GetAxisX();
        stateAfterTwo = in.GetDragState();
        in.OnMouseDrag(103, 100, 0);
        afterThree = in.GetAxisX();
        stateAfterThree = in.GetDragState();
        shownAfterThree = FxDialogFixture::Text(w, "eCtx");
        in.OnMouseUp(103, 100, 0);
        FxDialogFixture::Type(w, "eCtx", "2.5");
        typed = in.GetAxisX();
        redrawsBefore = in.GetRedrawCount();
        FxDialogFixture::Type(w, "eCtx", "2.5");
        redrawsAfter = in.GetRedrawCount();
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_NEAR(opened, 2.25, 1e-9);
    EXPECT_EQ(shownOpened.substr(0, 5), "2.250");
    EXPECT_EQ(afterTwo, opened);
    EXPECT_EQ(stateAfterTwo, CQV_MivoControlSymmetricalMirrorObjectPreviewScrollable::kDragPressed);
    EXPECT_EQ(stateAfterThree, CQV_MivoControlSymmetricalMirrorObjectPreviewScrollable::kDragDragging);
    ASSERT_GT(zoom, 0);
    EXPECT_NEAR(afterThree - opened, 3 / zoom / 96, 1e-9);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.3f", afterThree);
    EXPECT_EQ(shownAfterThree.substr(0, std::string(expected).size()), expected);
    EXPECT_NEAR(typed, 2.5, 1e-12);
    EXPECT_EQ(redrawsAfter, redrawsBefore);
}

// Zooming out again and again stops at 0.1, on both previews.
TEST(MivoSymmetricalMirrorDialog, ZoomOutStopsAtATenth)
{
    MirrorDialogFixture f;
    f.SelectUneven();
    double in = 0, out = 0;
    f.RunMirror([&](QWidget* w, CQV_MivoSymmetricalMirrorDialog* d) {
        FxDialogFixture::Click(w, "bSpr");
        for (int i = 0; i < 40; ++i) {
            FxDialogFixture::Click(w, "bZmo");
            FxDialogFixture::Click(w, "oZmo");
        }
        in = d->m_InputPreview.GetZoom();
        out = d->m_OutputPreview.GetZoom();
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_NEAR(in, 0.1, 1e-12);
    EXPECT_NEAR(out, 0.1, 1e-12);
}

// The window from the Effects menu's command, with both previews, for a look.
TEST(MivoSymmetricalMirrorDialog, CommandOpensTheWindowShot)
{
    MirrorDialogFixture f;
    f.SelectUneven();
    std::string seen;
    QImage window;
    std::function<void()> look = [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            seen = w->objectName().toStdString();
            FxDialogFixture::Click(w, "bSpr");
            window = w->grab().toImage();
            FxDialogFixture::Click(w, "bCancel");
        }
    };
    // A turn of the loop later than the window's own first work after showing.
    QTimer::singleShot(0, [&] { QTimer::singleShot(20, look); });
    f.workspace.RunCommand(QV_FourCC("mOSy"), nullptr);
    EXPECT_EQ(seen, "CQVNS_MivoSymmetricalMirrorWindowController");
    ASSERT_FALSE(window.isNull());
    const char* folder = std::getenv("MIVORA_TEST_SHOTS");
    EXPECT_TRUE(window.save(
        QString::fromStdString(std::string(folder ? folder : ".") + "/symmetrical_mirror_dialog.png")));
}

// The axis on the edge the direction starts from is moved 10 inches further out, so
// the construction keeps something; "Top to Bottom" keeps the stored axis x.
TEST(MivoSymmetricalMirrorDialog, AxisOnTheStartingEdgeGoesFurtherOut)
{
    MirrorDialogFixture f;
    f.SelectUneven();
    CQV_Point<double> start, end, middleStart, middleEnd;
    double keptX = 0;
    f.RunMirror([&](QWidget* w, CQV_MivoSymmetricalMirrorDialog* d) {
        d->m_InputPreview.GetAxisLine(&middleStart, &middleEnd);
        FxDialogFixture::Type(w, "eCtx", "1");
        d->m_InputPreview.GetAxisLine(&start, &end);
        MirrorDialogFixture::Direction(w, 2);
        keptX = d->m_InputPreview.GetAxisX();
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_NEAR(middleStart.x, 2.25, 1e-12);
    EXPECT_NEAR(middleStart.y, 1 - 10, 1e-12);
    EXPECT_NEAR(middleEnd.y, 3 + 10, 1e-12);
    EXPECT_NEAR(start.x, 1 - 10, 1e-12);
    EXPECT_NEAR(end.x, 1 - 10, 1e-12);
    EXPECT_NEAR(keptX, 1, 1e-12);
}
