#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "app/document/CQV_MivoObject.h"
#include "app/files/postscript/CQV_MivoObjectImporterPs.h"
#include "tests/fuzz/FuzzInput_p.h"
#include "toolkit/core/CQV_Path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CQV_Path path(mivora_fuzz::WriteInput(data, size, ".eps"));
    CQV_MivoObjectImporterPs importer;
    // A program may loop for as long as its budget lets it; the user's cancel ends
    // it sooner, and so does this watchdog. Half a second reaches what a loop draws;
    // longer only repeats it, and a twentieth of the inputs are such loops.
    std::mutex mutex;
    std::condition_variable done;
    bool bDone = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (!done.wait_for(lock, std::chrono::milliseconds(500), [&] { return bDone; }))
            importer.RequestCancel();
    });
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(path, 0));
    {
        std::lock_guard<std::mutex> lock(mutex);
        bDone = true;
    }
    done.notify_one();
    watchdog.join();
    return 0;
}
