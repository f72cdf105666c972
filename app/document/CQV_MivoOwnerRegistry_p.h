#pragma once
// Process-wide set of lists kept one per owner (a window or document): pen sets and
// custom strokes are both looked up by the key of whoever created them.

#include <algorithm>
#include <cstdint>
#include <vector>

template <typename List>
class CQV_MivoOwnerRegistry {
public:
    // Null when the owner already has a list.
    List* Create(const void* ownerKey)
    {
        if (Find(ownerKey))
            return nullptr;
        auto* list = new List(ownerKey);
        m_Lists.push_back(list);
        return list;
    }

    List* Find(const void* ownerKey) const
    {
        for (List* l : m_Lists)
            if (l->m_OwnerKey == ownerKey)
                return l;
        return nullptr;
    }

    bool Delete(const void* ownerKey)
    {
        auto it = std::find_if(m_Lists.begin(), m_Lists.end(),
                               [ownerKey](const List* l) { return l->m_OwnerKey == ownerKey; });
        if (it == m_Lists.end())
            return false;
        delete *it;
        m_Lists.erase(it);
        return true;
    }

    void DeleteAll()
    {
        for (List* l : m_Lists)
            delete l;
        m_Lists.clear();
    }

private:
    std::vector<List*> m_Lists;
};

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
