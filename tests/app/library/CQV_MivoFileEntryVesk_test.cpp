/*
 * Checks what a project entry takes from a project file: its title, whether it has help, the help
 * text and the preview. The tests write small XML projects into a temporary folder and bind them
 * with SetPath, which reads the project_notes element. ExtractHelp and the preview calls then work
 * on the bound entry.
 */
#include "app/library/CQV_MivoFileEntryVesk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TestTempDir.h"

namespace {

// A project file in the form the project writer gives it, without pages.
std::string Project(const std::string& notes, const std::string& help = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mivora version_major=\"5\" version_minor=\"0\" product=\"mivora\">\n" +
           notes + "\n" + help + "\n</mivora>\n";
}

class ProjectEntryTest : public ::testing::Test {
protected:
    // The unnamed stream closes at the end of its statement, so the text is on disk before the
    // path is returned. Writing to a name again replaces the old content, which the case loop
    // below relies on.
    std::string Write(const char* name, const std::string& text)
    {
        const std::string path = m_Dir.File(name);
        std::ofstream(path) << text;
        return path;
    }
    mivora_test::TempDir m_Dir;
};

TEST_F(ProjectEntryTest, TitleAndHelpComeFromTheNotes)
{
    struct Case {
        const char* name;
        std::string notes;
        const char* title;
        bool hasHelp;
    };
    // Only the exact lower-case word none, or a missing help attribute, means no help. An empty
    // title doesn't replace the name taken from box card.vesk5.
    const Case cases[] = {
        {"help none", "<project_notes title=\"Garden\" help=\"none\" />", "Garden", false},
        {"help None counts as help", "<project_notes title=\"Garden\" help=\"None\" />", "Garden", true},
        {"help text", "<project_notes title=\"Garden\" help=\"text\" />", "Garden", true},
        {"empty title keeps the file name", "<project_notes title=\"\" />", "box card", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("box card.vesk5", Project(c.notes));
        CQV_MivoFileEntryVesk entry;
        EXPECT_TRUE(entry.SetPath(CQV_Path(path.c_str()), 1));
        EXPECT_EQ(entry.m_nKind, FILEENTRY_VESK);
        EXPECT_STREQ(entry.m_Title.GetString(), c.title);
        EXPECT_EQ(entry.HasHelp(), c.hasHelp);
    }
    const std::string bare = Write("bare.vesk5", Project(""));
    CQV_MivoFileEntryVesk noNotes;
    // Without project_notes the file isn't accepted as a project. A missing file gives false as
    // well, unlike the base entry, which accepts a path that doesn't exist.
    EXPECT_FALSE(noNotes.SetPath(CQV_Path(bare.c_str()), 1));
    CQV_MivoFileEntryVesk missing;
    EXPECT_FALSE(missing.SetPath(CQV_Path(m_Dir.File("gone.vesk5").c_str()), 1));
}

TEST_F(ProjectEntryTest, ExtractHelpWritesTheHelpFiles)
{
    const std::string path = Write("card.vesk5", Project("<project_notes title=\"Card\" help=\"text\" />",
                                                         "<project_help type=\"text\" txt=\"Fold on the line\" />"));
    CQV_MivoFileEntryVesk entry;
    ASSERT_TRUE(entry.SetPath(CQV_Path(path.c_str()), 1));
    const std::string target = m_Dir.File("help");
    std::filesystem::create_directory(target);
    EXPECT_TRUE(entry.ExtractHelp(CQV_Path(target.c_str())));
    std::string written;
    // The content of the whole tree is joined, so the test doesn't depend on how the help files
    // are named or nested.
    for (const auto& item : std::filesystem::recursive_directory_iterator(target)) {
        std::ifstream in(item.path());
        written += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    EXPECT_NE(written.find("Fold on the line"), std::string::npos) << written;

    const std::string none = Write("none.vesk5", Project("<project_notes title=\"N\" help=\"none\" />"));
    CQV_MivoFileEntryVesk without;
    ASSERT_TRUE(without.SetPath(CQV_Path(none.c_str()), 1));
    // The project binds normally, but help="none" leaves nothing to extract.
    EXPECT_FALSE(without.ExtractHelp(CQV_Path(target.c_str())));
}

TEST_F(ProjectEntryTest, ProjectWithoutPreviewGetsAnEmpty32By32Preview)
{
    const std::string path = Write("plain.vesk5", Project("<project_notes title=\"P\" />"));
    CQV_MivoFileEntryVesk entry;
    ASSERT_TRUE(entry.SetPath(CQV_Path(path.c_str()), 0));
    // The preview is already valid when SetPath returns, even though the project holds no picture.
    // FreePreview drops it again.
    ASSERT_TRUE(entry.m_Preview.IsValid());
    EXPECT_EQ(entry.m_Preview.GetWidth(), 32);
    EXPECT_TRUE(entry.FreePreview());
    EXPECT_FALSE(entry.m_Preview.IsValid());
}

} // namespace
