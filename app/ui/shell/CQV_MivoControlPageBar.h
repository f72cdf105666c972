#pragma once
// The page thumbnails under the mat. Least the workspace needs until the real
// page bar replaces it: its refresh and its page pop-up menu.

#include <cstdint>

#include "toolkit/ui/CQV_Menu.h"

class CQV_MivoControlPageBar {
public:
    CQV_MivoControlPageBar() = default;
    CQV_MivoControlPageBar(const CQV_MivoControlPageBar&) = delete;
    CQV_MivoControlPageBar& operator=(const CQV_MivoControlPageBar&) = delete;
    virtual ~CQV_MivoControlPageBar() = default;

    virtual void Refresh() { ++m_nRefreshCount; }
    CQV_Menu* GetMenu() { return &m_Menu; }

    CQV_Menu m_Menu;
    int64_t m_nRefreshCount = 0;
};
