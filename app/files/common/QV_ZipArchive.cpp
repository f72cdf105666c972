/*
 * Packs files into zip archives, lists their entries and unpacks them through minizip. Unpacking
 * walks each entry's folders one at a time from a descriptor of the target folder, refusing links
 * at every step, so the path text from the archive is not resolved as a whole. UnzipEntry does
 * this work for both the single-entry and the whole-archive calls. It draws on a budget that also
 * carries the cancel flag, and QV_UnzipAll shares one budget among all its entries. Skipped
 * entries let the run go on, while other failures end it.
 */
#include "app/files/common/QV_ZipArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "toolkit/core/QV_Zip.h"
#include "toolkit/core/QV_ZipReader.h"

namespace {

// Cancel and the byte cap are looked at once per block of this size.
constexpr size_t kBlockSize = 16384;

// A file descriptor closed when it goes.
struct Fd {
    explicit Fd(int n = -1) : fd(n) {}
    // A copy would close the same descriptor twice.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (fd >= 0)
            close(fd);
    }
    int fd;
};

// QV_UnzipAll keeps one of these for the whole archive, so many small entries add up to the same
// cap. QV_UnzipCurrentEntry starts a fresh one without a cancel flag.
struct UnzipBudget {
    uint64_t bytesLeft = kQV_ZipMaxBytes;
    const std::atomic<bool>* pCancel = nullptr;
    bool Cancelled() const { return pCancel && pCancel->load(std::memory_order_relaxed); }
};

// Opens (making it when missing) the folder `name` inside `parent`, never
// through a link.
int OpenChildFolder(int parent, const std::string& name)
{
    int fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Only a missing folder is made; a link or a file of that name leaves fd negative, and the
    // entry is skipped.
    if (fd < 0 && errno == ENOENT && mkdirat(parent, name.c_str(), 0755) == 0)
        fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return fd;
}

// Copies the open current entry into the new file; a negative code on failure.
int CopyEntry(unzFile zip, int out, UnzipBudget* pBudget)
{
    // Uninitialised: only what the reader put in is written out.
    const auto buffer = std::make_unique_for_overwrite<char[]>(kBlockSize);
    for (;;) {
        if (pBudget->Cancelled())
            return kQV_UnzipCancelled;
        const int n = unzReadCurrentFile(zip, buffer.get(), unsigned(kBlockSize));
        if (n < 0)
            return n;
        if (n == 0)
            return UNZ_OK;
        // Tested before writing: with 10,000 bytes left, a block of 16,384 is refused whole and
        // none of it reaches the file.
        if (uint64_t(n) > pBudget->bytesLeft)
            return kQV_UnzipOverLimit;
        pBudget->bytesLeft -= uint64_t(n);
        // write may take only part of the block, so the rest is offered again until all n bytes
        // are out.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = write(out, buffer.get() + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return UNZ_ERRNO;
            done += w;
        }
    }
}

int UnzipEntry(unzFile zip, int root, bool overwrite, UnzipBudget* pBudget)
{
    unz_file_info64 info{};
    // One byte more than minizip is told of stays zero, so the name is terminated even when it
    // fills the buffer.
    char name[1024] = {};
    int result = unzGetCurrentFileInfo64(zip, &info, name, sizeof(name) - 1, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK)
        return result;
    QV_ZipEntry entry;
    entry.name = name;
    const unsigned long mode = info.external_fa >> 16;
    // The upper half of the external attributes is a Unix mode only when the high byte of the
    // version names Unix (3) as the host.
    entry.isLink = (info.version >> 8) == 3 && (mode & S_IFMT) == S_IFLNK;
    std::vector<std::string> parts;
    bool isFolder = false;
    if (!QV_ZipEntryMayBeUnpacked(entry) || !QV_SplitZipEntryName(entry.name, &parts, &isFolder))
        return kQV_UnzipEntrySkipped;
    // "a/b/c.txt" has three parts and two folders to enter; for the folder entry "a/b/" both parts
    // are folders.
    const size_t folders = isFolder ? parts.size() : parts.size() - 1;
    // A duplicate, since the loop closes each folder it leaves and the caller still needs root.
    Fd dir(dup(root));
    for (size_t i = 0; i < folders && dir.fd >= 0; ++i) {
        Fd child(OpenChildFolder(dir.fd, parts[i]));
        // After the swap child holds the parent and closes it; a failed open puts -1 in dir and
        // ends the loop.
        std::swap(dir.fd, child.fd);
    }
    if (dir.fd < 0)
        return kQV_UnzipEntrySkipped;
    if (isFolder)
        return UNZ_OK;
    const std::string& file = parts.back();
    struct stat existing {};
    if (fstatat(dir.fd, file.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(existing.st_mode))
            return kQV_UnzipEntrySkipped;
        // A file that is kept counts as success, so it does not make QV_UnzipAll report an
        // incomplete run.
        if (!overwrite)
            return UNZ_OK;
        // A link in the way is removed, never written through.
        if (unlinkat(dir.fd, file.c_str(), 0) != 0)
            return UNZ_ERRNO;
    }
    result = unzOpenCurrentFile(zip);
    if (result != UNZ_OK)
        return result;
    // O_EXCL makes this fail if something took the name again after the check above.
    Fd out(openat(dir.fd, file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    result = out.fd < 0 ? UNZ_ERRNO : CopyEntry(zip, out.fd, pBudget);
    // Closing is where minizip reports a checksum mismatch, so its code counts when the copy
    // itself went well.
    const int closed = unzCloseCurrentFile(zip);
    if (result == UNZ_OK)
        result = closed;
    // A file that did not come out whole is not left behind.
    if (result != UNZ_OK && out.fd >= 0)
        unlinkat(dir.fd, file.c_str(), 0);
    return result;
}

} // namespace

void QV_ZipEntryList::Clear()
{
    m_Names.clear();
    m_nCount = 0;
}

bool QV_ZipEntryList::GetCommonFolder(CQV_String* pName) const
{
    if (m_Names.empty())
        return false;
    std::string common;
    for (size_t i = 0; i < m_Names.size(); ++i) {
        const std::string name = m_Names[i]->GetString() ? m_Names[i]->GetString() : "";
        const size_t slash = name.find('/');
        if (slash == std::string::npos)
            return false;
        // "art/a.svg" and "art/b/c.svg" share "art"; "art/a.svg" and "Art/b.svg" share nothing.
        if (i == 0)
            common = name.substr(0, slash);
        else if (name.compare(0, slash, common) != 0 || slash != common.size())
            return false;
    }
    if (pName)
        pName->SetString(common.c_str());
    return true;
}

bool QV_ZipFiles(const CQV_Path& archive, const CQV_PathList& files)
{
    QV_ZipHandle zip = QV_CreateZip(archive.GetPathText(), nullptr);
    if (!zip)
        return false;
    for (long i = 0; i < files.GetCount(); ++i) {
        const CQV_Path* pFile = files.GetAt(i);
        QV_ZipAddFile(zip, pFile->GetFilenameString(false).c_str(), pFile->GetPathText());
    }
    return QV_CloseZip(zip) == 0;
}

bool QV_ListZipEntries(const CQV_Path& archive, QV_ZipEntryList* pList)
{
    // Gathered apart first, so a failed listing leaves pList as it was.
    std::vector<QV_ZipEntry> entries;
    if (!QV_ListZipEntries(archive, &entries))
        return false;
    pList->m_nCount = int64_t(entries.size());
    for (const QV_ZipEntry& entry : entries)
        pList->m_Names.push_back(std::make_unique<CQV_String>(entry.name.c_str()));
    return true;
}

int QV_UnzipCurrentEntry(unzFile zip, const CQV_Path& target, bool overwrite)
{
    Fd root(open(target.GetPathText(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.fd < 0)
        return UNZ_ERRNO;
    UnzipBudget budget;
    return UnzipEntry(zip, root.fd, overwrite, &budget);
}

bool QV_UnzipAll(const CQV_Path& archive, const CQV_Path& target, bool overwrite, const std::atomic<bool>* pCancel)
{
    // The caps are kept on the listing before anything is written, and on the
    // bytes actually unpacked while writing.
    std::vector<QV_ZipEntry> entries;
    if (!QV_ListZipEntries(archive, &entries) || !QV_ZipEntriesWithinLimits(entries))
        return false;
    Fd root(open(target.GetPathText(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.fd < 0)
        return false;
    unzFile zip = QV_OpenZipForReading(archive.GetPathText());
    if (!zip)
        return false;
    UnzipBudget budget;
    budget.pCancel = pCancel;
    bool complete = true;
    int result = unzGoToFirstFile(zip);
    while (result == UNZ_OK) {
        const int entry = UnzipEntry(zip, root.fd, overwrite, &budget);
        if (entry == kQV_UnzipEntrySkipped)
            complete = false;
        else if (entry != UNZ_OK) {
            // Keeping the entry's code in result makes the final test fail; the entries already
            // written stay on disk.
            result = entry;
            break;
        }
        result = unzGoToNextFile(zip);
    }
    const bool closed = unzClose(zip) == UNZ_OK;
    // Running off the end of the list is how a complete walk finishes. The archive was closed just
    // before, so every way out of the loop frees it.
    return closed && complete && (result == UNZ_OK || result == UNZ_END_OF_LIST_OF_FILE);
}
