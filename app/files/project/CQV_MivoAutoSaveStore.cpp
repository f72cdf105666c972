/*
 * Writes a document's auto-save and turns the auto-saves of ended runs back into project files. An
 * auto-save is an index that names page files in its own folder; that document folder lies in a
 * process folder named by a process id. Finding lists one index per document folder and clears
 * away folders that have none. Recovering reads the index and its pages into a new document, saves
 * that in the recovery folder, reads the copy back and only then deletes the auto-save. The
 * CQV_MivoAutoSave object carries the state between the steps: the count found, the folder being
 * read and the path of the last recovery.
 */
#include "app/files/project/CQV_MivoAutoSaveStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <spdlog/spdlog.h>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoVeskV5.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/core/QV_Resources.h"

namespace fs = std::filesystem;

namespace {

bool AutoSaveNameIs(const CQV_XmlNodeHandle& element, const char* pName)
{
    CQV_String name;
    return element.GetName(name) && name.GetString() && std::string(name.GetString()) == pName;
}

// The element children of the node with the name, in order.
std::vector<CQV_XmlElement> ChildrenNamed(const CQV_XmlNodeHandle& parent, const char* pName)
{
    std::vector<CQV_XmlElement> found;
    CQV_XmlElementList children;
    if (!parent.GetChildElements(children))
        return found;
    // The handles are collected in document order, which later decides the order in which pages
    // are read.
    for (int64_t i = 0; i < children.GetCount(); ++i) {
        CQV_XmlElement child;
        if (children.GetElement(i, child) && AutoSaveNameIs(child, pName))
            found.push_back(child);
    }
    return found;
}

// The first child of the file's root with the name; false when the file does not parse
// or has none.
bool FirstRootChild(const CQV_XmlReader& reader, const char* pName, CQV_XmlElement& found)
{
    CQV_XmlNodeHandle root;
    if (!reader.GetRootElement(root))
        return false;
    const std::vector<CQV_XmlElement> children = ChildrenNamed(root, pName);
    if (children.empty())
        return false;
    found = children.front();
    return true;
}

// A page file's name as the index gives it: a plain name in the index's own folder.
// Anything that could reach outside that folder is refused.
bool IsPlainFileName(const std::string& name)
{
    // The test for ".." is a plain search, so "a..b" is refused as well as "../a"; "page1" passes.
    return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}

// A process folder's name as a process id: digits only, not 0; -1 otherwise.
long long ProcessFolderNumber(const std::string& name)
{
    // At most ten digits keeps the value, 9999999999 at the largest, within long long, so strtoll
    // cannot overflow.
    if (name.empty() || name.size() > 10 || name.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    const long long pid = std::strtoll(name.c_str(), nullptr, 10);
    return pid > 0 ? pid : -1;
}

// Whether the process folder's owner mark is still locked: its owner runs, whatever
// program file it was started from.
bool OwnerMarkIsHeld(const fs::path& processFolder)
{
    // A mark that is missing, cannot be opened or is a symbolic link counts as not held.
    const int fd = ::open((processFolder / "owner.pid").c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // The lock is only tried, never waited for. EWOULDBLOCK means another open of the file holds
    // it; any other failure counts as not held. If the try succeeds, closing the descriptor gives
    // the lock up again. errno is read before close, which could change it.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

bool IsRealFolder(const fs::path& path)
{
    // symlink_status looks at the entry itself, so a link to a folder is not a real folder, and
    // neither is a path that cannot be examined.
    std::error_code ec;
    return fs::symlink_status(path, ec).type() == fs::file_type::directory;
}

std::string RecoveryStamp(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    char name[64];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 give "2024_03". The fields run from
    // year to second at fixed width, so names sort by time.
    std::snprintf(name, sizeof(name), "%04d_%02d_%02d_%02d_%02d_%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return name;
}

// Claims the first free name of the stamp in the folder ("_2", "_3"... after the first)
// by creating it, so two recoveries of the same second never write the same file.
bool ReserveRecoveryFile(const fs::path& folder, const std::string& stamp, fs::path& target)
{
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string name = stamp + (attempt > 1 ? "_" + std::to_string(attempt) : "") + ".vesk5";
        target = folder / name;
        // O_EXCL makes the check for an existing file and its creation one step, which a separate
        // existence test could not do. The empty file left behind is the reservation, and mode
        // 0600 keeps it to the user.
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        // Only a taken name is worth another attempt; an error such as a missing folder would come
        // back for every name.
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool ReadsBackAsProject(const CQV_Path& file)
{
    // The copy is loaded into a throwaway document, so the check leaves the recovered one
    // untouched.
    CQV_MivoData scratch(nullptr);
    CQV_MivoVeskV5 reader;
    return reader.DetectVersion(file) && reader.Load(file, &scratch, 0);
}

// After a document's copy is safe: its folder goes, and its process folder once nothing
// but the owner mark is left in it (the other documents of the same run stay).
void RemoveRecoveredFolder(const fs::path& documentFolder)
{
    // The parent is worked out by path alone, so it stays valid after the document folder is gone.
    const fs::path processFolder = documentFolder.parent_path();
    std::error_code ec;
    fs::remove_all(documentFolder, ec);
    if (ec)
        spdlog::warn("the recovered auto-save {} could not be removed: {}", documentFolder.string(), ec.message());
    bool empty = true;
    std::error_code ec2;
    for (fs::directory_iterator it(processFolder, ec2), end; !ec2 && it != end; it.increment(ec2))
        if (it->path().filename() != "owner.pid")
            empty = false;
    // A listing that broke off proves nothing about what is left, so the process folder then
    // stays. Otherwise the owner mark goes with it. A document folder that could not be removed
    // also keeps it, since it still shows up in the listing.
    if (!ec2 && empty)
        fs::remove_all(processFolder, ec2);
}

} // namespace

bool Mivo_WriteAutoSaveIndex(CQV_MivoAutoSave* autoSave, CQV_MivoData* document, int flags)
{
    std::vector<Mivo_AutoSaveFile> files;
    bool prepared = Mivo_PrepareAutoSave(autoSave, document, flags, files);
    // The write stands to the left of &&, so the remaining files are still written after one
    // fails, while the result stays false.
    for (const Mivo_AutoSaveFile& file : files)
        prepared = Mivo_AutoSaveWriteFile(file, nullptr, 0) && prepared;
    if (!prepared && autoSave)
        autoSave->ResetPageCount();
    return prepared;
}

CQV_Path Mivo_GetRecoveryFolder()
{
    // Without an application context the path is empty, which Mivo_AutoSaveRecover treats as a
    // failure.
    MIVO_APP_CONTEXT* context = Mivo_GetMainAppContext();
    return context ? context->folders[kMivo_FolderRecovery] : CQV_Path();
}

bool Mivo_AutoSaveWritePageFile(CQV_MivoPage* page, CQV_MivoData* document, const CQV_Path& path)
{
    if (!page || path.GetPathString().empty())
        return false;
    CQV_MivoVeskV5 format;
    // The format object needs its document, path and save options before it writes the page.
    format.m_State.m_pDocument = document;
    format.m_State.m_FilePath = path;
    format.m_State.m_SaveFlags = kMivoAutoSavePageOptions;
    CQV_XmlWriter writer;
    if (!writer.Open(path, CQV_FileWriterSettings(), true))
        return false;
    Mivo_AutoSaveWritePageElement(page, document, format, writer);
    // The result comes from Close, so a page file counts as written only once it has been closed
    // successfully.
    return writer.Close();
}

void Mivo_AutoSaveWritePageElement(CQV_MivoPage* page, CQV_MivoData* document, CQV_MivoVeskV5& format,
                                   CQV_XmlWriter& writer)
{
    // The root element's name must match the one Mivo_AutoSaveReadPageFile looks for. The "p"
    // value is the page's index, or 0 without a document; the reading code here does not use it,
    // as the index file sets the order.
    writer.WriteText("<mivo_auto_page p=\"");
    writer << static_cast<long long>(document ? document->GetPageIndex(page) : 0);
    writer.WriteText("\" >\n");
    format.WritePage(page, writer);
    writer.WriteText("</mivo_auto_page>\n");
}

bool Mivo_AutoSaveFindRecoverable(CQV_MivoAutoSave& autoSave, CQV_PathList& list)
{
    // The count starts afresh with each search, but the list is only added to, so paths already in
    // it stay.
    autoSave.m_nFound = 0;
    CQV_Path root;
    if (!QV_GetTempFilePath(&root, "ru", true))
        return false;
    std::error_code ec;
    for (fs::directory_iterator process(root.GetPathString(), ec), end; !ec && process != end; process.increment(ec)) {
        const long long pid = ProcessFolderNumber(process->path().filename().string());
        // Not a process folder, or one of a run that still goes on (this one included).
        if (pid <= 0 || !IsRealFolder(process->path()) || Mivo_IsRunningInstance(pid) ||
            OwnerMarkIsHeld(process->path()))
            continue;
        bool anyFound = false;
        // Folders are noted first and deleted after the loop, so the listing is not changed while
        // it is being walked and can still be called off if it fails.
        std::vector<fs::path> emptyFolders;
        std::error_code ec2;
        for (fs::directory_iterator doc(process->path(), ec2), stop; !ec2 && doc != stop; doc.increment(ec2)) {
            if (!IsRealFolder(doc->path()))
                continue;
            bool found = false;
            std::error_code ec3;
            for (fs::directory_iterator file(doc->path(), ec3), last; !ec3 && file != last; file.increment(ec3)) {
                // rfind with position 0 can match only at the start, so this tests for the prefix.
                if (file->path().filename().string().rfind("_mivoauto_", 0) != 0)
                    continue;
                list.AddPath(CQV_Path(file->path().string()));
                ++autoSave.m_nFound;
                found = true;
                // One index stands for the whole document folder, so the search stops at the first
                // match.
                break;
            }
            if (ec3)
                found = true;  // a folder that cannot be listed is left as it is
            if (found)
                anyFound = true;
            else
                emptyFolders.push_back(doc->path());
        }
        // After an incomplete listing, unseen folders might still hold an auto-save, so nothing in
        // this process folder is deleted.
        if (ec2)
            continue;
        // What an ended run left without an auto-save holds nothing to give back.
        std::error_code ec4;
        for (const fs::path& folder : emptyFolders)
            fs::remove_all(folder, ec4);
        // With no auto-save in any of its folders, the process folder goes as a whole, owner mark
        // included.
        if (!anyFound)
            fs::remove_all(process->path(), ec4);
    }
    return autoSave.m_nFound > 0;
}

int Mivo_AutoSaveRecoverAll(CQV_MivoAutoSave& autoSave, const CQV_PathList& list)
{
    // One failure does not stop the rest. Each attempt clears m_RecoveredPath first, so afterwards
    // it tells only about the last one.
    int recovered = 0;
    for (long i = 0; i < list.GetCount(); ++i)
        if (const CQV_Path* path = list.GetAt(i); path && Mivo_AutoSaveRecover(autoSave, *path))
            ++recovered;
    return recovered;
}

bool Mivo_AutoSaveRecover(CQV_MivoAutoSave& autoSave, const CQV_Path& indexPath)
{
    autoSave.m_RecoveredPath = CQV_Path();
    struct stat info {};
    // The index's modification time is taken here because it names the recovered file: the stamp
    // shows when the auto-save was written, not when it was recovered.
    if (::stat(indexPath.GetPathText(), &info) != 0)
        return false;
    CQV_Path recovery = Mivo_GetRecoveryFolder();
    if (recovery.GetPathString().empty() || !recovery.CreateFolder())
        return false;
    auto document = std::make_unique<CQV_MivoData>(nullptr);
    if (!Mivo_AutoSaveReadIndex(autoSave, document.get(), indexPath)) {
        spdlog::warn("the auto-save {} could not be read; it stays for the next start", indexPath.GetPathString());
        return false;
    }
    fs::path target;
    // From here on an empty file exists under the target name, so a failure below has to remove it
    // again.
    if (!ReserveRecoveryFile(recovery.GetPathString(), RecoveryStamp(info.st_mtime), target))
        return false;
    CQV_MivoVeskWriter writer;
    // The copy is read back before the auto-save goes: only a readable copy replaces it.
    if (!writer.Save(CQV_Path(target.string()), document.get(), kMivoVeskSavePagePreview) ||
        !ReadsBackAsProject(CQV_Path(target.string()))) {
        std::error_code ec;
        fs::remove(target, ec);
        spdlog::warn("the auto-save {} could not be saved as {}; it stays for the next start",
                     indexPath.GetPathString(), target.string());
        return false;
    }
    autoSave.m_RecoveredPath.SetPath(target.string());
    // The index's parent is the document folder, so its page files go along with it. This must
    // stay the last step, as there is no way back to the auto-save afterwards.
    RemoveRecoveredFolder(fs::path(indexPath.GetPathString()).parent_path());
    return true;
}

bool Mivo_AutoSaveReadIndex(CQV_MivoAutoSave& autoSave, CQV_MivoData* document, const CQV_Path& indexPath)
{
    if (!document)
        return false;
    CQV_XmlReader reader;
    if (!reader.OpenFile(indexPath))
        return false;
    // Page names are resolved against this folder, so it has to be set before the index element is
    // read.
    autoSave.m_RecoverFolder.SetPath(fs::path(indexPath.GetPathString()).parent_path().string());
    CQV_XmlElement index;
    return FirstRootChild(reader, "mivo_auto", index) && Mivo_AutoSaveReadIndexElement(autoSave, index, document);
}

bool Mivo_AutoSaveReadIndexElement(CQV_MivoAutoSave& autoSave, const CQV_XmlElement& element, CQV_MivoData* document)
{
    // The document's present pages are dropped first, so it ends up with pages from the auto-save
    // alone.
    document->DeletePages();
    for (const CQV_XmlElement& child : ChildrenNamed(element, "page")) {
        CQV_XmlAttribute f;
        if (!child.GetAttribute("f", f))
            continue;
        const std::string name = f.GetValueStdString("");
        if (!IsPlainFileName(name)) {
            spdlog::warn("the auto-save index {} names the page file \"{}\", which is not a plain name; skipped",
                         autoSave.m_RecoverFolder.GetPathString(), name);
            continue;
        }
        CQV_Path file;
        file.SetPathInFolder(autoSave.m_RecoverFolder, name.c_str());
        Mivo_AutoSaveReadPageFile(file, document);
    }
    return true;
}

bool Mivo_AutoSaveReadPageFile(const CQV_Path& path, CQV_MivoData* document)
{
    CQV_XmlReader reader;
    CQV_XmlElement element;
    if (!reader.OpenFile(path) || !FirstRootChild(reader, "mivo_auto_page", element))
        return false;
    // Each page file gets its own format object, so the highest ids it gathers belong to that
    // file.
    CQV_MivoVeskV5 format;
    format.m_State.m_pDocument = document;
    format.m_State.m_FilePath = path;
    return Mivo_AutoSaveReadPageElement(element, document, format);
}

bool Mivo_AutoSaveReadPageElement(const CQV_XmlElement& element, CQV_MivoData* document, CQV_MivoVeskV5& format)
{
    // The first "page" child that can be read is taken and ends the search; one that fails is
    // freed by its unique_ptr and the next is tried.
    for (const CQV_XmlElement& child : ChildrenNamed(element, "page")) {
        auto page = std::make_unique<CQV_MivoPage>(document);
        if (!format.ReadPage(page.get(), child))
            continue;
        page->RefreshRootTransform();
        // The document takes over the page here. With m_NextPageId at 5, a highest page id of 7
        // raises it to 8, while a highest id of 3 leaves it at 5.
        document->AddPage(page.release());
        // Never lower the counters: ids already handed out stay unique.
        document->m_NextPageId = std::max(document->m_NextPageId, format.m_State.m_MaxPageId + 1);
        Mivo_NoteUniqueId(static_cast<uint64_t>(format.m_State.m_MaxObjectId));
        return true;
    }
    return false;
}
