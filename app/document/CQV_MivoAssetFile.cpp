// Store files in the private asset folder, created exclusively.

#include "app/document/CQV_MivoAssetFile_p.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <string>
#include <unistd.h>

#include "app/document/CQV_MivoPatternFill.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"

namespace mivo_asset {

uint64_t NewKey()
{
    // Seeded per run: an unseeded generator gives every run the same store names.
    static std::mt19937_64 engine{std::random_device{}()};
    // Import workers make pictures and patterns too.
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    return std::uniform_int_distribution<uint64_t>(1, 999999)(engine);
}

bool WriteNew(const char* format, int64_t serial, uint64_t& key, const uint8_t* bytes, size_t size, CQV_Path& out)
{
    CQV_Path folder;
    if (!CQV_MivoPatternFill::GetStoreFolder(folder))
        return false;
    // Names come from the ids; a name already taken (another run, another record) is
    // never replaced: a fresh second id is drawn instead.
    for (int attempt = 0; attempt < 32; ++attempt) {
        CQV_String name;
        name.Format(format, static_cast<int>(serial), static_cast<int>(key));
        CQV_Path path;
        path.SetPathInFolder(folder, name.GetString());
        const int fd = open(path.GetPathText(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                key = NewKey();
                continue;
            }
            return false;
        }
        size_t done = 0;
        while (done < size) {
            const ssize_t n = write(fd, bytes + done, size - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        const bool ok = close(fd) == 0 && done == size;
        if (!ok) {
            unlink(path.GetPathText());
            return false;
        }
        out = path;
        return true;
    }
    return false;
}

bool LoadStore(const CQV_Path& path, CQV_Image& image)
{
    if (!path.FileExists())
        return false;
    const std::string ext = path.GetExtension(false);
    return (ext == "jpg" || ext == "png") && Mivo_LoadImageFile(path, image);
}

}  // namespace mivo_asset
