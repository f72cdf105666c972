#pragma once
// The pictures of thumbnail grids are drawn on a few worker threads so that the grid
// never waits for a file: each job draws one 100-pixel cell from the file alone, and
// its result comes back to the main thread by a queued call. Jobs not yet started can
// be dropped when their rows scroll away; results of a pool that is gone are dropped.

#include <cairo.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CQV_MivoFileEntry;
class CQV_MivoGfxContext;

// What a picture shows: the file, the place of the design inside it and the file's
// modification time, so that a changed file is drawn again.
struct QV_THUMB_PICTURE_KEY {
    std::string path;
    uint64_t offset = 0;
    int64_t modified = 0;
    bool operator<(const QV_THUMB_PICTURE_KEY& o) const
    {
        if (path != o.path)
            return path < o.path;
        if (offset != o.offset)
            return offset < o.offset;
        return modified < o.modified;
    }
    bool operator==(const QV_THUMB_PICTURE_KEY& o) const
    {
        return path == o.path && offset == o.offset && modified == o.modified;
    }
};

// The key of an entry's picture; the modification time is the one the entry read.
QV_THUMB_PICTURE_KEY Mivo_ThumbPictureKey(const CQV_MivoFileEntry* entry);

// Draws an entry's picture into a cell (100 by 100 for the grids, the icon size for the
// lists) without the entry: a private copy of the entry is read from its file on the
// worker, a template inside a bundle from its place in the bundle, a pattern picture
// from the small copy its entry made of it. Null for kinds that cannot be read that
// way; those are drawn by the entry itself on the main thread.
using QV_THUMB_PICTURE_MAKER = std::function<bool(CQV_MivoGfxContext& cell)>;
QV_THUMB_PICTURE_MAKER Mivo_DetachedPictureMaker(const CQV_MivoFileEntry* entry);

// Prepares the cell an entry's picture is drawn into: white, black stroke of width 2.
void Mivo_PrepareThumbCell(CQV_MivoGfxContext& cell);

class CQV_MivoThumbPicturePool {
public:
    // Gets the finished cell (an image surface the receiver takes over), or null when
    // the picture could not be drawn.
    using Done = std::function<void(cairo_surface_t* picture)>;

    explicit CQV_MivoThumbPicturePool(int threads = 3);
    ~CQV_MivoThumbPicturePool();
    CQV_MivoThumbPicturePool(const CQV_MivoThumbPicturePool&) = delete;
    CQV_MivoThumbPicturePool& operator=(const CQV_MivoThumbPicturePool&) = delete;

    // Queues a job drawing a size by size cell; tag is the caller's (the entry's
    // index), for DropIf.
    void Request(long tag, QV_THUMB_PICTURE_MAKER maker, Done done, bool argb = false, long size = 100);
    // Drops the queued jobs whose tag the test accepts; started ones finish.
    void DropIf(const std::function<bool(long tag)>& test);
    void DropAll();
    // Jobs queued or running, and results not yet handed over.
    long GetPending() const;

private:
    struct Job {
        long tag = 0;
        QV_THUMB_PICTURE_MAKER maker;
        Done done;
        bool argb = false;
        long size = 100;
    };
    struct Shared {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<Job> queue;
        bool stop = false;
        long pending = 0;
        // Finished pictures waiting for the main thread, handed over a few at a time.
        std::deque<std::function<void()>> finished;
        bool deliveryPosted = false;
    };
    void Run();
    // Main thread: hands over finished pictures until a short share of the turn is used,
    // then goes on in the next turn, so that many pictures never hold the loop at once.
    static void Deliver(const std::weak_ptr<Shared>& weak);

    std::shared_ptr<Shared> m_pShared;
    std::vector<std::thread> m_Threads;
};

// Finished cells by what they show, the most recently used kept first; at most
// capacity of them stay.
class CQV_MivoThumbPictureCache {
public:
    explicit CQV_MivoThumbPictureCache(size_t capacity = 1500) : m_nCapacity(capacity) {}
    ~CQV_MivoThumbPictureCache() { Clear(); }
    CQV_MivoThumbPictureCache(const CQV_MivoThumbPictureCache&) = delete;
    CQV_MivoThumbPictureCache& operator=(const CQV_MivoThumbPictureCache&) = delete;

    // The cell, still the cache's; null when not there.
    cairo_surface_t* Find(const QV_THUMB_PICTURE_KEY& key);
    // Takes the cell over.
    void Add(const QV_THUMB_PICTURE_KEY& key, cairo_surface_t* picture);
    void Clear();
    size_t GetCount() const { return m_Items.size(); }

private:
    using Order = std::list<QV_THUMB_PICTURE_KEY>;
    struct Item {
        cairo_surface_t* picture = nullptr;
        Order::iterator place;
    };
    size_t m_nCapacity;
    Order m_Order;
    std::map<QV_THUMB_PICTURE_KEY, Item> m_Items;
};

// The pictures of a list form's rows: each asked for once, when the view first draws
// its row, drawn by the workers and shown while the list still shows the folder it was
// asked for. Queued pictures of rows out of sight can be dropped; those rows ask again
// when they come back.
class CQV_MivoThumbRowPictures {
public:
    // The picture is still the cache's.
    using Show = std::function<void(int64_t row, cairo_surface_t* picture)>;
    enum Asked { kAlreadyAsked, kShownFromCache, kQueued, kNotDetachable };

    CQV_MivoThumbRowPictures(long cellSize, Show show);
    ~CQV_MivoThumbRowPictures();
    CQV_MivoThumbRowPictures(const CQV_MivoThumbRowPictures&) = delete;
    CQV_MivoThumbRowPictures& operator=(const CQV_MivoThumbRowPictures&) = delete;

    // A new folder of that many rows: answers for the one before are dropped.
    void Reset(size_t rows);
    // kNotDetachable: the workers cannot read the entry; the caller draws it itself.
    Asked Want(int64_t row, const CQV_MivoFileEntry* entry);
    // Drops the queued pictures of rows outside first to last.
    void KeepOnly(int64_t first, int64_t last);
    int64_t GetAsked() const { return m_nAsked; }
    int64_t GetMade() const { return m_nMade; }
    long GetPending() const { return m_pPool ? m_pPool->GetPending() : 0; }

private:
    long m_nCellSize;
    Show m_Show;
    CQV_MivoThumbPictureCache m_Cache;
    std::vector<char> m_Asked;               // per row: its picture was asked for
    std::shared_ptr<int64_t> m_pGeneration;  // the folder shown
    int64_t m_nAsked = 0, m_nMade = 0;
    // Last, so that it goes first.
    std::unique_ptr<CQV_MivoThumbPicturePool> m_pPool;
};
