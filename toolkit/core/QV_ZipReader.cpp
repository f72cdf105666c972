#include "toolkit/core/QV_ZipReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include <minizip/unzip.h>

#include "toolkit/core/CQV_Path.h"

namespace {

// Calls visit for each entry in archive order until it answers false; false when
// the archive cannot be read to its end or visit stopped.
bool WalkZipEntries(const CQV_Path& path,
                    const std::function<bool(unzFile, const char*, const unz_file_info64&)>& visit)
{
    unzFile zip = unzOpen64(path.GetPathText());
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
    std::vector<char> buffer(64 * 1024);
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
            const int n = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()));
            if (n < 0 || (written += uint64_t(std::max(n, 0))) > maxBytes)
                ok = false;
            if (n <= 0)
                break;
            file.write(buffer.data(), n);
            ok = ok && bool(file) && progress(written);
        }
        return unzCloseCurrentFile(zip) == UNZ_OK && ok;
    });
}
