/*
 * Lets the user decide how the material groups of a cut are sent, and which preset each group
 * uses. OnInitDialog attaches the controls and asks the cutter whether one job may hold several
 * presets; LoadFromSettings relies on that answer, so it has to run afterwards. The choices live
 * in the application settings, which OnCommand changes at once and SaveToSettings writes again
 * from the controls. The groups belong to the window's job list: pressing one selects its preset,
 * and choosing another preset applies it and regroups. The pressed group, kept as the list view's
 * hit row, is what the preset handlers work on.
 */
#include "app/ui/cut/CQV_MivoCutSettings2Pane_Layers.h"

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/cut/CQV_MivoCutSettings2Dialog.h"
#include "app/ui/cut/CQV_MivoCutSettings2Pane_General4.h"
#include "app/ui/cutter/CQV_MivoEditMaterialPresetDialog.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"

namespace {

// Items of the layer-jobs list and the job-order list.
constexpr unsigned long kLayersOneJobPerGroupText = 1451;
constexpr unsigned long kLayersOneJobText = 1450;
// The position in this array is both the row in the order list and the value kept in
// m_nCutmpresetJo: 1452 stands for 0 and 1453 for 1.
constexpr unsigned long kLayersOrderTexts[] = {1452, 1453};
// The preset list starts with the default group's row.
constexpr int64_t kLayersWithDefaultRow = 0x1;

} // namespace

CQV_MivoCutSettings2Pane_Layers::CQV_MivoCutSettings2Pane_Layers(CQV_MivoCutSettings2Dialog* pDialog)
    : CQV_MivoCutSettings2PaneBase(pDialog), m_controlCutLayersView(pDialog)
{
    // Done in the body because the scroll view is declared after the list, and so is not yet
    // constructed while the list is being initialised.
    m_controlCutLayersView.AttachToScrollView(&m_controlCutLayersScrollView);
}

CQV_MivoCutSettings2Pane_Layers::~CQV_MivoCutSettings2Pane_Layers() = default;

CQV_MivoCutter* CQV_MivoCutSettings2Pane_Layers::Cutter() const
{
    // Looked up through the window's device on every call; callers have to expect null when the
    // window, the device or its cutter is absent.
    CQV_MivoDevice* device = m_pCutDialog ? m_pCutDialog->m_pDevice : nullptr;
    return device ? device->GetCutter() : nullptr;
}

bool CQV_MivoCutSettings2Pane_Layers::OnInitDialog()
{
    AttachControl(QV_FourCC("sLps"), &m_staticPreset);
    AttachControl(QV_FourCC("mLps"), &m_comboPreset);
    AttachControl(QV_FourCC("bLps"), &m_editPreset);
    AttachControl(QV_FourCC("cLps"), &m_checkUsePresets);
    AttachControl(QV_FourCC("cCha"), &m_checkAll);
    AttachControl(QV_FourCC("mLlv"), &m_comboCutLayers);
    AttachControl(QV_FourCC("mLlo"), &m_comboCutLayersOrder);
    AttachControl(QV_FourCC("uLls"), &m_controlCutLayersScrollView);
    AttachControl(QV_FourCC("uLlv"), &m_controlCutLayersView);
    // The list is the scroll view's document: a layout that gives it no view of its
    // own has one made inside the scroll view.
    if (m_controlCutLayersView.IsNotAttached() &&
        m_controlCutLayersView.Attach(m_controlCutLayersScrollView.GetNativeView()))
        m_controlCutLayersView.InitWithOwner(QV_FourCC("uLlv"), GetStateRecord(), GetParam());
    if (CQV_MivoCutter* cutter = Cutter()) {
        cutter->FillMaterialPresetList(m_comboPreset, kLayersWithDefaultRow);
        CQV_MivoCutterSettings* s = cutter->GetSettings();
        // Decides whether the layer list gets its second row. Without a cutter the flag keeps its
        // value, which starts as false.
        m_bSingleJob = s && s->m_bLayerListSwitch;
    } else {
        m_comboPreset.ResetContent();
    }
    // Both stay disabled until a group is pressed, as they act on that group; OnLayerSelected
    // enables them.
    m_comboPreset.Enable(false);
    m_editPreset.Enable(false);
    m_comboCutLayers.ResetContent();
    m_comboCutLayers.AddStringId(kLayersOneJobPerGroupText);
    // Row 1 exists only for such cutters. Rows and stored values run opposite ways: row 0 is
    // m_nCutmpresetJ 1, row 1 is m_nCutmpresetJ 0.
    if (m_bSingleJob)
        m_comboCutLayers.AddStringId(kLayersOneJobText);
    m_comboCutLayersOrder.ResetContent();
    for (unsigned long id : kLayersOrderTexts)
        m_comboCutLayersOrder.AddStringId(id);
    return true;
}

// With presetControls false the three preset controls are left untouched, which suits the load,
// where no group has been chosen yet and the list and button are disabled separately.
void CQV_MivoCutSettings2Pane_Layers::EnableWithPresets(bool on, bool presetControls)
{
    m_comboCutLayers.Enable(on);
    m_comboCutLayersOrder.Enable(on);
    m_controlCutLayersView.Enable(on);
    m_controlCutLayersScrollView.Enable(on);
    if (presetControls) {
        m_staticPreset.Enable(on);
        m_comboPreset.Enable(on);
        m_editPreset.Enable(on);
    }
}

bool CQV_MivoCutSettings2Pane_Layers::LoadFromSettings()
{
    CQV_MivoAppSettings& prefs = Mivo_GetAppSettings();
    CUT_JOB_LIST* jobs = m_pCutDialog ? m_pCutDialog->GetJobList() : nullptr;
    // The view works on the job list's own groups, the same ones RegroupSelected rearranges;
    // without a job list it gets null.
    m_controlCutLayersView.SetPresetGroups(jobs ? &jobs->m_MaterialGroups : nullptr);
    const bool use = prefs.m_bCutmpreset;
    m_checkUsePresets.SetCheck(use);
    // The list has only row 0 here, so loading also overwrites a stored 0, which would need the
    // absent row 1.
    if (!m_bSingleJob) {
        // Without a preset change inside a job every group is a job of its own.
        prefs.m_nCutmpresetJ = 1;
        m_comboCutLayers.SetCurSel(0);
        m_comboCutLayersOrder.Show(false);
    } else if (prefs.m_nCutmpresetJ == 1) {
        m_comboCutLayers.SetCurSel(0);
        m_comboCutLayersOrder.Show(false);
    } else if (prefs.m_nCutmpresetJ == 0) {
        m_comboCutLayers.SetCurSel(1);
        m_comboCutLayersOrder.Show(use);
    }
    // Any other stored value leaves the order list's selection as it is.
    if (prefs.m_nCutmpresetJo == 0 || prefs.m_nCutmpresetJo == 1)
        m_comboCutLayersOrder.SetCurSel(prefs.m_nCutmpresetJo);
    EnableWithPresets(use, false);
    m_comboPreset.SetCurSel(0);
    m_comboPreset.Enable(false);
    m_editPreset.Enable(false);
    return true;
}

bool CQV_MivoCutSettings2Pane_Layers::SaveToSettings()
{
    CQV_MivoAppSettings& prefs = Mivo_GetAppSettings();
    const int64_t order = m_comboCutLayersOrder.GetCurSel();
    // Row 1 with order row 1 stores 0 and 1. Saving later with row 0 stores 1 and 0, so the order
    // choice is not kept while each group is a job of its own.
    switch (m_comboCutLayers.GetCurSel()) {
    case 0:
        prefs.m_nCutmpresetJ = 1;
        prefs.m_nCutmpresetJo = 0;
        break;
    case 1:
        prefs.m_nCutmpresetJ = 0;
        if (order == 0 || order == 1)
            prefs.m_nCutmpresetJo = order;
        break;
    default:
        // Neither row is selected, so the stored mode stays and decides whether the order is reset
        // or taken from its list.
        if (prefs.m_nCutmpresetJ == 1)
            prefs.m_nCutmpresetJo = 0;
        else if (order == 0 || order == 1)
            prefs.m_nCutmpresetJo = order;
        break;
    }
    prefs.m_bCutmpreset = m_checkUsePresets.GetCheck();
    return true;
}

int CQV_MivoCutSettings2Pane_Layers::OnCommand(uint64_t command, int64_t*)
{
    // Changes made through these commands go straight into the application settings, without
    // waiting for SaveToSettings.
    CQV_MivoAppSettings& prefs = Mivo_GetAppSettings();
    switch (command) {
    case QV_FourCC("bLps"): OnEditPreset(); return 1;
    case QV_FourCC("cCha"): m_controlCutLayersView.SetAllIncluded(m_checkAll.GetCheck()); return 1;
    case QV_FourCC("cLps"):
        prefs.m_bCutmpreset = m_checkUsePresets.GetCheck();
        EnableWithPresets(prefs.m_bCutmpreset, true);
        return 1;
    // Anything but row 1, including no selection, counts as order 0.
    case QV_FourCC("mLlo"): prefs.m_nCutmpresetJo = m_comboCutLayersOrder.GetCurSel() == 1 ? 1 : 0; return 1;
    case QV_FourCC("mLlv"): {
        const int64_t row = m_comboCutLayers.GetCurSel();
        if (row == 0) {
            prefs.m_nCutmpresetJ = 1;
            m_comboCutLayersOrder.Show(false);
        } else if (row == 1) {
            prefs.m_nCutmpresetJ = 0;
            m_comboCutLayersOrder.Show(true);
        }
        return 1;
    }
    case QV_FourCC("mLps"): OnPresetChosen(); return 1;
    default: return 0;
    }
}

void CQV_MivoCutSettings2Pane_Layers::SelectPresetOf(const CQV_MivoControlCutLayers::GROUP* pGroup)
{
    CQV_MivoCutter* cutter = Cutter();
    int64_t row = 0;
    // The default group has no preset; a preset the cutter does not know shows as the default.
    if (cutter && pGroup && pGroup->m_Name.GetLength() > 0) {
        // Rows are shifted by one because row 0 is the default group: preset index 2 is row 3, and
        // OnPresetChosen subtracts the one again.
        const int64_t index = cutter->FindMaterialPreset(pGroup);
        if (index >= 0)
            row = index + 1;
    }
    m_comboPreset.SetCurSel(row);
}

void CQV_MivoCutSettings2Pane_Layers::OnLayerSelected(CQV_MivoControlCutLayers::GROUP* pGroup)
{
    // A null group, from a press that hit none, shows the default row and disables both controls.
    SelectPresetOf(pGroup);
    m_comboPreset.Enable(pGroup != nullptr);
    m_editPreset.Enable(pGroup != nullptr);
}

void CQV_MivoCutSettings2Pane_Layers::RegroupSelected()
{
    CUT_JOB_LIST* jobs = m_pCutDialog ? m_pCutDialog->GetJobList() : nullptr;
    CQV_MivoControlCutLayers::GROUP* group = m_controlCutLayersView.GetHitRow();
    if (!jobs || !group)
        return;
    // The group may have merged into another one, so the selection moves to the group Regroup
    // returns; the pointer passed in should not be used after this.
    m_controlCutLayersView.SetHitRow(jobs->m_MaterialGroups.Regroup(group));
    m_controlCutLayersView.Refresh();
}

void CQV_MivoCutSettings2Pane_Layers::OnPresetChosen()
{
    CQV_MivoCutter* cutter = Cutter();
    if (!cutter)
        return;
    const int64_t row = m_comboPreset.GetCurSel();
    // Row 0, or no selection, gives a null preset.
    const CQV_MivoCutMaterialPreset* preset = row > 0 ? cutter->GetMaterialPreset(row - 1) : nullptr;
    CQV_MivoControlCutLayers::GROUP* group = m_controlCutLayersView.GetHitRow();
    if (!group)
        return;
    // Null: the group's objects lose their preset and join the default group.
    group->ApplyPreset(preset);
    RegroupSelected();
}

void CQV_MivoCutSettings2Pane_Layers::OnEditPreset()
{
    // The send's cutter: the preset list's rows are its presets.
    CQV_MivoCutter* cutter = Cutter();
    if (!cutter || !m_pCutDialog)
        return;
    // The workspace's current document goes first; the window's own one serves only when there is
    // no workspace.
    CQV_MivoData* document =
        m_pCutDialog->m_pWorkspace ? m_pCutDialog->m_pWorkspace->GetCurrentData() : m_pCutDialog->m_pData;
    CQV_MivoEditMaterialPresetDialog::TARGETS targets;
    targets.pPresetGroup = m_controlCutLayersView.GetHitRow();
    bool modified = false;
    const int64_t code = Mivo_RunEditMaterialPresetDialog(this, m_pCutDialog->m_pWorkspace, document, cutter, targets,
                                                          &modified);
    // Tested apart from the end code, since presets may have been changed even if the dialog was
    // not confirmed. Refilling replaces the rows, so the pressed group's row has to be looked up
    // again.
    if (modified) {
        cutter->FillMaterialPresetList(m_comboPreset, kLayersWithDefaultRow);
        SelectPresetOf(m_controlCutLayersView.GetHitRow());
    }
    if (uint64_t(code) == QV_FourCC("ok  "))
        RegroupSelected();
    // Runs whatever the dialog returned, so the General tab shows the settings as they are now.
    if (m_pCutDialog->m_pPaneGeneral)
        m_pCutDialog->m_pPaneGeneral->Reload();
}
