/*
 * Builds the seven property sections, hands them to the entries of a side bar and refreshes them
 * from the current selection. One owner creates and deletes the sections, and each section owns a
 * section window that registers its view with a side bar list. Sections reach the document through
 * the owner's host on every call, so they follow a change of data or page. Another section can be
 * swapped in only before the owner is attached, because from then on the entries point at the
 * sections. The side bar must outlive the owner, whose destruction still touches its entries and
 * lists.
 */
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/properties/CQV_MivoPropertiesHost.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Appearance.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Document.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4PosSize.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Hints.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Style.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Text.h"
#include "app/ui/properties/CQVNS_MivoPropUI.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

constexpr const char* kSectionWindowController = "CQVNS_MivoPropSectionWindowController";
constexpr int64_t kSectionWindowNumber = 2233;

} // namespace

// ---- section windows

CQV_MivoPropertiesSectionWindow4::CQV_MivoPropertiesSectionWindow4(CQV_MivoPropertiesUI4* pOwner,
                                                                   CQV_MivoPropSideBarUI_EntryGroupList* pList)
    : m_pOwner(pOwner), m_pList(pList)
{
    m_ParentView.SetList(pList);
    if (pList)
        pList->m_pParentView = &m_ParentView;
}

// Clears the list's pointer only while it still names this view. When a replacement section is
// built before the old one is deleted, the newer window has already registered its own view with
// the same list, and that registration must survive this destructor.
CQV_MivoPropertiesSectionWindow4::~CQV_MivoPropertiesSectionWindow4()
{
    if (m_pList && m_pList->m_pParentView == &m_ParentView)
        m_pList->m_pParentView = nullptr;
}

bool CQV_MivoPropertiesSectionWindow4::Load()
{
    if (m_bLoaded)
        return true;
    // Counts attempts, not successes: a failed load leaves m_bLoaded false, so the next call tries
    // again. One failure followed by one success leaves 2 here.
    ++m_nLoads;
    m_bLoaded = LoadDialog(QV_GetAppInstance(), kSectionWindowController, nullptr, kSectionWindowNumber);
    return m_bLoaded;
}

bool CQV_MivoPropertiesSectionWindow4::OnInitDialog()
{
    AttachSectionControls();
    InitSectionControls();
    m_Height = GetHeight();
    return true;
}

bool CQV_MivoPropertiesSectionWindow4::AttachSectionControls()
{
    // Containers are created only once the parent view is attached, since they are placed in it;
    // if the attach fails the groups stay without one.
    const bool attached = AttachControl(QV_FourCC("vhPr"), &m_ParentView);
    // The group made before the view existed gets its container now.
    if (attached && m_pList)
        for (auto& group : m_pList->m_Groups)
            group->CreateContainer();
    return attached;
}

int CQV_MivoPropertiesSectionWindow4::OnSize(int64_t width, int64_t height)
{
    m_ParentView.MoveWindow(QV_RECT(0, 0, width, height));
    // The last group takes all the room below its top edge: with a window height of 500 and a top
    // of 120 it becomes 380 high. The groups above it keep their heights.
    if (CQV_MivoPropSideBarUI_EntryGroup* last = m_pList ? m_pList->GetLastGroup() : nullptr)
        last->SetHeight(height - last->m_Top, true);
    m_ParentView.Redraw();
    return 0;
}

// Closing only hides the window. It stays loaded, so a later Load() returns at once and the
// controls keep their state. The first entry of the last group is deselected and the side bar
// repainted, so that it no longer shows as selected.
bool CQV_MivoPropertiesSectionWindow4::OnClose()
{
    if (CQV_MivoPropSideBarUI_EntryGroup* last = m_pList ? m_pList->GetLastGroup() : nullptr)
        if (CQV_MivoPropSideBarUI_Entry* first = last->GetFirstEntry())
            first->SetSelected(false);
    if (m_pList && m_pList->m_pSideBar)
        m_pList->m_pSideBar->Repaint();
    HideWindow();
    return true;
}

// ---- the section base

CQV_MivoPropertiesSectionUI4::CQV_MivoPropertiesSectionUI4(CQV_MivoPropertiesUI4* pOwner, const char* pController,
                                                           int64_t height, int64_t windowList)
    : m_pOwner(pOwner), m_pController(pController)
{
    // Runs while the owner is still being constructed, so only what the owner sets in its
    // initializer list can be used here. Without an owner or side bar the window is made with no
    // list, which its methods allow for.
    CQV_MivoPropSideBarUI* sideBar = pOwner ? pOwner->GetSideBar() : nullptr;
    m_pWindow = new CQV_MivoPropertiesSectionWindow4(pOwner, sideBar ? sideBar->GetList(windowList) : nullptr);
    // A section shows as a view, never as a window of its own.
    SetDialogImpl(QV_NewPropSectionBridge(this, pController));
    // A provisional height, replaced by the measured one in OnInitDialog().
    m_Height = height;
}

CQV_MivoPropertiesSectionUI4::~CQV_MivoPropertiesSectionUI4()
{
    delete m_pWindow;
}

// The order matters: attaching collects the tool tips and connects the controls that
// initialisation then fills, and the tips are applied once all of them are known.
bool CQV_MivoPropertiesSectionUI4::OnInitDialog()
{
    AttachSectionControls();
    InitSectionControls();
    m_Height = GetHeight();
    m_ToolTips.Apply();
    return true;
}

bool CQV_MivoPropertiesSectionUI4::AttachControls(const MIVO_SECTION_CONTROL* pTable, size_t count)
{
    bool all = true;
    for (size_t i = 0; i < count; ++i) {
        // The attach call stands before "&& all" so that it runs for every row. The other way
        // round, the first failure would short-circuit the rest and leave later controls
        // unattached.
        all = AttachControl(QV_FourCC(pTable[i].pCode), pTable[i].pControl) && all;
        if (pTable[i].nToolTip)
            m_ToolTips.AddTool(pTable[i].pControl, pTable[i].nToolTip);
    }
    return all;
}

bool CQV_MivoPropertiesSectionUI4::LoadSectionView()
{
    if (m_bViewLoaded)
        return true;
    // The flag is set only by a successful load, so a failure, or a call made before the dialog
    // implementation exists, can be retried.
    m_bViewLoaded = m_pImpl && m_pImpl->LoadView(m_pController);
    return m_bViewLoaded;
}

CQV_MivoPropertiesHost* CQV_MivoPropertiesSectionUI4::GetHost() const
{
    return m_pOwner ? m_pOwner->GetHost() : nullptr;
}

CQV_MivoData* CQV_MivoPropertiesSectionUI4::GetDocument() const
{
    CQV_MivoPropertiesHost* host = GetHost();
    return host ? host->GetCurrentData() : nullptr;
}

CQV_MivoPage* CQV_MivoPropertiesSectionUI4::GetPage() const
{
    CQV_MivoData* document = GetDocument();
    return document ? document->GetCurrentPage() : nullptr;
}

// Null as soon as the owner, host, document or page is missing. The result points into the page,
// so it must not be kept beyond the page's life.
CQV_MivoSelection* CQV_MivoPropertiesSectionUI4::GetSelection() const
{
    CQV_MivoPage* page = GetPage();
    return page ? &page->m_Selection : nullptr;
}

// Returns the summary shared by the running fill if there is one and it matches this selection;
// the first section to ask creates it. Outside a fill, or for another selection, the summary is
// built in the caller's local. The reference points into one of these two, so use it before the
// local goes out of scope and before the fill ends.
const CQV_MivoSelectionSummary& CQV_MivoPropertiesSectionUI4::GetSummary(
    CQV_MivoSelection& selection, std::optional<CQV_MivoSelectionSummary>& local) const
{
    std::optional<CQV_MivoSelectionSummary>* shared = m_pOwner ? m_pOwner->m_pFillSummary : nullptr;
    if (shared && (!*shared || (*shared)->IsFor(selection))) {
        if (!*shared)
            shared->emplace(selection);
        return **shared;
    }
    local.emplace(selection);
    return *local;
}

void CQV_MivoPropertiesSectionUI4::TakeHeightFromView()
{
    int64_t width = 0, height = 0;
    QV_GetDialogViewSize(this, &width, &height);
    // A view that reports no height leaves the earlier value in place.
    if (height > 0)
        m_Height = height;
}

bool CQV_MivoPropertiesSectionUI4Layers::AttachSectionControls()
{
    TakeHeightFromView();
    // Without the list's view the section still answers its commands.
    AttachControl(QV_FourCC("uLhr"), &m_LayerHeader);
    AttachControl(QV_FourCC("uLys"), &m_LayerScrollView);
    AttachControl(QV_FourCC("uLyv"), &m_LayerView);
    if (AttachControl(QV_FourCC("bLfl"), &m_buttonAddLayerFolder))
        m_ToolTips.AddTool(&m_buttonAddLayerFolder, 2173);
    if (AttachControl(QV_FourCC("bLtr"), &m_buttonDeleteLayer))
        m_ToolTips.AddTool(&m_buttonDeleteLayer, 2174);
    AttachLayersMenuButton();
    return true;
}

// Needs a non-null owner, unlike the base class, because the host is fetched from it for the layer
// list and view.
CQV_MivoPropertiesSectionUI4Layers::CQV_MivoPropertiesSectionUI4Layers(CQV_MivoPropertiesUI4* pOwner)
    : CQV_MivoPropertiesSectionUI4(pOwner, "CQVNS_MivoPropLayersViewController", 100, 6),
      CQV_MivoLayersUI(pOwner->GetHost()),
      m_LayerView(pOwner->GetHost())
{
    m_LayerView.AttachToScrollView(&m_LayerScrollView);
    m_LayerScrollView.SetSteps(1, m_LayerView.GetRowHeight());
    // The hook carries the section as a plain void pointer. With two base classes the cast back
    // must name exactly the type that was passed in, or the address could be wrong.
    m_LayerView.SetRowsChangedHook([](void* section) { static_cast<CQV_MivoPropertiesSectionUI4Layers*>(section)->UpdateScrollSize(); },
                              this);
}

int CQV_MivoPropertiesSectionUI4Layers::OnCommand(uint64_t code, int64_t*)
{
    return OnLayersCommand(code);
}

void CQV_MivoPropertiesSectionUI4Layers::OnLayersChanged()
{
    UpdateScrollSize();
    m_LayerView.ClearOverlay();
}

void CQV_MivoPropertiesSectionUI4Layers::RefreshList()
{
    UpdateScrollSize();
    m_LayerView.ClearOverlay();
}

void CQV_MivoPropertiesSectionUI4Layers::UpdateScrollSize()
{
    UpdateListSize();
}

// ---- the owner

CQV_MivoPropertiesUI4::CQV_MivoPropertiesUI4(CQV_MivoPropertiesHost* pHost, CQV_MivoPropSideBarUI* pSideBar)
    : m_pHost(pHost), m_pSideBar(pSideBar)
{
    // The sections come last: their constructors call back into this object for the host and side
    // bar, which are already set.
    m_pImpl = new CQV_MivoPropUI_Impl;
    m_pImpl->pOwner = this;
    m_pDocument = new CQV_MivoPropertiesSectionUI4Document(this);
    m_pText = new CQV_MivoPropertiesSectionUI4Text(this);
    m_pAppearance = new CQV_MivoPropertiesSectionUI4Appearance(this);
    m_pStyle = new CQV_MivoPropertiesSectionUI4Style(this);
    m_pPosSize = new CQV_MivoPropertiesSectionUI4PosSize(this);
    m_pHints = new CQV_MivoPropertiesSectionUI4Hints(this);
    m_pLayers = new CQV_MivoPropertiesSectionUI4Layers(this);
}

CQV_MivoPropertiesUI4::~CQV_MivoPropertiesUI4()
{
    // The entries forget the sections before they go.
    if (m_pSideBar)
        for (int32_t code = kMivoPropEntryDocument; code <= kMivoPropEntryHints; ++code)
            if (CQV_MivoPropSideBarUI_Entry* entry = m_pSideBar->GetEntry(code))
                entry->m_pSection = nullptr;
    // A braced list needs one element type. m_pPosSize is declared with its own class while the
    // others are base pointers, hence the cast here and in the loops below.
    for (CQV_MivoPropertiesSectionUI4* section :
         {m_pDocument, m_pText, m_pAppearance, m_pStyle, static_cast<CQV_MivoPropertiesSectionUI4*>(m_pPosSize),
          m_pHints, m_pLayers})
        delete section;
    delete m_pImpl->pPropUI;
    delete m_pImpl;
}

bool CQV_MivoPropertiesUI4::AttachToSideBar()
{
    if (m_bAttached)
        return true;
    if (!QV_CanMakePropViews())
        return false;
    // Set before the work, so later calls return true without repeating it, even if Init() failed.
    // It also closes ReplaceSection(). When property views can't be made the flag stays false and
    // a later call may try again.
    m_bAttached = true;
    QV_RegisterPropSideBarViews();
    m_pImpl->pPropUI = new CQVNS_MivoPropUI;
    m_pImpl->pPropUI->m_pCPPObj = this;
    const bool all = m_pImpl->pPropUI->Init();
    if (!m_pSideBar)
        return all;
    const struct {
        int32_t code;
        CQV_MivoPropertiesSectionUI4* section;
    } entries[] = {{kMivoPropEntryDocument, m_pDocument}, {kMivoPropEntryText, m_pText},
                   {kMivoPropEntryAppearance, m_pAppearance}, {kMivoPropEntryStyle, m_pStyle},
                   {kMivoPropEntryPosSize, m_pPosSize}, {kMivoPropEntryHints, m_pHints},
                   {kMivoPropEntryLayers, m_pLayers}};
    // The sections are handed over even if Init() failed; its result only affects the return
    // value. Every code in the table must have an entry in the side bar.
    for (const auto& e : entries)
        m_pSideBar->GetEntry(e.code)->SetSection(e.section);
    return all;
}

CQV_MivoPropertiesSectionUI4* CQV_MivoPropertiesUI4::GetSection(int64_t section) const
{
    switch (section) {
    case QV_PROPERTIES_DOCUMENT:
        return m_pDocument;
    case QV_PROPERTIES_POSITION_AND_SIZE:
        return m_pPosSize;
    case QV_PROPERTIES_APPEARANCE:
        return m_pAppearance;
    case QV_PROPERTIES_STYLE:
        return m_pStyle;
    case QV_PROPERTIES_TEXT:
        return m_pText;
    case QV_PROPERTIES_LAYERS:
        return m_pLayers;
    case QV_PROPERTIES_HINTS:
        return m_pHints;
    default:
        return nullptr;
    }
}

// Takes ownership of pSection only when it returns true; on false the caller still owns it.
// Position and size can't be replaced, since its pointer has the concrete type and falls to the
// default case.
bool CQV_MivoPropertiesUI4::ReplaceSection(int64_t section, CQV_MivoPropertiesSectionUI4* pSection)
{
    CQV_MivoPropertiesSectionUI4** place = nullptr;
    switch (section) {
    case QV_PROPERTIES_DOCUMENT:
        place = &m_pDocument;
        break;
    case QV_PROPERTIES_APPEARANCE:
        place = &m_pAppearance;
        break;
    case QV_PROPERTIES_STYLE:
        place = &m_pStyle;
        break;
    case QV_PROPERTIES_TEXT:
        place = &m_pText;
        break;
    case QV_PROPERTIES_LAYERS:
        place = &m_pLayers;
        break;
    case QV_PROPERTIES_HINTS:
        place = &m_pHints;
        break;
    default:
        return false;
    }
    // After attaching, the side bar entries hold the section pointers, and deleting a section
    // would leave them dangling.
    if (!pSection || m_bAttached)
        return false;
    delete *place;
    *place = pSection;
    return true;
}

// Null when the hints section has been replaced by one of an unrelated class.
CQV_MivoPropertiesSectionUI4Hints* CQV_MivoPropertiesUI4::GetHints() const
{
    return dynamic_cast<CQV_MivoPropertiesSectionUI4Hints*>(m_pHints);
}

CQV_Dialog* CQV_MivoPropertiesUI4::GetSectionWindow(int64_t section) const
{
    CQV_MivoPropertiesSectionUI4* s = GetSection(section);
    return s ? s->GetWindow() : nullptr;
}

void CQV_MivoPropertiesUI4::UpdateAllSections()
{
    ++m_nFills;
    // Each section reads the selection through one summary: a page of many objects
    // is walked once, not once per attribute shown.
    std::optional<CQV_MivoSelectionSummary> summary;
    // A fill may start inside another. The inner one gets its own empty summary, and the outer
    // pointer is put back afterwards, so m_pFillSummary never keeps the address of a local that
    // has gone. Layers and hints take no part in the fill.
    std::optional<CQV_MivoSelectionSummary>* outer = m_pFillSummary;
    m_pFillSummary = &summary;
    for (CQV_MivoPropertiesSectionUI4* section :
         {m_pDocument, m_pText, m_pAppearance, m_pStyle, static_cast<CQV_MivoPropertiesSectionUI4*>(m_pPosSize)})
        section->UpdateControls();
    m_pFillSummary = outer;
}

void CQV_MivoPropertiesUI4::OnUnitsChanged()
{
    for (CQV_MivoPropertiesSectionUI4* section :
         {m_pDocument, m_pText, m_pAppearance, m_pStyle, static_cast<CQV_MivoPropertiesSectionUI4*>(m_pPosSize)})
        section->OnUnitsChanged();
}

void CQV_MivoPropertiesUI4::OnCutterChanged()
{
    for (CQV_MivoPropertiesSectionUI4* section :
         {m_pDocument, m_pText, m_pAppearance, m_pStyle, static_cast<CQV_MivoPropertiesSectionUI4*>(m_pPosSize)})
        section->OnCutterChanged();
}

void CQV_MivoPropertiesUI4::EnableAllSections(bool enable)
{
    // Hints stays usable in preview mode.
    for (CQV_MivoPropertiesSectionUI4* section :
         {m_pDocument, m_pText, m_pAppearance, m_pStyle, static_cast<CQV_MivoPropertiesSectionUI4*>(m_pPosSize),
          m_pLayers})
        section->EnableWindow(enable);
}

void CQV_MivoPropertiesUI4::ShowTextSection(bool show)
{
    if (m_pSideBar)
        m_pSideBar->ShowTextSection(show);
}
