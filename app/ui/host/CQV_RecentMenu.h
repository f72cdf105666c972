#pragma once
// The recently opened or saved projects: a plain list with a maximum that is
// shown and saved, and the menu that shows it.

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/ui/CQV_Menu.h"

struct QV_PREFS;

class CQV_RecentMenuData {
public:
    CQV_RecentMenuData() = default;
    CQV_RecentMenuData(const CQV_RecentMenuData&) = delete;
    CQV_RecentMenuData& operator=(const CQV_RecentMenuData&) = delete;

    void Clear();
    // Puts the path first; an equal entry among the shown ones moves instead of
    // being repeated. Always true.
    bool AddFile(const CQV_Path& path);
    void Assign(const CQV_RecentMenuData& other);
    void RemoveMissing();
    CQV_Path* GetAt(int64_t index) const;
    bool Save(QV_PREFS* prefs, const char* pName) const;
    bool Load(QV_PREFS* prefs, const char* pName);

    size_t GetCount() const { return m_Entries.size(); }
    uint64_t GetMaximum() const { return m_nMaximum; }
    void SetMaximum(uint64_t value) { m_nMaximum = value; }

private:
    std::vector<std::unique_ptr<CQV_Path>> m_Entries;
    uint64_t m_nMaximum = 10;
};

class CQV_RecentMenu {
public:
    CQV_RecentMenu() = default;

    void Attach(CQV_Menu* pParent, int64_t position, uint64_t firstCommand);
    void AddFile(const CQV_Path& path, bool bRebuild);
    void Rebuild();
    void SetList(const CQV_RecentMenuData& list) { m_List.Assign(list); }
    void CopyListTo(CQV_RecentMenuData& list) const { list.Assign(m_List); }
    void SetMaximum(uint64_t value, bool bRebuild);
    CQV_Path* GetPathForCommand(uint64_t command) const;
    // The menu's last item empties the list; true when the command was it.
    uint64_t GetClearCommand() const { return m_nFirstCommand + kRecentClearOffset; }
    bool RunClearCommand(uint64_t command);

    const CQV_RecentMenuData& GetList() const { return m_List; }
    CQV_Menu& GetMenu() { return m_Menu; }
    uint64_t GetFirstCommand() const { return m_nFirstCommand; }
    uint64_t GetShownCount() const { return m_nShown; }

private:
    static constexpr uint64_t kRecentClearOffset = 999;
    static constexpr unsigned long kRecentClearText = 10527;
    uint64_t m_nFirstCommand = 5000;
    CQV_RecentMenuData m_List;
    CQV_Menu m_Menu;
    // Items the last rebuild put into the menu (the menu may have no window behind it).
    uint64_t m_nShown = 0;
};
