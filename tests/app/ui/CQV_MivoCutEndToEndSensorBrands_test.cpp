// The Foison, KNK, KOALA, DVProto, MyDigiDi and Janome cutters sent the whole way: the
// SVG fixture page read by the SVG importer, the workspace's Cut command, the cut
// window's Cut button, the worker behind the progress window, and the bytes a fake
// cutter on a pseudo-terminal records. The bytes, read back by a converter written from
// the dialects, drawn by hp2xx and measured with shapely, must draw what rsvg-convert
// and svgelements make of the same SVG.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_Foison.h"
#include "app/cutting/models/CQV_MivoCutter_FoisonKoala.h"
#include "app/cutting/models/CQV_MivoCutter_Janome.h"
#include "app/cutting/models/CQV_MivoCutter_Knk.h"
#include "app/cutting/models/CQV_MivoCutter_MyDigiDi.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/commands/HPGL_COMMAND_LIST.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "tests/app/ui/CutThroughWindow_p.h"
#include "tests/app/ui/LongZigzag_p.h"
#include "tests/app/ui/StalledCancel_p.h"
#include "tests/app/ui/ShortSerialWriteWait_p.h"
#include "tests/app/ui/PenPageEndToEnd_p.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/FakeKartoCutter.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace sensor_end_to_end_test {

struct SensorMember {
    const char* name;
    std::function<CQV_MivoCutter*()> make;
    int64_t position;  // in the model list, as the user picks it
    int64_t model;     // the index that selects
    // How the cutter's axes lie on the page's (the converter's names), and where the
    // page's corner lands, in cutter units.
    const char* laying;
    int64_t offsetX, offsetY;
};

class SensorEndToEndTest : public ::testing::TestWithParam<SensorMember> {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        ASSERT_TRUE(m_Line.IsReady());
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
    }
    void TearDown() override
    {
        if (m_pCutter)
            m_pList->Remove(m_pCutter.get(), false);
        CQV_MivoDevice::s_nSleepScale = 1;
        Mivo_HpglResetParams();
        Mivo_GetAppSettings().m_bShowCutDataSentWindow = m_bSentWindow;
    }
    // A pen with blade offset and overcut 0, placed as drawn, on the fake cutter's line.
    void UseMember(const SensorMember& m)
    {
        m_pCutter.reset(m.make());
        m_pCutter->SelectModelAt(m.position);
        ASSERT_EQ(m_pCutter->GetModelIndex(), m.model);
        m_pList->Add(m_pCutter.get());
        m_pList->SetCurrent(m_pCutter.get());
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

    FakeKartoCutter m_Line;
    mivora_test::TestWorkspace m_Workspace;
    CQV_MivoPage* m_pPage = nullptr;
    CQV_MivoCutterList* m_pList = nullptr;
    std::unique_ptr<CQV_MivoCutter> m_pCutter;
    bool m_bSentWindow = true;
};

TEST_P(SensorEndToEndTest, BytesDrawThePageAsTheSvgDoes)
{
    const SensorMember& m = GetParam();
    UseMember(m);
    mivora_test::ScriptedMessageBoxes boxes;
    ASSERT_TRUE(CutThroughTheWindow());
    EXPECT_EQ(boxes.GetCount(), 0u);
    const std::string bytes = m_Line.ReceivedWhenQuiet();
    ASSERT_FALSE(bytes.empty());

    mivora_test::TempDir dir;
    const std::string stream = dir.Write("stream.bin", bytes);
    const std::string command = "/usr/bin/python3 '" + std::string(MivoraTestPath("tests/app/ui/sensor_stream_check.py")) +
                                "' '" + stream + "' '" + MivoraTestPath("tests/app/ui/data/hpgl_brand_page.svg") +
                                "' '" + dir.path + "' --map=" + m.laying + " --design 1,1 --units 1016";
    std::string report;
    ASSERT_EQ(mivora_test::RunAndRead(command, report), 0) << report << "\n" << bytes;
    const mivora_test::StreamReport r(report);
    mivora_test::ExpectDrawsThePage(r, report, m.laying, 1016, m.offsetX, m.offsetY);
    mivora_test::ExpectOutlinesMatch(r, report);
}

// A cutter whose reader stopped mid-job once left the Foison, KNK and KOALA sends
// reporting success. The job ends within the line's write time-out with the write
// error in words.
TEST_P(SensorEndToEndTest, CutterThatStopsReadingEndsWithTheWriteError)
{
    UseMember(GetParam());
    CQV_MivoObjectShape* zigzag = NewLongZigzag();
    m_pPage->AddObject(zigzag, 0, nullptr);
    m_Line.m_nStopReadingAfter = 20 * 1024;
    // The line's write limit, shortened from its ten seconds.
    const mivora_test::ShortSerialWriteWait limit(1500);
    mivora_test::ScriptedMessageBoxes boxes;
    ASSERT_TRUE(CutThroughTheWindow());
    // Counted from the last byte the cutter took: the window and the job before it take
    // longer on a loaded machine.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Line.LastReadAt()).count();
    EXPECT_LT(seconds, limit.Seconds() + 5.0);
    ASSERT_EQ(boxes.GetCount(), 1u);
    CQV_String words;
    words.LoadString(CQV_MivoWorkspaceUI::CutterErrorTextId(20));
    EXPECT_EQ(boxes.GetShown()[0].text, std::string(words.GetString()));
    m_Line.m_nStopReadingAfter = -1;
}

// Cancel on a cutter that stopped reading waited out the line's write time-out, the
// park after it waited it again, and the box told of a lost connection. The worker
// now ends within a second of the click and a bounded park, and says it was cancelled.
TEST_P(SensorEndToEndTest, CancelOnAStalledCutterEndsWithinSecondsAndSaysCancelled)
{
    UseMember(GetParam());
    m_pPage->AddObject(NewLongZigzag(), 0, nullptr);
    mivora_test::ScriptedMessageBoxes boxes;
    const mivora_test::StalledCancel r = mivora_test::CutAndCancelOnceStalled(m_Workspace, m_Line, 20 * 1024);
    mivora_test::ExpectToldCancelledInTime(r, boxes);
}

// The layings on the 12-inch mat, page point (x, y) in inches: every member but the
// Janome has its origin at the mat's far corner with its axes turned, (X, Y) =
// (12192 - 1016 y, 12192 - 1016 x), as the GerCutter does. The Janome's origin is the
// page's own corner with the axes exchanged, (X, Y) = (1016 y, 1016 x), and it writes X
// negated: the text's pairs are (-1016 y, 1016 x).
INSTANTIATE_TEST_SUITE_P(
    Members, SensorEndToEndTest,
    ::testing::Values(
        SensorMember{"FoisonC", [] { return new CQV_MivoCutter_Foison(); }, 0, 0, "-y-x", 12192, 12192},
        SensorMember{"FoisonS", [] { return new CQV_MivoCutter_Foison(); }, 2, 3, "-y-x", 12192, 12192},
        SensorMember{"KnkGrooveE", [] { return new CQV_MivoCutter_Knk(); }, 0, 0, "-y-x", 12192, 12192},
        SensorMember{"KnkMaxxAir", [] { return new CQV_MivoCutter_Knk(); }, 2, 2, "-y-x", 12192, 12192},
        SensorMember{"KnkXl", [] { return new CQV_MivoCutter_Knk(); }, 3, 3, "-y-x", 12192, 12192},
        SensorMember{"KnkZing", [] { return new CQV_MivoCutter_Knk(); }, 4, 4, "-y-x", 12192, 12192},
        SensorMember{"Koala", [] { return new CQV_MivoCutter_FoisonKoala(); }, 0, 0, "-y-x", 12192, 12192},
        SensorMember{"DvProto", [] { return new CQV_MivoCutter_DovrelKoala(); }, 0, 0, "-y-x", 12192, 12192},
        SensorMember{"MyDigiDi", [] { return new CQV_MivoCutter_MyDigiDi(); }, 0, 0, "-y-x", 12192, 12192},
        SensorMember{"Janome", [] { return new CQV_MivoCutter_Janome(); }, 0, 0, "-yx", 0, 0}),
    [](const ::testing::TestParamInfo<SensorMember>& info) { return std::string(info.param.name); });

}  // namespace sensor_end_to_end_test
