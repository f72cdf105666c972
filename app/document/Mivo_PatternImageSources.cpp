/*
 * Counts the pattern fills that use each image file and deletes a file from the image store once
 * its last fill lets go. Registering and releasing meet in one shared map, keyed by canonical path
 * and guarded by one lock. A fill has to be released under the same store file it was registered
 * with, or the count is not found.
 */
#include "app/document/Mivo_PatternImageSources.h"

#include <filesystem>
#include <system_error>

namespace {

std::string Canonical(const std::string& path)
{
    // The error code overload keeps a failing lookup from throwing; the path then serves as it was
    // given.
    std::error_code ec;
    const std::filesystem::path made = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : made.string();
}

// Whether the file lies inside the program's image store.
bool InStore(const CQV_Path& file)
{
    CQV_Path store;
    if (file.GetPathString().empty() || !CQV_MivoPatternFill::GetStoreFolder(store))
        return false;
    // The slash stops a sibling such as "/a/store2/x.png" from matching the store "/a/store".
    const std::string folder = Canonical(store.GetPathString()) + "/";
    const std::string path = Canonical(file.GetPathString());
    return path.compare(0, folder.size(), folder) == 0 && path.size() > folder.size();
}

}  // namespace

std::string Mivo_PatternImageKey(const CQV_Path& image) { return Canonical(image.GetPathString()); }

std::map<std::string, QV_PATTERN_IMAGE_SOURCE>& Mivo_PatternImageSources()
{
    // Never destroyed: fills held by objects that outlive main still release their image.
    static auto* map = new std::map<std::string, QV_PATTERN_IMAGE_SOURCE>;
    return *map;
}

std::mutex& Mivo_PatternImageLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

void Mivo_RegisterPatternImage(const CQV_MivoPatternFill* fill)
{
    if (!fill || fill->m_StoreFile.GetPathString().empty() || !fill->m_StoreFile.FileExists())
        return;
    std::lock_guard<std::mutex> guard(Mivo_PatternImageLock());
    // A key seen for the first time gets an entry with zero uses, which the next test fills in.
    QV_PATTERN_IMAGE_SOURCE& entry = Mivo_PatternImageSources()[Mivo_PatternImageKey(fill->m_StoreFile)];
    if (entry.uses == 0) {
        entry.storeFile = fill->m_StoreFile;
        entry.thumbnail = fill->m_Thumbnail;
    }
    ++entry.uses;
}

void Mivo_ReleasePatternImage(const CQV_MivoPatternFill* fill)
{
    if (!fill || fill->m_StoreFile.GetPathString().empty())
        return;
    std::lock_guard<std::mutex> guard(Mivo_PatternImageLock());
    auto& map = Mivo_PatternImageSources();
    auto it = map.find(Mivo_PatternImageKey(fill->m_StoreFile));
    if (it == map.end())
        return;
    if (--it->second.uses > 0)
        return;
    for (const CQV_Path* file : {&it->second.storeFile, &it->second.thumbnail}) {
        if (InStore(*file)) {
            std::error_code ec;
            // A failed removal is ignored, and the entry goes all the same.
            std::filesystem::remove(file->GetPathString(), ec);
        }
    }
    map.erase(it);
}
