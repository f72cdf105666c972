#pragma once
// The sections of the property side bar and the object that owns them. Each
// section is an embedded dialog whose view comes from the layout named after
// its controller; it shows docked in a group of the side bar or in its own
// window, refreshes itself from the current page's selection and turns each
// edit into one undo step.

#include <optional>

#include "app/document/CQV_MivoSelectionSummary.h"
#include <cstddef>
#include <cstdint>

#include "app/ui/properties/CQV_MivoControlLayers.h"
#include "app/ui/properties/CQV_MivoPropSideBarUI.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlToolTip.h"
#include "toolkit/ui/CQV_Dialog.h"
#include "toolkit/ui/CQV_Menu.h"

class CQV_MivoPropertiesHost;
class CQV_MivoPropertiesUI4;
class CQV_MivoData;
class CQV_MivoPage;
class CQV_MivoSelection;

// The sections as the workspace's floating-window state names them.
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

// A section's own window: a parent view that shows one group list.
class CQV_MivoPropertiesSectionWindow4 : public CQV_Dialog {
public:
    CQV_MivoPropertiesSectionWindow4(CQV_MivoPropertiesUI4* pOwner, CQV_MivoPropSideBarUI_EntryGroupList* pList);
    ~CQV_MivoPropertiesSectionWindow4() override;

    bool OnInitDialog() override;
    int OnSize(int64_t width, int64_t height) override;
    bool OnClose() override;
    virtual bool AttachSectionControls();
    virtual bool InitSectionControls() { return true; }
    virtual int64_t GetHeight() { return m_Height; }

    CQV_MivoPropertiesParentView* GetParentView() { return &m_ParentView; }
    CQV_MivoPropSideBarUI_EntryGroupList* GetList() const { return m_pList; }
    bool IsLoaded() const { return m_bLoaded; }
    int64_t GetLoadCount() const { return m_nLoads; }
    // Loads the window's layout once; later calls answer whether it was loaded.
    bool Load();

    int64_t m_Height = 0;
    bool m_bFlag = true;
    void* m_pPointer = nullptr;
    CQV_MivoPropertiesParentView m_ParentView;
    CQV_MivoPropertiesUI4* m_pOwner;
    CQV_ControlToolTip m_ToolTips;
    CQV_MivoPropSideBarUI_EntryGroupList* m_pList;
    bool m_bLoaded = false;
    int64_t m_nLoads = 0;
};

// A control of a section's view by code, with its tool tip (0: none).
struct MIVO_SECTION_CONTROL {
    char pCode[5];
    CQV_Control* pControl;
    unsigned long nToolTip;
};

class CQV_MivoPropertiesSectionUI4 : public CQV_Dialog {
public:
    CQV_MivoPropertiesSectionUI4(CQV_MivoPropertiesUI4* pOwner, const char* pController, int64_t height,
                                 int64_t windowList);
    ~CQV_MivoPropertiesSectionUI4() override;

    using CQV_Dialog::UpdateControls;
    virtual void UpdateControls() {}
    bool OnInitDialog() override;
    int OnCommand(uint64_t, int64_t*) override { return 0; }
    int OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control*) override { return 0; }

    virtual bool OnAttachView() { return true; }
    virtual bool OnDetachView(CQV_MivoPropSideBarUI_EntryGroup*) { return true; }
    virtual int64_t GetHeight() { return m_Height; }
    virtual void OnLayersChanged() {}
    virtual void OnUnitsChanged() {}
    virtual void OnCutterChanged() {}
    virtual bool AttachSectionControls() { return true; }
    virtual bool InitSectionControls() { return true; }

    // Binds the controls of the table and registers their tool tips; false when one is missing.
    bool AttachControls(const MIVO_SECTION_CONTROL* pTable, size_t count);
    // Loads the section's view from its layout (once); false when there is none.
    bool LoadSectionView();
    // The height becomes that of the loaded view, when there is one.
    void TakeHeightFromView();
    const char* GetControllerName() const { return m_pController; }
    CQV_MivoPropertiesSectionWindow4* GetWindow() const { return m_pWindow; }
    CQV_MivoPropertiesUI4* GetOwner() const { return m_pOwner; }
    CQV_MivoPropertiesHost* GetHost() const;
    // The current document, its current page and that page's selection (null when missing).
    CQV_MivoData* GetDocument() const;
    CQV_MivoPage* GetPage() const;
    CQV_MivoSelection* GetSelection() const;
    // What the selection shows, read once for the whole fill of the side bar (made here
    // outside a fill).
    const CQV_MivoSelectionSummary& GetSummary(CQV_MivoSelection& selection,
                                               std::optional<CQV_MivoSelectionSummary>& local) const;

    int64_t m_Height = 0;
    bool m_bFlag = true;
    CQV_Control* m_pStoredControl = nullptr;
    CQV_MivoPropertiesSectionWindow4* m_pWindow = nullptr;
    CQV_MivoPropertiesUI4* m_pOwner;
    CQV_ControlToolTip m_ToolTips;
    const char* m_pController;
    bool m_bViewLoaded = false;
};

class CQV_MivoPropertiesSectionUI4Appearance;

class CQV_MivoPropertiesSectionUI4Hints;

// Layers and Hints take their height from their layouts.
class CQV_MivoPropertiesSectionUI4Layers : public CQV_MivoPropertiesSectionUI4, public CQV_MivoLayersUI {
public:
    explicit CQV_MivoPropertiesSectionUI4Layers(CQV_MivoPropertiesUI4* pOwner);
    ~CQV_MivoPropertiesSectionUI4Layers() override;
    // The section's layout grows the list with it; the list then fits its rows.
    int OnSize(int64_t width, int64_t height) override;
    bool AttachSectionControls() override;
    bool InitSectionControls() override;
    int OnCommand(uint64_t code, int64_t* pParam) override;
    void OnLayersChanged() override;

    CQV_MivoControlLayersUI* GetLayersControl() override { return &m_LayerView; }
    void RefreshList() override;
    void UpdateScrollSize() override;
    // Enables the layers menu's items from the selection of this moment.
    void UpdateLayerMenu();
    // The menu button's menu is rebuilt just before it opens.
    void UpdateMivoMenuNSButtonMenu() { UpdateLayerMenu(); }
    using CQV_MivoLayersUI::UpdateLayerMenu;
    // The button that opens the layers menu (null without the workspace's kind or its view).
    CQV_Control* GetMenuButton() const { return m_LayerMenuButton; }
    const CQV_Menu& GetLayersMenu() const { return m_LayersMenu; }
    // The list's scroll position, in rows.
    int64_t GetFirstVisibleRow();
    // Rebuilds the rows, fixes the scroll range and position, and redraws the list.
    void UpdateListSize();
    // Binds the workspace's kind of menu button to the layout's 'bMnu', once.
    void AttachLayersMenuButton();

    CQV_MivoControlLayerHeader m_LayerHeader;
    CQV_ControlScrollView m_LayerScrollView;
    CQV_MivoControlLayers m_LayerView;
    CQV_Control* m_LayerMenuButton = nullptr; // owned
    // 'bLfl' and 'bLtr': their clicks reach OnCommand by code.
    CQV_ControlButton m_buttonAddLayerFolder;
    CQV_ControlButton m_buttonDeleteLayer;
    CQV_Menu m_LayersMenu;
};

// A section's table of command codes and their handlers: the handler of the code
// runs; false for a code the table lacks.
template <typename Section>
struct MIVO_SECTION_COMMAND {
    char pCode[5];
    void (Section::*pHandler)();
};
template <typename Section, size_t N>
bool Mivo_RunSectionCommand(Section* pSection, const MIVO_SECTION_COMMAND<Section> (&table)[N], uint64_t code)
{
    for (const auto& c : table)
        if (code == QV_FourCC(c.pCode)) {
            (pSection->*c.pHandler)();
            return true;
        }
    return false;
}

class CQV_MivoPropertiesSectionUI4PosSize;
class CQV_MivoPropertiesSectionUI4Text;
class CQVNS_MivoPropUI;

// The owner and the native object that loads the sections' views (null until
// the side bar is attached).
struct CQV_MivoPropUI_Impl {
    CQV_MivoPropertiesUI4* pOwner = nullptr;
    CQVNS_MivoPropUI* pPropUI = nullptr; // owned
};
class CQV_MivoPropertiesSectionUI4Document;
class CQV_MivoPropertiesSectionUI4Style;

class CQV_MivoPropertiesUI4 {
public:
    CQV_MivoPropertiesUI4(CQV_MivoPropertiesHost* pHost, CQV_MivoPropSideBarUI* pSideBar);
    CQV_MivoPropertiesUI4(const CQV_MivoPropertiesUI4&) = delete;
    CQV_MivoPropertiesUI4& operator=(const CQV_MivoPropertiesUI4&) = delete;
    virtual ~CQV_MivoPropertiesUI4();

    virtual void OnUnitsChanged();
    virtual void OnCutterChanged();
    virtual void UpdateAllSections();
    // The Document, Text, Appearance, Style and PosSize sections refill their controls.
    void RefreshSections() { UpdateAllSections(); }
    // How often the sections were filled (each fill reads the whole selection).
    uint64_t GetFillCount() const { return m_nFills; }
    virtual void ShowTextSection(bool show);
    void EnableAllSections(bool enable);

    // Loads each section's view and hands the sections to their entries; once.
    bool AttachToSideBar();
    bool IsAttached() const { return m_bAttached; }

    CQV_MivoPropertiesSectionUI4* GetSection(int64_t section) const;
    // Puts another section in the place of one (owned from now on), before the
    // bar is attached; false for an unknown place or a PosSize place.
    bool ReplaceSection(int64_t section, CQV_MivoPropertiesSectionUI4* pSection);
    CQV_MivoPropertiesSectionUI4PosSize* GetPosSize() const { return m_pPosSize; }
    CQV_MivoPropertiesSectionUI4* GetLayers() const { return m_pLayers; }
    // The hints section (null when another kind of section took its place).
    CQV_MivoPropertiesSectionUI4Hints* GetHints() const;
    // The floating window of a section, or null for an unknown section.
    CQV_Dialog* GetSectionWindow(int64_t section) const;
    CQV_MivoPropertiesHost* GetHost() const { return m_pHost; }
    CQV_MivoPropSideBarUI* GetSideBar() const { return m_pSideBar; }

    CQV_MivoPropUI_Impl* GetImpl() const { return m_pImpl; }

    // The colour state of the appearance section, handed to the pen-colour window.
    int64_t m_nAppearanceColourState = 0;

    CQV_MivoPropUI_Impl* m_pImpl = nullptr; // owned
    CQV_MivoPropertiesSectionUI4* m_pDocument = nullptr;
    CQV_MivoPropertiesSectionUI4* m_pText = nullptr;
    CQV_MivoPropertiesSectionUI4* m_pAppearance = nullptr;
    CQV_MivoPropertiesSectionUI4* m_pStyle = nullptr;
    CQV_MivoPropertiesSectionUI4PosSize* m_pPosSize = nullptr;
    CQV_MivoPropertiesSectionUI4* m_pHints = nullptr;
    CQV_MivoPropertiesSectionUI4* m_pLayers = nullptr;
    CQV_MivoPropertiesHost* m_pHost;
    CQV_MivoPropSideBarUI* m_pSideBar;
    bool m_bAttached = false;

    // During UpdateAllSections: the selection's summary, made by the first section asking.
    std::optional<CQV_MivoSelectionSummary>* m_pFillSummary = nullptr;

private:
    uint64_t m_nFills = 0;
};
