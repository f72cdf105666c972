// The index kept whole from start-up: a worker walks the library's folders and makes
// the rows of the files the index lacks; the main thread writes them in short turns.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/library/CQV_MivoFileEntryDatabase.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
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
    struct Batch {
        std::vector<MIVO_FILE_ROW> removed, added;
    };
    std::deque<Batch> ready;
    bool posted = false;    // a step is queued on the main thread
    bool finished = false;  // the worker has posted its last batch
    std::atomic<bool> workerEnded{false};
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

// The folder's regular files (after links), the most recently changed first. Anything
// else (pipes, devices, sockets) is never opened.
std::vector<fs::path> IndexedFilesOf(const fs::path& folder)
{
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kindError;
        if (!it->is_regular_file(kindError))
            continue;
        files.emplace_back(it->last_write_time(kindError), it->path());
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<fs::path> out;
    out.reserve(files.size());
    for (auto& file : files)
        out.push_back(std::move(file.second));
    return out;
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
                if (!batch.added.empty() || !batch.removed.empty())
                    indexing->ready.push_back(std::move(batch));
                indexing->finished = last;
                call = !indexing->posted;
                indexing->posted = true;
            }
            if (call)
                QV_PostToMainThread([indexing] { IndexingStep(indexing); });
        };
        std::unordered_set<std::string> known;
        CQV_MivoFileEntryDatabase::ReadIndexedFiles(indexFile, &known);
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
            for (const fs::path& file : IndexedFilesOf(folder.path)) {
                if (indexing->stop)
                    return;
                const CQV_Path path(file.string().c_str());
                const std::string name = path.GetFilenameString(false);
                if (known.count(path.GetDirectoryString() + "\n" + name) || known.count("\n" + name))
                    continue;
                CQV_MivoFileEntry* entry = maker(path);
                if (!entry)
                    continue;
                IndexRowsOf(entry, batch.removed, batch.added);
                delete entry;
                if (batch.added.size() >= kBatch || Clock::now() - since >= kWait) {
                    post(std::move(batch), false);
                    batch = {};
                    since = Clock::now();
                }
            }
            // A folder's rows go as one: the newest folders are searchable first.
            if (!batch.added.empty() || !batch.removed.empty()) {
                post(std::move(batch), false);
                batch = {};
                since = Clock::now();
            }
            ++indexing->foldersDone;
        }
        if (!indexing->stop)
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
            for (const MIVO_FILE_ROW& row : batch.removed)
                owner->m_pDatabase->RemoveRow(row);
            for (const MIVO_FILE_ROW& row : batch.added)
                owner->m_pDatabase->AddRow(row);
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
