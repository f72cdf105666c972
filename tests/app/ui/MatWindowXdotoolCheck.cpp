// The mat in the real main window on an X server (Xvfb in the tests), driven by xdotool
// as a user drives it: the context-menu click, a double click, the zoom wheel with Ctrl
// or Alt, and "Hello" typed with each of the four text tools at a click. A picture of
// the four texts is left in the build folder (MIVORA_TEST_SHOTS) for people to look at.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_BlackCat.h"
#include "app/cutting/models/CQV_MivoCutter_DovrelKarto2.h"
#include "app/cutting/models/CQV_MivoCutter_Foison.h"
#include "app/cutting/models/CQV_MivoCutter_Graphtec.h"
#include "app/cutting/models/CQV_MivoCutter_Silhouette.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoToolData.h"
#include "app/ui/canvas/CQV_MivoControlMatScrollView.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/canvas/CQV_MivoControlMatViewDrag.h"
#include "app/library/CQV_MivoControlMyLibraryThumbnails_MyLibrary.h"
#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/library/CQV_MivoMyLibraryView_MyLibrary.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "tests/app/ui/MatWindowXTest_p.h"
#include "tests/app/ui/TextCharacters_p.h"
#include "tests/app/ui/WrittenDesignEntry_p.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"
#include "app/bridges/CQV_MivoMatViewBridge.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"

namespace {

// Counts the events of one type that reach a widget.
class EventCounter : public QObject {
public:
    explicit EventCounter(QEvent::Type type) : m_Type(type) {}
    int m_nCount = 0;

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == m_Type)
            ++m_nCount;
        return false;
    }

private:
    QEvent::Type m_Type;
};

// Lets the view answer each drag enter and move itself and notes whether it took the drag
// (a refused enter brings no moves).
class DragAnswers : public QObject {
public:
    int m_nMoves = 0;
    int m_nAccepted = 0;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        const QEvent::Type type = pEvent->type();
        if ((type != QEvent::DragEnter && type != QEvent::DragMove) || m_bInside)
            return false;
        m_bInside = true;
        QCoreApplication::sendEvent(pWatched, pEvent);
        m_bInside = false;
        ++m_nMoves;
        if (pEvent->isAccepted())
            ++m_nAccepted;
        return true;
    }

private:
    bool m_bInside = false;
};

// A widget in another window that, pressed, starts a drag of a file whose source is the
// given widget (the mat's own view, or itself).
class DragStarter : public QWidget {
public:
    QWidget* m_pSource = nullptr;
    QUrl m_File;
    uint64_t m_ItemId = 0; // a library entry instead of the file
    bool m_bQuitAfterDrag = false;
    Qt::DropAction m_Result = Qt::IgnoreAction;

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* drag = new QDrag(m_pSource ? m_pSource : this);
        auto* data = new QMimeData;
        if (m_ItemId)
            data->setData(QV_MAT_DRAG_ITEM_TYPE, QByteArray::number(qulonglong(m_ItemId)));
        else
            data->setUrls({m_File});
        drag->setMimeData(data);
        m_Result = drag->exec(Qt::CopyAction);
        if (m_bQuitAfterDrag)
            QCoreApplication::quit();
    }
};

// A library entry of one square an inch wide, as the library views drag them: read from
// a package the package writer wrote.
std::unique_ptr<CQV_MivoFileEntryMivo> SquareEntry(const mivora_test::TempDir& dir)
{
    return mivora_test::WrittenDesignEntry(dir.File("square.mivo"), "square", 96, 96);
}

class MatWindowX : public mivora_test::MatWindowXTest {
protected:
    // A context menu runs a loop of its own: it is closed where it opened.
    void OnXWaiting() override
    {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            m_bMenuSeen = true;
            popup->close();
        }
    }
    CQV_MivoObject* Square(double x, double y, double w, double h)
    {
        auto* s = new CQV_MivoObjectShape();
        s->m_PathList.AddRect(CQV_Rect<double>(x * 96, y * 96, (x + w) * 96, (y + h) * 96));
        s->m_PathList.UpdateBounds();
        s->RecomputeBounds();
        m_pPage->AddObject(s, 1, nullptr);
        m_pMat->UpdateView(0);
        return s;
    }
    std::vector<CQV_MivoObjectGroupText*> Texts() const
    {
        std::vector<CQV_MivoObjectGroupText*> out;
        std::vector<CQV_MivoObject*> todo(m_pPage->m_pRoot->m_Children.begin(), m_pPage->m_pRoot->m_Children.end());
        while (!todo.empty()) {
            CQV_MivoObject* o = todo.back();
            todo.pop_back();
            if (o->m_Type == kMivoTypeText)
                out.push_back(static_cast<CQV_MivoObjectGroupText*>(o));
            else if (o->m_Type != kMivoTypeGlyph)
                todo.insert(todo.end(), o->m_Children.begin(), o->m_Children.end());
        }
        return out;
    }
    static std::string Characters(const CQV_MivoObjectGroupText* t) { return mivora_test::TextCharacters(t); }
    int64_t Steps() const { return m_pWorkspace->GetCurrentData()->m_UndoManager.GetActionCount(); }

    bool m_bMenuSeen = false;
};

TEST_F(MatWindowX, ContextClickDoubleClickAndTheZoomWheel)
{
    Start();
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_NO);
    CQV_MivoObject* square = Square(2, 2, 1, 1);
    m_pWorkspace->SetTool(CQV_MivoToolData::Arrow);
    Pump(100);
    const int64_t steps = Steps();

    // The context-menu click (the Super key stands for the Control key of the mat's
    // codes; Ctrl is Command): a menu, and no tool action.
    ASSERT_TRUE(X(At(2.5, 2.5) + " keydown super mousedown 1 sleep 0.2 mouseup 1 keyup super"));
    EXPECT_TRUE(m_bMenuSeen);
    EXPECT_FALSE(square->IsSelected());
    EXPECT_EQ(Steps(), steps);
    const CQV_Rect<double>& b = square->m_Bounds;
    EXPECT_DOUBLE_EQ(b.left, 2 * 96.0);

    // A double click on a text with the text tool selects all of it: the double-click
    // handler, reached once.
    m_pWorkspace->SetTool(CQV_MivoToolData::Text);
    ASSERT_TRUE(X(At(5, 5) + " click 1 sleep 0.2 type --delay 60 Hello"));
    ASSERT_EQ(Texts().size(), 1u);
    CQV_MivoObjectGroupText* text = Texts()[0];
    ASSERT_EQ(Characters(text), "Hello");
    const CQV_Rect<double> tb = text->m_Bounds;
    EventCounter counter(QEvent::MouseButtonDblClick);
    m_pView->installEventFilter(&counter);
    ASSERT_TRUE(X(At((tb.left + tb.right) / 192, (tb.top + tb.bottom) / 192) + " click --repeat 2 --delay 80 1"));
    m_pView->removeEventFilter(&counter);
    EXPECT_EQ(counter.m_nCount, 1);
    int64_t from = -1, to = -1;
    text->GetSelectionRange(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 5);

    // Ctrl or Alt with the wheel: 0.1 a notch, not below 0.1.
    m_pWorkspace->SetTool(CQV_MivoToolData::Arrow);
    for (const char* key : {"ctrl", "alt"}) {
        SCOPED_TRACE(key);
        m_pWorkspace->SetZoom(1.0, 0, 0);
        Pump(50);
        const std::string k = key;
        ASSERT_TRUE(X(At(3, 3) + " keydown " + k + " click 4 sleep 0.1 click 4 keyup " + k));
        EXPECT_NEAR(m_pMat->GetZoom(), 1.2, 1e-9);
        ASSERT_TRUE(X(At(3, 3) + " keydown " + k + " click 5 keyup " + k));
        EXPECT_NEAR(m_pMat->GetZoom(), 1.1, 1e-9);
        m_pWorkspace->SetZoom(0.15, 0, 0);
        Pump(50);
        ASSERT_TRUE(X(At(3, 3) + " keydown " + k + " click 5 sleep 0.1 click 5 keyup " + k));
        EXPECT_NEAR(m_pMat->GetZoom(), 0.1, 1e-9);
    }
}

// The current cutter switched through several brands: the mat in the window takes each
// brand's colour at once. A picture of each is left in the build folder.
TEST_F(MatWindowX, TheMatFollowsTheCurrentCuttersBrand)
{
    Start();
    CQV_MivoCutterList* list = Mivo_FindCutterList(0);
    ASSERT_NE(list, nullptr);
    CQV_MivoCutter* before = list->m_pCurrent;
    struct Brand {
        const char* name;
        CQV_MivoCutter* cutter;
        QRgb mat;  // the mat body's colour in the left band
    };
    const Brand brands[] = {
        {"black_cat", new CQV_MivoCutter_BlackCat(), qRgb(0xE8, 0x47, 0x10)},
        {"silhouette", new CQV_MivoCutter_Silhouette(), qRgb(0xDC, 0xDC, 0xDC)},
        {"foison", new CQV_MivoCutter_Foison(), qRgb(0xBF, 0xD3, 0xDD)},
        {"graphtec", new CQV_MivoCutter_Graphtec(), qRgb(0x64, 0x64, 0x64)},
        {"karto2", new CQV_MivoCutter_DovrelKarto2(), qRgb(0x9E, 0xBB, 0xE7)},
    };
    for (const Brand& b : brands) {
        SCOPED_TRACE(b.name);
        ASSERT_TRUE(list->Add(b.cutter));
        ASSERT_TRUE(list->SetCurrent(b.cutter));
        m_pWorkspace->OnCutterChanged(0);
        Pump(200);
        const QImage shown = m_pView->grab().toImage();
        if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
            shown.save(QString::fromUtf8((std::string(folder) + "/mat_window_" + b.name + ".png").c_str()));
        long sx = 0, sy = 0;
        m_pMat->GetScrollPosition(&sx, &sy);
        EXPECT_EQ(shown.pixel(int(45 - sx), int(300 - sy)) & 0xFFFFFFu, b.mat & 0xFFFFFFu);
    }
    if (before)
        list->SetCurrent(before);
    for (const Brand& b : brands)
        list->Remove(b.cutter, true);
    if (before)
        list->SetCurrent(before);
    m_pWorkspace->OnCutterChanged(0);
    Pump(100);
}

// A drag that starts in the mat's view and ends on it does nothing; the same drag from
// another widget of the program opens the file, and a library entry dragged in the
// program is placed.
TEST_F(MatWindowX, ADragFromTheMatOntoItselfDoesNothing)
{
    Start();
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_NO);
    DragStarter starter;
    starter.setWindowTitle("drag starter");
    starter.resize(120, 120);
    starter.move(0, 0);
    starter.m_File = QUrl::fromLocalFile(MivoraTestPath("tests/app/files/data/svg/shapes.svg"));
    starter.show();
    m_pWindow->move(200, 0);
    Pump(300);
    const std::string press = " mousemove --sync --window " + std::to_string(starter.winId()) +
                              " 60 60 mousedown 1 sleep 0.4";
    const std::string release = " sleep 0.4 mouseup 1";
    for (QWidget* source : {m_pView, static_cast<QWidget*>(&starter)}) {
        const bool fromMat = source == m_pView;
        SCOPED_TRACE(fromMat ? "from the mat" : "from another widget");
        starter.m_pSource = fromMat ? m_pView : nullptr;
        const size_t before = m_pPage->m_pRoot->m_Children.size();
        ASSERT_TRUE(X(press + At(4, 4) + " sleep 0.2" + At(4.5, 4.5) + release));
        EXPECT_EQ(m_pPage->m_pRoot->m_Children.size(), before + (fromMat ? 0u : 1u));
    }
    // A library entry dragged inside the program: its id finds the entry, which is added
    // to the page.
    mivora_test::TempDir packages;
    const std::unique_ptr<CQV_MivoFileEntryMivo> entry = SquareEntry(packages);
    starter.m_pSource = nullptr;
    starter.m_ItemId = Mivo_RegisterDraggedEntry(entry.get());
    const size_t before = m_pPage->m_pRoot->m_Children.size();
    ASSERT_TRUE(X(press + At(4, 4) + " sleep 0.2" + At(7, 2) + release));
    Mivo_ReleaseDraggedEntry(starter.m_ItemId);
    ASSERT_EQ(m_pPage->m_pRoot->m_Children.size(), before + 1);
    const CQV_Rect<double>& b = m_pPage->m_pRoot->m_Children.back()->m_Bounds;
    EXPECT_NEAR(b.Width(), 96.0, 1e-6);
    EXPECT_EQ(boxes.GetCount(), 0u);
}

// Another program's data of the private item type is refused, even with an id this
// process knows: ids mean something only inside the process that made them.
TEST_F(MatWindowX, ThePrivateItemTypeFromAnotherProcessIsRefused)
{
    Start();
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_NO);
    mivora_test::TempDir packages;
    const std::unique_ptr<CQV_MivoFileEntryMivo> entry = SquareEntry(packages);
    const uint64_t id = Mivo_RegisterDraggedEntry(entry.get());
    m_pWindow->move(200, 0);
    Pump(200);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    ASSERT_EQ(std::system((self + " --drag-item " + std::to_string(id) + " >/dev/null 2>&1 &").c_str()), 0);
    const size_t before = m_pPage->m_pRoot->m_Children.size();
    // The drag did come over the mat: the view saw it and turned it down.
    DragAnswers answers;
    m_pView->installEventFilter(&answers);
    ASSERT_TRUE(X("search --sync --name \"^foreign drag$\" mousemove --sync --window %1 60 60 mousedown 1 sleep 0.4" +
                  At(4, 4) + " sleep 0.2" + At(5, 3) + " sleep 0.4 mouseup 1"));
    Pump(300);
    m_pView->removeEventFilter(&answers);
    Mivo_ReleaseDraggedEntry(id);
    EXPECT_GE(answers.m_nMoves, 1);
    EXPECT_EQ(answers.m_nAccepted, 0);
    EXPECT_EQ(m_pPage->m_pRoot->m_Children.size(), before);
    EXPECT_EQ(boxes.GetCount(), 0u);
}

TEST_F(MatWindowX, HelloWithEachOfTheFourTextTools)
{
    Start();
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_NO);
    // The path for the text on a path: a wide rectangle, clicked on its top edge.
    Square(1.0, 6.0, 5.0, 1.5);
    struct Case {
        const char* name;
        int tool;
        double x, y;
        int kind;
    };
    const Case cases[] = {
        {"horizontal", CQV_MivoToolData::Text, 1.0, 1.5, 0},
        {"vertical", CQV_MivoToolData::TextVert, 8.0, 1.0, 1},
        {"on a path", CQV_MivoToolData::TextPath, 2.0, 6.0, 2},
        {"arch", CQV_MivoToolData::TextArch, 4.0, 3.5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Texts().size();
        m_pWorkspace->SetTool(c.tool);
        Pump(50);
        // Every tool takes the click where the pointer is: the system cursor standing in
        // for the path tool's picture has its hot spot at the pointer.
        ASSERT_TRUE(X(At(c.x, c.y) + " click 1 sleep 0.2 type --delay 60 Hello"));
        const std::vector<CQV_MivoObjectGroupText*> texts = Texts();
        ASSERT_EQ(texts.size(), before + 1);
        CQV_MivoObjectGroupText* typed = nullptr;
        for (CQV_MivoObjectGroupText* t : texts)
            if (t->m_TextKind == c.kind)
                typed = t;
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(Characters(typed), "Hello");
    }
    EXPECT_EQ(boxes.GetCount(), 0u);
    m_pWorkspace->SetTool(CQV_MivoToolData::Arrow);
    m_pPage->m_Selection.Clear();
    m_pMat->UpdateView(0);
    Pump(300);
    // The bars show where the visible part lies.
    auto* area = dynamic_cast<QAbstractScrollArea*>(
        static_cast<QWidget*>(m_pWorkspace->GetMatScrollView()->GetBridge()->GetNativeView()));
    ASSERT_NE(area, nullptr);
    long sx = -1, sy = -1;
    m_pMat->GetScrollPosition(&sx, &sy);
    EXPECT_EQ(area->horizontalScrollBar()->value(), sx);
    EXPECT_EQ(area->verticalScrollBar()->value(), sy);
    if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
        m_pWindow->grab().save(QString::fromUtf8((std::string(folder) + "/four_texts.png").c_str()));
}

} // namespace

// The application on the X server the environment names (the other tests' helper would
// make an offscreen one).
// With "--drag-item <id>" the program is another process that drags the program's
// private item type from a window of its own, until the drag ends or 20 seconds pass.
// Two designs selected in the library's design grid with Ctrl-clicks and dragged onto
// the mat with real X input: the drag carries their ids, the mat's view takes it because
// it comes from this process, and the designs land in a row at the drop point.
TEST_F(MatWindowX, TwoDesignsDraggedFromTheLibraryGridLandAtTheDropPoint)
{
    Start();
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_NO);
    mivora_test::TempDir packages;
    CQV_MivoFileEntryFolder folder("Designs");
    for (int i = 0; i < 3; ++i)
        folder.AddChild(mivora_test::WrittenDesignEntry(packages.File("d" + std::to_string(i) + ".mivo"), "square",
                                                        96 + 48 * i, 96)
                            .release(),
                        0);
    QWidget gridWindow;
    gridWindow.setWindowTitle("library grid");
    gridWindow.resize(405, 300);
    gridWindow.move(0, 0);
    CQV_MivoControlMyLibraryThumbnails_MyLibrary grid(m_pWorkspace->GetLibraryWindow()->GetDesignView());
    ASSERT_TRUE(grid.CreateView(&gridWindow, QV_RECT(0, 0, 405, 300)));
    grid.Init();
    gridWindow.show();
    m_pWindow->move(420, 0);
    Pump(300);
    grid.SetFolder(&folder);
    Pump(300);
    const std::string onGrid = " mousemove --sync --window " + std::to_string(gridWindow.winId());
    ASSERT_TRUE(X(onGrid + " 50 50 keydown ctrl click 1 sleep 0.1" + onGrid + " 250 50 click 1 keyup ctrl"));
    ASSERT_EQ(grid.GetSelection()->GetCount(), 2);
    const size_t before = m_pPage->m_pRoot->m_Children.size();
    ASSERT_TRUE(X(onGrid + " 250 50 mousedown 1 sleep 0.2" + onGrid + " 250 90 sleep 0.3" + At(4.5, 3.5) +
                  " sleep 0.3" + At(4, 3) + " sleep 0.3 mouseup 1"));
    Pump(300);
    ASSERT_EQ(m_pPage->m_pRoot->m_Children.size(), before + 2);
    const CQV_Rect<double>& first = m_pPage->m_pRoot->m_Children[before]->m_Bounds;
    const CQV_Rect<double>& second = m_pPage->m_pRoot->m_Children[before + 1]->m_Bounds;
    EXPECT_NEAR(first.Width(), 96.0, 1e-6);
    EXPECT_NEAR(second.Width(), 192.0, 1e-6);
    EXPECT_NEAR(first.left / 96, 4.0, 0.05);
    EXPECT_NEAR(first.top / 96, 3.0, 0.05);
    EXPECT_NEAR(second.left, first.right, 1e-6);
    EXPECT_EQ(grid.GetSelection()->GetCount(), 0);
    EXPECT_EQ(boxes.GetCount(), 0u);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--drag-item") {
        DragStarter starter;
        starter.setWindowTitle("foreign drag");
        starter.resize(120, 120);
        starter.move(0, 0);
        starter.m_ItemId = std::strtoull(argv[2], nullptr, 10);
        starter.m_bQuitAfterDrag = true;
        starter.show();
        QTimer::singleShot(20000, &app, &QApplication::quit);
        return app.exec();
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
