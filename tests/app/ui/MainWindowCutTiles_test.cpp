// Cutting in tiles with the running program: a design larger than the mat both ways,
// laid out in four tiles with an overlap, cut through Cutter > Cut... to a shipped
// model on a fake cutter, in every cut mode. What each tile's job puts on the wire is
// moved back and compared by shapely with the design clipped to the tile; together the
// tiles give the whole design.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/cutting/models/CQV_MivoCutter_BlackCat.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/CQV_MivoTilingData.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "tests/app/ui/CutThroughWindow_p.h"
#include "tests/app/ui/CutterOnLineTest_p.h"
#include "tests/support/PythonCaseCheck.h"

using mivora_test::PumpUntil;
using mivora_test::VisibleCutWindow;
using mivora_test::WindowSteps;

namespace main_window_cut_tiles {

// 20 x 16 in: a frame near the border, a 48-gon across the middle of the four tiles, a
// triangle in the bottom-right tile and a zigzag line over the top.
std::string BigDesignSvg()
{
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20in\" height=\"16in\" viewBox=\"0 0 1920 1536\">\n"
      << "<rect x=\"48\" y=\"48\" width=\"1824\" height=\"1440\" fill=\"none\" stroke=\"#000\"/>\n"
      << "<polygon fill=\"none\" stroke=\"#000\" points=\"";
    for (int i = 0; i < 48; ++i) {
        const double a = 6.283185307179586 * i / 48;
        s << (960 + 300 * std::cos(a)) << "," << (768 + 300 * std::sin(a)) << " ";
    }
    s << "\"/>\n<polygon fill=\"none\" stroke=\"#000\" points=\"1300,1000 1700,1100 1500,1400\"/>\n"
      << "<polyline fill=\"none\" stroke=\"#000\" points=\"150,150 500,400 900,150 1300,400 1700,150\"/>\n</svg>\n";
    return s.str();
}

// The HP-GL pen moves of one stream as polylines in the cutter's units.
std::vector<std::vector<std::pair<long, long>>> PenDownLines(const std::string& bytes)
{
    std::vector<std::vector<std::pair<long, long>>> lines;
    std::pair<long, long> at{0, 0};
    bool down = false;
    // HP-GL's PU and PD, or the U and D of the dialect some models speak.
    const std::regex command("(?:^|;)(PU|PD|U|D)([-0-9,]*)(?=;)");
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), command); it != std::sregex_iterator(); ++it) {
        const bool pd = (*it)[1].str() == "PD" || (*it)[1].str() == "D";
        std::vector<long> n;
        std::stringstream list((*it)[2].str());
        for (std::string v; std::getline(list, v, ',');)
            if (!v.empty())
                n.push_back(std::stol(v));
        if (!pd)
            down = false;
        for (size_t i = 0; i + 1 < n.size(); i += 2) {
            if (pd) {
                if (!down) {
                    lines.push_back({at});
                    down = true;
                }
                lines.back().push_back({n[i], n[i + 1]});
            }
            at = {n[i], n[i + 1]};
        }
    }
    return lines;
}

struct TileModel {
    const char* name;
    CQV_MivoCutter* (*make)();
};

class MainWindowCutTiles : public mivora_test::CutterOnLineTest, public ::testing::WithParamInterface<TileModel> {
protected:
    std::vector<std::string> m_Chunks;  // what the line took before each job window, and after the last
    // The page's design in four tiles, 2 x 2, a quarter inch of overlap both ways.
    void LayOutTiles()
    {
        CQV_MivoPage* page = m_pWorkspace->GetCurrentPage();
        ASSERT_NE(page, nullptr);
        CQV_MivoTilingData& t = page->m_Tiles;
        t.FitToPage(page);
        t.SetColumns(2);
        t.SetRows(2);
        t.SetOverlapX(0.25);
        t.SetOverlapXOn(true);
        t.SetOverlapY(0.25);
        t.SetOverlapYOn(true);
        ASSERT_EQ(t.m_Tiles.size(), 4u);
    }

    // Cut... with the Tiles tab's option on; every tile's job window is answered Cut.
    // The streams of the jobs, one per tile, in order.
    std::vector<std::string> CutInTiles(int modeIndex, int* modeCount)
    {
        // Each tile's job asks first in its own window: what came before it is the
        // job before.
        std::vector<std::string> chunks;
        QTimer jobs;
        jobs.setInterval(20);
        QObject::connect(&jobs, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* cut = w->isVisible() && w->findChild<QPushButton*>("bSkp") ? w->findChild<QPushButton*>("bCut") : nullptr;
                if (!cut || w->findChild<QTabWidget*>("tbCt") || w->property("answered").toBool())
                    continue;
                w->setProperty("answered", true);
                chunks.push_back(m_Line.ReceivedWhenQuiet());
                m_Line.ClearReceived();
                QTimer::singleShot(0, cut, [cut] { cut->click(); });
                return;
            }
        });
        jobs.start();
        WindowSteps steps;
        steps.Add("cut window", VisibleCutWindow, [&](QWidget* w) {
            mivora_test::ShowTilesTabWithTilesOn(w);
            // The cut mode as the user picks it in the General pane.
            auto* mode = w->findChild<QComboBox*>("mCmd");
            ASSERT_NE(mode, nullptr);
            *modeCount = mode->count();
            ASSERT_LT(modeIndex, mode->count());
            mode->setCurrentIndex(modeIndex);
            emit mode->activated(modeIndex);
            mivora_test::ClickShown(w, "bCut");
        });
        QV_SendMainMenuCommand(QV_FourCC("mCut"));
        const bool done = PumpUntil([&] {
            return steps.AllDone() && !VisibleCutWindow() && !(m_pWorkspace->m_pCutUI && m_pWorkspace->m_pCutUI->IsBusy());
        }, 60000);
        steps.Stop();
        jobs.stop();
        EXPECT_TRUE(done) << steps.Waiting();
        chunks.push_back(m_Line.ReceivedWhenQuiet());
        m_Line.ClearReceived();
        std::vector<std::string> streams;
        m_Chunks = chunks;
        for (const std::string& one : chunks)
            if (!PenDownLines(one).empty())
                streams.push_back(one);
        return streams;
    }
};

// Cut modes of the settings: 0 as on the mat, 1 at the origin, 2 centred on it.
TEST_P(MainWindowCutTiles, EveryTileCutsItsPartOfADesignLargerThanTheMatInEveryCutMode)
{
    // Each model's case runs in its own test process, maybe at the same time as another's.
    const std::string stem = testing::TempDir() + std::string(GetParam().name) + "_" + std::to_string(getpid());
    const std::string svg = stem + "_big_design.svg";
    {
        std::ofstream out(svg);
        out << BigDesignSvg();
    }
    StartRunningApp();
    Mivo_GetAppSettings().m_bShowCutDataSentWindow = false;
    ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, svg));
    QV_SendMainMenuCommand(QV_FourCC("mDsl"));
    m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
    if (!m_pList)
        m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
    m_pCutter = GetParam().make();
    m_pList->Add(m_pCutter);
    ASSERT_TRUE(m_pList->SetCurrent(m_pCutter));
    mivora_test::UsePenOnSerialLine(*m_pCutter, m_Line.Path());
    // Drawn with the pen: no blade offset rounds the corners.
    CQV_MivoCutterSettings& settings = *m_pCutter->GetSettings();
    settings.m_nCutMode = CQV_MivoCutterSettings::CUTMODE_WYSIWYG;
    settings.m_bJobAreaSwitch = true;

    CQV_MivoPage* page = m_pWorkspace->GetCurrentPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->m_pRoot, nullptr);
    const CQV_Rect<double>& b = page->m_pRoot->m_Bounds;
    double matW = 0, matH = 0;
    m_pWorkspace->GetCurrentData()->GetOrientedMatSize(&matW, &matH);
    ASSERT_GT(b.right - b.left, matW * 96 + 96) << "wider than the mat";
    ASSERT_GT(b.bottom - b.top, matH * 96 + 96) << "taller than the mat";
    LayOutTiles();
    std::vector<CQV_MivoObject*> drawn;
    page->CollectDrawable(drawn);
    for (CQV_MivoObject* o : drawn)
        o->SetCutDrawType(1);

    // The design in document units, and the model's mapping of a document point.
    std::ostringstream design;
    std::vector<CQV_MivoObject*> objects;
    page->CollectDrawable(objects);
    for (const CQV_MivoObject* o : objects)
        for (const CQV_MivoSubPath* sub : o->m_PathList.SubPaths()) {
            design << (sub->IsClosed() ? "ring" : "line");
            for (const CQV_MivoPoint* p : sub->m_Points)
                design << " " << p->x << " " << p->y;
            design << "\n";
        }
    design << "units_per_inch " << m_pCutter->InternalToDeviceX(96.0) - m_pCutter->InternalToDeviceX(0.0) << "\n";
    design << "mat " << std::max(matW, matH) << "\n";
    for (const auto& tile : page->m_Tiles.m_Tiles) {
        CQV_Rect<int64_t> r;
        tile->GetRectWithOverlap(r);
        design << "tile " << r.left << " " << r.top << " " << r.right << " " << r.bottom << " " << tile->left << " "
               << tile->top << " " << tile->right << " " << tile->bottom << "\n";
    }

    // The modes in the window's order: as laid out, at the origin, centred (where the
    // model offers it).
    const char* modes[] = {"wysiwyg", "origin", "center"};
    int modeCount = 3;
    for (int mode = 0; mode < modeCount && mode < 3; ++mode) {
        SCOPED_TRACE(modes[mode]);
        const std::vector<std::string> streams = CutInTiles(mode, &modeCount);
        std::string said;
        for (const auto& shown : m_Boxes.GetShown())
            said += " '" + shown.text + "'";
        std::string chunks;
        for (const std::string& c : m_Chunks)
            chunks += " [" + c.substr(0, 200) + "]";
        ASSERT_EQ(streams.size(), 4u) << "a job for each tile; boxes:" << said << "; sent:" << chunks;
        std::ostringstream cases;
        cases << "mode " << modes[mode] << "\n" << design.str();
        for (const std::string& stream : streams) {
            cases << "sent\n";
            for (const auto& line : PenDownLines(stream)) {
                cases << "path";
                for (const auto& [x, y] : line)
                    cases << " " << x << " " << y;
                cases << "\n";
            }
        }
        const int status = mivora_test::RunPythonCaseCheck("tests/app/ui/check_cut_tiles_shapely.py",
                                                           stem + "_cut_tiles_" + modes[mode] + ".txt",
                                                           cases.str());
        if (status == 77)
            GTEST_SKIP() << "python3-shapely is not installed";
        EXPECT_EQ(status, 0) << "shapely disagrees; the case file is kept";
    }
    EXPECT_GE(modeCount, 2) << "as laid out and at the origin at least";
    if (std::string(GetParam().name) == "BlackCat") {
        EXPECT_EQ(modeCount, 3) << "centred too";
    }
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
    std::remove(svg.c_str());
}

// The i-Craft offers the modes as laid out and at the origin; the Black Cat the centred
// one too.
INSTANTIATE_TEST_SUITE_P(
    Models, MainWindowCutTiles,
    ::testing::Values(TileModel{"GccICraft", [] { return static_cast<CQV_MivoCutter*>(new CQV_MivoCutter_GccICraft()); }},
                      TileModel{"BlackCat", [] { return static_cast<CQV_MivoCutter*>(new CQV_MivoCutter_BlackCat()); }}),
    [](const ::testing::TestParamInfo<TileModel>& info) { return std::string(info.param.name); });

}  // namespace main_window_cut_tiles
