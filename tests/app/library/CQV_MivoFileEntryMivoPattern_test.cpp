/*
 * Builds pattern packages around pictures drawn by ImageMagick and loads them as library entries.
 * The first test follows the header fields, the id and a stored thumbnail from the package into
 * the entry. The second shows that a picture too small to have a thumbnail stored is handed out
 * itself, in its own size. The last covers an entry without a file and a package without a
 * pattern.
 */
#include "app/library/CQV_MivoFileEntryMivoPattern.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/records/CQV_MivoDigiFile.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_Image.h"

namespace {

TEST(PatternPackageEntry, TakesTheStoredInformationAndPicture)
{
    mivora_test::TempDir dir;
    const std::string picture = dir.File("stripes.jpg");
    // Starts as a failure, so the check below does not pass if the command never sets it.
    int status = -1;
    // Needs the ImageMagick convert program; without it the test stops at the status check. The
    // single quotes keep the shell from splitting the path.
    mivora_test::RunCommand("convert -size 300x200 pattern:hs_diagcross -quality 90 '" + picture + "'", &status);
    ASSERT_EQ(status, 0);
    CQV_MivoDigiPattern package;
    package.m_DesignId = 515;
    auto* header = new CQV_MivoDigiFile_TagHeader();
    header->SetTitle(CQV_String("Stripes"));
    header->SetArtist(CQV_String("Ana"));
    header->SetCategory(CQV_String("Lines"));
    const CQV_String keyword("diagonal");
    header->AddKeyword(&keyword);
    package.SetHeader(header);
    auto* tag = new CQV_MivoDigiFile_TagContentPattern();
    ASSERT_TRUE(tag->SetImageFile(CQV_Path(picture.c_str())));
    package.SetContentPattern(tag);
    const std::string path = dir.File("stripes.mivopat");
    ASSERT_TRUE(package.Save(CQV_Path(path.c_str()), 0)) << package.GetErrorText();

    CQV_MivoFileEntryMivoPattern entry;
    ASSERT_TRUE(entry.LoadPackage(CQV_Path(path.c_str()), 1, nullptr));
    EXPECT_EQ(entry.m_nKind, FILEENTRY_MIVOPATTERN);
    EXPECT_STREQ(entry.m_Title.GetString(), "Stripes");
    EXPECT_STREQ(entry.m_Artist.GetString(), "Ana");
    EXPECT_STREQ(entry.m_Category.GetString(), "Lines");
    EXPECT_STREQ(entry.GetKeyword(0)->GetString(), "diagonal");
    // The entry says pattern here, not the mivopat of the file name.
    EXPECT_STREQ(entry.m_Extension.GetString(), "pattern");
    EXPECT_EQ(entry.GetFileId(), 515);
    // With true the caller owns the picture and has to delete it, hence the unique_ptr; the
    // entry's own thumbnail pointer stays null.
    std::unique_ptr<CQV_Image> thumb(entry.GetPatternThumbnail(true));
    ASSERT_NE(thumb, nullptr);
    EXPECT_GT(thumb->GetWidth(), 0u);
    EXPECT_EQ(entry.m_pPatternThumbnail, nullptr);
    EXPECT_TRUE(entry.FreePreview());
    // Freeing the preview of this entry lets go of the package as well, so the id falls from 515
    // to 0.
    EXPECT_EQ(entry.GetFileId(), 0);
}

// A package of a small picture holds no thumbnail; its cell shows the picture.
TEST(PatternPackageEntry, ASmallPictureStandsInForTheMissingThumbnail)
{
    mivora_test::TempDir dir;
    struct Case {
        const char* drawing;  // ImageMagick arguments that draw the picture
        unsigned long w, h;
    };
    // One oblong and one square picture, so that swapped width and height would show in the first.
    for (const Case c : {Case{"-size 30x20 xc:'gray(60)'", 30, 20}, Case{"-size 80x80 xc:'gray(60)'", 80, 80}}) {
        // Both rounds write the same two file names, and the second overwrites the first.
        const std::string picture = dir.File("small.png");
        int status = -1;
        mivora_test::RunCommand(std::string("convert ") + c.drawing + " '" + picture + "'", &status);
        ASSERT_EQ(status, 0);
        CQV_MivoDigiPattern package;
        package.SetHeader(new CQV_MivoDigiFile_TagHeader());
        auto* tag = new CQV_MivoDigiFile_TagContentPattern();
        ASSERT_TRUE(tag->SetImageFile(CQV_Path(picture.c_str())));
        package.SetContentPattern(tag);
        const std::string path = dir.File("small.mivopat");
        ASSERT_TRUE(package.Save(CQV_Path(path.c_str()), 0)) << package.GetErrorText();
        // Loads the package apart from the entry to prove that it stores no thumbnail. Otherwise
        // the sizes checked below could come from a stored one.
        CQV_MivoDigiPattern listed;
        ASSERT_TRUE(listed.Load(CQV_Path(path.c_str()), 1));
        ASSERT_EQ(listed.GetContentPattern()->GetThumbnail(CQV_Path(path.c_str())), nullptr) << "none stored";
        CQV_MivoFileEntryMivoPattern entry;
        ASSERT_TRUE(entry.LoadPackage(CQV_Path(path.c_str()), 1, nullptr));
        std::unique_ptr<CQV_Image> thumb(entry.GetPatternThumbnail(true));
        ASSERT_NE(thumb, nullptr) << c.drawing;
        // The picture comes back unscaled: 30 by 20 stays 30 by 20.
        EXPECT_EQ(thumb->GetWidth(), c.w);
        EXPECT_EQ(thumb->GetHeight(), c.h);
    }
}

TEST(PatternPackageEntry, DesignPackageOrMissingFileIsRefused)
{
    mivora_test::TempDir dir;
    CQV_MivoFileEntryMivoPattern missing;
    EXPECT_FALSE(missing.LoadPackage(CQV_Path(dir.File("gone.mivopat").c_str()), 1, nullptr));
    // An entry whose load failed has no picture to give and answers null.
    EXPECT_EQ(missing.GetPatternThumbnail(false), nullptr);
    CQV_MivoFileEntryMivoPattern empty;
    // The package is of the right type but has no pattern contents, and that is enough to refuse
    // it. The path is just a name here; no such file is made.
    EXPECT_FALSE(empty.SetPackage(new CQV_MivoDigiPattern(), CQV_Path("/x.mivopat")));
}

} // namespace
