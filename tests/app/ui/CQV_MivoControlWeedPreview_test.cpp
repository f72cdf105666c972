// The weeding box's preview on its own view (nothing opens the weeding window yet): a
// release adds a line of the current tool inside the box and none outside it, a press
// on a line takes it away so the release puts the tool's line in its place, Clear takes
// every line, a line under the pointer shows its cursor, and the guide line follows the
// pressed pointer.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QMouseEvent>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/bridges/CQV_MivoPreviewViews.h"
#include "app/operations/CQV_MivoObjectWeedBox.h"
#include "app/ui/effects/CQV_MivoControlWeedPreview.h"
#include "tests/app/document/MivoTestShapes_p.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

class WeedPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        QV_RegisterPreviewViews();
        m_pView.reset(QV_CreateRegisteredWidget("CQVNS_MivoWeedPreviewNSView", nullptr));
        ASSERT_NE(m_pView, nullptr);
        m_pView->resize(320, 240);
        ASSERT_TRUE(m_Preview.Attach(m_pView.get()));
        m_Preview.OnCreate(0, 0, 0);
        m_pSquare.reset(Mivo_TestSquareInches(1, 1, 2, 1));
        m_Objects = {m_pSquare.get()};
        ASSERT_TRUE(m_Box.SetObjects(&m_Objects, 0.25, 0.25));
        m_Preview.SetObjects(&m_Objects, &m_Box, 0);
    }
    void TearDown() override { m_Preview.SetObjects(nullptr, nullptr, 0); }
    // A document point (inches) in view points.
    QPoint At(double x, double y) const
    {
        long vx = 0, vy = 0;
        m_Preview.GetList().DocumentToView(x, y, &vx, &vy);
        return {int(vx), int(vy)};
    }
    void Click(QPoint down, QPoint up)
    {
        m_Preview.OnMouseDown(down.x(), down.y(), 0);
        m_Preview.OnMouseUp(up.x(), up.y(), 0);
    }
    // Inches one view point covers.
    double PerPoint() const
    {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        m_Preview.GetList().ViewToDocument(0, 0, &x0, &y0);
        m_Preview.GetList().ViewToDocument(1, 1, &x1, &y1);
        return x1 - x0;
    }

    CQV_MivoWeedDialog m_Dialog;
    CQV_MivoControlWeedPreview m_Preview{&m_Dialog};
    std::unique_ptr<QWidget> m_pView;
    std::unique_ptr<CQV_MivoObject> m_pSquare;
    std::vector<CQV_MivoObject*> m_Objects;
    CQV_MivoObjectWeedBox m_Box;
};

TEST_F(WeedPreviewTest, EveryToolAddsItsLineInsideTheBoxAndNoneOutside)
{
    struct Case {
        int tool;
        bool horizontal;
        int kind;
    };
    const Case cases[] = {{0, true, QV_WEED_LINE::kNormal}, {1, true, QV_WEED_LINE::kInvert},
                          {2, true, QV_WEED_LINE::kDetail}, {3, true, QV_WEED_LINE::kShort},
                          {4, false, QV_WEED_LINE::kNormal}, {5, false, QV_WEED_LINE::kInvert},
                          {6, false, QV_WEED_LINE::kDetail}, {7, false, QV_WEED_LINE::kShort}};
    // The box runs from 0.75 to 3.25 across and 0.75 to 2.25 down.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        m_Box.RemoveAllLines();
        m_Dialog.SetTool(c.tool);
        const double x = 1.2 + 0.2 * c.tool, y = 1.1 + 0.1 * c.tool;
        Click(At(x, y), At(x, y));
        EXPECT_EQ(m_Preview.GetState(), CQV_MivoControlWeedPreview::kIdle);
        const std::vector<QV_WEED_LINE*>& lines = c.horizontal ? m_Box.m_HorizontalLines : m_Box.m_VerticalLines;
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ((c.horizontal ? m_Box.m_VerticalLines : m_Box.m_HorizontalLines).size(), 0u);
        EXPECT_EQ(lines[0]->GetType(), c.kind);
        EXPECT_NEAR(c.horizontal ? lines[0]->y : lines[0]->x, c.horizontal ? y : x, PerPoint());
        // Past the box across the line: refused.
        Click(At(c.horizontal ? x : 3.6, c.horizontal ? 2.6 : y), At(c.horizontal ? x : 3.6, c.horizontal ? 2.6 : y));
        EXPECT_EQ(lines.size(), 1u);
    }
}

TEST_F(WeedPreviewTest, APressOnALineTakesItAndTheReleasePutsTheToolsLineInItsPlace)
{
    ASSERT_TRUE(m_Box.AddVerticalLine(QV_WEED_LINE::kNormal, 2.0, 1.5));
    m_Dialog.SetTool(0);
    // Pressing on the vertical line with a horizontal tool, releasing lower down.
    m_Preview.OnMouseDown(At(2.0, 1.5).x(), At(2.0, 1.5).y(), 0);
    EXPECT_EQ(m_Preview.GetState(), CQV_MivoControlWeedPreview::kPressed);
    EXPECT_TRUE(m_Box.m_VerticalLines.empty()) << "taken at the press";
    m_Preview.OnMouseUp(At(2.5, 2.0).x(), At(2.5, 2.0).y(), 0);
    EXPECT_TRUE(m_Box.m_VerticalLines.empty());
    ASSERT_EQ(m_Box.m_HorizontalLines.size(), 1u);
    EXPECT_NEAR(m_Box.m_HorizontalLines[0]->y, 2.0, PerPoint());

    // Taken and released above the box: gone.
    m_Preview.OnMouseDown(At(1.5, 2.0).x(), At(1.5, 2.0).y(), 0);
    m_Preview.OnMouseUp(At(1.5, 0.3).x(), At(1.5, 0.3).y(), 0);
    EXPECT_TRUE(m_Box.m_HorizontalLines.empty());
    EXPECT_TRUE(m_Box.m_VerticalLines.empty());
}

TEST_F(WeedPreviewTest, ClearTakesEveryLineAndWithoutABoxDoesNothing)
{
    ASSERT_TRUE(m_Box.AddVerticalLine(QV_WEED_LINE::kNormal, 2.0, 1.5));
    ASSERT_TRUE(m_Box.AddHorizontalLine(QV_WEED_LINE::kShort, 2.0, 1.5));
    m_Preview.ClearLines();
    EXPECT_TRUE(m_Box.m_VerticalLines.empty());
    EXPECT_TRUE(m_Box.m_HorizontalLines.empty());
    m_Preview.SetObjects(nullptr, nullptr, 0);
    m_Preview.ClearLines();
    // A release without a box adds nothing anywhere.
    Click(At(2, 1.5), At(2, 1.5));
    EXPECT_TRUE(m_Box.m_HorizontalLines.empty());
}

TEST_F(WeedPreviewTest, ALineUnderThePointerShowsItsCursorAndTheContentIsInsetByFivePercent)
{
    EXPECT_TRUE(m_Preview.GetCursorNS().HasImage()) << "cursor_ns.png";
    EXPECT_TRUE(m_Preview.GetCursorWE().HasImage()) << "cursor_we.png";
    ASSERT_TRUE(m_Box.AddHorizontalLine(QV_WEED_LINE::kNormal, 2.0, 1.2));
    ASSERT_TRUE(m_Box.AddVerticalLine(QV_WEED_LINE::kNormal, 2.8, 1.5));
    EXPECT_FALSE(m_Preview.OnMouseMove(At(1.5, 2.0).x(), At(1.5, 2.0).y()));
    EXPECT_TRUE(m_Preview.OnMouseMove(At(1.5, 1.2).x(), At(1.5, 1.2).y()));
    EXPECT_EQ(m_Preview.GetState(), CQV_MivoControlWeedPreview::kOverHorizontal);
    EXPECT_TRUE(m_Preview.OnMouseMove(At(2.8, 2.0).x(), At(2.8, 2.0).y()));
    EXPECT_EQ(m_Preview.GetState(), CQV_MivoControlWeedPreview::kOverVertical);
    EXPECT_EQ(m_pView->cursor().shape(), Qt::BitmapCursor);
    // 320 points wide: 16 on each side.
    const CQV_Rect<long> fit = CQV_MivoControlObjectPreview::FittingRect(320, 240);
    EXPECT_EQ(fit.left, 16);
    EXPECT_EQ(fit.right, 304);
    // The box (its left edge at 0.75 in) is drawn from the inset on.
    EXPECT_GE(At(0.75, 0.75).x(), 15);
}

TEST_F(WeedPreviewTest, TheGuideLineFollowsThePressedPointer)
{
    m_Dialog.SetTool(0);
    const QPoint p = At(2.0, 1.9);
    m_Preview.OnMouseDown(p.x(), p.y(), 0);
    m_Preview.OnMouseDragged(p.x(), p.y() + 10, 0);
    ASSERT_TRUE(m_Box.AddVerticalLine(QV_WEED_LINE::kNormal, 2.6, 1.5));
    m_Preview.RedrawAll();
    const QImage shot = m_pView->grab().toImage();
    // For a look: the square in its box, a vertical weed line and the guide.
    const char* folder = std::getenv("MIVORA_TEST_SHOTS");
    shot.save(QString::fromStdString(std::string(folder ? folder : ".") + "/weed_preview.png"));
    int blue = 0;
    for (int x = 0; x < shot.width(); ++x) {
        const QRgb c = shot.pixel(x, p.y() + 10);
        blue += qBlue(c) > 200 && qRed(c) < 60 ? 1 : 0;
    }
    EXPECT_GT(blue, shot.width() * 3 / 4) << "a line across the whole view";
    m_Preview.OnMouseUp(p.x(), p.y() + 10, 0);
    EXPECT_EQ(m_Box.m_HorizontalLines.size(), 1u);
    EXPECT_EQ(m_Box.m_VerticalLines.size(), 1u);
}

}  // namespace
