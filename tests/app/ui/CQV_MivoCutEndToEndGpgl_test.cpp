// The Silhouette and Graphtec cutters sent the whole way: the SVG fixture page read by
// the SVG importer, the workspace's Cut command, the cut window's Cut button, the worker
// behind the progress window, and the bytes a fake GPGL cutter on a pseudo-terminal
// records. The bytes, read back by a decoder written from the dialect and drawn by
// hp2xx, must draw what rsvg-convert draws of the same SVG.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_Graphtec.h"
#include "app/cutting/models/CQV_MivoCutter_Silhouette.h"
#include "app/cutting/models/CQV_MivoCutter_SilhouetteTwoTool.h"
#include "app/cutting/models/CQV_MivoCutter_Xyron.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/commands/CQV_MivoSilhouetteCommandBuilder.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "app/records/CQV_MivoBladePreset.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "tests/app/ui/CutThroughWindow_p.h"
#include "tests/app/ui/LongZigzag_p.h"
#include "tests/app/ui/PenPageEndToEnd_p.h"
#include "tests/app/ui/StalledCancel_p.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/FakeGpglCutter.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace {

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
        mivora_test::AddFixturePageShapes(*m_pPage, "tests/app/ui/data/hpgl_brand_page.svg");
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
        mivora_test::UsePenOnSerialLine(*m_pCutter, m_Line.Path());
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
    const mivora_test::StreamReport r(report);
    // Only the CAMEO 3 sends its curves whole, as Bezier commands.
    if (std::string(m.name) == "SilhouetteCameo3")
        EXPECT_GT(r.curves, 0) << report;
    else
        EXPECT_EQ(r.curves, 0) << report;
    mivora_test::ExpectDrawsThePage(r, report, m.laying, static_cast<double>(m.units), m.offsetX, m.offsetY);
    mivora_test::ExpectOutlinesMatch(r, report);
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

// Cancel on a cutter that stopped reading mid-job ends within a second and a bounded
// park, and the box says the cut was cancelled, not that the connection was lost.
TEST_P(GpglEndToEndTest, CancelOnAStalledCutterEndsWithinSecondsAndSaysCancelled)
{
    UseMember(GetParam());
    m_pPage->AddObject(NewLongZigzag(), 0, nullptr);
    mivora_test::ScriptedMessageBoxes boxes;
    const mivora_test::StalledCancel r = mivora_test::CutAndCancelOnceStalled(m_Workspace, m_Line, 20 * 1024);
    mivora_test::ExpectToldCancelledInTime(r, boxes);
}

// An unplugged SD, CAMEO or Portrait closed the cut window and said nothing: no window
// was shown for their kind. The cutter-not-found window now says it in words.
TEST_P(GpglEndToEndTest, UnpluggedCutterIsToldInTheNotFoundWindow)
{
    UseMember(GetParam());
    mivora_test::UsePenOnSerialLine(*m_pCutter, "/nonexistent/mivora-unplugged-tty");
    mivora_test::ScriptedMessageBoxes boxes;
    std::string message;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        auto* label = w ? w->findChild<QLabel*>("sMsg") : nullptr;
        auto* ok = w ? w->findChild<QPushButton*>("bOk") : nullptr;
        if (!label || !ok || !message.empty())
            return;
        message = label->text().toStdString();
        QTimer::singleShot(0, ok, [ok] { ok->click(); });
    });
    answer.start();
    ASSERT_TRUE(CutThroughTheWindow());
    answer.stop();
    CQV_String words;
    words.LoadString(3107);
    EXPECT_EQ(message, std::string(words.GetString()));
    EXPECT_EQ(boxes.GetCount(), 0u);
    EXPECT_EQ(m_Line.ReceivedWhenQuiet(), "");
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
