// The Silhouette and Graphtec cutters sent the whole way: the SVG fixture page read by
// the SVG importer, the workspace's Cut command, the cut window's Cut button, the worker
// behind the progress window, and the bytes a fake GPGL cutter on a pseudo-terminal
// records. The bytes, read back by a decoder written from the dialect and drawn by
// hp2xx, must draw what rsvg-convert draws of the same SVG.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/cutting/CQV_MivoCutter.h"
#include "app/cutting/CQV_MivoCutterList.h"
#include "app/cutting/CQV_MivoCutter_Graphtec.h"
#include "app/cutting/CQV_MivoCutter_Silhouette.h"
#include "app/cutting/CQV_MivoCutter_SilhouetteTwoTool.h"
#include "app/cutting/CQV_MivoCutter_Xyron.h"
#include "app/cutting/CQV_MivoDevice.h"
#include "app/cutting/CQV_MivoSilhouetteCommandBuilder.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/CQV_MivoObjectImporterSvg.h"
#include "app/records/CQV_MivoBladePreset.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/ui/CQV_MivoAppSettings.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "tests/app/ui/CutThroughWindow_p.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/FakeGpglCutter.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/TestWorkspace.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace {

// The shapes of an imported tree, taken out of their folders.
void TakeGpglShapes(CQV_MivoObject* o, std::vector<CQV_MivoObject*>& out)
{
    if (dynamic_cast<CQV_MivoObjectShape*>(o)) {
        out.push_back(o);
        return;
    }
    for (CQV_MivoObject* c : o->m_Children)
        TakeGpglShapes(c, out);
    o->m_Children.clear();
}

struct GpglMember {
    const char* name;
    std::function<CQV_MivoCutter*()> make;
    int64_t model;
    // How the cutter's axes lie on the page's, and where the page's corner lands.
    const char* laying;
    int64_t offsetX, offsetY;
    int64_t units;
    int32_t language;  // the Graphtec's command language; 0 for the Silhouettes
};

class GpglEndToEndTest : public ::testing::TestWithParam<GpglMember> {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        ASSERT_TRUE(m_Line.IsReady());
        CQV_MivoDevice::s_nSleepScale = 0;
        g_nSilhouetteOvercut = 0;
        Mivo_SetCutOffsetX(0);
        Mivo_SetCutOffsetY(0);
        m_bSentWindow = Mivo_GetAppSettings().m_bShowCutDataSentWindow;
        Mivo_GetAppSettings().m_bShowCutDataSentWindow = false;
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        m_pPage = mivora_test::AddCurrentDocument(m_Workspace);
        ASSERT_NE(m_pPage, nullptr);
        CQV_MivoObjectImporterSvg importer;
        const CQV_Path svg(MivoraTestPath("tests/app/ui/data/hpgl_brand_page.svg"));
        std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(
            svg, CQV_MivoObjectImporterSvg::kSvgKeepPosition | CQV_MivoObjectImporterSvg::kSvg96Dpi));
        ASSERT_NE(tree, nullptr);
        std::vector<CQV_MivoObject*> shapes;
        TakeGpglShapes(tree.get(), shapes);
        ASSERT_EQ(shapes.size(), 4u);
        for (CQV_MivoObject* o : shapes) {
            o->SetCutDrawType(1);
            m_pPage->AddObject(o, 0, nullptr);
        }
    }
    void TearDown() override
    {
        if (m_pCutter)
            m_pList->Remove(m_pCutter.get(), false);
        CQV_MivoDevice::s_nSleepScale = 1;
        Mivo_GetAppSettings().m_bShowCutDataSentWindow = m_bSentWindow;
    }
    // A pen with blade offset and overcut 0, placed as drawn, on the fake cutter's line.
    void UseMember(const GpglMember& m)
    {
        m_pCutter.reset(m.make());
        m_pCutter->SetModelIndex(m.model);
        m_pList->Add(m_pCutter.get());
        m_pList->SetCurrent(m_pCutter.get());
        CQV_MivoCutterSettings& s = *m_pCutter->GetSettings();
        s.m_nCommandLanguage = m.language ? m.language : s.m_nCommandLanguage;
        s.m_Tool0.m_nHolder = QV_HOLDER_PEN;
        s.m_Tool0.m_bBladePrompt = false;
        s.m_Tool0.m_dOvercut = 0;
        s.m_Tool0.m_dBladeOffset = 0;
        s.m_Tool0.m_nBladeOffsetIndex = 0;
        s.m_Tool0.m_nOvercutIndex = 0;
        CQV_MivoBladePresetManager* blades = s.GetBladePresetManager();
        for (int64_t i = 0; blades && i < blades->GetStandardCount(); ++i)
            if (blades->GetStandardAt(i)->m_nType == QV_PRESET_DRAW) {
                s.m_Tool0.SetBladePreset(blades->GetStandardAt(i));
                break;
            }
        CQV_MivoCutMaterialPreset* custom = s.GetMaterialPresetManager()->GetCustom(nullptr);
        custom->m_nType = QV_PRESET_DRAW;
        s.m_Tool0.SetMaterialPreset(custom);
        s.m_nCutMode = CQV_MivoCutterSettings::CUTMODE_WYSIWYG;
        s.m_bCutSelection = false;
        s.m_nEnabledConnections |= QV_CONN_SERIAL;
        s.m_nConnectionKind = QV_PORT_SERIAL;
        s.GetPortOfKind(QV_PORT_SERIAL)->strPath = m_Line.Path().c_str();
        s.m_Serial.nFlowControl = 0;
    }
    bool CutThroughTheWindow()
    {
        return mivora_test::CutThroughTheWindow(m_Workspace, [](QWidget* w) {
            auto* cut = w->findChild<QPushButton*>("bCut");
            ASSERT_NE(cut, nullptr);
            cut->click();
        });
    }

    FakeGpglCutter m_Line;
    mivora_test::TestWorkspace m_Workspace;
    CQV_MivoPage* m_pPage = nullptr;
    CQV_MivoCutterList* m_pList = nullptr;
    std::unique_ptr<CQV_MivoCutter> m_pCutter;
    bool m_bSentWindow = true;
};

TEST_P(GpglEndToEndTest, BytesDrawThePageAsTheSvgDoes)
{
    const GpglMember& m = GetParam();
    UseMember(m);
    mivora_test::ScriptedMessageBoxes boxes;
    ASSERT_TRUE(CutThroughTheWindow());
    EXPECT_EQ(boxes.GetCount(), 0u);
    const std::string bytes = m_Line.ReceivedWhenQuiet();
    ASSERT_FALSE(bytes.empty());

    mivora_test::TempDir dir;
    const std::string stream = dir.Write("stream.bin", bytes);
    const std::string script = MivoraTestPath("tests/app/ui/gpgl_stream_check.py");
    const std::string svg = MivoraTestPath("tests/app/ui/data/hpgl_brand_page.svg");
    const std::string command = "/usr/bin/python3 '" + script + "' '" + stream + "' '" + svg + "' '" + dir.path +
                                "' --map=" + m.laying + " --design 1,1 --units " + std::to_string(m.units) +
                                (m.language == 1 ? " --hpgl" : "");
    std::string report;
    ASSERT_EQ(mivora_test::RunAndRead(command, report), 0) << report;
    std::istringstream words(report);
    std::string word;
    std::string best;
    double theirs = 0, ours = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int64_t dx = 0, dy = 0, curves = -1, outlines = 0, decoded = 0;
    double area = 1, hausdorff = 1e9, bounds = 1e9;
    while (words >> word) {
        if (word == "covered")
            words >> theirs >> ours;
        else if (word == "best")
            words >> best;
        else if (word == "extent")
            words >> x0 >> y0 >> x1 >> y1;
        else if (word == "offset")
            words >> dx >> dy;
        else if (word == "curves")
            words >> curves;
        else if (word == "shapes")
            words >> outlines >> decoded >> word >> area >> word >> hausdorff >> word >> bounds;
    }
    // Only the CAMEO 3 sends its curves whole, as Bezier commands.
    if (std::string(m.name) == "SilhouetteCameo3")
        EXPECT_GT(curves, 0) << report;
    else
        EXPECT_EQ(curves, 0) << report;
    // Same shapes, the "F" the right way round, the same size and place.
    EXPECT_GE(theirs, 0.97) << report;
    EXPECT_GE(ours, 0.97) << report;
    EXPECT_EQ(best, m.laying) << report;
    EXPECT_NEAR(x1 - x0, 4.5, 1.0 / static_cast<double>(m.units)) << report;
    EXPECT_NEAR(y1 - y0, 4.5, 1.0 / static_cast<double>(m.units)) << report;
    EXPECT_NEAR(dx, m.offsetX, 1) << report;
    EXPECT_NEAR(dy, m.offsetY, 1) << report;
    // Each of the page's five outlines against its decoded one (shapely): areas within
    // 1%, bounds within a unit, and every point within a unit on each axis, as the
    // truncation to whole units allows.
    EXPECT_EQ(outlines, 5) << report;
    EXPECT_EQ(decoded, 5) << report;
    EXPECT_LE(area, 0.01) << report;
    EXPECT_LE(bounds, 1.0) << report;
    EXPECT_LE(hausdorff, 1.5) << report;
}

// A Silhouette that never answers the status query once hung the cut thread. The cut
// ends within the status wait with the no-answer error in words, and no job is sent.
TEST_P(GpglEndToEndTest, SilentCutterEndsWithTheNoAnswerError)
{
    if (GetParam().language != 0)
        GTEST_SKIP() << "the Graphtec reads no status before a job";
    UseMember(GetParam());
    m_Line.m_bSilent = true;
    mivora_test::ScriptedMessageBoxes boxes;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(CutThroughTheWindow());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A status answer gets three seconds.
    EXPECT_LT(seconds, 3 + 5.0);
    ASSERT_EQ(boxes.GetCount(), 1u);
    CQV_String words;
    words.LoadString(CQV_MivoWorkspaceUI::CutterErrorTextId(MIVO_DEVICE_ERR_NO_REPLY));
    EXPECT_EQ(boxes.GetShown()[0].text, std::string(words.GetString()));
    EXPECT_EQ(m_Line.ReceivedWhenQuiet().find("TB50,0"), std::string::npos);
}

// The layings on the 12-inch mat, page point (x, y) in inches, pairs read y first: the
// Silhouettes' origin is the mat's top left, (X, Y) = (508 x, 508 y), the CAMEO 3's
// curves sent whole; the Portrait's
// cutting-mat option (on by default) moves every point 40 units further in y. The
// Graphtec's origin is the mat's far corner at 1016 units an inch, (X, Y) = (12192 -
// 1016 x, 12192 - 1016 y), in each of its command languages.
INSTANTIATE_TEST_SUITE_P(
    Members, GpglEndToEndTest,
    ::testing::Values(GpglMember{"SilhouetteSd", [] { return new CQV_MivoCutter_Silhouette(); }, 0, "xy", 0, 0, 508, 0},
                      GpglMember{"SilhouetteCameo", [] { return new CQV_MivoCutter_SilhouetteCameo(); }, 1, "xy", 0, 0,
                                 508, 0},
                      GpglMember{"SilhouettePortrait", [] { return new CQV_MivoCutter_SilhouettePortrait(); }, 2, "xy",
                                 0, -40, 508, 0},
                      GpglMember{"SilhouetteCameo3", [] { return new CQV_MivoCutter_SilhouetteCameo3(); }, 0, "xy", 0,
                                 0, 508, 0},
                      GpglMember{"SilhouetteCurio", [] { return new CQV_MivoCutter_SilhouetteCurio(); }, 0, "xy", 0, 0,
                                 508, 0},
                      GpglMember{"GraphtecHpgl", [] { return new CQV_MivoCutter_Graphtec(); }, 5, "-x-y", 12192, 12192,
                                 1016, 1},
                      GpglMember{"GraphtecGpgl", [] { return new CQV_MivoCutter_Graphtec(); }, 5, "-x-y", 12192, 12192,
                                 1016, 3},
                      GpglMember{"GraphtecSilhouetteStyle", [] { return new CQV_MivoCutter_Graphtec(); }, 5, "-x-y",
                                 12192, 12192, 1016, 2}),
    [](const ::testing::TestParamInfo<GpglMember>& info) { return std::string(info.param.name); });

// The Xyron Wishblade is driven as the first Silhouette and lies as it does.
INSTANTIATE_TEST_SUITE_P(
    MembersXyron, GpglEndToEndTest,
    ::testing::Values(GpglMember{"XyronWishblade", [] { return new CQV_MivoCutter_Xyron(); }, 0, "xy", 0, 0, 508, 0}),
    [](const ::testing::TestParamInfo<GpglMember>& info) { return std::string(info.param.name); });

}  // namespace
