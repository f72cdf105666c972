#pragma once
// Process-wide set of lists kept one per owner (a window or document): pen sets and
// custom strokes are both looked up by the key of whoever created them.

#include <algorithm>
#include <vector>

// Key names the member that holds the owner.
template <typename List, const void* List::*Key = &List::m_OwnerKey>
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
            if (l->*Key == ownerKey)
                return l;
        return nullptr;
    }

    bool Delete(const void* ownerKey)
    {
        auto it = std::find_if(m_Lists.begin(), m_Lists.end(),
                               [ownerKey](const List* l) { return l->*Key == ownerKey; });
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

// Entries of a shared list that objects point at (dash styles, stones) are never freed
// with the list: documents may outlive it (the workspace drops its lists before the
// last document closes), so they are kept for the rest of the process.
template <typename Entry>
void Mivo_KeepUntilExit(Entry* entry)
{
    static auto* kept = new std::vector<Entry*>();
    if (entry)
        kept->push_back(entry);
}
