// The machine facts against independent readings of the same machine (nproc,
// /proc/meminfo, uname, sysfs), and the opener handed a file name that a shell would
// split, through a stand-in that records its arguments.

#include <gtest/gtest.h>

#include <sys/utsname.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <QUrl>

#include "platform/QV_SystemInfo.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Launch.h"
#include "tests/support/CommandOutput.h"

namespace {

namespace fs = std::filesystem;

// What the command prints, without its last line break.
std::string CommandLine(const char* command)
{
    std::string out;
    mivora_test::RunAndRead(command, out);
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// The arguments the stand-in opener was started with, once it wrote them.
std::vector<std::string> WaitForRecord(const fs::path& record)
{
    for (int i = 0; i < 500 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record, std::ios::binary);
    std::vector<std::string> args;
    std::string arg;
    while (std::getline(in, arg, '\0'))
        args.push_back(arg);
    return args;
}

class StandInOpener : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Folder = fs::temp_directory_path() / ("mivora-opener-" + std::to_string(getpid()));
        fs::create_directories(m_Folder / "bin");
        m_Record = m_Folder / "record";
        // Writes its argument count and arguments, NUL-separated, then renames the
        // record into place so that a reader never sees half of it.
        const fs::path opener = m_Folder / "bin" / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\0' \"$#\" \"$@\" > \"$MIVORA_RECORD.part\"\n"
                                 "mv \"$MIVORA_RECORD.part\" \"$MIVORA_RECORD\"\n";
        fs::permissions(opener, fs::perms::owner_all);
        m_OldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", ((m_Folder / "bin").string() + ":" + m_OldPath).c_str(), 1);
        setenv("MIVORA_RECORD", m_Record.string().c_str(), 1);
    }
    void TearDown() override
    {
        setenv("PATH", m_OldPath.c_str(), 1);
        unsetenv("MIVORA_RECORD");
        fs::remove_all(m_Folder);
    }
    fs::path m_Folder, m_Record;
    std::string m_OldPath;
};

} // namespace

TEST(QV_SystemInfo, FactsEqualIndependentReadings)
{
    // The machine's processors, also those this process is kept off (plain nproc counts
    // only the ones it may run on).
    EXPECT_EQ(std::to_string(QV_GetProcessorCount()), CommandLine("nproc --all"));

    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    unsigned long kb = 0;
    while (meminfo >> key && key != "MemTotal:")
        meminfo.ignore(1 << 10, '\n');
    ASSERT_TRUE(meminfo >> kb);
    EXPECT_EQ(QV_GetPhysicalMemoryMiB(), kb / 1024);
    EXPECT_EQ(QV_GetPhysicalMemoryBytes() >> 20, kb / 1024);
    double mib = 0, gib = 0;
    QV_GetPhysicalMemoryGiB(&mib, &gib);
    EXPECT_EQ(mib, double(kb / 1024));
    EXPECT_DOUBLE_EQ(gib, mib / 1024);

    const std::string release = CommandLine("uname -r");
    long major = 0, minor = 0;
    ASSERT_EQ(std::sscanf(release.c_str(), "%ld.%ld", &major, &minor), 2) << release;
    EXPECT_EQ(QV_GetOsVersionMajor(), major);
    EXPECT_EQ(QV_GetOsVersionMinor(), minor);

    double ghz = -1, mhz = -1;
    QV_GetCpuFrequencyGHz(&ghz, &mhz);
    std::ifstream freq("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    unsigned long khz = 0;
    if (freq >> khz) {
        EXPECT_EQ(mhz, double(khz / 1000));
    } else {
        std::printf("no cpufreq in sysfs here: the frequency comes from /proc/cpuinfo (%f MHz)\n", mhz);
        EXPECT_GE(mhz, 0.0);
    }
    EXPECT_DOUBLE_EQ(ghz, mhz / 1000);

    std::ifstream model("/sys/class/dmi/id/product_name");
    std::string name;
    std::getline(model, name);
    EXPECT_EQ(QV_GetHardwareModelCode(), QV_ModelCodeFromName(name));
    EXPECT_EQ(QV_IsOs64Bit(), sizeof(void*) == 8);

    char buffer[8] = "keep";
    EXPECT_EQ(QV_GetOsName(buffer), 0);
    EXPECT_TRUE(QV_GetUserName(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "keep") << "nothing is told";
    QV_LIBRARY_TREE_DATA tree;
    for (int64_t v : tree.m_Values)
        EXPECT_EQ(v, 0);
}

TEST(QV_SystemInfo, ScreenOfARectangleAndFreePaths)
{
    QV_TestQtApp();
    CQV_Rect<long> main{}, of{};
    QV_GetMainScreenRect(&main);
    const CQV_Rect<long> inside{main.left + 10, main.top + 10, main.left + 20, main.top + 20};
    EXPECT_TRUE(QV_GetScreenRect(&of, &inside));
    EXPECT_EQ(of.right - of.left, main.right - main.left);
    EXPECT_TRUE(QV_GetScreenRect(&of, nullptr));
    EXPECT_EQ(of.bottom, main.bottom);
    const CQV_Rect<long> far{-90000, -90000, -89990, -89990};
    EXPECT_TRUE(QV_GetScreenRect(&of, &far));
    EXPECT_EQ(of.right, main.right) << "no screen holds it: the main screen";

    EXPECT_TRUE(QV_IsPathFree(CQV_Path("/tmp/mivora-surely-not-here.svg")));
    EXPECT_FALSE(QV_IsPathFree(CQV_Path("/tmp")));
}

// Spaces, quotes and ";" stay one argument: no shell is between.
TEST_F(StandInOpener, AFileNameReachesTheOpenerAsOneArgument)
{
    const fs::path file = m_Folder / "it's a \"test\"; rm -rf x $(id).svg";
    std::ofstream(file) << "<svg/>";

    ASSERT_TRUE(QV_OpenWithDesktop(file.c_str()));
    EXPECT_EQ(WaitForRecord(m_Record), (std::vector<std::string>{"1", file.string()}));
    fs::remove(m_Record);

    // Through the system services, as the workspace opens a file.
    QV_TestQtApp();
    ASSERT_TRUE(QV_OpenFileWithSystem(CQV_Path(file.string())));
    const std::vector<std::string> args = WaitForRecord(m_Record);
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0], "1");
    // The desktop's services hand on an address; without them the path goes as it is.
    const bool address = args[1].rfind("file:", 0) == 0;
    const std::string opened =
        address ? QUrl::fromEncoded(QByteArray::fromStdString(args[1])).toLocalFile().toStdString() : args[1];
    EXPECT_EQ(opened, file.string());
    fs::remove(m_Record);

    // A program is started by its path with no arguments at all.
    const fs::path program = m_Folder / "bin" / "xdg-open";
    ASSERT_TRUE(QV_LaunchApplicationAt(CQV_Path(program.string())));
    EXPECT_EQ(WaitForRecord(m_Record), (std::vector<std::string>{"0"}));
}
