// A cutter described by a plug-in, sent the whole way: the description read from a
// private plug-in folder into the catalogue, the SVG fixture page read by the SVG
// importer, the workspace's Cut command, the cut window's Cut button, the worker behind
// the progress window, and the calls the stand-in plug-in library logs. The calls, with
// the origin corner's mirror undone, must draw what rsvg-convert draws of the same SVG,
// outline by outline (shapely).
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_CutPlugin.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/commands/HPGL_COMMAND_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "tests/app/ui/CutThroughWindow_p.h"
#include "tests/app/ui/PenPageEndToEnd_p.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace {

struct CutPluginEndToEndCase {
    const char* name;
    const char* origin;
    int corner;
};

class CutPluginEndToEndTest : public ::testing::TestWithParam<CutPluginEndToEndCase> {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        CQV_MivoDevice::s_nSleepScale = 0;
        Mivo_HpglResetParams();
        Mivo_SetCutOffsetX(0);
        Mivo_SetCutOffsetY(0);
        m_bSentWindow = Mivo_GetAppSettings().m_bShowCutDataSentWindow;
        Mivo_GetAppSettings().m_bShowCutDataSentWindow = false;
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        m_pPage = mivora_test::AddCurrentDocument(m_Workspace);
        ASSERT_NE(m_pPage, nullptr);
        mivora_test::AddFixturePageShapes(*m_pPage, "tests/app/ui/data/hpgl_brand_page.svg");
        namespace fs = std::filesystem;
        m_Plugins = m_Dir.path + "/CutPlugins";
        fs::create_directory(m_Plugins);
        fs::permissions(m_Plugins, fs::perms::owner_all);
        fs::copy_file(MIVORA_CUTPLUGIN_TEST_LIBRARY, m_Plugins + "/libtestplug.so");
        fs::permissions(m_Plugins + "/libtestplug.so", fs::perms::owner_all);
    }
    // The plug-in cutter of the catalogue, drawing with a pen.
    CQV_MivoCutter* UseCatalogueCutPlugin(const char* origin)
    {
        std::ofstream(m_Plugins + "/testplug.xml")
            << "<?xml version=\"1.0\"?>\n<mivo_cut_plugin name=\"Testplug\" model=\"T1\" origin=\"" << origin
            << "\" dll=\"libtestplug.so\"><connection type=\"usb\"/></mivo_cut_plugin>\n";
        Mivo_AddCutPluginCutters(&m_Catalogue, CQV_Path(m_Plugins.c_str()));
        m_pCutter = m_Catalogue.FindByKey(CQV_String("Testplug"));
        if (!m_pCutter)
            return nullptr;
        m_pList->Add(m_pCutter);
        m_pList->SetCurrent(m_pCutter);
        mivora_test::UsePenOnSerialLine(*m_pCutter, "/nonexistent");
        return m_pCutter;
    }
    bool CutThroughTheWindow()
    {
        return mivora_test::CutThroughTheWindow(m_Workspace, [](QWidget* w) {
            auto* cut = w->findChild<QPushButton*>("bCut");
            ASSERT_NE(cut, nullptr);
            cut->click();
        });
    }
    void TearDown() override
    {
        if (m_pCutter)
            m_pList->Remove(m_pCutter, false);
        m_Catalogue.Clear(true);
        CQV_MivoDevice::s_nSleepScale = 1;
        Mivo_HpglResetParams();
        Mivo_GetAppSettings().m_bShowCutDataSentWindow = m_bSentWindow;
    }

    mivora_test::TempDir m_Dir;
    std::string m_Plugins;
    mivora_test::TestWorkspace m_Workspace;
    CQV_MivoPage* m_pPage = nullptr;
    CQV_MivoCutterList m_Catalogue{QV_CUTTER_LIST_CATALOGUE};
    CQV_MivoCutterList* m_pList = nullptr;
    CQV_MivoCutter* m_pCutter = nullptr;  // owned by the catalogue
    bool m_bSentWindow = true;
};

TEST_P(CutPluginEndToEndTest, LoggedCallsDrawThePageAsTheSvgDoes)
{
    const CutPluginEndToEndCase& c = GetParam();
    CQV_MivoCutter* cutter = UseCatalogueCutPlugin(c.origin);
    ASSERT_NE(cutter, nullptr) << "the catalogue offers the plug-in cutter";
    ASSERT_EQ(cutter->GetOriginCorner(), c.corner);

    mivora_test::ScriptedMessageBoxes boxes;
    ASSERT_TRUE(CutThroughTheWindow());
    EXPECT_EQ(boxes.GetCount(), 0u) << (boxes.GetCount() ? boxes.GetShown()[0].text : std::string());

    double matW = 0, matH = 0;
    m_Workspace.GetCurrentData()->GetMatSize(&matW, &matH);
    const std::string script = MivoraTestPath("tests/app/ui/cutplugin_stream_check.py");
    const std::string svg = MivoraTestPath("tests/app/ui/data/hpgl_brand_page.svg");
    const std::string command = "/usr/bin/python3 '" + script + "' '" + m_Plugins + "/calls.log' '" + svg + "' '" +
                                m_Dir.path + "' --map=xy --design 1,1 --corner " + std::to_string(c.corner) +
                                " --mat " + std::to_string(matW) + "," + std::to_string(matH) + " 2>&1";
    std::string report;
    ASSERT_EQ(mivora_test::RunAndRead(command, report), 0) << report;
    const mivora_test::StreamReport r(report);
    EXPECT_GT(r.curves, 0) << "the circle goes as curves: " << report;
    // Once the corner's mirror is undone the page lies as drawn: the plug-in's x along the
    // page's x, its y along the page's y, the design where the page has it.
    mivora_test::ExpectDrawsThePage(r, report, "xy", 404.0, 0, 0);
    mivora_test::ExpectOutlinesMatch(r, report);
}

INSTANTIATE_TEST_SUITE_P(Corners, CutPluginEndToEndTest,
                         ::testing::Values(CutPluginEndToEndCase{"TopLeft", "TL", 0},
                                           CutPluginEndToEndCase{"BottomRight", "BR", 3}),
                         [](const ::testing::TestParamInfo<CutPluginEndToEndCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
