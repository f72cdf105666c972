// Undo and Redo of a move in the running program on a page of many objects: a shape
// dragged on the mat with the mouse, or flipped by Object > Flip Horizontal, is put
// back from the step's records. The page's bytes are those before and after the move,
// the mat draws only the places the shape left and took, and its picture is the one a
// full redraw of the page gives.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <cairo.h>

#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/MatClick_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "toolkit/core/CQV_XmlWriter.h"

namespace main_window_move_undo {

// Rows of small rectangles over the mat, and an arrow-like triangle on top of them
// whose flip shows in its points, not its box.
std::string ManyShapesSvg(int columns, int rows)
{
    std::ostringstream svg;
    svg << R"(<svg xmlns="http://www.w3.org/2000/svg" width="960" height="960">)" << '\n';
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            svg << "<rect x=\"" << 10 + c * 18 << "\" y=\"" << 10 + r * 18 << "\" width=\"12\" height=\"12\" fill=\"#"
                << (((r * 7 + c * 13) % 2) ? "3080c0" : "c06030") << "\" stroke=\"#000\"/>\n";
    svg << R"(<polygon points="200,200 320,230 200,260" fill="#20a040" stroke="#000"/>)" << "\n</svg>\n";
    return svg.str();
}

// Equal, or where the two first differ.
::testing::AssertionResult SameBytes(const std::string& shown, const std::string& wanted)
{
    if (shown == wanted)
        return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < shown.size() && at < wanted.size() && shown[at] == wanted[at])
        ++at;
    const size_t from = at > 120 ? at - 120 : 0;
    return ::testing::AssertionFailure() << "the page differs at byte " << at << ":\n  is: "
                                         << shown.substr(from, 240) << "\n  was: " << wanted.substr(from, 240);
}

class MainWindowMoveUndo : public mivora_test::RunningAppTest {
public:
    // The cases' moves reach the program through the fixture.
    using RunningAppTest::m_pWorkspace;

    CQV_MivoPage* Page() const { return m_pWorkspace->GetCurrentPage(); }
    CQV_MivoControlMatUI* Mat() const { return m_pWorkspace->GetMatControl(); }
    std::string PageBytes() const { return mivora_test::PageBytes(*m_pWorkspace); }
    // The mat's objects layer, pixel for pixel.
    std::string ObjectsPicture() const
    {
        cairo_surface_t* s = Mat()->GetObjectsLayer().GetSurface();
        cairo_surface_flush(s);
        const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(s));
        return std::string(data, size_t(cairo_image_surface_get_stride(s)) * size_t(cairo_image_surface_get_height(s)));
    }
    // The triangle: the last shape the import added, topmost on the page.
    CQV_MivoObject* Triangle() const
    {
        CQV_MivoObject* last = Page()->m_pRoot;
        while (last && !last->m_Children.empty())
            last = last->m_Children.back();
        return last;
    }
    QWidget* View() const
    {
        return static_cast<QWidget*>(m_pWorkspace->GetMat()->GetViewBridge()->GetNativeView());
    }
    // A press on the object's middle, moves in steps and the release, as Qt delivers them.
    void DragBy(CQV_MivoObject* object, double dx, double dy)
    {
        const CQV_Rect<double>& b = object->m_Bounds;
        double vx = 0, vy = 0;
        Mat()->DocumentToView(&vx, &vy, (b.left + b.right) / 2 / 96.0, (b.top + b.bottom) / 2 / 96.0);
        QWidget* view = View();
        auto send = [&](QEvent::Type type, double x, double y, Qt::MouseButtons buttons) {
            const QPointF at(x, y);
            QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(view, &event);
            QCoreApplication::processEvents();
        };
        send(QEvent::MouseButtonPress, vx, vy, Qt::LeftButton);
        for (int step = 1; step <= 6; ++step)
            send(QEvent::MouseMove, vx + dx * step / 6, vy + dy * step / 6, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, vx + dx, vy + dy, Qt::NoButton);
    }
    // A press and release on a place of the document (1/96 inch), as a click of the user.
    void ClickAt(double ux, double uy) { mivora_test::ClickMatAt(Mat(), ux / 96.0, uy / 96.0); }
    // Whether a click on the place, with nothing selected, selects the triangle alone.
    bool ClickFindsTriangle(double ux, double uy)
    {
        QV_SendMainMenuCommand(QV_FourCC("mDsl"));
        Settle();
        ClickAt(ux, uy);
        Settle();
        const CQV_MivoSelection& selection = Page()->m_Selection;
        return selection.GetCount() == 1 && selection.GetAt(0) == Triangle();
    }
    // Runs the event loop until the mat has no slices left to draw.
    void Settle()
    {
        Pump(50);
        mivora_test::PumpUntil([&] { return !Mat()->HasPendingRedraw(); }, 10000);
    }

    mivora_test::TempDir m_Files;
    mivora_test::ScriptedMessageBoxes m_Boxes;
    mivora_test::ScriptedFileDialogs m_Panels;
};

TEST_F(MainWindowMoveUndo, UndoAndRedoPutBackWhatMovedAndDrawOnlyItsPlaces)
{
    constexpr int kColumns = 50, kRows = 40;
    const std::string drawing = m_Files.Write("many.svg", ManyShapesSvg(kColumns, kRows));
    struct Case {
        const char* name;
        std::function<void(MainWindowMoveUndo&)> move;
    };
    const Case cases[] = {
        {"dragged with the mouse", [](MainWindowMoveUndo& t) { t.DragBy(t.Triangle(), 60, 35); }},
        {"flipped by its menu command", [](MainWindowMoveUndo&) { QV_SendMainMenuCommand(QV_FourCC("mOth")); }},
    };
    StartRunningApp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, drawing));
        QV_SendMainMenuCommand(QV_FourCC("mDsl"));
        Settle();
        CQV_MivoObject* triangle = Triangle();
        ASSERT_NE(triangle, nullptr);
        // The triangle selected, as the undone step gives it back.
        Page()->m_Selection.Add(triangle, false, false);
        m_pWorkspace->OnSelectionEdited(&Page()->m_Selection, 0);
        Settle();
        const std::string before = PageBytes();
        CQV_UndoManager_Mivo* undo = m_pWorkspace->GetCurrentUndoManager();
        const CQV_UndoAction* last = undo->GetUndoAction();
        c.move(*this);
        Settle();
        auto* step = static_cast<CQV_UndoAction_Mivo*>(undo->GetUndoAction());
        ASSERT_NE(step, last) << "the move made no undo step";
        std::vector<uint64_t> moved;
        EXPECT_TRUE(step->OnlyMoves(moved)) << "the step keeps the move's records";
        const std::string after = PageBytes();
        ASSERT_NE(after, before);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            for (const auto& [command, bytes] : {std::pair{QV_FourCC("undV"), &before}, std::pair{QV_FourCC("redV"), &after}}) {
                SCOPED_TRACE(command == QV_FourCC("undV") ? "Undo" : "Redo");
                const size_t drawn = Mat()->GetDrawnUnitCount();
                QV_SendMainMenuCommand(command);
                Settle();
                EXPECT_TRUE(SameBytes(PageBytes(), *bytes));
                // The shapes around the triangle's two places, not the page's two thousand.
                EXPECT_LT(Mat()->GetDrawnUnitCount() - drawn, 300u);
                const std::string shown = ObjectsPicture();
                m_pWorkspace->UpdateMatView(0);
                Settle();
                EXPECT_TRUE(shown == ObjectsPicture()) << "the mat shows what a full redraw of the page shows";
            }
        }
    }
    for (const auto& shown : m_Boxes.GetShown())
        ADD_FAILURE() << shown.title << ": " << shown.text;
}

// The triangle dragged well away from where it was, then the drag undone and redone over
// and over without any other redraw: each time the mat shows it where the step left it,
// as a full redraw does, and a click there finds it while a click on its other place
// does not.
TEST_F(MainWindowMoveUndo, AnObjectUndoneIntoPlaceIsFoundByAClickThere)
{
    const std::string drawing = m_Files.Write("many.svg", ManyShapesSvg(50, 40));
    StartRunningApp();
    ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, drawing));
    QV_SendMainMenuCommand(QV_FourCC("mDsl"));
    Settle();
    ASSERT_NE(Triangle(), nullptr);
    Page()->m_Selection.Add(Triangle(), false, false);
    m_pWorkspace->OnSelectionEdited(&Page()->m_Selection, 0);
    Settle();
    // The point a third of the way in from the triangle's left edge, on its middle line.
    auto inside = [](const CQV_Rect<double>& b) {
        return std::pair{b.left + (b.right - b.left) / 3, (b.top + b.bottom) / 2};
    };
    const CQV_Rect<double> home = Triangle()->m_Bounds;
    DragBy(Triangle(), 240, 150);
    Settle();
    const CQV_Rect<double> away = Triangle()->m_Bounds;
    ASSERT_TRUE(away.left > home.right || away.top > home.bottom) << "the drag left the places overlapping";
    const auto [homeX, homeY] = inside(home);
    const auto [awayX, awayY] = inside(away);
    struct Step {
        const char* name;
        uint64_t command;
        bool atHome;
    };
    const Step steps[] = {{"Undo", QV_FourCC("undV"), true}, {"Redo", QV_FourCC("redV"), false},
                          {"Undo again", QV_FourCC("undV"), true}, {"Redo again", QV_FourCC("redV"), false},
                          {"Undo a third time", QV_FourCC("undV"), true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        QV_SendMainMenuCommand(step.command);
        Settle();
        const CQV_Rect<double>& now = Triangle()->m_Bounds;
        EXPECT_NEAR(now.left, (step.atHome ? home : away).left, 1e-6);
        EXPECT_NEAR(now.top, (step.atHome ? home : away).top, 1e-6);
        // The index of what the mat draws kept its grid and set the triangle beside it.
        EXPECT_GT(Mat()->GetSceneIndex().LooseCount(), 0u);
        std::vector<uint32_t> there;
        const auto [x, y] = step.atHome ? inside(home) : inside(away);
        Mat()->GetSceneIndex().Query(CQV_Rect<double>(x, y, x, y), there);
        bool indexed = false;
        for (uint32_t i : there)
            indexed = indexed || Mat()->GetSceneIndex().Units()[i].object == Triangle();
        EXPECT_TRUE(indexed) << "the mat's index does not have the triangle where it is";
    }
    // The picture after the steps is the one a full redraw gives; then the clicks.
    const std::string shown = ObjectsPicture();
    m_pWorkspace->UpdateMatView(0);
    Settle();
    EXPECT_TRUE(shown == ObjectsPicture()) << "the mat shows what a full redraw of the page shows";
    EXPECT_TRUE(ClickFindsTriangle(homeX, homeY)) << "a click where the triangle was put back missed it";
    EXPECT_FALSE(ClickFindsTriangle(awayX, awayY)) << "a click where the triangle no longer is found it";
    for (const auto& shown : m_Boxes.GetShown())
        ADD_FAILURE() << shown.title << ": " << shown.text;
}

}  // namespace main_window_move_undo
