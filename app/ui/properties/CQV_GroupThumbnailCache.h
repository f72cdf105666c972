#pragma once
// The layer rows whose thumbnails the layers panel has drawn, each with a used
// flag. After each repaint the thumbnails of rows not drawn are released, all but
// ten of them, so that scrolling back to recent rows finds them still rendered.
// The objects are not owned; each keeps its own thumbnail.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>

class CQV_MivoObject;

class CQV_GroupThumbnailCache {
public:
    CQV_GroupThumbnailCache() = default;

    int Clear()
    {
        m_Groups.clear();
        return 0;
    }
    void ResetUsedFlags();
    // Null is ignored.
    void NoteDrawn(CQV_MivoObject* pGroup);
    // Beyond the capacity, the unused groups with the lowest addresses lose their
    // thumbnails and their entries.
    void ReleaseUnused();
    // Forgets (without touching) every group not in the set: a row that left the list
    // may be gone with its object.
    void KeepOnly(const std::set<const CQV_MivoObject*>& live);

    bool Holds(const CQV_MivoObject* pGroup) const { return m_Groups.count(const_cast<CQV_MivoObject*>(pGroup)) != 0; }
    size_t GetCount() const { return m_Groups.size(); }
    int64_t GetCapacity() const { return m_nCapacity; }

private:
    std::map<CQV_MivoObject*, int64_t> m_Groups;  // ordered by address
    int64_t m_nCapacity = 10;
};
