#pragma once
// The menu button of the main window. Least the workspace needs until the real
// button replaces it: it can be moved with the right-hand panels.

#include <cstdint>

class CQV_MivoMenuButton {
public:
    CQV_MivoMenuButton() = default;
    CQV_MivoMenuButton(const CQV_MivoMenuButton&) = delete;
    CQV_MivoMenuButton& operator=(const CQV_MivoMenuButton&) = delete;
    virtual ~CQV_MivoMenuButton() = default;

    virtual void OffsetFrame(int64_t dx) { m_nLeft += dx; }

    int64_t m_nLeft = 0;
};
