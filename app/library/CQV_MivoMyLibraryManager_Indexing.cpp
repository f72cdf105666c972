// The index kept whole from start-up: a worker walks the library's folders and makes
// the rows of the files the index lacks or that changed since it read them, and drops
// those of files gone; the main thread writes them in short turns.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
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
    // What a file read again says of itself now, for the tree's entry of it.
    struct Refreshed {
        std::string path, title, category;
        std::vector<std::string> keywords;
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
void IndexRowsOf(CQV_MivoFileEntry* entry, std::vector<MIVO_FILE_ROW>& removed, std::vector<MIVO_FILE_ROW>& added)
{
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
        if (CQV_MivoFileEntryDatabase::MakeRow(part, 3, &partRow))
            added.push_back(std::move(partRow));
    }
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
    // The worker holds the shared state only: stopped, it touches nothing of the manager.
    indexing->worker = std::thread([indexing, rootPaths = std::move(rootPaths), indexFile, maker = std::move(maker),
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
        std::unordered_set<std::string> known;
        std::unordered_map<std::string, MIVO_FILE_STAMP> stamps;
        CQV_MivoFileEntryDatabase::ReadIndexedFiles(indexFile, &known, &stamps);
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
                if (stamp != stamps.end() && stamp->second == file.stamp)
                    continue;
                const bool again = stamp != stamps.end() || known.count(key) || known.count("\n" + name);
                if (again)
                    batch.cleared.push_back({name, dir});
                batch.stamps.push_back({name, dir, file.stamp});
                if (CQV_MivoFileEntry* entry = maker(path)) {
                    IndexRowsOf(entry, batch.removed, batch.added);
                    if (again && !entry->IsBundleFolder()) {
                        LibraryIndexing::Refreshed now{path.GetPathString(), entry->m_Title.GetString(),
                                                       entry->m_Category.GetString(), {}};
                        for (const CQV_String* keyword : entry->m_Keywords)
                            if (keyword && keyword->GetString())
                                now.keywords.emplace_back(keyword->GetString());
                        batch.refreshed.push_back(std::move(now));
                    }
                    delete entry;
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
            // An entry the tree holds of a file changed on the disk names it as it is now (its
            // picture is drawn again when its folder is read again).
            for (const LibraryIndexing::Refreshed& file : batch.refreshed) {
                CQV_MivoFileEntry* root = owner->GetTreeRoot();
                CQV_MivoFileEntry* entry =
                    root ? root->FindOrAddFileByPath(CQV_Path(file.path.c_str()), nullptr, owner, 0) : nullptr;
                if (!entry)
                    continue;
                entry->SetTitle(CQV_String(file.title.c_str()));
                entry->SetCategory(CQV_String(file.category.c_str()));
                entry->ClearKeywords();
                for (const std::string& keyword : file.keywords)
                    if (!keyword.empty())
                        entry->AddKeyword(new CQV_String(keyword.c_str()));
            }
            indexing->changed = indexing->changed || !batch.cleared.empty() || !batch.added.empty();
        }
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
