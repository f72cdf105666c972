#pragma once
// The properties panel family: the side bar that places the section panels, the
// split bar between the mat and the panel, the panel's parent view and the panel
// with its sections. The least the workspace needs: frames, the section list and
// the floating window of each section; the views are the platform layer's.

#include <cstdint>
#include <vector>

#include "app/ui/CQV_MivoWorkspaceWindow.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/ui/CQV_Dialog.h"

// The sections of the properties panel, each with a floating window.
enum QV_PROPERTIES_SECTION : int64_t {
    QV_PROPERTIES_DOCUMENT = 0,
    QV_PROPERTIES_POSITION_AND_SIZE,
    QV_PROPERTIES_APPEARANCE,
    QV_PROPERTIES_STYLE,
    QV_PROPERTIES_TEXT,
    QV_PROPERTIES_LAYERS,
    QV_PROPERTIES_HINTS,
    QV_PROPERTIES_SECTION_COUNT
};

class CQV_MivoPropSideBarUI : public CQV_MivoWorkspacePart {
public:
    using CQV_MivoWorkspacePart::CQV_MivoWorkspacePart;

    // Left, top, right, bottom in window coordinates.
    virtual CQV_Rect<long> GetFrame() const { return m_Frame; }
    virtual void SetFrame(const CQV_Rect<long>& frame) { m_Frame = frame; }
    std::vector<int64_t>* GetSectionList() { return &m_Sections; }
    // Brings the text section (or else the object sections) to the front.
    virtual void SwitchToTextSection(bool text) { m_bTextSection = text; }
    // Shows the current document's values again.
    virtual void Refresh() { ++m_nRefreshCount; }

    CQV_Rect<long> m_Frame;
    bool m_bTextSection = false;
    int64_t m_nRefreshCount = 0;
    // The sections in the order the side bar shows them.
    std::vector<int64_t> m_Sections;
};

class CQV_MivoControlPropertiesSplitBar : public CQV_MivoWorkspacePart {
public:
    using CQV_MivoWorkspacePart::CQV_MivoWorkspacePart;

    virtual CQV_Rect<long> GetFrame() const { return m_Frame; }
    virtual void SetFrame(const CQV_Rect<long>& frame) { m_Frame = frame; }

    CQV_Rect<long> m_Frame;
};

class CQV_MivoPropertiesParentView : public CQV_MivoWorkspacePart {
public:
    CQV_MivoPropertiesParentView(CQV_MivoWorkspaceUI* pWorkspace, std::vector<int64_t>* pSections)
        : CQV_MivoWorkspacePart(pWorkspace), m_pSections(pSections)
    {
    }

    // Left, top, right, bottom in window coordinates.
    virtual CQV_Rect<long> GetFrame() const { return m_Frame; }
    virtual void SetFrame(const CQV_Rect<long>& frame) { m_Frame = frame; }

    std::vector<int64_t>* m_pSections;
    CQV_Rect<long> m_Frame;
};

class CQV_MivoPropertiesUI4 : public CQV_MivoWorkspacePart {
public:
    using CQV_MivoWorkspacePart::CQV_MivoWorkspacePart;

    // The floating window of a section, or null for an unknown section.
    CQV_Dialog* GetSectionWindow(int64_t section)
    {
        if (section < 0 || section >= QV_PROPERTIES_SECTION_COUNT)
            return nullptr;
        return &m_SectionWindows[section];
    }
    // Rebuilds the panel's contents for the current selection.
    virtual void Refresh() { ++m_nRefreshCount; }
    // Builds the sections once the workspace's data is loaded.
    virtual bool Setup()
    {
        m_bSetUp = true;
        return true;
    }

    CQV_Dialog m_SectionWindows[QV_PROPERTIES_SECTION_COUNT];
    int64_t m_nRefreshCount = 0;
    bool m_bSetUp = false;
    // The colour state of the appearance section, handed to the pen-colour window.
    int64_t m_nAppearanceColourState = 0;
};
