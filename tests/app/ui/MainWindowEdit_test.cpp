// The Edit menu of the running program over the imported shapes, each item picked
// from the real main window's menu: Cut takes the selection to the clipboard, the
// pastes put copies where they say (offset, in place, filling the mat), Redo brings
// back what Undo took, and the selection items select and deselect.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>

#include <string>

#include "app/document/CQV_MivoNodeSelection.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/canvas/CQV_MivoMatSelectionHold.h"
#include "tests/app/ui/MainWindowDesign_p.h"

namespace main_window_edit {

class MainWindowEdit : public mivora_test::MainWindowDesignTest {
protected:
    // The import's layer moved right and down by dx hundredths.
    static std::string Layer(int dx)
    {
        auto at = [dx](int v) { return std::to_string(v + dx); };
        std::string out = "[16 " + at(28800) + ' ' + at(28800) + ' ' + at(51466) + ' ' + at(52800);
        const int boxes[7][4] = {{28800, 28800, 35466, 32800}, {36800, 28800, 43466, 32800}, {30133, 36800, 35466, 42133},
                                 {37466, 37866, 44133, 41066}, {28800, 44800, 47466, 46133}, {28800, 47466, 36800, 52800},
                                 {39466, 47466, 51466, 52800}};
        for (const auto& b : boxes)
            out += "[2 " + at(b[0]) + ' ' + at(b[1]) + ' ' + at(b[2]) + ' ' + at(b[3]) + ']';
        return out + ']';
    }
    bool Enabled(const char* code)
    {
        QAction* action = Item(code);
        return action && action->isEnabled();
    }
    // The shapes, all selected, in the window shown at 1200 by 800: the mat's view.
    QWidget* StartShown(CQV_MivoControlMatUI** mat)
    {
        StartWithShapes(true);
        m_pWindow->resize(1200, 800);
        m_pWindow->show();
        *mat = m_pWorkspace->GetMat();
        return static_cast<QWidget*>((*mat)->GetViewBridge()->GetNativeView());
    }
};

// Cut empties the page into the clipboard; Paste brings a copy back a little off the
// original place, Paste in Place on it, each one undo step named after it.
TEST_F(MainWindowEdit, CutAndThePastesPutCopiesWhereTheySay)
{
    StartWithShapes(false);
    const std::string layer = Layer(0);
    ASSERT_EQ(Design(), layer);
    EXPECT_FALSE(Enabled("past"));
    Pick("cut ");
    EXPECT_EQ(Design(), "");
    EXPECT_EQ(UndoWords(), "Undo (Cut)");
    EXPECT_TRUE(Enabled("past"));
    EXPECT_FALSE(Enabled("cut "));
    Pick("past");
    EXPECT_EQ(Design(), Layer(2400));
    // The copy is named as a second one, though the first went with the cut.
    EXPECT_EQ(std::string(Page()->m_pRoot->m_Children.at(0)->m_Name.GetString()), "shapes (1)");
    EXPECT_EQ(UndoWords(), "Undo (Paste)");
    Send("undV");
    EXPECT_EQ(Design(), "");
    Pick("mPst");
    EXPECT_EQ(Design(), layer);
    EXPECT_EQ(UndoWords(), "Undo (Paste in Place)");
    // Copy leaves the design; a paste of it is the next copy by name.
    Pick("copy");
    Pick("past");
    EXPECT_EQ(Design(), layer + Layer(2400));
    Send("undVundVundV");
    EXPECT_EQ(Design(), layer) << "Undo takes back the pastes, then the cut";
    ExpectNoMessages();
}

// Paste to Fill fills the mat with as many copies as fit, in rows, none overlapping
// another or the mat's edge.
TEST_F(MainWindowEdit, PasteToFillFillsTheMatWithCopies)
{
    StartWithShapes(false);
    Pick("copy");
    Pick("mPsf");
    EXPECT_EQ(UndoWords(), "Undo (Paste to Fill)");
    ASSERT_EQ(Page()->m_pRoot->m_Children.size(), 2u);
    const CQV_MivoObject* fill = Page()->m_pRoot->m_Children[1];
    EXPECT_EQ(std::string(fill->m_Name.GetString()), "<Fill>");
    // 226.66 by 240 units each on a mat of 1152 by 1152: four by four.
    ASSERT_EQ(fill->m_Children.size(), 16u);
    for (size_t i = 0; i < fill->m_Children.size(); ++i) {
        const CQV_Rect<double>& b = fill->m_Children[i]->m_Bounds;
        SCOPED_TRACE(i);
        EXPECT_NEAR(b.right - b.left, 226.66, 0.01);
        EXPECT_NEAR(b.bottom - b.top, 240.0, 0.01);
        EXPECT_GE(b.left, 0.0);
        EXPECT_GE(b.top, 0.0);
        EXPECT_LE(b.right, 1152.0);
        EXPECT_LE(b.bottom, 1152.0);
        for (size_t j = 0; j < i; ++j) {
            const CQV_Rect<double>& o = fill->m_Children[j]->m_Bounds;
            EXPECT_TRUE(b.left >= o.right || o.left >= b.right || b.top >= o.bottom || o.top >= b.bottom)
                << "copies " << j << " and " << i << " overlap";
        }
    }
    Send("undV");
    EXPECT_EQ(Page()->m_pRoot->m_Children.size(), 1u);
    ExpectNoMessages();
}

// Redo is offered after an Undo, names the step and brings it back.
TEST_F(MainWindowEdit, RedoBringsBackWhatUndoTook)
{
    StartWithShapes(false);
    const std::string layer = Design(true);
    EXPECT_FALSE(Enabled("redV"));
    Send("mObu");
    const std::string loose = Design(true);
    ASSERT_NE(loose, layer);
    Pick("undV");
    EXPECT_EQ(Design(true), layer);
    EXPECT_TRUE(Enabled("redV"));
    EXPECT_EQ(Words("redV"), "Redo (Ungroup)");
    Pick("redV");
    EXPECT_EQ(Design(true), loose);
    EXPECT_EQ(UndoWords(), "Undo (Ungroup)");
    EXPECT_FALSE(Enabled("redV"));
    ExpectNoMessages();
}

// Deselect All leaves nothing selected and the object items disabled; Select All
// selects every object on the page.
TEST_F(MainWindowEdit, SelectAllAndDeselectAll)
{
    StartWithShapes(true);
    ASSERT_EQ(Page()->m_Selection.GetCount(), 7);
    Pick("mDsl");
    EXPECT_EQ(Page()->m_Selection.GetCount(), 0);
    EXPECT_FALSE(Enabled("copy"));
    EXPECT_FALSE(Enabled("mObg"));
    Pick("sall");
    EXPECT_EQ(Page()->m_Selection.GetCount(), 7);
    EXPECT_TRUE(Enabled("copy"));
    EXPECT_TRUE(Enabled("mObg"));
    ExpectNoMessages();
}

// Select All and Deselect All fill the side bar and bring the menus up to date once each
// (each fill reads every selected object), and the side bar shows what they left.
TEST_F(MainWindowEdit, SelectAllAndDeselectAllShowTheirSelectionOnce)
{
    StartWithShapes(true);
    QWidget* window = m_pWindow;
    for (const char* code : {"mDsl", "sall", "mDsl", "sall"}) {
        QAction* action = Item(code);
        ASSERT_TRUE(action && action->isEnabled()) << code;
        const uint64_t fills = m_pWorkspace->GetPropertiesUI()->GetFillCount();
        const uint64_t menus = m_pWorkspace->GetSelectionMenuRefreshes();
        action->trigger();
        EXPECT_EQ(m_pWorkspace->GetPropertiesUI()->GetFillCount() - fills, 1u) << code;
        EXPECT_EQ(m_pWorkspace->GetSelectionMenuRefreshes() - menus, 1u) << code;
        const bool all = std::string(code) == "sall";
        EXPECT_EQ(Page()->m_Selection.GetCount(), all ? 7 : 0) << code;
        EXPECT_EQ(Enabled("copy"), all) << code;
        EXPECT_EQ(Enabled("mDsl"), all) << code;
        if (all) {
            CQV_Rect<double> bounds;
            Page()->m_Selection.GetBounds(bounds, 0);
            auto* width = window->findChild<QLineEdit*>("ePsw");
            ASSERT_NE(width, nullptr);
            EXPECT_EQ(width->text().toStdString(), QString::number(bounds.Width(), 'f', 3).toStdString() + " in");
        }
    }
    ExpectNoMessages();
}

// Select All and Deselect All draw the mat's frame once each, not once by the tool and
// again after it: the picture then shows the frame's dashed corner round the selection,
// and after Deselect All no longer.
TEST_F(MainWindowEdit, SelectAllAndDeselectAllDrawTheFrameOnce)
{
    CQV_MivoControlMatUI* mat = nullptr;
    QWidget* view = StartShown(&mat);
    ASSERT_NE(view, nullptr);
    CQV_Rect<double> bounds;
    Page()->m_Selection.GetBounds(bounds, 0);
    double vx = 0, vy = 0;
    mat->DocumentToView(&vx, &vy, bounds.left, bounds.top);
    // The pixels round the selection's top-left corner, where the frame's lines meet.
    auto corner = [&] {
        QCoreApplication::processEvents();
        return view->grab().toImage().copy(int(vx) - 8, int(vy) - 8, 17, 17).convertToFormat(QImage::Format_RGB32);
    };
    QImage framed, bare;
    for (const char* code : {"mDsl", "sall", "mDsl", "sall"}) {
        QAction* action = Item(code);
        ASSERT_TRUE(action && action->isEnabled()) << code;
        const uint64_t frames = CQV_MivoMatSelectionHold::FramesShown();
        action->trigger();
        EXPECT_EQ(CQV_MivoMatSelectionHold::FramesShown() - frames, 1u) << code;
        (std::string(code) == "sall" ? framed : bare) = corner();
    }
    EXPECT_EQ(Page()->m_Selection.GetCount(), 7);
    ASSERT_FALSE(framed.isNull());
    ASSERT_EQ(framed.size(), bare.size());
    int differ = 0;
    for (int y = 0; y < framed.height(); ++y)
        for (int x = 0; x < framed.width(); ++x)
            differ += framed.pixel(x, y) != bare.pixel(x, y);
    EXPECT_GT(differ, 8) << "the frame at the selection's corner";
    view->grab().save("SelectAllFrameOnce.png");
    ExpectNoMessages();
}

// Select All is grey while the page holds nothing it would select: a new project, a
// page whose objects are all hidden or all locked, one emptied by Cut.
TEST_F(MainWindowEdit, SelectAllIsGreyWithNothingToSelect)
{
    StartWithShapes(true);
    CQV_MivoData* shapes = Document();
    EXPECT_TRUE(Enabled("sall"));
    Send("new ");
    ASSERT_NE(Document(), shapes);
    ASSERT_NE(Item("sall"), nullptr);
    EXPECT_FALSE(Enabled("sall")) << "empty page";
    Send("clos");
    ASSERT_EQ(Document(), shapes);
    EXPECT_TRUE(Enabled("sall"));
    Pick("mObH");
    EXPECT_FALSE(Enabled("sall")) << "all hidden";
    Pick("mObs");
    EXPECT_TRUE(Enabled("sall"));
    Pick("mObL");
    EXPECT_FALSE(Enabled("sall")) << "all locked";
    Pick("mObk");
    Pick("mDsl");
    Pick("sall");
    EXPECT_EQ(Page()->m_Selection.GetCount(), 7);
    Pick("cut ");
    EXPECT_EQ(Design(), "");
    EXPECT_FALSE(Enabled("sall")) << "emptied";
    Pick("undV");
    EXPECT_TRUE(Enabled("sall"));
    ExpectNoMessages();
}

// In the node tool (its key A on the mat) Select All selects the objects and every
// node of them, drawn marked on the mat; the arrow tool's picks no node.
TEST_F(MainWindowEdit, SelectAllInTheNodeToolPicksEveryNode)
{
    CQV_MivoControlMatUI* mat = nullptr;
    QWidget* view = StartShown(&mat);
    ASSERT_NE(view, nullptr);
    Pick("mDsl");
    Pick("sall");
    EXPECT_EQ(Page()->m_Selection.GetCount(), 7);
    EXPECT_EQ(Page()->m_Selection.m_Nodes.GetCount(), 0) << "the arrow picks objects only";
    Pick("mDsl");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(view, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(view, &release);
    ASSERT_EQ(mat->GetToolId(), CQV_MivoToolData::ArrowNode);
    // The mat's pixel just inside the red rectangle's top-left corner: its red fill, or
    // the white of a node mark on the corner.
    CQV_MivoObject* red = Page()->m_pRoot->m_Children.at(0);
    auto atCorner = [&] {
        QCoreApplication::processEvents();
        double vx = 0, vy = 0;
        mat->DocumentToView(&vx, &vy, red->m_Bounds.left / 96, red->m_Bounds.top / 96);
        return QColor(view->grab().toImage().pixel(int(vx) + 1, int(vy) + 1));
    };
    EXPECT_GT(atCorner().red(), 200);
    EXPECT_LT(atCorner().green(), 100) << "the red fill without marks";
    Pick("sall");
    EXPECT_EQ(Page()->m_Selection.GetCount(), 7);
    // Every anchor of every object: a closed outline's closing node stands on its first.
    int64_t anchors = 0;
    for (CQV_MivoObject* object : Page()->m_pRoot->m_Children)
        for (CQV_MivoSubPath* path : object->GetPathList(4)->SubPaths()) {
            int64_t here = 0;
            for (const CQV_MivoPoint* point : path->m_Points)
                here += point->IsControlPoint() ? 0 : 1;
            anchors += here - (path->m_Closed && here > 1 ? 1 : 0);
        }
    ASSERT_GT(anchors, 20);
    EXPECT_EQ(Page()->m_Selection.m_Nodes.GetCount(), anchors);
    const QColor marked = atCorner();
    EXPECT_GT(marked.green(), 200) << "a node mark on the corner";
    view->grab().save("SelectAllNodeTool.png");
    ExpectNoMessages();
}

}  // namespace main_window_edit
