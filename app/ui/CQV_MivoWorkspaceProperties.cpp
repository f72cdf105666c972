// The workspace and the property side bar: the host the side bar reaches the
// workspace through, and the workspace's relays to the sections.

#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/shell/CQV_MivoMenuButton.h"
#include "app/ui/CQV_MivoWorkspacePropertiesHost.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/CQV_MivoTextJustificationDialog.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "app/ui/host/Mivo_GridStep.h"
#include "app/ui/host/Mivo_LanguageCode.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "app/document/CQV_MivoGlobals.h"
#include "toolkit/ui/CQV_ColorPickerDialog.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4PosSize.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Style.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Text.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/document/CQV_MivoAppearance.h"
#include "app/document/CQV_MivoFontList.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/document/CQV_MivoTextProperties.h"

// ---- the host

CQV_MivoData* CQV_MivoWorkspacePropertiesHost::GetCurrentData()
{
    // Asked of the workspace at each call and not kept here, so the side bar follows when another
    // document becomes current. The workspace's own methods test this result for null, and so must
    // a section.
    return m_pWorkspace->GetCurrentData();
}

CQV_UndoAction_Mivo* CQV_MivoWorkspacePropertiesHost::NewUndoAction(unsigned long textId, uint64_t flags)
{
    return m_pWorkspace->NewUndoAction(textId, flags);
}

void CQV_MivoWorkspacePropertiesHost::AddUndoAction(CQV_UndoAction_Mivo* pAction, uint64_t flags)
{
    m_pWorkspace->AddUndoAction(pAction, flags);
}

// The flags go on unchanged. The setters below pass 1 when the grid changes and 0 for fill
// opacity, outlines and the marks.
void CQV_MivoWorkspacePropertiesHost::RedrawMat(uint64_t flags)
{
    m_pWorkspace->UpdateMatView(flags);
}

void CQV_MivoWorkspacePropertiesHost::RefreshLayersPanel(bool force)
{
    m_pWorkspace->RefreshLayersPanel(force);
}

void CQV_MivoWorkspacePropertiesHost::FlipHorizontal()
{
    m_pWorkspace->FlipHorizontal();
}

void CQV_MivoWorkspacePropertiesHost::FlipVertical()
{
    m_pWorkspace->FlipVertical();
}

void CQV_MivoWorkspacePropertiesHost::UpdateAlignMenu()
{
    m_pWorkspace->UpdateAlignMenu();
}

void CQV_MivoWorkspacePropertiesHost::LayoutPanels(int64_t offset)
{
    m_pWorkspace->LayoutPanels(offset);
}

bool CQV_MivoWorkspacePropertiesHost::IsAlignToPage()
{
    return Mivo_GetAppSettings().m_bAlignRelative;
}

// Stores the choice only. No panel or mat is refreshed here, so a caller that shows the mode must
// do that itself.
void CQV_MivoWorkspacePropertiesHost::SetAlignToPage(bool page)
{
    Mivo_GetAppSettings().m_bAlignRelative = page;
}

double CQV_MivoWorkspacePropertiesHost::GetNudgeIncrement()
{
    return Mivo_GetAppSettings().m_fNudgeIncrement;
}

bool CQV_MivoWorkspacePropertiesHost::ShowsFontSamples()
{
    return Mivo_GetAppSettings().m_bShowFontMenuSample;
}

bool CQV_MivoWorkspacePropertiesHost::GetLanguageCode(CQV_String* pCode)
{
    const char* code = Mivo_GetLanguageCode();
    // Both pointers are tested before anything is written: on false the caller's string is as it
    // was.
    if (!pCode || !code)
        return false;
    pCode->SetString(code);
    return true;
}

void CQV_MivoWorkspacePropertiesHost::NotifySelectionChanged(CQV_MivoSelection* pSelection, bool force)
{
    m_pWorkspace->OnSelectionChanged(pSelection, force);
}

bool CQV_MivoWorkspacePropertiesHost::RunCommand(uint64_t code)
{
    // The command's integer result shrinks to a flag here: any value but zero counts as true.
    return m_pWorkspace->OnCommand(code, nullptr) != 0;
}

void CQV_MivoWorkspacePropertiesHost::ShowLayerProperties(CQV_MivoObject* pObject)
{
    m_pWorkspace->ShowLayerPropertiesDialog(pObject);
}

void CQV_MivoWorkspacePropertiesHost::DeleteSelectedLayers()
{
    m_pWorkspace->DeleteSelectedAndRefresh();
}

bool CQV_MivoWorkspacePropertiesHost::SendKeyToMat(unsigned short ch)
{
    CQV_MivoControlMatUI* mat = m_pWorkspace->GetMatControl();
    // Without a mat control the key is reported as not taken, so the caller can still handle it
    // itself.
    return mat && mat->OnKeyChar(ch, 0);
}

bool CQV_MivoWorkspacePropertiesHost::SendKeyEventToMat(unsigned short ch, uint64_t flags)
{
    CQV_MivoControlMatUI* mat = m_pWorkspace->GetMatControl();
    return mat && mat->OnKeyDown(ch, flags);
}

bool CQV_MivoWorkspacePropertiesHost::PickLayerColour(const CQV_Color& start, CQV_Color* pChosen)
{
    return m_pWorkspace->RunLayerColourPicker(start, pChosen);
}

namespace {

// The workspace's menu button, calling a section back before its menu opens.
class CQV_MivoSectionMenuButtonOfHost : public CQV_MivoMenuButton {
public:
    // The base button offers one menu callback, which this constructor takes for itself. The
    // section's function and its data are kept in members, and the lambda captures nothing: it
    // finds them through the button it is called with.
    CQV_MivoSectionMenuButtonOfHost(void (*opening)(void*), void* pData) : m_pfnOpening(opening), m_pOpeningData(pData)
    {
        SetMenuCallback(
            [](CQV_MivoMenuButton* pButton, void*) {
                // The cast holds because this callback is installed only here, by the constructor,
                // on the very button being built.
                auto* self = static_cast<CQV_MivoSectionMenuButtonOfHost*>(pButton);
                // A section may pass no function; the menu callback then does nothing.
                if (self->m_pfnOpening)
                    self->m_pfnOpening(self->m_pOpeningData);
            },
            nullptr);
    }

private:
    void (*m_pfnOpening)(void*);
    // Handed back to the section's function untouched. The button neither copies nor frees it, so
    // it must stay valid for as long as the menu can be opened.
    void* m_pOpeningData;
};

} // namespace

// The host keeps no pointer to the new button, so placing it and seeing to its lifetime fall to
// the caller.
CQV_Control* CQV_MivoWorkspacePropertiesHost::NewSectionMenuButton(void (*opening)(void* pData), void* pData)
{
    return new CQV_MivoSectionMenuButtonOfHost(opening, pData);
}

CQV_MivoTextProperties* CQV_MivoWorkspacePropertiesHost::GetTextProperties()
{
    // The address of the workspace's own record, not a copy: what a section changes through it is
    // changed for the workspace too.
    return &m_pWorkspace->GetTextProperties();
}

CQV_MivoFontList* CQV_MivoWorkspacePropertiesHost::GetFontList()
{
    return m_pWorkspace->GetFontList();
}

void CQV_MivoWorkspacePropertiesHost::ApplyFont(const CQV_MivoFontRef* pFont, int64_t index, int64_t flags)
{
    m_pWorkspace->ApplyFontToSelection(pFont, index, flags);
}

void CQV_MivoWorkspacePropertiesHost::SetTextSize(double size)
{
    m_pWorkspace->SetTextSize(size);
}

// Runs the justification dialog over the current page's selection. It returns true only when the
// dialog ended with its ok code; a missing page and any other answer both give false.
bool CQV_MivoWorkspacePropertiesHost::ShowJustifySettings()
{
    CQV_MivoPage* page = m_pWorkspace->GetCurrentPage();
    if (!page)
        return false;
    // The dialog gets the address of the page's own selection, so the page has to outlive the run.
    // The dialog itself lives on the stack and is gone when the method returns.
    CQV_MivoTextJustificationDialog dialog(m_pWorkspace, &page->m_Selection);
    // The code is four characters long: "ok" and two spaces. Without the spaces the comparison
    // would not match.
    return dialog.Run(m_pWorkspace->GetParentWindow()) == int64_t(QV_FourCC("ok  "));
}

void CQV_MivoWorkspacePropertiesHost::ReloadFonts()
{
    m_pWorkspace->RefreshFontLibrary();
}

void CQV_MivoWorkspacePropertiesHost::LoadFontFile()
{
    m_pWorkspace->LoadFontFile();
}

void CQV_MivoWorkspacePropertiesHost::AddFavoriteFont(const CQV_MivoFontRef* pFont)
{
    ChangeFavourites(pFont, true);
}

void CQV_MivoWorkspacePropertiesHost::RemoveFavoriteFont(const CQV_MivoFontRef* pFont)
{
    ChangeFavourites(pFont, false);
}

// The one path for adding and removing. The font list is changed first and gives the index
// concerned; the text section is then told that index and the direction, so that its own list can
// follow.
void CQV_MivoWorkspacePropertiesHost::ChangeFavourites(const CQV_MivoFontRef* pFont, bool add)
{
    CQV_MivoFontList* fonts = m_pWorkspace->GetFontList();
    if (!fonts || !pFont)
        return;
    const long index = add ? fonts->AddFavourite(pFont) : fonts->RemoveFavourite(pFont);
    // The section is looked up at each change. Where there is none, or it is of another class, the
    // cast gives null and only the font list has changed.
    CQV_MivoPropertiesSectionUI4* section = m_pWorkspace->m_Properties.GetSection(QV_PROPERTIES_TEXT);
    if (auto* text = dynamic_cast<CQV_MivoPropertiesSectionUI4Text*>(section))
        text->OnFontList1Changed(index, add);
}

int64_t CQV_MivoWorkspacePropertiesHost::GetCutterToolCount()
{
    CQV_MivoCutter* cutter = Mivo_GetActiveCutter();
    CQV_MivoCutterSettings* settings = cutter ? cutter->GetSettings() : nullptr;
    // No cutter and a cutter without settings both count as no tools.
    return settings ? settings->m_nToolCount : 0;
}

void CQV_MivoWorkspacePropertiesHost::FillCutterToolList(CQV_ControlDropList& list)
{
    CQV_MivoCutter* cutter = Mivo_GetActiveCutter();
    // Without a cutter or its settings the list is left as the caller passed it, not emptied.
    if (CQV_MivoCutterSettings* settings = cutter ? cutter->GetSettings() : nullptr)
        settings->FillToolList(list);
}

// The active cutter's presets as the side bar lists them, in the order of the
// cutter's own preset list: the standard ones, its custom entry, then the user's.
int64_t CQV_MivoWorkspacePropertiesHost::GetCutterPresetCount()
{
    // Three outcomes: -1 without an active cutter, 0 for a cutter without a preset manager,
    // otherwise the standard presets, one custom entry and the user's. With 12 standard and 3 user
    // presets that is 12 + 1 + 3 = 16.
    CQV_MivoCutter* cutter = Mivo_GetActiveCutter();
    if (!cutter)
        return -1;
    CQV_MivoCutMaterialPresetManager* presets = cutter->GetMaterialPresetManager();
    return presets ? presets->GetStandardCount() + 1 + presets->GetUserCount() : 0;
}

const CQV_MivoCutMaterialPreset* CQV_MivoWorkspacePropertiesHost::GetCutterPreset(int64_t index)
{
    CQV_MivoCutter* cutter = Mivo_GetActiveCutter();
    CQV_MivoCutMaterialPresetManager* presets = cutter ? cutter->GetMaterialPresetManager() : nullptr;
    // The upper bound is inclusive because of the custom entry between the two groups. With 12
    // standard and 3 user presets, 15 is the last valid index and 16 gives null; index 12 is the
    // custom entry.
    if (!presets || index < 0 || index > presets->GetStandardCount() + presets->GetUserCount())
        return nullptr;
    return presets->GetAt(index);
}

int32_t CQV_MivoWorkspacePropertiesHost::GetNewObjectCutType()
{
    return Mivo_GetCurrentAppearance().m_CutDrawType;
}

void CQV_MivoWorkspacePropertiesHost::ClipSelection(int64_t mode)
{
    // Mode 0 releases the clip and 1 makes a clip path; every other value, negative ones included,
    // makes a clip mask.
    if (mode == 0)
        m_pWorkspace->ReleaseClip();
    else if (mode == 1)
        m_pWorkspace->MakeClipPath(0);
    else
        m_pWorkspace->MakeClipMask(0);
}

// Kept in the settings record, where the mat's painter finds it.
void CQV_MivoWorkspacePropertiesHost::SetUseBackgroundColour(bool on)
{
    // No redraw is asked for here, unlike in SetOutlinesOnly; a caller that wants the mat to
    // follow at once calls RedrawMat.
    Mivo_GetAppSettings().m_bShowMatPageColour = on;
}

bool CQV_MivoWorkspacePropertiesHost::GetViewOptions(MIVO_DOCUMENT_VIEW_OPTIONS* pOptions)
{
    // Copies the settings as they are now, so the caller has to ask again after a change. The
    // target must not be null, and the result is true in every case.
    const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    pOptions->bShowGrid = settings.m_bShowGrid;
    pOptions->fGridDistance = settings.m_fUserGridHdistance;
    pOptions->nGridSubdivisions = settings.m_nUserGridHsubdivisions;
    pOptions->nFillOpacity = settings.m_nWorkspaceAlphaFill;
    pOptions->bOutlinesOnly = settings.m_bOutlinesOnly;
    pOptions->bRegMarks = settings.m_bShowMatRegMarks;
    pOptions->bPrintMargins = settings.m_bShowMatPrintMargins;
    pOptions->bUseBackground = settings.m_bShowMatPageColour;
    return true;
}

bool CQV_MivoWorkspacePropertiesHost::SetGrid(double distance, int64_t subdivisions)
{
    // A step that is refused returns before the redraw, and the caller learns of it from the false
    // result.
    if (!Mivo_SetGridStep(distance, subdivisions))
        return false;
    m_pWorkspace->UpdateMatView(1);
    return true;
}

void CQV_MivoWorkspacePropertiesHost::ToggleGrid()
{
    m_pWorkspace->ToggleGrid();
}

void CQV_MivoWorkspaceUI::ToggleGrid()
{
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    // The setting is flipped first, as the menu's check mark below is taken from the new value. If
    // no menu holds the item, the grid still changes and the mat is still redrawn.
    settings.m_bShowGrid = !settings.m_bShowGrid;
    if (CQV_Menu* menu = FindMenuWithItem(QV_FourCC("mGrd")))
        menu->CheckMenuItem(QV_FourCC("mGrd"), false, settings.m_bShowGrid);
    UpdateMatView(1);
}

void CQV_MivoWorkspacePropertiesHost::SetFillOpacity(int64_t percent)
{
    // The percentage is kept as a whole number in the settings and handed on as a fraction: 35
    // becomes 0.35. The cast makes the division a floating-point one; in integers 35 / 100 would
    // be 0.
    Mivo_GetAppSettings().m_nWorkspaceAlphaFill = percent;
    Mivo_SetOptionPercent(double(percent) / 100);
    m_pWorkspace->UpdateMatView(0);
}

void CQV_MivoWorkspacePropertiesHost::SetOutlinesOnly(bool on)
{
    Mivo_GetAppSettings().m_bOutlinesOnly = on;
    m_pWorkspace->UpdateMatView(0);
}

void CQV_MivoWorkspacePropertiesHost::ToggleRegMarks()
{
    // A reference, so the flip below writes straight into the settings record; a plain bool would
    // change only a local copy.
    bool& shown = Mivo_GetAppSettings().m_bShowMatRegMarks;
    shown = !shown;
    m_pWorkspace->UpdateMatView(0);
}

void CQV_MivoWorkspacePropertiesHost::TogglePrintMargins()
{
    bool& shown = Mivo_GetAppSettings().m_bShowMatPrintMargins;
    shown = !shown;
    m_pWorkspace->UpdateMatView(0);
}

void CQV_MivoWorkspacePropertiesHost::RedrawPageBar()
{
    m_pWorkspace->RefreshPageBar();
}

void CQV_MivoWorkspacePropertiesHost::SetShowGuidelines(bool show)
{
    m_pWorkspace->ShowGuides(show);
}

void CQV_MivoWorkspacePropertiesHost::ShowGuidelinesDialog()
{
    m_pWorkspace->EditGuides();
}

void CQV_MivoWorkspacePropertiesHost::SetMatSizeCommand(uint64_t command)
{
    // The window's mat size items ('mSz2', 'mSz3', 'mSz5') do the work.
    m_pWorkspace->OnCommand(command, nullptr);
}

bool CQV_MivoWorkspacePropertiesHost::GetLastCustomMatName(CQV_String* pName)
{
    *pName = Mivo_GetAppSettings().m_strLastMatCustom;
    // True whatever the stored name is, so a caller that needs a name has to look at the string
    // itself.
    return true;
}

void CQV_MivoWorkspacePropertiesHost::NotifyUnitsChanged()
{
    m_pWorkspace->NotifyUnitsChanged();
}

void CQV_MivoWorkspacePropertiesHost::SelectCustomMatSize(int64_t commandId)
{
    m_pWorkspace->SelectMatSizeItem(commandId);
}

void CQV_MivoWorkspacePropertiesHost::AskOrientation(int32_t orientation)
{
    constexpr uint64_t kOrientationQuestionFlags = 0x10210;  // Yes, Cancel, No
    // No completion function is set, unlike in the save prompt; the answer is read from the
    // options once the call has returned.
    CQV_MessageBoxOptions options(m_pWorkspace->GetParentWindow(), kOrientationQuestionFlags, nullptr, nullptr);
    if (!Mivo_ShowMessageBoxId(&options, 1318, 1319))
        return;
    // Whatever was answered is passed on, a cancel included, together with the orientation asked
    // for. Telling the answers apart is left to the workspace.
    m_pWorkspace->OnOrientationAnswer(options.m_Result, orientation);
}

void CQV_MivoWorkspacePropertiesHost::ChangeOrientation(int32_t orientation)
{
    // Orientation 1 maps to 'mMoV' and any other value to 'mMoH'. These are the same pairs by
    // which TakeReadProject checks the menu items.
    m_pWorkspace->SetOrientationCommand(orientation == 1 ? QV_FourCC("mMoV") : QV_FourCC("mMoH"));
}

bool CQV_MivoWorkspaceUI::RunLayerColourPicker(const CQV_Color& start, CQV_Color* pChosen)
{
    CQV_ColorPickerDialog picker;
    // The starting colour is set twice, as the old colour and as the current one, before the
    // window opens.
    picker.m_ColorOld = start;
    picker.SetCurrentColor(start);
    const int64_t answer =
        picker.DoModal(GetAppInstance(), "CQVNS_ColorPickerWindowController", GetParentWindow(), 0, nullptr);
    // The caller's colour is written only after an ok, so a cancelled picker leaves it as it was.
    if (answer != int64_t(QV_FourCC("ok  ")))
        return false;
    *pChosen = picker.m_ColorNew;
    return true;
}

// ---- the workspace's relays

void CQV_MivoWorkspaceUI::OnSelectionEdited(CQV_MivoSelection* pSelection, int)
{
    // While the hold is on, an edit only leaves a mark, and many edits leave the same single one.
    // The selection pointer is not kept, so whoever ends the hold must check the mark and refresh
    // with a selection of its own.
    if (m_bHoldSelectionShow) {
        m_bSelectionEditNoted = true;
        return;
    }
    RefreshSelectionMenus();
    ShowSelectionInProperties(pSelection);
    RefreshLayersPanel(false);
}

void CQV_MivoWorkspaceUI::UpdatePropertiesPanel()
{
    m_Properties.UpdateAllSections();
}

void CQV_MivoWorkspaceUI::RefreshStylePresets()
{
    if (!GetCurrentData())
        return;
    auto* style = dynamic_cast<CQV_MivoPropertiesSectionUI4Style*>(m_Properties.GetSection(QV_PROPERTIES_STYLE));
    if (!style)
        return;
    // The list is refilled before the controls are updated, so that they are set against the new
    // entries and not the old ones.
    style->FillPresetList();
    style->UpdateControls();
}

void CQV_MivoWorkspaceUI::RefreshProperties(int)
{
    m_Properties.UpdateAllSections();
}

void CQV_MivoWorkspaceUI::RefreshPositionPanel()
{
    // The position section is used without a test, so it must exist before this is called.
    // RefreshPositionSection and the layer refreshes below rely on their sections in the same way.
    m_Properties.GetPosSize()->ShowSelectionValues();
}

void CQV_MivoWorkspaceUI::RefreshPositionSection()
{
    m_Properties.GetPosSize()->ShowSelectionValues();
    m_Properties.GetPosSize()->ShowAlignMode();
}

void CQV_MivoWorkspaceUI::RefreshPropertiesSection(int64_t section)
{
    // A section number that yields no section is passed over.
    if (CQV_MivoPropertiesSectionUI4* s = m_Properties.GetSection(section))
        s->UpdateControls();
}

void CQV_MivoWorkspaceUI::RefreshLayersSection()
{
    m_Properties.GetLayers()->OnLayersChanged();
}

// The argument has no effect: forced or not, the layers section is told at once, just as in
// RefreshLayersSection.
void CQV_MivoWorkspaceUI::RefreshLayersPanel(bool)
{
    m_Properties.GetLayers()->OnLayersChanged();
}

CQV_MivoLayersUI* CQV_MivoWorkspaceUI::GetLayersCommands()
{
    // The side bar hands out its layers section under a more general type. The cast yields the
    // command interface, or null if the section is of another class, and callers must test for
    // that.
    return dynamic_cast<CQV_MivoPropertiesSectionUI4Layers*>(m_Properties.GetLayers());
}

// Each use defines one workspace method without arguments that does nothing when there is no
// layers section. Call is pasted behind the arrow with its own parentheses: the first use below
// becomes layers->ShowAllLayers(true). Name and Call may differ, so two commands can share one
// method with opposite arguments.
#define MIVO_LAYERS_COMMAND(Name, Call)                                                                          \
    void CQV_MivoWorkspaceUI::Name()                                                                             \
    {                                                                                                            \
        if (CQV_MivoLayersUI* layers = GetLayersCommands())                                                      \
            layers->Call;                                                                                        \
    }
MIVO_LAYERS_COMMAND(ShowAllLayers, ShowAllLayers(true))
MIVO_LAYERS_COMMAND(HideAllLayers, ShowAllLayers(false))
MIVO_LAYERS_COMMAND(ToggleLayersVisible, ToggleAllVisible())
MIVO_LAYERS_COMMAND(LockAllLayers, LockAllLayers(true))
MIVO_LAYERS_COMMAND(UnlockAllLayers, LockAllLayers(false))
MIVO_LAYERS_COMMAND(ToggleLayersLocked, ToggleAllLocked())
MIVO_LAYERS_COMMAND(AddLayerFolder, NewLayerFolder())
MIVO_LAYERS_COMMAND(DuplicateLayers, DuplicateSelection())
MIVO_LAYERS_COMMAND(RemoveEmptyLayers, DeleteEmptyFolders())
#undef MIVO_LAYERS_COMMAND

void CQV_MivoWorkspaceUI::NotifyUnitsChanged()
{
    m_Properties.OnUnitsChanged();
    // The rulers count in the new unit at once, not from the next zoom on.
    if (CQV_MivoControlMatUI* mat = GetMatControl())
        mat->RefreshMatLayout(0, 0);
}

void CQV_MivoWorkspaceUI::NotifyCutterChanged()
{
    m_Properties.OnCutterChanged();
}

void CQV_MivoWorkspaceUI::SetPropertiesPreview(bool preview)
{
    // The flag is inverted on its way: a preview of true disables the sections and the side bar.
    m_Properties.EnableAllSections(!preview);
    m_SideBar.Enable(!preview);
    // Only on leaving the preview, and after the enabling, are the sections brought up to date; on
    // entering it they keep what they show.
    if (!preview)
        m_Properties.UpdateAllSections();
}

void CQV_MivoWorkspaceUI::StoreSideBarLayout(WORKSPACE_LAYOUT* pLayout) const
{
    // Both lists are filled by one call and belong together. ApplySideBarLayout hands the same
    // pair back, so neither should be changed or stored without the other. A null layout is
    // ignored.
    if (pLayout)
        m_SideBar.SaveLayout(&pLayout->vSectionIds, &pLayout->vGroupHeights);
}

void CQV_MivoWorkspaceUI::ApplySideBarLayout(const WORKSPACE_LAYOUT& layout)
{
    m_SideBar.RestoreLayout(layout.vSectionIds, layout.vGroupHeights);
}
