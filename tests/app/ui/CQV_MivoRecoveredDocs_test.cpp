// The recovered documents grid on its own: which files of the recovery folder it
// lists, its columns, the height it asks the scroll view for, and which cell a point hits.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ui/CQV_MivoRecoveredDocsUI.h"
#include "tests/support/TestTempDir.h"

namespace recovered_docs {

namespace fs = std::filesystem;

TEST(RecoveredDocsGrid, ListsProjectFilesOnlyAndMarksTheDamaged)
{
    mivora_test::TempDir folder;
    std::ofstream(folder.path + "/notes.txt") << "a note";
    std::ofstream(folder.path + "/a.vesk5") << "<xml version=\"1.0\"><mivora><mivo5_data/></mivora></xml>";
    std::ofstream(folder.path + "/b.VESK4") << "<xml><mivora><pages/></mivora></xml>";
    std::ofstream(folder.path + "/c.vesk5") << "<xml><miv";
    std::ofstream(folder.path + "/d.ves") << "<xml><mivora><pages/></mivora></xml>";
    fs::create_directories(folder.path + "/e.vesk5");
    CQV_MivoControlRecoveredDocsThumbs grid(nullptr);
    grid.LoadFiles(CQV_Path(folder.path.c_str()));
    std::vector<std::string> listed;
    for (long i = 0; i < grid.GetFiles().GetCount(); ++i)
        listed.push_back(grid.GetFiles().GetAt(i)->GetFilenameString(false) + (grid.IsDamaged(i) ? " damaged" : ""));
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"a.vesk5", "b.VESK4", "c.vesk5 damaged"}));

    // A missing folder lists nothing.
    grid.LoadFiles(CQV_Path((folder.path + "/none").c_str()));
    EXPECT_EQ(grid.GetFiles().GetCount(), 0);
}

TEST(RecoveredDocsGrid, ColumnsContentHeightAndHits)
{
    mivora_test::TempDir folder;
    for (int i = 0; i < 7; ++i)
        std::ofstream(folder.path + "/" + std::to_string(i) + ".vesk5") << "<xml><mivora><pages/></mivora></xml>";
    CQV_MivoControlRecoveredDocsThumbs grid(nullptr);
    grid.LoadFiles(CQV_Path(folder.path.c_str()));
    grid.ResizeBuffer(400, 300);
    grid.Render();
    EXPECT_EQ(grid.GetColumns(), 3);
    double width = 0, height = 0;
    grid.GetContentSize(&width, &height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 16 + 3 * 116) << "two full rows and one file in the third, all in reach";

    struct Case {
        int64_t x, y, cell;
    } cases[] = {{10, 10, 0}, {120, 10, 0}, {132, 10, 1}, {250, 10, 2}, {10, 140, 3}, {132, 250, 7},
                 {-1, 10, -1}, {10, -1, -1}, {364, 10, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(grid.HitTest(c.x, c.y), c.cell) << c.x << "," << c.y;
    // Cell 7 has no file: no file, so a click there does nothing.
    EXPECT_EQ(grid.FileAt(7), nullptr);
    EXPECT_NE(grid.FileAt(6), nullptr);
    grid.OnMouseDown(132, 250);

    // Under one cell's width there are no columns, and nothing is hit.
    grid.ResizeBuffer(100, 300);
    EXPECT_EQ(grid.GetColumns(), 0);
    EXPECT_EQ(grid.HitTest(10, 10), -1);
}

} // namespace recovered_docs
