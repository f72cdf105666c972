#pragma once
// The application started for real (offscreen), its main window up and a
// workspace to drive through the main menu.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>

#include <memory>

#include "app/ui/CQV_MivoAppDelegate.h"
#include "tests/support/ui/ExportOptionsAutoOk.h"
#include "tests/support/ui/NewProjectAutoOk.h"
#include "tests/support/ui/WaitForEvents.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "platform/QV_Application.h"
#include "tests/app/ui/AppStartupTest_p.h"

namespace mivora_test {

class RunningAppTest : public AppStartupTest {
protected:
    void StartRunningApp()
    {
        m_pDelegate = std::make_unique<CQV_MivoAppDelegate>();
        m_pApp = std::make_unique<QV_Application>(m_pDelegate.get());
        m_pApp->DidFinishLaunching();
        ASSERT_TRUE(WaitUntilRunning(*m_pApp));
        m_pWorkspace = dynamic_cast<CQV_MivoWorkspaceDialog5*>(m_pDelegate->GetWorkspace());
        ASSERT_NE(m_pWorkspace, nullptr);
        m_pWindow = static_cast<QMainWindow*>(m_pApp->GetMainWindow());
        ASSERT_NE(m_pWindow, nullptr);
    }
    // Quits the running program as the user does (its exit sequence writes the
    // preferences) and starts it again on the same home folder.
    void RestartRunningApp()
    {
        ASSERT_TRUE(m_pWorkspace->RunExitSequence());
        m_pApp.reset();
        m_pDelegate.reset();
        Mivo_GetAppSettings().SetDefaults();
        StartRunningApp();
    }
    void TearDown() override
    {
        m_pApp.reset();
        m_pDelegate.reset();
        AppStartupTest::TearDown();
    }
    // Runs the event loop for at least the time given.
    static void Pump(int ms) { WaitForEvents(ms); }

    std::unique_ptr<CQV_MivoAppDelegate> m_pDelegate;
    std::unique_ptr<QV_Application> m_pApp;
    CQV_MivoWorkspaceDialog5* m_pWorkspace = nullptr;
    QMainWindow* m_pWindow = nullptr;
};

} // namespace mivora_test
