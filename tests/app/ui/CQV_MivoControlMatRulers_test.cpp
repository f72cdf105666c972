// The rulers of the real mat view, read from its pixels: the inch ticks sit 96
// pixels times the zoom apart and move with the view, from the first paint on.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QWidget>

#include <cmath>
#include <vector>

#include "app/ui/CQV_MivoAppDelegate.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "platform/QV_Application.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"
#include "app/bridges/CQV_MivoMatViewBridge.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"

namespace {

class MatRulers : public mivora_test::RunningAppTest {
protected:
    void Start()
    {
        StartRunningApp();
        QV_SendMainMenuCommand(QV_FourCC("new "));
        ASSERT_NE(m_pWorkspace->GetCurrentPage(), nullptr);
        m_pMat = m_pWorkspace->GetMatControl();
        ASSERT_NE(m_pMat, nullptr);
        m_pView = static_cast<QWidget*>(m_pMat->GetViewBridge()->GetNativeView());
        ASSERT_NE(m_pView, nullptr);
        Pump(30);
    }

    // Columns of the horizontal ruler where an inch tick crosses the row between
    // the half-length and the short ticks, as the screen shows them.
    std::vector<double> InchTicks()
    {
        Pump(30);
        const QImage shot = m_pView->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int T = int(m_pMat->GetRulerThickness());
        const int y = int(T * 0.62);
        std::vector<double> ticks;
        int runStart = -1;
        const int left = T + 1;
        for (int x = left; x <= shot.width(); ++x) {
            bool black = false;
            if (x < shot.width()) {
                const QRgb p = shot.pixel(x, y);
                black = qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90;
            }
            if (black && runStart < 0)
                runStart = x;
            if (!black && runStart >= 0) {
                ticks.push_back((runStart + x - 1) / 2.0);
                runStart = -1;
            }
        }
        return ticks;
    }

    static void ExpectSpacing(const std::vector<double>& ticks, double spacing)
    {
        ASSERT_GE(ticks.size(), 3u) << "too few inch ticks to measure";
        for (size_t i = 1; i < ticks.size(); ++i)
            EXPECT_NEAR(ticks[i] - ticks[i - 1], spacing, 1.5) << "between ticks " << i - 1 << " and " << i;
    }

    CQV_MivoControlMatUI* m_pMat = nullptr;
    QWidget* m_pView = nullptr;
};

// At zoom 0.8 the rulers still showed 96 pixels per inch, and the horizontal one
// was blank at the first paint: the ruler layers were drawn only on some redraws.
TEST_F(MatRulers, TicksFollowZoomAndScroll)
{
    Start();
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_NO);

    // First paint.
    ExpectSpacing(InchTicks(), 96.0 * m_pMat->GetZoom());

    QV_SendMainMenuCommand(QV_FourCC("mZma"));
    ASSERT_DOUBLE_EQ(m_pMat->GetZoom(), 1.0);
    ExpectSpacing(InchTicks(), 96.0);
    QV_SendMainMenuCommand(QV_FourCC("mZmo"));
    QV_SendMainMenuCommand(QV_FourCC("mZmo"));
    ASSERT_NEAR(m_pMat->GetZoom(), 0.8, 1e-9);
    ExpectSpacing(InchTicks(), 96.0 * 0.8);

    // Zoomed in far enough to scroll: the ticks move with the view.
    for (int i = 0; i < 12; ++i)
        QV_SendMainMenuCommand(QV_FourCC("mZmi"));
    const double zoom = m_pMat->GetZoom();
    ASSERT_NEAR(zoom, 2.0, 1e-9);
    const std::vector<double> before = InchTicks();
    ExpectSpacing(before, 96.0 * zoom);
    long x0 = 0, y0 = 0;
    m_pWorkspace->GetMatScrollPosition(&x0, &y0);
    m_pWorkspace->ScrollMatTo(x0 + 37, y0);
    Pump(30);
    long x1 = 0, y1 = 0;
    m_pWorkspace->GetMatScrollPosition(&x1, &y1);
    ASSERT_NE(x1, x0) << "the view did not scroll";
    const std::vector<double> after = InchTicks();
    ExpectSpacing(after, 96.0 * zoom);
    ASSERT_FALSE(after.empty());
    const double u = 96.0 * zoom;
    // Every tick now sits where a tick of before, moved by the scroll, lands.
    for (double t : after) {
        const double phase = std::fmod(t + double(x1 - x0) - before.front() + 100 * u, u);
        EXPECT_TRUE(phase < 1.5 || phase > u - 1.5) << "tick at " << t << " off by " << phase;
    }
    EXPECT_EQ(boxes.GetCount(), 0u);
}

} // namespace
