// Zip archives of design collections, as downloads bring them: the listing the
// import checks, then the unpack into a folder of its own.

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tests/fuzz/FuzzInput_p.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_ZipReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CQV_Path path(mivora_fuzz::WriteInput(data, size, ".zip").c_str());
    std::vector<QV_ZipEntry> entries;
    if (!QV_ListZipEntries(path, &entries))
        return 0;
    const std::string root = mivora_fuzz::PrivateFolder() + "/unzip";
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    std::filesystem::create_directories(root, ec);
    // A small cap keeps an input that inflates to gigabytes from taking the run's time.
    QV_UnzipInto(path, root, 8u << 20, [](uint64_t) { return true; });
    std::filesystem::remove_all(root, ec);
    return 0;
}
