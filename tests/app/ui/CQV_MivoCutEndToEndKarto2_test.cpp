// The Karto 2 and the Karto 2 ZG sent the whole way through their own drivers: the
// member taken from the catalogue, its mat loaded by the workspace's mat command (on
// the head-move thread), the SVG fixture page cut through the workspace's Cut command
// and the cut window's Cut button to a fake cutter on a pseudo-terminal (Python). The
// bytes, read back by a converter written from the dialects, drawn by hp2xx and
// measured with shapely, must draw what rsvg-convert and svgelements make of the page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/models/CQV_MivoCutterCatalogue.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto2.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto2Zagg.h"
#include "app/cutting/commands/HPGL_COMMAND_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "tests/app/ui/CutThroughWindow_p.h"
#include "tests/app/ui/PenPageEndToEnd_p.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/PythonPtyFake.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace karto2_end_to_end_test {

struct Karto2Run {
    const char* name;
    const char* key;  // of the member in the catalogue
    CQV_MivoCutterSettings::CUTMODE_TYPE mode;
    // How the cutter's axes lie on the page's (the converter's names), and where the
    // page's corner lands, in cutter units.
    const char* laying;
    int64_t offsetX, offsetY;
    const char* loadText;  // what the mat load put on the line
    // The document's orientation (1 turned, which the cut road gives a rotation; 0 not);
    // -1 keeps the fixture's.
    int orientation = -1;
};

std::string Karto2ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Karto2EndToEndTest : public ::testing::TestWithParam<Karto2Run> {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        m_pFake = std::make_unique<mivora_test::PythonPtyFake>(std::vector<std::string>{
            MivoraTestPath("tests/app/ui/fake_karto2_line.py"), Received()});
        ASSERT_TRUE(m_pFake->IsReady());
        CQV_MivoDevice::s_nSleepScale = 0;
        Mivo_HpglResetParams();
        Mivo_SetCutOffsetX(0);
        Mivo_SetCutOffsetY(0);
        CQV_MivoDeviceDovrelKarto2::ResetShared();
        CQV_MivoDeviceDovrelKarto2Zagg::ResetShared();
        m_bSentWindow = Mivo_GetAppSettings().m_bShowCutDataSentWindow;
        Mivo_GetAppSettings().m_bShowCutDataSentWindow = false;
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        Mivo_AddDefaultCutters(&m_Catalogue);
        m_pPage = mivora_test::AddCurrentDocument(m_Workspace);
        ASSERT_NE(m_pPage, nullptr);
        mivora_test::AddFixturePageShapes(*m_pPage, "tests/app/ui/data/hpgl_brand_page.svg");
    }
    void TearDown() override
    {
        if (m_pCutter)
            m_pList->Remove(m_pCutter, false);
        m_Catalogue.Clear(true);
        CQV_MivoDevice::s_nSleepScale = 1;
        Mivo_HpglResetParams();
        CQV_MivoDeviceDovrelKarto2::ResetShared();
        CQV_MivoDeviceDovrelKarto2Zagg::ResetShared();
        Mivo_GetAppSettings().m_bShowCutDataSentWindow = m_bSentWindow;
    }
    std::string Received() const { return m_Dir.path + "/received.bin"; }
    // What the fake has kept once nothing more came for 200 ms.
    std::string ReceivedWhenQuiet() const
    {
        std::string last = Karto2ReadFile(Received());
        for (int i = 0; i < 100; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::string now = Karto2ReadFile(Received());
            if (now == last)
                return now;
            last = now;
        }
        return last;
    }
    // The member from the catalogue, drawing the page with its pen (blade offset and
    // overcut 0) on the fake's line, in the run's cut mode.
    void UseMember(const Karto2Run& run)
    {
        m_pCutter = m_Catalogue.FindByKey(CQV_String(run.key));
        ASSERT_NE(m_pCutter, nullptr) << run.key;
        m_pList->Add(m_pCutter);
        m_pList->SetCurrent(m_pCutter);
        mivora_test::UsePenOnSerialLine(*m_pCutter, m_pFake->Path());
        m_pCutter->GetSettings()->m_nCutMode = run.mode;
        if (run.orientation >= 0)
            m_Workspace.GetCurrentData()->m_Orientation = run.orientation;
    }
    bool CutThroughTheWindow()
    {
        return mivora_test::CutThroughTheWindow(m_Workspace, [](QWidget* w) {
            auto* cut = w->findChild<QPushButton*>("bCut");
            ASSERT_NE(cut, nullptr);
            cut->click();
        });
    }
    bool MatLoaded() const
    {
        return std::string(GetParam().key) == "karto2" ? CQV_MivoDeviceDovrelKarto2::GetShared().matLoaded
                                                        : CQV_MivoDeviceDovrelKarto2Zagg::GetShared().matLoaded;
    }

    mivora_test::TempDir m_Dir;
    std::unique_ptr<mivora_test::PythonPtyFake> m_pFake;
    mivora_test::TestWorkspace m_Workspace;
    CQV_MivoPage* m_pPage = nullptr;
    CQV_MivoCutterList* m_pList = nullptr;
    CQV_MivoCutterList m_Catalogue{50};
    CQV_MivoCutter* m_pCutter = nullptr;  // owned by the catalogue
    bool m_bSentWindow = true;
};

TEST_P(Karto2EndToEndTest, MatLoadedThenTheBytesDrawThePageAsTheSvgDoes)
{
    const Karto2Run& run = GetParam();
    UseMember(run);
    mivora_test::ScriptedMessageBoxes boxes;
    // The workspace's mat command, on the head-move thread behind its window.
    EXPECT_EQ(m_Workspace.LoadMat(1), 1);
    EXPECT_FALSE(m_Workspace.IsMatMoveBusy());
    EXPECT_TRUE(MatLoaded());
    const std::string loaded = ReceivedWhenQuiet();
    EXPECT_EQ(loaded, run.loadText);

    ASSERT_TRUE(CutThroughTheWindow());
    EXPECT_EQ(boxes.GetCount(), 0u);
    const std::string all = ReceivedWhenQuiet();
    ASSERT_GT(all.size(), loaded.size());
    const std::string bytes = all.substr(loaded.size());

    mivora_test::TempDir dir;
    const std::string stream = dir.Write("stream.bin", bytes);
    const std::string command = "/usr/bin/python3 '" + std::string(MivoraTestPath("tests/app/ui/karto2_stream_check.py")) +
                                "' '" + stream + "' '" + MivoraTestPath("tests/app/ui/data/hpgl_brand_page.svg") +
                                "' '" + dir.path + "' --map=" + run.laying + " --design 1,1 --units 1016";
    std::string report;
    ASSERT_EQ(mivora_test::RunAndRead(command, report), 0) << report << "\n" << bytes;
    const mivora_test::StreamReport r(report);
    mivora_test::ExpectDrawsThePage(r, report, run.laying, 1016, run.offsetX, run.offsetY);
    mivora_test::ExpectOutlinesMatch(r, report);
}

constexpr const char* kKarto2Load = ";:H A L0 ECN U P1;US8;US5;PU1344,0;US6;PU2368,0;PU320,0;!PG;";
constexpr const char* kZaggLoad = ";:H A L0 ECN U PU-320,13312; !PG;";

// The layings, page point (x, y) in inches, on the cut road's turned area, where the
// Karto 2's model exchanges the axes: the driver's point is (1016 y, 1016 x) plus its
// placement. "wysiwyg" adds the blade origin (box, boy) = (0, 812) of the model's
// defaults: (X, Y) = (1016 y, 1016 x + 812). "origin" puts the job's corner on O, which
// the window's switch to "origin" set to the head standing at (box, boy): the page's
// corner (1, 1) lands on (0, 812). "center" puts the job's centre (3.25, 3.25) on C, the
// head less the laser offset after the window's switch to "center", again (0, 812). The
// converter names these "yx", and the offsets follow from where the design's corner
// lies. The ZG has the KOALA family's laying, (12192 - 1016 y, 12192 - 1016 x), less the
// mat origin (12103, 12288) of the 12-inch mat, in every cut mode: its pen moves add no
// placement.
INSTANTIATE_TEST_SUITE_P(
    Runs, Karto2EndToEndTest,
    ::testing::Values(
        Karto2Run{"Karto2Wysiwyg", "karto2", CQV_MivoCutterSettings::CUTMODE_WYSIWYG, "yx", -812, 0, kKarto2Load},
        Karto2Run{"Karto2Origin", "karto2", CQV_MivoCutterSettings::CUTMODE_ORIGIN, "yx", 1016 - 812, 1016,
                  kKarto2Load},
        Karto2Run{"Karto2Center", "karto2", CQV_MivoCutterSettings::CUTMODE_CENTER, "yx", 3302 - 812, 3302,
                  kKarto2Load},
        // Without the rotation the model turns y over the 12-inch mat: (X, Y) = (1016 x,
        // 12192 - 1016 y + 812); "origin" puts the corner (1016, 12192 - 1016) on (0, 812).
        Karto2Run{"Karto2WysiwygUnrotated", "karto2", CQV_MivoCutterSettings::CUTMODE_WYSIWYG, "x-y", 0,
                  12192 + 812, kKarto2Load, 0},
        Karto2Run{"Karto2OriginUnrotated", "karto2", CQV_MivoCutterSettings::CUTMODE_ORIGIN, "x-y", 1016,
                  1016 + 812, kKarto2Load, 0},
        Karto2Run{"ZaggWysiwyg", "karto2 ZG", CQV_MivoCutterSettings::CUTMODE_WYSIWYG, "-y-x", 12192 - 12288,
                  12192 - 12103, kZaggLoad},
        Karto2Run{"ZaggOrigin", "karto2 ZG", CQV_MivoCutterSettings::CUTMODE_ORIGIN, "-y-x", 12192 - 12288,
                  12192 - 12103, kZaggLoad},
        Karto2Run{"ZaggCenter", "karto2 ZG", CQV_MivoCutterSettings::CUTMODE_CENTER, "-y-x", 12192 - 12288,
                  12192 - 12103, kZaggLoad}),
    [](const ::testing::TestParamInfo<Karto2Run>& info) { return std::string(info.param.name); });

}  // namespace karto2_end_to_end_test
