// The one write-then-rename helper: what it leaves on disk after success, failure and
// an interrupted write.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/QV_SafeWrite.h"

namespace {

// Sorted because a directory is listed in no fixed order. Comparing the whole folder also reveals
// a temporary file left behind.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(SafeWrite, ReplacesTheFileAndKeepsItsMode)
{
    mivora_test::TempDir dir;
    const std::string target = dir.File("doc.txt");
    std::ofstream(target) << "old";
    // Set explicitly so that the mode does not depend on the umask. The new bytes arrive in
    // another file that is renamed over this one, so the mode has to be carried across.
    chmod(target.c_str(), 0640);
    std::error_code ec;
    ASSERT_TRUE(qv_safe::WriteFileAtomically(target, "new", 3, ec)) << ec.message();
    EXPECT_EQ(Slurp(target), "new");
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(dir.path), std::vector<std::string>{"doc.txt"});
}

TEST(SafeWrite, NewPrivateFileKeepsItsMode)
{
    mivora_test::TempDir dir;
    const std::string target = dir.File("settings");
    std::error_code ec;
    // There is no earlier file to take a mode from, so the one passed in decides.
    ASSERT_TRUE(qv_safe::WriteFileAtomically(target, "x", 1, ec, 0600));
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(SafeWrite, FailedCommitLeavesTheTargetAndNoTemporaryFile)
{
    mivora_test::TempDir dir;
    // A folder where the target should be: the rename fails.
    const std::string target = dir.File("taken");
    std::filesystem::create_directory(target);
    // With something inside, the folder cannot be replaced even by a call that would accept an
    // empty one.
    std::filesystem::create_directory(target + "/inside");
    std::string temp;
    std::error_code ec;
    ASSERT_TRUE(qv_safe::CreateTempBeside(target, temp, ec));
    std::ofstream(temp) << "bytes";
    EXPECT_FALSE(qv_safe::CommitTemp(temp, target, ec));
    EXPECT_TRUE(ec);
    // The failed commit has to delete the temporary file itself, as the test does not.
    EXPECT_EQ(Names(dir.path), std::vector<std::string>{"taken"});
    // The parent folder is absent, so the temporary file cannot even be created there.
    EXPECT_FALSE(qv_safe::WriteFileAtomically(dir.File("missing/x"), "a", 1, ec));
    EXPECT_EQ(Names(dir.path), std::vector<std::string>{"taken"});
}

// Scratch files (undo records) skip the flushes but keep the rest: the name shows the old
// bytes or the new ones, and a write that fails part way leaves no temporary file.
TEST(SafeWrite, ScratchCommitStillReplacesWholeOrNotAtAll)
{
    mivora_test::TempDir dir;
    const std::string target = dir.File("_undo1");
    std::ofstream(target) << "old";
    std::string temp;
    std::error_code ec;
    ASSERT_TRUE(qv_safe::CreateTempBeside(target, temp, ec));
    std::ofstream(temp) << "new";
    // The final false selects the scratch commit, which leaves out the flushes.
    ASSERT_TRUE(qv_safe::CommitTemp(temp, target, ec, false)) << ec.message();
    EXPECT_EQ(Slurp(target), "new");
    EXPECT_EQ(Names(dir.path), std::vector<std::string>{"_undo1"});

    ASSERT_TRUE(qv_safe::CreateTempBeside(target, temp, ec));
    {
        // The limit of 8 bytes is below the 100 written, so the write breaks off part way. The
        // braces end the limit before the later steps.
        mivora_test::ScopedFileSizeLimit limit(8);
        std::ofstream out(temp);
        out << std::string(100, 'x');
        // The stream buffers, so the error may show only when close writes the bytes out. Testing
        // the stream before that could miss it.
        out.close();
        if (out.fail())
            qv_safe::DiscardTemp(temp);
        else
            ADD_FAILURE() << "the size limit let the write through";
    }
    EXPECT_EQ(Slurp(target), "new");
    EXPECT_EQ(Names(dir.path), std::vector<std::string>{"_undo1"});

    // A rename that fails removes the temporary file as the durable commit does.
    const std::string taken = dir.File("taken");
    std::filesystem::create_directory(taken);
    std::filesystem::create_directory(taken + "/inside");
    ASSERT_TRUE(qv_safe::CreateTempBeside(taken, temp, ec));
    EXPECT_FALSE(qv_safe::CommitTemp(temp, taken, ec, false));
    EXPECT_EQ(Names(dir.path), (std::vector<std::string>{"_undo1", "taken"}));
}

// A temporary name is a non-empty name followed by .partial- and six letters or digits: "Ab3xYz"
// fits, "Ab3xY" is one short and "Ab3x.z" has a dot among the six.
TEST(SafeWrite, TemporaryNames)
{
    struct Case {
        const char* name;
        bool temp;
    } const cases[] = {
        {"a.vesk5.partial-Ab3xYz", true},
        {"a.vesk5.partial-Ab3xY", false},
        {"a.vesk5.partial-Ab3x.z", false},
        {".partial-Ab3xYz", false},
        {"a.vesk5.backup", false},
        {"a.vesk5.Ab3xYz", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qv_safe::IsTempName(c.name), c.temp) << c.name;
}

// Fault pinned: nothing ever removed what an interrupted save left beside the file.
TEST(SafeWrite, LeftoversGoButASaveInProgressAndOtherFilesStay)
{
    mivora_test::TempDir dir;
    const std::string target = dir.File("p.vesk5");
    std::ofstream(target) << "project";
    std::ofstream(dir.File("p.vesk5.backup")) << "keep";
    std::ofstream(dir.File("other.vesk5.partial-AAAAAA")) << "another project's";
    // A writer that died: its temporary file, no longer locked by anyone.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string temp;
        std::error_code ec;
        qv_safe::CreateTempBeside(target, temp, ec);
        // Leaves without running destructors, so the child does not clean up the parent's test
        // folder. The end of the process also drops its lock on the temporary file.
        _exit(temp.empty() ? 1 : 0);
    }
    int status = 0;
    // The child must have ended before the cleanup below, or its file would still count as in use.
    waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // A save of this process still writing.
    std::string live;
    std::error_code ec;
    ASSERT_TRUE(qv_safe::CreateTempBeside(target, live, ec));
    // The project, its backup, the other project's file, the dead writer's file and the live one.
    ASSERT_EQ(Names(dir.path).size(), 5u);

    // Returns the number of files removed. Only the dead writer's file qualifies: the live one is
    // locked and the other one belongs to a different target.
    EXPECT_EQ(qv_safe::RemoveLeftovers(target), 1);
    const std::vector<std::string> names = Names(dir.path);
    EXPECT_EQ(names.size(), 4u);
    EXPECT_NE(std::find(names.begin(), names.end(), std::filesystem::path(live).filename().string()), names.end());
    EXPECT_TRUE(std::filesystem::exists(dir.File("p.vesk5.backup")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("other.vesk5.partial-AAAAAA")));
    ASSERT_TRUE(qv_safe::CommitTemp(live, target, ec));
    EXPECT_EQ(qv_safe::RemoveLeftovers(target), 0);
    // The commit renamed the live file onto the target, so four names became three.
    EXPECT_EQ(Names(dir.path).size(), 3u);
}
