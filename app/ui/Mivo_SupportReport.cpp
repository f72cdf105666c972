/*
 * Builds the text of a support report one section at a time and looks through /proc for running
 * programs by name. The section writers append to a string the caller owns and do nothing when it
 * is null; most of them print through Append, and device names pass ValidUtf8 first. Screen size
 * and hosts path come from two setters and sit in function statics without a lock, so they must be
 * set before a report is written on another thread. Both process searches share
 * AddRunningProcesses and differ in the rule that turns a name into a kind. They leave heap
 * objects in the caller's list, which Mivo_ClearProcessList frees.
 */
#include "app/ui/Mivo_SupportReport.h"

#include <dirent.h>
#include <fcntl.h>
#include <mntent.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/document/CQV_MivoData.h"
#include "platform/CQV_VolumeInfo.h"
#include "platform/QV_SystemInfo.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/devices/CQV_DeviceLibUsb.h"
#include "toolkit/devices/QV_EnumeratePorts.h"

extern char** environ;

namespace {

struct ScreenValues {
    long width = 0, height = 0;
    int depth = 0;
};

// Holds zeros until Mivo_SetSupportScreen is called, so a report written earlier shows a screen of
// 0, 0.
ScreenValues& SupportScreen()
{
    static ScreenValues s_Screen;
    return s_Screen;
}

std::string& HostsFile()
{
    static std::string s_Path = "/etc/hosts";
    return s_Path;
}

// The attribute lets the compiler check the arguments of each call against its format; 2 and 3 are
// the positions of the format and of the first value.
void Append(std::string* pFile, const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string* pFile, const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    char* text = nullptr;
    // vasprintf allocates a buffer of the size the result needs, so a long device or printer
    // listing is not cut. When it fails nothing is appended.
    const int length = vasprintf(&text, pFormat, args);
    va_end(args);
    if (length >= 0 && text)
        pFile->append(text, size_t(length));
    std::free(text);
}

// Drops bytes that are no valid UTF-8, so that names read from devices stay text.
std::string ValidUtf8(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the character: 0xC3 shifted right by 5 is 6, so two
        // bytes. A stray continuation byte such as 0xA9 matches no case and gets 0, which drops
        // it.
        const size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool whole = length > 0 && i + length <= text.size();
        for (size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (whole)
            out.append(text, i, length);
        // A broken sequence costs one byte only, so what follows is looked at again: from C3 41
        // the C3 is dropped and the 41, an "A", is kept.
        i += whole ? length : 1;
    }
    return out;
}

// Runs the program with its arguments, never through a shell, and answers what it wrote
// on its standard output; empty when it cannot be started. A program that runs longer
// than the limit is stopped.
std::string CommandOutput(const std::vector<std::string>& args)
{
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the started program. The copy made on descriptor 1
    // below does not inherit the flag, so that one stays open for its output.
    if (args.empty() || pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input reads as empty, so a program that asks for something gets end of file instead
    // of waiting for a user.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The pointers borrow the strings in args, which outlive the spawn call. The closing null is
    // what ends the argument list.
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its own writing end: read reports end of file only when no writer
    // is left, and otherwise the loop would run on to the deadline.
    close(pipeFds[1]);
    std::string output;
    if (started != 0) {
        close(pipeFds[0]);
        return output;
    }
    // One deadline covers the whole run, not each read, so a program that keeps writing is stopped
    // as well. The steady clock does not jump when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    char buffer[1024];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            kill(child, SIGKILL);
            break;
        }
        pollfd waiting{pipeFds[0], POLLIN, 0};
        // A timeout or an interrupted wait goes back to the top, where the time left is worked out
        // again and the deadline decides.
        if (poll(&waiting, 1, int(left.count())) <= 0)
            continue;
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer - 1);
        if (got <= 0)
            break;
        output.append(buffer, size_t(got));
    }
    close(pipeFds[0]);
    int status = 0;
    // Collects the ended child, which would otherwise stay behind as a zombie process.
    waitpid(child, &status, 0);
    return output;
}

// A folder of another user's (under /home, /media or /run/media) is named by its kind only.
std::string VolumeName(const std::string& mountPoint)
{
    // Without a passwd entry the user name stays empty, so every named folder under the three
    // roots counts as another user's.
    const passwd* me = getpwuid(getuid());
    const std::string user = me && me->pw_name ? me->pw_name : "";
    for (const char* root : {"/home/", "/media/", "/run/media/"}) {
        const std::string prefix = root;
        if (mountPoint.compare(0, prefix.size(), prefix) != 0)
            continue;
        // The owner is the first path part after the root: "/media/guest/disk" gives "guest". With
        // no further slash, find returns npos and substr takes the rest, so "/home/guest" gives
        // "guest" too.
        const std::string owner = mountPoint.substr(prefix.size(), mountPoint.find('/', prefix.size()) - prefix.size());
        if (!owner.empty() && owner != user)
            return "(a folder of another user)";
    }
    return mountPoint;
}

// The product table: the maker's programs by process name, with their mask bit and kind.
struct ProductRow {
    const char* pName;
    uint64_t nBit;
    int64_t nKind;
};

// Bits and kinds do not run in step (0x4 goes with 22), so neither can be worked out from the
// other. Two names share bit 0x100000 and kind 20, and a caller cannot tell them apart by the
// result.
constexpr ProductRow kProducts[] = {
    {"Mivo Studio", 0x2, 2},          {"Mivo Studio 2", 0x8, 3},       {"Mivo Basic", 0x10, 4},
    {"Mivo Basic 2", 0x20, 5},        {"Mivo Designer", 0x40, 6},      {"Mivo Designer 2", 0x80, 7},
    {"Mivo Signs", 0x100, 8},         {"Mivo Signs 2", 0x200, 9},      {"Mivo Cut", 0x400, 10},
    {"Mivo Cut 2", 0x800, 11},        {"Mivo Cut Lite", 0x1000, 12},   {"Mivo Print", 0x2000, 13},
    {"mivora", 0x4000, 14},           {"Mivo Stencil", 0x8000, 15},    {"Mivo Trace", 0x10000, 16},
    {"Mivo Fonts", 0x20000, 17},      {"Mivo Library", 0x40000, 18},   {"Mivo Rhinestones", 0x80000, 19},
    {"Mivo Embroidery", 0x100000, 20}, {"Mivo Embroidery2", 0x100000, 20}, {"Mivo Connect", 0x200000, 21},
    {"Mivo Helper", 0x4, 22},
};

// The kernel ends the name with a newline, which getline removes, so the result can be compared
// exactly. A process that has ended meanwhile gives an empty name.
std::string ProcessName(int64_t processId)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%lld/comm", static_cast<long long>(processId));
    std::ifstream in(path);
    std::string name;
    if (!std::getline(in, name))
        return {};
    return name;
}

} // namespace

void Mivo_SetSupportHostsFile(const char* pPath)
{
    // Null or an empty path brings back the standard file, which lets a caller undo an earlier
    // setting.
    HostsFile() = pPath && *pPath ? pPath : "/etc/hosts";
}

void Mivo_SetSupportScreen(long width, long height, int depth)
{
    SupportScreen() = {width, height, depth};
}

void Mivo_WriteSystemSection(std::string* pFile)
{
    if (!pFile)
        return;
    Append(pFile, "\n[SYSTEM]\n");
    utsname system{};
    std::string name;
    if (uname(&system) == 0)
        name = std::string(system.sysname) + " " + system.release;
    Append(pFile, "System: %s; %d;%d\n", name.c_str(), int(QV_GetOsVersionMajor()), int(QV_GetOsVersionMinor()));
    Append(pFile, QV_IsOs64Bit() ? "OS64\n" : "OS32\n");
    double ghz = 0;
    QV_GetCpuFrequencyGHz(&ghz, nullptr);
    Append(pFile, "HW: %f Ghz\n", ghz);
    Append(pFile, "CPU: %d\n", int(QV_GetHardwareModelCode()));
    Append(pFile, "Processors: %d\n", int(QV_GetProcessorCount()));
    Append(pFile, "RAM: %d MB\n", int(QV_GetPhysicalMemoryMiB()));

    Append(pFile, "\n[HOST]\n");
    // A file that cannot be opened ends the loop at once and leaves the heading alone. Lines are
    // judged by their first character: an indented "#" or a remark after an entry is copied, and
    // so are empty lines.
    std::ifstream hosts(HostsFile());
    std::string line;
    while (std::getline(hosts, line))
        if (line.empty() || line[0] != '#')
            pFile->append(line).append("\n");

    Append(pFile, "\n[SCREEN]\n");
    const ScreenValues& screen = SupportScreen();
    Append(pFile, "Screen: %d, %d\n", int(screen.width), int(screen.height));
    Append(pFile, "Screen Depth: %d\n", screen.depth);

    Append(pFile, "\n[DRIVE]\n");
    Append(pFile, "Total volumes: %d\n", int(CQV_VolumeInfo::GetVolumeCount()));
    const std::vector<int64_t> indexes = CQV_VolumeInfo::GetVolumeIndexes();
    // The printed number is the position in the index list, so a volume that cannot be selected
    // leaves a gap in the numbering.
    for (size_t i = 0; i < indexes.size(); ++i) {
        CQV_VolumeInfo volume;
        if (!volume.SelectByIndex(indexes[i]))
            continue;
        double totalGiB = 0, freeGiB = 0;
        volume.GetSizesGB(&totalGiB, &freeGiB);
        // The letter is made from the volume index and stops at Z: index 2 gives C, index 30 is
        // held at 25 and gives Z. Free space is printed before the total.
        Append(pFile, "%d: %c; (%f, %f), %s\n", int(i), char('A' + std::min<int64_t>(indexes[i], 25)), freeGiB,
               totalGiB, VolumeName(volume.GetName()).c_str());
    }
}

void Mivo_WriteDataSection(const CQV_MivoData* pDocument, std::string* pFile)
{
    if (!pFile)
        return;
    Append(pFile, "\n[DATA]\n");
    CQV_MivoCutter* cutter = Mivo_GetActiveCutter();
    // Without an active cutter the section ends here, so the mat line is missing as well, even
    // when there is a document.
    if (!cutter) {
        Append(pFile, "CUTTER: NA\n");
        return;
    }
    CQV_String modelName;
    cutter->GetModelName(modelName);
    // The null test is needed because a std::string must not be built from a null pointer.
    const std::string name = ValidUtf8(cutter->m_Brand.GetString() ? cutter->m_Brand.GetString() : "");
    const std::string model = ValidUtf8(modelName.GetString() ? modelName.GetString() : "");
    Append(pFile, "CUTTER: %s, %s\n", name.c_str(), model.c_str());
    if (!pDocument)
        return;
    double first = 0, second = 0;
    pDocument->GetMatHeightWidth(&first, &second);
    Append(pFile, "MAT: %f x %f, %s\n", first, second, pDocument->m_Orientation == 0 ? "H" : "V");
}

void Mivo_WriteFtdiSection(std::string* pFile)
{
    if (pFile)
        Append(pFile, "\n[FTDI]\n");
}

void Mivo_WriteComSection(std::string* pFile)
{
    if (pFile)
        Append(pFile, "\n[COM]\n");
}

void Mivo_WriteUsbPrintSection(std::string* pFile)
{
    if (!pFile)
        return;
    Append(pFile, "\n[USBPRINT]\n");
    // Each command may take up to its 15 second limit, so this section can hold its thread for
    // about half a minute. One that cannot be started leaves an empty line.
    Append(pFile, "\n%s\n", CommandOutput({"lpinfo", "-v", "-h", "127.0.0.1:631"}).c_str());
    Append(pFile, "\n%s\n", CommandOutput({"lpstat", "-p", "-d"}).c_str());
}

void Mivo_WriteMacUsbSection(std::string* pFile)
{
    if (!pFile)
        return;
    Append(pFile, "\n[MAC USB]\n");
    // The names in /dev, as "ls" lists them.
    std::vector<std::string> names;
    if (DIR* dev = opendir("/dev")) {
        // Skipping names with a leading dot also removes the entries "." and "..". readdir gives
        // no fixed order, hence the sort below, which keeps two reports comparable.
        while (dirent* entry = readdir(dev))
            if (entry->d_name[0] != '.')
                names.emplace_back(entry->d_name);
        closedir(dev);
    }
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const std::string& name : names)
        listing += name + "\n";
    Append(pFile, "\nDev: %s\n", listing.c_str());
    char* usb = nullptr;
    size_t size = 0;
    if (FILE* memory = open_memstream(&usb, &size)) {
        CQV_DeviceLibUsb device;
        device.ListDevices(memory);
        // The buffer and its size are dependable only once the stream is closed, so closing comes
        // before reading them. The buffer then belongs to this function, and free accepts the null
        // left when the stream could not be opened.
        std::fclose(memory);
        if (usb)
            pFile->append(ValidUtf8(std::string(usb, size)));
    }
    std::free(usb);
}

void Mivo_WriteMacUsbIoSection(std::string* pFile, QV_SerialPortSource* pSource)
{
    if (!pFile)
        return;
    Append(pFile, "\n[MAC USB IO]\n");
    QV_SerialPortSource* source = pSource ? pSource : QV_GetSystemSerialPortSource();
    std::vector<QV_SERIAL_PORT_INFO> ports;
    if (!source || !source->ListSerialPorts(ports))
        return;
    for (const QV_SERIAL_PORT_INFO& port : ports) {
        if (port.strPath.empty())
            continue;
        // At most 511 bytes of the path are printed.
        Append(pFile, "Dev: %.511s\n", port.strPath.c_str());
        if (!port.strName.empty())
            Append(pFile, "Product: %s\n", ValidUtf8(port.strName).c_str());
        // The USB identity is four hex digits; written as numbers.
        if (!port.strVendor.empty())
            Append(pFile, "vid: %d\n", int(std::strtol(port.strVendor.c_str(), nullptr, 16)));
        if (!port.strProduct.empty())
            Append(pFile, "pid: %d\n", int(std::strtol(port.strProduct.c_str(), nullptr, 16)));
    }
}

int64_t Mivo_GetProductKind(const char* pProcessName, uint64_t mask)
{
    if (!pProcessName)
        return 0;
    // Whole names are compared with letter case, so "Mivo Studio 2" does not match the row "Mivo
    // Studio". "mivora" gives 14 with mask 0x4000 and 0 with mask 0x2.
    for (const ProductRow& row : kProducts)
        if ((row.nBit & mask) && std::strcmp(row.pName, pProcessName) == 0)
            return row.nKind;
    return 0;
}

int64_t Mivo_GetProcessKind(int64_t processId, uint64_t mask)
{
    const std::string name = ProcessName(processId);
    return name.empty() ? 0 : Mivo_GetProductKind(name.c_str(), mask);
}

namespace {

// Appends every running process that kindOf gives a nonzero kind for its name.
template <class KindOf>
void AddRunningProcesses(CQV_MivoProcessList* pList, KindOf kindOf)
{
    DIR* proc = opendir("/proc");
    if (!proc)
        return;
    while (dirent* entry = readdir(proc)) {
        char* end = nullptr;
        // Only entries that are a number from start to end are processes: "self" stops at its
        // first character and is skipped.
        const long long id = std::strtoll(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || id <= 0)
            continue;
        // The process may end between the listing and this read; its empty name then gives kind 0
        // and no entry.
        const std::string name = ProcessName(id);
        if (const int64_t kind = name.empty() ? 0 : kindOf(name))
            pList->push_back(new CQV_MivoProcess(id, kind));
    }
    closedir(proc);
}

} // namespace

bool Mivo_FindProcesses(CQV_MivoProcessList* pList, uint64_t mask)
{
    // The list is added to, not emptied first, so a second search into the same list repeats the
    // processes found before.
    if (pList)
        AddRunningProcesses(pList, [mask](const std::string& name) { return Mivo_GetProductKind(name.c_str(), mask); });
    return true;
}

bool Mivo_FindRunningProcesses(CQV_MivoProcessList* pList, uint64_t editions)
{
    // The editions by selector bit, with the edition number a record carries.
    static const ProductRow kEditions[] = {{"Mivora 2", kMivoEditionVersion2, 2}};
    if (pList)
        AddRunningProcesses(pList, [editions](const std::string& name) -> int64_t {
            for (const ProductRow& row : kEditions)
                if ((row.nBit & editions) && name == row.pName)
                    return row.nKind;
            return 0;
        });
    return true;
}

void Mivo_ClearProcessList(CQV_MivoProcessList* pList)
{
    if (!pList)
        return;
    // The list holds plain pointers, so its entries must be deleted before clear, which would only
    // forget them. Afterwards the list can be filled again.
    for (CQV_MivoProcess* process : *pList)
        delete process;
    pList->clear();
}

int64_t Mivo_GetProcessId()
{
    return int64_t(getpid());
}
