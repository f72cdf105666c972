// File > Open and Edit > Undo of a move in the running program: the opened project
// shows its design and writes no auto-save copy until it is changed, the copy its first
// change writes on the worker reads back as the design; Undo and Redo of an alignment
// put the objects and the picture back from the step's kept records, without its file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QTimer>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/bridges/CQV_MivoMatViewBridge.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoAutoSaveStore.h"
#include "app/files/project/CQV_MivoVesk.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/support/TestTempDir.h"

namespace main_window_open_undo {

namespace fs = std::filesystem;

// A square that counts how often the mat draws it: once per drawing of the page.
class CountedSquare : public CQV_MivoObjectShape {
public:
    explicit CountedSquare(int* draws) : m_pDraws(draws)
    {
        m_PathList.AddRect(CQV_Rect<double>(10, 10, 40, 40));
        m_PathList.UpdateBounds();
        RecomputeBounds();
    }
    int Draw(CQV_MivoGfxContext& context, uint64_t flags, const CQV_Color* fill, const CQV_Color* stroke) override
    {
        ++*m_pDraws;
        return CQV_MivoObjectShape::Draw(context, flags, fill, stroke);
    }

private:
    int* m_pDraws;
};

class MainWindowOpenUndo : public mivora_test::MainWindowDesignTest {
protected:
    // The shapes in a window of a size the user might give it, shown.
    void StartShown(bool loose)
    {
        // The rulers mark where the pointer is; a test before this one in the process
        // may have left it over the mat.
        QCursor::setPos(0, 0);
        StartWithShapes(loose);
        m_pWindow->setGeometry(40, 40, 1280, 860);
        m_pWindow->show();
        Pump(150);
    }
    // What the window shows once the events waiting are handled; the mat's part alone
    // (the menus and the undo buttons change with the steps too).
    QImage Picture(bool matOnly = false)
    {
        Pump(60);
        auto* mat = static_cast<QWidget*>(m_pWorkspace->GetMatControl()->GetViewBridge()->GetNativeView());
        const QImage shot = (matOnly && mat ? mat : m_pWindow)->grab().toImage();
        return shot;
    }
    CQV_MivoControlMatUI* Mat() const { return m_pWorkspace->GetMatControl(); }
    // The auto-save files in the current document's undo folder.
    int AutoSaveFiles() const { return mivora_test::AutoSaveFileCount(Document()); }

    mivora_test::TempDir m_Files;
    int m_Draws = 0;  // outlives the page, which the square is drawn on until it goes
};

// The project saved, closed and opened again by File > Open shows the same design and
// picture; the copy for a crash is written by the first change, not by the open.
TEST_F(MainWindowOpenUndo, OpenShowsTheSavedDesignAndWritesNoAutoSaveCopy)
{
    StartShown(false);
    m_Panels.Queue({m_Files.path + "/Shapes"});
    Send("svas");
    ASSERT_TRUE(fs::exists(m_Files.path + "/Shapes.vesk5"));
    const std::string saved = Design(true);
    Send("clsa");
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return !Page(); }, 5000));
    const QImage empty = Picture();

    m_Panels.Queue({m_Files.path + "/Shapes.vesk5"});
    const uint64_t drawn = Mat()->GetScenesComposed();
    Pick("open");
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return Page() && Design(true) == saved; }, 10000)) << Design(true);
    // The page is drawn once, with its size, place and zoom set.
    EXPECT_EQ(Mat()->GetScenesComposed() - drawn, 1u);
    EXPECT_EQ(Document()->m_FilePath.GetPathString(), m_Files.path + "/Shapes.vesk5");
    const QImage opened = Picture();
    EXPECT_NE(opened, empty);
    EXPECT_EQ(AutoSaveFiles(), 0);
    ExpectNoMessages();

    // The first change writes the copy on the worker, as the program does: its index
    // and the page, which a start after a crash reads back as the design it was.
    g_MivoUndoAutoSave = Mivo_QueueAutoSave;
    Send("sall");
    Pick("mOlP");
    Pick("mOlR");
    const std::string changed = Design(true);
    ASSERT_NE(changed, saved);
    Mivo_AutoSaveWaitForWrites();
    EXPECT_EQ(AutoSaveFiles(), 2);
    EXPECT_EQ(mivora_test::RecoveredDesign(Document()), changed);
}

// Align Right to the page moves every object; Undo puts them and the picture back and
// Redo moves them again, from the records the step keeps (its file is gone).
TEST_F(MainWindowOpenUndo, UndoAndRedoOfAMoveApplyTheKeptRecords)
{
    StartShown(true);
    int& draws = m_Draws;
    Page()->AddObject(new CountedSquare(&draws), 0, nullptr);
    m_pWorkspace->UpdateMatView(0);
    const std::string before = Design(true);
    const QImage pictureBefore = Picture(true);
    Pick("mOlP");
    Pick("mOlR");
    const std::string moved = Design(true);
    ASSERT_NE(moved, before);
    const QImage pictureMoved = Picture(true);
    ASSERT_NE(pictureMoved, pictureBefore);
    ASSERT_EQ(UndoWords(), "Undo (Move)");
    auto* step = static_cast<CQV_UndoAction_Mivo*>(Document()->m_UndoManager.GetUndoAction());
    ASSERT_NE(step, nullptr);
    fs::remove(step->m_CopyFile.GetPathString());

    // Each draws the page at most once (what the window shows is painted from it); a
    // move's step draws only the places the objects left and took.
    draws = 0;
    uint64_t drawn = Mat()->GetScenesComposed();
    Pick("undV");
    EXPECT_LE(draws, 1);
    EXPECT_LE(Mat()->GetScenesComposed() - drawn, 1u);
    EXPECT_EQ(Design(true), before);
    EXPECT_EQ(Picture(true), pictureBefore);
    EXPECT_EQ(Page()->m_Selection.GetCount(), int64_t(Page()->m_pRoot->m_Children.size()) - 1);
    draws = 0;
    drawn = Mat()->GetScenesComposed();
    Pick("redV");
    EXPECT_LE(draws, 1);
    EXPECT_LE(Mat()->GetScenesComposed() - drawn, 1u);
    EXPECT_EQ(Design(true), moved);
    EXPECT_EQ(Picture(true), pictureMoved);
    ExpectNoMessages();
}

// File > Import of a project reads it on the worker and adds its pages after the open
// document's, named after the file and with ids of their own; the open page keeps its
// design, the last page read is shown. A lone empty page gives its place to the first.
TEST_F(MainWindowOpenUndo, ImportOfAProjectAddsItsPagesToTheOpenDocument)
{
    StartShown(false);
    m_Panels.Queue({m_Files.path + "/Shapes"});
    Send("svas");
    const std::string project = m_Files.path + "/Shapes.vesk5";
    ASSERT_TRUE(fs::exists(project));
    const std::string saved = Design(true);
    const std::string title = Document()->GetTitle().GetString();
    const std::string name = Page()->m_Name.GetString();
    const struct {
        bool emptyFirst;
        int64_t pages;  // after the import
    } cases[] = {{false, 2}, {true, 1}};
    for (const auto& c : cases) {
        if (c.emptyFirst) {
            Send("new ");
            ASSERT_TRUE(mivora_test::PumpUntil([&] { return Page() && Page()->IsEmpty(); }, 5000));
        }
        CQV_MivoData* document = Document();
        CQV_MivoPage* first = Page();
        const QImage before = Picture(true);
        m_Panels.Queue({project});
        Pick("mImp");
        ASSERT_TRUE(mivora_test::PumpUntil([&] { return document->GetPageCount() == c.pages && Design(true) == saved; },
                                           10000))
            << document->GetPageCount() << " " << Design(true);
        EXPECT_EQ(Document(), document);
        EXPECT_EQ(Page(), document->GetPage(c.pages - 1));
        EXPECT_EQ(Page()->m_pDocument, document);
        EXPECT_EQ(std::string(Page()->m_Name.GetString()), name + " (Shapes)");
        if (!c.emptyFirst) {
            EXPECT_EQ(document->GetPage(0), first);
            EXPECT_EQ(std::string(document->GetTitle().GetString()), title);
            EXPECT_NE(document->GetPage(0)->m_PageId, document->GetPage(1)->m_PageId);
            EXPECT_EQ(document->GetPage(0)->m_pRoot->m_Children.size(), Page()->m_pRoot->m_Children.size());
        } else {
            EXPECT_NE(Picture(true), before);
        }
        ExpectNoMessages();
    }
}

// Save As writes the project on the worker behind its progress window: the window's
// timers go on running while the file is written, the progress window names the file,
// the page is not drawn again, and the file read back holds every object of the page.
TEST_F(MainWindowOpenUndo, SaveWritesTheProjectOnTheWorkerWhileTheWindowAnswers)
{
    StartShown(false);
    // Enough objects that the writing outlasts the moment before the progress window shows.
    constexpr int kAdded = 6000;
    for (int i = 0; i < kAdded; ++i) {
        auto* square = new CQV_MivoObjectShape;
        const double x = 5.0 * (i % 100), y = 5.0 * (i / 100);
        square->m_PathList.AddRect(CQV_Rect<double>(x, y, x + 3, y + 3));
        square->m_PathList.UpdateBounds();
        square->RecomputeBounds();
        ASSERT_NE(Page()->AddObject(square, 1, nullptr), 0);
    }
    const size_t objects = Page()->m_pRoot->m_Children.size();
    int ticks = 0;
    std::string shown;
    bool cancelOffered = false;  // the writer cannot stop, so no Cancel may be offered
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                for (QLabel* label : top->findChildren<QLabel*>())
                    if (label->text().startsWith("Saving")) {
                        shown = label->text().toStdString();
                        for (QAbstractButton* b : top->findChildren<QAbstractButton*>())
                            if (b->objectName() == "not!" && b->isVisible() && b->isEnabled())
                                cancelOffered = true;
                    }
    });
    const std::string project = m_Files.path + "/Many.vesk5";
    m_Panels.Queue({m_Files.path + "/Many"});
    Pump(60);
    const uint64_t drawn = Mat()->GetScenesComposed();
    timer.start();
    Send("svas");
    const int ticksDuringSave = ticks;
    timer.stop();
    ASSERT_TRUE(fs::exists(project));
    EXPECT_GT(ticksDuringSave, 0);
    EXPECT_EQ(Mat()->GetScenesComposed(), drawn);
    EXPECT_EQ(shown, "Saving \"Many.vesk5\"\u2026");
    EXPECT_FALSE(cancelOffered);
    EXPECT_EQ(Document()->m_FilePath.GetPathString(), project);
    EXPECT_TRUE(Document()->m_UndoManager.m_bSaved);

    CQV_MivoData read(nullptr);
    CQV_MivoVeskReader reader;
    ASSERT_TRUE(reader.Load(CQV_Path(project.c_str()), &read, 0));
    ASSERT_EQ(read.GetPageCount(), 1);
    EXPECT_EQ(read.GetPage(0)->m_pRoot->m_Children.size(), objects);
    ExpectNoMessages();
}

}  // namespace main_window_open_undo
