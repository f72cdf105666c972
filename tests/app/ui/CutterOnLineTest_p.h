#pragma once
// The running program with the imported shapes and a cutter on a fake cutter's
// pseudo-terminal as the current cutter, set to cut with its blade. The fake is the
// HPGL family's unless told (the GPGL fake answers the Silhouettes' status queries).

#include <gtest/gtest.h>

#include <QApplication>

#include <string>

#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_GccICraft.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "tests/app/ui/CutThroughWindow_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/PenPageEndToEnd_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/FakeGpglCutter.h"
#include "tests/support/FakeKartoCutter.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestPaths.h"

namespace mivora_test {

template <typename Line>
class CutterOnLineTestOn : public RunningAppTest {
protected:
    void SetUp() override
    {
        RunningAppTest::SetUp();
        ASSERT_TRUE(m_Line.IsReady());
        CQV_MivoDevice::s_nSleepScale = 0;
    }
    void TearDown() override
    {
        if (m_pList && m_pCutter)
            m_pList->Remove(m_pCutter, true);
        RunningAppTest::TearDown();
        CQV_MivoDevice::s_nSleepScale = 1;
    }

    // The cutter (a GCC unless told) is owned by the user's cutter list from here; the
    // design is the shapes fixture unless told.
    void StartWithDesignAndCutter(CQV_MivoCutter* cutter = new CQV_MivoCutter_GccICraft(),
                                  const char* design = "tests/app/files/data/svg/shapes.svg")
    {
        StartRunningApp();
        Mivo_GetAppSettings().m_bShowCutDataSentWindow = false;
        ASSERT_TRUE(NewProjectWithImport(*m_pWorkspace, m_Panels, MivoraTestPath(design)));
        QV_SendMainMenuCommand(QV_FourCC("mDsl"));

        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        ASSERT_NE(m_pList, nullptr);
        m_pCutter = cutter;
        m_pList->Add(m_pCutter);
        ASSERT_TRUE(m_pList->SetCurrent(m_pCutter));
        UsePenOnSerialLine(*m_pCutter, m_Line.Path());
        UseStandardBlade(*m_pCutter->GetSettings());
    }

    // Cutter > Cut... with the steps answering its windows; true once every step ran
    // and the send is over.
    bool CutThroughTheMenu(WindowSteps& steps)
    {
        QV_SendMainMenuCommand(QV_FourCC("mCut"));
        const bool done = PumpUntil([&] {
            return steps.AllDone() && !VisibleCutWindow() && !(m_pWorkspace->m_pCutUI && m_pWorkspace->m_pCutUI->IsBusy());
        });
        steps.Stop();
        std::string shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown += " " + w->objectName().toStdString() + " '" + w->windowTitle().toStdString() + "'";
        EXPECT_TRUE(done) << "waiting for: " << steps.Waiting() << "; windows:" << shown << "; sent: " << m_Line.Received();
        return done;
    }

    ScriptedMessageBoxes m_Boxes;
    ScriptedFileDialogs m_Panels;
    Line m_Line;
    CQV_MivoCutterList* m_pList = nullptr;
    CQV_MivoCutter* m_pCutter = nullptr;  // owned by the list
};

using CutterOnLineTest = CutterOnLineTestOn<FakeKartoCutter>;

}  // namespace mivora_test
