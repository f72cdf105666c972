// A Distort corner dragged with xdotool in the real main window on an X server (Xvfb in
// the tests): the objects follow the corner during the drag, the corner ends where the
// pointer let go, and choosing another tool leaves one undo step. Pictures during and
// after the drag are left in the build folder (MIVORA_TEST_SHOTS) for people to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoToolData.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "tests/app/ui/MatWindowXTest_p.h"

namespace {

class MatDistortX : public mivora_test::MatWindowXTest {
protected:
    // Saves a picture of the window; answers it for the test to look into.
    QImage Shot(const char* name)
    {
        const QImage image = m_pWindow->grab().toImage();
        if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
            image.save(QString::fromUtf8((std::string(folder) + "/" + name).c_str()));
        return image;
    }
    // The fill colour (orange, red well above blue) at a document point.
    bool FilledAt(const QImage& image, double x, double y) const
    {
        const QPoint p = WindowPoint(x, y);
        const QColor c = image.pixelColor(p);
        return c.red() > c.blue() + 60;
    }
    int64_t Steps() const { return m_pWorkspace->GetCurrentData()->m_UndoManager.GetActionCount(); }
};

TEST_F(MatDistortX, CornerDraggedWithTheMouseDistortsTheSelection)
{
    Start();
    auto* s = new CQV_MivoObjectShape();
    s->m_PathList.AddEllipse(CQV_Rect<double>(2 * 96, 2 * 96, 5 * 96, 4 * 96));
    s->m_PathList.UpdateBounds();
    s->RecomputeBounds();
    s->SetFillType(1);
    s->SetFillColor(CQV_Color(0x3060E0u));
    m_pPage->AddObject(s, 1, nullptr);
    m_pPage->m_Selection.Add(s, false, false);
    m_pWorkspace->SetTool(CQV_MivoToolData::Distort);
    Pump(100);
    const int64_t steps = Steps();
    CQV_MivoToolUI_Distort& tool = m_pMat->GetDistortTool();
    ASSERT_DOUBLE_EQ(tool.m_BottomRight.x, 5.0);

    // Press on the bottom-right handle and pull it out in steps; look during the drag.
    ASSERT_TRUE(X(At(5, 4) + " mousedown 1" + At(5.5, 4.5) + At(6, 5)));
    EXPECT_TRUE(tool.m_bDistorting);
    EXPECT_EQ(m_pMat->GetDragState(), 6);
    const QImage during = Shot("distort_during_drag.png");
    // The ellipse's right end has moved out with the corner, filled all the way.
    EXPECT_TRUE(FilledAt(during, 5.3, 3.9));
    ASSERT_TRUE(X(At(6.5, 5.5) + " mouseup 1"));
    EXPECT_EQ(m_pMat->GetDragState(), 0);
    EXPECT_NEAR(tool.m_BottomRight.x, 6.5, 1.0 / 96);
    EXPECT_NEAR(tool.m_BottomRight.y, 5.5, 1.0 / 96);
    const QImage after = Shot("distort_after_drag.png");
    EXPECT_TRUE(FilledAt(after, 5.5, 3.9));
    // The distortion replaced the ellipse by a path: the selection holds it.
    ASSERT_EQ(m_pPage->m_Selection.GetCount(), 1);
    EXPECT_GT(m_pPage->m_Selection.GetAt(0)->m_Bounds.right, 5.5 * 96);

    // Another tool closes the distortion as one undo step.
    m_pWorkspace->SetTool(CQV_MivoToolData::Arrow);
    Pump(100);
    EXPECT_FALSE(tool.m_bDistorting);
    EXPECT_EQ(Steps(), steps + 1);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
