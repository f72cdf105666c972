#pragma once
// A growable array of pointers that owns nothing it points to: the path-detail
// dialog and the path utilities collect borrowed objects in it.

#include <cstddef>
#include <vector>

class CQV_PtrArray {
public:
    CQV_PtrArray() { Init(); }

    void Init() { std::vector<void*>().swap(m_Items); }
    // Null adds nothing and answers false.
    bool Add(void* p)
    {
        if (!p)
            return false;
        m_Items.push_back(p);
        return true;
    }
    // Null for a negative index or one past the end.
    void* GetAt(long index) const
    {
        return index < 0 || size_t(index) >= m_Items.size() ? nullptr : m_Items[size_t(index)];
    }
    long GetCount() const { return long(m_Items.size()); }
    // Empties the array; the objects are not deleted.
    void Clear() { m_Items.clear(); }
    // Empties the array and frees its storage.
    void Destroy() { Init(); }
    size_t GetCapacity() const { return m_Items.capacity(); }

private:
    std::vector<void*> m_Items;
};
