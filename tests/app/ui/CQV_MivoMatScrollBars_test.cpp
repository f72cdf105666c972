// The scroll bars of the real main window show where the visible part of the mat lies:
// their values are the mat's scroll position after a new project, a wheel turn, a pan
// with the hand tool and a zoom.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoToolData.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestPaths.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"
#include "app/bridges/CQVNS_MivoMatScrollView.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"

namespace {

class MatScrollBars : public mivora_test::RunningAppTest {
protected:
    void Start()
    {
        StartRunningApp();
        for (QWidget* child : m_pWindow->findChildren<QWidget*>())
            if (auto* scroll = dynamic_cast<CQVNS_MivoMatNSScrollView*>(child))
                m_pArea = scroll;
        ASSERT_NE(m_pArea, nullptr);
        m_pWindow->resize(1100, 800);
        Pump(50);
    }
    void NewProject()
    {
        QV_SendMainMenuCommand(QV_FourCC("new "));
        Pump(50);
        m_pMat = m_pWorkspace->GetMatControl();
        ASSERT_NE(m_pMat, nullptr);
        m_pView = static_cast<QWidget*>(m_pMat->GetViewBridge()->GetNativeView());
    }
    // The bars stand where the mat's visible part is.
    void ExpectBarsAtMatPosition(const char* when)
    {
        SCOPED_TRACE(when);
        Pump(20);
        long x = -1, y = -1;
        m_pMat->GetScrollPosition(&x, &y);
        EXPECT_EQ(m_pArea->horizontalScrollBar()->value(), x);
        EXPECT_EQ(m_pArea->verticalScrollBar()->value(), y);
        long wx = -1, wy = -1;
        m_pWorkspace->GetMatScrollPosition(&wx, &wy);
        EXPECT_EQ(wx, x);
        EXPECT_EQ(wy, y);
    }
    void Mouse(QEvent::Type type, QPoint at)
    {
        QMouseEvent event(type, QPointF(at), m_pView->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_pView, &event);
    }

    CQVNS_MivoMatNSScrollView* m_pArea = nullptr;
    CQV_MivoControlMatUI* m_pMat = nullptr;
    QWidget* m_pView = nullptr;
};

// In a new project the view showed the mat's top-left corner while the thumbs sat at
// the far ends, and the first pan made them jump.
TEST_F(MatScrollBars, FollowTheMatAfterNewProjectWheelPanAndZoom)
{
    Start();
    // A zoomed and scrolled project before, so that the bars have somewhere to be.
    NewProject();
    m_pWorkspace->SetZoom(3.0, 0, 0);
    m_pWorkspace->ScrollMatTo(100000, 100000);
    ExpectBarsAtMatPosition("zoomed in and scrolled to the end");
    NewProject();
    ExpectBarsAtMatPosition("new project");
    m_pWorkspace->SetZoom(2.0, 0, 0);
    Pump(20);
    ExpectBarsAtMatPosition("zoom");
    QWidget* clip = m_pArea->viewport();
    const QPointF at(200, 200);
    QWheelEvent wheel(at, clip->mapToGlobal(at), {}, QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(clip, &wheel);
    ExpectBarsAtMatPosition("wheel");
    long before = 0, unused = 0;
    m_pMat->GetScrollPosition(&before, &unused);
    m_pWorkspace->SetTool(CQV_MivoToolData::Hand);
    Mouse(QEvent::MouseButtonPress, QPoint(400, 400));
    Mouse(QEvent::MouseMove, QPoint(340, 370));
    Mouse(QEvent::MouseButtonRelease, QPoint(340, 370));
    long after = 0;
    m_pMat->GetScrollPosition(&after, &unused);
    EXPECT_EQ(after, before + 60);
    ExpectBarsAtMatPosition("pan");
    const QPointF at2(300, 300);
    QWheelEvent zoom(at2, clip->mapToGlobal(at2), {}, QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(clip, &zoom);
    ExpectBarsAtMatPosition("Ctrl and the wheel");
}

// Opening a project put the mat at the top left and left the bars where they were.
TEST_F(MatScrollBars, FollowTheMatWhenAProjectOpens)
{
    Start();
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_NO);
    NewProject();
    m_pWorkspace->SetZoom(3.0, 0, 0);
    m_pWorkspace->ScrollMatTo(100000, 100000);
    ASSERT_GT(m_pArea->verticalScrollBar()->value(), 0);
    const char* path = MivoraTestPath("tests/fuzz/corpus/vesk/seed-bare.vesk5");
    ASSERT_TRUE(m_pWorkspace->OpenFile(CQV_Path(path), 0));
    Pump(50);
    m_pMat = m_pWorkspace->GetMatControl();
    ExpectBarsAtMatPosition("project opened");
}

} // namespace
