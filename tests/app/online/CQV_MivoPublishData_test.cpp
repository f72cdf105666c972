// The package builder: items from picture files, the title checks before writing, the
// file names the titles give, and pattern packages the package reader reads back.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/online/CQV_MivoPublishData.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "tests/app/online/PatternPictures_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestTempDir.h"

namespace {

// A file that cannot be opened reads as an empty string. The extra parentheses around the first
// iterator keep the line from being parsed as a function declaration.
std::string PublishFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class PublishDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Packages go to a subfolder of the one that holds the pictures, so the tests can count
        // every entry in it as output of the writer.
        patterns = dir.File("My Patterns");
        std::filesystem::create_directories(patterns);
        ASSERT_TRUE(mivora_test::MakePatternPictures(dir));
    }
    CQV_MivoPublishItem* Add(const char* name)
    {
        // Null means the file was not accepted. It is passed on so that a test can expect it, and
        // the price and cut type are set only on a real item.
        CQV_MivoPublishItem* item = data.AddFileItem(CQV_Path(dir.File(name).c_str()));
        if (item) {
            item->SetPrice(0);
            item->SetCutType(CQV_MivoPublishItem::kCutPattern);
        }
        return item;
    }

    mivora_test::TempDir dir;
    std::string patterns;
    CQV_MivoPublishData data;
};

TEST_F(PublishDataTest, PicturesBecomePatternItemsTitledByTheirFiles)
{
    ASSERT_NE(Add("Checks.png"), nullptr);
    ASSERT_NE(Add("Fade.png"), nullptr);
    ASSERT_NE(Add("Ink.jpg"), nullptr);
    std::ofstream(dir.File("notes.png")) << "not a picture";
    // The file ending alone does not make a picture: this one is named .png but holds text, so it
    // is refused just like a missing file, and neither adds to the item count.
    EXPECT_EQ(Add("notes.png"), nullptr);
    EXPECT_EQ(Add("missing.png"), nullptr);
    ASSERT_EQ(data.GetItemCount(), 3u);
    EXPECT_STREQ(data.GetItem(0)->m_Title.GetString(), "Checks");
    EXPECT_STREQ(data.GetItem(2)->m_Title.GetString(), "Ink");
    EXPECT_EQ(data.GetItem(2)->m_nCutType, CQV_MivoPublishItem::kCutPattern);
    EXPECT_STREQ(data.GetItem(1)->GetPackageFileName().GetString(), "Fade.mivopat");
    EXPECT_STREQ(CQV_MivoPublishItem::CutTypeWord(data.GetItem(1)->m_nCutType), "Pattern");
}

TEST_F(PublishDataTest, TitleChecksGiveTheirMessages)
{
    struct Case {
        const char* name;
        std::string first;
        std::string second;
        const char* category;
        unsigned long textId;  // 0: accepted
    };
    // The length limit is 30 bytes, inclusive. Titles in one set must differ in more than case, so
    // Roses next to rOSES fails with 3103, the same text id as a title of 31 bytes. Titles that
    // could not serve as a plain file name give 3104.
    const Case cases[] = {
        {"30 bytes pass", std::string(30, 'a'), "Other", "Flowers", 0},
        {"31 bytes", std::string(31, 'a'), "Other", "Flowers", 3103},
        {"same but case", "Roses", "rOSES", "Flowers", 3103},
        {"no category", "Roses", "Tulips", "", 3101},
        {"no title", "", "Tulips", "Flowers", 3100},
        {"leaves the folder", "../x", "Tulips", "Flowers", 3104},
        {"a separator", "a/b", "Tulips", "Flowers", 3104},
        {"a tab", "a\tb", "Tulips", "Flowers", 3104},
        {"dot", ".", "Tulips", "Flowers", 3104},
        {"dot dot", "..", "Tulips", "Flowers", 3104},
    };
    for (const Case& c : cases) {
        CQV_MivoPublishData d;
        ASSERT_NE(d.AddFileItem(CQV_Path(dir.File("Checks.png").c_str())), nullptr);
        ASSERT_NE(d.AddFileItem(CQV_Path(dir.File("Fade.png").c_str())), nullptr);
        d.GetItem(0)->m_Title = CQV_String(c.first.c_str());
        d.GetItem(1)->m_Title = CQV_String(c.second.c_str());
        d.SetCategory(CQV_String(c.category));
        EXPECT_EQ(d.Validate(), c.textId == 0) << c.name;
        if (c.textId) {
            EXPECT_EQ(CQV_MivoPublishData::ErrorTextId(d.GetError()), c.textId) << c.name;
        }
    }
}

// An unsafe title must never name a file outside the target folder, even when the
// writer is called without the checks.
TEST_F(PublishDataTest, UnsafeTitlesWriteNothing)
{
    for (const char* title : {"../x", "a/b", "a\tb", ".."}) {
        CQV_MivoPublishData d;
        CQV_MivoPublishItem* item = d.AddFileItem(CQV_Path(dir.File("Checks.png").c_str()));
        ASSERT_NE(item, nullptr);
        item->SetCutType(CQV_MivoPublishItem::kCutPattern);
        item->m_Title = CQV_String(title);
        // Validate is not called here, so the writer has to check the title by itself and report
        // it through GetError, with the same text id the checks give.
        EXPECT_FALSE(d.WritePackage(CQV_Path(patterns.c_str()), 48, nullptr, nullptr)) << title;
        EXPECT_EQ(CQV_MivoPublishData::ErrorTextId(d.GetError()), 3104u) << title;
    }
    EXPECT_TRUE(std::filesystem::is_empty(patterns));
    // The target folder lies directly in dir, so ../x would end up here, with or without the
    // package ending.
    EXPECT_FALSE(std::filesystem::exists(dir.File("x")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.mivopat")));
}

TEST_F(PublishDataTest, WritesOnePackageEachThatTheReaderReadsBack)
{
    ASSERT_NE(Add("Checks.png"), nullptr);
    ASSERT_NE(Add("Ink.jpg"), nullptr);
    data.SetCategory(CQV_String("Geometric"));
    data.GetItem(0)->m_Keywords[0] = CQV_String("squares");
    data.GetItem(0)->m_Keywords[2] = CQV_String("black");
    data.GetItem(0)->m_Description = CQV_String("Small squares");
    data.SetArtist(CQV_String("Me"));
    ASSERT_TRUE(data.Validate());
    ASSERT_TRUE(data.WritePackage(CQV_Path(patterns.c_str()), 48, nullptr, nullptr));
    for (const char* name : {"Checks.mivopat", "Ink.mivopat"}) {
        CQV_MivoDigiPattern package;
        ASSERT_TRUE(package.Load(CQV_Path((patterns + "/" + name).c_str()), 0)) << name;
        ASSERT_NE(package.GetHeader(), nullptr);
        EXPECT_STREQ(package.GetHeader()->m_Category.GetString(), "Geometric");
        EXPECT_STREQ(package.GetHeader()->m_Artist.GetString(), "Me");
        ASSERT_NE(package.GetContentPattern(), nullptr) << name;
    }
    CQV_MivoDigiPattern checks;
    ASSERT_TRUE(checks.Load(CQV_Path((patterns + "/Checks.mivopat").c_str()), 0));
    EXPECT_STREQ(checks.GetHeader()->m_Title.GetString(), "Checks");
    // Slot 1 was not set and takes no entry in the package: the keywords from slots 0 and 2 come
    // back as two, so "black" moves from index 2 to index 1.
    ASSERT_EQ(checks.GetHeader()->m_Keywords.size(), 2u);
    EXPECT_STREQ(checks.GetHeader()->m_Keywords[1].GetString(), "black");
    EXPECT_EQ(checks.GetContentPattern()->m_Width, 120);
    EXPECT_EQ(checks.GetContentPattern()->m_Height, 80);
    // The empty braces become a default directory iterator, which marks the end. Two entries for
    // two items also show that the writer left no helper file in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(patterns), {}), 2);
}

TEST_F(PublishDataTest, AnUncheckedExistingPackageKeepsItsBytes)
{
    ASSERT_NE(Add("Checks.png"), nullptr);
    ASSERT_NE(Add("Fade.png"), nullptr);
    data.SetCategory(CQV_String("Geometric"));
    const std::string kept = patterns + "/Checks.mivopat";
    // The old file is plain text and not a package, so writing a package over it would change its
    // bytes.
    std::ofstream(kept, std::ios::binary) << "an older package";
    data.SetWriteFlag(true);
    data.GetItem(0)->m_bWrite = false;  // unchecked in the replace window
    // Leaving an item out counts as success: the call returns true and still writes the package of
    // the other item.
    ASSERT_TRUE(data.WritePackage(CQV_Path(patterns.c_str()), 48, nullptr, nullptr));
    EXPECT_EQ(PublishFileBytes(kept), "an older package");
    EXPECT_TRUE(std::filesystem::exists(patterns + "/Fade.mivopat"));
}

struct PublishStopAfterOne : CQV_MivoPublishProgress {
    void SetStatusId(unsigned long) override {}
    void SetRange(int count) override { range = count; }
    void Step() override { ++steps; }
    void SetFinished() override {}
    // Asks to stop as soon as one step has been counted, so the stop depends on the writer's own
    // progress calls and not on timing.
    bool IsCancelled() const override { return steps >= 1; }
    int range = 0;
    int steps = 0;
};

TEST_F(PublishDataTest, StopEndsTheWritingAfterTheCurrentItem)
{
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(Add("Checks.png"), nullptr);
    // Titles give the file names, so five items made from one picture need different titles. With
    // the same title they would share one path, and a single file at the end would prove nothing.
    for (int i = 0; i < 5; ++i)
        data.GetItem(size_t(i))->m_Title.Format("Checks %d", i);
    data.SetCategory(CQV_String("Geometric"));
    PublishStopAfterOne progress;
    // A stop is not a failure: the call returns true, the range still covers all 5 items, and the
    // one package finished before the stop stays in the folder.
    ASSERT_TRUE(data.WritePackage(CQV_Path(patterns.c_str()), 48, nullptr, &progress));
    EXPECT_EQ(progress.range, 5);
    EXPECT_EQ(progress.steps, 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(patterns), {}), 1);
}

TEST(PublishSelection, DifferingValuesAreFlagged)
{
    CQV_MivoPublishItem a;
    CQV_MivoPublishItem b;
    a.m_Keywords[1] = CQV_String("red");
    b.m_Keywords[1] = CQV_String("blue");
    a.m_Category = b.m_Category = CQV_String("Flowers");
    CQV_MivoPublishItemSelection selection;
    selection.AddItem(&a);
    selection.AddItem(&b);
    EXPECT_FALSE(selection.m_bCategoryDiffers);
    EXPECT_TRUE(selection.m_bKeywordDiffers[1]);
    EXPECT_FALSE(selection.m_bKeywordDiffers[0]);
    // Despite the number in its name, this call sets keyword slot 1: red and blue give way to one
    // shared value, and the flag clears without adding the items again.
    selection.SetAllItemsText5(CQV_String("green"));
    EXPECT_FALSE(selection.m_bKeywordDiffers[1]);
    selection.SetSingleItemText(CQV_String("Both"));  // two selected: no title is set
    EXPECT_EQ(a.m_Title.GetLength(), 0u);
}

}  // namespace

TEST(PublishItemSelection, EachDifferFlagFollowsItsProperty)
{
    // The lambdas capture nothing, so they convert to plain function pointers. The query is a
    // member function pointer, which is why the calls through it need their own parentheses.
    struct Case {
        const char* name;
        void (*change)(CQV_MivoPublishItem&);
        bool (CQV_MivoPublishItemSelection::*query)() const;
    };
    const Case cases[] = {
        {"category", [](CQV_MivoPublishItem& p) { p.m_Category = CQV_String("Other"); }, &CQV_MivoPublishItemSelection::CategoryDiffers},
        {"sku", [](CQV_MivoPublishItem& p) { p.m_Sku = CQV_String("SKU-2"); }, &CQV_MivoPublishItemSelection::SkuDiffers},
        {"keyword1", [](CQV_MivoPublishItem& p) { p.m_Keywords[0] = CQV_String("k"); }, &CQV_MivoPublishItemSelection::Keyword1Differs},
        {"keyword2", [](CQV_MivoPublishItem& p) { p.m_Keywords[1] = CQV_String("k"); }, &CQV_MivoPublishItemSelection::Keyword2Differs},
        {"keyword3", [](CQV_MivoPublishItem& p) { p.m_Keywords[2] = CQV_String("k"); }, &CQV_MivoPublishItemSelection::Keyword3Differs},
        {"keyword4", [](CQV_MivoPublishItem& p) { p.m_Keywords[3] = CQV_String("k"); }, &CQV_MivoPublishItemSelection::Keyword4Differs},
        {"description", [](CQV_MivoPublishItem& p) { p.m_Description = CQV_String("d"); }, &CQV_MivoPublishItemSelection::DescriptionDiffers},
        {"individual_purchase", [](CQV_MivoPublishItem& p) { p.m_bIndividualPurchase = true; }, &CQV_MivoPublishItemSelection::IndividualPurchaseDiffers},
        {"price", [](CQV_MivoPublishItem& p) { p.SetPrice(199); }, &CQV_MivoPublishItemSelection::PriceDiffers},
    };
    for (const Case& c : cases) {
        // Two fresh items hold equal values, so no flag may be raised until one of them is
        // changed.
        CQV_MivoPublishItem a, b;
        CQV_MivoPublishItemSelection same;
        same.AddItem(&a);
        same.AddItem(&b);
        EXPECT_FALSE((same.*c.query)()) << c.name;
        c.change(b);
        // A second selection is built after the change, so the test does not depend on the first
        // one noticing an edit made directly on an item.
        CQV_MivoPublishItemSelection differing;
        differing.AddItem(&a);
        differing.AddItem(&b);
        EXPECT_TRUE((differing.*c.query)()) << c.name;
        // Only its own flag is raised.
        int raised = 0;
        // Asks all nine queries about the same change. Changing the second keyword, for example,
        // must raise Keyword2Differs alone, which exposes a query that reads a neighbouring slot
        // or flag.
        for (const Case& other : cases)
            raised += (differing.*other.query)() ? 1 : 0;
        EXPECT_EQ(raised, 1) << c.name;
    }
}
