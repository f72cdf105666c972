// A design of many objects opened and imported in the running program: the window's
// timer goes on ticking while the mat draws the design in slices, the picture it ends
// with is what a whole redraw shows, and Undo and Redo of the import take the design
// off the page and put it back byte for byte, from a step that names the objects only.

#include <gtest/gtest.h>

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
// by a few levels, never more.
long Differing(const QImage& a, const QImage& b)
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
            n += d > 16;
        }
    }
    return n;
}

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
        m_Panels.Queue({m_Files.path + "/Many"});
        Send("svas");
        const std::string project = m_Files.path + "/Many.vesk5";
        EXPECT_TRUE(fs::exists(project));
        *saved = Design(true);
        Send("clsa");
        EXPECT_TRUE(mivora_test::PumpUntil([&] { return !Page(); }, 5000));
        return project;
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

// File > Open of a saved project of many objects, with the auto-save the program
// installs: the open draws the page once and writes no copy for a crash (the file just
// read is the copy); the first change writes it, and it holds the changed design.
TEST_F(MainWindowLargeOpen, OpenOfALargeProjectDrawsOnceAndWritesNoAutoSaveCopy)
{
    StartShown();
    std::string saved;
    const std::string project = SaveGroupAndClose(&saved);
    ASSERT_FALSE(HasFailure());
    const Mivo_UndoAutoSaveFn installed = g_MivoUndoAutoSave;
    g_MivoUndoAutoSave = Mivo_QueueAutoSave;
    struct Restore {
        Mivo_UndoAutoSaveFn fn;
        ~Restore() { g_MivoUndoAutoSave = fn; }
    } restore{installed};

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
    Pick("mOlP");
    Pick("mOlR");
    const std::string changed = Design(true);
    ASSERT_NE(changed, saved);
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return Document()->m_UndoManager.m_AutoSave.m_nSlicedFlags == 0; }, 120000));
    Mivo_AutoSaveWaitForWrites();
    EXPECT_EQ(mivora_test::AutoSaveFileCount(Document()), 2);
    EXPECT_EQ(mivora_test::RecoveredDesign(Document()), changed);
    ExpectNoMessages();
}

}  // namespace main_window_large_open
