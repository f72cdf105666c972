// The support report's sections on their own, and the detection of the maker's
// programs among the running processes (a program started here under this program's
// process name is found by its number).

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ui/Mivo_SupportReport.h"
#include "toolkit/devices/QV_EnumeratePorts.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/CommandOutput.h"

extern char** environ;

namespace {

// What the command prints, without its last line break.
std::string ShellOutput(const char* command)
{
    std::string out;
    mivora_test::RunAndRead(command, out);
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// The machine block says what independent tools read on this machine, and the
// report tells nothing secret and no other user's folder.
TEST(SupportReport, TheSystemBlockEqualsIndependentReadings)
{
    std::string report;
    Mivo_WriteSystemSection(&report);
    Mivo_WriteDataSection(nullptr, &report);
    Mivo_WriteComSection(&report);
    Mivo_WriteMacUsbIoSection(&report);

    const std::string processors = ShellOutput("nproc --all");
    EXPECT_NE(report.find("\nProcessors: " + processors + "\n"), std::string::npos) << report;
    const std::string memTotal = ShellOutput("awk '/^MemTotal:/ {print int($2 / 1024)}' /proc/meminfo");
    EXPECT_NE(report.find("\nRAM: " + memTotal + " MB\n"), std::string::npos) << report;
    const std::string release = ShellOutput("uname -r | sed -E 's/^([0-9]+)\\.([0-9]+).*/\\1;\\2/'");
    EXPECT_NE(report.find("; " + release + "\n"), std::string::npos) << release << "\n" << report;
    EXPECT_NE(report.find(sizeof(void*) == 8 ? "\nOS64\n" : "\nOS32\n"), std::string::npos);
    std::ifstream freq("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    unsigned long khz = 0;
    if (freq >> khz) {
        char line[64];
        std::snprintf(line, sizeof line, "\nHW: %f Ghz\n", double(khz / 1000) / 1000.0);
        EXPECT_NE(report.find(line), std::string::npos) << report;
    }

    for (const char* secret : {"token", "password", "Token", "Password", "secret"})
        EXPECT_EQ(report.find(secret), std::string::npos) << secret;
    // Any home folder named is the user's own.
    const char* home = std::getenv("HOME");
    for (size_t at = report.find("/home/"); at != std::string::npos; at = report.find("/home/", at + 1)) {
        const std::string named = report.substr(at, report.find_first_of("/\n ", at + 6) - at);
        EXPECT_TRUE(home && std::string(home).rfind(named, 0) == 0) << named;
    }
}

TEST(SupportReport, AHostsFileOfCommentsGivesAnEmptyHostBlock)
{
    mivora_test::TempDir dir;
    const std::string hosts = dir.path + "/hosts";
    std::ofstream(hosts) << "# one\n#127.0.0.1 localhost\n";
    Mivo_SetSupportHostsFile(hosts.c_str());
    std::string text;
    Mivo_WriteSystemSection(&text);
    Mivo_SetSupportHostsFile(nullptr);
    const size_t from = text.find("\n[HOST]\n"), to = text.find("\n[SCREEN]\n");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    EXPECT_EQ(to, from + std::string("\n[HOST]\n").size()) << text;
    // A null file takes nothing and breaks nothing.
    Mivo_WriteSystemSection(nullptr);
    Mivo_WriteDataSection(nullptr, nullptr);
}

// Serial ports as the system lists them: each node, then what its USB parent tells; an
// adapter with a vendor and no product id has no pid line.
TEST(SupportReport, SerialPortsShowTheirUsbIdentityAsFarAsKnown)
{
    struct Ports : QV_SerialPortSource {
        bool ListSerialPorts(std::vector<QV_SERIAL_PORT_INFO>& out) override
        {
            out.push_back({"/dev/ttyUSB0", "0403", "6001", "FT232R USB UART"});
            out.push_back({"/dev/ttyACM0", "2341", "", ""});
            out.push_back({"/dev/ttyS0", "", "", ""});
            return true;
        }
    } ports;
    std::string text;
    Mivo_WriteMacUsbIoSection(&text, &ports);
    EXPECT_EQ(text, "\n[MAC USB IO]\nDev: /dev/ttyUSB0\nProduct: FT232R USB UART\nvid: 1027\npid: 24577\n"
                    "Dev: /dev/ttyACM0\nvid: 9025\nDev: /dev/ttyS0\n");
}

TEST(SupportReport, ProductKindsNeedTheirBitAndTheExactName)
{
    for (const char* name : {"mivora", "Mivo Studio", "Mivo Helper", "bash"})
        EXPECT_EQ(Mivo_GetProductKind(name, 0), 0) << name;
    EXPECT_NE(Mivo_GetProductKind("mivora", kMivoProductThisProgram), 0);
    EXPECT_EQ(Mivo_GetProductKind("Mivora", kMivoProductThisProgram), 0) << "case counts";
    EXPECT_EQ(Mivo_GetProductKind("Mivo Studio", kMivoProductThisProgram), 0);
    EXPECT_EQ(Mivo_GetProductKind("Mivo Studio", kMivoProductOlderSecondGeneration), 2);
    EXPECT_EQ(Mivo_GetProductKind(nullptr, ~uint64_t(0)), 0);
}

TEST(SupportReport, ARunningProgramOfThisNameIsFoundByItsNumber)
{
    mivora_test::TempDir dir;
    const std::string program = dir.path + "/mivora";
    std::filesystem::copy_file("/bin/sleep", program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("30"), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ), 0);
    CQV_MivoProcessList found;
    // The new process takes its name once it runs the program.
    for (int i = 0; i < 200 && Mivo_GetProcessKind(child, kMivoProductThisProgram) == 0; ++i)
        usleep(10000);
    EXPECT_NE(Mivo_GetProcessKind(child, kMivoProductThisProgram), 0);
    EXPECT_EQ(Mivo_GetProcessKind(child, kMivoProductOlderSecondGeneration), 0);
    EXPECT_TRUE(Mivo_FindProcesses(&found, kMivoProductThisProgram));
    bool listed = false;
    for (const CQV_MivoProcess* process : found)
        listed = listed || (process->m_nProcessId == child && process->m_nKind != 0);
    EXPECT_TRUE(listed);
    Mivo_ClearProcessList(&found);
    EXPECT_TRUE(found.empty());
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(Mivo_GetProcessKind(child, kMivoProductThisProgram), 0) << "gone";
    EXPECT_EQ(Mivo_GetProcessId(), int64_t(getpid()));
}

} // namespace
