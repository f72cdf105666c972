// Zip archives as the project importer and the other readers take them: the
// listing, then the whole unpack into a scratch folder.

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/files/common/QV_ZipArchive.h"
#include "tests/fuzz/FuzzInput_p.h"
#include "toolkit/core/CQV_Path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CQV_Path path(mivora_fuzz::WriteInput(data, size, ".zip").c_str());
    QV_ZipEntryList list;
    if (!QV_ListZipEntries(path, &list))
        return 0;
    list.GetCommonFolder(nullptr);
    const std::string root = mivora_fuzz::PrivateFolder() + "/unzip-all";
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    std::filesystem::create_directories(root, ec);
    QV_UnzipAll(path, CQV_Path(root.c_str()), true);
    std::filesystem::remove_all(root, ec);
    return 0;
}
