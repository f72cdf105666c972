// File > Export of a page laid out in tiles, in the running program: SVG and PDF give
// one file per tile, named after the file the user chose (rsvg-convert and Ghostscript
// read each back at its tile's size, inked), and Cancel pressed while they are written
// leaves the folder as it was: no tile, no temporary, an earlier tile file untouched.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoTilingData.h"
#include "app/files/export/CQV_MivoImageExport.h"
#include "tests/app/operations/OpsTestUtil.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/toolkit/graphics/GfxTestUtil.h"
#include "toolkit/graphics/CQV_ImagePng.h"

namespace main_window_export_tiles {

constexpr const char* kProgressWindow = "CQVNS_MivoProgressWindowController";

struct TiledFormat {
    const char* name;
    const char* extension;
};
const TiledFormat kTiledFormats[] = {{"SVG", "svg"}, {"PDF", "pdf"}};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class MainWindowExportTiles : public mivora_test::RunningAppTest {
protected:
    CQV_MivoPage* Page() const { return m_pWorkspace->GetCurrentPage(); }
    // A new project of one star of that many points, its page in three tiles side by side.
    void StartWithTiledStar(int points)
    {
        StartRunningApp();
        QV_SendMainMenuCommand(QV_FourCC("new "));
        Pump(300);
        ASSERT_NE(Page(), nullptr);
        Page()->AddObject(opstest::FilledSpikyStar(points, true), 1, nullptr);
        CQV_MivoTilingData& tiles = Page()->m_Tiles;
        ASSERT_TRUE(tiles.FitToPage(Page()));
        tiles.SetWidthMode(CQV_MivoTilingData::kModeEven);
        tiles.SetHeightMode(CQV_MivoTilingData::kModeEven);
        tiles.SetColumns(3);
        tiles.SetRows(1);
        tiles.Recompute();
        ASSERT_EQ(tiles.m_Tiles.size(), 3u);
    }
    // An empty folder of its own for one format's files.
    std::string NewFolder(const char* kind, const TiledFormat& format)
    {
        const std::string folder = m_Files.File((std::string(kind) + format.extension).c_str());
        std::filesystem::create_directory(folder);
        return folder;
    }
    std::vector<std::string> TileNames(const char* extension) const
    {
        return {std::string("star.") + extension, std::string("star_T02.") + extension,
                std::string("star_T03.") + extension};
    }

    // File > Export to the first of the names in the folder, answered by a message box:
    // the words it showed.
    std::string ExportTold(const std::string& folder, const std::vector<std::string>& names)
    {
        m_Boxes.ClearShown();
        m_Panels.Queue({folder + "/" + names.front()});
        QV_SendMainMenuCommand(QV_FourCC("mExp"));
        EXPECT_TRUE(PumpUntil([&] { return m_Boxes.GetCount() > 0; }, 60000)) << "no message came";
        return m_Boxes.GetCount() ? m_Boxes.GetShown().front().text : std::string();
    }

    mivora_test::TempDir m_Files;
    mivora_test::ScriptedMessageBoxes m_Boxes;
    mivora_test::ScriptedFileDialogs m_Panels;
};

// Each tile becomes a file of the chosen name, then name_T02, name_T03, beside it and
// nothing else; each reads back at its tile's size with some of the star on it.
TEST_F(MainWindowExportTiles, EveryTileIsAFileNamedAfterTheChosenOne)
{
    ASSERT_NO_FATAL_FAILURE(StartWithTiledStar(200));
    for (const TiledFormat& format : kTiledFormats) {
        SCOPED_TRACE(format.name);
        const std::string folder = NewFolder("whole-", format);
        const std::vector<std::string> names = TileNames(format.extension);
        m_Panels.Queue({folder + "/" + names.front()});
        QV_SendMainMenuCommand(QV_FourCC("mExp"));
        ASSERT_TRUE(PumpUntil([&] {
            return std::filesystem::exists(folder + "/" + names.back()) &&
                   !mivora_test::VisibleWindowNamed(kProgressWindow);
        }, 60000)) << "found: " << ::testing::PrintToString(mivora_test::FolderNames(folder));
        EXPECT_EQ(mivora_test::FolderNames(folder), names);
        const bool pdf = std::string(format.extension) == "pdf";
        for (size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i]);
            const std::string file = folder + "/" + names[i];
            const std::string png = m_Files.File((std::string("read-") + names[i] + ".png").c_str());
            const std::string command =
                pdf ? "gs -q -dSAFER -dNOPAUSE -dBATCH -r96 -sDEVICE=png16m -o '" + png + "' '" + file + "' 2>&1"
                    : "rsvg-convert -b white -d 96 -p 96 -o '" + png + "' '" + file + "' 2>&1";
            int status = 0;
            const std::string said = mivora_test::RunCommand(command, &status);
            ASSERT_EQ(status, 0) << said;
            CQV_ImagePng read;
            ASSERT_TRUE(read.LoadFromFile(png.c_str()));
            // SVG is the tile's own size, PDF the tile widened by its overlaps.
            const CQV_MivoTilingData_Tile& tile = *Page()->m_Tiles.m_Tiles[i];
            CQV_Rect<int64_t> r;
            tile.GetRectWithOverlap(r);
            const long width = long(pdf ? r.right - r.left : tile.right - tile.left);
            const long height = long(pdf ? r.bottom - r.top : tile.bottom - tile.top);
            EXPECT_NEAR(long(read.GetWidth()), width, 1);
            EXPECT_NEAR(long(read.GetHeight()), height, 1);
            const std::array<long, 4> ink = QV_TestInkBox(read);
            EXPECT_LT(ink[0], ink[2]) << "no part of the star on this tile";
        }
    }
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// The third tile's name held by a folder: the export is told as failed, naming the
// chosen file, and the two tiles already in place go again; the folder stays.
TEST_F(MainWindowExportTiles, AFailedTileTakesTheOthersOfTheExportAway)
{
    ASSERT_NO_FATAL_FAILURE(StartWithTiledStar(200));
    for (const TiledFormat& format : kTiledFormats) {
        SCOPED_TRACE(format.name);
        const std::string folder = NewFolder("failed-", format);
        const std::vector<std::string> names = TileNames(format.extension);
        std::filesystem::create_directory(folder + "/" + names[2]);
        std::ofstream(folder + "/" + names[2] + "/kept") << "kept";
        const std::string told = ExportTold(folder, names);
        EXPECT_NE(told.find(names.front()), std::string::npos) << told;
        EXPECT_EQ(mivora_test::FolderNames(folder), (std::vector<std::string>{names[2], names[2] + "/kept"}));
    }
}

// Tiles of an earlier export in the folder, the third tile's name held by a folder: the
// two tiles already replaced get their old bytes back, the user is told which tile could
// not take its name, and no temporary is left.
TEST_F(MainWindowExportTiles, AFailedTilePutsBackTheTilesItReplaced)
{
    ASSERT_NO_FATAL_FAILURE(StartWithTiledStar(200));
    for (const TiledFormat& format : kTiledFormats) {
        SCOPED_TRACE(format.name);
        const std::string folder = NewFolder("replaced-", format);
        const std::vector<std::string> names = TileNames(format.extension);
        std::ofstream(folder + "/" + names[0]) << "the earlier first tile";
        std::ofstream(folder + "/" + names[1]) << "the earlier second tile";
        std::filesystem::create_directory(folder + "/" + names[2]);
        const std::string told = ExportTold(folder, names);
        EXPECT_NE(told.find(names[2]), std::string::npos) << told;
        EXPECT_NE(told.find("as they were"), std::string::npos) << told;
        EXPECT_EQ(mivora_test::FolderNames(folder), names) << "no temporary is left";
        EXPECT_EQ(ReadAll(folder + "/" + names[0]), "the earlier first tile");
        EXPECT_EQ(ReadAll(folder + "/" + names[1]), "the earlier second tile");
    }
}

// A star of a million points takes seconds to write in tiles: Cancel pressed meanwhile
// leaves only what was there, an earlier second tile as it was, and no temporary.
TEST_F(MainWindowExportTiles, CancelLeavesOnlyTheFilesThatWereThere)
{
    ASSERT_NO_FATAL_FAILURE(StartWithTiledStar(1000000));
    for (const TiledFormat& format : kTiledFormats) {
        SCOPED_TRACE(format.name);
        const std::string folder = NewFolder("cancelled-", format);
        const std::vector<std::string> names = TileNames(format.extension);
        const std::string earlier = folder + "/" + names[1];
        std::ofstream(earlier) << "the earlier tile";
        bool cancelled = false;
        bool gone = false;
        mivora_test::WindowSteps steps;
        steps.Add(kProgressWindow, [] { return mivora_test::VisibleWindowNamed(kProgressWindow); },
                  [&](QWidget* w) {
                      QObject::connect(w, &QObject::destroyed, [&] { gone = true; });
                      QTimer::singleShot(300, w, [&, w] {
                          cancelled = true;
                          mivora_test::ClickShown(w, "bCancel");
                      });
                  });
        m_Panels.Queue({folder + "/" + names.front()});
        QV_SendMainMenuCommand(QV_FourCC("mExp"));
        ASSERT_TRUE(PumpUntil([&] {
            return steps.AllDone() && cancelled && gone && !mivora_test::VisibleWindowNamed(kProgressWindow);
        }, 60000)) << "waiting for: " << steps.Waiting();
        steps.Stop();
        EXPECT_EQ(mivora_test::FolderNames(folder), std::vector<std::string>{names[1]})
            << "no tile and no temporary is left";
        EXPECT_EQ(ReadAll(earlier), "the earlier tile");
        EXPECT_EQ(m_Boxes.GetCount(), 0u);
    }
    // Quit as the program ends; nothing a cancelled export began writes afterwards.
    m_pApp.reset();
    m_pDelegate.reset();
    EXPECT_EQ(Mivo_AbandonedExportsRunning(), 0u);
    for (const TiledFormat& format : kTiledFormats) {
        const std::string folder = m_Files.File((std::string("cancelled-") + format.extension).c_str());
        EXPECT_EQ(mivora_test::FolderNames(folder).size(), 1u) << folder;
    }
}

}  // namespace main_window_export_tiles
