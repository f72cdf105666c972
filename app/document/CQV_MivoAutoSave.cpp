#include "app/document/CQV_MivoAutoSave.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "app/document/CQV_UndoManager_Mivo.h"

namespace {

// The program file a process runs, as /proc names it; "" when it cannot be read (an
// ended or zombie process, or one of another user).
std::string ProgramFileOf(const std::string& link)
{
    char buffer[PATH_MAX + 1];
    const ssize_t n = ::readlink(link.c_str(), buffer, PATH_MAX);
    if (n <= 0)
        return "";
    std::string path(buffer, static_cast<size_t>(n));
    // A program file replaced while it runs (a new build) still names the same program.
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.resize(path.size() - deleted.size());
    return path;
}

bool RunsThisProgram(long long pid)
{
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    const std::string theirs = ProgramFileOf(link);
    if (theirs.empty())
        return false;
    const std::string ours = ProgramFileOf("/proc/self/exe");
    if (theirs == ours)
        return true;
    // Another build or copy of the program (a release and a debug build side by side):
    // its copies are live too.
    const size_t slashTheirs = theirs.rfind('/'), slashOurs = ours.rfind('/');
    if (slashTheirs != std::string::npos && slashOurs != std::string::npos &&
        theirs.compare(slashTheirs, std::string::npos, ours, slashOurs) == 0)
        return true;
    // The same file under another name (a link to the program).
    struct stat a {}, b {};
    return ::stat(link.c_str(), &a) == 0 && ::stat("/proc/self/exe", &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

} // namespace

void CQV_MivoAutoSave::NoteChanged(const std::vector<uint64_t>& ids)
{
    // Past a few times a large page, naming every object is shorter.
    constexpr size_t kMostIds = size_t(1) << 20;
    if (m_bAllChanged)
        return;
    if (m_vChangedIds.size() + ids.size() > kMostIds)
        NoteAllChanged();
    else
        m_vChangedIds.insert(m_vChangedIds.end(), ids.begin(), ids.end());
}

void CQV_MivoAutoSave::CancelQueuedWrites()
{
    m_nSlicedFlags = 0;
    ++m_nSliceRound;
    std::lock_guard<std::mutex> lock(m_pTicket->mutex);
    ++m_pTicket->generation;
}

void CQV_MivoAutoSave::Init(CQV_UndoManager_Mivo* manager)
{
    m_pUndoManager = manager;
    m_nPageCount = 0;
    m_PageFiles.Clear();
    if (!manager || manager->GetFolder().GetPathString().empty()) {
        m_IndexPath = CQV_Path();
        return;
    }
    const std::string name = "_mivoauto_" + std::to_string(Mivo_GetAutoSaveNumber());
    m_IndexPath.SetPathInFolder(manager->GetFolder(), name.c_str());
}

long long Mivo_GetAutoSaveNumber() { return static_cast<long long>(::getpid()); }

bool Mivo_IsRunningInstance(long long pid)
{
    if (pid <= 0 || pid > INT_MAX)
        return false;
    if (pid == static_cast<long long>(::getpid()))
        return true;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)
        return false;
    // A process id of an ended run may since have gone to another program.
    return RunsThisProgram(pid);
}
