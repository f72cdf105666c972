#include "app/library/CQV_MivoThumbPicturePool.h"

#include <sys/stat.h>

#include <algorithm>

#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoFileEntryMivo.h"
#include "app/library/CQV_MivoFileEntryMivoBundle.h"
#include "app/library/CQV_MivoFileEntryMivoBundleCanvas.h"
#include "app/library/CQV_MivoFileEntryMivoCanvas.h"
#include "app/library/CQV_MivoFileEntryPattern.h"
#include "app/library/CQV_MivoFileEntrySvg.h"
#include "app/library/CQV_MivoFileEntryVesk.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQVNS_MainThread.h"

namespace {
constexpr long kCell = 100;
const CQV_Rect<long> kCellBox(0, 0, kCell, kCell);
} // namespace

QV_THUMB_PICTURE_KEY Mivo_ThumbPictureKey(const CQV_MivoFileEntry* entry)
{
    QV_THUMB_PICTURE_KEY key;
    if (!entry)
        return key;
    key.path = entry->m_Path.GetPathString();
    if (const auto* part = dynamic_cast<const CQV_MivoFileEntryMivoBundlePart*>(entry))
        key.offset = part->m_nBundleOffset;
    struct stat info {};
    if (!key.path.empty() && ::stat(key.path.c_str(), &info) == 0)
        key.modified = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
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
    const CQV_Path path = entry->m_Path;
    if (const auto* part = dynamic_cast<const CQV_MivoFileEntryMivoBundlePart*>(entry)) {
        const uint64_t offset = part->m_nBundleOffset;
        return [path, offset](CQV_MivoGfxContext& cell) {
            CQV_MivoFileEntryFolderMivoBundle bundle;
            if (!bundle.LoadPackage(path, 1, nullptr))
                return false;
            for (CQV_MivoFileEntry* file : bundle.m_Files)
                if (auto* p = dynamic_cast<CQV_MivoFileEntryMivoBundlePart*>(file); p && p->m_nBundleOffset == offset)
                    return p->DrawPreview(&cell, kCellBox);
            return false;
        };
    }
    switch (entry->m_nKind) {
    case FILEENTRY_MIVO:
        if (!dynamic_cast<const CQV_MivoFileEntryMivo*>(entry))
            return nullptr;
        return [path](CQV_MivoGfxContext& cell) {
            CQV_MivoFileEntryMivo design;
            return design.LoadPackage(path, 1, nullptr) && design.DrawPreview(&cell, kCellBox);
        };
    case FILEENTRY_SVG:
        if (!dynamic_cast<const CQV_MivoFileEntrySvg*>(entry))
            return nullptr;
        return [path](CQV_MivoGfxContext& cell) {
            CQV_MivoFileEntrySvg drawing;
            drawing.SetPath(path, 1);
            return drawing.DrawPreview(&cell, kCellBox);
        };
    case FILEENTRY_VESK:
        if (!dynamic_cast<const CQV_MivoFileEntryVesk*>(entry))
            return nullptr;
        return [path](CQV_MivoGfxContext& cell) {
            CQV_MivoFileEntryVesk project;
            project.SetPath(path, 0);
            return project.DrawPreview(&cell, kCellBox);
        };
    case FILEENTRY_MIVOCANVAS:
        // A template inside a bundle is drawn by its entry on the main thread.
        if (!dynamic_cast<const CQV_MivoFileEntryMivoCanvas*>(entry) ||
            dynamic_cast<const CQV_MivoFileEntryMivoBundleCanvasPart*>(entry))
            return nullptr;
        return [path](CQV_MivoGfxContext& cell) {
            CQV_MivoFileEntryMivoCanvas mat;
            return mat.LoadPackage(path, 1, nullptr) && mat.DrawThumbnail(&cell, kCellBox, 0);
        };
    case FILEENTRY_PATTERN: {
        // The small JPEG written when the picture was bound, not the picture itself.
        const auto* picture = dynamic_cast<const CQV_MivoFileEntryPattern*>(entry);
        if (!picture || picture->m_ThumbPath.GetPathString().empty())
            return nullptr;
        const CQV_Path thumb = picture->m_ThumbPath;
        return [thumb](CQV_MivoGfxContext& cell) {
            CQV_MivoFileEntryPattern copy;
            copy.m_ThumbPath = thumb;
            return copy.GetThumbImage(false) && copy.DrawThumbnail(&cell, kCellBox, 0);
        };
    }
    default:
        return nullptr;
    }
}

CQV_MivoThumbPicturePool::CQV_MivoThumbPicturePool(int threads) : m_pShared(std::make_shared<Shared>())
{
    for (int i = 0; i < std::max(1, threads); ++i)
        m_Threads.emplace_back([this] { Run(); });
}

CQV_MivoThumbPicturePool::~CQV_MivoThumbPicturePool()
{
    {
        std::lock_guard<std::mutex> lock(m_pShared->mutex);
        m_pShared->stop = true;
        m_pShared->queue.clear();
    }
    m_pShared->wake.notify_all();
    for (std::thread& t : m_Threads)
        t.join();
}

void CQV_MivoThumbPicturePool::Request(long tag, QV_THUMB_PICTURE_MAKER maker, Done done, bool argb)
{
    {
        std::lock_guard<std::mutex> lock(m_pShared->mutex);
        m_pShared->queue.push_back(Job{tag, std::move(maker), std::move(done), argb});
        ++m_pShared->pending;
    }
    m_pShared->wake.notify_one();
}

void CQV_MivoThumbPicturePool::DropIf(const std::function<bool(long)>& test)
{
    std::lock_guard<std::mutex> lock(m_pShared->mutex);
    auto& q = m_pShared->queue;
    const size_t before = q.size();
    q.erase(std::remove_if(q.begin(), q.end(), [&](const Job& job) { return test(job.tag); }), q.end());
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
            shared->wake.wait(lock, [&] { return shared->stop || !shared->queue.empty(); });
            if (shared->stop)
                return;
            job = std::move(shared->queue.front());
            shared->queue.pop_front();
        }
        cairo_surface_t* picture = nullptr;
        {
            CQV_MivoGfxContext cell;
            if (cell.Create(kCell, kCell, job.argb ? QV_GFX_KIND_ARGB32 : QV_GFX_KIND_VIEW_RGB)) {
                Mivo_PrepareThumbCell(cell);
                cell.SaveState();
                const bool drawn = job.maker && job.maker(cell);
                cell.RestoreState();
                cairo_surface_flush(cell.GetSurface());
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
        std::weak_ptr<Shared> weak = shared;
        QV_PostToMainThread([weak, held, done = std::move(job.done)] {
            const std::shared_ptr<Shared> alive = weak.lock();
            bool deliver = false;
            if (alive) {
                std::lock_guard<std::mutex> lock(alive->mutex);
                --alive->pending;
                deliver = !alive->stop;
            }
            if (deliver && done)
                done(held ? cairo_surface_reference(held.get()) : nullptr);
        });
    }
}

cairo_surface_t* CQV_MivoThumbPictureCache::Find(const QV_THUMB_PICTURE_KEY& key)
{
    const auto found = m_Items.find(key);
    if (found == m_Items.end())
        return nullptr;
    m_Order.splice(m_Order.begin(), m_Order, found->second.place);
    return found->second.picture;
}

void CQV_MivoThumbPictureCache::Add(const QV_THUMB_PICTURE_KEY& key, cairo_surface_t* picture)
{
    if (!picture)
        return;
    const auto found = m_Items.find(key);
    if (found != m_Items.end()) {
        cairo_surface_destroy(found->second.picture);
        found->second.picture = picture;
        m_Order.splice(m_Order.begin(), m_Order, found->second.place);
        return;
    }
    m_Order.push_front(key);
    m_Items[key] = Item{picture, m_Order.begin()};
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
