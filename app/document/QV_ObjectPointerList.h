#pragma once
// The objects an edit command works on (the selection and their companions),
// collected before one undo action acts on them. The list never owns its objects.

#include <vector>

class CQV_MivoObject;

class QV_ObjectPointerList {
public:
    QV_ObjectPointerList() { Init(); }

    // Empty, with no storage.
    void Init() { std::vector<CQV_MivoObject*>().swap(m_Objects); }
    // Releases the storage; the objects stay.
    void Free() { Init(); }
    // Empty; the storage stays.
    void Clear() { m_Objects.clear(); }
    // Every object of the other list that is not null, in order.
    void Append(const QV_ObjectPointerList& other)
    {
        for (CQV_MivoObject* p : other.m_Objects)
            Push(p);
    }
    // A null object is ignored.
    void Push(CQV_MivoObject* pObject)
    {
        if (pObject)
            m_Objects.push_back(pObject);
    }
    // For lists filled from outside (null entries kept until appended elsewhere).
    void PushRaw(CQV_MivoObject* pObject) { m_Objects.push_back(pObject); }

    size_t GetCount() const { return m_Objects.size(); }
    CQV_MivoObject* GetAt(size_t i) const { return i < m_Objects.size() ? m_Objects[i] : nullptr; }
    size_t GetCapacity() const { return m_Objects.capacity(); }
    auto begin() const { return m_Objects.begin(); }
    auto end() const { return m_Objects.end(); }

private:
    std::vector<CQV_MivoObject*> m_Objects;
};
