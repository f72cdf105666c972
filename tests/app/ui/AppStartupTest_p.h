#pragma once
// A test that starts the application in a home folder of its own and puts the
// process-wide lists and settings that start-up makes back afterwards.

#include <QCoreApplication>
#include <QElapsedTimer>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoMatSizeList.h"
#include "app/ui/CQV_MivoAppDelegate.h"
#include "app/ui/CQV_MivoAppSettings.h"
#include "app/ui/Mivo_InstallConfig.h"
#include "platform/QV_Application.h"
#include "tests/app/ui/AppHomeTest_p.h"
#include "tests/support/TestQtApp.h"

namespace mivora_test {

class AppStartupTest : public AppHomeTest {
protected:
    void SetUp() override
    {
        AppHomeTest::SetUp();
        QV_TestQtApp();
        Mivo_ResetInstallConfig();
        Mivo_GetAppSettings().SetDefaults();
    }
    void TearDown() override
    {
        Mivo_ReleaseCutterLists();
        CQV_MivoMatSizeList::Destroy(nullptr);
        // The application's document list outlives a real workspace.
        Mivo_DeleteDataList(nullptr);
        Mivo_ResetInstallConfig();
        Mivo_GetAppSettings().SetDefaults();
        QCoreApplication::removePostedEvents(QCoreApplication::instance());
        AppHomeTest::TearDown();
    }
    // Runs the event loop until the workspace is up, for at most ten seconds.
    static bool WaitUntilRunning(const QV_Application& app)
    {
        QElapsedTimer timer;
        timer.start();
        while (!app.IsWorkspaceRunning() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return app.IsWorkspaceRunning();
    }
};

} // namespace mivora_test
