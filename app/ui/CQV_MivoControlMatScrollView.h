#pragma once
// The scroll view around the mat control. Least the workspace needs until the
// real view replaces it: it is bound to the workspace and can be moved.

#include <cstdint>

class CQV_MivoWorkspaceUI;

class CQV_MivoControlMatScrollView {
public:
    explicit CQV_MivoControlMatScrollView(CQV_MivoWorkspaceUI* pWorkspace) : m_pWorkspace(pWorkspace) {}
    CQV_MivoControlMatScrollView(const CQV_MivoControlMatScrollView&) = delete;
    CQV_MivoControlMatScrollView& operator=(const CQV_MivoControlMatScrollView&) = delete;
    virtual ~CQV_MivoControlMatScrollView() = default;

    // Moves the view's left edge by dx pixels and changes its width by dw.
    virtual void OffsetFrame(int64_t dx, int64_t dw) { m_nLeft += dx, m_nWidth += dw; }

    CQV_MivoWorkspaceUI* m_pWorkspace = nullptr;
    int64_t m_nLeft = 0;
    int64_t m_nWidth = 0;
};
