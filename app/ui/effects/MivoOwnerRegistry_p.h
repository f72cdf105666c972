#pragma once
// A process-wide list of records, at most one per owner pointer, in creation order.

#include <memory>
#include <vector>

template <typename Record>
class MivoOwnerRegistry {
public:
    // Null when the owner already has a record.
    Record* Create(const void* owner)
    {
        if (Find(owner))
            return nullptr;
        m_Records.push_back(std::make_unique<Record>(owner));
        return m_Records.back().get();
    }
    Record* Find(const void* owner) const
    {
        for (const auto& record : m_Records)
            if (record->GetOwner() == owner)
                return record.get();
        return nullptr;
    }
    bool Remove(const void* owner)
    {
        for (auto it = m_Records.begin(); it != m_Records.end(); ++it)
            if ((*it)->GetOwner() == owner) {
                m_Records.erase(it);
                return true;
            }
        return false;
    }
    void Clear() { m_Records.clear(); }

private:
    std::vector<std::unique_ptr<Record>> m_Records;
};
