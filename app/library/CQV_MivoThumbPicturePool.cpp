/*
 * Turns file entries into small cairo pictures on worker threads and hands them to the main
 * thread. A maker closure copies the values it needs out of an entry, the pool runs it into a
 * fresh cell, and Deliver then calls the receiver. The row class ties this together: it looks in
 * the cache first, queues a job on a miss, and stores the answer before showing it. Workers and
 * main thread share one mutex-guarded block of state. Closures waiting in it hold only weak
 * pointers to it, so it can go away while a call is still posted.
 */
#include "app/library/CQV_MivoThumbPicturePool.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include <algorithm>

#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoFileEntryMivo.h"
#include "app/library/CQV_MivoFileEntryMivoBundle.h"
#include "app/library/CQV_MivoFileEntryMivoBundleCanvas.h"
#include "app/library/CQV_MivoFileEntryMivoCanvas.h"
#include "app/library/CQV_MivoFileEntryMivoPattern.h"
#include "app/library/CQV_MivoFileEntryPattern.h"
#include "app/library/CQV_MivoFileEntrySvg.h"
#include "app/library/CQV_MivoFileEntryVesk.h"
#include "app/library/QV_PackageEntry_p.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQVNS_MainThread.h"

namespace {

// The whole cell the worker made.
CQV_Rect<long> CellBox(const CQV_MivoGfxContext& cell)
{
    return CQV_Rect<long>(0, 0, cell.GetWidth(), cell.GetHeight());
}

} // namespace

QV_THUMB_PICTURE_KEY Mivo_ThumbPictureKey(const CQV_MivoFileEntry* entry)
{
    // A null entry gets the default key: empty path, offset 0, time 0.
    QV_THUMB_PICTURE_KEY key;
    if (!entry)
        return key;
    key.path = entry->m_Path.GetPathString();
    // The offset tells apart designs that share one bundle path. An entry of neither class keeps
    // offset 0.
    if (const auto* part = dynamic_cast<const CQV_MivoFileEntryMivoBundlePart*>(entry))
        key.offset = part->m_nBundleOffset;
    else if (const auto* mat = dynamic_cast<const CQV_MivoFileEntryMivoBundleCanvasPart*>(entry))
        key.offset = mat->m_nBundleOffset;
    // As the entry read it (on the worker that read its folder, or the library's look-over
    // that read it again): the grids never ask the disk for it.
    key.modified = entry->m_nModified;
    return key;
}

void Mivo_PrepareThumbCell(CQV_MivoGfxContext& cell)
{
    cell.Clear(0xFFFFFF);
    cell.SetColor(0x000000);
    cell.SetLineWidth(2.0);
}

QV_THUMB_PICTURE_MAKER Mivo_DetachedPictureMaker(const CQV_MivoFileEntry* entry)
{
    if (!entry || entry->m_Path.GetPathString().empty())
        return nullptr;
    // The closures capture copies, never the entry pointer, because a worker may run them after
    // the entry has been deleted.
    const CQV_Path path = entry->m_Path;
    // Tested before the kind, so a part of this class takes this way whatever its m_nKind says.
    // The worker loads the bundle anew and finds the design by its offset. When no part has that
    // offset any more, the maker returns false and the receiver gets null.
    if (const auto* part = dynamic_cast<const CQV_MivoFileEntryMivoBundlePart*>(entry)) {
        const uint64_t offset = part->m_nBundleOffset;
        return [path, offset](CQV_MivoGfxContext& cell) {
            CQV_MivoFileEntryFolderMivoBundle bundle;
            if (!bundle.LoadPackage(path, 1, nullptr))
                return false;
            for (CQV_MivoFileEntry* file : bundle.m_Files)
                if (auto* p = dynamic_cast<CQV_MivoFileEntryMivoBundlePart*>(file); p && p->m_nBundleOffset == offset)
                    return p->DrawPreview(&cell, CellBox(cell));
            return false;
        };
    }
    // Kind and class must both match. An entry that carries the kind but is of another class
    // yields no maker, which Want reports as kNotDetachable.
    switch (entry->m_nKind) {
    case FILEENTRY_MIVO:
        if (!dynamic_cast<const CQV_MivoFileEntryMivo*>(entry))
            return nullptr;
        return [path](CQV_MivoGfxContext& cell) {
            CQV_MivoFileEntryMivo design;
            return design.LoadPackage(path, 1, nullptr) && design.DrawPreview(&cell, CellBox(cell));
        };
    case FILEENTRY_SVG:
        if (!dynamic_cast<const CQV_MivoFileEntrySvg*>(entry))
            return nullptr;
        return [path](CQV_MivoGfxContext& cell) {
            CQV_MivoFileEntrySvg drawing;
            drawing.SetPath(path, 1);
            return drawing.DrawPreview(&cell, CellBox(cell));
        };
    case FILEENTRY_VESK:
        if (!dynamic_cast<const CQV_MivoFileEntryVesk*>(entry))
            return nullptr;
        return [path](CQV_MivoGfxContext& cell) {
            CQV_MivoFileEntryVesk project;
            project.SetPath(path, 0);
            return project.DrawPreview(&cell, CellBox(cell));
        };
    case FILEENTRY_MIVOCANVAS:
        if (const auto* part = dynamic_cast<const CQV_MivoFileEntryMivoBundleCanvasPart*>(entry)) {
            // Only the template's own bytes are read: the package at its place in the bundle.
            const uint64_t offset = part->m_nBundleOffset, length = part->m_nBundleLength;
            return [path, offset, length](CQV_MivoGfxContext& cell) {
                FILE* file = std::fopen(path.GetPathString().c_str(), "rb");
                if (!file)
                    return false;
                auto package = std::make_unique<CQV_MivoDigiCanvas>();
                // A failed seek skips the load. The file is closed before the result is looked at,
                // so both outcomes release it.
                const bool read = ::fseeko(file, off_t(offset), SEEK_SET) == 0 &&
                                  package->LoadFromFile(file, int64_t(length), kMivoPackageListingMode);
                std::fclose(file);
                if (!read)
                    return false;
                CQV_MivoFileEntryMivoBundleCanvasPart mat;
                mat.m_nBundleOffset = offset;
                mat.m_nBundleLength = length;
                // After release() the unique_ptr no longer frees the package; it is passed on
                // together with the bundle's path.
                return mat.SetPackage(package.release(), path) && mat.DrawThumbnail(&cell, CellBox(cell), 0);
            };
        }
        if (!dynamic_cast<const CQV_MivoFileEntryMivoCanvas*>(entry))
            return nullptr;
        return [path](CQV_MivoGfxContext& cell) {
            CQV_MivoFileEntryMivoCanvas mat;
            return mat.LoadPackage(path, 1, nullptr) && mat.DrawThumbnail(&cell, CellBox(cell), 0);
        };
    case FILEENTRY_MIVOPATTERN:
        if (!dynamic_cast<const CQV_MivoFileEntryMivoPattern*>(entry))
            return nullptr;
        // The package's catalogue again, then its stored small picture.
        return [path](CQV_MivoGfxContext& cell) {
            CQV_MivoFileEntryMivoPattern pattern;
            return pattern.LoadPackage(path, 1, nullptr) && pattern.DrawThumbnail(&cell, CellBox(cell), 0);
        };
    case FILEENTRY_PATTERN: {
        const auto* picture = dynamic_cast<const CQV_MivoFileEntryPattern*>(entry);
        if (!picture)
            return nullptr;
        // The small copy the entry made of its picture when it was bound; binding again
        // here would make another one.
        const CQV_Path thumb = picture->m_ThumbPath;
        return [path, thumb](CQV_MivoGfxContext& cell) {
            CQV_MivoFileEntryPattern copy;
            copy.m_Path = path;
            copy.m_ThumbPath = thumb;
            return copy.DrawThumbnail(&cell, CellBox(cell), 0);
        };
    }
    default:
        return nullptr;
    }
}

CQV_MivoThumbPicturePool::CQV_MivoThumbPicturePool(int threads) : m_pShared(std::make_shared<Shared>())
{
    // Zero or a negative count still starts one worker, as a pool without threads would leave its
    // requests waiting for good. The shared state already exists here, since Run reads it at once.
    for (int i = 0; i < std::max(1, threads); ++i)
        m_Threads.emplace_back([this] { Run(); });
}

CQV_MivoThumbPicturePool::~CQV_MivoThumbPicturePool()
{
    {
        std::lock_guard<std::mutex> lock(m_pShared->mutex);
        // Set under the mutex so that a worker between testing its condition and going to sleep
        // cannot miss the wake-up. Queued jobs vanish without a call to their receivers, but a job
        // being drawn is finished first, so the joins below can take as long as one drawing.
        m_pShared->stop = true;
        m_pShared->queue.clear();
    }
    m_pShared->wake.notify_all();
    for (std::thread& t : m_Threads)
        t.join();
}

void CQV_MivoThumbPicturePool::Request(long tag, QV_THUMB_PICTURE_MAKER maker, Done done, bool argb, long size)
{
    {
        std::lock_guard<std::mutex> lock(m_pShared->mutex);
        // A size below 1 becomes 1. The job and its count change under one lock, so GetPending
        // cannot see one without the other.
        m_pShared->queue.push_back(Job{tag, std::move(maker), std::move(done), argb, std::max(size, 1L)});
        ++m_pShared->pending;
    }
    m_pShared->wake.notify_one();
}

void CQV_MivoThumbPicturePool::DropIf(const std::function<bool(long)>& test)
{
    std::lock_guard<std::mutex> lock(m_pShared->mutex);
    auto& q = m_pShared->queue;
    const size_t before = q.size();
    // The test runs with the mutex held, so it must not call back into this pool: std::mutex
    // cannot be locked twice by one thread.
    q.erase(std::remove_if(q.begin(), q.end(), [&](const Job& job) { return test(job.tag); }), q.end());
    // Only the removed jobs are subtracted. With 5 queued and 2 running, pending is 7; dropping 3
    // leaves 4, and the running two are counted off on delivery.
    m_pShared->pending -= long(before - q.size());
}

void CQV_MivoThumbPicturePool::DropAll()
{
    DropIf([](long) { return true; });
}

long CQV_MivoThumbPicturePool::GetPending() const
{
    std::lock_guard<std::mutex> lock(m_pShared->mutex);
    return m_pShared->pending;
}

void CQV_MivoThumbPicturePool::Run()
{
    const std::shared_ptr<Shared> shared = m_pShared;
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(shared->mutex);
            // The condition is tested again after each wake-up, so a spurious one, or a job
            // already taken by another worker, just sends the thread back to sleep.
            shared->wake.wait(lock, [&] { return shared->stop || !shared->queue.empty(); });
            if (shared->stop)
                return;
            job = std::move(shared->queue.front());
            shared->queue.pop_front();
        }
        cairo_surface_t* picture = nullptr;
        {
            CQV_MivoGfxContext cell;
            // When the cell cannot be created, picture stays null and the job still goes through
            // the delivery below. That way the receiver hears of it and pending comes down.
            if (cell.Create(job.size, job.size, job.argb ? QV_GFX_KIND_ARGB32 : QV_GFX_KIND_VIEW_RGB)) {
                Mivo_PrepareThumbCell(cell);
                cell.SaveState();
                const bool drawn = job.maker && job.maker(cell);
                cell.RestoreState();
                cairo_surface_flush(cell.GetSurface());
                // The extra reference lets the surface outlive the cell, which ends with this
                // block.
                if (drawn)
                    picture = cairo_surface_reference(cell.GetSurface());
            }
        }
        // The receiver lives on the main thread; a pool that is gone by then has
        // nobody left to take the picture.
        // A call the main loop never runs (it ended first) still frees the picture.
        std::shared_ptr<cairo_surface_t> held(picture, [](cairo_surface_t* p) {
            if (p)
                cairo_surface_destroy(p);
        });
        // The closure is stored inside the shared state itself; a strong pointer there would form
        // a cycle that keeps the state alive for good.
        std::weak_ptr<Shared> weak = shared;
        bool post = false;
        {
            std::lock_guard<std::mutex> lock(shared->mutex);
            shared->finished.push_back([weak, held, done = std::move(job.done)] {
                const std::shared_ptr<Shared> alive = weak.lock();
                bool deliver = false;
                if (alive) {
                    std::lock_guard<std::mutex> lock(alive->mutex);
                    // Counted off before the receiver runs, and the lock ends before it too, so
                    // the receiver may call GetPending or Request.
                    --alive->pending;
                    deliver = !alive->stop;
                }
                // The receiver gets a reference of its own to destroy. The one in held goes away
                // with this closure, whether or not it was ever called.
                if (deliver && done)
                    done(held ? cairo_surface_reference(held.get()) : nullptr);
            });
            // Only the worker that finds no delivery posted posts one. If three pictures finish
            // before the main thread gets to run, the first posts and the other two merely join
            // the list.
            post = !shared->deliveryPosted;
            shared->deliveryPosted = true;
        }
        if (post)
            QV_PostToMainThread([weak] { Deliver(weak); });
    }
}

void CQV_MivoThumbPicturePool::Deliver(const std::weak_ptr<Shared>& weak)
{
    using Clock = std::chrono::steady_clock;
    // The limit is checked between results, not during one. If each takes 2 ms, checks at 2 and 4
    // ms pass and the one at 6 ms stops, so three are handed over.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(5);
    for (bool first = true;; first = false) {
        std::function<void()> hand;
        {
            const std::shared_ptr<Shared> alive = weak.lock();
            if (!alive)
                return;
            std::lock_guard<std::mutex> lock(alive->mutex);
            if (alive->finished.empty()) {
                // Cleared under the same lock that saw the list empty. A worker adding a result
                // afterwards finds false and posts again; with a gap between the two steps, that
                // result could be left lying.
                alive->deliveryPosted = false;
                return;
            }
            // The first result is exempt, so each turn makes progress even when the time is
            // already up. deliveryPosted stays true on this way out because the call after the
            // loop is the next delivery.
            if (!first && Clock::now() >= deadline)
                break;
            hand = std::move(alive->finished.front());
            alive->finished.pop_front();
        }
        // Run without the lock (and without holding the pool): the receiver may drop the pool.
        hand();
    }
    QV_PostToMainThread([weak] { Deliver(weak); });
}

cairo_surface_t* CQV_MivoThumbPictureCache::Find(const QV_THUMB_PICTURE_KEY& key)
{
    const auto found = m_Items.find(key);
    if (found == m_Items.end())
        return nullptr;
    // splice moves the list node without copying it, so the iterator stored in the item stays
    // valid.
    m_Order.splice(m_Order.begin(), m_Order, found->second.place);
    // No reference is added for the caller, so the pointer is good only until an Add or Clear
    // destroys that picture.
    return found->second.picture;
}

void CQV_MivoThumbPictureCache::Add(const QV_THUMB_PICTURE_KEY& key, cairo_surface_t* picture)
{
    if (!picture)
        return;
    const auto found = m_Items.find(key);
    if (found != m_Items.end()) {
        // A second picture for the same key replaces the first, and the count does not grow.
        cairo_surface_destroy(found->second.picture);
        found->second.picture = picture;
        m_Order.splice(m_Order.begin(), m_Order, found->second.place);
        return;
    }
    m_Order.push_front(key);
    m_Items[key] = Item{picture, m_Order.begin()};
    // The new key is at the front and eviction works from the back. At the default capacity, the
    // 1501st picture pushes out the one unused for longest. The map entry is erased before its key
    // leaves the list.
    while (m_Items.size() > m_nCapacity && !m_Order.empty()) {
        const auto last = m_Items.find(m_Order.back());
        cairo_surface_destroy(last->second.picture);
        m_Items.erase(last);
        m_Order.pop_back();
    }
}

void CQV_MivoThumbPictureCache::Clear()
{
    for (auto& item : m_Items)
        cairo_surface_destroy(item.second.picture);
    m_Items.clear();
    m_Order.clear();
}

CQV_MivoThumbRowPictures::CQV_MivoThumbRowPictures(long cellSize, Show show)
    : m_nCellSize(cellSize), m_Show(std::move(show)), m_pGeneration(std::make_shared<int64_t>(0))
{
}

CQV_MivoThumbRowPictures::~CQV_MivoThumbRowPictures()
{
    // Answers still on their way find the generation gone and do nothing.
    m_pGeneration.reset();
    m_pPool.reset();
}

void CQV_MivoThumbRowPictures::Reset(size_t rows)
{
    // Changed in place, so closures holding the old number see the difference. A picture asked for
    // under 4 that arrives under 5 is cached but not shown.
    ++*m_pGeneration;
    if (m_pPool)
        m_pPool->DropAll();
    m_Asked.assign(rows, 0);
}

CQV_MivoThumbRowPictures::Asked CQV_MivoThumbRowPictures::Want(int64_t row, const CQV_MivoFileEntry* entry)
{
    // Rows out of range and null entries get the same answer as a row already asked for. Until the
    // first Reset there are no rows, so each call ends here.
    if (!entry || row < 0 || size_t(row) >= m_Asked.size() || m_Asked[size_t(row)])
        return kAlreadyAsked;
    // Marked before the outcome is known. A row with no maker, or whose drawing fails, is
    // therefore not tried again until Reset clears the marks.
    m_Asked[size_t(row)] = 1;
    ++m_nAsked;
    const QV_THUMB_PICTURE_KEY key = Mivo_ThumbPictureKey(entry);
    if (cairo_surface_t* made = m_Cache.Find(key)) {
        m_Show(row, made);
        return kShownFromCache;
    }
    QV_THUMB_PICTURE_MAKER maker = Mivo_DetachedPictureMaker(entry);
    if (!maker)
        return kNotDetachable;
    // The threads start only when a picture is neither cached nor undrawable by a worker.
    if (!m_pPool)
        m_pPool = std::make_unique<CQV_MivoThumbPicturePool>(2);
    // Held weakly, so this object's end is visible to the closure. It must check this before it
    // touches any member through this.
    std::weak_ptr<int64_t> generation = m_pGeneration;
    const int64_t asked = *m_pGeneration;
    m_pPool->Request(
        long(row), std::move(maker),
        [this, generation, asked, row, key](cairo_surface_t* picture) {
            // A picture for a folder shown before is dropped; the list may be gone too.
            const std::shared_ptr<int64_t> now = generation.lock();
            if (!picture)
                return;
            if (!now) {
                cairo_surface_destroy(picture);
                return;
            }
            ++m_nMade;
            // Cached even if the folder has changed, since the key names the file and not the row.
            // The cache owns the picture from here on, and m_Show only borrows it.
            m_Cache.Add(key, picture);
            if (*now == asked)
                m_Show(row, picture);
        },
        true, m_nCellSize);
    return kQueued;
}

void CQV_MivoThumbRowPictures::KeepOnly(int64_t first, int64_t last)
{
    if (!m_pPool)
        return;
    std::vector<long> dropped;
    // remove_if calls the test exactly once per queued job, so a row is noted once for each job
    // dropped. The marks are cleared after DropIf has returned and released the pool's lock.
    m_pPool->DropIf([&](long tag) {
        const bool away = tag < first || tag > last;
        if (away)
            dropped.push_back(tag);
        return away;
    });
    // For KeepOnly(20, 40) with rows 18, 25 and 41 queued, 18 and 41 are dropped and may be asked
    // for again. A row whose picture is already being drawn keeps its mark, so it is not queued
    // twice.
    for (long row : dropped)
        if (row >= 0 && size_t(row) < m_Asked.size())
            m_Asked[size_t(row)] = 0;
}
