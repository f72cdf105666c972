// The drawing tools in the real main window on an X server (Xvfb in the tests), driven
// by xdotool as a user drives them: a triangle drawn with the pen by three clicks and
// Shift+Return, a brush stroke (a picture taken while it is dragged shows the stamps
// being laid) and an eraser stroke through it. The pictures are left where
// MIVORA_TEST_SHOTS points.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/CQV_MivoToolData.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "tests/app/ui/MatWindowXTest_p.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"
#include "app/bridges/CQV_MivoMatViewBridge.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"

namespace {

class DrawToolsX : public mivora_test::MatWindowXTest {
protected:
    QImage Shot(const char* name) const
    {
        const QImage image = m_pWindow->grab().toImage();
        if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
            image.save(QString::fromUtf8((std::string(folder) + "/" + name).c_str()));
        return image;
    }
    // Pixels darker than mid-grey in a square of the picture around a document point.
    int DarkAround(const QImage& image, double x, double y, int half) const
    {
        const QPoint c = WindowPoint(x, y);
        int n = 0;
        for (int py = c.y() - half; py <= c.y() + half; ++py)
            for (int px = c.x() - half; px <= c.x() + half; ++px)
                if (image.valid(px, py) && qGray(image.pixel(px, py)) < 0x80)
                    ++n;
        return n;
    }
    std::vector<CQV_MivoObject*> Objects() const { return m_pPage->m_pRoot->m_Children; }
    int64_t Steps() const { return m_pWorkspace->GetCurrentData()->m_UndoManager.GetActionCount(); }
    // Whether some object's outline holds the document point.
    bool Covered(double x, double y) const
    {
        for (CQV_MivoObject* o : Objects())
            if (o->m_PathList.HitTest(0, x * 96, y * 96))
                return true;
        return false;
    }

};

TEST_F(DrawToolsX, PenTriangleBrushStrokeAndEraserStroke)
{
    Start();
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_NO);

    // The pen: three clicks and Return with Shift close a triangle.
    m_pWorkspace->SetTool(CQV_MivoToolData::Draw);
    Pump(100);
    ASSERT_TRUE(X(At(1, 1) + " click 1 sleep 0.2" + At(3, 1) + " click 1 sleep 0.2" + At(2, 2.5) +
                  " click 1 sleep 0.2 keydown shift key Return keyup shift"));
    ASSERT_EQ(Objects().size(), 1u);
    const CQV_MivoSubPath* triangle = Objects()[0]->m_PathList.GetSubPath(0);
    ASSERT_NE(triangle, nullptr);
    EXPECT_TRUE(triangle->IsClosed());
    // Three corners and the closing node on the first, joined by straight segments.
    EXPECT_EQ(triangle->GetPointCount(), 4);
    EXPECT_EQ(triangle->GetAnchorCount(), 3);
    // One undo step for each node placed.
    EXPECT_EQ(Steps(), 3);
    EXPECT_TRUE(Covered(2, 1.5));
    const QImage pen = Shot("pen_triangle.png");
    EXPECT_GT(DarkAround(pen, 2, 1, 2), 0);

    // The brush: the stamps show on the mat while the stroke is dragged.
    Mivo_GetAppSettings().m_nBrushShape = 0;
    Mivo_GetAppSettings().m_fBrushThick = 0.25;
    m_pWorkspace->SetTool(CQV_MivoToolData::DrawBrush);
    Pump(100);
    ASSERT_TRUE(X(At(4, 2) + " mousedown 1 sleep 0.1" + Through(4, 2, 6, 2, 10)));
    const QImage during = Shot("brush_during_drag.png");
    EXPECT_GT(DarkAround(during, 5, 2, 3), 20);
    EXPECT_EQ(Objects().size(), 1u);  // nothing is added before the release
    ASSERT_TRUE(X(Through(6, 2, 7, 2, 5) + " mouseup 1"));
    ASSERT_EQ(Objects().size(), 2u);
    EXPECT_EQ(Steps(), 4);
    EXPECT_TRUE(Covered(5.5, 2));

    // The eraser across the brush stroke: the crossing goes, the rest stays.
    Mivo_GetAppSettings().m_nEraseShape = 0;
    Mivo_GetAppSettings().m_fEraseThick = 0.25;
    Mivo_GetAppSettings().m_bEraseInvert = false;
    m_pWorkspace->SetTool(CQV_MivoToolData::Erase);
    Pump(100);
    ASSERT_TRUE(X(At(5.5, 1) + " mousedown 1 sleep 0.1" + Through(5.5, 1, 5.5, 3, 10) + " mouseup 1"));
    EXPECT_EQ(Steps(), 5);
    EXPECT_FALSE(Covered(5.5, 2));
    EXPECT_TRUE(Covered(4.5, 2));
    EXPECT_TRUE(Covered(6.5, 2));
    EXPECT_TRUE(Covered(2, 1.5));
    const QImage erased = Shot("eraser_stroke.png");
    EXPECT_EQ(DarkAround(erased, 5.5, 2, 3), 0);
    EXPECT_GT(DarkAround(erased, 4.5, 2, 3), 20);
    EXPECT_EQ(boxes.GetCount(), 0u);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
