#pragma once
// The scroll view around the mat control. Least the workspace needs until the
// real view replaces it: it is bound to the workspace and can be moved.

#include <cstdint>

#include "app/ui/CQV_MivoWorkspaceWindow.h"

class CQV_MivoControlMatScrollView : public CQV_MivoWorkspacePart {
public:
    using CQV_MivoWorkspacePart::CQV_MivoWorkspacePart;

    // Moves the view's left edge by dx pixels and changes its width by dw.
    virtual void OffsetFrame(int64_t dx, int64_t dw) { m_nLeft += dx, m_nWidth += dw; }

    int64_t m_nLeft = 0;
    int64_t m_nWidth = 0;
};
