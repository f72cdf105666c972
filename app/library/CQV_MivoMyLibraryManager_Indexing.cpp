// The index kept whole from start-up: a worker walks the library's folders and makes
// the rows of the files the index lacks or that changed since it read them, and drops
// those of files gone; the main thread writes them in short turns.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoFileEntryDatabase.h"
#include "app/library/CQV_MivoFileEntryMivo.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQVNS_MainThread.h"

namespace fs = std::filesystem;

// What the worker and the main thread share. The worker reads only stop and writes
// only the queue (under the mutex) and the counters; the rest is the main thread's.
struct CQV_MivoMyLibraryManager::LibraryIndexing {
    std::atomic<bool> stop{false};
    std::atomic<long> foldersDone{0};
    std::atomic<long> foldersTotal{0};
    CQV_MivoMyLibraryManager* owner = nullptr;
    std::mutex mutex;
    // A file read again or gone: its rows and stamp are dropped first.
    struct Cleared {
        std::string fname, folder;
    };
    struct Stamped {
        std::string fname, folder;
        MIVO_FILE_STAMP stamp;
    };
    // A file read again, as the worker made its entry now, for the tree's entry of it.
    struct Refreshed {
        std::string path;
        std::shared_ptr<CQV_MivoFileEntry> made;
    };
    struct Batch {
        std::vector<Cleared> cleared;
        std::vector<MIVO_FILE_ROW> removed, added;
        std::vector<Stamped> stamps;
        std::vector<Refreshed> refreshed;
        bool Empty() const
        {
            return cleared.empty() && removed.empty() && added.empty() && stamps.empty() && refreshed.empty();
        }
    };
    std::deque<Batch> ready;
    bool posted = false;    // a step is queued on the main thread
    bool finished = false;  // the worker has posted its last batch
    std::atomic<bool> workerEnded{false};
    bool changed = false;   // a step wrote or dropped rows
    std::thread worker;
};

namespace {

using Clock = std::chrono::steady_clock;

struct IndexedFolder {
    fs::path path;
    fs::file_time_type changed;
};

// Every folder below the roots (links followed, each real folder once), roots included.
void CollectIndexedFolders(const fs::path& folder, std::set<fs::path>& visited, std::vector<IndexedFolder>& out,
                           const std::atomic<bool>& stop)
{
    std::error_code ec;
    const fs::path real = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(real, ec) || !visited.insert(real).second || stop)
        return;
    out.push_back({folder, fs::last_write_time(folder, ec)});
    std::vector<fs::path> subfolders;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kindError;
        if (it->is_directory(kindError))
            subfolders.push_back(it->path());
    }
    for (const fs::path& sub : subfolders)
        CollectIndexedFolders(sub, visited, out, stop);
}

struct IndexedFile {
    fs::path path;
    MIVO_FILE_STAMP stamp;
};

// The folder's regular files (after links), the most recently changed first. Anything
// else (pipes, devices, sockets) is never opened.
std::vector<IndexedFile> IndexedFilesOf(const fs::path& folder)
{
    std::vector<IndexedFile> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kindError;
        if (!it->is_regular_file(kindError))
            continue;
        const fs::file_time_type changed = it->last_write_time(kindError);
        const auto size = it->file_size(kindError);
        files.push_back({it->path(),
                         {int64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(changed.time_since_epoch())
                                      .count()),
                          kindError ? int64_t(-1) : int64_t(size)}});
    }
    std::sort(files.begin(), files.end(), [](const IndexedFile& a, const IndexedFile& b) {
        return a.stamp.mtime != b.stamp.mtime ? a.stamp.mtime > b.stamp.mtime : a.path < b.path;
    });
    return files;
}

// Whether the folder text is one of the roots or lies below one.
bool IsBelowRoots(const std::string& folder, const std::vector<fs::path>& roots)
{
    for (const fs::path& root : roots) {
        const std::string text = root.string();
        if (folder == text || (folder.size() > text.size() && folder.compare(0, text.size(), text) == 0 &&
                               (text.back() == '/' || folder[text.size()] == '/')))
            return true;
    }
    return false;
}

// The rows the main thread's filing would write for a made entry: a bundle's own row
// goes and its parts come, any other entry has one row.
using FolderMarkers = std::vector<std::pair<std::string, std::string>>;  // marker, folder

void IndexRowsOf(CQV_MivoFileEntry* entry, const FolderMarkers& markers, std::vector<MIVO_FILE_ROW>& removed,
                 std::vector<MIVO_FILE_ROW>& added)
{
    const CQV_MivoFileEntryDatabase::FolderText folderText = [&markers](const std::string& folder) {
        for (const auto& [marker, place] : markers)
            if (CQV_Path(place.c_str()).ComparePaths(CQV_Path(folder.c_str())))
                return marker;
        return folder;
    };
    MIVO_FILE_ROW row;
    if (!entry->IsBundleFolder()) {
        if (CQV_MivoFileEntryDatabase::MakeRow(entry, 0, &row))
            added.push_back(std::move(row));
        return;
    }
    if (CQV_MivoFileEntryDatabase::MakeRow(entry, 0, &row))
        removed.push_back(std::move(row));
    for (CQV_MivoFileEntry* part : entry->m_Files) {
        MIVO_FILE_ROW partRow;
        if (CQV_MivoFileEntryDatabase::MakeRow(part, 3, &partRow, folderText))
            added.push_back(std::move(partRow));
    }
}

// An index row's key with a kind marker written as the installed folder it stands for.
// A marker row whose file is not in that folder was written by an older program for a
// bundle elsewhere (its parts were all kept under the marker): its name goes to legacy,
// so that bundles of that name are read again and keyed by their own folders.
std::string UnmarkedKey(const std::string& key, const FolderMarkers& markers, std::unordered_set<std::string>* legacy)
{
    const size_t cut = key.find('\n');
    if (cut == std::string::npos || cut == 0 || key[0] != '<')
        return key;
    for (const auto& [marker, folder] : markers) {
        if (key.compare(0, cut, marker) != 0)
            continue;
        const std::string name = key.substr(cut + 1);
        std::error_code ec;
        if (!fs::is_regular_file(fs::path(folder) / name, ec))
            legacy->insert(name);
        return folder + key.substr(cut);
    }
    return key;
}

} // namespace

bool CQV_MivoMyLibraryManager::StartLibraryIndexing(std::function<void()> beforeEachFolder)
{
    StopLibraryIndexing();
    DetachedMaker maker = GetDetachedMaker();
    CQV_Path indexFile;
    std::vector<CQV_Path> roots = GetIndexedFolders();
    if (!maker || !m_pDatabase || !m_pDatabase->IsOpen() || !m_pDatabase->GetFilePath(&indexFile) || roots.empty() ||
        !QV_HasMainLoop())
        return false;
    auto indexing = std::make_shared<LibraryIndexing>();
    indexing->owner = this;
    m_pIndexing = indexing;
    std::vector<fs::path> rootPaths;
    for (const CQV_Path& root : roots)
        if (!root.GetPathString().empty())
            rootPaths.emplace_back(root.GetPathString());
    // The installed folders the index names by a kind marker, as the worker spells folders.
    FolderMarkers markers;
    for (const CQV_Path& root : roots) {
        const std::string marker = CQV_MivoFileEntryDatabase::GetFolderText(root);
        if (!marker.empty() && marker[0] == '<')
            markers.emplace_back(marker, CQV_Path((root.GetPathString() + "/-").c_str()).GetDirectoryString());
    }
    // The worker holds the shared state only: stopped, it touches nothing of the manager.
    indexing->worker = std::thread([indexing, rootPaths = std::move(rootPaths), markers = std::move(markers),
                                    indexFile, maker = std::move(maker),
                                    beforeEachFolder = std::move(beforeEachFolder)] {
        struct Ended {
            LibraryIndexing& state;
            ~Ended() { state.workerEnded = true; }
        } ended{*indexing};
        auto post = [&indexing](LibraryIndexing::Batch batch, bool last) {
            bool call = false;
            {
                std::lock_guard<std::mutex> lock(indexing->mutex);
                if (!batch.Empty())
                    indexing->ready.push_back(std::move(batch));
                indexing->finished = last;
                call = !indexing->posted;
                indexing->posted = true;
            }
            if (call)
                QV_PostToMainThread([indexing] { IndexingStep(indexing); });
        };
        std::unordered_set<std::string> rows, known, legacy;
        std::unordered_map<std::string, MIVO_FILE_STAMP> stamps;
        CQV_MivoFileEntryDatabase::ReadIndexedFiles(indexFile, &rows, &stamps);
        for (const std::string& key : rows)
            known.insert(UnmarkedKey(key, markers, &legacy));
        std::unordered_set<std::string> seen;
        std::vector<IndexedFolder> folders;
        std::set<fs::path> visited;
        for (const fs::path& root : rootPaths)
            CollectIndexedFolders(root, visited, folders, indexing->stop);
        // Newest first: what the user added last is what they look for first.
        std::stable_sort(folders.begin(), folders.end(),
                         [](const IndexedFolder& a, const IndexedFolder& b) { return a.changed > b.changed; });
        indexing->foldersTotal = static_cast<long>(folders.size());
        constexpr size_t kBatch = 50;
        constexpr auto kWait = std::chrono::milliseconds(100);
        LibraryIndexing::Batch batch;
        Clock::time_point since = Clock::now();
        for (const IndexedFolder& folder : folders) {
            if (beforeEachFolder)
                beforeEachFolder();
            for (const IndexedFile& file : IndexedFilesOf(folder.path)) {
                if (indexing->stop)
                    return;
                const CQV_Path path(file.path.string().c_str());
                const std::string name = path.GetFilenameString(false);
                const std::string dir = path.GetDirectoryString();
                const std::string key = dir + "\n" + name;
                seen.insert(key);
                const auto stamp = stamps.find(key);
                // Read when new, changed since it was read (a file that is no design
                // included, so it is not tried again), or of unknown age: its rows
                // filed by a folder's reading or by an older program.
                if (stamp != stamps.end() && stamp->second == file.stamp && (known.count(key) || !legacy.count(name)))
                    continue;
                const bool again = stamp != stamps.end() || known.count(key);
                if (again)
                    batch.cleared.push_back({name, dir});
                batch.stamps.push_back({name, dir, file.stamp});
                if (CQV_MivoFileEntry* entry = maker(path)) {
                    IndexRowsOf(entry, markers, batch.removed, batch.added);
                    std::shared_ptr<CQV_MivoFileEntry> made(entry);
                    if (again)
                        batch.refreshed.push_back({path.GetPathString(), std::move(made)});
                }
                if (batch.added.size() >= kBatch || Clock::now() - since >= kWait) {
                    post(std::move(batch), false);
                    batch = {};
                    since = Clock::now();
                }
            }
            // A folder's rows go as one: the newest folders are searchable first.
            if (!batch.Empty()) {
                post(std::move(batch), false);
                batch = {};
                since = Clock::now();
            }
            ++indexing->foldersDone;
        }
        if (indexing->stop)
            return;
        // The rows of files no longer there: in a folder walked, or in one gone from below
        // the roots. (A folder reached twice through links is walked once, by one name.)
        std::unordered_set<std::string> walked;
        for (const IndexedFolder& folder : folders)
            walked.insert(CQV_Path((folder.path / "-").string().c_str()).GetDirectoryString());
        auto gone = [&](const std::string& key) {
            const size_t cut = key.find('\n');
            if (cut == std::string::npos || cut == 0 || seen.count(key))
                return;
            const std::string dir = key.substr(0, cut);
            std::error_code ec;
            if (walked.count(dir) || (IsBelowRoots(dir, rootPaths) && !fs::is_directory(dir, ec))) {
                batch.cleared.push_back({key.substr(cut + 1), dir});
                seen.insert(key);
            }
        };
        for (const auto& stamp : stamps)
            gone(stamp.first);
        for (const std::string& key : known)
            gone(key);
        post(std::move(batch), true);
    });
    return true;
}

void CQV_MivoMyLibraryManager::IndexingStep(const std::shared_ptr<LibraryIndexing>& indexing)
{
    // The manager clears its pointer when it stops the indexing: a late step does nothing.
    if (indexing->stop)
        return;
    CQV_MivoMyLibraryManager* owner = indexing->owner;
    const Clock::time_point deadline = Clock::now() + kIndexStepBudget;
    bool more = false;
    bool ended = false;
    std::vector<CQV_MivoFileEntry*> refreshed;
    std::unordered_map<CQV_MivoFileEntry*, std::unordered_map<std::string, CQV_MivoFileEntry*>> filesByFolder;
    {
        CQV_MivoFileEntryDatabase::Batch transaction(owner->m_pDatabase);
        for (bool first = true;; first = false) {
            LibraryIndexing::Batch batch;
            {
                std::lock_guard<std::mutex> lock(indexing->mutex);
                if (indexing->ready.empty()) {
                    ended = indexing->finished;
                    indexing->posted = false;
                    break;
                }
                if (!first && Clock::now() >= deadline) {
                    more = true;
                    break;
                }
                batch = std::move(indexing->ready.front());
                indexing->ready.pop_front();
            }
            for (const LibraryIndexing::Cleared& file : batch.cleared)
                owner->m_pDatabase->RemoveFileRows(file.fname, file.folder);
            for (const MIVO_FILE_ROW& row : batch.removed)
                owner->m_pDatabase->RemoveRow(row);
            for (const MIVO_FILE_ROW& row : batch.added)
                owner->m_pDatabase->AddRow(row);
            for (const LibraryIndexing::Stamped& file : batch.stamps)
                owner->m_pDatabase->SetFileStamp(file.fname, file.folder, file.stamp);
            // An entry the tree holds of a file changed on the disk shows it as it is now.
            for (const LibraryIndexing::Refreshed& file : batch.refreshed) {
                CQV_MivoFileEntry* root = owner->GetTreeRoot();
                const CQV_Path path(file.path.c_str());
                const bool bundle = file.made->IsBundleFolder();
                // A bundle is a folder of the tree (its parts share its path).
                CQV_MivoFileEntry* entry = root && bundle ? root->FindFolderByPath(path) : nullptr;
                CQV_MivoFileEntry* folder =
                    root && !bundle ? root->FindFolderByPath(CQV_Path(path.GetDirectoryString().c_str())) : nullptr;
                if (folder) {
                    // Looked up by path in a map of the folder's files, made once a step.
                    auto [at, added] = filesByFolder.try_emplace(folder);
                    if (added)
                        for (CQV_MivoFileEntry* listed : folder->m_Files)
                            at->second.emplace(listed->m_Path.GetPathString(), listed);
                    const auto hit = at->second.find(file.path);
                    entry = hit == at->second.end() ? nullptr : hit->second;
                }
                if (entry && owner->RefreshEntry(entry, file.made.get()))
                    refreshed.push_back(entry);
                // A bundle's old parts are gone: the folders' maps are made again.
                if (entry && entry->IsBundleFolder())
                    filesByFolder.clear();
            }
            indexing->changed = indexing->changed || !batch.cleared.empty() || !batch.added.empty();
        }
    }
    if (!refreshed.empty()) {
        const auto listeners = owner->m_RefreshListeners;
        for (const auto& listener : listeners)
            listener.second(refreshed);
        // A listener may have stopped the indexing.
        if (indexing->stop)
            return;
    }
    if (more) {
        QV_PostToMainThread([indexing] { IndexingStep(indexing); });
        return;
    }
    if (!ended)
        return;
    // The worker posted its last batch as its last act: it is ending, not working.
    if (indexing->worker.joinable())
        indexing->worker.join();
    owner->m_bIndexingChanged = indexing->changed;
    owner->m_pIndexing.reset();
    const auto listeners = owner->m_IndexingListeners;
    for (const auto& listener : listeners)
        listener.second();
}

void CQV_MivoMyLibraryManager::StopLibraryIndexing() { EndLibraryIndexing(std::chrono::milliseconds(0)); }

void CQV_MivoMyLibraryManager::EndLibraryIndexing(std::chrono::milliseconds grace)
{
    if (!m_pIndexing)
        return;
    m_pIndexing->stop = true;
    // A file being read may take its time: the worker, which holds only the shared
    // state and ends at the next file, is let go unless it has ended within the grace.
    const Clock::time_point until = Clock::now() + grace;
    while (!m_pIndexing->workerEnded && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (m_pIndexing->worker.joinable()) {
        if (m_pIndexing->workerEnded)
            m_pIndexing->worker.join();
        else
            m_pIndexing->worker.detach();
    }
    m_pIndexing.reset();
}

void CQV_MivoMyLibraryManager::GetIndexingProgress(long* done, long* total) const
{
    if (done)
        *done = m_pIndexing ? m_pIndexing->foldersDone.load() : 0;
    if (total)
        *total = m_pIndexing ? m_pIndexing->foldersTotal.load() : 0;
}

void CQV_MivoMyLibraryManager::SetIndexingListener(const void* owner, std::function<void()> ended)
{
    auto& list = m_IndexingListeners;
    list.erase(std::remove_if(list.begin(), list.end(), [owner](const auto& l) { return l.first == owner; }),
               list.end());
    if (ended)
        list.emplace_back(owner, std::move(ended));
}

void CQV_MivoMyLibraryManager::SetRefreshListener(
    const void* owner, std::function<void(const std::vector<CQV_MivoFileEntry*>& entries)> refreshed)
{
    auto& list = m_RefreshListeners;
    list.erase(std::remove_if(list.begin(), list.end(), [owner](const auto& l) { return l.first == owner; }),
               list.end());
    if (refreshed)
        list.emplace_back(owner, std::move(refreshed));
}

bool CQV_MivoMyLibraryManager::RefreshEntry(CQV_MivoFileEntry* entry, CQV_MivoFileEntry* made)
{
    if (!made || entry->m_nKind != made->m_nKind || entry->IsBundleFolder() != made->IsBundleFolder())
        return false;
    entry->FreePreview();
    if (entry->IsBundleFolder()) {
        // Its parts are the file's now: the old ones go as a folder's files go (out of
        // the favourites, recent downloads and results first), the new ones move in.
        ReleaseFolderFiles(entry);
        std::vector<CQV_MivoFileEntry*> parts;
        parts.swap(made->m_Files);
        for (CQV_MivoFileEntry* part : parts)
            entry->AddChild(part, 0);
    } else if (dynamic_cast<CQV_MivoFileEntryMivo*>(entry) && dynamic_cast<CQV_MivoFileEntryMivo*>(made)) {
        entry->CopyFrom(made);
    }
    // The time the worker read the file at: the grids draw its picture again.
    entry->m_nModified = made->m_nModified;
    entry->SetTitle(made->m_Title);
    entry->SetCategory(made->m_Category);
    entry->SetArtist(made->m_Artist);
    entry->SetDescription(made->m_Description);
    entry->ClearKeywords();
    for (const CQV_String* keyword : made->m_Keywords)
        if (keyword && keyword->GetString() && *keyword->GetString())
            entry->AddKeyword(new CQV_String(keyword->GetString()));
    return true;
}
