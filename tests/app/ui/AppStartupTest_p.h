#pragma once
// A test that starts the application in a home folder of its own and puts the
// process-wide lists and settings that start-up makes back afterwards.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <iterator>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoMatSizeList.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/document/Mivo_GroupObjects.h"
#include "app/files/project/CQV_MivoProjectPreview.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/operations/CQV_MivoObjectUtilsHooks.h"
#include "app/trace/CQV_TraceBitmap.h"
#include "app/ui/CQV_MivoAppDelegate.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/Mivo_InstallConfig.h"
#include "app/ui/canvas/Mivo_CanvasHooks.h"
#include "app/ui/properties/CQV_MivoThumbnailPainter.h"
#include "platform/QV_Application.h"
#include "tests/app/ui/AppHomeTest_p.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/ui/WaitForEvents.h"

namespace mivora_test {

class AppStartupTest : public AppHomeTest {
protected:
    void SetUp() override
    {
        AppHomeTest::SetUp();
        QV_TestQtApp();
        // Start-up fills the program's folders (the installed one among them, with its
        // patterns and mats) into the process-wide context; a test that follows in the
        // same process must not find this test's folders there.
        const MIVO_APP_CONTEXT* context = Mivo_GetMainAppContext();
        std::copy(std::begin(context->folders), std::end(context->folders), std::begin(m_Folders));
        m_Hooks = {g_MivoNewUndoFormat, g_MivoUndoAutoSave, g_MivoOffsetObject,
                   g_MivoBoolUnion,     g_MivoBoolEraseWithFront, g_MivoConvertTextObject};
        // The hooks of the program's start-up (Mivo_InstallHooks, which these tests
        // do not run) that the started application relies on: edits record undo steps
        // that can be read back, the geometry commands work, a shared project's page
        // picture can be drawn, imported stamps are traced, the main window makes
        // the workspace, and the layers panel paints costly thumbnails on a worker.
        Mivo_RegisterUndoFormat();
        Mivo_InstallGeometryHooks();
        Mivo_InstallProjectPreviewHook();
        Mivo_InstallPngCutTracer();
        Mivo_InstallWorkspaceHooks();
        m_pThumbnailPainterFactory = Mivo_GetThumbnailPainterFactory();
        Mivo_InstallThumbnailPainter();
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
        // Set up installs these; the tests that follow get the ones they had.
        g_MivoNewUndoFormat = m_Hooks.newUndoFormat;
        g_MivoUndoAutoSave = m_Hooks.undoAutoSave;
        g_MivoOffsetObject = m_Hooks.offsetObject;
        g_MivoBoolUnion = m_Hooks.boolUnion;
        g_MivoBoolEraseWithFront = m_Hooks.boolErase;
        g_MivoConvertTextObject = m_Hooks.convertText;
        Mivo_SetThumbnailPainterFactory(m_pThumbnailPainterFactory);
        MIVO_APP_CONTEXT* context = Mivo_GetMainAppContext();
        std::copy(std::begin(m_Folders), std::end(m_Folders), std::begin(context->folders));
        AppHomeTest::TearDown();
    }
    // Runs the event loop until the workspace is up, for at most ten seconds.
    static bool WaitUntilRunning(const QV_Application& app)
    {
        return WaitForEventsUntil([&app] { return app.IsWorkspaceRunning(); }, 10000);
    }

private:
    struct ProcessHooks {
        Mivo_NewUndoFormatFn newUndoFormat;
        Mivo_UndoAutoSaveFn undoAutoSave;
        Mivo_OffsetObjectFn offsetObject;
        Mivo_BoolUnionFn boolUnion;
        Mivo_BoolEraseFn boolErase;
        Mivo_ConvertTextObjectFn convertText;
    } m_Hooks{};
    Mivo_NewThumbnailPainterFn m_pThumbnailPainterFactory = nullptr;
    CQV_Path m_Folders[kMivo_FolderCount];
};

} // namespace mivora_test
