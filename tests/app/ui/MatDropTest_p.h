#pragma once
// The real main window with a new document, and drops onto its mat view as a drag
// from another view or program delivers them.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMainWindow>
#include <QMimeData>

#include <memory>

#include "app/bridges/CQVNS_MivoMatView.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "platform/QV_Application.h"
#include "tests/app/ui/AppStartupTest_p.h"

namespace mivora_test {

class MatDropTest : public AppStartupTest {
protected:
    void StartApp()
    {
        m_pApp = std::make_unique<QV_Application>(&m_Delegate);
        m_pApp->DidFinishLaunching();
        ASSERT_TRUE(WaitUntilRunning(*m_pApp));
        m_pWorkspace = dynamic_cast<CQV_MivoWorkspaceDialog5*>(m_Delegate.GetWorkspace());
        ASSERT_NE(m_pWorkspace, nullptr);
        QV_SendMainMenuCommand(QV_FourCC("new "));
        m_pPage = m_pWorkspace->GetCurrentPage();
        ASSERT_NE(m_pPage, nullptr);
        auto* window = static_cast<QMainWindow*>(m_pApp->GetMainWindow());
        // The view class has no meta object of its own: look for it by its C++ type.
        for (QWidget* child : window->findChildren<QWidget*>())
            if (auto* view = dynamic_cast<CQVNS_MivoMatNSView*>(child))
                m_pView = view;
        ASSERT_NE(m_pView, nullptr);
        m_pView->resize(900, 700);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        m_pApp.reset();
        AppStartupTest::TearDown();
    }
    // Drag enter, then drop at the point; answers whether the drop was taken.
    bool Drop(const QMimeData& data, QPoint at)
    {
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_pView, &enter);
        // As a real drag: no drop where the enter was refused.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_pView, &drop);
        return drop.isAccepted();
    }
    int64_t UndoSteps() const { return m_pWorkspace->GetCurrentData()->m_UndoManager.GetActionCount(); }
    size_t Objects() const { return m_pPage->m_pRoot->m_Children.size(); }
    // Where a view point of the mat is, in inches.
    void Inches(QPoint at, double* x, double* y) const
    {
        m_pWorkspace->GetMatControl()->ViewToDocument(x, y, at.x(), at.y());
    }

    CQV_MivoAppDelegate m_Delegate;
    std::unique_ptr<QV_Application> m_pApp;
    CQV_MivoWorkspaceDialog5* m_pWorkspace = nullptr;
    CQV_MivoPage* m_pPage = nullptr;
    CQVNS_MivoMatNSView* m_pView = nullptr;
};

} // namespace mivora_test
