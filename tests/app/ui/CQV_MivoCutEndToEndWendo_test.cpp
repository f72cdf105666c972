// The Hesket Wendo sent the whole way: the model taken from the catalogue, the SVG
// fixture page read by the SVG importer, the workspace's Cut command, the cut window's
// Cut button, the worker behind the progress window, and the frames a fake Wendo on a
// pseudo-terminal records. The frames, decoded by a reader written from the frame
// table (arcs sampled), must draw what rsvg-convert draws of the same SVG, outline by
// outline (shapely).
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/models/CQV_MivoCutterCatalogue.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Hesket.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/commands/HPGL_COMMAND_LIST.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "tests/app/ui/CutThroughWindow_p.h"
#include "tests/app/ui/PenPageEndToEnd_p.h"
#include "tests/app/ui/StalledCancel_p.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/PythonPtyFake.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace {

struct WendoEndToEndCase {
    const char* name;
    int32_t cutDraw;   // 0 by object type, 1 cut all, 2 draw all
    const char* mode;  // the frames' mode the page must come in
};

class WendoEndToEndBase : public ::testing::Test {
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
        StartFake("ok");
    }
    void StartFake(const char* mode, const char* replyDelayMs = "0")
    {
        m_Fake = std::make_unique<mivora_test::PythonPtyFake>(std::vector<std::string>{
            MivoraTestPath("tests/app/cutting/fake_wendo.py"), "serve", m_Dir.path + "/received.bin", mode,
            replyDelayMs});
        ASSERT_TRUE(m_Fake->IsReady());
    }
    // The Wendo of the catalogue, drawing with a pen on the fake's line.
    CQV_MivoCutterSettings_Hesket* UseCatalogueWendo()
    {
        Mivo_AddDefaultCutters(&m_Catalogue);
        m_pCutter = m_Catalogue.FindByKey(CQV_String("hesket"));
        if (!m_pCutter)
            return nullptr;
        m_pList->Add(m_pCutter);
        m_pList->SetCurrent(m_pCutter);
        mivora_test::UsePenOnSerialLine(*m_pCutter, m_Fake->Path());
        return dynamic_cast<CQV_MivoCutterSettings_Hesket*>(m_pCutter->GetSettings());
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
    std::unique_ptr<mivora_test::PythonPtyFake> m_Fake;
    mivora_test::TestWorkspace m_Workspace;
    CQV_MivoPage* m_pPage = nullptr;
    CQV_MivoCutterList m_Catalogue{QV_CUTTER_LIST_CATALOGUE};
    CQV_MivoCutterList* m_pList = nullptr;
    CQV_MivoCutter* m_pCutter = nullptr;  // owned by the catalogue
    bool m_bSentWindow = true;
};

class WendoEndToEndTest : public WendoEndToEndBase, public ::testing::WithParamInterface<WendoEndToEndCase> {};

TEST_P(WendoEndToEndTest, FramesDrawThePageAsTheSvgDoes)
{
    const WendoEndToEndCase& c = GetParam();
    CQV_MivoCutterSettings_Hesket* s = UseCatalogueWendo();
    ASSERT_NE(s, nullptr) << "the catalogue offers the Wendo";
    s->m_nCutDrawMode = c.cutDraw;

    mivora_test::ScriptedMessageBoxes boxes;
    ASSERT_TRUE(CutThroughTheWindow());
    EXPECT_EQ(boxes.GetCount(), 0u) << (boxes.GetCount() ? boxes.GetShown()[0].text : std::string());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    const std::string script = MivoraTestPath("tests/app/ui/wendo_stream_check.py");
    const std::string svg = MivoraTestPath("tests/app/ui/data/hpgl_brand_page.svg");
    const std::string command = "/usr/bin/python3 '" + script + "' '" + m_Dir.path + "/received.bin' '" + svg +
                                "' '" + m_Dir.path + "' --map=-xy --design 1,1 --mode " + c.mode + " 2>&1";
    std::string report;
    ASSERT_EQ(mivora_test::RunAndRead(command, report), 0) << report;
    const mivora_test::StreamReport r(report);
    EXPECT_GT(r.curves, 0) << "the circle goes as arcs: " << report;
    // The Wendo's x runs against the page's x and its y along the page's y, from the
    // page's corner: the page's corner (1, 1) inch is at (-803, 803) steps, and nothing
    // moves the job. The ink check names the laying (a mirror or a turn of the "F"
    // covers far less); hp2xx draws the 6-inch frame 603 pixels high, so lines near the
    // page's foot stand 2 to 3 pixels off its picture, and the exact comparison is the
    // outlines' below.
    EXPECT_EQ(r.best, "-xy") << report;
    EXPECT_GE(r.theirs, 0.97) << report;
    EXPECT_GE(r.ours, 0.95) << report;
    EXPECT_NEAR(r.x1 - r.x0, 4.5, 2.0 / 803.656) << report;
    EXPECT_NEAR(r.y1 - r.y0, 4.5, 2.0 / 803.656) << report;
    EXPECT_NEAR(r.dx, 0, 1) << report;
    EXPECT_NEAR(r.dy, 0, 1) << report;
    mivora_test::ExpectOutlinesMatch(r, report);
}

// The tray's refusal reaches the user in words: an empty tray says to load paper.
TEST_F(WendoEndToEndBase, EmptyTrayIsToldInWords)
{
    StartFake("tray10");
    ASSERT_NE(UseCatalogueWendo(), nullptr);
    mivora_test::ScriptedMessageBoxes boxes;
    ASSERT_TRUE(CutThroughTheWindow());
    ASSERT_EQ(boxes.GetCount(), 1u);
    CQV_String words;
    words.LoadString(CQV_MivoWorkspaceUI::CutterErrorTextId(14));
    EXPECT_EQ(boxes.GetShown()[0].text, std::string(words.GetString()));
    EXPECT_EQ(boxes.GetShown()[0].text, "The paper tray is empty. Load paper and try again.");
}

// The fake's record of what it received, seen as a line: its size, and when it last
// grew (looked at as often as the cancel helper asks).
class WendoReceivedFile {
public:
    explicit WendoReceivedFile(std::string path) : m_strPath(std::move(path)) {}
    std::string Received() const
    {
        std::ifstream in(m_strPath, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.size() != m_nSize) {
            m_nSize = bytes.size();
            m_LastRead = std::chrono::steady_clock::now();
        }
        return bytes;
    }
    std::chrono::steady_clock::time_point LastReadAt() const
    {
        Received();
        return m_LastRead;
    }
    long m_nStopReadingAfter = -1;  // the fake's mode decides when it stalls

private:
    std::string m_strPath;
    mutable size_t m_nSize = 0;
    mutable std::chrono::steady_clock::time_point m_LastRead = std::chrono::steady_clock::now();
};

// A Wendo that acknowledges each frame just inside its one-second reply wait holds a
// job for as long as it has frames. Cancel ends it within a second and a bounded park,
// and the box says the cut was cancelled.
TEST_F(WendoEndToEndBase, CancelOnASlowlyAnsweringWendoEndsWithinSecondsAndSaysCancelled)
{
    StartFake("ok", "700");
    ASSERT_NE(UseCatalogueWendo(), nullptr);
    WendoReceivedFile line(m_Dir.path + "/received.bin");
    mivora_test::ScriptedMessageBoxes boxes;
    // Stalled once the start frames are in and the line has been still a moment.
    const mivora_test::StalledCancel r = mivora_test::CutAndCancelOnceStalled(m_Workspace, line, 40);
    mivora_test::ExpectToldCancelledInTime(r, boxes);
}

INSTANTIATE_TEST_SUITE_P(Modes, WendoEndToEndTest,
                         ::testing::Values(WendoEndToEndCase{"ByObjectType", 0, "draw"},
                                           WendoEndToEndCase{"CutAll", 1, "cut"}),
                         [](const ::testing::TestParamInfo<WendoEndToEndCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
