// The auto-save's writes: serialized on the caller's thread from the objects changed
// since the last write (the bytes of the others are kept), and put on disk by one
// worker thread, so that a change of a few objects of a large page neither serializes
// the page again nor waits for the disk. On the main thread, many objects to serialize
// are taken in slices between events.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <spdlog/spdlog.h>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/project/CQV_MivoAutoSaveStore.h"
#include "app/files/project/CQV_MivoVeskV5.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/ui/CQVNS_MainThread.h"

// The bytes of each object under the page's root and folders as last written, and of
// each object of a plain group among them, with what they were written from: a group's
// bytes are its own text around its children's kept parts.
class CQV_MivoAutoSaveKept {
public:
    struct Entry {
        uint64_t id = 0;
        bool selected = false;
        bool made = false;
        std::vector<std::shared_ptr<const std::string>> parts;
    };
    std::unordered_map<const CQV_MivoObject*, Entry> objects;
    // A write serialized in slices: the objects it has still to serialize, each after
    // the objects of it, so that a slice starts where the last one stopped instead of
    // walking the page again. Made again when a change was noted, the pages differ or
    // another write began.
    std::vector<CQV_MivoObject*> pending;
    size_t next = 0;
    std::vector<CQV_MivoPage*> pendingPages;
    std::vector<size_t> pendingStarts;  // where each page's objects begin
    uint64_t pendingRound = 0;
    uint64_t pendingForgets = 0;
    bool pendingMade = false;
    // Counts the rounds of changes taken in, by whichever write took them.
    uint64_t forgets = 0;
    void DropPending()
    {
        pending.clear();
        pendingPages.clear();
        pendingStarts.clear();
        next = 0;
        pendingMade = false;
    }
};

namespace {

using Clock = std::chrono::steady_clock;

// The objects the slices of writes looked at, kept or not.
size_t s_nSliceLooks = 0;

// The page's root and the layer folders hold the design; they are written afresh each
// time (their own attributes are a few bytes).
bool IsContainer(const CQV_MivoObject* object)
{
    return !object->m_pParent || object->m_Type == kMivoTypeRoot || object->m_Type == kMivoTypeFolder;
}

// An object under the root and folders only: the unit whose bytes are kept.
bool IsKeptUnit(const CQV_MivoObject* object)
{
    if (!object || IsContainer(object))
        return false;
    for (const CQV_MivoObject* p = object->m_pParent; p; p = p->m_pParent)
        if (!IsContainer(p))
            return false;
    return true;
}

// Every object below one, depth first.
template <class Fn>
void ForEachBelow(const CQV_MivoObject* object, Fn&& fn)
{
    for (const CQV_MivoObject* child : object->m_Children) {
        fn(child);
        ForEachBelow(child, fn);
    }
}

// Collects its output in parts: its own text, and the kept parts put in between.
class PartsWriter : public CQV_XmlWriter {
public:
    void AddPart(std::shared_ptr<const std::string> part)
    {
        EndText();
        m_Parts.push_back(std::move(part));
    }
    std::vector<std::shared_ptr<const std::string>> TakeParts()
    {
        EndText();
        return std::move(m_Parts);
    }
    std::string TakeText() { return std::move(m_Text); }

protected:
    void WriteRaw(const char* pData, size_t nLength) override { m_Text.append(pData, nLength); }

private:
    void EndText()
    {
        if (!m_Text.empty())
            m_Parts.push_back(std::make_shared<const std::string>(std::move(m_Text)));
        m_Text.clear();
    }
    std::string m_Text;
    std::vector<std::shared_ptr<const std::string>> m_Parts;
};

// The page file's format, with each object under a layer taken from the kept bytes
// when it is unchanged, else serialized and kept.
class KeptObjectsFormat : public CQV_MivoVeskV5 {
public:
    KeptObjectsFormat(CQV_MivoAutoSaveKept& kept, PartsWriter& page) : m_Kept(kept), m_Page(page) {}

    void WriteObject(CQV_MivoObject* object, CQV_XmlWriter& writer) override
    {
        // A unit of the page, or an object of a plain group being serialized for its kept
        // bytes: a group of many objects is then taken a few at a time too.
        const bool unit = &writer == &m_Page && IsKeptUnit(object);
        const bool member = !m_Writers.empty() && &writer == m_Writers.back() && object && object->m_pParent &&
                            object->m_pParent->m_Type == kMivoTypeGroup;
        if (!unit && !member) {
            CQV_MivoVeskV5::WriteObject(object, writer);
            return;
        }
        CQV_MivoAutoSaveKept::Entry* entry = Keep(object);
        if (!entry)
            return;
        auto& into = static_cast<PartsWriter&>(writer);
        for (const auto& part : entry->parts)
            into.AddPart(part);
        if (unit)
            ++m_nUnits;
    }
    // The object's kept bytes, serialized now when it has none or they are stale; null
    // when it ran out of time.
    CQV_MivoAutoSaveKept::Entry* Keep(CQV_MivoObject* object)
    {
        if (m_bTimed)
            ++s_nSliceLooks;
        CQV_MivoAutoSaveKept::Entry& entry = m_Kept.objects[object];
        if (IsCurrent(entry, object))
            return &entry;
        // Out of time, once one object was serialized: the rest waits for the next slice
        // (a group counts once all of it is, so that each slice keeps one more). The
        // time counted is the serializing's, not the walk's past the kept objects.
        if (m_bTimed && (m_bLate || (m_nSerialized > 0 && m_Spent >= m_Budget))) {
            m_bLate = true;
            return nullptr;
        }
        const bool leaf = object->m_Children.empty();
        const auto start = leaf ? Clock::now() : Clock::time_point();
        PartsWriter one;
        m_Writers.push_back(&one);
        CQV_MivoVeskV5::WriteObject(object, one);
        m_Writers.pop_back();
        if (leaf)
            m_Spent += Clock::now() - start;
        // Its members ran out of time: what it has is not all of it.
        if (m_bLate) {
            m_Kept.objects.erase(object);
            return nullptr;
        }
        entry.id = object->m_UniqueId;
        entry.selected = object->m_Selected;
        entry.parts = one.TakeParts();
        entry.made = true;
        ++m_nSerialized;
        return &entry;
    }
    static bool IsCurrent(const CQV_MivoAutoSaveKept::Entry& entry, const CQV_MivoObject* object)
    {
        return entry.made && entry.id == object->m_UniqueId && entry.selected == object->m_Selected;
    }
    size_t GetUnitCount() const { return m_nUnits; }
    // Serializes no more objects once they took this long: the output is then incomplete.
    void SetBudget(Clock::duration budget)
    {
        m_bTimed = true;
        m_Budget = budget;
    }

private:
    bool m_bTimed = false, m_bLate = false;
    size_t m_nSerialized = 0;
    Clock::duration m_Budget{}, m_Spent{};
    std::vector<PartsWriter*> m_Writers;  // the kept bytes being made, innermost last
    size_t m_nUnits = 0;
    CQV_MivoAutoSaveKept& m_Kept;
    PartsWriter& m_Page;
};

CQV_MivoAutoSaveKept& KeptOf(CQV_MivoAutoSave& autoSave)
{
    if (!autoSave.m_pKept)
        autoSave.m_pKept = std::make_shared<CQV_MivoAutoSaveKept>();
    return *autoSave.m_pKept;
}

// Past this many changed ids, one table of the pages' objects is cheaper than a look-up each.
constexpr size_t kFewChangedIds = 256;

// The kept bytes of the objects changed since the last write are dropped.
void ForgetChanged(CQV_MivoAutoSave& autoSave, CQV_MivoData& document)
{
    CQV_MivoAutoSaveKept& kept = KeptOf(autoSave);
    if (autoSave.m_bAllChanged) {
        kept.objects.clear();
        autoSave.m_bAllChanged = false;
        autoSave.m_vChangedIds.clear();
        ++kept.forgets;
        return;
    }
    if (autoSave.m_vChangedIds.empty())
        return;
    ++kept.forgets;
    CQV_MivoPage* current = document.GetCurrentPage();
    std::unordered_set<const CQV_MivoObject*> walked;
    // The object and every object whose bytes hold its bytes, up to its unit (past one
    // walked up from already, the rest is gone too); with all, what is under it too (a
    // folder's or the root's units).
    auto forget = [&](const CQV_MivoObject* object, bool all) {
        for (const CQV_MivoObject* p = object; p && !IsContainer(p); p = p->m_pParent) {
            kept.objects.erase(p);
            // Only a parent that is not a container is noted: a shape's walk mostly ends at once.
            const CQV_MivoObject* up = p->m_pParent;
            if (!up || IsContainer(up) || !walked.insert(up).second)
                break;
        }
        if (all)
            ForEachBelow(object, [&](const CQV_MivoObject* below) { kept.objects.erase(below); });
    };
    if (autoSave.m_vChangedIds.size() > kFewChangedIds) {
        // Many ids (a large import's, an ungroup's) are sorted once and each of the
        // pages' objects looked for among them: a table of the objects and a set of the
        // ids seen cost a node each, an ungroup of 50,000 shapes about 90 ms.
        std::vector<uint64_t>& ids = autoSave.m_vChangedIds;
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        auto noted = [&](uint64_t id) { return std::binary_search(ids.begin(), ids.end(), id); };
        auto look = [&](const CQV_MivoObject* o) {
            const bool all = noted(o->m_UniqueId);
            if (all || noted(o->m_UniqueId | CQV_MivoAutoSave::kChildrenOnly))
                forget(o, all);
        };
        for (const CQV_MivoPage* page : document.m_Pages)
            if (page && page->m_pRoot) {
                look(page->m_pRoot);
                ForEachBelow(page->m_pRoot, look);
            }
        autoSave.m_vChangedIds.clear();
        return;
    }
    std::unordered_set<uint64_t> seen;
    for (uint64_t noted : autoSave.m_vChangedIds) {
        if (!seen.insert(noted).second)
            continue;
        const uint64_t id = noted & ~CQV_MivoAutoSave::kChildrenOnly;
        const CQV_MivoObject* object = current ? current->FindObjectById(id) : nullptr;
        for (size_t i = 0; !object && i < document.m_Pages.size(); ++i)
            object = document.m_Pages[i]->FindObjectById(id);
        if (object)
            forget(object, !(noted & CQV_MivoAutoSave::kChildrenOnly));
    }
    autoSave.m_vChangedIds.clear();
}

// Bytes of objects that left the document go.
void ForgetGone(CQV_MivoAutoSaveKept& kept, CQV_MivoData& document)
{
    std::unordered_set<const CQV_MivoObject*> live;
    for (CQV_MivoPage* page : document.m_Pages)
        if (page && page->m_pRoot)
            ForEachBelow(page->m_pRoot, [&](const CQV_MivoObject* o) { live.insert(o); });
    for (auto it = kept.objects.begin(); it != kept.objects.end();)
        it = live.count(it->first) ? std::next(it) : kept.objects.erase(it);
}

// The format a page's file is written with, taking the objects' kept bytes.
void SetUpFormat(KeptObjectsFormat& format, CQV_MivoData* document, const CQV_Path& path)
{
    format.m_State.m_pDocument = document;
    format.m_State.m_FilePath = path;
    format.m_State.m_SaveFlags = kMivoAutoSavePageOptions;
}

Mivo_AutoSaveFile PageFile(CQV_MivoPage* page, CQV_MivoData* document, const CQV_Path& path,
                           CQV_MivoAutoSaveKept& kept, size_t* pUnits = nullptr)
{
    PartsWriter writer;
    KeptObjectsFormat format(kept, writer);
    SetUpFormat(format, document, path);
    Mivo_AutoSaveWritePageElement(page, document, format, writer);
    if (pUnits)
        *pUnits += format.GetUnitCount();
    Mivo_AutoSaveFile file;
    file.path = path;
    file.parts = writer.TakeParts();
    return file;
}

Mivo_AutoSaveFile IndexFile(CQV_MivoAutoSave& autoSave, CQV_MivoData& document, const CQV_Path& folder)
{
    const long long number = Mivo_GetAutoSaveNumber();
    PartsWriter writer;
    writer.WriteText("<mivo_auto p=\"");
    writer << static_cast<long long>(document.GetPageCount());
    writer.WriteText("\" >\n");
    autoSave.m_PageFiles.Clear();
    for (CQV_MivoPage* page : document.m_Pages) {
        char name[64];
        std::snprintf(name, sizeof(name), "_sa_%lld_%lld", static_cast<long long>(page->m_PageId), number);
        writer.WriteText("<page f=\"");
        writer.WriteText(name);
        writer.WriteText(page == document.GetCurrentPage() ? "\" current=\"true\" />\n" : "\" />\n");
        CQV_Path file;
        file.SetPathInFolder(folder, name);
        autoSave.m_PageFiles.AddPath(file);
    }
    writer.WriteText("</mivo_auto>\n");
    autoSave.m_nPageCount = document.GetPageCount();
    Mivo_AutoSaveFile file;
    file.path = autoSave.m_IndexPath;
    file.parts = writer.TakeParts();
    file.index = true;
    return file;
}

// Writes the parts between the writer's start and end text.
class PartsFileWriter : public CQV_XmlWriter {
public:
    void Put(const std::string& part) { WriteRaw(part.data(), part.size()); }
};

bool WriteParts(const Mivo_AutoSaveFile& file, const CQV_Path& path, bool scratch)
{
    CQV_FileWriterSettings settings;
    settings.bScratch = scratch;
    PartsFileWriter writer;
    if (!writer.Open(path, settings, true))
        return false;
    for (const auto& part : file.parts)
        writer.Put(*part);
    return writer.Close();
}

bool FlushToDisk(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    return flushed;
}

struct QueuedFile {
    Mivo_AutoSaveFile file;
    std::shared_ptr<CQV_MivoAutoSaveTicket> ticket;
    uint64_t generation = 0;
};

// Lives as long as the process: the worker may still write while the program exits.
struct WriteQueue {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<QueuedFile> files;
    bool busy = false;
    bool started = false;
};

WriteQueue& Queue()
{
    static WriteQueue* queue = new WriteQueue;
    return *queue;
}

void RunWriter()
{
    WriteQueue& queue = Queue();
    std::unique_lock<std::mutex> lock(queue.mutex);
    for (;;) {
        queue.changed.wait(lock, [&] { return !queue.files.empty(); });
        QueuedFile next = std::move(queue.files.front());
        queue.files.pop_front();
        queue.busy = true;
        lock.unlock();
        if (!Mivo_AutoSaveWriteFile(next.file, next.ticket.get(), next.generation)) {
            std::lock_guard<std::mutex> failed(next.ticket->mutex);
            // A folder cleaned meanwhile (its document closed) wanted nothing written.
            if (next.ticket->generation == next.generation) {
                spdlog::warn("the auto-save file {} could not be written", next.file.path.GetPathString());
                next.ticket->failed = true;
            }
        }
        next = QueuedFile();
        lock.lock();
        queue.busy = false;
        queue.changed.notify_all();
    }
}

} // namespace

bool Mivo_PrepareAutoSave(CQV_MivoAutoSave* autoSave, CQV_MivoData* document, int flags,
                          std::vector<Mivo_AutoSaveFile>& files)
{
    if (!autoSave || !document || autoSave->m_IndexPath.GetPathString().empty())
        return false;
    CQV_Path folder;
    if (!autoSave->m_IndexPath.GetParentFolder(&folder))
        return false;
    {
        std::lock_guard<std::mutex> lock(autoSave->m_pTicket->mutex);
        if (autoSave->m_pTicket->failed) {
            autoSave->m_pTicket->failed = false;
            autoSave->ResetPageCount();
            autoSave->m_bAllPagesDue = true;
        }
    }
    if (document->GetPageCount() != autoSave->m_nPageCount)
        files.push_back(IndexFile(*autoSave, *document, folder));
    // An opened document has no copy until its first change: that one writes every page.
    if (autoSave->m_bAllPagesDue)
        flags = 1;
    std::vector<long> pages;
    if (flags & 2) {
        if (CQV_MivoPage* page = document->GetCurrentPage()) {
            const int64_t index = document->GetPageIndex(page);
            if (index < 0 || index >= autoSave->m_PageFiles.GetCount())
                return false;
            pages.push_back(static_cast<long>(index));
        }
    } else if (flags & 1) {
        const long count = std::min<long>(static_cast<long>(document->GetPageCount()), autoSave->m_PageFiles.GetCount());
        for (long i = 0; i < count; ++i)
            pages.push_back(i);
        if (count != document->GetPageCount())
            return false;
    }
    ForgetChanged(*autoSave, *document);
    CQV_MivoAutoSaveKept& kept = KeptOf(*autoSave);
    size_t units = 0;
    for (long i : pages)
        files.push_back(PageFile(document->GetPage(i), document, *autoSave->m_PageFiles.GetAt(i), kept, &units));
    // The bytes of objects that went are dropped when every page was written, or once
    // they would outweigh the page: a walk of every page each time costs a large page
    // more than its few changed objects.
    if ((flags & 1) || kept.objects.size() > 2 * units + 4096)
        ForgetGone(kept, *document);
    if (flags & 1)
        autoSave->m_bAllPagesDue = false;
    return true;
}

bool Mivo_AutoSaveWriteFile(const Mivo_AutoSaveFile& file, CQV_MivoAutoSaveTicket* ticket, uint64_t generation)
{
    if (!ticket)
        return WriteParts(file, file.path, false);
    // Written and flushed under a name of its own in the same folder ("_sa_" names
    // are the copy's: a cleaning takes it, a recovery never reads it), then renamed
    // over the file only if the folder was not cleaned meanwhile.
    CQV_Path folder;
    if (!file.path.GetParentFolder(&folder))
        return false;
    CQV_Path staging;
    staging.SetPathInFolder(folder, ("_sa_next" + file.path.GetFilenameString()).c_str());
    const std::string stagingPath = staging.GetPathString();
    if (!WriteParts(file, staging, true) || !FlushToDisk(stagingPath, O_RDONLY)) {
        ::unlink(stagingPath.c_str());
        return false;
    }
    bool renamed = false;
    {
        std::lock_guard<std::mutex> lock(ticket->mutex);
        if (ticket->generation != generation) {
            ::unlink(stagingPath.c_str());
            return true;
        }
        renamed = ::rename(stagingPath.c_str(), file.path.GetPathText()) == 0;
    }
    if (!renamed) {
        ::unlink(stagingPath.c_str());
        return false;
    }
    return FlushToDisk(folder.GetPathString(), O_RDONLY | O_DIRECTORY);
}

namespace {

// Past this many changed ids, a write's serialization starts at the next turn of the
// event loop.
constexpr size_t kManyChangedIds = 4096;

// Past this long a write's serialization waits for the next turn of the event loop: a
// page of many objects changed at once (an ungroup, a restored snapshot) held the window
// for the whole of it.
std::chrono::microseconds s_SliceTime = std::chrono::milliseconds(20);

// The object and, first, the objects of it that a write keeps bytes of (a plain group's),
// as far as they have none current.
void AddPending(CQV_MivoAutoSaveKept& kept, CQV_MivoObject* object)
{
    ++s_nSliceLooks;
    const auto it = kept.objects.find(object);
    if (it != kept.objects.end() && KeptObjectsFormat::IsCurrent(it->second, object))
        return;
    if (object->m_Type == kMivoTypeGroup)
        for (CQV_MivoObject* child : object->m_Children)
            AddPending(kept, child);
    kept.pending.push_back(object);
}

void AddPendingUnits(CQV_MivoAutoSaveKept& kept, CQV_MivoObject* container)
{
    for (CQV_MivoObject* child : container->m_Children) {
        if (IsContainer(child))
            AddPendingUnits(kept, child);
        else
            AddPending(kept, child);
    }
}

// Serializes, for at most the time given, the objects without kept bytes on the pages the write
// takes, as the write itself would; true when none is left. A slice goes on where the
// last one stopped, unless something changed since.
bool KeepUnitsFor(CQV_MivoAutoSave& autoSave, CQV_MivoData& document, int flags, Clock::duration budget)
{
    const Clock::time_point start = Clock::now();
    ForgetChanged(autoSave, document);
    CQV_MivoAutoSaveKept& kept = KeptOf(autoSave);
    std::vector<CQV_MivoPage*> pages;
    if ((flags & 2) && !autoSave.m_bAllPagesDue) {
        if (CQV_MivoPage* page = document.GetCurrentPage())
            pages.push_back(page);
    } else {
        pages = document.m_Pages;
    }
    // Objects may have gone since the list was made: it is made again.
    if (kept.pendingForgets != kept.forgets || !kept.pendingMade || kept.pendingPages != pages || kept.pendingRound != autoSave.m_nSliceRound) {
        kept.DropPending();
        std::vector<size_t> starts;
        for (CQV_MivoPage* page : pages) {
            starts.push_back(kept.pending.size());
            if (page && page->m_pRoot)
                AddPendingUnits(kept, page->m_pRoot);
        }
        kept.pendingStarts = std::move(starts);
        kept.pendingPages = pages;
        kept.pendingRound = autoSave.m_nSliceRound;
        kept.pendingForgets = kept.forgets;
        kept.pendingMade = true;
    }
    for (size_t p = 0; p < pages.size(); ++p) {
        const size_t end = p + 1 < pages.size() ? kept.pendingStarts[p + 1] : kept.pending.size();
        if (kept.next >= end)
            continue;
        // Serialized as the page's own write would, with the page file's name.
        const int64_t index = document.GetPageIndex(pages[p]);
        const CQV_Path* path = index >= 0 && index < autoSave.m_PageFiles.GetCount()
                                   ? autoSave.m_PageFiles.GetAt(static_cast<long>(index))
                                   : nullptr;
        PartsWriter sink;
        KeptObjectsFormat format(kept, sink);
        // What the forgetting and the list took counts against the slice's time.
        const Clock::duration spent = Clock::now() - start;
        format.SetBudget(budget > spent ? budget - spent : Clock::duration::zero());
        SetUpFormat(format, &document, path ? *path : CQV_Path());
        for (; kept.next < end; ++kept.next)
            if (!format.Keep(kept.pending[kept.next]))
                return false;
    }
    kept.DropPending();
    return true;
}

bool QueuePrepared(CQV_MivoAutoSave* autoSave, CQV_MivoData* document, int flags);

// The writes being serialized in slices (on the main thread only).
struct SlicedWrite {
    CQV_MivoAutoSave* autoSave = nullptr;
    CQV_MivoData* document = nullptr;
    std::weak_ptr<char> alive;
};
std::vector<SlicedWrite>& SlicedWrites()
{
    static std::vector<SlicedWrite> writes;
    return writes;
}

void ForgetSlicedWrite(const CQV_MivoAutoSave* autoSave)
{
    std::vector<SlicedWrite>& writes = SlicedWrites();
    writes.erase(std::remove_if(writes.begin(), writes.end(),
                                [&](const SlicedWrite& w) { return w.alive.expired() || w.autoSave == autoSave; }),
                 writes.end());
}

// The serialized write goes to the worker.
void FinishSlicedWrite(CQV_MivoAutoSave* autoSave, CQV_MivoData* document)
{
    const int flags = autoSave->m_nSlicedFlags;
    autoSave->m_nSlicedFlags = 0;
    ++autoSave->m_nSliceRound;
    ForgetSlicedWrite(autoSave);
    if (!QueuePrepared(autoSave, document, flags))
        spdlog::warn("the auto-save of the document could not be queued");
}

void PostSlice(CQV_MivoAutoSave* autoSave, CQV_MivoData* document)
{
    std::weak_ptr<char> alive = autoSave->m_pAlive;
    const uint64_t round = autoSave->m_nSliceRound;
    // Each slice, and the gathering of the files after the last, waits for the loop to
    // be idle: posted, they ran in the turn of the mat's slice or of each other, and
    // the window waited for both.
    QV_RunWhenMainLoopIdle([autoSave, document, alive, round] {
        if (alive.expired() || autoSave->m_nSliceRound != round || autoSave->m_nSlicedFlags == 0)
            return;
        if (!KeepUnitsFor(*autoSave, *document, autoSave->m_nSlicedFlags, s_SliceTime)) {
            PostSlice(autoSave, document);
            return;
        }
        QV_RunWhenMainLoopIdle([autoSave, document, alive, round] {
            if (alive.expired() || autoSave->m_nSliceRound != round || autoSave->m_nSlicedFlags == 0)
                return;
            // Objects changed since the last slice (an undo just after a large ungroup)
            // are serialized in slices too: the write would take them all in one turn.
            if (autoSave->m_bAllChanged || !autoSave->m_vChangedIds.empty()) {
                PostSlice(autoSave, document);
                return;
            }
            FinishSlicedWrite(autoSave, document);
        });
    });
}

} // namespace

bool Mivo_QueueAutoSave(CQV_MivoAutoSave* autoSave, CQV_MivoData* document, int flags)
{
    if (!autoSave || !document)
        return QueuePrepared(autoSave, document, flags);
    if (autoSave->m_nSlicedFlags != 0) {
        // A write is being serialized: it takes this one in.
        autoSave->m_nSlicedFlags = (autoSave->m_nSlicedFlags | flags) & 1 ? 1 : 2;
        return true;
    }
    // On the main thread the objects to serialize are taken a slice at a time between
    // events; the write is queued once they all have their bytes.
    // Many objects changed at once (a large import, or all of them) wait for the next turn
    // even for their first slice: the step that changed them has its own work to finish
    // in this one.
    if (QV_HasMainLoop() && QV_IsMainThread() && !autoSave->m_IndexPath.GetPathString().empty() &&
        (autoSave->m_bAllChanged || autoSave->m_vChangedIds.size() > kManyChangedIds ||
         !KeepUnitsFor(*autoSave, *document, flags, s_SliceTime))) {
        autoSave->m_nSlicedFlags = flags;
        ForgetSlicedWrite(autoSave);
        SlicedWrites().push_back(SlicedWrite{autoSave, document, autoSave->m_pAlive});
        PostSlice(autoSave, document);
        return true;
    }
    return QueuePrepared(autoSave, document, flags);
}

namespace {

bool QueuePrepared(CQV_MivoAutoSave* autoSave, CQV_MivoData* document, int flags)
{
    std::vector<Mivo_AutoSaveFile> files;
    if (!Mivo_PrepareAutoSave(autoSave, document, flags, files)) {
        if (autoSave)
            autoSave->ResetPageCount();
        return false;
    }
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(autoSave->m_pTicket->mutex);
        generation = autoSave->m_pTicket->generation;
    }
    WriteQueue& queue = Queue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    for (Mivo_AutoSaveFile& file : files) {
        // A newer copy of a file still waiting replaces it.
        for (auto it = queue.files.begin(); it != queue.files.end();)
            it = it->file.path.GetPathString() == file.path.GetPathString() ? queue.files.erase(it) : std::next(it);
        queue.files.push_back(QueuedFile{std::move(file), autoSave->m_pTicket, generation});
    }
    if (!queue.started) {
        try {
            std::thread(RunWriter).detach();
            queue.started = true;
        } catch (const std::system_error&) {
            spdlog::warn("no thread for the auto-save: its files are written as they come");
        }
    }
    if (!queue.started) {
        // Without a worker the files are written here, in order.
        bool written = true;
        while (!queue.files.empty()) {
            written = Mivo_AutoSaveWriteFile(queue.files.front().file, nullptr, 0) && written;
            queue.files.pop_front();
        }
        return written;
    }
    queue.changed.notify_all();
    return true;
}

} // namespace

void Mivo_AutoSaveSetSliceTime(std::chrono::microseconds time) { s_SliceTime = time; }

bool Mivo_AutoSaveKeepSlice(CQV_MivoAutoSave* autoSave, CQV_MivoData* document)
{
    if (!autoSave || !document || autoSave->m_nSlicedFlags != 0)
        return true;
    // Every page, as the first write after an open takes them.
    return KeepUnitsFor(*autoSave, *document, 1, s_SliceTime);
}

size_t Mivo_AutoSaveSliceLooks() { return s_nSliceLooks; }

void Mivo_AutoSaveWaitForWrites()
{
    // The writes still being serialized are finished first.
    if (QV_IsMainThread()) {
        const std::vector<SlicedWrite> writes = SlicedWrites();
        for (const SlicedWrite& w : writes) {
            if (w.alive.expired() || w.autoSave->m_nSlicedFlags == 0)
                continue;
            KeepUnitsFor(*w.autoSave, *w.document, w.autoSave->m_nSlicedFlags, Clock::duration::max());
            FinishSlicedWrite(w.autoSave, w.document);
        }
        SlicedWrites().clear();
    }
    WriteQueue& queue = Queue();
    std::unique_lock<std::mutex> lock(queue.mutex);
    queue.changed.wait(lock, [&] { return queue.files.empty() && !queue.busy; });
}

void Mivo_AutoSaveKeepObjects(CQV_MivoAutoSave* autoSave, CQV_MivoData* document)
{
    if (!autoSave || !document)
        return;
    CQV_MivoAutoSaveKept& kept = KeptOf(*autoSave);
    kept.objects.clear();
    kept.DropPending();
    for (CQV_MivoPage* page : document->m_Pages)
        PageFile(page, document, CQV_Path(), kept);
    autoSave->m_bAllChanged = false;
    autoSave->m_vChangedIds.clear();
}

void Mivo_AutoSaveTakeKept(CQV_MivoAutoSave* into, CQV_MivoAutoSave* from)
{
    if (!into || !from || !from->m_pKept || into == from)
        return;
    CQV_MivoAutoSaveKept& kept = KeptOf(*into);
    kept.DropPending();
    for (auto& entry : from->m_pKept->objects)
        kept.objects[entry.first] = std::move(entry.second);
    from->m_pKept.reset();
}
