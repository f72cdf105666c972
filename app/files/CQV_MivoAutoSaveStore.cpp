/*
 * Finds auto-save files whose process has ended and turns a chosen one back into a project file.
 * Listing walks three levels under the root (process folder, document folder, file) and drops
 * process folders whose owner still runs. Recovery takes one listed entry, copies it to a part
 * file, loads that copy as a check, commits it under a time-based name, and only then deletes the
 * source folder. That order matters: up to the commit, every failure returns with the auto-save
 * still in place.
 */
#include "app/files/CQV_MivoAutoSaveStore.h"
#include "toolkit/core/QV_SafeWrite.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/document/CQV_MivoData.h"
#include "app/files/CQV_MivoVeskV5.h"
#include "toolkit/core/QV_Resources.h"

namespace fs = std::filesystem;

namespace {

// Whether the process folder belongs to a process that still runs (or to us).
bool AutoSaveOwnerRuns(const fs::path& processFolder)
{
    long long pid = 0;
    std::ifstream mark(processFolder / "owner.pid");
    if (!(mark >> pid) || pid <= 0) {
        // Without a mark the folder's name is the process id.
        char* end = nullptr;
        const std::string name = processFolder.filename().string();
        pid = std::strtoll(name.c_str(), &end, 10);
        if (!end || *end != '\0' || pid <= 0)
            return false;
    }
    if (pid == static_cast<long long>(getpid()))
        return true;
    // Signal 0 sends nothing and only asks whether the process exists. EPERM means that it does
    // exist but belongs to another user, so it counts as running too.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Loads the whole file into a throwaway document, because a copy may carry the right header and
// still be cut short. The version test comes first, so a foreign file never reaches Load.
bool ReadsAsProject(const CQV_Path& file)
{
    CQV_MivoData scratch(nullptr);
    CQV_MivoVeskV5 reader;
    return reader.DetectVersion(file) && reader.Load(file, &scratch, 0);
}

// Builds the name from local time; tm_year counts from 1900 and tm_mon from 0, hence the
// additions. A file modified on 5 March 2024 at 14:07:09 gives "2024_03_05_14_07_09.vesk5", and
// attempt 2 gives "2024_03_05_14_07_09_2.vesk5".
std::string RecoveryName(std::time_t when, int attempt)
{
    std::tm local{};
    localtime_r(&when, &local);
    char name[64];
    std::snprintf(name, sizeof(name), "%04d_%02d_%02d_%02d_%02d_%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    std::string text = name;
    if (attempt > 1)
        text += "_" + std::to_string(attempt);
    return text + ".vesk5";
}

} // namespace

std::vector<MIVO_AUTOSAVE_ENTRY> Mivo_ListOrphanAutoSaves(const CQV_Path* pRoot)
{
    std::vector<MIVO_AUTOSAVE_ENTRY> found;
    CQV_Path root;
    if (pRoot)
        root = *pRoot;
    else if (!QV_GetTempFilePath(&root, "ru", true))
        return found;
    std::error_code ec;
    for (fs::directory_iterator process(root.GetPathString(), ec), end; !ec && process != end; process.increment(ec)) {
        // Each level has its own error code, so an unreadable folder ends only its own loop and
        // the scan goes on with the next sibling.
        std::error_code ec2;
        if (!process->is_directory(ec2) || AutoSaveOwnerRuns(process->path()))
            continue;
        for (fs::directory_iterator doc(process->path(), ec2), stop; !ec2 && doc != stop; doc.increment(ec2)) {
            std::error_code ec3;
            if (!doc->is_directory(ec3))
                continue;
            for (fs::directory_iterator file(doc->path(), ec3), last; !ec3 && file != last; file.increment(ec3)) {
                std::error_code ec4;
                const std::string name = file->path().filename().string();
                if (name.rfind("_mivoauto_", 0) != 0 || !file->is_regular_file(ec4))
                    continue;
                MIVO_AUTOSAVE_ENTRY entry;
                entry.folder.SetPath(doc->path().string());
                entry.file.SetPath(file->path().string());
                struct stat info {};
                // When stat fails the entry keeps modified = 0 and therefore sorts before the
                // dated ones.
                if (::stat(file->path().c_str(), &info) == 0)
                    entry.modified = info.st_mtime;
                found.push_back(std::move(entry));
                // One entry per document folder: recovery deletes the whole folder, so a second
                // entry for it would point at nothing.
                break;
            }
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const MIVO_AUTOSAVE_ENTRY& a, const MIVO_AUTOSAVE_ENTRY& b) { return a.modified < b.modified; });
    return found;
}

bool Mivo_RecoverAutoSave(const MIVO_AUTOSAVE_ENTRY& entry, const CQV_Path& targetFolder, CQV_Path* pWritten)
{
    const fs::path folder = targetFolder.GetPathString();
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec))
        return false;
    // Two auto-saves of the same second must not overwrite each other.
    fs::path target;
    for (int attempt = 1; attempt < 1000; ++attempt) {
        target = folder / RecoveryName(entry.modified, attempt);
        if (!fs::exists(target, ec))
            break;
        // Cleared after each taken name, so an empty target below means that all 999 names were in
        // use.
        target.clear();
    }
    if (target.empty())
        return false;
    std::string part;
    if (!qv_safe::CreateTempBeside(target.string(), part, ec))
        return false;
    // Without overwrite_existing, copy_file reports an error if the part file is already there.
    fs::copy_file(entry.file.GetPathString(), part, fs::copy_options::overwrite_existing, ec);
    if (ec || !ReadsAsProject(CQV_Path(part))) {
        qv_safe::DiscardTemp(part);
        return false;
    }
    if (!qv_safe::CommitTemp(part, target.string(), ec))
        return false;
    if (pWritten)
        pWritten->SetPath(target.string());
    // The copy is safe: the document's folder goes, and the process folder once empty.
    const fs::path docFolder = entry.folder.GetPathString();
    const fs::path processFolder = docFolder.parent_path();
    // From here on errors no longer change the result, since the project is already written.
    fs::remove_all(docFolder, ec);
    std::error_code ec2;
    // Other document folders of the same process may still hold auto-saves, so the process folder
    // goes only when nothing but "owner.pid" is left in it.
    bool onlyMark = true;
    for (fs::directory_iterator it(processFolder, ec2), end; !ec2 && it != end; it.increment(ec2))
        if (it->path().filename() != "owner.pid")
            onlyMark = false;
    if (!ec2 && onlyMark)
        fs::remove_all(processFolder, ec2);
    return true;
}
