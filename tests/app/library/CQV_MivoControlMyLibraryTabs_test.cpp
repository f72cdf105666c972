// The library window's tab bar at the edges of the menu button's band: only presses
// strictly inside the right-most 50 pixels, and strictly inside the bar's height, are
// left to the button; every other press picks the tab under it.
#include <gtest/gtest.h>

#include "tests/app/library/LibraryWindowTest_p.h"

namespace {

class TabBarTest : public LibraryWindowTest {};

TEST_F(TabBarTest, TheMenuButtonsBandEndsExactly50PixelsFromTheRight)
{
    CQV_MivoControlMyLibraryTabs& tabs = m_pWindow->GetTabBar();
    const std::vector<CQV_MivoMyLibraryViewUI*>& views = *m_pWindow->GetViews();
    const std::vector<int64_t> borders = tabs.LayoutTabs();
    ASSERT_EQ(borders.size(), 3u);
    // Narrower than the tabs: the band lies over the second tab.
    Widget()->resize(int(borders[0]) + 70, 400);
    QApplication::processEvents();
    QWidget* strip = Widget()->findChild<QWidget*>("uMyb");
    ASSERT_NE(strip, nullptr);
    const int w = strip->width(), h = strip->height();
    ASSERT_GT(w - 50, int(borders[0]));
    ASSERT_LT(w, int(borders[1]));
    struct Case {
        const char* name;
        int x, y;
        bool switches;
    } cases[] = {
        {"50 pixels from the right", w - 50, h / 2, true},
        {"49 pixels from the right", w - 49, h / 2, false},
        {"the last pixel", w - 1, h / 2, false},
        {"51 pixels from the right", w - 51, h / 2, true},
        {"in the band on the bar's top row", w - 20, 0, true},
        {"in the band on the row below the top", w - 20, 1, false},
    };
    for (const Case& c : cases) {
        m_pWindow->SelectView(0);
        Mouse(strip, QEvent::MouseButtonPress, QPoint(c.x, c.y), Qt::LeftButton);
        Mouse(strip, QEvent::MouseButtonRelease, QPoint(c.x, c.y), Qt::NoButton);
        EXPECT_EQ(m_pWindow->GetCurrentView(), views[c.switches ? 1 : 0]) << c.name;
    }
}

} // namespace
