/*
 * Exercises the project record through its public calls: the error code validation leaves, the
 * required step while steps are added, moved and removed, links that count as video, the help page
 * written to disk, and extension filters. The step and help page tests are sequences in which
 * later calls depend on the state left by earlier ones, so their lines can't be reordered. The
 * help page test also needs xmllint on the search path.
 */
#include "app/records/CQV_MivoProjectInfo.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TestPaths.h"
#include "tests/toolkit/core/XmlTestDir_p.h"

namespace {

// A picture that exists on disk, because AddStep refuses a path to a missing file.
std::string Picture() { return MivoraTestPath("resources/menus/images/bool_union.png"); }

TEST(MivoProjectInfo, ValidateReportsTheFirstProblem)
{
    struct Case {
        const char* name;
        std::string title;
        const char* category;
        int error;
    };
    // The title is checked before the category: 31 bytes with no category gives 2, not 3, and two
    // empty fields give 1. The longest title taken is 30 bytes.
    const Case cases[] = {
        {"title of 30 bytes", std::string(30, 't'), "c", 0},
        {"title of 31 bytes", std::string(31, 't'), "c", 2},
        {"empty title and category", "", "", 1},
        {"long title, no category", std::string(31, 't'), "", 2},
        {"no category", "t", "", 3},
    };
    for (const Case& c : cases) {
        CQV_MivoProjectInfo info;
        info.SetTitle(CQV_String(c.title.c_str()));
        info.SetCategory(CQV_String(c.category));
        EXPECT_EQ(info.Validate(), c.error == 0) << c.name;
        EXPECT_EQ(info.m_Error, c.error) << c.name;
    }
}

TEST(MivoProjectInfo, TheRequiredStepStays)
{
    CQV_MivoProjectInfo info;
    ASSERT_TRUE(info.AddStep(CQV_Path(Picture())));
    ASSERT_TRUE(info.SetRequiredStep(CQV_Path(Picture())));
    ASSERT_TRUE(info.AddStep(CQV_Path(Picture())));
    // The three calls above leave picture, required, picture. Moving index 1 up puts the required
    // step at 0, so the flag travels with the step and isn't tied to a position.
    ASSERT_TRUE(info.MoveStepUp(1));
    ASSERT_TRUE(info.GetStep(0)->m_Required);
    ASSERT_TRUE(info.MoveStepDown(0));  // back to second of three
    ASSERT_TRUE(info.GetStep(1)->m_Required);
    EXPECT_EQ(std::string(info.GetStep(1)->m_FileName.GetString()), "<Required>");
    EXPECT_EQ(std::string(info.GetStep(0)->m_FileName.GetString()), "bool_union.png");
    EXPECT_FALSE(info.RemoveStep(1));
    EXPECT_EQ(info.GetStepCount(), 3);
    EXPECT_FALSE(info.RemoveStep(3));
    EXPECT_FALSE(info.MoveStepUp(0));
    EXPECT_FALSE(info.MoveStepDown(2));
    // Steps 0 and 2 come from the same picture. The search returns the first match, 0, even when
    // handed step 2 itself, so it doesn't go by address.
    EXPECT_EQ(info.IndexOfStep(info.GetStep(2)), 0);
    EXPECT_FALSE(info.AddStep(CQV_Path("/nonexistent/picture.png")));
    EXPECT_EQ(info.GetStepCount(), 3);

    info.SetTitle(CQV_String("x"));
    info.SetCutType(4);
    info.SetHelpType(2);
    info.SetId(9);
    // Clear doesn't leave the list empty: of the three steps one remains, and it is the required
    // one.
    info.Clear();
    ASSERT_EQ(info.GetStepCount(), 1);
    EXPECT_TRUE(info.GetStep(0)->m_Required);
    EXPECT_EQ(info.m_CutType, 0);
    EXPECT_EQ(info.m_HelpType, 0);
    EXPECT_EQ(info.m_Id, 0);
    EXPECT_FALSE(info.HasNotes());
    // A copy owns steps of its own.
    CQV_MivoProjectInfo copy(info);
    ASSERT_EQ(copy.GetStepCount(), 1);
    EXPECT_NE(copy.GetStep(0), info.GetStep(0));
}

TEST(MivoProjectInfo, VideoLinks)
{
    struct Case {
        const char* text;
        int kind;
        bool video;
    };
    // Kind 0 goes by the scheme and the extension at the very end, so a.mp4.html fails and the dot
    // in a host name doesn't count. Kind 1 wants an embed address, and kind 2 takes no link.
    const Case cases[] = {
        {"HTTPS://example.org/Clips/How.MOV", 0, true},
        {"http://example.org/a.mp4", 0, true},
        {"http://example.org/a.mpeg4", 0, true},
        {"http://example.org/nodot", 0, false},
        {"http://localhost", 0, false},
        {"ftp://example.org/a.mp4", 0, false},
        {"file:///tmp/a.avi", 0, false},
        {"http://example.org/a.mp4.html", 0, false},
        {"https://www.videosite.example/embed/abc", 1, true},
        {"HTTPS://WWW.VIDEOSITE.EXAMPLE/EMBED/abc", 1, true},
        {"https://example.org/a.mp4", 1, false},
        {"https://www.videosite.example/embed/abc", 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQV_MivoProjectInfo::IsVideoLink(c.text, c.kind), c.video) << c.text << " kind " << c.kind;
}

TEST(MivoProjectInfo, HelpPageEscapesTheTextAndReadsAsHtml)
{
    XmlTestDir dir;
    CQV_MivoProjectInfo info;
    info.SetTitle(CQV_String("Box & lid"));
    info.SetHelpText(CQV_String("fold <A> first\nthen B"));
    // With the help type a new record starts with, the call returns false and must leave the
    // folder empty.
    EXPECT_FALSE(info.WriteHelpPage(CQV_Path(dir.Dir())));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Dir()));
    info.SetHelpType(1);
    ASSERT_TRUE(info.WriteHelpPage(CQV_Path(dir.Dir())));
    const std::string page = XmlTestDir::Read(dir.File("index.html"));
    EXPECT_NE(page.find("<h3>Box &amp; lid</h3>"), std::string::npos) << page;
    EXPECT_NE(page.find("fold &lt;A&gt; first<br>then B</body></html>"), std::string::npos) << page;
    const std::string command = "xmllint --html --noout '" + dir.File("index.html") + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);

    // Html help copies the files in.
    std::filesystem::create_directory(dir.File("out"));
    XmlTestDir::Write(dir.File("page.html"), "<p>hi</p>");
    info.SetHelpType(2);
    info.AddHelpFile(CQV_Path(dir.File("page.html")));
    ASSERT_TRUE(info.WriteHelpPage(CQV_Path(dir.File("out"))));
    EXPECT_EQ(XmlTestDir::Read(dir.File("out/page.html")), "<p>hi</p>");
    EXPECT_TRUE(info.RemoveHelpFile(0));
    // The list held one file, so after the first removal index 0 is past its end.
    EXPECT_FALSE(info.RemoveHelpFile(0));
}

TEST(FileTypeFilter, MatchesExtensionsWithoutRegardToCase)
{
    QV_FILE_TYPE_FILTER png("PNG");
    png.AddExtension("png");
    // An empty extension is dropped, so the count stays at 1.
    png.AddExtension("");
    EXPECT_EQ(png.m_Extensions.size(), 1u);
    QV_FILE_TYPE_FILTER path;
    path.SetFromPath(CQV_Path("/x/picture.PNG"));
    EXPECT_TRUE(png.ContainsAny(path));
    path.SetFromPath(CQV_Path("/x/picture.jpg"));
    EXPECT_FALSE(png.ContainsAny(path));
    QV_FILE_TYPE_FILTER copy(png);
    png.Clear();
    EXPECT_TRUE(copy.Contains("PnG"));
    EXPECT_FALSE(png.Contains("png"));
}

}  // namespace
