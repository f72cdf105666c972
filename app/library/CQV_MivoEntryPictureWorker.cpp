/*
 * Makes entry pictures on background threads and keeps the latest ones for reuse. A key describes
 * the entry by value, so a thread reads the file afresh and never touches the live entry. Requests
 * go through a shared State guarded by one mutex; Run takes a job, draws with the mutex free,
 * stores the result and posts the callback to the main thread. Surfaces are shared by reference
 * count, and each holder releases its own.
 */
#include "app/library/CQV_MivoEntryPictureWorker.h"

#include <sys/stat.h>

#include <memory>

#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoFileEntryMivo.h"
#include "app/library/CQV_MivoFileEntryMivoBundle.h"
#include "app/library/CQV_MivoFileEntrySvg.h"
#include "app/library/CQV_MivoFileEntryVesk.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQVNS_MainThread.h"

namespace {

// Requests beyond this many wait no longer: their rows have long scrolled away.
constexpr size_t kMostPending = 512;

// An entry of the file's kind read from the file alone (a design of a bundle below).
std::unique_ptr<CQV_MivoFileEntry> ReadEntry(const QV_ENTRY_PICTURE_KEY& key)
{
    const CQV_Path path(key.path);
    switch (key.kind) {
    case FILEENTRY_SVG: {
        auto svg = std::make_unique<CQV_MivoFileEntrySvg>();
        svg->SetPath(path, 0);
        svg->LoadPreview(nullptr);
        return svg;
    }
    case FILEENTRY_VESK: {
        auto project = std::make_unique<CQV_MivoFileEntryVesk>();
        project->SetPath(path, 1);
        return project;
    }
    case FILEENTRY_MIVO: {
        if (!key.inBundle) {
            auto design = std::make_unique<CQV_MivoFileEntryMivo>();
            if (!design->LoadPackage(path, 1, nullptr))
                return nullptr;
            return design;
        }
        // Designs inside a bundle are handled by Mivo_MakeEntryPicture, which has to keep the
        // bundle loaded.
        return nullptr;
    }
    default: return nullptr;
    }
}

} // namespace

// Reads the live entry, so it belongs on the thread that owns the entry, before the request is
// made.
QV_ENTRY_PICTURE_KEY Mivo_EntryPictureKey(CQV_MivoFileEntry* pEntry, long size)
{
    QV_ENTRY_PICTURE_KEY key;
    if (!pEntry)
        return key;
    key.path = pEntry->m_Path.GetPathString();
    key.kind = pEntry->m_nKind;
    key.size = size;
    if (auto* part = dynamic_cast<CQV_MivoFileEntryMivoBundlePart*>(pEntry)) {
        key.inBundle = true;
        key.offset = part->m_nBundleOffset;
        key.length = part->m_nBundleLength;
    }
    struct stat st {};
    // The time is kept in nanoseconds, so 5 s and 7 ns becomes 5000000007, and a file written
    // again gets a different value. If stat fails the field keeps its default.
    if (!key.path.empty() && stat(key.path.c_str(), &st) == 0)
        key.modified = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return key;
}

// Returns a new surface that the caller must destroy, or null if the key is empty, the file can't
// be read or nothing was drawn.
cairo_surface_t* Mivo_MakeEntryPicture(const QV_ENTRY_PICTURE_KEY& key)
{
    if (key.path.empty() || key.size <= 0)
        return nullptr;
    // A design of a bundle is drawn while its bundle, which holds its package, is read.
    std::unique_ptr<CQV_MivoFileEntryFolderMivoBundle> bundle;
    std::unique_ptr<CQV_MivoFileEntry> own;
    CQV_MivoFileEntry* entry = nullptr;
    if (key.kind == FILEENTRY_MIVO && key.inBundle) {
        bundle = std::make_unique<CQV_MivoFileEntryFolderMivoBundle>();
        if (!bundle->LoadPackage(CQV_Path(key.path), 1, nullptr))
            return nullptr;
        for (CQV_MivoFileEntry* file : bundle->m_Files) {
            auto* part = dynamic_cast<CQV_MivoFileEntryMivoBundlePart*>(file);
            // The offset within the bundle file identifies the design.
            if (part && part->m_nBundleOffset == key.offset)
                entry = part;
        }
    } else {
        own = ReadEntry(key);
        entry = own.get();
    }
    if (!entry)
        return nullptr;
    CQV_MivoGfxContext gc;
    if (!gc.Create(key.size, key.size, QV_GFX_KIND_ARGB32))
        return nullptr;
    gc.Clear(0xFFFFFF);
    const bool drawn = entry->DrawPreview(&gc, CQV_Rect<long>(0, 0, key.size, key.size));
    cairo_surface_t* surface = drawn ? gc.GetSurface() : nullptr;
    if (!surface)
        return nullptr;
    cairo_surface_flush(surface);
    // A copy of its own: the context's surface goes with the context.
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(key.size), int(key.size));
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, surface, 0, 0);
    // SOURCE replaces the pixels, alpha included, instead of blending them onto the new surface.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy);
    return copy;
}

// Releases only the references held by the store; pictures already handed out live on through
// their own.
CQV_MivoEntryPictureWorker::State::~State()
{
    for (auto& made : made)
        cairo_surface_destroy(made.second);
}

CQV_MivoEntryPictureWorker::CQV_MivoEntryPictureWorker(int threads, size_t keep)
    : m_pState(std::make_shared<State>())
{
    // Set before the first thread starts, since Run reads it.
    m_pState->keep = keep;
    for (int i = 0; i < std::max(threads, 1); ++i)
        m_Threads.emplace_back(Run, m_pState);
}

// Waiting jobs are dropped without their callbacks, but join waits for a picture being drawn.
// Callbacks already posted can still run afterwards, so they must not rely on the worker.
CQV_MivoEntryPictureWorker::~CQV_MivoEntryPictureWorker()
{
    {
        std::lock_guard<std::mutex> lock(m_pState->mutex);
        // Set under the mutex, so a thread can't check the condition, miss the change and then
        // sleep through the wake-up.
        m_pState->stop = true;
        m_pState->jobs.clear();
    }
    m_pState->wake.notify_all();
    for (std::thread& t : m_Threads)
        t.join();
}

// A found picture comes with a reference the caller must release. Failed pictures are not stored,
// so they also give null here.
cairo_surface_t* CQV_MivoEntryPictureWorker::Find(const QV_ENTRY_PICTURE_KEY& key)
{
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    auto found = m_pState->made.find(key);
    return found == m_pState->made.end() ? nullptr : cairo_surface_reference(found->second);
}

void CQV_MivoEntryPictureWorker::Request(const QV_ENTRY_PICTURE_KEY& key, Done done)
{
    {
        std::lock_guard<std::mutex> lock(m_pState->mutex);
        // New requests go to the front and are served first. When a 513th is added, the oldest
        // leaves from the back and its callback is never called.
        m_pState->jobs.push_front(Job{key, std::move(done)});
        if (m_pState->jobs.size() > kMostPending)
            m_pState->jobs.pop_back();
    }
    m_pState->wake.notify_one();
}

// Jobs a thread has already taken still finish and report.
void CQV_MivoEntryPictureWorker::DropPending()
{
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    m_pState->jobs.clear();
}

size_t CQV_MivoEntryPictureWorker::GetPendingCount()
{
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    return m_pState->jobs.size();
}

size_t CQV_MivoEntryPictureWorker::GetMadeCount()
{
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    return m_pState->madeCount;
}

void CQV_MivoEntryPictureWorker::Run(std::shared_ptr<State> state)
{
    for (;;) {
        Job job;
        cairo_surface_t* picture = nullptr;
        {
            std::unique_lock<std::mutex> lock(state->mutex);
            state->wake.wait(lock, [&] { return state->stop || !state->jobs.empty(); });
            if (state->stop)
                return;
            job = std::move(state->jobs.front());
            state->jobs.pop_front();
            // Another job may have made the same picture while this one waited.
            auto found = state->made.find(job.key);
            if (found != state->made.end())
                picture = cairo_surface_reference(found->second);
        }
        if (!picture) {
            picture = Mivo_MakeEntryPicture(job.key);
            std::lock_guard<std::mutex> lock(state->mutex);
            // Counts every attempt, including failures and pictures that two threads drew at once.
            ++state->madeCount;
            // If another thread stored the same key first, this picture is not stored but still
            // goes to its own callback.
            if (picture && !state->made.count(job.key)) {
                state->made.emplace(job.key, cairo_surface_reference(picture));
                state->order.push_back(job.key);
                // Pictures leave in the order they were made, however often Find returns them:
                // with keep at 2, making A, B and C drops A.
                while (state->order.size() > state->keep) {
                    auto old = state->made.find(state->order.front());
                    if (old != state->made.end()) {
                        cairo_surface_destroy(old->second);
                        state->made.erase(old);
                    }
                    state->order.pop_front();
                }
            }
        }
        // The callback gets a reference of its own to release, or null on failure; the job's
        // reference is released right after it.
        QV_PostToMainThread([done = std::move(job.done), picture] {
            if (done)
                done(picture ? cairo_surface_reference(picture) : nullptr);
            if (picture)
                cairo_surface_destroy(picture);
        });
    }
}
