/*
 * Keeps a list of paths, newest first, and mirrors its front part in a menu. The list may hold
 * more entries than its maximum, which limits what is searched for repeats, saved, loaded and
 * shown. Rebuild gives the shown items consecutive command ids and notes how many there are;
 * command lookups rely on both, so a change to the list needs a rebuild before commands are looked
 * up again.
 */
#include "app/ui/host/CQV_RecentMenu.h"

#include <algorithm>
#include <string>

#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Prefs.h"

// Also puts the maximum back to 10, which is why Assign sets it again afterwards.
void CQV_RecentMenuData::Clear()
{
    m_Entries.clear();
    m_nMaximum = 10;
}

bool CQV_RecentMenuData::AddFile(const CQV_Path& path)
{
    // Copied first, because path may be an entry of this very list and the erase below would
    // destroy it.
    const std::string text = path.GetPathString();
    const size_t shown = std::min<uint64_t>(m_nMaximum, m_Entries.size());
    // Exact comparison: paths that differ only in letter case are different files here.
    for (size_t i = 0; i < shown; ++i) {
        if (m_Entries[i]->GetPathString() == text) {
            m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    m_Entries.insert(m_Entries.begin(), std::make_unique<CQV_Path>(text));
    return true;
}

void CQV_RecentMenuData::Assign(const CQV_RecentMenuData& other)
{
    // Assigning a list to itself must stop here, as Clear would empty the source before it is
    // read.
    if (&other == this)
        return;
    Clear();
    m_nMaximum = other.m_nMaximum;
    // Oldest first: AddFile puts each at the front, so the copy keeps the order.
    for (auto it = other.m_Entries.rbegin(); it != other.m_Entries.rend(); ++it)
        AddFile(**it);
}

void CQV_RecentMenuData::RemoveMissing()
{
    m_Entries.erase(std::remove_if(m_Entries.begin(), m_Entries.end(),
                                   [](const std::unique_ptr<CQV_Path>& p) { return !p->FileExists(); }),
                    m_Entries.end());
}

// The list keeps ownership; the pointer dies when its entry is erased, which AddFile does even
// when it only moves a path to the front.
CQV_Path* CQV_RecentMenuData::GetAt(int64_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_Entries.size())
        return nullptr;
    return m_Entries[static_cast<size_t>(index)].get();
}

bool CQV_RecentMenuData::Save(QV_PREFS* prefs, const char* pName) const
{
    const std::string name = pName ? pName : "";
    QV_PrefsSetLong(prefs, (name + "_max").c_str(), static_cast<long>(m_nMaximum));
    const size_t count = m_Entries.size();
    const size_t n = std::min<uint64_t>(count, m_nMaximum);
    // The oldest shown entry first, so that loading (which adds at the front) keeps the order.
    for (size_t i = 1; i <= n; ++i) {
        // With three entries, key 1 gets m_Entries[2] and key 3 gets m_Entries[0].
        const std::string key = name + "_" + std::to_string(i);
        QV_PrefsSetString(prefs, key.c_str(), m_Entries[n - i]->GetPathString().c_str());
    }
    return true;
}

bool CQV_RecentMenuData::Load(QV_PREFS* prefs, const char* pName)
{
    const std::string name = pName ? pName : "";
    m_nMaximum = 10;
    for (uint64_t i = 1; i <= m_nMaximum; ++i) {
        CQV_String text;
        const std::string key = name + "_" + std::to_string(i);
        // Keys are numbered without gaps, so the first missing one ends the loading; a file that
        // no longer exists is merely skipped.
        if (!QV_PrefsGetString(prefs, key.c_str(), text))
            break;
        CQV_Path path(text.GetString());
        if (path.FileExists())
            AddFile(path);
    }
    return true;
}

void CQV_RecentMenu::Attach(CQV_Menu* pParent, int64_t position, uint64_t firstCommand)
{
    m_nFirstCommand = firstCommand;
    if (pParent)
        pParent->GetSubMenu(position, &m_Menu);
}

void CQV_RecentMenu::AddFile(const CQV_Path& path, bool bRebuild)
{
    m_List.AddFile(path);
    if (bRebuild)
        Rebuild();
}

void CQV_RecentMenu::Rebuild()
{
    m_Menu.RemoveAllMenuItems();
    const uint64_t n = std::min<uint64_t>(m_List.GetMaximum(), m_List.GetCount());
    // The file's name, its folder in the tool tip.
    for (uint64_t i = 0; i < n; ++i) {
        const CQV_Path* path = m_List.GetAt(static_cast<int64_t>(i));
        const std::string full = path->GetPathString();
        const size_t slash = full.find_last_of('/');
        const std::string name = slash == std::string::npos ? full : full.substr(slash + 1);
        m_Menu.AppendMenuText(m_nFirstCommand + i, name.c_str(), 0, 0, 0, false);
        m_Menu.SetItemToolTip(full.c_str(), m_nFirstCommand + i, false);
    }
    // GetPathForCommand and RunClearCommand judge by this count, not by the list.
    m_nShown = n;
    if (n > 0) {
        m_Menu.AppendSeparator();
        m_Menu.AppendMenuText(GetClearCommand(), CQV_String(kRecentClearText).GetString(), 0, 0, 0, false);
    }
}

void CQV_RecentMenu::SetMaximum(uint64_t value, bool bRebuild)
{
    m_List.SetMaximum(value);
    if (bRebuild)
        Rebuild();
}

bool CQV_RecentMenu::RunClearCommand(uint64_t command)
{
    // With no items shown there is no clear item either, so its id is refused.
    if (command != GetClearCommand() || m_nShown == 0)
        return false;
    m_List.Clear();
    Rebuild();
    return true;
}

CQV_Path* CQV_RecentMenu::GetPathForCommand(uint64_t command) const
{
    // From a first id of 5000 with three items shown, 5002 gives index 2 and 5003 gives null.
    if (command < m_nFirstCommand || command >= m_nFirstCommand + m_nShown)
        return nullptr;
    return m_List.GetAt(static_cast<int64_t>(command - m_nFirstCommand));
}
