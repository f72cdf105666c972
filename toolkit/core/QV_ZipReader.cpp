#include "toolkit/core/QV_ZipReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include <minizip/unzip.h>

#include "toolkit/core/CQV_Path.h"

namespace {

// An archive file read through a few cached blocks, at positions given by the
// reader's seeks (pread: no seek of the descriptor). The reader walks the directory
// at the end and the entries from the start at once: two places, a block each.
struct ZipCachedFile {
    static constexpr uint64_t kBlock = 64 * 1024;
    static constexpr size_t kBlocks = 4;
    struct Block {
        uint64_t start = UINT64_MAX; // UINT64_MAX: empty
        size_t length = 0;
        uint64_t used = 0;
        // Left uninitialised: only the bytes read are ever copied out, and filling
        // 64 KB for an archive of a few hundred bytes was most of a small open.
        std::unique_ptr<unsigned char[]> bytes;
    };
    int fd = -1;
    uint64_t size = 0;
    uint64_t position = 0;
    uint64_t clock = 0;
    bool failed = false;
    Block blocks[kBlocks];
    Block* last = nullptr; // the block the last read was in

    // The cached block holding `at`, read in when missing; null at the end or on an error.
    const Block* BlockAt(uint64_t at)
    {
        const uint64_t start = at - at % kBlock;
        Block* oldest = &blocks[0];
        for (Block& b : blocks) {
            if (b.start == start) {
                b.used = ++clock;
                last = &b;
                return at < b.start + b.length ? &b : nullptr;
            }
            if (b.used < oldest->used)
                oldest = &b;
        }
        if (!oldest->bytes)
            oldest->bytes = std::make_unique_for_overwrite<unsigned char[]>(kBlock);
        oldest->start = UINT64_MAX;
        size_t length = 0;
        while (length < kBlock) {
            const ssize_t n = pread(fd, oldest->bytes.get() + length, kBlock - length, off_t(start + length));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                failed = true;
            if (n <= 0)
                break;
            length += size_t(n);
        }
        if (failed)
            return nullptr;
        oldest->start = start;
        oldest->length = length;
        oldest->used = ++clock;
        last = oldest;
        return at < start + length ? oldest : nullptr;
    }
};

voidpf ZCALLBACK CachedOpen(voidpf, const void* filename, int mode)
{
    if (!filename || (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    const int fd = open(static_cast<const char*>(filename), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return nullptr;
    }
    auto* file = new ZipCachedFile;
    file->fd = fd;
    file->size = uint64_t(st.st_size);
    return file;
}

uLong ZCALLBACK CachedRead(voidpf, voidpf stream, void* buf, uLong size)
{
    auto* file = static_cast<ZipCachedFile*>(stream);
    auto* out = static_cast<unsigned char*>(buf);
    // A damaged directory whose fields claim 64 KB past the end is walked two bytes a
    // read by the archive reader: each such read ends here without a block search.
    if (file->position >= file->size)
        return 0;
    // Most reads are a header field of a few bytes inside the block read last, a
    // thousand of them for an archive of a few entries: those are copied at once.
    if (ZipCachedFile::Block* last = file->last) {
        const uint64_t at = file->position;
        if (at >= last->start && at - last->start < last->length && size <= last->length - (at - last->start)) {
            std::memcpy(out, last->bytes.get() + (at - last->start), size);
            last->used = ++file->clock;
            file->position = at + size;
            return size;
        }
    }
    uLong done = 0;
    while (done < size) {
        const ZipCachedFile::Block* block = file->BlockAt(file->position);
        if (!block)
            break;
        const size_t offset = size_t(file->position - block->start);
        const size_t n = std::min<size_t>(block->length - offset, size - done);
        std::memcpy(out + done, block->bytes.get() + offset, n);
        done += uLong(n);
        file->position += n;
    }
    return done;
}

uLong ZCALLBACK CachedWrite(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK CachedTell(voidpf, voidpf stream)
{
    return static_cast<ZipCachedFile*>(stream)->position;
}

long ZCALLBACK CachedSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* file = static_cast<ZipCachedFile*>(stream);
    uint64_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = file->position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = file->size;
    else if (origin != ZLIB_FILEFUNC_SEEK_SET)
        return -1;
    if (offset > UINT64_MAX - base)
        return -1;
    file->position = base + offset;
    return 0;
}

int ZCALLBACK CachedClose(voidpf, voidpf stream)
{
    auto* file = static_cast<ZipCachedFile*>(stream);
    const int result = close(file->fd);
    delete file;
    return result;
}

int ZCALLBACK CachedError(voidpf, voidpf stream)
{
    return static_cast<ZipCachedFile*>(stream)->failed ? 1 : 0;
}

// Calls visit for each entry in archive order until it answers false; false when
// the archive cannot be read to its end or visit stopped.
bool WalkZipEntries(const CQV_Path& path,
                    const std::function<bool(unzFile, const char*, const unz_file_info64&)>& visit)
{
    unzFile zip = QV_OpenZipForReading(path.GetPathText());
    if (!zip)
        return false;
    bool ok = unzGoToFirstFile(zip) == UNZ_OK;
    while (ok) {
        unz_file_info64 info{};
        char name[1024] = {};
        ok = unzGetCurrentFileInfo64(zip, &info, name, sizeof(name) - 1, nullptr, 0, nullptr, 0) == UNZ_OK &&
             visit(zip, name, info);
        if (!ok)
            break;
        const int next = unzGoToNextFile(zip);
        if (next == UNZ_END_OF_LIST_OF_FILE)
            break;
        ok = next == UNZ_OK;
    }
    unzClose(zip);
    return ok;
}

// Every part between "/" and "\\" separators, empty ones included.
std::vector<std::string> NameParts(const std::string& name)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        parts.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

unzFile QV_OpenZipForReading(const char* pszPath)
{
    zlib_filefunc64_def functions{};
    functions.zopen64_file = CachedOpen;
    functions.zread_file = CachedRead;
    functions.zwrite_file = CachedWrite;
    functions.ztell64_file = CachedTell;
    functions.zseek64_file = CachedSeek;
    functions.zclose_file = CachedClose;
    functions.zerror_file = CachedError;
    return pszPath ? unzOpen2_64(pszPath, &functions) : nullptr;
}

bool QV_ZipEntryNameIsSafe(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos)
        return false;
    for (const std::string& part : NameParts(name))
        if (part == "..")
            return false;
    return true;
}

bool QV_ZipEntryMayBeUnpacked(const QV_ZipEntry& entry)
{
    return QV_ZipEntryNameIsSafe(entry.name) && !entry.isLink;
}

bool QV_ZipEntriesWithinLimits(const std::vector<QV_ZipEntry>& entries, uint64_t maxBytes)
{
    if (entries.size() > kQV_ZipMaxEntries)
        return false;
    uint64_t total = 0;
    for (const QV_ZipEntry& entry : entries) {
        if (entry.size > maxBytes - total)
            return false;
        total += entry.size;
    }
    return true;
}

bool QV_SplitZipEntryName(const std::string& name, std::vector<std::string>* pParts, bool* pIsFolder)
{
    pParts->clear();
    *pIsFolder = false;
    if (!QV_ZipEntryNameIsSafe(name))
        return false;
    for (std::string& part : NameParts(name))
        if (!part.empty() && part != ".")
            pParts->push_back(std::move(part));
    *pIsFolder = name.back() == '/' || name.back() == '\\';
    return !pParts->empty();
}

bool QV_ListZipEntries(const CQV_Path& path, std::vector<QV_ZipEntry>* pEntries)
{
    return WalkZipEntries(path, [pEntries](unzFile, const char* pName, const unz_file_info64& info) {
        QV_ZipEntry entry;
        entry.name = pName;
        entry.size = info.uncompressed_size;
        // Unix attributes sit in the high half when the archive was made on Unix.
        const unsigned long mode = info.external_fa >> 16;
        entry.isLink = (info.version >> 8) == 3 && (mode & S_IFMT) == S_IFLNK;
        pEntries->push_back(entry);
        return pEntries->size() <= kQV_ZipMaxEntries;
    });
}

bool QV_UnzipInto(const CQV_Path& path, const std::string& root, uint64_t maxBytes,
                  const std::function<bool(uint64_t written)>& progress)
{
    uint64_t written = 0;
    constexpr unsigned kBuffer = 64 * 1024;
    const auto buffer = std::make_unique_for_overwrite<char[]>(kBuffer);
    return WalkZipEntries(path, [&](unzFile zip, const char* pName, const unz_file_info64&) {
        if (!QV_ZipEntryNameIsSafe(pName) || !progress(written))
            return false;
        std::string relative = pName;
        std::replace(relative.begin(), relative.end(), '\\', '/');
        const std::filesystem::path out = std::filesystem::path(root) / relative;
        std::error_code error;
        if (relative.back() == '/') {
            std::filesystem::create_directories(out, error);
            return !error;
        }
        std::filesystem::create_directories(out.parent_path(), error);
        std::ofstream file(out, std::ios::binary | std::ios::trunc);
        bool ok = !error && file && unzOpenCurrentFile(zip) == UNZ_OK;
        while (ok) {
            const int n = unzReadCurrentFile(zip, buffer.get(), kBuffer);
            if (n < 0 || (written += uint64_t(std::max(n, 0))) > maxBytes)
                ok = false;
            if (n <= 0)
                break;
            file.write(buffer.get(), n);
            ok = ok && bool(file) && progress(written);
        }
        return unzCloseCurrentFile(zip) == UNZ_OK && ok;
    });
}
