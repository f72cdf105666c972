/*
 * Creates the footer's sections, owns them, and swaps the one that belongs to the current section
 * code in and out of the footer's view. ShowSection hides the old section, looks up the new one
 * with SectionForCode and hands it to AttachSection, which loads a view the first time it is
 * needed. CreateSections has to run before LoadSectionViews, since the latter hands class names to
 * the sections that exist. Sections keep no document pointer: they reach it through the footer and
 * its workspace at each call.
 */
#include "app/ui/shell/CQV_MivoFooterUI.h"
#include "app/bridges/CQV_MivoFooterViews.h"

#include <cmath>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoDocUnit.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/canvas/CQV_MivoToolUI.h"
#include "app/ui/shell/CQV_MivoFooterSections.h"
#include "app/ui/shell/CQV_MivoFooterToolSections.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"

namespace {

// The bridges of the footer and of its sections: views, never windows.
class CQV_MivoFooterViewController_Impl : public CQVNS_Dialog_Impl {
public:
    using CQVNS_Dialog_Impl::CQVNS_Dialog_Impl;
    ~CQV_MivoFooterViewController_Impl() override = default;
};

class CQV_MivoFooterSectionViewController_Impl : public CQVNS_Dialog_Impl {
public:
    using CQVNS_Dialog_Impl::CQVNS_Dialog_Impl;
    ~CQV_MivoFooterSectionViewController_Impl() override = default;
};

// The edit boxes report the end of typing to their dialog with this code.
constexpr int64_t kFooterEditNotifyCode = 0xffff;

} // namespace

// ---------------------------------------------------------------- sections

CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI(CQV_MivoFooterUI* pFooter) : m_pFooter(pFooter)
{
    // The bridge exists from construction on, long before a view; HasView tells the two states
    // apart by asking it for its widget.
    SetDialogImpl(new CQV_MivoFooterSectionViewController_Impl(this));
}

// Binds first and sets up second, and ignores both results. The values are not shown here:
// AttachSection calls UpdateControls once the view is attached.
bool CQV_MivoFooterSectionUI::OnInitDialog()
{
    AttachControls();
    InitControls();
    return true;
}

// Answers 0 and does not pass the command to the footer; a section with commands of its own
// overrides this.
int CQV_MivoFooterSectionUI::OnCommand(uint64_t, int64_t*)
{
    return 0;
}

CQV_MivoWorkspaceHost* CQV_MivoFooterSectionUI::GetWorkspace() const
{
    return m_pFooter ? m_pFooter->m_pWorkspace : nullptr;
}

// Looked up at each call, so a section follows a change of the current document. Null without a
// footer, a workspace or a current document, so callers must test it.
CQV_MivoData* CQV_MivoFooterSectionUI::GetDocument() const
{
    CQV_MivoWorkspaceHost* workspace = GetWorkspace();
    return workspace ? workspace->GetCurrentData() : nullptr;
}

bool CQV_MivoFooterSectionUI::HasView() const
{
    return m_pImpl && m_pImpl->GetWidget();
}

// With no document open the code is 0, which means inches.
void CQV_MivoFooterSectionUI::TakeUnitScale()
{
    CQV_MivoData* document = GetDocument();
    SetUnitScale(document ? document->m_Units : 0);
}

// The suffix and the box unit both come from boxUnit, so the text and the measure box cannot name
// different units.
void CQV_MivoFooterSectionUI::SetUnitScale(int32_t unit)
{
    // An unknown code keeps the scale and says inches.
    QV_MeasureUnit boxUnit = QV_MeasureUnit::Inch;
    mivo_doc_unit::ScaleOfCode(unit, &m_fUnitScale, &boxUnit);
    m_UnitText = qv_measure_unit::Suffix(boxUnit);
    m_nBoxUnit = int32_t(boxUnit);
}

// Writes *pValue only on success, so the caller's earlier value survives refused text. pValue must
// not be null.
bool CQV_MivoFooterSectionUI::ReadNumber(CQV_ControlEditBox& box, double* pValue)
{
    double value = 0.0;
    if (!box.GetDoubleChecked(&value) || !std::isfinite(value))
        return false;
    *pValue = value;
    return true;
}

// Does nothing when the workspace, the mat or a current tool is absent, so sections can call it
// after any change without testing first.
void CQV_MivoFooterSectionUI::ToolSettingsChanged()
{
    CQV_MivoWorkspaceHost* workspace = GetWorkspace();
    CQV_MivoControlMatUI* mat = workspace ? workspace->GetMatControl() : nullptr;
    if (CQV_MivoToolUI* tool = mat ? mat->GetCurrentTool() : nullptr)
        tool->OnSettingsChanged();
}

// With a null pOnChange the end of typing is still reported, but the box is left with no change
// handler at all.
void CQV_MivoFooterSectionUI::WatchEditBox(CQV_ControlEditBox& box, TQV_Delegate1<CQV_ControlEditBox*>* pOnChange)
{
    box.SetNotifyDialog(this, kFooterEditNotifyCode);
    // Clearing first keeps one handler per box when InitControls runs again; otherwise one stepper
    // click would be handled twice. It also drops handlers added by others, so add those after
    // this call.
    box.m_OnChange.RemoveAllHandlers();
    if (pOnChange)
        box.m_OnChange.AddHandler(pOnChange);
}

void CQV_MivoFooterSectionUI::OnBoxChanged(CQV_ControlEditBox* pBox)
{
    // A stepper click is handled exactly like the end of typing.
    if (pBox)
        OnEditEnd(nullptr, pBox->GetImpl(), pBox);
}

// ---------------------------------------------------------------- footer

CQV_MivoFooterUI::CQV_MivoFooterUI(CQV_MivoWorkspaceHost* pWorkspace) : m_pWorkspace(pWorkspace)
{
    // The footer's view comes from the main window's layout, not from a creation call.
    m_State.bCreated = true;
    SetDialogImpl(new CQV_MivoFooterViewController_Impl(this));
}

// The footer owns its sections, so a new section pointer must be added to this list as well as to
// ForEachToolSection, LoadSectionViews and SectionForCode. Deleting a null entry, such as the draw
// section of the plain footer, does nothing.
CQV_MivoFooterUI::~CQV_MivoFooterUI()
{
    // This pointer only borrows one of the sections below, so it is cleared before they go.
    m_pCurrentSection = nullptr;
    CQV_MivoFooterSectionUI* sections[] = {
        m_pEmptySection,          m_pSectionArrow,        m_pSectionArrowNode,    m_pSectionZoom,
        m_pSectionDraw,           m_pSectionFreehand,     m_pSectionBrush,        m_pSectionErase,
        m_pSectionRuler,          m_pSectionShapeRoundRect, m_pSectionShapeStar,  m_pSectionShapePolygon,
        m_pSectionShapeSpiral,    m_pSectionCrop,         m_pSectionEyeDropper,   m_pSectionStencilBridge,
        m_pSectionTextArch,       m_pSectionTextPath,
    };
    for (CQV_MivoFooterSectionUI* section : sections)
        delete section;
}

// Skips sections that were not created and leaves out the empty section. The template's body is in
// this source file, so other source files cannot instantiate it.
template <class F>
void CQV_MivoFooterUI::ForEachToolSection(F f) const
{
    CQV_MivoFooterSectionUI* sections[] = {
        m_pSectionArrow,         m_pSectionArrowNode,  m_pSectionZoom,          m_pSectionDraw,
        m_pSectionFreehand,      m_pSectionBrush,      m_pSectionErase,         m_pSectionRuler,
        m_pSectionShapeRoundRect, m_pSectionShapeStar, m_pSectionShapePolygon,  m_pSectionShapeSpiral,
        m_pSectionCrop,          m_pSectionEyeDropper, m_pSectionStencilBridge, m_pSectionTextArch,
        m_pSectionTextPath,
    };
    for (CQV_MivoFooterSectionUI* section : sections)
        if (section)
            f(section);
}

// Reaches the sections whether shown or not. Each section also calls its own AttachControls from
// OnInitDialog, so those methods must bear being run more than once.
bool CQV_MivoFooterUI::AttachControls()
{
    ForEachToolSection([](CQV_MivoFooterSectionUI* s) { s->AttachControls(); });
    return true;
}

bool CQV_MivoFooterUI::InitControls()
{
    ForEachToolSection([](CQV_MivoFooterSectionUI* s) { s->InitControls(); });
    return true;
}

// CreateSections is virtual, so the main window's footer gets its draw section here. For the grip
// style any stored value but 1 counts as 0: a stored 2 gives 0.
bool CQV_MivoFooterUI::OnInitDialog()
{
    // Must come first: LoadSectionViews skips null pointers, so in the other order no section
    // would get a controller class and AttachSection would load no view.
    CreateSections();
    LoadSectionViews();
    // The grip style chosen in an earlier run is the mat's from the start, as the
    // arrow section's pop-up shows it.
    if (CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr)
        mat->SetGripStyle(Mivo_GetAppSettings().m_nGripMode == 1 ? 1 : 0);
    return true;
}

int CQV_MivoFooterUI::OnCommand(uint64_t command, int64_t* pResult)
{
    return m_pWorkspace ? m_pWorkspace->OnCommand(command, pResult) : 0;
}

// Only the current section is resized. The others take the footer's size when AttachSection next
// shows them.
int CQV_MivoFooterUI::OnSize(int64_t width, int64_t height)
{
    if (m_pCurrentSection)
        m_pCurrentSection->SetWindowSize(width, height);
    return 0;
}

void CQV_MivoFooterUI::CreateSections()
{
    CreateSectionsWithDraw(false);
}

// The empty section is made first and serves as the mark that creation has run. A second call
// changes nothing even with another flag: after false, a call with true still leaves
// m_pSectionDraw null.
void CQV_MivoFooterUI::CreateSectionsWithDraw(bool withDraw)
{
    // Made once: a second initialisation keeps the sections and their views.
    if (m_pEmptySection)
        return;
    m_pEmptySection = new CQV_MivoFooterSectionUI(this);
    m_pSectionArrow = new CQV_MivoFooterSectionUI4_ToolArrow(this);
    m_pSectionArrowNode = new CQV_MivoFooterSectionUI_ToolArrowNode(this);
    m_pSectionZoom = new CQV_MivoFooterSectionUI_ToolZoom(this);
    // Without the flag the pointer stays null, and code 5 then shows no section at all.
    if (withDraw)
        m_pSectionDraw = new CQV_MivoFooterSectionUI_ToolDraw(this);
    m_pSectionFreehand = new CQV_MivoFooterSectionUI_ToolFreehand(this);
    m_pSectionBrush = new CQV_MivoFooterSectionUI_ToolBrush(this);
    m_pSectionErase = new CQV_MivoFooterSectionUI_ToolErase(this);
    m_pSectionRuler = new CQV_MivoFooterSectionUI_ToolRuler(this);
    m_pSectionShapeRoundRect = new CQV_MivoFooterSectionUI_ToolShapeRoundRect(this);
    m_pSectionShapeStar = new CQV_MivoFooterSectionUI_ToolShapeStar(this);
    m_pSectionShapePolygon = new CQV_MivoFooterSectionUI_ToolShapePolygon(this);
    m_pSectionShapeSpiral = new CQV_MivoFooterSectionUI_ToolShapeSpiral(this);
    m_pSectionCrop = new CQV_MivoFooterSectionUI_ToolCrop(this);
    m_pSectionEyeDropper = new CQV_MivoFooterSectionUI_ToolEyeDropper(this);
    m_pSectionStencilBridge = new CQV_MivoFooterSectionUI_ToolStencilBridge(this);
    m_pSectionTextArch = new CQV_MivoFooterSectionUI_ToolTextArch(this);
    m_pSectionTextPath = new CQV_MivoFooterSectionUI_ToolTextPath(this);
}

// Leaves a null pRect alone and gives all zeros when there is no bridge. Right and bottom are
// summed before the cast drops a fraction: x 10.6 and width 100.6 would give left 10 and right
// 111, not 110.
void CQV_MivoFooterUI::GetFrame(QV_RECT* pRect)
{
    if (!pRect)
        return;
    const QV_FRAME frame = m_pImpl ? m_pImpl->GetWindowRect() : QV_FRAME{};
    pRect->left = long(frame.x);
    pRect->top = long(frame.y);
    pRect->right = long(frame.x + frame.width);
    pRect->bottom = long(frame.y + frame.height);
}

// Loads nothing yet: it only stores class names, and AttachSection loads the views. The sections
// keep the bare pointer, which is fine for string literals but would dangle for a temporary
// string. The empty section gets no class and so no view from here.
bool CQV_MivoFooterUI::LoadSectionViews()
{
    struct Row {
        CQV_MivoFooterSectionUI* pSection;
        const char* pClass;
    };
    const Row rows[] = {
        {m_pSectionArrow, "CQVNS_MivoFooterSectionArrowViewController"},
        {m_pSectionArrowNode, "CQVNS_MivoFooterSectionArrowNodeViewController"},
        {m_pSectionTextPath, "CQVNS_MivoFooterSectionTextPathViewController"},
        {m_pSectionTextArch, "CQVNS_MivoFooterSectionTextArchViewController"},
        {m_pSectionDraw, "CQVNS_MivoFooterSectionDrawViewController"},
        {m_pSectionFreehand, "CQVNS_MivoFooterSectionFreehandViewController"},
        {m_pSectionBrush, "CQVNS_MivoFooterSectionBrushViewController"},
        {m_pSectionErase, "CQVNS_MivoFooterSectionEraseViewController"},
        {m_pSectionShapeRoundRect, "CQVNS_MivoFooterSectionShapeRoundRectViewController"},
        {m_pSectionShapeSpiral, "CQVNS_MivoFooterSectionShapeSpiralViewController"},
        {m_pSectionShapePolygon, "CQVNS_MivoFooterSectionShapePolygonViewController"},
        {m_pSectionShapeStar, "CQVNS_MivoFooterSectionShapeStarViewController"},
        {m_pSectionEyeDropper, "CQVNS_MivoFooterSectionEyeDropperViewController"},
        {m_pSectionCrop, "CQVNS_MivoFooterSectionCropViewController"},
        {m_pSectionStencilBridge, "CQVNS_MivoFooterSectionStencilViewController"},
        {m_pSectionZoom, "CQVNS_MivoFooterSectionZoomViewController"},
        {m_pSectionRuler, "CQVNS_MivoFooterSectionRulerViewController"},
    };
    for (const Row& row : rows)
        if (row.pSection)
            row.pSection->SetControllerClass(row.pClass);
    return true;
}

// Code 0 means no section, while a code without a case, such as 3, gives the empty section. A
// known code can still give null if its section was not created.
CQV_MivoFooterSectionUI* CQV_MivoFooterUI::SectionForCode(int64_t code) const
{
    switch (code) {
    case 0:
        return nullptr;
    case 1:
        return m_pSectionArrow;
    case 2:
        return m_pSectionArrowNode;
    case 4:
        return m_pSectionZoom;
    case 5:
        return m_pSectionDraw;
    case 7:
        return m_pSectionFreehand;
    case 8:
        return m_pSectionBrush;
    case 9:
        return m_pSectionErase;
    case 13:
        return m_pSectionEyeDropper;
    case 15:
        return m_pSectionRuler;
    case 17:
        return m_pSectionShapeRoundRect;
    case 19:
        return m_pSectionShapeStar;
    case 20:
        return m_pSectionShapePolygon;
    case 23:
        return m_pSectionShapeSpiral;
    case 24:
        return m_pSectionStencilBridge;
    case 25:
        return m_pSectionCrop;
    case 26:
        return m_pSectionTextArch;
    case 27:
        return m_pSectionTextPath;
    default:
        return m_pEmptySection;
    }
}

// The test is against the last code asked for, which HideSection leaves as it is. Going from 8 to
// 9 hides the brush section, stores 9 and attaches the eraser section.
void CQV_MivoFooterUI::ShowSection(int64_t code)
{
    if (code == m_nSectionCode)
        return;
    // AttachSection does not take the old section away, so without this step two views would be
    // attached at once.
    HideSection();
    m_nSectionCode = int32_t(code);
    AttachSection(SectionForCode(code));
}

// The section hears OnShowSection(false) while its view is still attached, and is detached after
// that. It is not deleted, so it can be shown again.
void CQV_MivoFooterUI::HideSection()
{
    if (!m_pCurrentSection)
        return;
    CQV_MivoFooterSectionUI* section = m_pCurrentSection;
    section->OnShowSection(false);
    if (section->HasView())
        section->Detach();
    m_pCurrentSection = nullptr;
}

// False only for a null section; true does not promise that anything is shown, as several early
// exits return it too. The caller must have hidden the former section.
bool CQV_MivoFooterUI::AttachSection(CQV_MivoFooterSectionUI* pSection)
{
    if (!pSection)
        return false;
    if (pSection == m_pCurrentSection || !m_State.bCreated)
        return true;
    CQVNS_Dialog_Impl* footer = m_pImpl;
    // Without a controller of its own the footer has nothing to attach to, so the section does not
    // become current.
    if (!footer || !footer->GetController())
        return true;
    // The first attach loads the section's view, which binds its controls.
    if (pSection->GetControllerClass() && !pSection->HasView()) {
        CQVNS_Dialog_Impl* own = pSection->GetDialogImpl();
        if (!own || !own->LoadView(pSection->GetControllerClass()))
            return true;
        // The footer's controller keeps the section's among its sections.
        QV_KeepFooterSection(footer->GetController(), pSection->GetControllerClass(), own->GetController());
    }
    // A section without a view, such as the empty one, skips this block but still becomes current
    // below.
    if (pSection->HasView()) {
        if (!footer->AttachChild(pSection))
            return true;
        // A footer with no size yet would shrink the section to nothing, so the size is then left
        // to a later OnSize.
        const QV_FRAME frame = footer->GetWindowRect();
        if (frame.width > 0 && frame.height > 0)
            pSection->SetWindowSize(int64_t(frame.width), int64_t(frame.height));
    }
    // Values are refreshed before the section is told that it is shown, so OnShowSection(true)
    // finds the controls up to date.
    pSection->UpdateControls();
    pSection->OnShowSection(true);
    // Set last, so the exits above leave no half-attached section as the current one. During the
    // two calls before it, this section is not yet current.
    m_pCurrentSection = pSection;
    return true;
}

// Keeps m_pCurrentSection, so OnSize and UpdateFromSelection still reach the detached section;
// HideSection is the one that clears it.
bool CQV_MivoFooterUI::DetachSection()
{
    if (m_pCurrentSection && m_pCurrentSection->HasView())
        m_pCurrentSection->Detach();
    return true;
}

void CQV_MivoFooterUI::UpdateFromSelection(CQV_MivoSelection* pSelection)
{
    if (m_pCurrentSection)
        m_pCurrentSection->UpdateFromSelection(pSelection);
}

// Told directly, whether or not the zoom section is the one shown. The pointer is null until
// CreateSections has run.
void CQV_MivoFooterUI::OnZoomChanged()
{
    if (m_pSectionZoom)
        m_pSectionZoom->OnZoomChanged();
}
