/*
 * Checks the helpers behind the scan-and-cut window without opening it: where the handles start,
 * how paper sizes are listed and written, how picked marks reach the page, and where the picture
 * file is made. Handles and picked marks are in pixels, sizes and page marks in inches, and 72
 * pixels to the inch joins the two.
 */
#include "app/ui/printcut/CQV_MivoScanCutMarks.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_Resources.h"

TEST(ScanCutMarks, StartHandles)
{
    struct Case
    {
        long w, h;
        double expected[4][2];
    };
    // The inset is a quarter of the shorter side in whole pixels: 864 / 4 = 216, and 864 - 216 =
    // 648. For 7 by 3 the quarter rounds down to 0, so the handles sit on the picture's corners.
    const Case cases[] = {
        {4000, 3000, {{750, 750}, {3250, 750}, {750, 2250}, {3250, 2250}}},
        {864, 864, {{216, 216}, {648, 216}, {216, 648}, {648, 648}}},
        {7, 3, {{0, 0}, {7, 0}, {0, 3}, {7, 3}}},
    };
    for (const Case& c : cases) {
        double set[4][2];
        Mivo_ScanCutStartHandles(c.w, c.h, set);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(set[i][0], c.expected[i][0]) << c.w << " " << i;
            EXPECT_EQ(set[i][1], c.expected[i][1]) << c.w << " " << i;
        }
    }
}

TEST(ScanCutMarks, PaperSizesInTheDocumentUnit)
{
    struct Case
    {
        int index;
        double factor;
        const char* title;
        const char* w;
        const char* h;
    };
    // Sizes are held in inches and multiplied by the unit's factor, then written with three
    // decimals: 12 x 2.54 gives 30.480.
    const Case cases[] = {
        {0, 1.0, "8.5\" x 11\"", "8.500", "11.000"}, {1, 1.0, "12\" x 12\"", "12.000", "12.000"},
        {2, 2.54, "12\" x 24\"", "30.480", "60.960"}, {3, 25.4, "A3", "297.000", "420.000"},
        {4, 25.4, "A4", "210.000", "297.000"},
    };
    for (const Case& c : cases) {
        double w = 0, h = 0;
        ASSERT_TRUE(Mivo_ScanCutPaperSize(c.index, &w, &h));
        EXPECT_STREQ(Mivo_ScanCutPaperTitle(c.index), c.title);
        EXPECT_EQ(Mivo_ScanCutFormatSize(w, c.factor), c.w);
        EXPECT_EQ(Mivo_ScanCutFormatSize(h, c.factor), c.h);
    }
    double w = 0, h = 0;
    // Index 5 is past the fixed sizes, so there is neither a size nor a title.
    EXPECT_FALSE(Mivo_ScanCutPaperSize(5, &w, &h));
    EXPECT_EQ(Mivo_ScanCutPaperTitle(5), nullptr);
}

TEST(ScanCutMarks, PageMarksAtFixedPositions)
{
    CQV_MivoData doc(nullptr);
    CQV_MivoPage page(&doc);
    // Custom marks picked at (72, 72) and (792, 792) in the straightened picture.
    const double setB[4][2] = {{72, 72}, {792, 72}, {72, 792}, {792, 792}};
    Mivo_ScanCutSetPageMarks(&page, true, setB, 12, 12);
    EXPECT_EQ(page.m_RegMarkMode, 2);
    // 792 / 72 = 11. The bottom-right mark is fourth in setB but third on the page.
    const double custom[8] = {1, 1, 11, 1, 11, 11, 1, 11}; // top-left, top-right, bottom-right, bottom-left
    for (int i = 0; i < 8; ++i)
        EXPECT_DOUBLE_EQ(page.m_RegMarkCorners[i], custom[i]) << i;
    const double customRect[4] = {1, 11, 1, 11}; // left, right, top, bottom
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(page.m_RegMarkRect[i], customRect[i]) << i;

    // Without custom marks: the mat's corners, and the mark rectangle is the mat.
    Mivo_ScanCutSetPageMarks(&page, false, setB, 8.5, 11);
    const double corners[8] = {0, 0, 8.5, 0, 8.5, 11, 0, 11};
    for (int i = 0; i < 8; ++i)
        EXPECT_DOUBLE_EQ(page.m_RegMarkCorners[i], corners[i]) << i;
    const double rect[4] = {0, 8.5, 0, 11};
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(page.m_RegMarkRect[i], rect[i]) << i;
}

// Two dialogs get two files of their own, private to the user, in the temporary folder.
TEST(ScanCutMarks, PicturePathsAreOwnAndPrivate)
{
    CQV_Path a, b, folder;
    ASSERT_TRUE(Mivo_MakeScanCutPicturePath(&a));
    ASSERT_TRUE(Mivo_MakeScanCutPicturePath(&b));
    EXPECT_NE(a.GetPathString(), b.GetPathString());
    EXPECT_EQ(a.GetExtension(), "jpg");
    ASSERT_TRUE(QV_GetTempFolderPath(&folder));
    for (const CQV_Path* p : {&a, &b}) {
        const std::filesystem::path file(p->GetPathString());
        std::string dir = folder.GetPathString();
        // The temporary folder may be given with a closing slash, which parent_path() drops. The
        // length check keeps the root folder from becoming empty.
        while (dir.size() > 1 && dir.back() == '/')
            dir.pop_back();
        EXPECT_EQ(file.parent_path().string(), dir);
        struct stat st {};
        // The file already exists when its path is handed out, which reserves the name.
        ASSERT_EQ(stat(p->GetPathText(), &st), 0);
        // The mask covers the group and other permissions: 0600 leaves 0, while 0644 would leave
        // 044.
        EXPECT_EQ(st.st_mode & 0077, 0u);
        // No dialog owns these files, so the test deletes them itself.
        std::filesystem::remove(file);
    }
}
