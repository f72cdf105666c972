/*
 * Checks how an SVG entry reads its title, artist, category, description and keywords from the
 * mivo_meta element and writes them back. The tests bind an entry with SetPath, change its fields
 * and call SaveInfo, then inspect the result with outside tools or a fresh entry. The drawing,
 * comments, document type and symbolic links must survive a save. Failed saves must leave the
 * original bytes and no stray files. Helpers compare documents in canonical form and as rendered
 * pixels, so differences in notation don't count.
 */
#include "app/library/CQV_MivoFileEntrySvg.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunCommand.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

namespace {

using mivora_test::RunCommand;

// Returns the bytes unchanged; a file that can't be opened gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

// Canonical XML sorts attributes, unifies quoting and writes empty elements as a start and end
// tag, so two spellings of one document compare equal. The nonet option keeps a document type from
// causing a network fetch.
std::string Canonical(const std::string& path)
{
    int status = -1;
    std::string text = RunCommand("xmllint --nonet --c14n '" + path + "'", &status);
    EXPECT_EQ(status, 0) << text;
    return text;
}

// Needs canonical input, where even an empty mivo_meta has the end tag that the pattern looks for.
// The class [\s\S] also matches line breaks, and the lazy repeat stops at the first end tag, so
// drawing content after the element stays in the comparison.
std::string WithoutMeta(const std::string& canonical)
{
    return std::regex_replace(canonical, std::regex("<mivo_meta[\\s\\S]*?</mivo_meta>"), "");
}

// Draws the SVG into the scratch file png and returns a checksum of the RGBA bytes; equal strings
// mean equal pictures.
std::string Rendered(const std::string& svg, const std::string& png)
{
    int status = -1;
    const std::string out = RunCommand("rsvg-convert -o '" + png + "' '" + svg + "'", &status);
    EXPECT_EQ(status, 0) << out;
    // The pixels only, so that no time stamp or text chunk of the PNG counts.
    return RunCommand("convert '" + png + "' rgba:- | md5sum");
}

class SvgEntryTest : public ::testing::Test {
protected:
    // Tests change the copy, not the shared test data. copy_file throws if the target exists, so a
    // name can be used once per test.
    std::string Fixture(const char* name)
    {
        const std::string copy = m_Dir.File(name);
        std::filesystem::copy_file(std::string(MIVORA_TEST_DATA) + "/" + name, copy);
        return copy;
    }
    mivora_test::TempDir m_Dir;
};

TEST_F(SvgEntryTest, RetaggingChangesOnlyTheInformationElement)
{
    for (const char* name : {"drawn-in-editor.svg", "exported-with-doctype.svg"}) {
        SCOPED_TRACE(name);
        const std::string file = Fixture(name);
        const std::string before = Canonical(file);
        const std::string pixelsBefore = Rendered(file, m_Dir.File("before.png"));

        CQV_MivoFileEntrySvg entry;
        ASSERT_TRUE(entry.SetPath(CQV_Path(file.c_str()), 1));
        entry.m_Title.SetString("Heart & <Love>");
        entry.m_Artist.SetString("Ana");
        entry.m_Category.SetString("Hearts");
        entry.m_Description.SetString("für Valentin");
        // Keywords read from the fixture would otherwise stand in front of the two added here.
        entry.ClearKeywords();
        entry.AddKeyword(new CQV_String("heart"));
        entry.AddKeyword(new CQV_String("love"));
        ASSERT_TRUE(entry.SaveInfo(CQV_Path(file.c_str())));

        int status = -1;
        // xmllint prints nothing for a well-formed file, so any output is a failure.
        EXPECT_EQ(RunCommand("xmllint --nonet --noout '" + file + "'", &status), "");
        EXPECT_EQ(status, 0);
        const std::string after = Canonical(file);
        EXPECT_EQ(WithoutMeta(after), WithoutMeta(before));
        // The expected text is in canonical form: attributes in alphabetical order, & and <
        // escaped but > left alone, and kw written with an end tag. In the file itself the title
        // comes first.
        EXPECT_NE(after.find("<mivo_meta artist=\"Ana\" category=\"Hearts\" description=\"für Valentin\" "
                             "title=\"Heart &amp; &lt;Love>\"><keywords><kw val=\"heart\"></kw><kw val=\"love\">"
                             "</kw></keywords></mivo_meta>"),
                  std::string::npos)
            << after;
        EXPECT_EQ(Rendered(file, m_Dir.File("after.png")), pixelsBefore);
        // Comments and the document type stay where they were.
        const std::string raw = ReadAll(file);
        EXPECT_NE(raw.find("<!-- "), std::string::npos);
        if (std::string(name) == "exported-with-doctype.svg") {
            EXPECT_NE(raw.find("<!DOCTYPE svg PUBLIC"), std::string::npos);
        }

        // A fresh entry has to take its values from the disk, so nothing left in the first entry
        // can hide a failed write.
        CQV_MivoFileEntrySvg reread;
        ASSERT_TRUE(reread.SetPath(CQV_Path(file.c_str()), 1));
        EXPECT_STREQ(reread.m_Title.GetString(), "Heart & <Love>");
        EXPECT_STREQ(reread.m_Description.GetString(), "für Valentin");
        CQV_String keywords;
        reread.GetKeywordsText(keywords);
        EXPECT_STREQ(keywords.GetString(), "heart love");
    }
}

TEST_F(SvgEntryTest, TaggingALinkWritesTheRealFileAndKeepsTheLink)
{
    namespace fs = std::filesystem;
    fs::create_directories(m_Dir.File("real"));
    fs::create_directories(m_Dir.File("shown"));
    const std::string real = m_Dir.File("real/heart.svg");
    fs::copy_file(std::string(MIVORA_TEST_DATA) + "/drawn-in-editor.svg", real);
    const std::string pixelsBefore = Rendered(real, m_Dir.File("before.png"));
    // A link to a link: both are followed.
    const std::string middle = m_Dir.File("real/middle.svg");
    fs::create_symlink("heart.svg", middle);
    const std::string link = m_Dir.File("shown/heart.svg");
    // A relative target is resolved from the folder of the link, so shown/heart.svg leads to
    // real/middle.svg and from there to real/heart.svg.
    fs::create_symlink("../real/middle.svg", link);

    CQV_MivoFileEntrySvg entry;
    ASSERT_TRUE(entry.SetPath(CQV_Path(link.c_str()), 1));
    entry.m_Title.SetString("Linked Heart");
    entry.ClearKeywords();
    entry.AddKeyword(new CQV_String("linked"));
    ASSERT_TRUE(entry.SaveInfo(CQV_Path(link.c_str())));

    // Renaming a new file over the given path would replace the link by a regular file. The checks
    // therefore look at the links themselves, and symlink_status does the same for the real file
    // because it doesn't follow links.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), fs::path("../real/middle.svg"));
    EXPECT_TRUE(fs::is_symlink(middle));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(real)));
    // Read back by another reader, through the link and at the real file.
    for (const std::string& file : {link, real}) {
        int status = -1;
        // The {*} prefix matches an element in whatever namespace it has, so this check doesn't
        // depend on the one the writer chose.
        const std::string meta = RunCommand(
            "python3 -c \"import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).getroot(); "
            "m = r.find('{*}mivo_meta'); print(m.get('title'), [k.get('val') for k in m.findall('.//{*}kw')])\" '" +
                file + "'",
            &status);
        EXPECT_EQ(status, 0) << meta;
        EXPECT_EQ(meta, "Linked Heart ['linked']\n") << file;
    }
    EXPECT_EQ(Rendered(link, m_Dir.File("after.png")), pixelsBefore);
    // No temporary file is left in either folder.
    std::vector<std::string> names;
    for (const char* folder : {"real", "shown"})
        for (const auto& item : fs::directory_iterator(m_Dir.File(folder)))
            names.push_back(std::string(folder) + "/" + item.path().filename().string());
    // Directory iteration has no fixed order. The rendered PNG files lie one level higher and so
    // don't appear in the list.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"real/heart.svg", "real/middle.svg", "shown/heart.svg"}));

    // A link that leads nowhere is refused and stays as it was.
    const std::string dangling = m_Dir.File("shown/gone.svg");
    fs::create_symlink("../real/gone.svg", dangling);
    EXPECT_FALSE(entry.SaveInfo(CQV_Path(dangling.c_str())));
    EXPECT_TRUE(fs::is_symlink(dangling));
    // The save must not create the missing target through the link either.
    EXPECT_FALSE(fs::exists(m_Dir.File("real/gone.svg")));
}

TEST_F(SvgEntryTest, NoKeywordsWriteAnEmptyElementAndAllFourAttributes)
{
    const std::string file = m_Dir.File("plain.svg");
    std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>";
    CQV_MivoFileEntrySvg entry;
    ASSERT_TRUE(entry.SetPath(CQV_Path(file.c_str()), 1));
    const std::string target = m_Dir.File("copy.svg");
    // The source and the target differ here: the drawing comes from plain.svg and the result goes
    // to a file that doesn't exist yet.
    ASSERT_TRUE(entry.SaveInfo(CQV_Path(target.c_str())));
    // The untagged source gives the title its file name, extension included. Empty fields are
    // still written as attributes, and the raw text shows their order in the file.
    EXPECT_NE(ReadAll(target).find("<mivo_meta title=\"plain.svg\" artist=\"\" category=\"\" description=\"\">"
                                   "<keywords/></mivo_meta>"),
              std::string::npos)
        << ReadAll(target);
}

TEST_F(SvgEntryTest, ReadsTitleOrFileNameAndSkipsForeignKeywordChildren)
{
    const std::string tagged = m_Dir.File("tagged.svg");
    // Only one of the four children counts: the first kw has no val, the last has an empty one,
    // and the element named other is no keyword even though it has a val.
    std::ofstream(tagged) << "<svg xmlns=\"http://www.w3.org/2000/svg\"><mivo_meta title=\"Tulip\" artist=\"Bo\">"
                             "<keywords><kw/><kw val=\"spring\"/><other val=\"no\"/><kw val=\"\"/>"
                             "</keywords></mivo_meta></svg>";
    CQV_MivoFileEntrySvg entry;
    ASSERT_TRUE(entry.SetPath(CQV_Path(tagged.c_str()), 1));
    EXPECT_STREQ(entry.m_Title.GetString(), "Tulip");
    EXPECT_STREQ(entry.m_Artist.GetString(), "Bo");
    ASSERT_EQ(entry.GetKeywordCount(), 1);
    EXPECT_STREQ(entry.GetKeyword(0)->GetString(), "spring");

    const std::string bare = m_Dir.File("Bare Heart.svg");
    std::ofstream(bare) << "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    CQV_MivoFileEntrySvg plain;
    ASSERT_TRUE(plain.SetPath(CQV_Path(bare.c_str()), 1));
    // A drawing without mivo_meta is still a successful read; the title then stays the file name.
    EXPECT_TRUE(plain.ReadInfo());
    EXPECT_STREQ(plain.m_Title.GetString(), "Bare Heart.svg");
}

TEST_F(SvgEntryTest, ReadOnlyFolderLeavesTheOriginalWhole)
{
    const std::string folder = m_Dir.File("locked");
    std::filesystem::create_directory(folder);
    const std::string file = folder + "/heart.svg";
    std::filesystem::copy_file(std::string(MIVORA_TEST_DATA) + "/drawn-in-editor.svg", file);
    const std::string original = ReadAll(file);
    // The folder above must be open to other users, or the child couldn't reach the locked folder
    // once it has given up its rights.
    chmod(m_Dir.path.c_str(), 0755);
    // Mode 0555 allows reading and entering but not creating files in the folder.
    chmod(folder.c_str(), 0555);
    // The superuser writes into any folder, so the save runs as an ordinary user.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because after setuid the process no longer has the right to change
        // it.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        CQV_MivoFileEntrySvg entry;
        entry.SetPath(CQV_Path(file.c_str()), 1);
        entry.m_Title.SetString("New");
        // _exit ends the child without running destructors or the rest of the test program, so the
        // parent's temporary folder stays in place. Zero stands for the expected refusal.
        _exit(entry.SaveInfo(CQV_Path(file.c_str())) ? 1 : 0);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Write permission returns before the next ASSERT can leave the test, so the folder's content
    // can be deleted.
    chmod(folder.c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save reported success, 2: no ordinary user";
    EXPECT_EQ(ReadAll(file), original);
    // Exactly one item means that the failed save left no temporary file beside the original.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

// A document whose entities expand without bound must be refused, and fast.
TEST_F(SvgEntryTest, EntityExpansionIsRefusedQuickly)
{
    std::string doc = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n<!ENTITY a0 \"lol\">\n";
    // Each entity holds ten references to the one before it. So a1 stands for 10 copies of lol, a2
    // for 100 and a9 for 1,000,000,000, about 3 GB of text from a tiny file.
    for (int i = 1; i < 10; ++i)
        doc += "<!ENTITY a" + std::to_string(i) + " \"" + [&] {
            std::string refs;
            for (int k = 0; k < 10; ++k)
                refs += "&a" + std::to_string(i - 1) + ";";
            return refs;
        }() + "\">\n";
    // The entity is used both in an attribute and in text, two places where a parser could expand
    // it.
    doc += "]>\n<svg xmlns=\"http://www.w3.org/2000/svg\"><mivo_meta title=\"&a9;\"/><text>&a9;</text></svg>";
    const std::string file = m_Dir.File("laughs.svg");
    std::ofstream(file) << doc;
    const auto start = std::chrono::steady_clock::now();
    CQV_MivoFileEntrySvg entry;
    entry.SetPath(CQV_Path(file.c_str()), 1);
    EXPECT_FALSE(entry.ReadInfo());
    EXPECT_FALSE(entry.SaveInfo(CQV_Path(m_Dir.File("out.svg").c_str())));
    EXPECT_STREQ(entry.m_Title.GetString(), "laughs.svg");
    // The limit covers binding, reading and saving together.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(std::filesystem::exists(m_Dir.File("out.svg")));
}

TEST_F(SvgEntryTest, UnparsableFileGivesFalseAndNoObject)
{
    const std::string file = m_Dir.File("broken.svg");
    std::ofstream(file) << "<svg><g></svg";
    CQV_MivoFileEntrySvg entry;
    // Binding succeeds although the content can't be parsed; ReadInfo and SaveInfo are the calls
    // that report the failure.
    EXPECT_TRUE(entry.SetPath(CQV_Path(file.c_str()), 3));
    EXPECT_FALSE(entry.ReadInfo());
    EXPECT_FALSE(entry.SaveInfo(CQV_Path(file.c_str())));
    EXPECT_FALSE(entry.IsPreviewLoaded());
    // The refused save was aimed at the source itself, which must keep its bytes.
    EXPECT_EQ(ReadAll(file), "<svg><g></svg");
}

} // namespace
