// A set of files put in place as one: all take their names, or, when one cannot (a
// folder holds its name), those already replaced get their old bytes back, those the
// set added go, and no temporary is left.
#include "app/files/export/QV_ExportFileSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/TestTempDir.h"
#include "toolkit/core/QV_SafeWrite.h"

namespace export_file_set {

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A finished temporary beside the target holding the text.
std::string Finished(const std::string& target, const std::string& text)
{
    std::string temp;
    std::error_code ec;
    EXPECT_TRUE(qv_safe::CreateTempBeside(target, temp, ec)) << ec.message();
    std::ofstream(temp, std::ios::binary | std::ios::trunc) << text;
    return temp;
}

TEST(QV_CommitFileSet, TheSetTakesItsNamesWholeOrNotAtAll)
{
    // What holds each of three names before: "" none, "/" a folder, else a file's text.
    struct Case {
        const char* name;
        std::vector<std::string> before;
        bool placed;
        size_t failed;
        std::vector<std::string> after;  // "" none, "/" the folder, else the file's text
    };
    const Case cases[] = {
        {"old and new names all taken", {"old 1", "", "old 3"}, true, 0, {"new 1", "new 2", "new 3"}},
        {"a folder on the last name: the old come back, the new go",
         {"old 1", "", "/"},
         false,
         2,
         {"old 1", "", "/"}},
        {"a folder on the first name: nothing is replaced", {"/", "old 2", ""}, false, 0, {"/", "old 2", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mivora_test::TempDir dir;
        std::vector<std::string> targets, temps;
        for (size_t i = 0; i < c.before.size(); ++i) {
            targets.push_back(dir.File(("tile" + std::to_string(i + 1) + ".svg").c_str()));
            if (c.before[i] == "/")
                std::filesystem::create_directory(targets.back());
            else if (!c.before[i].empty())
                std::ofstream(targets.back(), std::ios::binary) << c.before[i];
            temps.push_back(Finished(targets.back(), "new " + std::to_string(i + 1)));
        }
        size_t failed = 99;
        EXPECT_EQ(QV_CommitFileSet(temps, targets, &failed), c.placed);
        if (!c.placed)
            EXPECT_EQ(failed, c.failed);
        for (size_t i = 0; i < targets.size(); ++i) {
            SCOPED_TRACE(targets[i]);
            std::error_code ec;
            if (c.after[i].empty())
                EXPECT_FALSE(std::filesystem::exists(targets[i], ec));
            else if (c.after[i] == "/")
                EXPECT_TRUE(std::filesystem::is_directory(targets[i], ec));
            else
                EXPECT_EQ(Contents(targets[i]), c.after[i]);
        }
        size_t names = 0;
        for (const std::string& each : mivora_test::FolderNames(dir.path))
            names += each.find('/') == std::string::npos;
        size_t held = 0;
        for (const std::string& each : c.after)
            held += !each.empty();
        EXPECT_EQ(names, held) << "no temporary is left: " << ::testing::PrintToString(mivora_test::FolderNames(dir.path));
    }
}

}  // namespace export_file_set
