#pragma once
// The window parts around the mat: the footer with its tool pages, the quick bar,
// the status bar, the project bar, the welcome window, the
// transparent background, the header and the menu bar view. The least the
// workspace needs: each is constructed with the workspace; the footer keeps the
// tool page it shows. Their views are the platform layer's.

#include <cstdint>
#include <string>

#include "app/ui/CQV_MivoControlProjectBar.h"
#include "app/ui/CQV_MivoQuickbarUI.h"
#include "app/ui/CQV_MivoStatusBarUI.h"
#include "app/ui/CQV_MivoToolsPanel.h"
#include "app/ui/CQV_MivoWelcomeUI.h"
#include "app/ui/CQV_MivoWorkspaceWindow.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_ControlButton.h"

class CQV_MivoSelection;

class CQV_MivoFooterUI4 : public CQV_MivoWorkspacePart {
public:
    using CQV_MivoWorkspacePart::CQV_MivoWorkspacePart;
    // Shows the footer page of a tool (0 none, 1 arrow, 2 node, 4 zoom) with the
    // value the mat answered for the tool.
    virtual void SetPage(int64_t page, int64_t value)
    {
        m_nPage = page;
        m_nPageValue = value;
    }

    // Opens the footer section of a tool with the two values the mat answered.
    virtual void ShowSection(int64_t section, int64_t value1, int64_t value2)
    {
        m_nSection = section;
        m_SectionValues[0] = value1;
        m_SectionValues[1] = value2;
    }

    // The open section takes its values from the page selection again (the text tools'
    // release); the footer panel shows them, this part counts the requests.
    virtual void RefreshSection(const CQV_MivoSelection* selection)
    {
        (void)selection;
        ++m_nSectionRefreshes;
    }

    int64_t m_nPage = 0;
    int64_t m_nPageValue = 0;
    int64_t m_nSection = 0;
    int64_t m_SectionValues[2] = {0, 0};
    int64_t m_nSectionRefreshes = 0;
};

class CQV_MivoTransparentBgUI : public CQV_MivoWorkspacePart {
public:
    using CQV_MivoWorkspacePart::CQV_MivoWorkspacePart;
};

class CQV_MivoHeaderUI : public CQV_MivoWorkspacePart {
public:
    using CQV_MivoWorkspacePart::CQV_MivoWorkspacePart;
};

class CQV_MivoMenubarUI : public CQV_MivoWorkspacePart {
public:
    using CQV_MivoWorkspacePart::CQV_MivoWorkspacePart;
};
