/*
 * Counts font uses by name, dropping an entry when its last use is removed, so adds and removes
 * must pair up.
 */
#include "app/document/CQV_MivoFontUsageCount.h"

#include "app/document/CQV_MivoFontRef.h"

namespace {

// Only m_Name matters: bold and plain references with one name share an entry, and a null name
// becomes the empty key.
std::string KeyOf(const CQV_MivoFontRef& font)
{
    const char* name = font.m_Name.GetString();
    return name ? std::string(name) : std::string();
}

}  // namespace

long CQV_MivoFontUsageCount::AddFont(const CQV_MivoFontRef* pFont)
{
    if (!pFont)
        return -1;
    auto [it, inserted] = m_Counts.emplace(KeyOf(*pFont), 1);
    if (inserted) {
        m_bChanged = true;
        return 1;
    }
    return long(++it->second);
}

long CQV_MivoFontUsageCount::RemoveFont(const CQV_MivoFontRef* pFont)
{
    if (!pFont)
        return -1;
    auto it = m_Counts.find(KeyOf(*pFont));
    if (it == m_Counts.end())
        return -1;
    // A count of 2 returns 1 and keeps the entry; a count of 1 falls through to the erase.
    if (it->second > 1)
        return long(--it->second);
    m_Counts.erase(it);
    m_bChanged = true;
    return 0;
}

void CQV_MivoFontUsageCount::Clear()
{
    if (!m_Counts.empty())
        m_bChanged = true;
    m_Counts.clear();
}

void CQV_MivoFontUsageCount::Merge(const CQV_MivoFontUsageCount* pOther)
{
    if (!pOther || pOther == this)
        return;
    // Shared names add up: 2 here and 3 there give 5.
    for (const auto& [name, count] : pOther->m_Counts)
        m_Counts[name] += count;
}

int64_t CQV_MivoFontUsageCount::GetCount(const std::string& name) const
{
    auto it = m_Counts.find(name);
    return it == m_Counts.end() ? 0 : it->second;
}
