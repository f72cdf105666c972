#pragma once
// Entry pictures made off the GUI thread. A request names the entry's file (its
// path, where a design sits in a bundle, the file's modification time) and the
// picture's size; a worker reads the file into an entry of its own, never touching
// the library's tree, draws it into a cairo image and hands the image back on the
// GUI thread. Made pictures are kept by file, place and time, so asking again costs
// nothing; requests not started yet can be dropped when their rows scroll away.

#include <cairo.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

class CQV_MivoFileEntry;

struct QV_ENTRY_PICTURE_KEY {
    std::string path;
    uint64_t offset = 0;  // of the design in its bundle; 0 for a file of its own
    uint64_t length = 0;
    int64_t modified = 0; // the file's modification time, in nanoseconds
    int32_t kind = 0;     // the entry's kind code
    bool inBundle = false;
    long size = 32;       // the picture is size by size pixels

    bool operator<(const QV_ENTRY_PICTURE_KEY& other) const
    {
        return std::tie(path, offset, modified, size, kind) <
               std::tie(other.path, other.offset, other.modified, other.size, other.kind);
    }
    bool operator==(const QV_ENTRY_PICTURE_KEY& other) const
    {
        return !(*this < other) && !(other < *this);
    }
};

// What a request needs of the entry (GUI thread: the entry is read, not kept).
QV_ENTRY_PICTURE_KEY Mivo_EntryPictureKey(CQV_MivoFileEntry* pEntry, long size);
// The entry's picture drawn from its file on a white ground, as its own DrawPreview
// draws it; null for kinds without a picture or a file that cannot be read. Any thread.
cairo_surface_t* Mivo_MakeEntryPicture(const QV_ENTRY_PICTURE_KEY& key);

class CQV_MivoEntryPictureWorker {
public:
    // Runs on the GUI thread with the picture (a reference of its own to take, or null).
    using Done = std::function<void(cairo_surface_t*)>;

    explicit CQV_MivoEntryPictureWorker(int threads = 2, size_t keep = 4096);
    CQV_MivoEntryPictureWorker(const CQV_MivoEntryPictureWorker&) = delete;
    CQV_MivoEntryPictureWorker& operator=(const CQV_MivoEntryPictureWorker&) = delete;
    // Waits for the pictures being drawn (never longer than one picture each).
    ~CQV_MivoEntryPictureWorker();

    // A made picture (a new reference), or null when it was not made yet.
    cairo_surface_t* Find(const QV_ENTRY_PICTURE_KEY& key);
    // Queues the request; newest first, so the rows in view now come before older ones.
    void Request(const QV_ENTRY_PICTURE_KEY& key, Done done);
    // Requests not started yet are dropped; their Done never runs.
    void DropPending();
    size_t GetPendingCount();
    size_t GetMadeCount();

private:
    struct Job {
        QV_ENTRY_PICTURE_KEY key;
        Done done;
    };
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<Job> jobs;
        std::map<QV_ENTRY_PICTURE_KEY, cairo_surface_t*> made;
        std::deque<QV_ENTRY_PICTURE_KEY> order;  // oldest made first
        size_t keep = 0;
        size_t madeCount = 0;
        bool stop = false;
        ~State();
    };
    static void Run(std::shared_ptr<State> state);

    std::shared_ptr<State> m_pState;
    std::vector<std::thread> m_Threads;
};
