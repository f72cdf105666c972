/*
 * Writes bundles of several design packages to a temporary folder and opens them as virtual
 * folders whose children are the packed designs. Design builds one package, the bundle writer
 * saves them into one file, and LoadPackage or LoadBundle turns that file back into parts that
 * point at their own place in it. Covered are an item without a design, the flag that decides
 * whether designs are read at once, the children's dates and files that cannot be read. The object
 * codec is installed before each test, ahead of any saving or loading.
 */
#include "app/library/CQV_MivoFileEntryMivoBundle.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "app/document/CQV_MivoDigiObjects.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "tests/support/TestTempDir.h"

namespace {

// Gives back a raw pointer that the callers pass straight to AddPackage without deleting it. With
// withDesign false the contents tag is still there but holds no object, which makes the item
// unusable to the folder.
CQV_MivoDigiFile* Design(const char* title, bool withDesign)
{
    auto* package = new CQV_MivoDigiFile();
    auto* header = new CQV_MivoDigiFile_TagHeader();
    header->SetTitle(CQV_String(title));
    package->SetHeader(header);
    auto* contents = new CQV_MivoDigiFile_TagContents();
    if (withDesign) {
        auto* shape = new CQV_MivoObjectShape();
        // The shape carries the same text as the header title, so a test can tell whether a part's
        // preview belongs to that part.
        shape->m_Name = CQV_String(title);
        shape->m_PathList.AddRect(CQV_Rect<double>(0, 0, 20, 20));
        shape->m_PathList.UpdateBounds();
        shape->RecomputeBounds();
        contents->SetObject(shape);
    }
    package->SetContents(contents);
    return package;
}

class BundleFolderTest : public ::testing::Test {
protected:
    void SetUp() override { Mivo_InstallDigiObjectCodec(); }

    // Three packed items written by the bundle writer; the second holds no design.
    std::string WriteBundle()
    {
        CQV_MivoDigiBundle bundle(2);
        bundle.AddPackage(Design("Tulip", true));
        bundle.AddPackage(Design("Broken Rose", false));
        bundle.AddPackage(Design("Daisy", true));
        const std::string path = m_Dir.File("Spring.bmivo");
        // EXPECT is needed here, since ASSERT returns without a value and does not compile in a
        // function that returns a string.
        EXPECT_TRUE(bundle.Save(CQV_Path(path.c_str()), 0)) << bundle.GetErrorText();
        return path;
    }
    mivora_test::TempDir m_Dir;
};

TEST_F(BundleFolderTest, UnusableItemIsDroppedAndNamesTheFolder)
{
    const std::string path = WriteBundle();
    CQV_MivoFileEntryFolderMivoBundle folder;
    ASSERT_TRUE(folder.LoadPackage(CQV_Path(path.c_str()), 1, nullptr));
    EXPECT_EQ(folder.m_nFolderKind, FOLDER_MIVO_BUNDLE);
    EXPECT_TRUE(folder.IsVirtualFolder());
    EXPECT_TRUE(folder.IsBundleFolder());
    // Three items were packed, but the one without a design gives no child; the others keep their
    // order.
    ASSERT_EQ(folder.m_Files.size(), 2u);
    EXPECT_STREQ(folder.m_Files[0]->m_Title.GetString(), "Tulip");
    EXPECT_STREQ(folder.m_Files[1]->m_Title.GetString(), "Daisy");
    // The folder takes its title from the dropped item, while its name is the bundle's file name
    // without the extension.
    EXPECT_STREQ(folder.m_Title.GetString(), "Broken Rose");
    EXPECT_STREQ(folder.m_Name.GetString(), "Spring");
    for (CQV_MivoFileEntry* file : folder.m_Files) {
        auto* part = static_cast<CQV_MivoFileEntryMivoBundlePart*>(file);
        EXPECT_EQ(part->m_pParent, &folder);
        EXPECT_TRUE(part->m_bInBundle);
        EXPECT_TRUE(part->m_bLocked);
        // A part has no file of its own: its path is the bundle's, and a length other than zero
        // marks its stretch of that file.
        EXPECT_GT(part->m_nBundleLength, 0u);
        EXPECT_STREQ(part->m_Date.GetString(), folder.m_Date.GetString());
        EXPECT_STREQ(part->m_Path.GetPathText(), path.c_str());
        // Each part's design is read from its own place inside the bundle.
        ASSERT_TRUE(part->LoadPreview(nullptr));
        // Reading from the wrong place would fail or show another design's name, since title and
        // shape name were written alike.
        EXPECT_STREQ(part->GetPreviewImage(nullptr)->m_Name.GetString(), part->m_Title.GetString());
    }
}

TEST_F(BundleFolderTest, FlagBitOneReadsTheDesignsToo)
{
    const std::string path = WriteBundle();
    struct Case {
        unsigned flags;
        bool designsRead;
    };
    // Bit one, value 2, decides. Flags 1 is binary 01 and leaves the designs unread; 3 is 11 and 2
    // is 10, and both read them, so bit zero makes no difference here.
    for (const Case& c : {Case{1, false}, Case{3, true}, Case{2, true}}) {
        SCOPED_TRACE(c.flags);
        CQV_MivoFileEntryFolderMivoBundle folder;
        ASSERT_TRUE(folder.LoadPackage(CQV_Path(path.c_str()), c.flags, nullptr));
        ASSERT_EQ(folder.m_Files.size(), 2u);
        auto* part = static_cast<CQV_MivoFileEntryMivoBundlePart*>(folder.m_Files[0]);
        // Passing false looks at the package and leaves it with the part.
        EXPECT_EQ(part->GetDigiFile(false)->GetContents()->GetObject() != nullptr, c.designsRead);
    }
}

TEST_F(BundleFolderTest, BundleOfThreeDesignsGivesThreeDatedChildren)
{
    CQV_MivoDigiBundle bundle(2);
    for (const char* title : {"Tulip", "Rose", "Daisy"})
        bundle.AddPackage(Design(title, true));
    const std::string path = m_Dir.File("Three.bmivo");
    ASSERT_TRUE(bundle.Save(CQV_Path(path.c_str()), 0)) << bundle.GetErrorText();
    CQV_MivoFileEntryFolderMivoBundle folder;
    ASSERT_TRUE(folder.LoadBundle(CQV_Path(path.c_str()), 0));
    ASSERT_EQ(folder.m_Files.size(), 3u);
    for (CQV_MivoFileEntry* file : folder.m_Files) {
        // GetString may give null, which a std::string must not be built from.
        const std::string date = file->m_Date.GetString() ? file->m_Date.GetString() : "";
        ASSERT_EQ(date.size(), 10u) << date;
        // The date has ten characters: four digits, a dash, two digits, a dash and two digits, so
        // the dashes sit at 4 and 7.
        for (size_t i = 0; i < date.size(); ++i)
            EXPECT_TRUE(i == 4 || i == 7 ? date[i] == '-' : std::isdigit(static_cast<unsigned char>(date[i]))) << date;
    }
    // A path to a missing file answers false and leaves the entry without children.
    CQV_MivoFileEntryFolderMivoBundle missing;
    EXPECT_FALSE(missing.LoadBundle(CQV_Path(m_Dir.File("gone.bmivo").c_str()), 0));
    EXPECT_TRUE(missing.m_Files.empty());
}

TEST_F(BundleFolderTest, UnreadableBundleGivesNoParts)
{
    CQV_MivoFileEntryFolderMivoBundle missing;
    EXPECT_FALSE(missing.LoadPackage(CQV_Path(m_Dir.File("none.bmivo").c_str()), 1, nullptr));
    // This file exists and can be opened, so it is its content that has to be refused.
    const std::string junk = m_Dir.File("junk.bmivo");
    FILE* f = fopen(junk.c_str(), "wb");
    fputs("not a bundle at all", f);
    fclose(f);
    CQV_MivoFileEntryFolderMivoBundle broken;
    EXPECT_FALSE(broken.LoadPackage(CQV_Path(junk.c_str()), 1, nullptr));
    EXPECT_TRUE(broken.m_Files.empty());
}

} // namespace
