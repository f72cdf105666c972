// The project bar of the real main window: its tabs and new-project button as
// drawn, and the pixel rules by which its clicks select, close and create.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <cairo.h>

#include <filesystem>
#include <string>

#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoData.h"
#include "app/ui/shell/CQV_MivoControlProjectBar.h"
#include "tests/app/ui/ShownAppTest_p.h"

namespace {

class ProjectBarWindowTest : public mivora_test::ShownAppTest {
protected:
    void StartWithBar()
    {
        StartShownApp();
        m_pBar = m_pWorkspace->GetProjectBar();
        ASSERT_NE(m_pBar, nullptr);
        m_pView = m_pWindow->findChild<QWidget*>("uPjb");
        ASSERT_NE(m_pView, nullptr);
        ASSERT_FALSE(m_pBar->IsNotAttached());
    }
    int64_t Documents() const { return m_pWorkspace->GetDataList()->GetDocumentCount(); }
    void NewProject()
    {
        QV_SendMainMenuCommand(QV_FourCC("new "));
        Pump(60);
    }
    // A real press and release on the bar's view.
    void Click(int x, int y = 12)
    {
        const QPointF at(x, y);
        QMouseEvent press(QEvent::MouseButtonPress, at, m_pView->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(m_pView, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, m_pView->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(m_pView, &release);
        Pump(120);
    }
    // The grey level of a pixel of the last rendering.
    int Grey(int x, int y)
    {
        cairo_surface_t* picture = m_pBar->GetPicture();
        EXPECT_NE(picture, nullptr);
        if (!picture)
            return -1;
        cairo_surface_flush(picture);
        const unsigned char* row = cairo_image_surface_get_data(picture) + y * cairo_image_surface_get_stride(picture);
        const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
        return int((pixel >> 8) & 0xFF);
    }

    CQV_MivoControlProjectBar* m_pBar = nullptr;
    QWidget* m_pView = nullptr;
};

} // namespace

TEST_F(ProjectBarWindowTest, WithoutProjectsOnlyTheNewButtonStartsAtZero)
{
    StartWithBar();
    ASSERT_EQ(Documents(), 0);
    m_pBar->Redraw();
    EXPECT_TRUE(m_pBar->GetTabEdges().empty());
    const int64_t nw = m_pBar->GetNewButtonWidth();
    const int h = int(m_pBar->GetBarHeight());
    ASSERT_EQ(h, m_pView->height());
    EXPECT_GT(nw, 24);
    // The button's fill reaches its last 4 pixels; the bar's own background follows.
    EXPECT_EQ(Grey(int(nw) + 1, h / 2 + 2), 180);
    EXPECT_EQ(Grey(int(nw) + 5, h / 2 + 2), 135);
    EXPECT_EQ(Grey(int(nw) + 5, 3), 150);
    EXPECT_EQ(Grey(0, h / 2), 100);

    // A click in the last 4 drawn pixels does nothing; one inside the first
    // m_nNewButtonWidth pixels starts a project.
    Click(int(nw) + 1);
    EXPECT_EQ(Documents(), 0);
    Click(int(nw) - 1);
    ASSERT_EQ(Documents(), 1);
    EXPECT_EQ(std::string(m_pWorkspace->GetCurrentData()->GetTitle().GetString()), "Untitled-1");
    ASSERT_EQ(m_pBar->GetTabEdges().size(), 1u);
}

TEST_F(ProjectBarWindowTest, TabsSelectAndTheirLastSeventeenPixelsClose)
{
    StartWithBar();
    NewProject();
    NewProject();
    ASSERT_EQ(Documents(), 2);
    const std::vector<int64_t> edges = m_pBar->GetTabEdges();
    ASSERT_EQ(edges.size(), 2u);
    CQV_MivoData* first = m_pWorkspace->GetDataList()->GetDocument(0);
    CQV_MivoData* second = m_pWorkspace->GetDataList()->GetDocument(1);
    ASSERT_EQ(m_pWorkspace->GetCurrentData(), second);
    // The current tab is the light one.
    EXPECT_EQ(Grey(int(edges[0]) + 10, 3), 235);
    EXPECT_EQ(Grey(10, 3), 150);

    // 18 pixels left of the edge only selects.
    Click(int(edges[0]) - 18);
    EXPECT_EQ(m_pWorkspace->GetCurrentData(), first);
    EXPECT_EQ(Documents(), 2);
    EXPECT_EQ(Grey(10, 3), 235);
    // A double click on the other tab does nothing beyond its first press.
    const QPointF at(double(edges[0]) + 10, 12);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, m_pView->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(m_pView, &twice);
    Pump(60);
    EXPECT_EQ(m_pWorkspace->GetCurrentData(), first);

    // 17 pixels left of the edge: the second project becomes current and closes.
    Click(int(edges[1]) - 17);
    ASSERT_EQ(Documents(), 1);
    EXPECT_EQ(m_pWorkspace->GetDataList()->GetDocument(0), first);
    EXPECT_EQ(m_pWorkspace->GetCurrentData(), first);
    EXPECT_EQ(m_pBar->GetTabEdges().size(), 1u);

    const std::filesystem::path shot =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "projectbar_offscreen.png";
    EXPECT_TRUE(m_pView->grab().save(QString::fromStdString(shot.string())));
}

TEST_F(ProjectBarWindowTest, TheRightmostFiftyPixelsAndTabsBeyondThemTakeNoClicks)
{
    StartWithBar();
    m_pWindow->resize(500, 700);
    Pump(100);
    for (int i = 0; i < 7; ++i)
        NewProject();
    ASSERT_EQ(Documents(), 7);
    m_pBar->Redraw();
    const int w = m_pView->width();
    const std::vector<int64_t> edges = m_pBar->GetTabEdges();
    ASSERT_EQ(edges.size(), 7u);
    // More tabs than fit: they run past the right edge and are cut off there.
    EXPECT_GT(edges.back(), w);
    EXPECT_EQ(cairo_image_surface_get_width(m_pBar->GetPicture()), w);
    CQV_MivoData* current = m_pWorkspace->GetCurrentData();
    Click(w - 20);
    Click(w - 49);
    EXPECT_EQ(m_pWorkspace->GetCurrentData(), current);
    EXPECT_EQ(Documents(), 7);
}

TEST(MivoProjectBarRules, InsertPositionAnswersByTheHalvesOfATab)
{
    CQV_MivoControlProjectBar bar(nullptr);
    int64_t index = -1, edge = -1;
    EXPECT_FALSE(bar.InsertPositionAt(10, &index, &edge));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(edge, 0);
    bar.m_TabEdges = {100, 200};
    struct Case {
        int64_t x;
        bool inside;
        int64_t index;
        int64_t edge;
    };
    const Case cases[] = {
        {10, true, 0, 0},    {50, true, 0, 0},     {51, true, 1, 100}, {99, true, 1, 100},
        {100, true, 1, 100}, {150, true, 1, 100},  {151, true, 2, 200}, {250, false, 2, 200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bar.InsertPositionAt(c.x, &index, &edge), c.inside) << c.x;
        EXPECT_EQ(index, c.index) << c.x;
        EXPECT_EQ(edge, c.edge) << c.x;
    }
}

// Highlight mode 1 used to show the plain bar: its own picture was never drawn.
TEST_F(ProjectBarWindowTest, HighlightModeOneFramesTheBarUntilTheNextRedraw)
{
    StartWithBar();
    NewProject();
    ASSERT_EQ(Documents(), 1);
    const int h = int(m_pBar->GetBarHeight());
    const int w = m_pView->width();
    const int edge = int(m_pBar->GetTabEdges()[0]);
    auto shown = [this] {
        Pump(30);
        return m_pView->grab().toImage();
    };
    const QImage plain = shown();
    EXPECT_EQ(qGray(plain.pixel(0, h / 2)), 100);
    EXPECT_EQ(qGray(plain.pixel(w - 20, 1)), 150);

    m_pBar->SetHighlightMode(1);
    const QImage framed = shown();
    // A blue frame two pixels wide on every side; inside it the bar as before.
    struct Case {
        const char* name;
        int x, y;
    };
    const Case frame[] = {{"left", 0, h / 2},     {"left inner", 1, h / 2}, {"top", w / 2, 0},
                          {"top inner", w / 2, 1}, {"right", w - 1, h / 2}, {"bottom", w / 2, h - 2}};
    for (const Case& c : frame)
        EXPECT_EQ(framed.pixel(c.x, c.y) & 0xFFFFFFu, 0x0000FFu) << c.name;
    for (int x : {2, edge - 10, edge + 3, w - 20})
        for (int y : {2, h / 2, h - 3})
            EXPECT_EQ(framed.pixel(x, y), plain.pixel(x, y)) << x << ", " << y;
    const std::filesystem::path shot =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "projectbar_highlight_offscreen.png";
    EXPECT_TRUE(framed.save(QString::fromStdString(shot.string())));

    // A redraw goes back to the plain bar.
    m_pBar->Redraw();
    EXPECT_EQ(m_pBar->GetHighlightMode(), 0);
    const QImage again = shown();
    EXPECT_EQ(qGray(again.pixel(0, h / 2)), 100);
    EXPECT_EQ(again.pixel(w / 2, 1), plain.pixel(w / 2, 1));
}
