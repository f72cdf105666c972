#include "toolkit/core/QV_ProcessTemp.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_Resources.h"

namespace {

std::string Trimmed(std::string s)
{
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

TEST(ProcessTemp, FolderIsPrivateAndInsideTheTemporaryFolder)
{
    CQV_Path folder, shared, file;
    ASSERT_TRUE(QV_GetProcessTempFolderPath(&folder));
    ASSERT_TRUE(QV_GetTempFolderPath(&shared));
    const std::string own = Trimmed(folder.GetPathString()), common = Trimmed(shared.GetPathString());
    EXPECT_EQ(own.rfind(common + "/", 0), 0u) << own;
    struct stat st;
    ASSERT_EQ(lstat(own.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_TRUE(QV_GetProcessTempFilePath(&file, "trace.svg"));
    EXPECT_EQ(file.GetPathString(), own + "/trace.svg");
    // The same folder for the life of the process.
    CQV_Path again;
    ASSERT_TRUE(QV_GetProcessTempFolderPath(&again));
    EXPECT_EQ(Trimmed(again.GetPathString()), own);
}

TEST(ProcessTemp, NamesThatLeaveTheFolderAreRefused)
{
    for (const char* name : {"", ".", "..", "../x", "a/b", "/etc/passwd"}) {
        CQV_Path path("left over");
        EXPECT_FALSE(QV_GetProcessTempFilePath(&path, name)) << name;
        EXPECT_TRUE(path.GetPathString().empty()) << name;
    }
    EXPECT_FALSE(QV_GetProcessTempFilePath(nullptr, nullptr));
}

TEST(ProcessTemp, AnotherProcessGetsItsOwnFolderAndRemovesItAtExit)
{
    CQV_Path folder;
    ASSERT_TRUE(QV_GetProcessTempFolderPath(&folder));
    const std::string own = Trimmed(folder.GetPathString());
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        CQV_Path child;
        const std::string text = QV_GetProcessTempFolderPath(&child) ? child.GetPathString() : std::string();
        (void)!write(fds[1], text.c_str(), text.size());
        close(fds[1]);
        // Runs the exit handlers, which remove the child's folder and leave ours.
        std::exit(0);
    }
    close(fds[1]);
    std::string childFolder;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) childFolder.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    childFolder = Trimmed(childFolder);
    ASSERT_FALSE(childFolder.empty());
    EXPECT_NE(childFolder, own);
    struct stat st;
    EXPECT_NE(lstat(childFolder.c_str(), &st), 0) << "the child's folder outlived it";
    EXPECT_EQ(lstat(own.c_str(), &st), 0) << "the child removed its parent's folder";
}

} // namespace
