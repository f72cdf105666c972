/*
 * Tracks drawn groups in a map. A repaint resets the flags, notes the groups it draws, then drops
 * the rest beyond the capacity; KeepOnly must run before ReleaseUnused, which calls into the
 * objects.
 */
#include "app/ui/properties/CQV_GroupThumbnailCache.h"

#include <vector>

#include "app/document/CQV_MivoObject.h"

void CQV_GroupThumbnailCache::ResetUsedFlags()
{
    for (auto& entry : m_Groups)
        entry.second = 0;
}

void CQV_GroupThumbnailCache::NoteDrawn(CQV_MivoObject* pGroup)
{
    if (pGroup)
        m_Groups[pGroup] = 1;
}

void CQV_GroupThumbnailCache::ReleaseUnused()
{
    std::vector<CQV_MivoObject*> unused;
    for (const auto& entry : m_Groups)
        if (entry.second == 0)
            unused.push_back(entry.first);
    if (int64_t(unused.size()) <= m_nCapacity)
        return;
    // With 13 unused groups and a capacity of 10, the first 3 in address order are released.
    const size_t release = unused.size() - size_t(m_nCapacity);
    for (size_t i = 0; i < release; ++i) {
        unused[i]->ReleaseThumbnail();
        m_Groups.erase(unused[i]);
    }
}

void CQV_GroupThumbnailCache::KeepOnly(const std::set<const CQV_MivoObject*>& live)
{
    for (auto it = m_Groups.begin(); it != m_Groups.end();)
        it = live.count(it->first) ? std::next(it) : m_Groups.erase(it);
}
