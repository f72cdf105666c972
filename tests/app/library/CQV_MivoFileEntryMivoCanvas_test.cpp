/*
 * Saves mat template packages with the package writer and loads them back as library entries. The
 * loaded entry takes title, artist, category, keywords and id from the package, and FillMatNames
 * then builds the list of mats that GetMatName and FindMatName answer from. The names come from
 * the extra-canvas tags if there are some, otherwise from the main canvas. A package of another
 * kind, a missing file and an entry without a package are tried as well.
 */
#include "app/library/CQV_MivoFileEntryMivoCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document/CQV_MivoDigiObjects.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "tests/support/TestTempDir.h"

namespace {

// The shape's name is what later appears as the mat's name in the entry.
CQV_MivoObject* Mat(const char* name)
{
    auto* shape = new CQV_MivoObjectShape();
    shape->m_Name = CQV_String(name);
    shape->m_PathList.AddRect(CQV_Rect<double>(0, 0, 1152, 1152));
    shape->m_PathList.UpdateBounds();
    shape->RecomputeBounds();
    return shape;
}

class MatEntryTest : public ::testing::Test {
protected:
    void SetUp() override { Mivo_InstallDigiObjectCodec(); }

    // A mat template package from the package writer, with extra-canvas tags of the given mat counts.
    std::string Write(const char* file, std::vector<int> tags, uint8_t kind = 5)
    {
        CQV_MivoDigiCanvas package;
        package.SetKind(kind);
        package.m_DesignId = 77;
        auto* header = new CQV_MivoDigiFile_TagHeader();
        header->SetTitle(CQV_String("Cutting Mat"));
        header->SetArtist(CQV_String("Studio"));
        header->SetCategory(CQV_String("Mats"));
        const CQV_String keyword("mat");
        header->AddKeyword(&keyword);
        package.SetHeader(header);
        auto* canvas = new CQV_MivoDigiFile_TagContentsCanvas();
        canvas->SetObject(Mat("Standard 12x12"));
        package.SetContents(canvas);
        // Counts on across the tags so that names stay unique: for {3, 2} the first tag holds mat
        // 0 to mat 2 and the second mat 3 and mat 4.
        int n = 0;
        for (int count : tags) {
            auto* tag = new CQV_MivoDigiFile_TagContentsExtraCanvas();
            for (int i = 0; i < count; ++i)
                tag->AddObject(Mat(("mat " + std::to_string(n++)).c_str()));
            package.AddContentsExtra(tag);
        }
        const std::string path = m_Dir.File(file);
        // Has to be EXPECT, because ASSERT cannot leave a function that returns a value.
        EXPECT_TRUE(package.Save(CQV_Path(path.c_str()), 0)) << package.GetErrorText();
        return path;
    }
    mivora_test::TempDir m_Dir;
};

TEST_F(MatEntryTest, InformationAndOneNameWithoutExtraTags)
{
    CQV_MivoFileEntryMivoCanvas entry;
    ASSERT_TRUE(entry.LoadPackage(CQV_Path(Write("plain.mivomat", {}).c_str()), 1, nullptr));
    EXPECT_EQ(entry.m_nKind, FILEENTRY_MIVOCANVAS);
    EXPECT_STREQ(entry.m_Title.GetString(), "Cutting Mat");
    EXPECT_STREQ(entry.m_Artist.GetString(), "Studio");
    EXPECT_STREQ(entry.m_Category.GetString(), "Mats");
    EXPECT_STREQ(entry.GetKeyword(0)->GetString(), "mat");
    EXPECT_STREQ(entry.m_Extension.GetString(), "mivomat");
    EXPECT_EQ(entry.GetFileId(), 77);
    EXPECT_TRUE(entry.FillMatNames());
    // Without extra tags the single mat of the main canvas is listed, with index 0.
    ASSERT_EQ(entry.m_MatNames.size(), 1u);
    EXPECT_STREQ(entry.GetMatName(0)->name.GetString(), "Standard 12x12");
    EXPECT_EQ(entry.GetMatName(0)->index, 0);
    // A position past the end answers null.
    EXPECT_EQ(entry.GetMatName(1), nullptr);
}

TEST_F(MatEntryTest, ExtraTagsOfThreeAndTwoMatsGiveFiveNames)
{
    CQV_MivoFileEntryMivoCanvas entry;
    ASSERT_TRUE(entry.LoadPackage(CQV_Path(Write("two.mivomat", {3, 2}).c_str()), 1, nullptr));
    EXPECT_TRUE(entry.FillMatNames());
    std::vector<int64_t> indices;
    for (const QV_MAT_NAME* name : entry.m_MatNames)
        indices.push_back(name->index);
    // The index counts within a tag and starts again at 0 in the next. There are five records and
    // not six, because the main canvas mat is left out once extra tags exist.
    EXPECT_EQ(indices, (std::vector<int64_t>{0, 1, 2, 0, 1}));
    // Names are needed to tell mats apart here: mat 3 is the first of the second tag and shares
    // index 0 with mat 0.
    EXPECT_STREQ(entry.FindMatName(CQV_String("mat 3"))->name.GetString(), "mat 3");
    // An unknown name answers the first record.
    EXPECT_EQ(entry.FindMatName(CQV_String("no such mat")), entry.GetMatName(0));
}

TEST_F(MatEntryTest, WrongTypeOrNoPackageIsRefused)
{
    CQV_MivoFileEntryMivoCanvas wrong;
    // The extension is right but the package is of kind 1 instead of 5, so the stored kind decides
    // and not the file name.
    EXPECT_FALSE(wrong.LoadPackage(CQV_Path(Write("design.mivomat", {}, 1).c_str()), 1, nullptr));
    CQV_MivoFileEntryMivoCanvas empty;
    // The fallback to the first record needs a record; with none the answer is null.
    EXPECT_EQ(empty.FindMatName(CQV_String("x")), nullptr);
    // Having no package is no error for FillMatNames, it simply has nothing to list.
    EXPECT_TRUE(empty.FillMatNames());
    EXPECT_FALSE(empty.AddMatName(nullptr));
    EXPECT_TRUE(empty.AddMatSize(new CQV_String("12 x 12")));
    EXPECT_STREQ(empty.GetMatSize(0)->GetString(), "12 x 12");
    EXPECT_EQ(empty.GetMatSize(1), nullptr);
    // Clearing empties the list, so position 0 answers null just as any position past the end
    // does.
    empty.ClearMatSizes();
    EXPECT_EQ(empty.GetMatSize(0), nullptr);
    EXPECT_FALSE(empty.LoadPackage(CQV_Path(m_Dir.File("gone.mivomat").c_str()), 1, nullptr));
}

} // namespace
