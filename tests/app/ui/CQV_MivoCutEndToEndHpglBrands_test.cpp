// The HPGL-family cutters sent the whole way: the SVG fixture page read by the SVG
// importer, the workspace's Cut command, the cut window's Cut button, the worker behind
// the progress window, and the bytes a fake cutter on a pseudo-terminal records. The
// bytes, read back by a converter written from the dialects and drawn by hp2xx, must
// draw what rsvg-convert draws of the same SVG.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_BossKut.h"
#include "app/cutting/models/CQV_MivoCutter_PlotterGeneric.h"
#include "app/cutting/models/CQV_MivoCutter_SilverBullet.h"
#include "app/cutting/models/CQV_MivoCutter_Gcc.h"
#include "app/cutting/models/CQV_MivoCutter_Katana.h"
#include "app/cutting/models/CQV_MivoCutter_Redsail.h"
#include "app/cutting/models/CQV_MivoCutter_Roland.h"
#include "app/cutting/models/CQV_MivoCutter_Asc365.h"
#include "app/cutting/models/CQV_MivoCutter_GerCutter.h"
#include "app/cutting/models/CQV_MivoCutter_MasterVinylCutter.h"
#include "app/cutting/models/CQV_MivoCutter_KnkForce.h"
#include "app/cutting/models/CQV_MivoCutter_Pazzles.h"
#include "app/cutting/models/CQV_MivoCutter_PazzlesMighty.h"
#include "app/cutting/models/CQV_MivoCutter_Rabbit.h"
#include "app/cutting/models/CQV_MivoCutter_Ramtin.h"
#include "app/cutting/models/CQV_MivoCutter_Rheinstern.h"
#include "app/cutting/models/CQV_MivoCutter_Seiki.h"
#include "app/cutting/models/CQV_MivoCutter_VinylExpress.h"
#include "app/cutting/models/CQV_MivoCutter_BlackCat.h"
#include "app/cutting/models/CQV_MivoCutter_GccICraft.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/commands/HPGL_COMMAND_LIST.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "app/records/CQV_MivoBladePreset.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "tests/app/ui/CutThroughWindow_p.h"
#include "tests/app/ui/PenPageEndToEnd_p.h"
#include "tests/app/ui/LongZigzag_p.h"
#include "tests/app/ui/StalledCancel_p.h"
#include "tests/app/ui/ShortSerialWriteWait_p.h"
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

namespace {

struct Member {
    const char* name;
    std::function<CQV_MivoCutter*()> make;
    int64_t model;
    // How the cutter's axes lie on the page's (the converter's names), from the
    // member's origin corner; and where the page's corner lands, in cutter units.
    const char* laying;
    bool swap;  // y written first
    int64_t offsetX, offsetY;
    int64_t units = 1016;  // cutter units an inch
    // The model chosen by its text, for a member whose index cannot be set.
    const char* modelText = nullptr;
    // A blade on cut lines instead of the pen, for a model whose record has no pen preset.
    bool blade = false;
    // The dialect's converter to plain HP-GL, for a form the check does not read.
    const char* form = nullptr;
    // The pen's page sent with the holder mode "Blade, always cut", as a user with a pen
    // draws on a model whose record offers no pen.
    bool alwaysCut = false;
};

class HpglBrandEndToEndTest : public ::testing::TestWithParam<Member> {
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
    void UseMember(const Member& m)
    {
        m_pCutter.reset(m.make());
        m_pCutter->SetModelIndex(m.model);
        if (m.modelText) {
            ASSERT_TRUE(m_pCutter->SelectModel(CQV_String(m.modelText)));
        }
        ASSERT_EQ(m_pCutter->GetModelIndex(), m.model);
        m_pList->Add(m_pCutter.get());
        m_pList->SetCurrent(m_pCutter.get());
        mivora_test::UsePenOnSerialLine(*m_pCutter, m_Line.Path());
        if (m.blade) {
            CQV_MivoCutterSettings& s = *m_pCutter->GetSettings();
            CQV_MivoCutMaterialPreset* custom = s.GetMaterialPresetManager()->GetCustom(nullptr);
            custom->m_nType = QV_PRESET_CUT;
            s.m_Tool0.m_nHolder = QV_HOLDER_BLADE;
            for (CQV_MivoObject* o : m_pPage->m_pRoot->m_Children)
                o->SetCutDrawType(0);
            s.m_Tool0.SetMaterialPreset(custom);
        }
        if (m.alwaysCut)
            m_pCutter->GetSettings()->m_Tool0.m_bForceCutDraw = true;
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

TEST_P(HpglBrandEndToEndTest, BytesDrawThePageAsTheSvgDoes)
{
    const Member& m = GetParam();
    UseMember(m);
    mivora_test::ScriptedMessageBoxes boxes;
    ASSERT_TRUE(CutThroughTheWindow());
    EXPECT_EQ(boxes.GetCount(), 0u) << (boxes.GetCount() ? boxes.GetShown()[0].text : std::string());
    const std::string bytes = m_Line.ReceivedWhenQuiet();
    // A pen-down: "PD" in HPGL, a "D" word in the chained and DMPL forms, a "D" command.
    // (Packet forms are checked once converted.)
    ASSERT_TRUE(m.form || bytes.find("PD") != std::string::npos || bytes.find(" D") != std::string::npos ||
                bytes.find(";D") != std::string::npos)
        << bytes;

    mivora_test::TempDir dir;
    std::string stream = dir.Write("stream.bin", bytes);
    if (m.form) {
        const std::string converter = MivoraTestPath("tests/app/ui/knk_pazzles_stream_to_hpgl.py");
        std::string said;
        ASSERT_EQ(mivora_test::RunAndRead("/usr/bin/python3 '" + converter + "' " + m.form + " '" + stream + "' '" +
                                              dir.path + "/stream.hpgl' 2>&1",
                                          said),
                  0)
            << said;
        stream = dir.path + "/stream.hpgl";
    }
    const std::string script = MivoraTestPath("tests/app/ui/hpgl_brand_stream_check.py");
    const std::string svg = MivoraTestPath("tests/app/ui/data/hpgl_brand_page.svg");
    const std::string command = "/usr/bin/python3 '" + script + "' '" + stream + "' '" + svg + "' '" + dir.path +
                                "' --map=" + m.laying + " --design 1,1 --units " + std::to_string(m.units) +
                                (m.swap ? " --swap" : "");
    std::string report;
    ASSERT_EQ(mivora_test::RunAndRead(command, report), 0) << report;
    const mivora_test::StreamReport r(report);
    mivora_test::ExpectDrawsThePage(r, report, m.laying, static_cast<double>(m.units), m.offsetX, m.offsetY);
}

// A cutter whose reader stopped mid-job once left the HPGL brands' sends reporting
// success. The job ends within the line's write time-out with the write error in words.
TEST_P(HpglBrandEndToEndTest, CutterThatStopsReadingEndsWithTheWriteError)
{
    UseMember(GetParam());
    CQV_MivoObjectShape* zigzag = NewLongZigzag();
    if (GetParam().blade)
        zigzag->SetCutDrawType(0);
    m_pPage->AddObject(zigzag, 0, nullptr);
    m_Line.m_nStopReadingAfter = 20 * 1024;
    // The line's write limit, shortened from its ten seconds.
    const mivora_test::ShortSerialWriteWait limit(1500);
    mivora_test::ScriptedMessageBoxes boxes;
    ASSERT_TRUE(CutThroughTheWindow());
    // Counted from the last byte the cutter took: no longer than the limit and room for
    // a loaded machine, far below a hang.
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
TEST_P(HpglBrandEndToEndTest, CancelOnAStalledCutterEndsWithinSecondsAndSaysCancelled)
{
    UseMember(GetParam());
    CQV_MivoObjectShape* zigzag = NewLongZigzag();
    if (GetParam().blade)
        zigzag->SetCutDrawType(0);
    m_pPage->AddObject(zigzag, 0, nullptr);
    mivora_test::ScriptedMessageBoxes boxes;
    const mivora_test::StalledCancel r = mivora_test::CutAndCancelOnceStalled(m_Workspace, m_Line, 20 * 1024);
    mivora_test::ExpectToldCancelledInTime(r, boxes);
}

// The layings on the 12-inch mat (1016 units an inch, page point (x, y) in inches):
// the GCC's origin is the mat's far corner with its axes turned, (X, Y) = (12192 - 1016 y,
// 12192 - 1016 x); the Roland's bottom left, (1016 x, 12192 - 1016 y); the STIKA's top
// left, (1016 x, 1016 y), written y first. The Silver Bullet, the Gazelle (1000 units an
// inch) and the generic plotter lie as the Redsail does.
INSTANTIATE_TEST_SUITE_P(
    Members, HpglBrandEndToEndTest,
    ::testing::Values(Member{"SilverBulletProfessional", [] { return new CQV_MivoCutter_SilverBullet(); }, 0, "-y-x",
                             false, 12192, 12192},
                      Member{"SilverBulletPlatinumPro", [] { return new CQV_MivoCutter_SilverBullet(); }, 1, "-y-x",
                             false, 12192, 12192},
                      Member{"BossKutGazelle", [] { return new CQV_MivoCutter_BossKut(); }, 0, "-y-x", false, 12000,
                             12000, 1000},
                      Member{"PlotterGenericHpgl", [] { return new CQV_MivoCutter_PlotterGeneric(); }, 0, "-y-x", false,
                             12192, 12192, 1016, "HPGL"},
                      Member{"PlotterGenericDmpl", [] { return new CQV_MivoCutter_PlotterGeneric(); }, 1, "-y-x", false,
                             12192, 12192, 1016, "DMPL"},
                      Member{"Gcc", [] { return new CQV_MivoCutter_Gcc(); }, 2, "-y-x", false, 12192, 12192},
                      Member{"RolandCx", [] { return new CQV_MivoCutter_Roland(); }, 0, "x-y", false, 0, 12192},
                      Member{"RolandStika", [] { return new CQV_MivoCutter_Roland(); }, 4, "xy", true, 0, 0},
                      Member{"Redsail", [] { return new CQV_MivoCutter_Redsail(); }, 0, "-y-x", false, 12192, 12192},
                      Member{"Katana", [] { return new CQV_MivoCutter_Katana(); }, 0, "-y-x", false, 12192, 12192},
                      // The brands of the HPGL frame and those with a send loop of their own, all
                      // with their origin at the far corner; the Rheinstern counts 1000 an inch.
                      Member{"GerCutter", [] { return new CQV_MivoCutter_GerCutter(); }, 0, "-y-x", false, 12192,
                             12192},
                      Member{"Rabbit", [] { return new CQV_MivoCutter_Rabbit(); }, 1, "-y-x", false, 12192, 12192},
                      Member{"Asc365", [] { return new CQV_MivoCutter_Asc365(); }, 0, "-y-x", false, 12192, 12192},
                      Member{"VinylExpressLynx", [] { return new CQV_MivoCutter_VinylExpress(); }, 0, "-y-x", false,
                             12192, 12192},
                      Member{"VinylExpressQ", [] { return new CQV_MivoCutter_VinylExpress(); }, 1, "-y-x", false,
                             12192, 12192},
                      Member{"Seiki", [] { return new CQV_MivoCutter_Seiki(); }, 0, "-y-x", false, 12192, 12192},
                      Member{"Ramtin", [] { return new CQV_MivoCutter_Ramtin(); }, 0, "-y-x", false, 12192, 12192},
                      Member{"MasterVinylCutter", [] { return new CQV_MivoCutter_MasterVinylCutter(); }, 0, "-y-x",
                             false, 12192, 12192},
                      Member{"Rheinstern", [] { return new CQV_MivoCutter_Rheinstern(); }, 0, "-y-x", false, 12000,
                             12000, 1000}),
    [](const ::testing::TestParamInfo<Member>& info) { return std::string(info.param.name); });

// The Black Cat models lie as the Redsail does (the Cougar Pro, whose record offers no
// pen preset, cuts the page's lines with a blade, and draws the pen's page with the
// holder mode "Blade, always cut"); the i-Craft, turned as the cut window
// sends it, takes the page's axes exchanged, (X, Y) = (1016 y, 1016 x).
INSTANTIATE_TEST_SUITE_P(
    MembersBlackCatICraft, HpglBrandEndToEndTest,
    ::testing::Values(Member{"BlackCatCougar", [] { return new CQV_MivoCutter_BlackCat(); }, 0, "-y-x", false, 12192,
                             12192},
                      Member{"BlackCatLynx", [] { return new CQV_MivoCutter_BlackCat(); }, 1, "-y-x", false, 12192,
                             12192},
                      Member{"BlackCatCougarPlus", [] { return new CQV_MivoCutter_BlackCat(); }, 2, "-y-x", false,
                             12192, 12192},
                      Member{"BlackCatCougarPro", [] { return new CQV_MivoCutter_BlackCat(); }, 3, "-y-x", false,
                             12192, 12192, 1016, nullptr, true},
                      Member{"BlackCatCougarProPenAlwaysCut", [] { return new CQV_MivoCutter_BlackCat(); }, 3, "-y-x",
                             false, 12192, 12192, 1016, nullptr, false, nullptr, true},
                      Member{"GccICraft", [] { return new CQV_MivoCutter_GccICraft(); }, 23, "yx", false, 0, 0}),
    [](const ::testing::TestParamInfo<Member>& info) { return std::string(info.param.name); });

// The Pazzles Mighty writes each pen move on its own, its origin at the far corner. The
// Inspiration and the Vue send packets, their x mirrored across the 12-inch mat at 1595
// (the Vue 1596) units an inch; the KNK Force turns both axes about the mat's far corner.
INSTANTIATE_TEST_SUITE_P(
    PazzlesMembers, HpglBrandEndToEndTest,
    ::testing::Values(Member{"PazzlesMighty", [] { return new CQV_MivoCutter_PazzlesMighty(); }, 0, "-y-x", false,
                             12192, 12192},
                      Member{"Pazzles", [] { return new CQV_MivoCutter_Pazzles(); }, 0, "-xy", false, 19140, 0, 1595,
                             nullptr, false, "pazzles"},
                      Member{"PazzlesVue", [] { return new CQV_MivoCutter_PazzlesVue(); }, 0, "-xy", false, 19152, 0,
                             1596, nullptr, false, "pazzlesvue"},
                      Member{"KnkForce", [] { return new CQV_MivoCutter_KnkForce(); }, 0, "-x-y", false, 12192, 12192,
                             1016, nullptr, false, "knkforce"}),
    [](const ::testing::TestParamInfo<Member>& info) { return std::string(info.param.name); });

}  // namespace
