// Only regular files (links followed) are taken, and asking about or opening anything
// else returns at once: a named pipe without a writer would block a plain open.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/TestTempDir.h"
#include "tests/support/Watchdog.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_RegularFile.h"

namespace {

namespace fs = std::filesystem;

TEST(QV_RegularFile, TakesRegularFilesAndLinksToThemOnly)
{
    mivora_test::TempDir dir;
    dir.Write("Rose.svg", "<svg/>");
    ASSERT_EQ(mkfifo(dir.File("Pipe.svg").c_str(), 0600), 0);
    fs::create_directory(dir.File("Folder.svg"));
    fs::create_symlink(dir.File("Rose.svg"), dir.File("Link.svg"));
    fs::create_symlink(dir.File("Gone.svg"), dir.File("Nowhere.svg"));
    fs::create_symlink(dir.File("Pipe.svg"), dir.File("Pipe Link.svg"));
    // A socket bound in the folder.
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir.File("Socket.svg");
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

    const struct {
        const char* name;
        bool regular;
        std::string text;
    } cases[] = {
        {"Rose.svg", true, "<svg/>"},    {"Link.svg", true, "<svg/>"}, {"Pipe.svg", false, ""},
        {"Pipe Link.svg", false, ""},    {"Folder.svg", false, ""},    {"Nowhere.svg", false, ""},
        {"Socket.svg", false, ""},       {"Missing.svg", false, ""},   {"/dev/null", false, ""},
    };
    mivora_test::Watchdog watchdog("asking about and opening odd files");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.name[0] == '/' ? std::string(c.name) : dir.File(c.name);
        EXPECT_EQ(QV_IsRegularFile(path.c_str()), c.regular);
        EXPECT_EQ(QV_IsRegularFile(CQV_Path(path.c_str())), c.regular);
        FILE* file = QV_OpenRegularFile(path.c_str());
        EXPECT_EQ(file != nullptr, c.regular);
        if (!file)
            continue;
        char text[16] = {};
        // Reads block as usual on the opened file: all of it arrives.
        EXPECT_EQ(std::fread(text, 1, sizeof(text), file), c.text.size());
        EXPECT_EQ(std::string(text), c.text);
        std::fclose(file);
    }
    EXPECT_FALSE(QV_IsRegularFile(static_cast<const char*>(nullptr)));
    EXPECT_EQ(QV_OpenRegularFile(""), nullptr);
    close(sock);
}

} // namespace
