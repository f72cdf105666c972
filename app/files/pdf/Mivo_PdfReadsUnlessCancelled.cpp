#include "app/files/pdf/Mivo_PdfReadsUnlessCancelled.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/files/common/CQV_MivoImportReport.h"
#include "app/files/pdf/CQV_MivoObjectImporterPdf.h"
#include "toolkit/core/CQV_Path.h"

namespace {

// How often the caller's wait hears its cancel flag.
constexpr auto kPdfCancelCheckSpell = std::chrono::milliseconds(20);

// Shared by the caller and the read's thread, which may outlive the caller.
struct PdfReadState {
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    std::atomic<bool> stop{false};  // the caller went: the reader may stop after its load
};

// The threads of reads a Cancel left running, joined once they have ended and at quit.
class LeftPdfReads {
public:
    ~LeftPdfReads() { JoinAll(); }
    void Add(std::thread thread, std::shared_ptr<PdfReadState> state)
    {
        std::lock_guard<std::mutex> hold(m_Mutex);
        JoinEnded();
        m_Left.emplace_back(std::move(thread), std::move(state));
    }
    void JoinAll()
    {
        std::vector<std::pair<std::thread, std::shared_ptr<PdfReadState>>> left;
        {
            std::lock_guard<std::mutex> hold(m_Mutex);
            left.swap(m_Left);
        }
        for (auto& [thread, state] : left)
            if (thread.joinable())
                thread.join();
    }
    size_t Running()
    {
        std::lock_guard<std::mutex> hold(m_Mutex);
        JoinEnded();
        return m_Left.size();
    }

private:
    static bool Ended(PdfReadState& state)
    {
        std::lock_guard<std::mutex> hold(state.lock);
        return state.done;
    }
    // With m_Mutex held: a thread that said it ended has only its return left.
    void JoinEnded()
    {
        for (auto it = m_Left.begin(); it != m_Left.end();) {
            if (Ended(*it->second)) {
                if (it->first.joinable())
                    it->first.join();
                it = m_Left.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::mutex m_Mutex;
    std::vector<std::pair<std::thread, std::shared_ptr<PdfReadState>>> m_Left;
};

LeftPdfReads& LeftReads()
{
    static LeftPdfReads reads;
    return reads;
}

// Runs read on its own thread and waits for it, hearing cancelled meanwhile; true once
// it has ended. Cancelled first, the thread is left to end: read must hold nothing of
// the caller's, and frees what it holds there.
bool RunPdfReadUnlessCancelled(std::function<void(const std::atomic<bool>& stop)> read,
                               const std::atomic<bool>& cancelled)
{
    auto state = std::make_shared<PdfReadState>();
    std::thread thread;
    try {
        thread = std::thread([state, read]() mutable {
            read(state->stop);
            read = nullptr;  // what a left read holds goes here, not on the caller's thread
            {
                std::lock_guard<std::mutex> hold(state->lock);
                state->done = true;
            }
            state->ended.notify_all();
        });
    } catch (const std::system_error&) {
        // No thread to be had: read here, unheard.
        read(state->stop);
        return !cancelled.load();
    }
    read = nullptr;
    {
        std::unique_lock<std::mutex> hold(state->lock);
        while (!state->done && !cancelled.load())
            state->ended.wait_for(hold, kPdfCancelCheckSpell);
        if (!state->done) {
            state->stop.store(true);
            hold.unlock();
            LeftReads().Add(std::move(thread), state);
            return false;
        }
    }
    thread.join();
    return true;
}

} // namespace

int64_t Mivo_CountPdfPagesUnlessCancelled(const CQV_Path& path, const std::atomic<bool>& cancelled)
{
    auto pages = std::make_shared<int64_t>(0);
    auto count = [pages, file = path.GetPathString()](const std::atomic<bool>&) {
        *pages = CQV_MivoObjectImporterPdf().CountPages(CQV_Path(file.c_str()));
    };
    return RunPdfReadUnlessCancelled(count, cancelled) ? *pages : 0;
}

CQV_MivoObject* Mivo_ImportPdfPageUnlessCancelled(const CQV_Path& path, int64_t nPage,
                                                  const std::atomic<bool>& cancelled, CQV_MivoImportReport* pReport)
{
    struct Read {
        std::unique_ptr<CQV_MivoObject> page;
        CQV_MivoImportReport report;
    };
    auto result = std::make_shared<Read>();
    auto read = [result, nPage, file = path.GetPathString()](const std::atomic<bool>& stop) {
        CQV_MivoObjectImporterPdf importer;
        importer.SetCancelFlag(&stop);
        result->page.reset(importer.ImportPage(CQV_Path(file.c_str()), nPage, 0));
        result->report = importer.GetReport();
    };
    if (!RunPdfReadUnlessCancelled(read, cancelled))
        return nullptr;
    if (pReport)
        *pReport = result->report;
    return result->page.release();
}

void Mivo_WaitForLeftPdfReads() { LeftReads().JoinAll(); }

size_t Mivo_LeftPdfReadsRunning() { return LeftReads().Running(); }
