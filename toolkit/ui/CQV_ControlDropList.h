#pragma once
// A drop-down list control as the settings and models fill it: titles with a data
// value each and one selected entry. Kept free of Qt so that non-UI code can fill it.

#include <cstdint>
#include <string>
#include <vector>

class CQV_ControlDropList {
public:
    virtual ~CQV_ControlDropList() = default;

    virtual void ResetContent()
    {
        m_Items.clear();
        m_nSelected = -1;
    }
    // The item count after the addition.
    virtual int64_t AddString(const char* title, int64_t data = 0)
    {
        m_Items.push_back({title ? title : "", data});
        return static_cast<int64_t>(m_Items.size());
    }
    virtual void SetCurSel(int64_t index) { m_nSelected = index >= 0 && index < GetCount() ? index : -1; }
    virtual int64_t GetCurSel(std::string* title = nullptr) const
    {
        if (title && m_nSelected >= 0)
            *title = m_Items[static_cast<size_t>(m_nSelected)].title;
        return m_nSelected;
    }
    int64_t GetCount() const { return static_cast<int64_t>(m_Items.size()); }
    const std::string& GetItemText(int64_t index) const { return m_Items.at(static_cast<size_t>(index)).title; }

private:
    struct Item {
        std::string title;
        int64_t data;
    };
    std::vector<Item> m_Items;
    int64_t m_nSelected = -1;
};
