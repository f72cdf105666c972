#pragma once
// A window's toolbar. Least the workspace needs until the real toolbar
// replaces it: shown or hidden.

class CQV_ControlToolbar {
public:
    CQV_ControlToolbar() = default;
    CQV_ControlToolbar(const CQV_ControlToolbar&) = delete;
    CQV_ControlToolbar& operator=(const CQV_ControlToolbar&) = delete;
    virtual ~CQV_ControlToolbar() = default;

    virtual void Show(bool show) { m_bShown = show; }
    bool IsShown() const { return m_bShown; }

    bool m_bShown = false;
};
