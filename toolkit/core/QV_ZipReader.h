#pragma once
// Reads zip archives that come from outside (downloaded design collections): lists
// their entries and unpacks them below one folder, never outside it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <minizip/unzip.h>

class CQV_Path;

// Opens an archive for reading through a block cache: the archive's reader seeks
// back and forth between its directory and the entries, and through stdio every
// seek threw the buffer away and read it again. Close it with unzClose.
unzFile QV_OpenZipForReading(const char* pszPath);

struct QV_ZipEntry {
    std::string name;
    uint64_t size = 0;   // as the archive's directory states it
    bool isLink = false; // a symbolic link made on a Unix system
};

// At most this many entries are listed; a longer directory is refused.
inline constexpr size_t kQV_ZipMaxEntries = 100000;
// At most this many bytes are unpacked from one archive (the design-collection limit).
inline constexpr uint64_t kQV_ZipMaxBytes = 2ull << 30;

// Entries in archive order; false when the archive cannot be read to its end or
// holds more than kQV_ZipMaxEntries entries.
bool QV_ListZipEntries(const CQV_Path& path, std::vector<QV_ZipEntry>* pEntries);
// Relative, without "..", drive names ("C:"), or an empty name.
bool QV_ZipEntryNameIsSafe(const std::string& name);
// The one check every unpacking of an outside archive makes of an entry: a safe
// name and no symbolic link.
bool QV_ZipEntryMayBeUnpacked(const QV_ZipEntry& entry);
// Whether the listing keeps the caps: at most kQV_ZipMaxEntries entries whose
// stated sizes add up to at most maxBytes.
bool QV_ZipEntriesWithinLimits(const std::vector<QV_ZipEntry>& entries, uint64_t maxBytes = kQV_ZipMaxBytes);
// The parts of a safe name below the folder it is unpacked into: "/" and "\"
// both separate, empty and "." parts are dropped. False for an unsafe name;
// *pIsFolder tells a name that ends with a separator.
bool QV_SplitZipEntryName(const std::string& name, std::vector<std::string>* pParts, bool* pIsFolder);
// Writes every entry below root (folders made as needed). The bytes actually
// unpacked count against maxBytes, whatever the directory said. Before each entry
// and after each chunk `progress` gets the bytes written so far and answers false
// to stop. False when
// an entry is unsafe, unreadable or over the cap, or when stopped.
bool QV_UnzipInto(const CQV_Path& path, const std::string& root, uint64_t maxBytes,
                  const std::function<bool(uint64_t written)>& progress);
