#pragma once
// The scene of a send through the cut window: strings loaded, no waits, no offsets,
// no sent-data window, the user's cutter list and a current document whose page holds
// the fixture's shapes. Stop puts the process-wide values back.
#include <gtest/gtest.h>

#include "app/cutting/commands/HPGL_COMMAND_LIST.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto2.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto2Zagg.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/app/ui/PenPageEndToEnd_p.h"
#include "tests/app/ui/TestWorkspace.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace mivora_test {

struct CutScene {
    void Start(CQV_MivoWorkspaceUI& workspace, const char* fixtureSvg)
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        Reset();
        CQV_MivoDevice::s_nSleepScale = 0;
        m_bSentWindow = Mivo_GetAppSettings().m_bShowCutDataSentWindow;
        Mivo_GetAppSettings().m_bShowCutDataSentWindow = false;
        list = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!list)
            list = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        page = AddCurrentDocument(workspace);
        ASSERT_NE(page, nullptr);
        AddFixturePageShapes(*page, fixtureSvg);
    }
    void Stop()
    {
        Reset();
        CQV_MivoDevice::s_nSleepScale = 1;
        Mivo_GetAppSettings().m_bShowCutDataSentWindow = m_bSentWindow;
    }

    CQV_MivoCutterList* list = nullptr;
    CQV_MivoPage* page = nullptr;

private:
    static void Reset()
    {
        Mivo_HpglResetParams();
        Mivo_SetCutOffsetX(0);
        Mivo_SetCutOffsetY(0);
        CQV_MivoDeviceDovrelKarto2::ResetShared();
        CQV_MivoDeviceDovrelKarto2Zagg::ResetShared();
    }
    bool m_bSentWindow = true;
};

}  // namespace mivora_test
