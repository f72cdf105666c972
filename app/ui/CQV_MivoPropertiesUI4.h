#pragma once
// The properties panel family: the side bar that places the section panels, the
// split bar between the mat and the panel, the panel's parent view and the panel
// with its sections. The least the workspace needs: frames, the section list and
// the floating window of each section; the views are the platform layer's.

#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_Point.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoWorkspaceUI;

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

class CQV_MivoPropSideBarUI {
public:
    explicit CQV_MivoPropSideBarUI(CQV_MivoWorkspaceUI* pWorkspace) : m_pWorkspace(pWorkspace) {}
    CQV_MivoPropSideBarUI(const CQV_MivoPropSideBarUI&) = delete;
    CQV_MivoPropSideBarUI& operator=(const CQV_MivoPropSideBarUI&) = delete;
    virtual ~CQV_MivoPropSideBarUI() = default;

    // Left, top, right, bottom in window coordinates.
    virtual CQV_Rect<long> GetFrame() const { return m_Frame; }
    virtual void SetFrame(const CQV_Rect<long>& frame) { m_Frame = frame; }
    std::vector<int64_t>* GetSectionList() { return &m_Sections; }
    // Brings the text section (or else the object sections) to the front.
    virtual void SwitchToTextSection(bool text) { m_bTextSection = text; }

    CQV_MivoWorkspaceUI* m_pWorkspace;
    CQV_Rect<long> m_Frame;
    bool m_bTextSection = false;
    // The sections in the order the side bar shows them.
    std::vector<int64_t> m_Sections;
};

class CQV_MivoControlPropertiesSplitBar {
public:
    explicit CQV_MivoControlPropertiesSplitBar(CQV_MivoWorkspaceUI* pWorkspace) : m_pWorkspace(pWorkspace) {}
    CQV_MivoControlPropertiesSplitBar(const CQV_MivoControlPropertiesSplitBar&) = delete;
    CQV_MivoControlPropertiesSplitBar& operator=(const CQV_MivoControlPropertiesSplitBar&) = delete;
    virtual ~CQV_MivoControlPropertiesSplitBar() = default;

    virtual CQV_Rect<long> GetFrame() const { return m_Frame; }
    virtual void SetFrame(const CQV_Rect<long>& frame) { m_Frame = frame; }

    CQV_MivoWorkspaceUI* m_pWorkspace;
    CQV_Rect<long> m_Frame;
};

class CQV_MivoPropertiesParentView {
public:
    CQV_MivoPropertiesParentView(CQV_MivoWorkspaceUI* pWorkspace, std::vector<int64_t>* pSections)
        : m_pWorkspace(pWorkspace), m_pSections(pSections)
    {
    }
    CQV_MivoPropertiesParentView(const CQV_MivoPropertiesParentView&) = delete;
    CQV_MivoPropertiesParentView& operator=(const CQV_MivoPropertiesParentView&) = delete;
    virtual ~CQV_MivoPropertiesParentView() = default;

    CQV_MivoWorkspaceUI* m_pWorkspace;
    std::vector<int64_t>* m_pSections;
};

class CQV_MivoPropertiesUI4 {
public:
    explicit CQV_MivoPropertiesUI4(CQV_MivoWorkspaceUI* pWorkspace) : m_pWorkspace(pWorkspace) {}
    CQV_MivoPropertiesUI4(const CQV_MivoPropertiesUI4&) = delete;
    CQV_MivoPropertiesUI4& operator=(const CQV_MivoPropertiesUI4&) = delete;
    virtual ~CQV_MivoPropertiesUI4() = default;

    // The floating window of a section, or null for an unknown section.
    CQV_Dialog* GetSectionWindow(int64_t section)
    {
        if (section < 0 || section >= QV_PROPERTIES_SECTION_COUNT)
            return nullptr;
        return &m_SectionWindows[section];
    }
    // Rebuilds the panel's contents for the current selection.
    virtual void Refresh() { ++m_nRefreshCount; }

    CQV_MivoWorkspaceUI* m_pWorkspace;
    CQV_Dialog m_SectionWindows[QV_PROPERTIES_SECTION_COUNT];
    int64_t m_nRefreshCount = 0;
    // The colour state of the appearance section, handed to the pen-colour window.
    int64_t m_nAppearanceColourState = 0;
};
