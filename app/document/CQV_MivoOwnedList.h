#pragma once
// An ordered list of owned entries: the mat-size and fill-pattern lists keep theirs so.

#include <algorithm>
#include <cstdint>
#include <vector>

// An ordered list of owned entries, as the registered lists keep them.
template <typename T>
class CQV_MivoOwnedList {
public:
    std::vector<T*> m_Entries;

    CQV_MivoOwnedList() = default;
    ~CQV_MivoOwnedList() { Clear(); }
    CQV_MivoOwnedList(const CQV_MivoOwnedList&) = delete;
    CQV_MivoOwnedList& operator=(const CQV_MivoOwnedList&) = delete;

    // Takes ownership; false for null.
    bool Add(T* entry)
    {
        if (!entry)
            return false;
        m_Entries.push_back(entry);
        return true;
    }
    // Deletes the entry; false when it is not in the list.
    bool Remove(T* entry)
    {
        auto it = std::find(m_Entries.begin(), m_Entries.end(), entry);
        if (it == m_Entries.end())
            return false;
        m_Entries.erase(it);
        delete entry;
        return true;
    }
    bool Clear()
    {
        for (T* e : m_Entries)
            delete e;
        m_Entries.clear();
        return true;
    }
    T* GetAt(int64_t index) const
    {
        return index >= 0 && index < GetCount() ? m_Entries[static_cast<size_t>(index)] : nullptr;
    }
    int64_t IndexOf(const T* entry) const
    {
        auto it = std::find(m_Entries.begin(), m_Entries.end(), entry);
        return it == m_Entries.end() ? -1 : static_cast<int64_t>(it - m_Entries.begin());
    }
    int64_t GetCount() const { return static_cast<int64_t>(m_Entries.size()); }
};
