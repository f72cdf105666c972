#pragma once
// The real main window with a new project on an X server (Xvfb in the tests), its mat at
// zoom 1 scrolled to the origin, and xdotool to drive it as a user does.

#include <QApplication>
#include <QWidget>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/bridges/CQV_MivoMatViewBridge.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "tests/app/ui/RunningAppTest_p.h"

namespace mivora_test {

class MatWindowXTest : public RunningAppTest {
protected:
    void Start()
    {
        StartRunningApp();
        m_pWindow->resize(1200, 900);
        m_pWindow->show();
        QV_SendMainMenuCommand(QV_FourCC("new "));
        Pump(300);
        m_pMat = m_pWorkspace->GetMatControl();
        ASSERT_NE(m_pMat, nullptr);
        m_pView = static_cast<QWidget*>(m_pMat->GetViewBridge()->GetNativeView());
        ASSERT_NE(m_pView, nullptr);
        m_pPage = m_pWorkspace->GetCurrentPage();
        ASSERT_NE(m_pPage, nullptr);
        m_pWorkspace->SetZoom(1.0, 0, 0);
        m_pWorkspace->ScrollMatTo(0, 0);
        Pump(100);
    }
    // Runs xdotool with the arguments beside the event loop, which keeps serving the X
    // events; true when it ran to its end.
    bool X(const std::string& arguments)
    {
        std::atomic<int> done{0};
        const std::string command = "xdotool " + arguments;
        std::thread driver([command, &done] { done = std::system(command.c_str()) == 0 ? 1 : 2; });
        WaitForEventsUntil([&done] { return done != 0; }, 20000, [this] { OnXWaiting(); });
        driver.join();
        Pump(200);
        return done == 1;
    }
    // Called between the events while xdotool runs.
    virtual void OnXWaiting() {}
    // A document point of the mat in the window's pixels.
    QPoint WindowPoint(double x, double y) const
    {
        double vx = 0, vy = 0;
        m_pMat->DocumentToView(&vx, &vy, x, y);
        return m_pView->mapTo(m_pWindow, QPoint(int(std::lround(vx)), int(std::lround(vy))));
    }
    // "mousemove" to a document point of the mat.
    std::string At(double x, double y) const
    {
        const QPoint p = WindowPoint(x, y);
        return " mousemove --sync --window " + std::to_string(m_pWindow->winId()) + " " + std::to_string(p.x()) + " " +
               std::to_string(p.y());
    }
    // "mousemove"s in steps from one document point to another (the button held or not).
    std::string Through(double x1, double y1, double x2, double y2, int steps) const
    {
        std::string s;
        for (int i = 1; i <= steps; ++i)
            s += At(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps) + " sleep 0.02";
        return s;
    }

    CQV_MivoControlMatUI* m_pMat = nullptr;
    QWidget* m_pView = nullptr;
    CQV_MivoPage* m_pPage = nullptr;
};

} // namespace mivora_test
