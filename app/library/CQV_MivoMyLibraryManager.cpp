#include "app/library/CQV_MivoMyLibraryManager.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>
#include <filesystem>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/library/CQV_MivoFileEntryDatabase.h"
#include "app/library/CQV_MivoFileEntryDatabaseManager.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/core/QV_RegularFile.h"
#include "toolkit/ui/CQVNS_MainThread.h"

CQV_MivoMyLibraryManager::CQV_MivoMyLibraryManager(CQV_MivoWorkspaceHost* pWorkspace, Kind kind)
    : m_pWorkspace(pWorkspace), m_pRoot(new CQV_MivoFileEntryRoot()), m_nKind(kind)
{
    m_pCurrent = m_pRoot;
}

CQV_MivoMyLibraryManager::~CQV_MivoMyLibraryManager()
{
    // At exit a worker still reading one file is given a moment to end.
    EndLibraryIndexing(std::chrono::milliseconds(500));
    StopSearch();
    StopFolderReading();
    StopReferenceFill(nullptr);
    delete m_pRoot;
    ForgetSearchEntries();
    delete m_pSearchResults;
}

void CQV_MivoMyLibraryManager::ForgetSearchEntries()
{
    // A search still running looks into the tree being emptied.
    StopSearch();
    // The listed entries belong to the tree.
    if (m_pSearchResults) {
        m_pSearchResults->m_Files.clear();
        m_pSearchResults->m_Folders.clear();
    }
}

namespace {

void CollectSubtree(const CQV_MivoFileEntry* entry, std::unordered_set<const CQV_MivoFileEntry*>& out)
{
    out.insert(entry);
    for (const std::vector<CQV_MivoFileEntry*>* list : {&entry->m_Files, &entry->m_Folders})
        for (const CQV_MivoFileEntry* child : *list)
            CollectSubtree(child, out);
}

void DropListed(CQV_MivoFileEntry* lister, const std::unordered_set<const CQV_MivoFileEntry*>& freed)
{
    for (std::vector<CQV_MivoFileEntry*>* list : {&lister->m_Files, &lister->m_Folders})
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [&freed](const CQV_MivoFileEntry* e) { return freed.count(e) != 0; }),
                    list->end());
}

} // namespace

void CQV_MivoMyLibraryManager::ReleaseFolderFiles(CQV_MivoFileEntry* folder)
{
    // The results own no entry of their own: freeing them would free the tree's.
    if (!folder || folder == m_pSearchResults)
        return;
    if (!folder->m_Files.empty()) {
        // A bundle's parts go with it, and a part may be a favourite too.
        std::unordered_set<const CQV_MivoFileEntry*> freed;
        for (const CQV_MivoFileEntry* file : folder->m_Files)
            CollectSubtree(file, freed);
        if (m_pRoot)
            for (CQV_MivoFileEntry* fixed : m_pRoot->m_Folders)
                if (fixed->m_nKind == FILEENTRY_FOLDER &&
                    (fixed->m_nFolderKind == FOLDER_FAVORITES || fixed->m_nFolderKind == FOLDER_RECENT_DOWNLOADS))
                    DropListed(fixed, freed);
        if (m_pSearchResults)
            DropListed(m_pSearchResults, freed);
        if (freed.count(m_pCurrent) != 0)
            m_pCurrent = m_pRoot;
    }
    folder->DeleteChildren(1);
}

CQV_MivoFileEntry* CQV_MivoMyLibraryManager::FindParent(const CQV_MivoFileEntry* entry) const
{
    return m_pRoot ? m_pRoot->FindParentOf(entry) : nullptr;
}

CQV_MivoFileEntry* CQV_MivoMyLibraryManager::GetCurrentEntry() const
{
    if (m_pCurrent && m_pCurrent != m_pRoot && FindParent(m_pCurrent))
        return m_pCurrent;
    return m_pRoot;
}

CQV_MivoFileEntryDatabaseManager* CQV_MivoMyLibraryManager::FindDatabases() const
{
    return Mivo_FindFileDatabases(m_pDatabasesOwner);
}

bool CQV_MivoMyLibraryManager::OpenIndex(CQV_MivoFileEntryDatabase CQV_MivoFileEntryDatabaseManager::*which)
{
    CQV_MivoFileEntryDatabaseManager* databases = FindDatabases();
    m_pDatabase = databases ? &(databases->*which) : nullptr;
    return m_pDatabase && m_pDatabase->Open();
}

void CQV_MivoMyLibraryManager::Log(const char* format, ...)
{
    if (!m_pLog)
        return;
    char line[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    m_pLog->Log("%s", line);
}

void CQV_MivoMyLibraryManager::SetFixedFolderPath(CQV_MivoFileEntry* folder, const CQV_Path& path)
{
    if (!folder)
        return;
    const CQV_String name = folder->m_Name;
    folder->SetPath(path, 255);
    if (name.GetString() && *name.GetString()) {
        folder->m_Name = name;
        folder->m_Title = name;
    }
}

CQV_Path CQV_MivoMyLibraryManager::AppFolder(int role)
{
    MIVO_APP_CONTEXT* context = Mivo_GetMainAppContext();
    return context && role >= 0 && role < kMivo_FolderCount ? context->folders[role] : CQV_Path();
}

std::string CQV_MivoMyLibraryManager::LowerExtension(const CQV_Path& path)
{
    std::string extension = path.GetExtension(false);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return extension;
}

CQV_MivoFileEntry* CQV_MivoMyLibraryManager::CreateFileEntry(const CQV_Path&) { return nullptr; }

bool CQV_MivoMyLibraryManager::RemoveFromIndex(CQV_MivoFileEntry* entry)
{
    return m_pDatabase && m_pDatabase->RemoveFile(entry);
}

bool CQV_MivoMyLibraryManager::GetFileIds(std::vector<long>& ids)
{
    return m_pDatabase && m_pDatabase->GetDesignFileIds(ids, kMivo_FileKindDesign);
}

bool CQV_MivoMyLibraryManager::UpdateFileInfo(CQV_MivoFileEntry* entry)
{
    return m_pDatabase && m_pDatabase->SetFileInfo(entry);
}

void CQV_MivoMyLibraryManager::DropSearchResults()
{
    ForgetSearchEntries();
    delete m_pSearchResults;
    m_pSearchResults = nullptr;
}

CQV_MivoFileEntryFolder* CQV_MivoMyLibraryManager::Search(const CQV_String& text)
{
    DropSearchResults();
    if (m_pDatabase)
        m_pSearchResults = m_pDatabase->Search(text, this);
    return m_pSearchResults;
}

namespace {

// The entries a search's worker makes of the files the tree does not hold yet. Entries
// not handed over are freed with it.
struct LibrarySearchPrepared {
    std::atomic<bool> stop{false};
    std::vector<std::pair<CQV_Path, CQV_MivoFileEntry*>> made;
    ~LibrarySearchPrepared()
    {
        for (auto& item : made)
            delete item.second;
    }
};

} // namespace

// A search made in steps; the posted steps hold it, the manager drops it to stop it.
// With a detached maker its rows are first looked up in the tree (collect), then a
// worker asks the disk and makes the entries missing (prepare), then the rows are
// resolved (resolve), so that the main thread reads no file.
struct CQV_MivoMyLibraryManager::SearchState {
    enum class Phase { kCollect, kPrepare, kResolve };
    CQV_MivoMyLibraryManager* owner = nullptr;
    std::unique_ptr<CQV_MivoFileEntryDatabase::SearchRun> run;
    std::function<void(CQV_MivoFileEntryFolder*)> done;
    Phase phase = Phase::kResolve;
    std::shared_ptr<LibrarySearchPrepared> prepared;
    bool stopped = false;
    bool failed = false;  // ended without results
};

bool CQV_MivoMyLibraryManager::StartSearch(const CQV_String& text, std::function<void(CQV_MivoFileEntryFolder*)> done)
{
    if (!QV_HasMainLoop()) {
        CQV_MivoFileEntryFolder* results = Search(text);
        if (done)
            done(results);
        return results != nullptr;
    }
    DropSearchResults();
    auto search = std::make_shared<SearchState>();
    search->owner = this;
    search->done = std::move(done);
    search->run = m_pDatabase ? m_pDatabase->StartSearch(text, this) : nullptr;
    if (search->run && GetDetachedMaker())
        search->phase = SearchState::Phase::kCollect;
    m_pSearch = search;
    // The rows are read now and a first short step turns some into entries (a small
    // search ends in it), so that the key press that asked holds the loop only briefly.
    SearchStep(search, kSearchStepBudget / 2);
    return !(search->stopped && search->failed);
}

void CQV_MivoMyLibraryManager::SearchStep(const std::shared_ptr<SearchState>& search,
                                          std::chrono::milliseconds budget)
{
    if (search->stopped || search->phase == SearchState::Phase::kPrepare)
        return;
    CQV_MivoMyLibraryManager* owner = search->owner;
    if (search->phase == SearchState::Phase::kCollect) {
        if (!search->run->Collect(std::chrono::steady_clock::now() + budget)) {
            QV_PostToMainThread([search] { SearchStep(search); });
            return;
        }
        PrepareSearch(search);
        return;
    }
    if (search->run && !search->run->Step(std::chrono::steady_clock::now() + budget)) {
        QV_PostToMainThread([search] { SearchStep(search); });
        return;
    }
    owner->m_pSearch.reset();
    search->stopped = true;
    owner->m_pSearchResults = search->run ? search->run->TakeResults() : nullptr;
    search->failed = !owner->m_pSearchResults;
    search->run.reset();
    if (search->done)
        search->done(owner->m_pSearchResults);
}

void CQV_MivoMyLibraryManager::PrepareSearch(const std::shared_ptr<SearchState>& search)
{
    std::vector<CQV_Path> wanted = search->run->TakeWanted();
    if (wanted.empty()) {
        // Every design found is in the tree already: no file to read, the rows are
        // resolved at once, as a small search ends in the key press that asked.
        search->run->SetPrepared({});
        search->phase = SearchState::Phase::kResolve;
        SearchStep(search, kSearchStepBudget / 2);
        return;
    }
    search->phase = SearchState::Phase::kPrepare;
    auto prepared = std::make_shared<LibrarySearchPrepared>();
    search->prepared = prepared;
    std::weak_ptr<SearchState> weak = search;
    // Detached: a file that holds its reader never holds the main thread, which only
    // drops what the worker makes once the search is stopped.
    std::thread([prepared, weak, wanted = std::move(wanted), maker = search->owner->GetDetachedMaker()] {
        for (const CQV_Path& file : wanted) {
            if (prepared->stop)
                return;
            // As a folder's reading lists files: regular ones only, links resolved.
            prepared->made.emplace_back(file, QV_IsRegularFile(file) ? maker(file) : nullptr);
        }
        QV_PostToMainThread([weak, prepared] {
            std::shared_ptr<SearchState> search = weak.lock();
            if (!search || search->stopped || !search->run)
                return;
            std::vector<std::pair<CQV_Path, CQV_MivoFileEntry*>> made;
            made.swap(prepared->made);
            search->run->SetPrepared(std::move(made));
            search->prepared.reset();
            search->phase = SearchState::Phase::kResolve;
            SearchStep(search);
        });
    }).detach();
}

void CQV_MivoMyLibraryManager::StopSearch()
{
    if (!m_pSearch)
        return;
    if (m_pSearch->prepared)
        m_pSearch->prepared->stop = true;
    m_pSearch->stopped = true;
    // Its made entries not filed yet are freed with it; its results list the tree's.
    m_pSearch->run.reset();
    m_pSearch.reset();
}

namespace {

// A folder lists its regular files only, links resolved: a link to a folder is a folder
// of its own, and a pipe, socket or device named like a design would hold its reader.
bool LibraryManagerListsFile(const CQV_Path& child) { return QV_IsRegularFile(child); }

// Keeps a walk through linked folders from going round in circles.
bool LibraryManagerFirstVisit(const CQV_Path& folder, std::set<std::string>& visited)
{
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(folder.GetPathString(), error);
    return !error && visited.insert(real.string()).second;
}

bool LibraryManagerIndexFolder(CQV_MivoMyLibraryManager& manager, const CQV_Path& folder, bool recursive,
                               std::set<std::string>& visited)
{
    if (!folder.FolderExists())
        return false;
    if (!LibraryManagerFirstVisit(folder, visited))
        return true;
    CQV_PathList children;
    folder.GetChildPaths(&children);
    for (long i = 0; i < children.GetCount(); ++i) {
        if (manager.m_pIndexCancel && manager.m_pIndexCancel->load())
            return true;
        const CQV_Path& child = *children.GetAt(i);
        if (child.IsShortcut() || child.IsDirectory()) {
            if (recursive)
                LibraryManagerIndexFolder(manager, child, recursive, visited);
            continue;
        }
        if (LibraryManagerListsFile(child))
            delete manager.CreateFileEntry(child);
    }
    return true;
}

void LibraryManagerAddSubFolders(const CQV_Path& path, CQV_MivoFileEntry* folder, bool recursive, bool dropUnbound,
                                 std::set<std::string>& visited)
{
    if (!folder || !path.FolderExists() || !LibraryManagerFirstVisit(path, visited))
        return;
    CQV_PathList children;
    path.GetChildPaths(&children);
    for (long i = 0; i < children.GetCount(); ++i) {
        const CQV_Path& child = *children.GetAt(i);
        CQV_MivoFileEntry* sub = nullptr;
        if (child.IsShortcut()) {
            auto* shortcut = new CQV_MivoFileEntryFolderShortcut();
            if (!shortcut->SetPath(child, 255) && dropUnbound) {
                delete shortcut;
                continue;
            }
            sub = shortcut;
        } else if (child.IsDirectory()) {
            sub = new CQV_MivoFileEntryFolder();
            sub->SetPath(child, 255);
        } else {
            continue;
        }
        folder->AddChild(sub, 0);
        if (recursive)
            LibraryManagerAddSubFolders(child, sub, recursive, dropUnbound, visited);
    }
}

// A folder opened again keeps the entries it shows (views and favourites may point at
// them): the paths it lists, looked up once per file rather than by a scan of the folder.
std::unordered_set<std::string> LibraryManagerShownPaths(const CQV_MivoFileEntry& folder)
{
    std::unordered_set<std::string> shown;
    for (const std::vector<CQV_MivoFileEntry*>* list : {&folder.m_Files, &folder.m_Folders})
        for (const CQV_MivoFileEntry* entry : *list)
            shown.insert(entry->m_Path.GetPathString());  // names differing in case are two files here
    return shown;
}

} // namespace

bool CQV_MivoMyLibraryManager::IndexFolder(const CQV_Path& folder, bool recursive)
{
    std::set<std::string> visited;
    m_bIndexing = true;
    bool done = false;
    {
        CQV_MivoFileEntryDatabase::Batch batch(m_pDatabase);
        done = LibraryManagerIndexFolder(*this, folder, recursive, visited);
    }
    m_bIndexing = false;
    return done;
}

bool CQV_MivoMyLibraryManager::AddSubFoldersOf(const CQV_Path& path, CQV_MivoFileEntry* folder, bool recursive,
                                               bool dropUnbound)
{
    std::set<std::string> visited;
    LibraryManagerAddSubFolders(path, folder, recursive, dropUnbound, visited);
    return true;
}

bool CQV_MivoMyLibraryManager::LoadFilesOf(const CQV_Path& path, CQV_MivoFileEntry* folder, const CQV_String* title,
                                           CQV_MivoFileEntry** result, LogStyle style)
{
    if (style == kLogDesigns)
        Log("Load Dr: %s", path.GetPathText());
    if (!folder || !path.FolderExists()) {
        if (style == kLogDesigns)
            Log("Folder does not exist");
        return true;
    }
    CQV_PathList children;
    path.GetChildPaths(&children);
    if (style == kLogDesigns)
        Log("Load Sub: %ld", children.GetCount());
    const std::unordered_set<std::string> shown = LibraryManagerShownPaths(*folder);
    std::vector<CQV_MivoFileEntry*> made;
    std::unordered_map<long, size_t> madeById;
    {
        CQV_MivoFileEntryDatabase::Batch batch(m_pDatabase);
        for (long i = 0; i < children.GetCount(); ++i) {
            const CQV_Path& child = *children.GetAt(i);
            if (style == kLogFound)
                Log("Found: %s", child.GetPathText());
            if (!LibraryManagerListsFile(child) || shown.count(child.GetPathString()))
                continue;
            CQV_MivoFileEntry* entry = CreateFileEntry(child);
            if (!entry)
                continue;
            DropEarlierSameId(made, madeById, entry);
            made.push_back(entry);
            if (style == kLogDesigns)
                Log("Load Add Child Entry");
            if (title && result && entry->IsBundleFolder() && entry->m_Title.GetString() && title->GetString() &&
                std::string(entry->m_Title.GetString()) == title->GetString())
                *result = entry;
        }
    }
    folder->AddChildrenSorted(made);
    folder->m_bPartlyRead = false;
    if (style == kLogDesigns)
        Log("Load Dr End");
    return true;
}

void CQV_MivoMyLibraryManager::DropEarlierSameId(std::vector<CQV_MivoFileEntry*>& made,
                                                 std::unordered_map<long, size_t>& madeById, CQV_MivoFileEntry* entry)
{
    // Filed at the end, the designs made so far are not in the tree for ReplaceSameId
    // to find: one of the same id gives way here, as it would there.
    const long id = entry->m_nKind == FILEENTRY_MIVO ? entry->GetFileId() : 0;
    if (id == 0 || !m_pDatabase || m_bIndexing)
        return;
    auto [at, added] = madeById.try_emplace(id, made.size());
    if (!added) {
        CQV_MivoFileEntry*& old = made[at->second];
        m_pDatabase->RemoveFile(old);
        delete old;
        old = nullptr;
        at->second = made.size();
    }
}

CQV_MivoFileEntry* CQV_MivoMyLibraryManager::FileMadeEntry(const CQV_Path&, CQV_MivoFileEntry* made) { return made; }

// What a worker reading a folder shares with the main thread. Only stop is read by the
// worker; the rest is the main thread's.
struct CQV_MivoMyLibraryManager::FolderReading {
    std::atomic<bool> stop{false};
    CQV_MivoMyLibraryManager* owner = nullptr;
    CQV_MivoFileEntry* folder = nullptr;
    std::function<void()> arrived;
    // Batches made and not filed yet; posted is set while a call to file them is queued.
    std::mutex mutex;
    std::deque<std::shared_ptr<MadeBatch>> ready;
    bool posted = false;
    // Main thread only: the batch being filed and how far; the index rows of the fill
    // go in one transaction, written every so often and when the fill ends or stops.
    std::shared_ptr<MadeBatch> filing;
    size_t next = 0;
    std::unique_ptr<CQV_MivoFileEntryDatabase::Batch> transaction;
    std::chrono::steady_clock::time_point committed;
    // The files the folder shows, and how many entries it had when that was known:
    // an entry someone else filed meanwhile (a search) is not filed twice.
    std::unordered_set<std::string> shown;
    size_t shownCount = 0;
    bool filed = false;         // the last batch is filed; its rows are written next turn
    bool shownPending = false;  // entries were filed; the next turn tells arrived
    bool ended = false;         // the rows are written; the next turn ends the reading
};

// Entries made on the worker and not filed yet; those never filed are freed with it.
struct CQV_MivoMyLibraryManager::MadeBatch {
    std::vector<std::pair<CQV_Path, CQV_MivoFileEntry*>> items;
    long listed = -1; // the folder's child count, on the first batch only
    bool last = false;
    MadeBatch() = default;
    MadeBatch(const MadeBatch&) = delete;
    MadeBatch& operator=(const MadeBatch&) = delete;
    ~MadeBatch()
    {
        for (auto& item : items)
            delete item.second;
    }
};

namespace {

size_t LibraryManagerChildCount(const CQV_MivoFileEntry& folder)
{
    return folder.m_Files.size() + folder.m_Folders.size();
}

} // namespace

bool CQV_MivoMyLibraryManager::ReadFolderFilesInBackground(const CQV_Path& path, CQV_MivoFileEntry* folder,
                                                           std::function<void()> arrived)
{
    StopFolderReading();
    DetachedMaker maker = GetDetachedMaker();
    const LogStyle style = m_nKind == kMyLibrary ? kLogDesigns : kLogNone;
    // Without a main loop nothing would file what a worker made.
    if (!maker || !folder || !path.FolderExists() || !QV_HasMainLoop()) {
        return LoadFilesOf(path, folder, nullptr, nullptr, style);
    }
    if (style == kLogDesigns)
        Log("Load Dr: %s", path.GetPathText());
    auto reading = std::make_shared<FolderReading>();
    reading->owner = this;
    reading->folder = folder;
    reading->arrived = std::move(arrived);
    m_pReading = reading;
    // Until the last batch is filed, showing the folder again reads what is missing.
    folder->m_bPartlyRead = true;
    reading->shown = LibraryManagerShownPaths(*folder);
    reading->shownCount = LibraryManagerChildCount(*folder);
    m_ReadingThread = std::thread([reading, path, shown = reading->shown, maker = std::move(maker)] {
        using Clock = std::chrono::steady_clock;
        // Small batches keep each filing step short; a slow disk still shows its first
        // entries soon.
        constexpr size_t kBatch = 50;
        constexpr auto kWait = std::chrono::milliseconds(100);
        auto post = [&reading](std::shared_ptr<MadeBatch> batch) {
            bool call = false;
            {
                std::lock_guard<std::mutex> lock(reading->mutex);
                reading->ready.push_back(std::move(batch));
                call = !reading->posted;
                reading->posted = true;
            }
            if (call)
                QV_PostToMainThread([reading] { FileNextBatch(reading); });
        };
        CQV_PathList children;
        path.GetChildPaths(&children);
        auto batch = std::make_shared<MadeBatch>();
        batch->listed = children.GetCount();
        Clock::time_point since = Clock::now();
        for (long i = 0; i < children.GetCount(); ++i) {
            if (reading->stop)
                return;
            const CQV_Path& child = *children.GetAt(i);
            if (!LibraryManagerListsFile(child) || shown.count(child.GetPathString()))
                continue;
            CQV_MivoFileEntry* entry = maker(child);
            batch->items.emplace_back(child, entry);
            if (batch->items.size() >= kBatch || Clock::now() - since >= kWait) {
                post(std::move(batch));
                batch = std::make_shared<MadeBatch>();
                since = Clock::now();
            }
        }
        batch->last = true;
        post(std::move(batch));
    });
    return true;
}

void CQV_MivoMyLibraryManager::FileNextBatch(const std::shared_ptr<FolderReading>& reading)
{
    // Filing stops once this turn of the loop has taken its share of time and goes on in
    // the next, so a worker that runs ahead never holds the GUI thread for long.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + kFillStepBudget;
    {
        std::lock_guard<std::mutex> lock(reading->mutex);
        if (reading->stop) {
            reading->ready.clear();
            reading->posted = false;
            return;
        }
    }
    bool more = reading->owner->FileUntil(reading, deadline);
    {
        // Decided under the lock the worker posts under, so that no batch is left waiting.
        std::lock_guard<std::mutex> lock(reading->mutex);
        if (reading->stop)
            return;
        more = more || reading->filing || !reading->ready.empty();
        reading->posted = more;
    }
    if (more)
        QV_PostToMainThread([reading] { FileNextBatch(reading); });
}

bool CQV_MivoMyLibraryManager::FileUntil(const std::shared_ptr<FolderReading>& reading,
                                         std::chrono::steady_clock::time_point deadline)
{
    using Clock = std::chrono::steady_clock;
    const LogStyle style = m_nKind == kMyLibrary ? kLogDesigns : kLogNone;
    CQV_MivoFileEntry* folder = reading->folder;
    // Filing, showing what was filed, writing the rows and ending each take a turn of
    // their own, so that their times never add up in one.
    if (reading->shownPending) {
        reading->shownPending = false;
        if (reading->arrived)
            reading->arrived();
        return reading->filed;
    }
    if (reading->ended) {
        // The worker has posted its last batch and is ending.
        m_pReading.reset();
        LetReadingWorkerGo();
        if (reading->arrived)
            reading->arrived();
        return false;
    }
    if (reading->filed) {
        // The turn after the last entries: their rows are written, then the folder is whole.
        reading->transaction.reset();
        folder->m_bPartlyRead = false;
        if (style == kLogDesigns)
            Log("Load Dr End");
        reading->ended = true;
        return true;
    }
    if (!reading->transaction) {
        reading->transaction = std::make_unique<CQV_MivoFileEntryDatabase::Batch>(m_pDatabase);
        reading->committed = Clock::now();
    } else if (Clock::now() - reading->committed >= kFillCommitEvery) {
        // Written in a turn of its own: what a crash would lose stays small, and other
        // readers of the index see the rows.
        reading->transaction->Commit();
        reading->committed = Clock::now();
        return true;
    }
    // Entries filed into the folder meanwhile by someone else are looked up again.
    if (LibraryManagerChildCount(*folder) != reading->shownCount)
        reading->shown = LibraryManagerShownPaths(*folder);
    std::vector<CQV_MivoFileEntry*> made;
    std::unordered_map<long, size_t> madeById;
    bool first = true;
    bool late = false;
    while (!reading->filed && !late) {
        if (!reading->filing) {
            std::lock_guard<std::mutex> lock(reading->mutex);
            if (reading->ready.empty())
                break;
            reading->filing = std::move(reading->ready.front());
            reading->ready.pop_front();
            reading->next = 0;
        }
        MadeBatch& batch = *reading->filing;
        if (style == kLogDesigns && batch.listed >= 0 && reading->next == 0)
            Log("Load Sub: %ld", batch.listed);
        while (reading->next < batch.items.size()) {
            if (!first && Clock::now() >= deadline) {
                late = true;
                break;
            }
            first = false;
            auto& [path, entry] = batch.items[reading->next++];
            CQV_MivoFileEntry* taken = entry;
            entry = nullptr;
            if (!reading->shown.insert(path.GetPathString()).second) {
                delete taken;
                continue;
            }
            CQV_MivoFileEntry* filed = FileMadeEntry(path, taken);
            if (!filed)
                continue;
            DropEarlierSameId(made, madeById, filed);
            made.push_back(filed);
            if (style == kLogDesigns)
                Log("Load Add Child Entry");
        }
        if (late)
            break;
        reading->filed = batch.last;
        reading->filing.reset();
    }
    folder->AddChildrenSorted(made);
    reading->shownCount = LibraryManagerChildCount(*folder);
    reading->shownPending = !made.empty();
    return reading->filed || reading->shownPending;
}

void CQV_MivoMyLibraryManager::StopFolderReading()
{
    if (m_pReading) {
        m_pReading->stop = true;
        // What was filed keeps its rows.
        m_pReading->transaction.reset();
        m_pReading->filing.reset();
        m_pReading.reset();
    }
    LetReadingWorkerGo();
}

void CQV_MivoMyLibraryManager::LetReadingWorkerGo()
{
    // Never waited for: the worker may be held in a read of a slow or stuck file. It owns
    // all it uses (the reading, its list, its maker) and ends within one file of running
    // again; what it makes after the stop is freed unfiled.
    if (m_ReadingThread.joinable())
        m_ReadingThread.detach();
}

CQV_MivoFileEntry* CQV_MivoMyLibraryManager::GetFolderBeingRead() const
{
    return m_pReading ? m_pReading->folder : nullptr;
}

namespace {

// What a worker found of the files a list's rows name that the tree does not show:
// whether each is there, and the entry made of a regular file the tree lacks. Entries
// not handed over are freed with it.
struct LibraryReferencesLook {
    struct Answer {
        bool exists = false;
        CQV_MivoFileEntry* made = nullptr;
    };
    std::atomic<bool> stop{false};
    std::unordered_map<std::string, Answer> answers;  // by path text
    ~LibraryReferencesLook()
    {
        for (auto& [path, answer] : answers)
            delete answer.made;
    }
};

// Stands for the manager while a list's rows are looked up: the first look notes the
// files to be made instead of making them, the second hands over what the worker made.
class LibraryReferencesMaker : public CQV_MivoFileEntryMaker {
public:
    LibraryReferencesMaker(CQV_MivoMyLibraryManager* owner, LibraryReferencesLook* look)
        : m_pOwner(owner), m_pLook(look)
    {
    }
    CQV_MivoFileEntry* CreateFileEntry(const CQV_Path& path) override
    {
        if (!m_pLook) {
            m_Wanted.insert(path.GetPathString());
            return nullptr;
        }
        auto at = m_pLook->answers.find(path.GetPathString());
        if (at == m_pLook->answers.end() || !at->second.made)
            return nullptr;
        CQV_MivoFileEntry* made = at->second.made;
        at->second.made = nullptr;
        return m_pOwner->FileMadeEntry(path, made);
    }
    CQV_MivoFileEntry* GetTreeRoot() override { return m_pOwner->GetTreeRoot(); }
    std::unordered_set<std::string> m_Wanted;

private:
    CQV_MivoMyLibraryManager* m_pOwner;
    LibraryReferencesLook* m_pLook;
};

} // namespace

// A list's filling while a worker asks the disk; the manager drops it to stop it.
struct CQV_MivoMyLibraryManager::ReferenceFill {
    CQV_MivoFileEntry* folder = nullptr;
    CQV_MivoFileEntryDatabase_References* list = nullptr;
    std::shared_ptr<LibraryReferencesLook> look;
};

bool CQV_MivoMyLibraryManager::FillReferences(CQV_MivoFileEntry* folder, CQV_MivoFileEntryDatabase_References& list,
                                              const char* before, const char* after)
{
    if (before)
        Log("%s", before);
    if (folder) {
        StopReferenceFill(folder);
        folder->DeleteChildren(1);
        std::vector<CQV_MivoFileEntry*> entries;
        if (!GetDetachedMaker() || !QV_HasMainLoop()) {
            list.LoadEntries(m_pDatabase, entries, this);
        } else {
            // The rows are looked up in the tree first, asking the disk nothing; what the
            // tree lacks (and whether the files asked about are there) a worker finds out.
            LibraryReferencesMaker collect(this, nullptr);
            std::unordered_set<std::string> asked;
            CQV_MivoFileEntryDatabase_References::Look first;
            first.exists = [&asked](const CQV_Path& file) {
                asked.insert(file.GetPathString());
                return true;
            };
            first.keepRows = true;
            list.LoadEntries(m_pDatabase, entries, &collect, &first);
            for (const std::string& path : collect.m_Wanted)
                asked.insert(path);
            if (!asked.empty())
                StartReferenceFill(folder, list, std::move(asked), std::move(collect.m_Wanted));
        }
        for (CQV_MivoFileEntry* entry : entries)
            folder->AddChild(entry, 1);
    }
    if (after)
        Log("%s", after);
    return true;
}

void CQV_MivoMyLibraryManager::StartReferenceFill(CQV_MivoFileEntry* folder,
                                                  CQV_MivoFileEntryDatabase_References& list,
                                                  std::unordered_set<std::string> asked,
                                                  std::unordered_set<std::string> wanted)
{
    auto fill = std::make_shared<ReferenceFill>();
    fill->folder = folder;
    fill->list = &list;
    fill->look = std::make_shared<LibraryReferencesLook>();
    m_ReferenceFills.push_back(fill);
    std::weak_ptr<ReferenceFill> weak = fill;
    // Detached, as a search's worker is: a file that holds its reader (a pipe, a slow
    // disk) never holds the main thread, which drops what comes once the fill is stopped.
    std::thread([look = fill->look, weak, owner = this, asked = std::move(asked), wanted = std::move(wanted),
                 maker = GetDetachedMaker()] {
        for (const std::string& text : asked) {
            if (look->stop)
                return;
            const CQV_Path file(text.c_str());
            LibraryReferencesLook::Answer& answer = look->answers[text];
            answer.exists = file.FileExists() || file.FolderExists();
            // As a folder's reading lists files: regular ones only, links resolved.
            if (answer.exists && wanted.count(text) && QV_IsRegularFile(file))
                answer.made = maker(file);
        }
        QV_PostToMainThread([weak, look, owner] {
            std::shared_ptr<ReferenceFill> fill = weak.lock();
            if (fill && !look->stop)
                owner->EndReferenceFill(fill);
        });
    }).detach();
}

void CQV_MivoMyLibraryManager::EndReferenceFill(const std::shared_ptr<ReferenceFill>& fill)
{
    // The rows again, the disk's answers standing in for the disk; a row whose file is
    // gone is deleted now.
    LibraryReferencesMaker hand(this, fill->look.get());
    CQV_MivoFileEntryDatabase_References::Look second;
    second.exists = [look = fill->look.get()](const CQV_Path& file) {
        auto at = look->answers.find(file.GetPathString());
        return at == look->answers.end() || at->second.exists;
    };
    std::vector<CQV_MivoFileEntry*> entries;
    fill->list->LoadEntries(m_pDatabase, entries, &hand, &second);
    CQV_MivoFileEntry* folder = fill->folder;
    StopReferenceFill(folder);
    folder->DeleteChildren(1);
    for (CQV_MivoFileEntry* entry : entries)
        folder->AddChild(entry, 1);
    auto listeners = m_ReferencesListeners;
    for (auto& [owner, filled] : listeners)
        filled(folder);
}

void CQV_MivoMyLibraryManager::StopReferenceFill(CQV_MivoFileEntry* folder)
{
    auto& fills = m_ReferenceFills;
    for (auto it = fills.begin(); it != fills.end();) {
        if (folder && (*it)->folder != folder) {
            ++it;
            continue;
        }
        (*it)->look->stop = true;
        it = fills.erase(it);
    }
}

void CQV_MivoMyLibraryManager::SetReferencesListener(const void* owner,
                                                     std::function<void(CQV_MivoFileEntry* folder)> filled)
{
    auto& list = m_ReferencesListeners;
    list.erase(std::remove_if(list.begin(), list.end(), [owner](const auto& l) { return l.first == owner; }),
               list.end());
    if (filled)
        list.emplace_back(owner, std::move(filled));
}

bool CQV_MivoMyLibraryManager::LoadFixedFolder(CQV_MivoFileEntry* folder, const CQV_Path& path, const char* before,
                                               const char* after, LogStyle style)
{
    if (before)
        Log("%s", before);
    SetFixedFolderPath(folder, path);
    LoadFilesOf(path, folder, nullptr, nullptr, style);
    if (after)
        Log("%s", after);
    return true;
}

void CQV_MivoMyLibraryManager::ReplaceSameId(CQV_MivoFileEntry* entry, CQV_MivoFileEntryFolder* favoritesFolder,
                                             CQV_MivoFileEntryDatabase_Favorites* favorites,
                                             CQV_MivoFileEntryFolder* recentFolder,
                                             CQV_MivoFileEntryDatabase_RecentDownloads* recent)
{
    const long id = entry ? entry->GetFileId() : 0;
    // While a folder is only indexed, the entries made are dropped at once: the tree
    // keeps what it shows.
    if (id == 0 || !m_pDatabase || m_bIndexing)
        return;
    CQV_MivoFileEntry* old = m_pDatabase->FindByFileId(id, this, false);
    // A part stays with its bundle; only a package file of its own is replaced.
    if (!old || old == entry || (old->m_pParent && old->m_pParent->IsBundleFolder()))
        return;
    if (favoritesFolder && favoritesFolder->RemoveChild(old, 1) && favorites) {
        favorites->RemoveEntry(old);
        favorites->AddFile(entry);
    }
    if (recentFolder && recentFolder->RemoveChild(old, 1) && recent) {
        recent->RemoveFile(old);
        recent->AddFile(entry);
    }
    if (m_pSearchResults)
        m_pSearchResults->RemoveChild(old, 1);
    if (m_pCurrent == old)
        m_pCurrent = m_pRoot;
    m_pDatabase->RemoveFile(old);
    old->Detach();
    delete old;
}
