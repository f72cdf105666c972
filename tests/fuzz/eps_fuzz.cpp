#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "app/document/CQV_MivoObject.h"
#include "app/files/postscript/CQV_MivoObjectImporterPs.h"
#include "tests/fuzz/FuzzInput_p.h"
#include "toolkit/core/CQV_Path.h"

namespace eps_fuzz {

// A program may loop for as long as its budget lets it; the user's cancel ends it
// sooner, and so does this watchdog. Half a second reaches what a loop draws; longer
// only repeats it, and a twentieth of the inputs are such loops. One thread for the
// whole run: starting and joining one per input was a fifth of a short input's time.
class Watchdog {
public:
    Watchdog()
        : m_thread([this] { Watch(); })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bQuit = true;
        }
        m_changed.notify_one();
        m_thread.join();
    }

    void Start(CQV_MivoObjectImporterPs* pImporter)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pImporter = pImporter;
            ++m_nInput;
            m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        }
        m_changed.notify_one();
    }
    void Stop()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pImporter = nullptr;
    }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_bQuit) {
            if (!m_pImporter) {
                m_changed.wait(lock);
                continue;
            }
            // The importers of successive inputs may share an address: the input's number
            // tells them apart.
            const uint64_t nWatched = m_nInput;
            const auto deadline = m_deadline;
            if (m_changed.wait_until(lock, deadline, [&] { return m_bQuit || !m_pImporter || m_nInput != nWatched; }))
                continue;
            m_pImporter->RequestCancel();
            m_pImporter = nullptr;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    CQV_MivoObjectImporterPs* m_pImporter = nullptr;
    uint64_t m_nInput = 0;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_bQuit = false;
    std::thread m_thread;
};

} // namespace eps_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static eps_fuzz::Watchdog watchdog;
    const CQV_Path path(mivora_fuzz::WriteInput(data, size, ".eps"));
    CQV_MivoObjectImporterPs importer;
    watchdog.Start(&importer);
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(path, 0));
    watchdog.Stop();
    return 0;
}
