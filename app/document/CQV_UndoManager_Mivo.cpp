/*
 * Keeps a document's undo steps in a vector with a cursor, and backs them with files in a
 * per-document folder under a per-process folder. A step is either a pair of page snapshots, taken
 * by Begin before the change and by End after it, or a list of records gathered by AddItem and
 * written by Commit. The manager takes a step over in Add, which trims the stack by count and by
 * file size and from time to time starts an auto-save. Undo and Redo then reload a snapshot, or
 * apply records from memory when all of them could be kept and from the copy file otherwise. Along
 * the way the steps tell the manager's auto-save which objects changed.
 */
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/records/Mivo_HookLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <spdlog/spdlog.h>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoXml_p.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/core/QV_Resources.h"

namespace fs = std::filesystem;

// While this is null, AutoSave returns false and Add reports the empty hook instead of a failed
// save.
Mivo_UndoAutoSaveFn g_MivoUndoAutoSave = nullptr;

namespace {

// Shared by the managers of all documents: steps added in one document bring the next periodic
// auto-save of another one closer.
int64_t s_UndoAdditions = 0;
// Snapshot and copy files take numbers from one process-wide counter and are created
// exclusively, so no two live actions of any document share a file.
uint64_t s_UndoFileNumber = 1;

// CleanFolder removes a file only if its name starts with one of these, so a new kind of undo file
// needs its prefix here or it stays behind.
const char* const kUndoPrefixes[] = {"_undo", "_redo", "_mivoauto", "_sa_", "cp_"};

// Creates an empty file of the pattern's next free number in the folder and names it.
// Without a folder (or when the folder is missing) the name is only given.
CQV_Path ReserveUndoFile(const CQV_Path& folder, const char* pPattern)
{
    CQV_Path path;
    // A number that is taken, for instance by a file left from an earlier run, costs one attempt:
    // if cp_7 exists, cp_8 is tried next.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        char name[64];
        // The pattern must hold exactly one %llu. The counter moves on even when the attempt
        // fails, so a number is not tried twice.
        std::snprintf(name, sizeof(name), pPattern, static_cast<unsigned long long>(s_UndoFileNumber++));
        path.SetPathInFolder(folder, name);
        if (folder.GetPathString().empty())
            return path;
        // O_EXCL makes the test for an existing file and its creation one step, so two processes
        // cannot both get the same name.
        const int fd = ::open(path.GetPathText(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Only a taken name is worth another number. Other errors, such as a missing folder, would
        // repeat, so the name is returned without a file.
        if (errno != EEXIST)
            return path;
    }
    return path;
}

bool StartsWith(const std::string& text, const char* pPrefix)
{
    // compare cuts its range at the end of the text, so a text shorter than the prefix is simply
    // unequal.
    return text.compare(0, std::strlen(pPrefix), pPrefix) == 0;
}

// Missing parents are made too (private, like the folder): the temporary folder may
// have been cleaned away while the program ran.
bool CreateFolderOnly(const CQV_Path& folder)
{
    const std::string path = folder.GetPathString();
    if (path.empty())
        return false;
    // A folder that is already there counts as success, also when another process made it a moment
    // ago.
    if (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST)
        return true;
    // ENOENT means that a parent is missing, the one failure that making parents can cure.
    if (errno != ENOENT)
        return false;
    const fs::path parent = fs::path(path).parent_path();
    // The recursion stops at an empty parent or at the root, which is its own parent. With only
    // /tmp present, /tmp/a/b/c fails at c and at b, makes a, and then makes b and c on the way
    // back.
    if (parent.empty() || parent == fs::path(path) || !CreateFolderOnly(CQV_Path(parent.string())))
        return false;
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// The process folder marks its owner with a lock file holding the process id, so that
// the exit cleaning of another running instance leaves it alone. The mark stays open
// and locked (shared) while the process lives: the kernel drops the lock when the
// process ends however it ends, so the start-up recovery can tell a live owner.
void WriteOwnerMark(const CQV_Path& processFolder)
{
    // The process id is kept beside the descriptor because a forked child inherits both: getpid
    // then differs, and the child writes a mark of its own.
    static int s_MarkFile = -1;
    static pid_t s_MarkOwner = 0;
    static std::string s_MarkFolder, s_MarkPath;
    // Every new document comes here: a mark this process still holds at that name is
    // left as it is, a removed or replaced one is written again.
    if (s_MarkFile >= 0 && s_MarkOwner == getpid() && s_MarkFolder == processFolder.GetPathString()) {
        // Equal inode and device numbers prove that the name still leads to the file held open.
        // lstat does not follow a symbolic link, so a link put at that name counts as a
        // replacement.
        struct stat named {}, held {};
        if (::lstat(s_MarkPath.c_str(), &named) == 0 && ::fstat(s_MarkFile, &held) == 0 &&
            named.st_ino == held.st_ino && named.st_dev == held.st_dev)
            return;
    }
    CQV_Path mark;
    mark.SetPathInFolder(processFolder, "owner.pid");
    // O_CLOEXEC matters for the lock: a started program that inherited the descriptor would keep
    // the lock alive after this process ended. O_NOFOLLOW refuses a symbolic link at the mark's
    // name.
    const int fd = ::open(mark.GetPathText(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    const std::string text = std::to_string(static_cast<long long>(getpid()));
    const ssize_t written = ::write(fd, text.data(), text.size());
    (void)written;
    // LOCK_NB keeps the program from waiting here. Without the lock the new descriptor is given up
    // and the remembered mark stays as it was.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    // The previous mark is let go only once the new one is locked. A descriptor inherited through
    // a fork is not closed, as it was opened by the parent.
    if (s_MarkFile >= 0 && s_MarkOwner == getpid())
        ::close(s_MarkFile);
    s_MarkFile = fd;
    s_MarkOwner = getpid();
    s_MarkFolder = processFolder.GetPathString();
    s_MarkPath = mark.GetPathString();
}

// Signal 0 delivers nothing and only tests whether the process exists. EPERM also means alive: the
// process is there but may not be signalled by this user.
bool FolderOwnerIsAlive(const fs::path& folder)
{
    const fs::path mark = folder / "owner.pid";
    FILE* file = std::fopen(mark.c_str(), "r");
    if (!file)
        return false;
    long long pid = 0;
    const bool read = std::fscanf(file, "%lld", &pid) == 1;
    std::fclose(file);
    // Zero and negative ids would address process groups in kill, so they are refused. This
    // process's own id gives false too, which lets Mivo_CleanUndoFolders clean its own folder.
    if (!read || pid <= 0 || pid == static_cast<long long>(getpid()))
        return false;
    // The cautious test: any live process keeps its folder. Recovery, which takes the
    // copies away, asks more (Mivo_IsRunningInstance).
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

int64_t Mivo_GetUndoAdditionCount() { return s_UndoAdditions; }
// A count of 15 or more makes the next step that goes on a non-empty stack auto-save at once,
// unless the step forbids it.
void Mivo_SetUndoAdditionCount(int64_t count) { s_UndoAdditions = count; }

// ---------------------------------------------------------------- CQV_UndoManager

CQV_UndoManager::~CQV_UndoManager()
{
    // Clear is virtual: the base's is what runs here, the derived part is gone.
    CQV_UndoManager::Clear();
}

void CQV_UndoManager::Clear()
{
    // Destroying the actions also deletes the files they own, so clearing the stack frees disk
    // space as well as memory.
    for (auto& action : m_vActions)
        action.reset();
    m_vActions.clear();
    m_nCursor = 0;
    m_bSaved = false;
    m_nSavedCursor = 0;
    m_nState = kIdle;
}

void CQV_UndoManager::SetSaved(bool saved)
{
    m_bSaved = saved;
    // What is remembered is a cursor position, not a step: saved at cursor 3, the document is back
    // at its saved state whenever undo and redo bring the cursor to 3 again.
    m_nSavedCursor = saved ? m_nCursor : kNoSavedPosition;
    if (saved)
        m_bRecovered = false;
}

// Takes ownership of the action; a null one changes nothing.
void CQV_UndoManager::Add(CQV_UndoAction* action)
{
    if (!action)
        return;
    // A new step ends the redo branch. With 5 steps and the cursor at 3, two are dropped, a saved
    // position of 5 becomes unreachable, and the new step ends up fourth with the cursor at 4.
    while (GetActionCount() > m_nCursor)
        m_vActions.pop_back();
    // A saved state among the dropped redo steps can no longer be reached.
    if (m_nSavedCursor > m_nCursor)
        m_nSavedCursor = kNoSavedPosition;
    m_vActions.emplace_back(action);
    // Called once the action is on the stack and before the limit is applied, so the action
    // certainly still exists.
    action->OnAdded();
    m_nCursor = GetActionCount();
    // DropOldest moves the cursor along, so it stays behind the newest step: at a limit of 100,
    // 101 steps with the cursor at 101 become 100 and 100.
    while (m_vActions.size() > m_nLimit && !m_vActions.empty())
        DropOldest();
    m_bSaved = false;
    m_bCanRedo = false;
}

// Takes back the step just added. It refuses, and leaves the stack alone, unless the action is the
// last one and nothing has been undone. After true the caller's pointer is dead, because the stack
// owned the action.
bool CQV_UndoManager::DropNewest(const CQV_UndoAction* action)
{
    if (!action || m_vActions.empty() || m_vActions.back().get() != action || m_nCursor != GetActionCount())
        return false;
    m_vActions.pop_back();
    --m_nCursor;
    // The file held the state the step made, which is gone now.
    if (m_nSavedCursor > m_nCursor)
        m_nSavedCursor = kNoSavedPosition;
    m_bCanRedo = false;
    return true;
}

// The stack must not be empty, as erasing from an empty vector is undefined. A saved position of 0
// becomes -1, which no cursor can reach.
void CQV_UndoManager::DropOldest()
{
    m_vActions.erase(m_vActions.begin());
    if (m_nCursor > 0)
        --m_nCursor;
    // Positions count from the oldest step kept; the saved one may fall off the start.
    if (m_nSavedCursor != kNoSavedPosition)
        --m_nSavedCursor;
}

bool CQV_UndoManager::Undo()
{
    if (m_nCursor <= 0)
        return false;
    // Set for the length of the call, so code reached from the action can tell an undo from an
    // ordinary edit.
    m_nState = kUndoing;
    // The cursor counts the steps that are done, so at cursor 3 the step to undo has index 2.
    const bool done = m_vActions[static_cast<size_t>(m_nCursor - 1)]->Undo();
    // A failed undo leaves the cursor alone, so the same step remains the next one to undo.
    if (done) {
        --m_nCursor;
        m_bCanRedo = true;
    }
    m_nState = kIdle;
    return done;
}

bool CQV_UndoManager::Redo()
{
    // This check also guards the index below: the step to redo sits right at the cursor, which at
    // the top of the stack is one past the end.
    if (!CanRedo())
        return false;
    m_nState = kRedoing;
    const bool done = m_vActions[static_cast<size_t>(m_nCursor)]->Redo();
    if (done)
        ++m_nCursor;
    m_nState = kIdle;
    return done;
}

CQV_UndoAction* CQV_UndoManager::GetUndoAction() const
{
    // The stack keeps ownership; the pointer is good until the step is dropped or the stack
    // cleared.
    return m_nCursor > 0 ? m_vActions[static_cast<size_t>(m_nCursor - 1)].get() : nullptr;
}

CQV_UndoAction* CQV_UndoManager::GetRedoAction() const
{
    return CanRedo() ? m_vActions[static_cast<size_t>(m_nCursor)].get() : nullptr;
}

// ---------------------------------------------------------------- CQV_UndoManager_Mivo

CQV_UndoManager_Mivo::CQV_UndoManager_Mivo(CQV_MivoData* document, int64_t id) : m_pDocument(document)
{
    const long long n = id > 0 ? static_cast<long long>(id) : static_cast<long long>(getpid());
    // Without a temporary folder the folder paths stay empty. The stack still works, but
    // ReserveUndoFile then gives names without creating files, and CleanFolder has nothing to do.
    if (!QV_GetTempFilePath(&m_RootFolder, "ru", true)) {
        m_AutoSave.Init(this);
        return;
    }
    m_ProcessFolder.SetPathInFolder(m_RootFolder, std::to_string(n).c_str());
    if (document)
        m_DocFolder.SetPathInFolder(m_ProcessFolder, std::to_string(document->m_SerialNumber).c_str());
    // The innermost folder wanted: its missing parents are made on the way.
    CreateFolderOnly(document && id != -1 ? m_DocFolder : m_ProcessFolder);
    // Only a folder named after this process gets the mark, since the mark holds this process's
    // id. It comes after CreateFolderOnly because the file needs its folder.
    if (n == static_cast<long long>(getpid()))
        WriteOwnerMark(m_ProcessFolder);
    m_AutoSave.Init(this);
}

CQV_UndoManager_Mivo::~CQV_UndoManager_Mivo()
{
    // The actions remove their copy files; snapshots and auto-saves stay for recovery
    // until the workspace cleans the folder.
    CQV_UndoManager::Clear();
}

// The caller owns the result until it passes it to Add. The action's copy file is created here
// already, so an action that is not used must be deleted to remove it.
CQV_UndoAction_Mivo* CQV_UndoManager_Mivo::NewAction(CQV_MivoData* document, const CQV_String& title, uint64_t flags)
{
    return new CQV_UndoAction_Mivo(document, title, m_DocFolder, flags);
}

void CQV_UndoManager_Mivo::Clear()
{
    // The actions go first and delete their own files; CleanFolder then sweeps up what no action
    // owns, such as auto-saves.
    CQV_UndoManager::Clear();
    CleanFolder(false);
}

void CQV_UndoManager_Mivo::Add(CQV_UndoAction* action)
{
    if (!action)
        return;
    // Read before the stack takes the action, because trimming may already destroy it there. The
    // cast requires every action on this stack to be a CQV_UndoAction_Mivo.
    const bool noAutoSave = static_cast<CQV_UndoAction_Mivo*>(action)->m_bNoAutoSave;
    CQV_UndoManager::Add(action);
    // The oldest steps go while the folder holds more than its cap: a session of large
    // page snapshots would otherwise fill the disk.
    uint64_t total = 0;
    // Sizes are cached in the actions, so going through the whole stack on each Add seldom touches
    // the disk.
    for (const auto& kept : m_vActions)
        total += static_cast<CQV_UndoAction_Mivo*>(kept.get())->GetFileBytes();
    // With a cap of 100 and steps of 60, 50 and 40, the total of 150 falls to 90 after one drop
    // and the loop ends. The newest step is kept even if it alone exceeds the cap.
    while (total > m_nFolderCap && m_vActions.size() > 1 && m_nCursor > 1) {
        // The sum is unsigned: min keeps it from wrapping to a huge value, which would drop nearly
        // the whole stack.
        total -= std::min(total, static_cast<CQV_UndoAction_Mivo*>(m_vActions.front().get())->GetFileBytes());
        DropOldest();
    }
    const int64_t before = s_UndoAdditions++;
    const int64_t count = GetActionCount();
    // The first step on the stack saves at once. After that, before is 0 for the first addition
    // following a save and 15 for the sixteenth, which saves again. A step with noAutoSave leaves
    // the count running, so the next ordinary step saves instead.
    if (count == 1 || (count >= 2 && before >= 15 && !noAutoSave)) {
        ++m_nAutoSaves;
        if (m_pDocument && !g_MivoUndoAutoSave)
            Mivo_HookEmpty("undo auto-save");
        else if (m_pDocument && !AutoSave(2))
            spdlog::warn("auto-save of the document into {} failed", m_DocFolder.GetPathString());
        // Reset whether or not the save worked, so a failing save is not repeated at every step.
        s_UndoAdditions = 0;
    }
}

bool CQV_UndoManager_Mivo::AutoSave(int flags)
{
    return m_pDocument && g_MivoUndoAutoSave && g_MivoUndoAutoSave(&m_AutoSave, m_pDocument, flags);
}

void CQV_UndoManager_Mivo::CleanFolder(bool bRemoveEmpty)
{
    m_AutoSave.ResetPageCount();
    // Queued writes are cancelled before the files are removed, as a late one could put a file
    // back into the cleaned folder.
    m_AutoSave.CancelQueuedWrites();
    const std::string folder = m_DocFolder.GetPathString();
    if (folder.empty())
        return;
    // Most documents leave nothing in their folder: then removing it is all there is to do.
    if (bRemoveEmpty && ::rmdir(folder.c_str()) == 0)
        return;
    std::error_code ec;
    // The error_code forms do not throw, and a missing folder just gives an empty loop.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::string stem = it->path().stem().string();
        for (const char* prefix : kUndoPrefixes)
            if (StartsWith(stem, prefix)) {
                // A file that cannot be removed does not end the scan, because increment sets ec
                // anew before it is tested.
                fs::remove(it->path(), ec);
                break;
            }
    }
    // rmdir removes the folder only when nothing is left in it: no second scan.
    if (bRemoveEmpty)
        ::rmdir(folder.c_str());
}

// Finds the snapshots with the highest numbers, which are the newest, as the numbers come from a
// rising counter. It returns how many redo files there are; a side without files keeps its
// previous path.
int64_t CQV_UndoManager_Mivo::FindLatestSnapshots()
{
    int64_t redoCount = 0;
    long long bestUndo = -1, bestRedo = -1;
    std::error_code ec;
    const std::string folder = m_DocFolder.GetPathString();
    if (folder.empty())
        return 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const bool undo = StartsWith(name, "_undo");
        const bool redo = StartsWith(name, "_redo");
        if (!undo && !redo)
            continue;
        // Both prefixes have five characters, so the number starts at index 5: _undo12 gives 12. A
        // name without digits gives 0, which still beats the starting value of -1.
        const long long number = std::strtoll(name.c_str() + 5, nullptr, 10);
        if (redo)
            ++redoCount;
        long long& best = undo ? bestUndo : bestRedo;
        if (number > best) {
            best = number;
            (undo ? m_LatestUndo : m_LatestRedo).SetPath(it->path().string());
        }
    }
    return redoCount;
}

// Goes one level deep: files lying directly in a process folder are removed, the owner mark among
// them, while document folders inside are not entered. A process folder that still contains
// something stays.
void Mivo_CleanUndoFolders()
{
    CQV_Path root;
    if (!QV_GetTempFilePath(&root, "ru", true))
        return;
    std::error_code ec;
    for (fs::directory_iterator it(root.GetPathString(), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path entry = it->path();
        if (!it->is_directory(ec))
            continue;
        // A folder of another instance that still runs holds its live undo data.
        if (FolderOwnerIsAlive(entry))
            continue;
        // A separate error code, so that trouble inside one folder does not end the walk over the
        // others.
        std::error_code ec2;
        for (fs::directory_iterator file(entry, ec2), stop; !ec2 && file != stop; file.increment(ec2))
            if (file->is_regular_file(ec2))
                fs::remove(file->path(), ec2);
        if (fs::is_empty(entry, ec2) && !ec2)
            fs::remove(entry, ec2);
    }
}

// This process's own folder does not count, since FolderOwnerIsAlive says false for its own id. A
// missing temporary folder is reported as nobody alive.
bool Mivo_OtherUndoOwnersAlive()
{
    CQV_Path root;
    if (!QV_GetTempFilePath(&root, "ru", true))
        return false;
    std::error_code ec;
    for (fs::directory_iterator it(root.GetPathString(), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && FolderOwnerIsAlive(it->path()))
            return true;
    return false;
}

// ---------------------------------------------------------------- CQV_UndoAction_Mivo

Mivo_NewUndoFormatFn g_MivoNewUndoFormat = nullptr;

namespace {

// Every write and restore gets a fresh format, linked back to the action it works for. The result
// can be null, so callers must test it before they touch the document or a file.
std::unique_ptr<CQV_MivoUndoFormat> NewUndoFormat(CQV_MivoData* document, CQV_UndoAction_Mivo* action)
{
    if (!g_MivoNewUndoFormat) {
        Mivo_HookEmpty("undo format");
        return nullptr;
    }
    std::unique_ptr<CQV_MivoUndoFormat> format(g_MivoNewUndoFormat(document));
    if (format)
        format->m_pAction = action;
    return format;
}

// Undo records live only while their document is open (a crash recovers from the
// auto-save files), so they skip the flushes that a user's file needs.
CQV_FileWriterSettings UndoWriterSettings()
{
    CQV_FileWriterSettings settings;
    settings.bScratch = true;
    return settings;
}

}  // namespace

CQV_UndoAction_Mivo::CQV_UndoAction_Mivo(CQV_MivoData* document, const CQV_String& title, const CQV_Path& folder,
                                         uint64_t flags)
    : m_nFlags(flags), m_pDocument(document)
{
    m_Title = title;
    // Only the copy file is created now. _undo0 and _redo0 are mere names from which StartSnapshot
    // later takes the folder, so the Made flags, not the paths, tell whether snapshot files exist.
    m_CopyFile = ReserveUndoFile(folder, "cp_%llu");
    m_UndoFile.SetPathInFolder(folder, "_undo0");
    m_RedoFile.SetPathInFolder(folder, "_redo0");
}

CQV_UndoAction_Mivo::~CQV_UndoAction_Mivo()
{
    m_pCheckpointFile.reset();
    if (!m_CopyFile.GetPathString().empty())
        ::unlink(m_CopyFile.GetPathText());
    // A step that leaves the stack takes its page snapshots with it.
    if (m_bUndoFileMade)
        ::unlink(m_UndoFile.GetPathText());
    if (m_bRedoFileMade)
        ::unlink(m_RedoFile.GetPathText());
}

uint64_t CQV_UndoAction_Mivo::GetFileBytes() const
{
    // A negative value means not measured. WriteSnapshot, WriteItems and DropStartedSnapshot set
    // it back to -1, and any new code that changes these files must do the same.
    if (m_nFileBytes >= 0)
        return static_cast<uint64_t>(m_nFileBytes);
    uint64_t total = 0;
    std::error_code ec;
    for (const CQV_Path* file : {&m_CopyFile, &m_UndoFile, &m_RedoFile}) {
        if (file == &m_UndoFile && !m_bUndoFileMade)
            continue;
        if (file == &m_RedoFile && !m_bRedoFileMade)
            continue;
        // On failure file_size returns the largest possible value, so the result may be added only
        // after ec has been checked.
        const uintmax_t size = fs::file_size(file->GetPathString(), ec);
        if (!ec)
            total += size;
    }
    m_nFileBytes = static_cast<int64_t>(total);
    return total;
}

void CQV_UndoAction_Mivo::AddItem(CQV_UndoActionItem_Mivo* item)
{
    if (!item)
        return;
    // Such a step does not trigger the periodic auto-save in the manager's Add; as the first step
    // on the stack it still does.
    if (item->m_nType == CQV_UndoActionItem_Mivo::kAddGlyph)
        m_bNoAutoSave = true;
    m_vItems.emplace_back(item);
}

bool CQV_UndoAction_Mivo::Begin(uint64_t mode)
{
    // A record step needs just the selections from before the change here. They are taken on all
    // pages, because it is not yet known which pages the records will touch.
    if (!(mode & kModeSnapshot)) {
        m_nMode = mode;
        if (m_pDocument)
            for (CQV_MivoPage* page : m_pDocument->m_Pages)
                page->m_Selection.CaptureIds(false);
        return true;
    }
    StartSnapshot(false);
    m_nMode = mode;
    return WriteStartedSnapshot(false);
}

// For a record step this stores the mode and nothing more; its records reach the disk in Commit.
bool CQV_UndoAction_Mivo::End(uint64_t mode)
{
    m_nMode = mode;
    if (!(mode & kModeSnapshot))
        return true;
    StartSnapshot(true);
    return WriteStartedSnapshot(true);
}

// Reserves the file and notes the state, but writes nothing: WriteStartedSnapshot does that and
// must follow for the same side.
void CQV_UndoAction_Mivo::StartSnapshot(bool bAfter)
{
    m_nMode |= kModeSnapshot;
    CQV_Path& file = bAfter ? m_RedoFile : m_UndoFile;
    bool& made = bAfter ? m_bRedoFileMade : m_bUndoFileMade;
    CQV_Path folder;
    file.GetParentFolder(&folder);
    // Starting the same side twice would otherwise leave the earlier file behind with no action to
    // delete it.
    if (made)
        ::unlink(file.GetPathText());
    file = ReserveUndoFile(folder, bAfter ? "_redo%llu" : "_undo%llu");
    made = !folder.GetPathString().empty();
    if (bAfter) {
        // A snapshot does not tell which objects changed, so the auto-save has to treat all of
        // them as changed.
        NoteEverythingChanged();
    } else if (m_pDocument) {
        for (CQV_MivoPage* page : m_pDocument->m_Pages)
            page->m_Selection.CaptureIds(false);
    }
}

bool CQV_UndoAction_Mivo::WriteStartedSnapshot(bool bAfter)
{
    return WriteSnapshot(bAfter ? m_RedoFile : m_UndoFile);
}

// Turns a step whose before-snapshot was started back into a record step: with the mode bit
// cleared, Undo and Redo go through ApplyItems again.
void CQV_UndoAction_Mivo::DropStartedSnapshot()
{
    if (m_bUndoFileMade)
        ::unlink(m_UndoFile.GetPathText());
    m_bUndoFileMade = false;
    m_nFileBytes = -1;
    // The cast comes before the complement so that the mask covers all 64 bits and the other mode
    // bits survive.
    m_nMode &= ~uint64_t(kModeSnapshot);
}

bool CQV_UndoAction_Mivo::Commit()
{
    // While a checkpoint exists ApplyItems reads it in place of the copy file, so it has to go
    // before the final records are written.
    m_pCheckpointFile.reset();
    NoteChangedObjects(m_vItems);
    const bool written = WriteItems(m_CopyFile, true);
    // The pending records are gone whatever the result. From here on the step lives in the copy
    // file and, if every record could be copied, in m_vKeptItems.
    m_vItems.clear();
    return written;
}

// Writes the records gathered so far without using them up. Until Commit drops the checkpoint,
// undo and redo work from this file.
bool CQV_UndoAction_Mivo::WriteCopy()
{
    CQV_Path folder;
    m_CopyFile.GetParentFolder(&folder);
    m_pCheckpointFile = std::make_unique<CQV_Path>();
    m_pCheckpointFile->SetPathInFolder(folder, "tmp_cp");
    return WriteItems(*m_pCheckpointFile, false);
}

// Can answer only from records held in memory, so false also covers steps whose content is not
// known here.
bool CQV_UndoAction_Mivo::OnlyRegroups() const
{
    if (IsSnapshot() || !m_bKept || m_pCheckpointFile || m_vKeptItems.empty())
        return false;
    // The matrices handed down before an ungroup move nothing either.
    return std::all_of(m_vKeptItems.begin(), m_vKeptItems.end(), [](const auto& item) {
        // A group that gave its objects another layer colour changed how they look.
        return item->m_nType == CQV_UndoActionItem_Mivo::kUngroup ||
               (item->m_nType == CQV_UndoActionItem_Mivo::kGroup &&
                static_cast<const CQV_UndoActionItem_Mivo_Group&>(*item).m_bColoursKept) ||
               item->m_nType == CQV_UndoActionItem_Mivo::kLayerPlaces;
    });
}

bool CQV_UndoAction_Mivo::OnlyMoves(std::vector<uint64_t>& ids) const
{
    if (IsSnapshot() || !m_bKept || m_pCheckpointFile || m_vKeptItems.empty())
        return false;
    const bool moves = std::all_of(m_vKeptItems.begin(), m_vKeptItems.end(), [](const auto& item) {
        return item->m_nType == CQV_UndoActionItem_Mivo::kEditObjectTransform;
    });
    if (!moves)
        return false;
    // The ids are appended to the caller's list, which may already have grown when a later record
    // makes the answer false.
    for (const auto& item : m_vKeptItems)
        if (!item->ChangedObjectIds(ids))
            return false;
    return true;
}

bool CQV_UndoAction_Mivo::Redo()
{
    // Direction 1 stands for redo and 0 for undo; the same digits name the select1 and select0
    // elements in the file.
    return IsSnapshot() ? RestoreSnapshot(m_RedoFile) : ApplyItems(1);
}

bool CQV_UndoAction_Mivo::Undo()
{
    return IsSnapshot() ? RestoreSnapshot(m_UndoFile) : ApplyItems(0);
}

bool CQV_UndoAction_Mivo::WriteSnapshot(const CQV_Path& file)
{
    m_nFileBytes = -1;
    CQV_MivoPage* page = m_pDocument ? m_pDocument->GetCurrentPage() : nullptr;
    std::unique_ptr<CQV_MivoUndoFormat> format = NewUndoFormat(m_pDocument, this);
    CQV_XmlWriter writer;
    // The file is opened last, so a missing page or format leaves it untouched.
    bool written = page && format && writer.Open(file, UndoWriterSettings(), true);
    if (written) {
        writer.WriteText("<mivo_undo_page pg=\"");
        writer << static_cast<long long>(page->m_PageId);
        writer.WriteText("\" >\n");
        format->WritePage(page, writer);
        writer.WriteText("</mivo_undo_page>\n");
        // Buffered output may fail as late as Close, so its result decides whether the snapshot
        // counts as written.
        written = writer.Close();
    }
    if (!written)
        spdlog::error("undo snapshot {} could not be written; the change cannot be undone",
                      file.GetPathString());
    return written;
}

bool CQV_UndoAction_Mivo::RestoreSnapshot(const CQV_Path& file)
{
    // Noted before anything is read: the page is about to be replaced as a whole, and the
    // auto-save must not rely on what it knew of it.
    NoteEverythingChanged();
    CQV_XmlReader reader;
    CQV_XmlElement root;
    std::unique_ptr<CQV_MivoUndoFormat> format = NewUndoFormat(m_pDocument, this);
    if (!format || !reader.OpenFile(file) || !reader.GetRootElement(root))
        return false;
    bool restored = false, found = false;
    UndoForEachChild(root, [&](const CQV_XmlElement& child) {
        if (!UndoNameIs(child, "mivo_undo_page"))
            return true;
        found = true;
        restored = RestorePage(child, *format);
        // Returning false ends the walk, so just the first matching element is restored.
        return false;
    });
    return found && restored;
}

bool CQV_UndoAction_Mivo::RestorePage(const CQV_XmlElement& element, CQV_MivoUndoFormat& format)
{
    CQV_MivoPage* page = m_pDocument ? m_pDocument->FindPageById(UndoAttrLong(element, "pg", 0)) : nullptr;
    if (!page)
        return false;
    bool restored = false, found = false;
    UndoForEachChild(element, [&](const CQV_XmlElement& child) {
        if (!UndoNameIs(child, "page"))
            return true;
        found = true;
        // The selection is emptied before the layers go, so that it does not refer to deleted
        // objects. Both happen only once a page element is found; a file without one leaves the
        // page as it is.
        page->m_Selection.Clear();
        page->DeleteAllLayers(nullptr);
        restored = format.ReadPage(page, child);
        return false;
    });
    return found && restored;
}

// Writes the step as XML and, with bKeep, also holds copies in memory so that undo and redo need
// no file. Keeping is all or nothing: either every record is kept or none.
bool CQV_UndoAction_Mivo::WriteItems(const CQV_Path& file, bool bKeep)
{
    m_nFileBytes = -1;
    if (bKeep) {
        m_vKeptItems.clear();
        m_vKeptSelections.clear();
        m_bKept = false;
    }
    std::unique_ptr<CQV_MivoUndoFormat> format = NewUndoFormat(m_pDocument, this);
    CQV_XmlWriter writer;
    if (!format || !writer.Open(file, UndoWriterSettings(), true)) {
        spdlog::error("undo file {} could not be written; the change cannot be undone", file.GetPathString());
        return false;
    }
    // A step whose every record can be kept by name (objects added) writes the names
    // only: the action keeps the records, and undo and redo read no file.
    if (bKeep && !m_vItems.empty() &&
        std::all_of(m_vItems.begin(), m_vItems.end(), [](const auto& item) { return item->CanKeepAsNamed(); }))
        for (auto& item : m_vItems)
            item->KeepAsNamed();
    writer.WriteText("<mivo_undo>\n");
    std::vector<int64_t> pageIds;
    // Pages are listed from the last record back, each once. Records on pages 4, 7, 4 give 4, 7,
    // and as StartSelection makes each page current in turn, page 7 is the current one when the
    // records are applied.
    for (size_t k = m_vItems.size(); k-- > 0;) {
        const int64_t id = m_vItems[k]->m_nPage;
        if (std::find(pageIds.begin(), pageIds.end(), id) == pageIds.end())
            pageIds.push_back(id);
    }
    for (int64_t id : pageIds) {
        CQV_MivoPage* page = m_pDocument ? m_pDocument->FindPageById(id) : nullptr;
        if (!page)
            continue;
        CQV_MivoSelection& selection = page->m_Selection;
        // Takes the selection as it is now for the after side, so the change and its final
        // selection must be complete before this runs.
        selection.CaptureIds(true);
        KeptSelection* kept = nullptr;
        if (bKeep) {
            m_vKeptSelections.emplace_back();
            // Valid for this turn of the loop only: the next emplace_back may move the elements.
            kept = &m_vKeptSelections.back();
            kept->page = id;
        }
        for (int side = 0; side < 2; ++side) {
            writer.WriteText(side == 0 ? "<select0 pg=\"" : "<select1 pg=\"");
            writer << static_cast<long long>(id);
            // Each of these texts begins with the quote that closes the value before it.
            writer.WriteText("\" txt_cursor=\"");
            writer << (side == 0 ? selection.m_bBeforeTextCursor : selection.m_bAfterTextCursor);
            const int64_t* range = side == 0 ? selection.m_BeforeTextRange : selection.m_AfterTextRange;
            // A negative start means no text range. The attributes are then left out, and
            // ReadSelection puts -1 back for them.
            if (range[0] >= 0) {
                writer.WriteText("\" txt_from=\"");
                writer << static_cast<long long>(range[0]);
                writer.WriteText("\" txt_to=\"");
                writer << static_cast<long long>(range[1]);
            }
            writer.WriteText("\" >\n");
            for (int64_t objectId : side == 0 ? selection.m_BeforeIds : selection.m_AfterIds) {
                writer.WriteText("<select id=\"");
                writer << static_cast<long long>(objectId);
                writer.WriteText("\" />\n");
            }
            if (kept) {
                kept->textCursor[side] = side == 0 ? selection.m_bBeforeTextCursor : selection.m_bAfterTextCursor;
                if (range[0] >= 0) {
                    kept->textRange[side][0] = range[0];
                    kept->textRange[side][1] = range[1];
                }
                kept->ids[side] = side == 0 ? selection.m_BeforeIds : selection.m_AfterIds;
            }
            writer.WriteText(side == 0 ? "</select0>\n" : "</select1>\n");
        }
    }
    // The last record goes first, in the file and in m_vKeptItems alike, so ApplyRecords can treat
    // both sources the same way.
    for (size_t k = m_vItems.size(); k-- > 0;) {
        m_vItems[k]->WriteXml(writer, *format);
        if (!bKeep)
            continue;
        CQV_UndoActionItem_Mivo* copy = m_vItems[k]->CopyAsWritten(*format);
        // One record that cannot be copied ends the keeping, but the remaining ones are still
        // written, because undo will then need the complete file.
        bKeep = copy != nullptr;
        if (copy)
            m_vKeptItems.emplace_back(copy);
    }
    writer.WriteText("</mivo_undo>\n");
    const bool written = writer.Close();
    m_bKept = bKeep && written;
    // Copies are dropped together with the selections, so a partial set is never applied.
    if (!m_bKept) {
        m_vKeptItems.clear();
        m_vKeptSelections.clear();
    }
    if (!written) {
        spdlog::error("undo file {} could not be written; the change cannot be undone", file.GetPathString());
        return false;
    }
    return true;
}

bool CQV_UndoAction_Mivo::ApplyItems(int64_t direction)
{
    // Records not yet committed are discarded, since they describe a change on top of the state
    // being restored.
    m_vItems.clear();
    m_nDirection = direction;
    std::unique_ptr<CQV_MivoUndoFormat> format = NewUndoFormat(m_pDocument, this);
    // The kept records match the copy file, not the checkpoint, so they are passed over while a
    // checkpoint exists.
    if (format && m_bKept && !m_pCheckpointFile)
        return ApplyKeptItems(*format);
    const CQV_Path& file = m_pCheckpointFile ? *m_pCheckpointFile : m_CopyFile;
    CQV_XmlReader reader;
    CQV_XmlElement root;
    if (!format || !reader.OpenFile(file) || !reader.GetRootElement(root))
        return false;
    bool applied = false, found = false;
    UndoForEachChild(root, [&](const CQV_XmlElement& child) {
        if (!UndoNameIs(child, "mivo_undo"))
            return true;
        found = true;
        applied = ReadItems(child, *format);
        return false;
    });
    return found && applied;
}

bool CQV_UndoAction_Mivo::ReadItems(const CQV_XmlElement& element, CQV_MivoUndoFormat& format)
{
    m_vPages.clear();
    // Every record is read before any is applied: a record that does not read leaves
    // the document as it was instead of half undone.
    std::vector<std::unique_ptr<CQV_UndoActionItem_Mivo>> items;
    std::vector<CQV_XmlElement> selections;
    // A false from the callback stops the walk and comes back as read, so one bad record rejects
    // the whole step before the document is touched.
    const bool read = UndoForEachChild(element, [&](const CQV_XmlElement& child) {
        if (UndoNameIs(child, "item")) {
            // Types 1 to 17 are accepted. A missing attribute gives -1, which like 0 or 18 yields
            // no item and fails the read.
            const long type = UndoAttrLong(child, "t", -1);
            std::unique_ptr<CQV_UndoActionItem_Mivo> item(
                type >= 1 && type <= 17 ? Mivo_NewUndoItem(static_cast<uint32_t>(type)) : nullptr);
            if (!item || !item->ReadXml(child, format))
                return false;
            items.push_back(std::move(item));
        } else if (UndoNameIs(child, m_nDirection == 0 ? "select0" : "select1")) {
            selections.push_back(child);
        }
        return true;
    });
    if (!read)
        return false;
    // Selections are read before the records run, but their ids are restored by ApplyRecords
    // afterwards, when objects brought back by the step exist again.
    for (const CQV_XmlElement& record : selections)
        ReadSelection(record, m_nDirection != 0);
    NoteChangedObjects(items);
    ApplyRecords(items, format);
    items.clear();
    return true;
}

// Does what ReadItems does, without the file. Ids are copied and the records stay in m_vKeptItems,
// so the step can be undone and redone any number of times.
bool CQV_UndoAction_Mivo::ApplyKeptItems(CQV_MivoUndoFormat& format)
{
    m_vPages.clear();
    const bool bAfter = m_nDirection != 0;
    for (const KeptSelection& kept : m_vKeptSelections) {
        CQV_MivoSelection* selection = StartSelection(kept.page, bAfter);
        if (!selection)
            continue;
        const int side = bAfter ? 1 : 0;
        (bAfter ? selection->m_bAfterTextCursor : selection->m_bBeforeTextCursor) = kept.textCursor[side];
        int64_t* range = bAfter ? selection->m_AfterTextRange : selection->m_BeforeTextRange;
        range[0] = kept.textRange[side][0];
        range[1] = kept.textRange[side][1];
        (bAfter ? selection->m_AfterIds : selection->m_BeforeIds) = kept.ids[side];
    }
    NoteChangedObjects(m_vKeptItems);
    ApplyRecords(m_vKeptItems, format);
    return true;
}

void CQV_UndoAction_Mivo::NoteChangedObjects(const std::vector<std::unique_ptr<CQV_UndoActionItem_Mivo>>& items)
{
    if (!m_pDocument)
        return;
    CQV_MivoAutoSave& autoSave = m_pDocument->m_UndoManager.m_AutoSave;
    // Once everything is marked, single ids add nothing, so collecting them is skipped.
    if (autoSave.m_bAllChanged)
        return;
    std::vector<uint64_t> ids;
    // A record that cannot name its objects makes the whole document count as changed; guessing
    // too little would leave changes out of the auto-save.
    for (const auto& item : items)
        if (!item->ChangedObjectIds(ids)) {
            autoSave.NoteAllChanged();
            return;
        }
    autoSave.NoteChanged(ids);
}

void CQV_UndoAction_Mivo::NoteEverythingChanged()
{
    if (m_pDocument)
        m_pDocument->m_UndoManager.m_AutoSave.NoteAllChanged();
}

// Undo goes through the records in the file's order (the last change first), redo back.
void CQV_UndoAction_Mivo::ApplyRecords(std::vector<std::unique_ptr<CQV_UndoActionItem_Mivo>>& items,
                                       CQV_MivoUndoFormat& format)
{
    {
        // The records' objects share parents: each parent is measured once at the end,
        // not once per record and per step of a record.
        Mivo_BoundsBatch batch;
        if (m_nDirection == 0) {
            for (auto& item : items)
                item->Undo(m_pDocument, format);
        } else {
            // Records made in the order A, B, C are stored as C, B, A: undo takes them as stored,
            // and this loop replays them as A, B, C.
            for (size_t k = items.size(); k-- > 0;)
                items[k]->Redo(m_pDocument, format);
        }
    }
    // The records may have removed a page, so each pointer is looked up in the document before it
    // is used.
    for (CQV_MivoPage* page : m_vPages)
        if (m_pDocument && m_pDocument->GetPageIndex(page) >= 0)
            page->m_Selection.RestoreIds(m_nDirection != 0);
    m_vPages.clear();
}

// The page's selection emptied for the ids of one side of a record; null for a page
// that is gone.
CQV_MivoSelection* CQV_UndoAction_Mivo::StartSelection(int64_t pageId, bool bAfter)
{
    CQV_MivoPage* page = m_pDocument ? m_pDocument->FindPageById(pageId) : nullptr;
    if (!page)
        return nullptr;
    // Makes the step's page current, so that the user sees where the undo or redo takes effect.
    m_pDocument->SetCurrentPageObject(page);
    // ApplyRecords restores the selections of the pages in this list, so a page that is skipped
    // here gets none.
    m_vPages.push_back(page);
    CQV_MivoSelection& selection = page->m_Selection;
    // Besides the live selection, the stored ids of this side are emptied, because ReadSelection
    // appends to them and would otherwise mix in old ones.
    selection.Clear();
    (bAfter ? selection.m_AfterIds : selection.m_BeforeIds).clear();
    return &selection;
}

void CQV_UndoAction_Mivo::ReadSelection(const CQV_XmlElement& element, bool bAfter)
{
    CQV_MivoSelection* pSelection = StartSelection(UndoAttrLong(element, "pg", 0), bAfter);
    if (!pSelection)
        return;
    CQV_MivoSelection& selection = *pSelection;
    std::vector<int64_t>& ids = bAfter ? selection.m_AfterIds : selection.m_BeforeIds;
    CQV_XmlAttribute cursor;
    // Without the attribute the flag keeps its value, unlike the text range below, which falls
    // back to -1.
    if (element.GetAttribute("txt_cursor", cursor))
        (bAfter ? selection.m_bAfterTextCursor : selection.m_bBeforeTextCursor) = cursor.GetValueBool();
    int64_t* range = bAfter ? selection.m_AfterTextRange : selection.m_BeforeTextRange;
    range[0] = UndoAttrLong(element, "txt_from", -1);
    range[1] = UndoAttrLong(element, "txt_to", -1);
    UndoForEachChild(element, [&](const CQV_XmlElement& child) {
        CQV_XmlAttribute id;
        // Elements with another name or without an id are passed over and do not make the step
        // fail.
        if (UndoNameIs(child, "select") && child.GetAttribute("id", id))
            ids.push_back(id.GetValueLong(0));
        return true;
    });
}
