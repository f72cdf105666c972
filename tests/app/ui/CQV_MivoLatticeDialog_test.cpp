// The lattice dialog under the offscreen platform: its boxes and sliders, the bare
// pattern preview, the bars it gives the selection, and its one undo step.

#include <sys/wait.h>

#include <QComboBox>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWidget>

#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/operations/CQV_MivoObjectUtilsHooks.h"
#include "app/ui/effects/CQV_MivoLatticeDialog.h"
#include "app/ui/CQV_MivoWorkspaceDialog.h"
#include "tests/app/ui/MatTestFixture_p.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

// Each test builds one of these as a local, so a loop over units or closing ways starts every pass
// with a fresh document, selection and undo history. The constructor and destructor bracket global
// hooks that outlive the document, so whatever is changed in one has to be put back in the other.
struct LatticeDialogFixture : mivora_test::MatFixture {
    LatticeDialogFixture()
    {
        QV_TestQtApp();
        QV_LoadDefaultStringBundle();
        Mivo_InstallGeometryHooks();
        m_AutoSave = g_MivoUndoAutoSave;
        // With the hook null, undo steps taken in a test call no auto-save function; the old
        // pointer is kept for the destructor.
        g_MivoUndoAutoSave = nullptr;
        // Tests compare the step count before and after a run, which only works while the history
        // is not full; 50 is far above what a test adds.
        doc->m_UndoManager.SetLimit(50);
    }
    ~LatticeDialogFixture()
    {
        g_MivoUndoAutoSave = m_AutoSave;
        g_MivoLatticeBuilder = nullptr;
        g_MivoLineFillBuilder = nullptr;
    }

    // Serialises the current page through the undo format, so that two page states can be compared
    // as plain strings. Equal text before and after is how the tests decide that an undo or a
    // cancel restored everything the format records.
    std::string PageText() const
    {
        std::unique_ptr<CQV_MivoUndoFormat> format(Mivo_NewUndoFormatV5(doc));
        CQV_XmlWriterMemory writer;
        CQV_FileWriterSettings settings;
        settings.bWriteDeclaration = false;
        writer.Open(settings);
        format->WritePage(workspace.GetCurrentPage(), writer);
        writer.Close();
        // The string copies the bytes by explicit length, after Close and before the writer that
        // holds the buffer goes out of scope.
        return std::string(reinterpret_cast<const char*>(writer.m_pBuffer), size_t(writer.GetLength()));
    }
    int64_t Steps() const { return doc->m_UndoManager.GetActionCount(); }

    // Must come before Run, which hands this same page selection to the dialog. The shape is w by
    // h, so it need not be a true square.
    CQV_MivoObject* SelectSquare(double x, double y, double w, double h)
    {
        CQV_MivoObject* s = Square(x, y, w, h);
        workspace.GetCurrentPage()->m_Selection.Add(s, false, false);
        return s;
    }

    // Runs the lattice dialog modally as the workspace does; the step acts on its
    // window once shown, and a window the step left open is cancelled.
    int64_t Run(std::function<void(QWidget*, CQV_MivoLatticeDialog*)> step)
    {
        auto* dialog = new CQV_MivoLatticeDialog(&workspace, &workspace.GetCurrentPage()->m_Selection);
        // DoModal blocks, so the step is queued first and fires from the modal event loop. The
        // lambda captures by value and keeps its own copy of the step.
        QTimer::singleShot(0, [dialog, step] {
            // The layout has sized the window and the preview has drawn once.
            QApplication::processEvents();
            // A step may press OK or close the window, which can destroy the widget; the QPointer
            // then turns null and the check after the step stays valid.
            QPointer<QWidget> w = dialog->GetDialogImpl() ? dialog->GetDialogImpl()->GetWidget() : nullptr;
            step(w, dialog);
            // An ASSERT that fails inside a step returns only from that step. Control still
            // arrives here, and the cancel lets DoModal return instead of leaving the test
            // waiting.
            if (w && w->isVisible())
                dialog->OnCommand(QV_FourCC("not!"), nullptr);
        });
        const MIVO_DIALOG_OPENER& opener = Mivo_GetDialogOpener(MIVO_OPEN_LATTICE);
        const int64_t answer =
            dialog->DoModal(QV_GetAppInstance(), opener.pController, nullptr, opener.nDialogNumber, nullptr);
        QV_DeleteDialog(dialog);
        return answer;
    }

    // Acts like a user finishing an entry: setText alone does not emit editingFinished, so the
    // signal is sent by hand. A missing box is reported as a failure rather than dereferenced.
    static void Type(QWidget* w, const char* name, const char* text)
    {
        if (auto* e = w ? w->findChild<QLineEdit*>(name) : nullptr) {
            e->setText(QString::fromUtf8(text));
            Q_EMIT e->editingFinished();
        } else {
            ADD_FAILURE() << "no box " << name;
        }
    }
    static std::string Text(QWidget* w, const char* name)
    {
        auto* e = w ? w->findChild<QLineEdit*>(name) : nullptr;
        return e ? e->text().toStdString() : std::string("<none>");
    }
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted here
    // for the item just set.
    static void Pick(QWidget* w, const char* name, int item)
    {
        if (auto* c = w ? w->findChild<QComboBox*>(name) : nullptr) {
            c->setCurrentIndex(item);
            Q_EMIT c->activated(item);
        } else {
            ADD_FAILURE() << "no list " << name;
        }
    }
    // Looks the control up as QAbstractButton, so it serves push buttons and the check box cInv
    // alike. Qt ignores click() on a disabled button.
    static void Click(QWidget* w, const char* name)
    {
        if (auto* b = w ? w->findChild<QAbstractButton*>(name) : nullptr)
            b->click();
        else
            ADD_FAILURE() << "no button " << name;
    }

    Mivo_UndoAutoSaveFn m_AutoSave = nullptr;
};

// The preview's pixel at x, y as red, green, blue.
struct LatticePixel {
    // Channels run from 0 to 255; -1 in all three marks a position outside the surface.
    int r, g, b;
};
// Reads straight from the memory of the preview's cairo image surface, so it sees what was last
// drawn there and triggers no repaint.
LatticePixel LatticePixelAt(CQV_MivoLatticeDialog* d, int x, int y)
{
    cairo_surface_t* s = d->GetPreviewControl()->GetContext().GetSurface();
    // Cairo may hold back drawing; flushing is required before the pixel memory is read directly.
    cairo_surface_flush(s);
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(s) || y >= cairo_image_surface_get_height(s)) {
        ADD_FAILURE() << "pixel " << x << ", " << y << " outside the preview";
        return {-1, -1, -1};
    }
    // Rows are stepped by the stride in bytes, which can be larger than four times the width.
    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    // A pixel is one native-endian 32-bit word with red in bits 16 to 23, green in 8 to 15 and
    // blue in 0 to 7: a low part of 0x880000 gives 136, 0, 0.
    const uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
}
// The limits leave room for blended edges. Dark red 136, 0, 0 passes; an edge pixel half covered
// over white has green near 127 and fails, so a bar counts from roughly three quarters coverage.
// White fails on green, and dark blue fails on red.
bool LatticeIsBar(const LatticePixel& p) { return p.r > 100 && p.g < 60 && p.b < 60; }

// Pixels of the drawn preview, every third in each direction, of exactly that colour.
int LatticeCount(CQV_MivoLatticeDialog* d, int r, int g, int b)
{
    // Sampling every third pixel both ways visits about one in nine, so a count of 50 stands for
    // some 450 pixels. The match is exact, which leaves blended edge pixels out.
    int64_t cw = 0, ch = 0;
    d->GetPreviewControl()->GetDrawnSize(&cw, &ch);
    int n = 0;
    for (int y = 0; y < ch; y += 3)
        for (int x = 0; x < cw; x += 3) {
            const LatticePixel p = LatticePixelAt(d, x, y);
            n += p.r == r && p.g == g && p.b == b;
        }
    return n;
}

// Writes one line per subpath: the tag, then x and y of each point separated by spaces. Curves are
// flattened first; if no flattened copy is returned, the subpath's own points are written.
void LatticeRings(std::ofstream& f, const char* tag, const CQV_MivoObject* o)
{
    for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths()) {
        std::unique_ptr<CQV_MivoSubPath> flat(sp->FlattenCopy(false, 0.25, 1.0));
        f << tag;
        for (const CQV_MivoPoint* p : (flat ? flat.get() : sp)->m_Points)
            f << ' ' << p->x << ' ' << p->y;
        f << '\n';
    }
}


}  // namespace

// Run takes its controller name and dialog number from this same opener entry.
TEST(LatticeDialogOpener, RunsWithItsWindowAndNumber)
{
    const MIVO_DIALOG_OPENER& opener = Mivo_GetDialogOpener(MIVO_OPEN_LATTICE);
    EXPECT_STREQ(opener.pController, "CQVNS_MivoLatticeWindowController");
    EXPECT_EQ(opener.nDialogNumber, QV_LATTICE_DIALOG_NUMBER);
}

// Whole turns are added or removed until the angle lies from 0 up to but not including 360: -30
// becomes 330, 720 becomes 0, -90 becomes 270. Box, setting and slider must agree on the reduced
// value.
TEST(LatticeDialogWindow, AnglesAreReducedIntoOneTurn)
{
    LatticeDialogFixture f;
    f.SelectSquare(1, 1, 2, 1);
    f.Run([](QWidget* w, CQV_MivoLatticeDialog* d) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(LatticeDialogFixture::Text(w, "eAng"), "30");
        LatticeDialogFixture::Type(w, "eAng", "-30");
        EXPECT_EQ(LatticeDialogFixture::Text(w, "eAng"), "330");
        EXPECT_EQ(d->GetSettings().fAngle, 330.0);
        EXPECT_EQ(w->findChild<QSlider*>("lAng")->value(), 330);
        LatticeDialogFixture::Type(w, "eAng", "720");
        EXPECT_EQ(LatticeDialogFixture::Text(w, "eAng"), "0");
        EXPECT_EQ(d->GetSettings().fAngle, 0.0);
        LatticeDialogFixture::Type(w, "eRot", "-90");
        EXPECT_EQ(d->GetSettings().fRotate, 270.0);
        // A box that does not parse keeps the setting.
        LatticeDialogFixture::Type(w, "eRot", "");
        EXPECT_EQ(d->GetSettings().fRotate, 270.0);
    });
}

TEST(LatticeDialogWindow, SecondLineItemShowsOnlyTheHorizontalBars)
{
    LatticeDialogFixture f;
    f.SelectSquare(1, 1, 2, 1);
    f.Run([](QWidget* w, CQV_MivoLatticeDialog* d) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(d->GetPreviewObjects().size(), 2u);
        // With no rotation the bars lie level, so the bounds below measure the bars themselves; a
        // tilted bar would have a much taller box.
        LatticeDialogFixture::Type(w, "eRot", "0");
        LatticeDialogFixture::Pick(w, "mLin", 1);
        EXPECT_EQ(d->GetSettings().nLines, 1);
        ASSERT_EQ(d->GetPreviewObjects().size(), 1u);
        for (const CQV_MivoSubPath* sp : d->GetPreviewObjects()[0]->m_PathList.SubPaths()) {
            const CQV_Rect<double> b = sp->m_ControlBounds;
            EXPECT_GT(b.right - b.left, 10 * (b.bottom - b.top));
        }
        // Down the middle column the bars alternate with white.
        int64_t cw = 0, ch = 0;
        d->GetPreviewControl()->GetDrawnSize(&cw, &ch);
        int changes = 0;
        bool last = false;
        for (int y = 0; y < ch; ++y) {
            const bool bar = LatticeIsBar(LatticePixelAt(d, int(cw / 2), y));
            // Counts every switch between bar and ground. A bar crossed completely adds two, so 8
            // changes mean about four bars down the column.
            changes += bar != last;
            last = bar;
        }
        EXPECT_GE(changes, 8);
        LatticeDialogFixture::Pick(w, "mLin", 2);
        EXPECT_EQ(d->GetSettings().nLines, 2);
    });
}

TEST(LatticeDialogWindow, PreviewPixelsShowTheBarsAtRealSize)
{
    LatticeDialogFixture f;
    f.SelectSquare(1, 1, 2, 1);
    f.Run([](QWidget* w, CQV_MivoLatticeDialog* d) {
        ASSERT_NE(w, nullptr);
        int64_t cw = 0, ch = 0;
        d->GetPreviewControl()->GetDrawnSize(&cw, &ch);
        ASSERT_GT(cw, 100);
        // The defaults: dark red bars on white.
        EXPECT_GT(LatticeCount(d, 136, 0, 0), 50);
        EXPECT_GT(LatticeCount(d, 255, 255, 255), 50);

        // Vertical bars only, turned half a turn: the pattern is three times the
        // control; its middle shows bars 0.1 inch wide every 0.4 inch, one unit a pixel.
        LatticeDialogFixture::Pick(w, "mLin", 2);
        LatticeDialogFixture::Type(w, "eAng", "0");
        LatticeDialogFixture::Type(w, "eRot", "180");
        // Scans the middle row and records where each bar starts and how many pixels it covers. At
        // 96 pixels an inch, 0.1 inch is 9.6 and the 0.4 inch repeat is 38.4; the tolerance of 1.5
        // absorbs rounding to whole pixels.
        std::vector<int> starts, widths;
        bool in = false;
        for (int x = 0; x < cw; ++x) {
            const bool bar = LatticeIsBar(LatticePixelAt(d, x, int(ch / 2)));
            if (bar && !in)
                starts.push_back(x), widths.push_back(0);
            if (bar)
                ++widths.back();
            in = bar;
        }
        ASSERT_GE(starts.size(), 4u);
        // The first and last bars may be cut by the control's edges, so only those between are
        // measured. At least four starts guarantee two measured bars.
        for (size_t i = 1; i + 1 < starts.size(); ++i) {
            EXPECT_NEAR(widths[i], 9.6, 1.5) << i;
            EXPECT_NEAR(starts[i + 1] - starts[i], 38.4, 1.5) << i;
        }

        // Inverse: a dark blue ground with the bars white.
        LatticeDialogFixture::Click(w, "cInv");
        EXPECT_TRUE(d->GetSettings().bInverse);
        EXPECT_GT(LatticeCount(d, 0, 0, 136), 50);
        EXPECT_EQ(LatticeCount(d, 136, 0, 0), 0);
    });
}

// The three cases type the same size in different units: 3.81 mm and 0.381 cm are both 0.15 inch.
// Settings are held in inches, so every case must end with the same numbers and the same bars.
TEST(LatticeDialogWindow, BarsInsideTheObjectHaveTheTypedWidthAndGapInEachUnit)
{
    struct Case {
        const char* name;
        int32_t units;
        const char* width;
        const char* gap;
    } cases[] = {{"inches", 0, "0.15", "0.25"}, {"millimetres", 1, "3.81", "6.35"}, {"centimetres", 2, "0.381", "0.635"}};
    for (const Case& c : cases) {
        LatticeDialogFixture f;
        // Set before Run, because the dialog is created there and has to meet the document's unit.
        f.doc->m_Units = c.units;
        CQV_MivoObject* square = f.SelectSquare(1, 1, 2, 1);
        f.Run([&c](QWidget* w, CQV_MivoLatticeDialog* d) {
            ASSERT_NE(w, nullptr);
            LatticeDialogFixture::Pick(w, "mLin", 2);
            LatticeDialogFixture::Type(w, "eAng", "0");
            LatticeDialogFixture::Type(w, "eSzw", c.width);
            LatticeDialogFixture::Type(w, "eGap", c.gap);
            EXPECT_NEAR(d->GetSettings().fWidth, 0.15, 1e-9) << c.name;
            EXPECT_NEAR(d->GetSettings().fGap, 0.25, 1e-9) << c.name;
            d->OnCommand(QV_FourCC("ok  "), nullptr);
        });
        ASSERT_NE(square->m_pLattice, nullptr) << c.name;
        mivora_test::TempDir dir;
        const std::string file = dir.path + "/bars.txt";
        std::ofstream out(file);
        // The default of six significant digits would round the coordinates the script measures.
        out.precision(12);
        // The expected width and gap in document units, 96 to the inch: 14.4 and 24.
        out << "expect " << 0.15 * 96 << ' ' << 0.25 * 96 << '\n';
        LatticeRings(out, "object", square);
        LatticeRings(out, "bar", square->m_pLattice);
        // Closing flushes the file, so the script started next reads all of it.
        out.close();
        const std::string command = std::string("/usr/bin/python3 '") +
                                    MivoraTestPath("tests/app/ui/check_lattice_bars.py") + "' '" + file + "'";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, so the exit code may be taken only after a normal
        // exit is confirmed.
        ASSERT_TRUE(WIFEXITED(status));
        // The script answers 77 when its geometry library is missing. The skip leaves the whole
        // test, so the remaining units are not tried either.
        if (WEXITSTATUS(status) == 77)
            GTEST_SKIP() << "python3-shapely is not installed";
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.name;
    }
}

// Regression: in millimetres the sliders stored their position x 0.1 as inches, which
// made bars 25.4 times too wide; a slider step is now a tenth of the unit shown.
TEST(LatticeDialogWindow, SlidersFollowTheUnitShown)
{
    struct Case {
        const char* name;
        int32_t units;
        double factor;
    } cases[] = {{"inches", 0, 1.0}, {"millimetres", 1, 25.4}, {"centimetres", 2, 2.54}};
    for (const Case& c : cases) {
        LatticeDialogFixture f;
        f.doc->m_Units = c.units;
        f.SelectSquare(1, 1, 2, 1);
        f.Run([&c](QWidget* w, CQV_MivoLatticeDialog* d) {
            ASSERT_NE(w, nullptr);
            // The factor is shown units per inch, and settings equal the shown value divided by
            // it. Slider position 15 shows 1.5; in millimetres that stores 1.5 / 25.4, about 0.059
            // inch.
            EXPECT_EQ(d->GetUnitFactor(), c.factor) << c.name;
            w->findChild<QSlider*>("lSzw")->setValue(15);
            EXPECT_NEAR(d->GetSettings().fWidth, 1.5 / c.factor, 1e-9) << c.name;
            // The box text can carry a unit suffix, as in "0.100 in"; atof reads the number and
            // stops there.
            EXPECT_NEAR(std::atof(LatticeDialogFixture::Text(w, "eSzw").c_str()), 1.5, 1e-9) << c.name;
            w->findChild<QSlider*>("lGap")->setValue(4);
            EXPECT_NEAR(d->GetSettings().fGap, 0.4 / c.factor, 1e-9) << c.name;
            // A typed width puts the slider at the same tenths of the shown unit.
            LatticeDialogFixture::Type(w, "eSzw", "0.7");
            EXPECT_EQ(w->findChild<QSlider*>("lSzw")->value(), 7) << c.name;
            EXPECT_NEAR(d->GetSettings().fWidth, 0.7 / c.factor, 1e-9) << c.name;
        });
    }
}

// Two previews with an edit between them must still collapse into a single undo step once OK is
// pressed. The page text is taken before the dialog opens, so one Undo has to remove the previewed
// lattice as well as the final one.
TEST(LatticeDialogUndo, OkThatChangedSomethingIsOneStepAndUndoGivesThePageBack)
{
    LatticeDialogFixture f;
    CQV_MivoObject* square = f.SelectSquare(1, 1, 2, 1);
    const std::string before = f.PageText();
    const int64_t steps = f.Steps();
    f.Run([](QWidget* w, CQV_MivoLatticeDialog* d) {
        ASSERT_NE(w, nullptr);
        LatticeDialogFixture::Click(w, "bPrv");
        LatticeDialogFixture::Type(w, "eGap", "0.5");
        LatticeDialogFixture::Click(w, "bPrv");
        d->OnCommand(QV_FourCC("ok  "), nullptr);
    });
    ASSERT_NE(square->GetLattice(), nullptr);
    EXPECT_EQ(square->GetLattice()->fGap, 0.5);
    EXPECT_EQ(f.Steps(), steps + 1);
    f.doc->m_UndoManager.Undo();
    EXPECT_EQ(f.PageText(), before);
}

TEST(LatticeDialogUndo, OkWithoutAChangeLeavesNoStep)
{
    LatticeDialogFixture f;
    CQV_MivoObject* square = f.SelectSquare(1, 1, 2, 1);
    QV_LATTICE_SETTINGS s;
    s.fGap = 0.2;
    // Applied before the steps are counted, so that anything this call records stays out of the
    // comparison.
    square->SetLattice(&s, true);
    const int64_t steps = f.Steps();
    f.Run([](QWidget* w, CQV_MivoLatticeDialog* d) {
        ASSERT_NE(w, nullptr);
        // The dialog opens with the selection's settings.
        EXPECT_EQ(d->GetSettings().fGap, 0.2);
        LatticeDialogFixture::Click(w, "bPrv");
        d->OnCommand(QV_FourCC("ok  "), nullptr);
    });
    EXPECT_EQ(f.Steps(), steps);
    ASSERT_NE(square->GetLattice(), nullptr);
    EXPECT_EQ(*square->GetLattice(), s);
}

// Both ways out must behave alike: the lattice put on the page by the previews is removed, and no
// undo step remains.
TEST(LatticeDialogUndo, CancelAndTheCloseBoxAfterPreviewsGiveThePageBack)
{
    for (bool closeBox : {false, true}) {
        LatticeDialogFixture f;
        f.SelectSquare(1, 1, 2, 1);
        const std::string before = f.PageText();
        const int64_t steps = f.Steps();
        f.Run([closeBox](QWidget* w, CQV_MivoLatticeDialog*) {
            ASSERT_NE(w, nullptr);
            LatticeDialogFixture::Click(w, "bPrv");
            LatticeDialogFixture::Type(w, "eSzw", "0.2");
            LatticeDialogFixture::Click(w, "bPrv");
            if (closeBox)
                w->close();
            else
                LatticeDialogFixture::Click(w, "bCancel");
        });
        EXPECT_EQ(f.Steps(), steps) << closeBox;
        EXPECT_EQ(f.PageText(), before) << closeBox;
    }
}

// The window with its default pattern, saved for a look (MIVORA_TEST_SHOTS or the
// working folder).
TEST(LatticeDialogWindow, ScreenshotWithTheDefaultPattern)
{
    const struct {
        int32_t units;
        const char* file;
        const char* width;
    } shots[] = {{0, "lattice_dialog.png", "0.100 in"}, {1, "lattice_dialog_mm.png", "2.540 mm"}};
    for (const auto& c : shots) {
        LatticeDialogFixture f;
        f.doc->m_Units = c.units;
        f.SelectSquare(1, 1, 2, 1);
        QImage shot;
        f.Run([&shot, &c](QWidget* w, CQV_MivoLatticeDialog*) {
            ASSERT_NE(w, nullptr);
            // The same default width of 0.1 inch appears in the document's unit with three
            // decimals: 0.1 x 25.4 is 2.540 mm.
            EXPECT_EQ(LatticeDialogFixture::Text(w, "eSzw"), c.width);
            w->show();
            QApplication::processEvents();
            // Grabbed inside the step, while the window still exists; the image outlives the
            // dialog.
            shot = w->grab().toImage();
        });
        ASSERT_FALSE(shot.isNull());
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        const std::string path = std::string(folder ? folder : ".") + "/" + c.file;
        EXPECT_TRUE(shot.save(QString::fromStdString(path)));
    }
}

TEST(LatticeDialogWindow, PreviewFollowsTheWindowSize)
{
    LatticeDialogFixture f;
    f.SelectSquare(1, 1, 2, 1);
    f.Run([](QWidget* w, CQV_MivoLatticeDialog* d) {
        ASSERT_NE(w, nullptr);
        int64_t w0 = 0, h0 = 0;
        d->GetPreviewControl()->GetDrawnSize(&w0, &h0);
        w->resize(w->width() + 200, w->height() + 150);
        // A resize can post layout and paint events that post more in turn, so several rounds run
        // before the sizes are read.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        int64_t w1 = 0, h1 = 0, cw = 0, ch = 0;
        d->GetPreviewControl()->GetDrawnSize(&w1, &h1);
        d->GetPreviewControl()->GetClientSize(&cw, &ch);
        EXPECT_GT(w1, w0);
        EXPECT_GT(h1, h0);
        // The drawn size must match the client area exactly, showing that the pattern was redrawn
        // for the new size and not left at the old one.
        EXPECT_EQ(w1, cw);
        EXPECT_EQ(h1, ch);
        // The bars cover the larger control: its far corner region has bars too.
        int bars = 0;
        // Looks at the last 40 by 40 pixels, 1600 in all, an area that would stay free of bars if
        // only the old size had been drawn.
        for (int y = int(h1) - 40; y < int(h1); ++y)
            for (int x = int(w1) - 40; x < int(w1); ++x)
                bars += LatticeIsBar(LatticePixelAt(d, x, y));
        EXPECT_GT(bars, 50);
    });
}
