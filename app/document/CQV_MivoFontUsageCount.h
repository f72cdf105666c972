#pragma once
// How many uses of each font are registered, keyed by the font's name (byte order;
// letter case matters). A name stays in the map only while its count is at least 1.

#include <cstdint>
#include <map>
#include <string>

class CQV_MivoFontRef;

class CQV_MivoFontUsageCount {
public:
    CQV_MivoFontUsageCount() = default;

    // The font's new count; -1 for a null reference. A new name starts at 1 and marks
    // the map changed.
    long AddFont(const CQV_MivoFontRef* pFont);
    // The font's count left; -1 for a null reference or a name not counted. The last
    // use erases the name, marks the map changed and gives 0.
    long RemoveFont(const CQV_MivoFontRef* pFont);
    // Empties the map; marks it changed when it held a name.
    void Clear();
    // Adds the other map's counts name by name; the changed flag is left alone.
    void Merge(const CQV_MivoFontUsageCount* pOther);

    const std::map<std::string, int64_t>& GetCounts() const { return m_Counts; }
    int64_t GetCount(const std::string& name) const;
    bool IsChanged() const { return m_bChanged; }
    void SetChanged(bool changed) { m_bChanged = changed; }

private:
    std::map<std::string, int64_t> m_Counts;
    bool m_bChanged = false;
};
