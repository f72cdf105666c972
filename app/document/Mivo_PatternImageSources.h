#pragma once
// The process-wide map of the pattern-image store files in use, so that saving a
// document knows which store files it references. Keyed by the store file's name
// without extension; each entry counts its uses.

#include <map>
#include <string>

#include "app/document/CQV_MivoPatternFill.h"

struct QV_PATTERN_IMAGE_SOURCE {
    CQV_Path storeFile;
    CQV_Path thumbnail;
    int uses = 0;
};

inline std::map<std::string, QV_PATTERN_IMAGE_SOURCE>& Mivo_PatternImageSources()
{
    static std::map<std::string, QV_PATTERN_IMAGE_SOURCE> map;
    return map;
}

inline void Mivo_AddPatternImageSource(const CQV_MivoPatternFill* record)
{
    if (!record || record->m_StoreFile.GetPathString().empty() || !record->m_StoreFile.FileExists())
        return;
    QV_PATTERN_IMAGE_SOURCE& entry = Mivo_PatternImageSources()[record->m_StoreFile.GetFilenameString(true)];
    if (entry.uses == 0) {
        entry.storeFile = record->m_StoreFile;
        entry.thumbnail = record->m_Thumbnail;
    }
    ++entry.uses;
}

inline void Mivo_RemovePatternImageSource(const CQV_MivoPatternFill* record)
{
    if (!record || record->m_StoreFile.GetPathString().empty())
        return;
    auto& map = Mivo_PatternImageSources();
    auto it = map.find(record->m_StoreFile.GetFilenameString(true));
    if (it == map.end())
        return;
    if (--it->second.uses <= 0)
        map.erase(it);
}
