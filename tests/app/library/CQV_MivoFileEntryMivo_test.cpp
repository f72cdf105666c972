/*
 * Takes design packages through their life as library entries: written by the fixture, loaded from
 * disk, previewed, searched for help files and handed over. An entry holds one package, and its
 * id, help and preview depend on it. The package can leave by GetDigiFile(true) or by another
 * entry's CopyFrom, after which the entry has none. Damaged files, packages without a design and
 * refused copies check that failures answer false and leave the entry in a known state. The object
 * codec is installed before each test, as designs are saved and read throughout.
 */
#include "app/library/CQV_MivoFileEntryMivo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoDigiObjects.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "tests/support/TestTempDir.h"

namespace {

// Shares one temporary folder per test and a writer for a complete package, which the tests load
// or damage.
class DesignEntryTest : public ::testing::Test {
protected:
    void SetUp() override { Mivo_InstallDigiObjectCodec(); }

    // A design package as the publisher writes it: header, one design, help files
    // and an extra-contents tag of two designs.
    std::string WriteDesign(const char* name)
    {
        CQV_MivoDigiFile package;
        package.m_DesignId = 4242;
        auto* header = new CQV_MivoDigiFile_TagHeader();
        header->SetTitle(CQV_String("Roses"));
        header->SetArtist(CQV_String("Ana"));
        header->SetCategory(CQV_String("Flowers"));
        header->SetDescription(CQV_String("A bunch"));
        // The order matters: the entry later joins the keywords with a space, giving red rose.
        for (const char* k : {"red", "rose"}) {
            const CQV_String keyword(k);
            header->AddKeyword(&keyword);
        }
        package.SetHeader(header);
        auto* contents = new CQV_MivoDigiFile_TagContents();
        auto* rose = new CQV_MivoObjectShape();
        // Differs from the title Roses, so the preview check cannot be met by the title.
        rose->m_Name = CQV_String("rose");
        rose->m_PathList.AddRect(CQV_Rect<double>(0, 0, 96, 48));
        rose->m_PathList.UpdateBounds();
        rose->RecomputeBounds();
        contents->SetObject(rose);
        package.SetContents(contents);
        const std::string help = m_Dir.File("howto.txt");
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // AddFile is given the path.
        std::ofstream(help) << "cut the stems first";
        auto* instructions = new CQV_MivoDigiFile_TagInstructions();
        EXPECT_TRUE(instructions->AddFile(CQV_Path(help.c_str())));
        package.SetInstructions(instructions);
        // These two shapes are what GetPartCount reports as 2; the main design is not counted with
        // them.
        auto* extra = new CQV_MivoDigiFile_TagContentsExtra();
        for (int i = 0; i < 2; ++i) {
            auto* part = new CQV_MivoObjectShape();
            part->m_PathList.AddRect(CQV_Rect<double>(0, 0, 10, 10));
            part->m_PathList.UpdateBounds();
            part->RecomputeBounds();
            extra->AddObject(part);
        }
        package.AddContentsExtra(extra);
        const std::string path = m_Dir.File(name);
        // An ASSERT would not compile here, since the function returns a string.
        EXPECT_TRUE(package.Save(CQV_Path(path.c_str()), 0)) << package.GetErrorText();
        return path;
    }

    mivora_test::TempDir m_Dir;
};

TEST_F(DesignEntryTest, TakesTheStoredInformation)
{
    const std::string path = WriteDesign("Roses File.mivo");
    CQV_MivoFileEntryMivo entry;
    ASSERT_TRUE(entry.LoadPackage(CQV_Path(path.c_str()), 1, nullptr));
    EXPECT_EQ(entry.m_nKind, FILEENTRY_MIVO);
    EXPECT_STREQ(entry.m_Title.GetString(), "Roses");
    // The name comes from the file and the title from the header; the file was named Roses File to
    // keep the two apart.
    EXPECT_STREQ(entry.m_Name.GetString(), "Roses File");
    EXPECT_STREQ(entry.m_Artist.GetString(), "Ana");
    EXPECT_STREQ(entry.m_Category.GetString(), "Flowers");
    EXPECT_STREQ(entry.m_Description.GetString(), "A bunch");
    CQV_String keywords;
    entry.GetKeywordsText(keywords);
    EXPECT_STREQ(keywords.GetString(), "red rose");
    EXPECT_TRUE(entry.m_bLocked);
    EXPECT_EQ(entry.GetFileId(), 4242);
    EXPECT_TRUE(entry.HasContents());
    EXPECT_EQ(entry.GetPartCount(), 2);
    EXPECT_TRUE(entry.HasHelp());

    // Loading with flags 1 leaves the preview unread until LoadPreview is called.
    EXPECT_FALSE(entry.IsPreviewLoaded());
    ASSERT_TRUE(entry.LoadPreview(nullptr));
    ASSERT_NE(entry.GetPreviewImage(nullptr), nullptr);
    EXPECT_STREQ(entry.GetPreviewImage(nullptr)->m_Name.GetString(), "rose");
    // This drops the preview but not the package: help can still be extracted and the package
    // taken afterwards.
    EXPECT_TRUE(entry.FreePreview());
    EXPECT_FALSE(entry.IsPreviewLoaded());

    const std::string help = m_Dir.File("help");
    std::filesystem::create_directory(help);
    EXPECT_TRUE(entry.ExtractHelp(CQV_Path(help.c_str())));
    bool found = false;
    // Searches all levels, so the test does not depend on where below the folder the help files
    // are put.
    for (const auto& item : std::filesystem::recursive_directory_iterator(help))
        found = found || item.path().filename() == "howto.txt";
    EXPECT_TRUE(found);

    // With true the entry gives the package up and the caller must delete it. The entry is then
    // left without a package, and its id goes from 4242 to 0.
    std::unique_ptr<CQV_MivoDigiFile> taken(entry.GetDigiFile(true));
    EXPECT_NE(taken, nullptr);
    EXPECT_EQ(entry.GetDigiFile(false), nullptr);
    EXPECT_EQ(entry.GetFileId(), 0);
}

TEST_F(DesignEntryTest, MissingFileGivesFalseWithThePathsFields)
{
    CQV_MivoFileEntryMivo entry;
    EXPECT_FALSE(entry.LoadPackage(CQV_Path(m_Dir.File("Gone.mivo").c_str()), 1, nullptr));
    // The title and extension are taken from the path, so an entry for a missing file can still be
    // shown by name.
    EXPECT_STREQ(entry.m_Title.GetString(), "Gone");
    EXPECT_STREQ(entry.m_Extension.GetString(), "mivo");
    EXPECT_FALSE(entry.LoadPreview(nullptr));
    EXPECT_FALSE(entry.HasHelp());
}

// Damaged packages from disk must fail in words, never crash or keep a half package.
TEST_F(DesignEntryTest, TruncatedOrBitFlippedPackagesFailCleanly)
{
    const std::string good = WriteDesign("good.mivo");
    std::ifstream in(good, std::ios::binary);
    // The extra parentheses around the first argument keep this from being read as a function
    // declaration.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fixed offsets below go up to 40, so a shorter file would put the iterators and indexes
    // out of range.
    ASSERT_GT(bytes.size(), 64u);
    struct Damage {
        const char* name;
        std::vector<char> bytes;
    };
    std::vector<Damage> damages;
    // Ranges from an empty file to one that lacks just its last byte; even that must be refused.
    for (size_t keep : {size_t(0), size_t(5), size_t(40), bytes.size() / 2, bytes.size() - 1})
        damages.push_back({"truncated", std::vector<char>(bytes.begin(), bytes.begin() + long(keep))});
    for (size_t at : {size_t(0), size_t(3), size_t(12), size_t(30)}) {
        std::vector<char> flipped = bytes;
        // XOR with a value other than zero changes the byte whatever it was, so no flip can leave
        // the file intact.
        flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
        damages.push_back({"flipped", flipped});
    }
    int failures = 0;
    for (size_t i = 0; i < damages.size(); ++i) {
        SCOPED_TRACE(std::string(damages[i].name) + " " + std::to_string(i));
        const std::string path = m_Dir.File("bad" + std::to_string(i) + ".mivo");
        std::ofstream(path, std::ios::binary).write(damages[i].bytes.data(), long(damages[i].bytes.size()));
        CQV_MivoFileEntryMivo entry;
        const bool loaded = entry.LoadPackage(CQV_Path(path.c_str()), 1, nullptr);
        if (std::string(damages[i].name) == "truncated") {
            EXPECT_FALSE(loaded);
        }
        failures += loaded ? 0 : 1;
        EXPECT_FALSE(entry.IsPreviewLoaded());
        // The results are ignored on purpose: some flipped files may load, and what counts is that
        // reading and freeing a preview survives either way.
        entry.LoadPreview(nullptr);
        entry.FreePreview();
    }
    // Every truncation and the two flips inside the magic are refused.
    EXPECT_GE(failures, 7);
}

TEST_F(DesignEntryTest, SetPackageRefusesAPackageWithoutDesignButKeepsIt)
{
    // Has neither header nor contents. The entry keeps it even though SetPackage answers false, so
    // the test does not delete it.
    auto* empty = new CQV_MivoDigiFile();
    CQV_MivoFileEntryMivo entry;
    EXPECT_FALSE(entry.SetPackage(nullptr, CQV_Path("/x.mivo")));
    EXPECT_FALSE(entry.SetPackage(empty, CQV_Path("/x.mivo")));
    EXPECT_EQ(entry.GetDigiFile(false), empty);
    EXPECT_TRUE(entry.m_bLocked);
    // A refused package leaves the extension empty although the path ends in mivo, but the entry
    // is locked all the same.
    EXPECT_STREQ(entry.m_Extension.GetString(), "");
}

TEST_F(DesignEntryTest, CopyFromTakesOverTheOtherEntrysPackage)
{
    const std::string path = WriteDesign("Roses File.mivo");
    CQV_MivoFileEntryMivo source;
    ASSERT_TRUE(source.LoadPackage(CQV_Path(path.c_str()), 1, nullptr));
    // Remembered to show that the copy holds this very package and not a duplicate.
    const CQV_MivoDigiFile* package = source.GetDigiFile(false);

    CQV_MivoFileEntryMivo copy;
    // An unusable package held before gives way to the taken one.
    EXPECT_FALSE(copy.SetPackage(new CQV_MivoDigiFile(), CQV_Path("/x.mivo")));
    ASSERT_TRUE(copy.CopyFrom(&source));
    EXPECT_EQ(copy.GetDigiFile(false), package);
    // Despite its name, CopyFrom empties the source: a package has one owner, and two entries
    // holding it would both free it.
    EXPECT_EQ(source.GetDigiFile(false), nullptr);
    EXPECT_STREQ(copy.m_Title.GetString(), "Roses");
    EXPECT_STREQ(copy.m_Name.GetString(), "Roses File");
    EXPECT_STREQ(copy.m_Artist.GetString(), "Ana");
    EXPECT_STREQ(copy.m_Path.GetPathText(), path.c_str());
    EXPECT_EQ(copy.GetFileId(), 4242);
    EXPECT_TRUE(copy.m_bLocked);
    // Neither entry had a preview, so the copy does not read one.
    EXPECT_FALSE(copy.IsPreviewLoaded());

    CQV_MivoFileEntryMivo again;
    ASSERT_TRUE(again.LoadPackage(CQV_Path(path.c_str()), 1, nullptr));
    // A preview held before the copy is read again from the new package.
    ASSERT_TRUE(copy.LoadPreview(nullptr));
    // The copy has a preview loaded and the new source has none, so a loaded preview afterwards
    // must have been read anew.
    ASSERT_TRUE(copy.CopyFrom(&again));
    ASSERT_TRUE(copy.IsPreviewLoaded());
    EXPECT_NE(copy.GetPreviewImage(nullptr), nullptr);
    EXPECT_STREQ(copy.GetPreviewImage(nullptr)->m_Name.GetString(), "rose");

    struct Case {
        const char* name;
        const CQV_MivoFileEntry* other;
    };
    CQV_MivoFileEntry plain;
    CQV_MivoFileEntryMivo emptied;
    // Three reasons to refuse: no entry, an entry of the base type, and a design entry that has no
    // package to give.
    const Case refused[] = {{"null", nullptr}, {"not a design", &plain}, {"design without package", &emptied}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        CQV_MivoFileEntryMivo target;
        EXPECT_FALSE(target.CopyFrom(c.other));
        EXPECT_EQ(target.GetDigiFile(false), nullptr);
    }
    // Copying from itself keeps the package it has.
    EXPECT_FALSE(copy.CopyFrom(&copy));
    // Taking over from itself must not end with the package freed or lost, so it is refused and
    // nothing changes.
    EXPECT_NE(copy.GetDigiFile(false), nullptr);
}

} // namespace
