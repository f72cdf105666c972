// A design of many objects opened and imported in the running program: the window's
// timer goes on ticking while the mat draws the design in slices, the picture it ends
// with is what a whole redraw shows, and Undo and Redo of the import take the design
// off the page and put it back byte for byte, from a step that names the objects only;
// a resize or a move of the window keeps the mat's picture.

#include <gtest/gtest.h>

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "app/bridges/CQV_MivoMatViewBridge.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoAutoSaveStore.h"
#include "app/files/project/CQV_MivoVeskV5.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/WholeFile.h"

namespace main_window_large_open {

namespace fs = std::filesystem;

// Enough objects that the first drawing takes many slices.
constexpr int kShapes = 10000;

// Squares of 0.1 inch on a grid, in one group, as a drawing program exports them.
std::string GroupOfSquaresSvg()
{
    std::string text = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10in\" "
                       "height=\"10in\" viewBox=\"0 0 960 960\">\n<g id=\"squares\">\n";
    for (int i = 0; i < kShapes; ++i) {
        const int x = 9 * (i % 100), y = 9 * (i / 100);
        text += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                "\" width=\"7\" height=\"7\" fill=\"#" + (i % 2 ? std::string("3070c0") : std::string("c07030")) +
                "\" stroke=\"#000\"/>\n";
    }
    return text + "</g>\n</svg>\n";
}

// Pixels whose largest channel difference is over 16 of 255: parts drawn in slices are
// clipped at other places than one whole drawing, which moves antialiased edge pixels
// by a few levels, never more. A tolerance of 0 counts every pixel that differs.
long Differing(const QImage& a, const QImage& b, int tolerance = 16)
{
    if (a.size() != b.size())
        return long(std::max(a.width() * a.height(), b.width() * b.height()));
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    long n = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const uint32_t*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const uint32_t*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            int d = 0;
            for (int c = 0; c < 32; c += 8)
                d = std::max(d, std::abs(int((p[col] >> c) & 0xFF) - int((q[col] >> c) & 0xFF)));
            n += d > tolerance;
        }
    }
    return n;
}

// The auto-save the program installs, for the test's time.
struct ProgramsAutoSave {
    ProgramsAutoSave() { g_MivoUndoAutoSave = Mivo_QueueAutoSave; }
    ~ProgramsAutoSave() { g_MivoUndoAutoSave = installed; }
    ProgramsAutoSave(const ProgramsAutoSave&) = delete;
    ProgramsAutoSave& operator=(const ProgramsAutoSave&) = delete;
    const Mivo_UndoAutoSaveFn installed = g_MivoUndoAutoSave;
};

class MainWindowLargeOpen : public mivora_test::MainWindowDesignTest {
protected:
    void StartShown()
    {
        StartWithShapes(false);
        m_pWindow->setGeometry(40, 40, 1280, 860);
        m_pWindow->show();
        Pump(150);
    }
    CQV_MivoControlMatUI* Mat() const { return m_pWorkspace->GetMatControl(); }
    QImage MatPicture()
    {
        Pump(60);
        auto* mat = static_cast<QWidget*>(Mat()->GetViewBridge()->GetNativeView());
        return mat ? mat->grab().toImage() : QImage();
    }
    // Picks the command with a 10 ms timer running and waits until the mat has drawn
    // everything it held back; the ticks that came while parts were still to be drawn.
    int PickCountingTicks(const char* code)
    {
        int ticks = 0;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] { ticks += Mat()->HasPendingRedraw() ? 1 : 0; });
        timer.start();
        Pick(code);
        EXPECT_TRUE(mivora_test::PumpUntil([&] { return !Mat()->HasPendingRedraw(); }, 120000));
        timer.stop();
        return ticks;
    }
    // What the mat shows when the whole page is drawn again at once.
    QImage WholeRedraw()
    {
        Mat()->UpdateView(0);
        return MatPicture();
    }
    // The project file the document makes, as a save without state or preview writes it.
    std::string Bytes()
    {
        const std::string path = m_Files.File("bytes.vesk5");
        CQV_MivoVeskV5 format;
        EXPECT_TRUE(format.Save(CQV_Path(path), Document(), kMivoVeskSaveBare | kMivoVeskSaveNoPreview));
        return mivora_test::TempDir::Read(path);
    }
    // The page's group of many squares, saved as a project by File > Save As and closed;
    // the project's path, and the design as it was saved.
    std::string SaveGroupAndClose(std::string* saved)
    {
        auto* group = new CQV_MivoObjectGroup();
        for (int i = 0; i < kShapes; ++i) {
            auto* square = new CQV_MivoObjectShape;
            const double x = 9.0 * (i % 100), y = 9.0 * (i / 100);
            square->m_PathList.AddRect(CQV_Rect<double>(x, y, x + 7, y + 7));
            square->m_PathList.UpdateBounds();
            square->RecomputeBounds();
            group->AddChild(square);
        }
        group->UpdateBounds();
        EXPECT_NE(Page()->AddObject(group, 1, nullptr), 0);
        return SaveAsAndClose("Many", saved);
    }
    // The page saved as a project of this name by File > Save As and closed.
    std::string SaveAsAndClose(const std::string& name, std::string* saved)
    {
        m_Panels.Queue({m_Files.path + "/" + name});
        Send("svas");
        const std::string project = m_Files.path + "/" + name + ".vesk5";
        EXPECT_TRUE(fs::exists(project));
        *saved = Design(true);
        Send("clsa");
        EXPECT_TRUE(mivora_test::PumpUntil([&] { return !Page(); }, 5000));
        return project;
    }
    // Separate shapes, each over half of the one before it, in colours of their own, so
    // that a shape drawn out of the page's order or twice shows; saved by File > Save As
    // and closed. The project's path, and the design as saved.
    std::string SaveOverlappingAndClose(std::string* saved)
    {
        constexpr int kColumns = 120;
        for (int i = 0; i < kShapes / 2; ++i) {
            auto* shape = new CQV_MivoObjectShape;
            const double x = 6.0 * (i % kColumns), y = 6.0 * (i / kColumns);
            const CQV_Rect<double> box(x, y, x + 11, y + 11);
            if (i % 3 == 1)
                shape->m_PathList.AddEllipse(box);
            else
                shape->m_PathList.AddRect(box);
            shape->m_PathList.UpdateBounds();
            shape->RecomputeBounds();
            shape->SetFillColor(CQV_Color(uint32_t(0x102030u * unsigned(i % 7 + 1)) & 0xFFFFFFu));
            shape->SetStrokeColor(CQV_Color(uint32_t(0x00A0F0u ^ unsigned(i % 5) * 0x303000u)));
            EXPECT_NE(Page()->AddObject(shape, 1, nullptr), 0);
        }
        return SaveAsAndClose("Overlapping", saved);
    }
    // Align Right to the page of the selection: a change the design shows, and the copy
    // for a crash that follows it holds the design as it is.
    void ExpectCopyAfterAlignRight(const std::string& before)
    {
        Pick("mOlP");
        Pick("mOlR");
        const std::string changed = Design(true);
        ASSERT_NE(changed, before);
        ASSERT_TRUE(
            mivora_test::PumpUntil([&] { return Document()->m_UndoManager.m_AutoSave.m_nSlicedFlags == 0; }, 120000));
        Mivo_AutoSaveWaitForWrites();
        EXPECT_EQ(mivora_test::AutoSaveFileCount(Document()), 2);
        EXPECT_EQ(mivora_test::RecoveredDesign(Document()), changed);
        ExpectNoMessages();
    }
    // The page made and saved by this, then opened by File > Open: the design as saved,
    // drawn while the window answered. The project's path.
    std::string OpenedAsSaved(const std::function<std::string(std::string*)>& make)
    {
        std::string saved;
        const std::string project = make(&saved);
        if (HasFailure())
            return project;
        m_Panels.Queue({project});
        const int ticks = PickCountingTicks("open");
        EXPECT_NE(Page(), nullptr);
        EXPECT_EQ(Design(true), saved);
        EXPECT_GT(ticks, 1) << "the window did not answer while the page was drawn";
        return project;
    }
    // A project file's bytes but for the view's zoom, which follows the window's size.
    static std::string FileBytes(const std::string& path)
    {
        const std::string bytes = mivora_test::WholeFile(path);
        // A plain scan: a regular expression over a 50 MB file took most of the test's time.
        static const std::string name = "mat_zoom=\"";
        std::string out;
        out.reserve(bytes.size());
        size_t at = 0;
        for (size_t hit; (hit = bytes.find(name, at)) != std::string::npos;) {
            const size_t close = bytes.find('"', hit + name.size());
            if (close == std::string::npos)
                break;
            out.append(bytes, at, hit - at).append("mat_zoom");
            at = close + 1;
        }
        return out.append(bytes, at, std::string::npos);
    }
    // The leaves under the page's root.
    static int64_t Leaves(const CQV_MivoObject* o)
    {
        if (o->m_Children.empty())
            return 1;
        int64_t n = 0;
        for (const CQV_MivoObject* c : o->m_Children)
            n += Leaves(c);
        return n;
    }

    mivora_test::TempDir m_Files;
};

// File > Open of a saved project holding one group of many objects: the window answers
// while the mat draws the group slice by slice, the page is composed once, what it ends
// with is the whole redraw's picture, and the open leaves nothing to undo.
TEST_F(MainWindowLargeOpen, OpenOfALargeGroupDrawsInSlicesWhileTheWindowAnswers)
{
    StartShown();
    std::string saved;
    const std::string project = SaveGroupAndClose(&saved);
    ASSERT_FALSE(HasFailure());

    m_Panels.Queue({project});
    const uint64_t composed = Mat()->GetScenesComposed();
    const int ticks = PickCountingTicks("open");
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Design(true), saved);
    EXPECT_GT(ticks, 1) << "the window did not answer while the group was drawn";
    EXPECT_EQ(Mat()->GetScenesComposed() - composed, 1u);
    const QImage sliced = MatPicture();
    EXPECT_EQ(Differing(sliced, WholeRedraw()), 0);
    EXPECT_FALSE(Offered("undV"));
    ExpectNoMessages();
}

// File > Open of a project of many separate shapes over one another: the page drawn in
// slices ends pixel for pixel as one whole drawing of it, the window (mat, side bar and
// panels) as when they are all made again at once, and Save As writes the bytes the
// project was saved with.
TEST_F(MainWindowLargeOpen, OpenOfOverlappingShapesShowsAndSavesWhatAWholeDrawingDoes)
{
    StartShown();
    const std::string project = OpenedAsSaved([this](std::string* saved) { return SaveOverlappingAndClose(saved); });
    ASSERT_FALSE(HasFailure());
    // The side bar follows the first drawing when the loop is idle.
    Pump(300);
    const QImage mat = MatPicture();
    const QImage window = m_pWindow->grab().toImage();
    const char* folder = std::getenv("MIVORA_TEST_SHOTS");
    window.save(QString::fromStdString(std::string(folder ? folder : m_Files.path.c_str()) + "/large_open_window.png"));

    m_pWorkspace->RefreshLayersPanel(true);
    m_pWorkspace->UpdatePropertiesPanel();
    EXPECT_EQ(Differing(mat, WholeRedraw(), 0), 0);
    EXPECT_EQ(Differing(window, m_pWindow->grab().toImage(), 0), 0);

    m_Panels.Queue({m_Files.path + "/Again"});
    Send("svas");
    EXPECT_EQ(FileBytes(m_Files.path + "/Again.vesk5"), FileBytes(project));
    ExpectNoMessages();
}

// File > Import of a drawing of one group of many shapes: drawn in slices while the
// window answers; its undo step names the objects instead of holding their copy, and
// Undo and Redo, twice, give the page and the project's bytes of before and after.
TEST_F(MainWindowLargeOpen, UndoAndRedoOfALargeImportGiveThePageBackByteForByte)
{
    StartShown();
    const std::string svg = m_Files.Write("squares.svg", GroupOfSquaresSvg());
    const std::string before = Design(true), bytesBefore = Bytes();
    const QImage pictureBefore = MatPicture();
    const int64_t leavesBefore = Leaves(Page()->m_pRoot);

    m_Panels.Queue({svg});
    const int ticks = PickCountingTicks("mImp");
    EXPECT_GT(ticks, 1) << "the window did not answer while the import was drawn";
    EXPECT_EQ(Leaves(Page()->m_pRoot), leavesBefore + kShapes);
    const std::string after = Design(true), bytesAfter = Bytes();
    ASSERT_NE(after, before);
    const QImage pictureAfter = MatPicture();
    EXPECT_EQ(Differing(pictureAfter, WholeRedraw()), 0);
    ASSERT_EQ(UndoWords(), "Undo (Add Objects)");
    auto* step = static_cast<CQV_UndoAction_Mivo*>(Document()->m_UndoManager.GetUndoAction());
    ASSERT_NE(step, nullptr);
    // The step's file names the objects; the design itself is not copied into it.
    EXPECT_LT(fs::file_size(step->m_CopyFile.GetPathString()), 4096u);

    for (int round = 0; round < 2; ++round) {
        Pick("undV");
        EXPECT_EQ(Design(true), before) << round;
        EXPECT_EQ(Bytes(), bytesBefore) << round;
        EXPECT_EQ(Differing(MatPicture(), pictureBefore), 0) << round;
        Pick("redV");
        EXPECT_EQ(Design(true), after) << round;
        EXPECT_EQ(Bytes(), bytesAfter) << round;
        EXPECT_TRUE(mivora_test::PumpUntil([&] { return !Mat()->HasPendingRedraw(); }, 120000));
        EXPECT_EQ(Differing(MatPicture(), pictureAfter), 0) << round;
    }
    ExpectNoMessages();
}

// File > Import of many shapes: the menus and panels follow the step at the next turns,
// while the first drawing goes on; the design comes in whole and stays selected.
TEST_F(MainWindowLargeOpen, ALargeImportsMenusFollowItsFirstDrawing)
{
    StartShown();
    const std::string svg = m_Files.Write("squares.svg", GroupOfSquaresSvg());
    const int64_t leavesBefore = Leaves(Page()->m_pRoot);
    m_Panels.Queue({svg});
    const int ticks = PickCountingTicks("mImp");
    EXPECT_GT(ticks, 1) << "the window did not answer while the import was drawn";
    EXPECT_EQ(Leaves(Page()->m_pRoot), leavesBefore + kShapes);
    ASSERT_EQ(Page()->m_Selection.GetCount(), 1);
    EXPECT_TRUE(Offered("mObu")) << "the imported group cannot be ungrouped";
    ASSERT_EQ(UndoWords(), "Undo (Add Objects)");
    ExpectNoMessages();
}

// The window made smaller and larger again, over an imported group of many shapes, at
// the first zoom and zoomed in (the mat then larger than its view): the mat keeps its
// picture and draws only what each size uncovers, the page never drawn whole again, and
// it ends with the picture it had and the one a whole redraw shows.
TEST_F(MainWindowLargeOpen, AResizeOfTheWindowKeepsTheMatsPicture)
{
    StartShown();
    const int64_t leavesBefore = Leaves(Page()->m_pRoot);
    m_Panels.Queue({m_Files.Write("squares.svg", GroupOfSquaresSvg())});
    PickCountingTicks("mImp");
    ASSERT_EQ(Leaves(Page()->m_pRoot), leavesBefore + kShapes);
    auto* view = static_cast<QWidget*>(Mat()->GetViewBridge()->GetNativeView());
    ASSERT_NE(view, nullptr);
    for (const char* zoom : {"", "mZmimZmi"}) {
        SCOPED_TRACE(*zoom ? "zoomed in" : "first zoom");
        Send(zoom);
        ASSERT_TRUE(mivora_test::PumpUntil([&] { return !Mat()->HasPendingRedraw(); }, 120000));
        const QImage before = MatPicture();
        const QSize shown = view->size();
        const uint64_t composed = Mat()->GetScenesComposed();
        for (const QSize& size : {QSize(1160, 780), QSize(1280, 860)}) {
            m_pWindow->resize(size);
            EXPECT_TRUE(mivora_test::PumpUntil([&] { return m_pWindow->size() == size; }, 5000));
            EXPECT_TRUE(mivora_test::PumpUntil([&] { return !Mat()->HasPendingRedraw(); }, 120000));
            if (size.width() < 1280)
                EXPECT_LT(view->width(), shown.width());
        }
        EXPECT_EQ(view->size(), shown);
        EXPECT_EQ(Mat()->GetScenesComposed(), composed) << "a resize drew the whole page again";
        const QImage after = MatPicture();
        EXPECT_EQ(Differing(after, before), 0);
        EXPECT_EQ(Differing(after, WholeRedraw()), 0);
    }
    ExpectNoMessages();
}

// The window moved over the screen, over an imported group of many shapes, at the first
// zoom and zoomed in: nothing on the mat changes, so the page is not drawn again and the
// mat shows the picture it had.
TEST_F(MainWindowLargeOpen, AMoveOfTheWindowKeepsTheMatsPicture)
{
    StartShown();
    m_Panels.Queue({m_Files.Write("squares.svg", GroupOfSquaresSvg())});
    PickCountingTicks("mImp");
    for (const char* zoom : {"", "mZmimZmi"}) {
        SCOPED_TRACE(*zoom ? "zoomed in" : "first zoom");
        Send(zoom);
        ASSERT_TRUE(mivora_test::PumpUntil([&] { return !Mat()->HasPendingRedraw(); }, 120000));
        const QImage before = MatPicture();
        const uint64_t composed = Mat()->GetScenesComposed();
        const size_t units = Mat()->GetDrawnUnitCount();
        for (const QPoint& to : {QPoint(140, 90), QPoint(40, 40)}) {
            m_pWindow->move(to);
            EXPECT_TRUE(mivora_test::PumpUntil([&] { return m_pWindow->pos() == to; }, 5000));
            EXPECT_TRUE(mivora_test::PumpUntil([&] { return !Mat()->HasPendingRedraw(); }, 120000));
        }
        EXPECT_EQ(Mat()->GetScenesComposed(), composed) << "a move drew the whole page again";
        EXPECT_EQ(Mat()->GetDrawnUnitCount(), units) << "a move drew objects again";
        EXPECT_EQ(Differing(MatPicture(), before, 0), 0);
    }
    ExpectNoMessages();
}

// File > Open of a saved project of many objects, with the auto-save the program
// installs: the open draws the page once and writes no copy for a crash (the file just
// read is the copy); the first change writes it, and it holds the changed design.
TEST_F(MainWindowLargeOpen, OpenOfALargeProjectDrawsOnceAndWritesNoAutoSaveCopy)
{
    StartShown();
    std::string saved;
    const std::string project = SaveGroupAndClose(&saved);
    ASSERT_FALSE(HasFailure());
    const ProgramsAutoSave autoSave;

    m_Panels.Queue({project});
    const uint64_t composed = Mat()->GetScenesComposed();
    PickCountingTicks("open");
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Design(true), saved);
    Pump(200);
    Mivo_AutoSaveWaitForWrites();
    EXPECT_EQ(Mat()->GetScenesComposed() - composed, 1u);
    EXPECT_EQ(mivora_test::AutoSaveFileCount(Document()), 0);
    EXPECT_EQ(Document()->m_UndoManager.m_AutoSave.m_nSlicedFlags, 0);

    // The first change (Align Right to the page moves every object): the copy then
    // holds the design as it is.
    Send("sall");
    ExpectCopyAfterAlignRight(saved);
}

// File > Open of a project of many shapes: once the page is drawn its objects are kept
// for the copy for a crash between events, and the first change of one object writes a
// copy holding the design as it is, the others' kept bytes with it.
TEST_F(MainWindowLargeOpen, AfterAnOpenTheFirstCopyForACrashHoldsTheChangedDesign)
{
    StartShown();
    const ProgramsAutoSave autoSave;
    OpenedAsSaved([this](std::string* saved) { return SaveOverlappingAndClose(saved); });
    ASSERT_FALSE(HasFailure());
    const std::string saved = Design(true);
    // Time for the keeping after the drawing; a write that comes first takes it over.
    Pump(1500);
    EXPECT_EQ(mivora_test::AutoSaveFileCount(Document()), 0);
    Select({int(Page()->m_pRoot->m_Children.size()) - 1});
    ExpectCopyAfterAlignRight(saved);
}

// File > Open of a project of one large group: the design it ends with is the one
// saved, drawn as a whole redraw draws it, and File > Save As writes the bytes the project
// was saved with; a second File > Open right after (its reading worker may still be
// freeing what the first one parsed) gives the same.
TEST_F(MainWindowLargeOpen, AnOpenOfALargeGroupSavesWhatWasSavedAndOpensAgainAtOnce)
{
    StartShown();
    const std::string project = OpenedAsSaved([this](std::string* saved) { return SaveGroupAndClose(saved); });
    ASSERT_FALSE(HasFailure());
    const std::string saved = Design(true);
    EXPECT_EQ(Differing(MatPicture(), WholeRedraw(), 0), 0);
    // File > Save As under the name: the project's bytes as they were saved.
    auto savesAsSaved = [&](const std::string& name) {
        m_Panels.Queue({m_Files.path + "/" + name});
        Send("svas");
        return FileBytes(m_Files.path + "/" + name + ".vesk5") == FileBytes(project);
    };
    EXPECT_TRUE(savesAsSaved("Again"));
    m_Panels.Queue({project});
    PickCountingTicks("open");
    EXPECT_EQ(Design(true), saved);
    EXPECT_TRUE(savesAsSaved("Third"));
    ExpectNoMessages();
}

}  // namespace main_window_large_open
