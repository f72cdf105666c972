#include "toolkit/core/QV_Zip.h"
#include "toolkit/core/QV_SafeWrite.h"

#include <zip.h>
#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

struct QV_ZIP {
    zipFile file = nullptr;
    std::string finalPath;
    std::string tempPath;
    bool failed = false;
};

namespace {

constexpr size_t kMaxEntryName = 1024;

// Data that is already compressed is stored as it is.
bool IsCompressedName(const std::string& name)
{
    static const char* const kExt[] = {".Z", ".zip", ".zoo", ".arc", ".lzh", ".arj", ".gz", ".tgz"};
    for (const char* ext : kExt) {
        size_t n = strlen(ext);
        if (name.size() >= n && strcasecmp(name.c_str() + name.size() - n, ext) == 0)
            return true;
    }
    return false;
}

void FileTime(const struct stat& st, zip_fileinfo* pInfo)
{
    struct tm local {};
    time_t t = st.st_mtime;
    localtime_r(&t, &local);
    pInfo->tmz_date.tm_sec = local.tm_sec;
    pInfo->tmz_date.tm_min = local.tm_min;
    pInfo->tmz_date.tm_hour = local.tm_hour;
    pInfo->tmz_date.tm_mday = local.tm_mday;
    pInfo->tmz_date.tm_mon = local.tm_mon;
    pInfo->tmz_date.tm_year = local.tm_year + 1900;
}

// An entry name that unpacks inside the folder it is unpacked into: relative,
// with no drive name ("C:"), no ".." part and no empty one.
bool IsSafeEntryName(const std::string& name)
{
    if (name.empty() || name[0] == '/')
        return false;
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':')
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

QV_ZipHandle QV_CreateZip(const char* pPath, const char* /*pPassword*/)
{
    if (!pPath || !*pPath)
        return nullptr;
    auto* h = new QV_ZIP;
    h->finalPath = pPath;
    // Written beside the target and renamed at close, so a failed run leaves no half archive.
    std::error_code ec;
    if (!qv_safe::CreateTempBeside(h->finalPath, h->tempPath, ec)) {
        delete h;
        return nullptr;
    }
    // The temporary file exists (and is locked); the archive writer replaces its content.
    h->file = zipOpen64(h->tempPath.c_str(), APPEND_STATUS_CREATE);
    if (!h->file) {
        qv_safe::DiscardTemp(h->tempPath);
        delete h;
        return nullptr;
    }
    return h;
}

bool QV_ZipAddFile(QV_ZipHandle h, const char* pEntryName, const char* pSourcePath)
{
    if (!h)
        return false;
    std::string name = pEntryName ? pEntryName : "";
    for (char& c : name)
        if (c == '\\')
            c = '/';
    if (name.size() > kMaxEntryName)
        name.resize(kMaxEntryName);
    FILE* src = (!IsSafeEntryName(name) || !pSourcePath) ? nullptr : fopen(pSourcePath, "rb");
    struct stat st {};
    if (!src || fstat(fileno(src), &st) != 0 || !S_ISREG(st.st_mode)) {
        if (src)
            fclose(src);
        h->failed = true;
        return false;
    }
    zip_fileinfo info{};
    FileTime(st, &info);
    const bool stored = IsCompressedName(name);
    int rc = zipOpenNewFileInZip64(h->file, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   stored ? 0 : Z_DEFLATED, stored ? 0 : Z_BEST_COMPRESSION,
                                   st.st_size >= 0xFFFFFFFFLL ? 1 : 0);
    bool ok = rc == ZIP_OK;
    if (ok) {
        std::vector<char> buf(1 << 16);
        size_t n;
        while (ok && (n = fread(buf.data(), 1, buf.size(), src)) > 0)
            ok = zipWriteInFileInZip(h->file, buf.data(), unsigned(n)) == ZIP_OK;
        if (ferror(src))
            ok = false;
        if (zipCloseFileInZip(h->file) != ZIP_OK)
            ok = false;
    }
    fclose(src);
    if (!ok)
        h->failed = true;
    return ok;
}

int QV_CloseZip(QV_ZipHandle h)
{
    if (!h)
        return -1;
    int rc = zipClose(h->file, nullptr);
    std::error_code ec;
    if (rc != ZIP_OK)
        qv_safe::DiscardTemp(h->tempPath);
    else if (!qv_safe::CommitTemp(h->tempPath, h->finalPath, ec))
        rc = -3;
    // The archive stays valid without a file that could not be added, but the
    // upload must not be reported as complete.
    else if (h->failed)
        rc = -2;
    delete h;
    return rc;
}
