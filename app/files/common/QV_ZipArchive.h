#pragma once
// Zip archives of files: packing a list of files, listing an archive's entries,
// the folder they share, and unpacking every entry below one folder. Archives come
// from outside, so nothing is ever written outside the folder: unsafe names and
// links are skipped, and the entry count and the unpacked bytes are capped.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <minizip/unzip.h>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"

// Entry names in archive order.
struct QV_ZipEntryList {
    QV_ZipEntryList() = default;
    QV_ZipEntryList(const QV_ZipEntryList&) = delete;
    QV_ZipEntryList& operator=(const QV_ZipEntryList&) = delete;
    ~QV_ZipEntryList() { Clear(); }

    void Clear();
    // True when every name has a "/" and all share the text before their first
    // one (compared case-sensitively), which goes to pName when given, whatever
    // its length.
    bool GetCommonFolder(CQV_String* pName) const;

    int64_t m_nCount = 0;
    std::vector<std::unique_ptr<CQV_String>> m_Names;
};

// A new archive holding each file under its name with extension, in list order;
// true once it is closed complete. An empty list gives an empty archive.
bool QV_ZipFiles(const CQV_Path& archive, const CQV_PathList& files);
// Appends every entry's name; false when the archive cannot be read to its end
// or holds more entries than an archive may.
bool QV_ListZipEntries(const CQV_Path& archive, QV_ZipEntryList* pList);

// What QV_UnzipCurrentEntry answers besides minizip's codes: the entry was left
// out (unsafe name, a link, or a folder in the way) and the rest goes on.
inline constexpr int kQV_UnzipEntrySkipped = 1;
// The entry would take the archive past the unpacked-bytes cap.
inline constexpr int kQV_UnzipOverLimit = -200;
// Cancelled through the flag.
inline constexpr int kQV_UnzipCancelled = -201;

// Unpacks every entry below the target folder (which must exist), an existing
// file replaced only when overwrite is set. True only when every entry was
// written; a skipped entry makes it false, the others are still written. An
// archive whose listing breaks the caps writes nothing. The process's working
// folder is never changed. The flag, when given, stops it between blocks.
bool QV_UnzipAll(const CQV_Path& archive, const CQV_Path& target, bool overwrite,
                 const std::atomic<bool>* pCancel = nullptr);
// Unpacks the archive's current entry below the target folder: 0 when written
// (or left alone when it exists and overwrite is clear), kQV_UnzipEntrySkipped,
// or a negative code.
int QV_UnzipCurrentEntry(unzFile zip, const CQV_Path& target, bool overwrite);
