// Import Shapes from the design library's bar menu in the running program: SVG, PDF
// and EPS files drawn by cairo land as design packages in the user's designs folder,
// each holding a drawing that rsvg-convert, mutool and ghostscript draw alike, ink
// and colours within 3 %; two titles equal but for letter case are refused in words
// and the window stays open.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QTreeView>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/document/CQV_MivoDigiObjects.h"
#include "app/document/CQV_MivoObject.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/online/CQV_MivoImportShapesDialog.h"
#include "app/online/CQV_MivoPublishProgressDialog.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "tests/toolkit/graphics/GfxTestUtil.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace main_window_import_shapes {

namespace fs = std::filesystem;

// Drives the import window in the running program, then judges the packages it leaves on disk.
// MakeSources has Python draw the inputs and must run before a test names them. RunWindow opens
// the window from the library's menu and runs the test's callback inside it, so panel answers are
// queued and buttons pressed there, while results are checked after it has closed. The first test
// loads each package, draws its object tree and compares that with another renderer's picture of
// the same source; the second checks that a refusal writes nothing.
constexpr const char* kShapesWindow = "IDD_IMPORT_SHAPES";

// The same drawing, 200 by 100 points, in the three kinds of file: a red square with a
// green triangle on it, and a blue disc.
constexpr const char* kMakeSources = R"(import cairo, sys
d = sys.argv[1]
def draw(surface):
    c = cairo.Context(surface)
    c.set_source_rgb(0.85, 0.1, 0.1)
    c.rectangle(0, 0, 120, 100)
    c.fill()
    c.set_source_rgb(0.1, 0.6, 0.2)
    c.move_to(20, 85)
    c.line_to(60, 15)
    c.line_to(100, 85)
    c.close_path()
    c.fill()
    c.set_source_rgb(0.1, 0.2, 0.8)
    c.arc(160, 50, 40, 0, 6.283185307)
    c.fill()
    surface.finish()
draw(cairo.SVGSurface(d + '/Badge.svg', 200, 100))
draw(cairo.PDFSurface(d + '/Ticket.pdf', 200, 100))
s = cairo.PSSurface(d + '/Label.eps', 200, 100)
s.set_eps(True)
draw(s)
for name in ('Star', 'STAR'):
    draw(cairo.SVGSurface(d + '/%s.svg' % name, 200, 100))
)";

// The starting values are those of a failed comparison: when CompareWithReference returns early,
// theirs is still 0 and the caller's check for a reference with enough ink fails. Counts, widths
// and heights are in pixels.
struct InkComparison {
    long ours = 0, theirs = 0;
    long oursWidth = 0, theirsWidth = 0, oursHeight = 0, theirsHeight = 0;
    double differing = 1.0;  // share of pixels of clearly another colour
};

// The design drawn at its own size (1/96 inch a pixel), its corner on the corner of the
// reference's ink, beside the reference picture another program drew at 96 dpi.
InkComparison CompareWithReference(CQV_MivoObject* design, const std::string& referencePng, const std::string& keepAs)
{
    InkComparison c;
    CQV_ImagePng reference;
    CQV_Rect<double> bounds;
    if (!reference.LoadFromFile(referencePng.c_str()) || !Mivo_DrawnTreeBounds(design, bounds))
        return c;
    // The box is used as left, top, right, bottom: the widths below are element 2 less element 0,
    // the heights element 3 less element 1.
    const std::array<long, 4> theirs = QV_TestInkBox(reference);
    CQV_MivoGfxContext ctx;
    // The canvas takes the reference's size so that the two pictures can be compared pixel by
    // pixel.
    if (!ctx.Create(long(reference.GetWidth()), long(reference.GetHeight()), 1))
        return c;
    ctx.Clear(0xFFFFFF);
    // Lines up the two ink corners, so a different margin does not count as a difference. With the
    // design's left edge at 40 and the reference's ink starting at 3, the shift is -37 and the
    // design starts at 3 too.
    ctx.Translate(double(theirs[0]) - bounds.left, double(theirs[1]) - bounds.top);
    Mivo_DrawImportedTree(design, ctx);
    if (const char* keep = std::getenv("MIVORA_TEST_SHOTS")) {
        ctx.SavePng((std::string(keep) + "/import_shapes_" + keepAs + "_ours.png").c_str());
        std::error_code ec;
        // The error code keeps a failed copy from throwing; the kept pictures have no part in the
        // result.
        fs::copy_file(referencePng, std::string(keep) + "/import_shapes_" + keepAs + "_reference.png",
                      fs::copy_options::overwrite_existing, ec);
    }
    CQV_Image drawn;
    if (!ctx.CopyToImage(&drawn))
        return c;
    const std::array<long, 4> ours = QV_TestInkBox(drawn);
    c.ours = QV_TestInkCount(drawn);
    c.theirs = QV_TestInkCount(reference);
    c.oursWidth = ours[2] - ours[0], c.theirsWidth = theirs[2] - theirs[0];
    c.oursHeight = ours[3] - ours[1], c.theirsHeight = theirs[3] - theirs[1];
    c.differing = QV_TestShareOfDifferentPixels(drawn, reference, 64);
    return c;
}

// The dialog object behind a window.
template <class Dialog>
Dialog* DialogOf(QWidget* w)
{
    // A null widget, another kind of window, a window without a controller and a dialog of another
    // class all give null, so a caller has one result to test.
    auto* window = dynamic_cast<CQVNS_DialogWindow*>(w);
    return window && window->m_pController ? dynamic_cast<Dialog*>(window->m_pController->m_pCPPDlg) : nullptr;
}

class MainWindowImportShapes : public mivora_test::MainWindowDesignTest {
protected:
    void MakeSources()
    {
        // The temporary stream is closed at the end of this statement, so Python finds the script
        // complete.
        std::ofstream(m_Dir.File("make.py")) << kMakeSources;
        int status = 0;
        const std::string said = mivora_test::RunCommand(
            "/usr/bin/python3 '" + m_Dir.File("make.py") + "' '" + m_Dir.path + "'", &status);
        ASSERT_EQ(status, 0) << said;
    }
    // The design page's bar menu item, then `act` in the window.
    void RunWindow(const std::function<void(QWidget*)>& act)
    {
        bool acted = false;
        mivora_test::WindowSteps steps;
        // The step is set up before the menu command is sent, so it is in place even if that
        // command returns only once the window has closed.
        steps.Add(kShapesWindow, [] { return mivora_test::VisibleWindowNamed(kShapesWindow); }, [&](QWidget* w) {
            act(w);
            acted = true;
        });
        CQV_MivoMyLibraryDialog* library = m_pWorkspace->GetLibraryWindow();
        ASSERT_NE(library, nullptr);
        library->OnMenuCommand(QV_FourCC("mLIm"));
        // Both conditions are needed: before the window has opened none is visible, and without
        // the flag the wait would end there.
        EXPECT_TRUE(mivora_test::PumpUntil([&] { return acted && !mivora_test::VisibleWindowNamed(kShapesWindow); }))
            << steps.Waiting();
        steps.Stop();
    }
    int Rows(QWidget* w) { return w->findChild<QTreeView*>("lvFl")->model()->rowCount(); }
    // The first category after the "no category" entry, for every selected item.
    static void ChooseCategory(QWidget* w)
    {
        auto* list = w->findChild<QComboBox*>("mCat");
        ASSERT_NE(list, nullptr);
        // Entry 0 is the one for no category, so a list with a real category has at least two
        // entries.
        ASSERT_GT(list->count(), 1);
        list->setCurrentIndex(1);
        // Setting the index from code does not make Qt emit activated, which it keeps for a choice
        // by the user, so the signal is sent by hand.
        Q_EMIT list->activated(1);
    }

    // Holds the script, the sources and the reference picture of one test. The packages go to the
    // user's designs folder instead.
    mivora_test::TempDir m_Dir;
};

TEST_F(MainWindowImportShapes, SvgPdfAndEpsBecomeDesignsOfTheLibrary)
{
    StartRunningApp();
    MakeSources();
    std::string shot;
    // Filled by the wrapped writer below without a lock, which relies on the designs being written
    // one after another, and read only once RunWindow has returned.
    std::vector<std::thread::id> writers;
    bool shapesProgress = false;
    RunWindow([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle().toStdString(), "Import Shapes");
        // The order of the files does not matter to the checks, which find each package by its
        // title.
        m_Panels.QueueSeveral({m_Dir.File("Ticket.pdf"), m_Dir.File("Badge.svg"), m_Dir.File("Label.eps")});
        mivora_test::ClickShown(w, "bAdf");
        EXPECT_EQ(Rows(w), 3);
        ChooseCategory(w);
        if (const char* keep = std::getenv("MIVORA_TEST_SHOTS"))
            w->grab().save(QString::fromStdString(std::string(keep) + "/import_shapes_window.png"));
        // The designs are written on the import's own worker, behind its own progress window.
        CQV_MivoImportShapesDialog* dialog = DialogOf<CQV_MivoImportShapesDialog>(w);
        ASSERT_NE(dialog, nullptr);
        // Taken out before the member is replaced and captured by value, so the wrapper calls the
        // former writer and not itself.
        auto write = dialog->GetData().m_WriteDesign;
        dialog->GetData().m_WriteDesign = [&, write](const CQV_MivoPublishItem& item, const CQV_Path& target) {
            writers.push_back(std::this_thread::get_id());
            return write(item, target);
        };
        // Armed before the click on bOk, because it looks for the progress window while that click
        // is being handled. It fires when events are next processed and takes whatever window is
        // modal then; with none, the flag stays false.
        QTimer::singleShot(0, [&] {
            QWidget* shown = QApplication::activeModalWidget();
            CQV_Dialog* progress = shown ? DialogOf<CQV_Dialog>(shown) : nullptr;
            // The second cast rules out the patterns import's window, which the first would let
            // through if that class derives from the shapes one.
            shapesProgress = dynamic_cast<CQV_MivoImportShapesProgressDialog*>(progress) &&
                             !dynamic_cast<CQV_MivoImportPatternsProgressDialog*>(progress);
        });
        mivora_test::ClickShown(w, "bOk");
    });
    EXPECT_TRUE(shapesProgress) << "the import's own progress window";
    // Without this count, an empty list would pass the loop over the threads unnoticed.
    ASSERT_EQ(writers.size(), 3u);
    for (const std::thread::id& writer : writers)
        EXPECT_NE(writer, std::this_thread::get_id()) << "a design written on the main thread";
    ExpectNoMessages();
    ASSERT_FALSE(m_Panels.GetAsked().empty());
    EXPECT_EQ(m_Panels.GetAsked()[0].filterNames.front(), "All Readable Files");
    const std::string folder = Mivo_GetAppSettings().m_MyDesignsPath.GetPathString();
    // Each source as a program of its own draws it at 96 dpi.
    struct Source {
        // Serves as the package's file name and as the title expected in its header; both come
        // from the source's file name without its extension.
        const char* title;
        std::string draw;
    };
    // All three commands write to this one path, so each picture has to be compared before the
    // next command runs.
    const std::string reference = m_Dir.File("reference.png");
    const std::vector<Source> sources = {
        {"Badge", "rsvg-convert -d 96 -p 96 -b white -o '" + reference + "' '" + m_Dir.File("Badge.svg") + "'"},
        {"Ticket", "mutool draw -q -r 96 -o '" + reference + "' '" + m_Dir.File("Ticket.pdf") + "' 1"},
        {"Label", "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -r96 -dGraphicsAlphaBits=4 "
                  "-sOutputFile='" + reference + "' '" + m_Dir.File("Label.eps") + "'"},
    };
    for (const Source& source : sources) {
        const char* title = source.title;
        SCOPED_TRACE(title);
        const std::string path = folder + "/" + title + ".mivo";
        ASSERT_TRUE(fs::is_regular_file(path));
        CQV_MivoDigiFile package;
        ASSERT_TRUE(package.Load(CQV_Path(path.c_str()), kMivoDigiReadObjects));
        ASSERT_NE(package.GetHeader(), nullptr);
        EXPECT_STREQ(package.GetHeader()->m_Title.GetString(), title);
        ASSERT_NE(package.GetContents(), nullptr);
        CQV_MivoObject* design = package.GetContents()->GetObject();
        ASSERT_NE(design, nullptr);
        // Makes the proportions below come from the objects as loaded, not from bounds set
        // earlier.
        design->RecomputeBounds();
        const CQV_Rect<double> box = design->m_Bounds;
        // Keeps the ratio below from dividing by zero.
        ASSERT_GT(box.Height(), 0);
        // cairo drew 200 by 100.
        EXPECT_NEAR(box.Width() / box.Height(), 2.0, 0.06);
        int status = 0;
        // Error output is joined to the normal output so that a failing renderer's own words
        // appear in the assertion.
        const std::string said = mivora_test::RunCommand(source.draw + " 2>&1", &status);
        ASSERT_EQ(status, 0) << source.draw << ": " << said;
        const InkComparison ink = CompareWithReference(design, reference, title);
        // The square covers 12,000 square points, with the triangle inside it, and the disc about
        // 5,027. At 96 dpi a square point is 16/9 pixels, so some 30,270 pixels of ink are
        // expected, well above this floor.
        ASSERT_GT(ink.theirs, 10000) << "the reference drew nothing";
        // Three per cent of that ink is about 900 pixels, which leaves room for renderers that
        // smooth edges differently.
        EXPECT_NEAR(double(ink.ours), double(ink.theirs), 0.03 * double(ink.theirs)) << "ink";
        EXPECT_LT(ink.differing, 0.03) << "pixels of another colour";
        // Its own size: 200 by 100 points are 267 by 133 pixels at 96 dpi.
        EXPECT_NEAR(double(ink.oursWidth), double(ink.theirsWidth), 0.03 * double(ink.theirsWidth)) << "width";
        // On a height of 133 pixels the tolerance is about 4, on the width of 267 about 8.
        EXPECT_NEAR(double(ink.oursHeight), double(ink.theirsHeight), 0.03 * double(ink.theirsHeight)) << "height";
    }
}

TEST_F(MainWindowImportShapes, TitlesEqualButForLetterCaseAreRefusedAndTheWindowStays)
{
    StartRunningApp();
    MakeSources();
    RunWindow([&](QWidget* w) {
        // Two separate files where the file system tells letter case apart.
        m_Panels.QueueSeveral({m_Dir.File("Star.svg"), m_Dir.File("STAR.svg")});
        mivora_test::ClickShown(w, "bAdf");
        EXPECT_EQ(Rows(w), 2);
        ChooseCategory(w);
        mivora_test::ClickShown(w, "bOk");
        EXPECT_TRUE(w->isVisible());
        // The refused bOk leaves the window open, and RunWindow waits until it is gone, so the
        // step has to close it.
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].title, "Value Out of Range");
    EXPECT_NE(m_Boxes.GetShown()[0].text.find("no two items may share a title"), std::string::npos);
    const std::string folder = Mivo_GetAppSettings().m_MyDesignsPath.GetPathString();
    // Neither file may exist: the refusal has to come before the first design is written, not
    // between the first and the second.
    EXPECT_FALSE(fs::exists(folder + "/Star.mivo"));
    EXPECT_FALSE(fs::exists(folder + "/STAR.mivo"));
}

} // namespace main_window_import_shapes
