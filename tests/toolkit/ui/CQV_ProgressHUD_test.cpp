#include "toolkit/ui/CQV_ProgressHUD.h"

#include <QTimer>
#include <gtest/gtest.h>

#include "UiTestEnv_p.h"

TEST(CQV_ProgressHUD, SettingsStartCleared)
{
    CQV_ProgressHUDSettings settings;
    EXPECT_EQ(settings.m_Value, 0);
    EXPECT_EQ(settings.m_pAppInstance, nullptr);
    EXPECT_EQ(settings.m_pParentWindow, nullptr);
}

TEST(CQV_ProgressHUD, WorkerWithoutProgressWindowDoesNotWait)
{
    CQV_DialogWorkerThreadParams params;
    params.m_pProgress = nullptr;
    Mivo_WaitUntilProgressVisible(&params);
    Mivo_WaitUntilProgressVisible(nullptr);
    EXPECT_FALSE(QV_WaitUntilProgressVisible(nullptr, 1000));
}

TEST(CQV_ProgressHUD, VisibleWindowPassesAtOnce)
{
    QV_TestApp();
    CQV_ProgressHUD hud;
    EXPECT_FALSE(hud.IsVisible()); // no native window yet
    ASSERT_TRUE(hud.m_PleaseWait.CreateWindow(0, 0, 200, 80, 1, nullptr));
    hud.m_PleaseWait.ShowWindow(true);
    EXPECT_TRUE(hud.IsVisible());
    CQV_DialogWorkerThreadParams params;
    params.m_pProgress = &hud;
    Mivo_WaitUntilProgressVisible(&params);
    EXPECT_TRUE(QV_WaitUntilProgressVisible(&hud, 0));
}

// Pins the fault where the wait checked in a tight loop without serving events,
// so a window shown by a later event could never appear and the program hung.
TEST(CQV_ProgressHUD, WaitServesEventsUntilTheWindowShows)
{
    QV_TestApp();
    CQV_ProgressHUD hud;
    ASSERT_TRUE(hud.m_PleaseWait.CreateWindow(0, 0, 200, 80, 1, nullptr));
    ASSERT_FALSE(hud.IsVisible());
    QTimer::singleShot(30, [&hud] { hud.m_PleaseWait.ShowWindow(true); });
    EXPECT_TRUE(QV_WaitUntilProgressVisible(&hud, 10000));
}

TEST(CQV_ProgressHUD, WindowThatNeverShowsEndsTheWait)
{
    QV_TestApp();
    CQV_ProgressHUD hud;
    EXPECT_FALSE(QV_WaitUntilProgressVisible(&hud, 50));
}
