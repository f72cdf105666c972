/*
 * Edits the cut settings of one material, taken either from a selection or from a preset group.
 * The constructor takes ranges and the current tool from the cutter and narrows its preset list;
 * opening the window attaches the rows the model supports, then puts the target's preset into the
 * tool's record and lets the base fill the controls from it. OK closes only after a successful
 * save. The list mode belongs to the cutter's preset manager and outlasts the window, so the
 * destructor puts it back.
 */
#include "app/ui/cutter/CQV_MivoEditMaterialPresetDialog.h"

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/records/CQV_MivoCutterSettingsToolData.h"

namespace {

// The list mode that shows cut presets only: a material is edited for cutting.
constexpr int32_t kEditMaterialCutPresetsOnly = 1;

} // namespace

CQV_MivoEditMaterialPresetDialog::CQV_MivoEditMaterialPresetDialog(CQV_MivoWorkspaceHost*, CQV_MivoData* pDocument,
                                                                   CQV_MivoCutter* pCutter, const TARGETS& targets)
    : CQV_MivoCutSettingsMaterialControls4(this, pDocument, pCutter)
{
    // Only the pointers are kept, so the selection or group must outlive the window.
    m_pSelection = targets.pSelection;
    m_pPresetGroup = targets.pPresetGroup;
    if (!pCutter)
        return;
    pCutter->GetSpeedRange(&m_nSpeedMin, &m_nSpeedMax);
    pCutter->GetForceRange(&m_nPressureMin, &m_nPressureMax);
    // This is a first choice; LoadFromSettings replaces it when the selection has a tool in
    // common.
    if (CQV_MivoCutterSettings* s = pCutter->GetSettings())
        m_nTool = s->m_nCurrentTool;
    if (CQV_MivoCutMaterialPresetManager* m = pCutter->GetMaterialPresetManager()) {
        // The old mode has to be read before it is overwritten, or the destructor would have
        // nothing to restore.
        m_nListModeBefore = m->GetListMode();
        m->SetListMode(kEditMaterialCutPresetsOnly);
    }
}

CQV_MivoEditMaterialPresetDialog::~CQV_MivoEditMaterialPresetDialog()
{
    // The cut window's own lists show draw presets again afterwards.
    if (CQV_MivoCutMaterialPresetManager* m = m_pCutter ? m_pCutter->GetMaterialPresetManager() : nullptr)
        m->SetListMode(m_nListModeBefore);
}

const char* CQV_MivoEditMaterialPresetDialog::ControllerFor(const CQV_MivoCutter* pCutter)
{
    // A missing cutter gets the ordinary layout.
    return pCutter && pCutter->m_Kind == kKnkForceKind ? kControllerKnkForce : kController;
}

bool CQV_MivoEditMaterialPresetDialog::OnInitDialog()
{
    // Both flags are set before the base attaches and fills its controls, so they already hold
    // during that work.
    m_bCurrentToolOnly = true;
    m_bCutMode = true;
    CQV_MivoCutSettingsMaterialControls4::AttachControls();
    CQV_MivoCutSettingsMaterialControls4::InitControls();
    // Without a cutter no feature bit is set, so the passes row is hidden and the holder, speed
    // and pressure steps are skipped.
    const uint64_t features = m_pCutter ? m_pCutter->m_Features : 0;
    // The quality, blade-offset and overcut rows the model has; the others are hidden.
    AttachOptionalGroups();
    if (features & QV_MATCTL_PASSES)
        AttachPassesList();
    else
        HideAbsentControls({{QV_FourCC("sMul"), &m_staticMultiCut}, {QV_FourCC("mMul"), &m_comboMultiCut}});
    if (features & QV_MATCTL_HOLDER) {
        AttachHolderControls();
        m_comboHolderAuto.Enable(false);
        m_checkPromptForPenColorChange.Show(false);
    }
    if (features & QV_MATCTL_SPEED)
        for (CQV_Control* c : {static_cast<CQV_Control*>(&m_staticSpeedLabel), static_cast<CQV_Control*>(&m_sliderSpeed),
                               static_cast<CQV_Control*>(&m_staticSpeed)})
            c->Show(true);
    if (features & QV_MATCTL_PRESSURE)
        for (CQV_Control* c : {static_cast<CQV_Control*>(&m_staticPressureLabel),
                               static_cast<CQV_Control*>(&m_sliderPressure), static_cast<CQV_Control*>(&m_staticPressure)})
            c->Show(true);
    // Comes last, because the values need controls that are already attached.
    LoadFromSettings();
    return true;
}

// Settles the tool first and the preset second, because the record to fill depends on the tool. If
// the current tool is 1 but the selection shares tool 2, record 2 is the one that gets the preset.
bool CQV_MivoEditMaterialPresetDialog::LoadFromSettings()
{
    CQV_MivoCutMaterialPreset p;
    bool known = false;
    if (m_pSelection) {
        int64_t tool = m_nTool;
        // A result of 1 is treated as no common value, and the cutter's current tool stays.
        if (m_pSelection->GetCommonTool(tool) != 1)
            m_nTool = tool;
        known = m_pSelection->GetCommonMaterialPreset(p) != 1;
    } else if (m_pPresetGroup) {
        p.Assign(*m_pPresetGroup);
        known = true;
    }
    CQV_MivoCutterSettingsToolData* r = ToolRecord(m_nTool);
    if (known && r && m_pCutter) {
        // A negative index means the cutter's list lacks this preset; the record then keeps what
        // it had.
        const int64_t i = m_pCutter->FindMaterialPreset(&p);
        if (CQV_MivoCutMaterialPreset* found = i >= 0 ? m_pCutter->GetMaterialPreset(i) : nullptr) {
            r->SetMaterialPreset(found);
            r->ApplyMaterialPreset(found);
        }
    }
    return CQV_MivoCutSettingsMaterialControls4::LoadFromSettings();
}

int CQV_MivoEditMaterialPresetDialog::OnCommand(uint64_t command, int64_t*)
{
    if (CQV_MivoCutSettingsMaterialControls4::OnCommand(command))
        return 1;
    switch (command) {
    case QV_FourCC("not!"): EndDialog(int64_t(command)); return 1;
    case QV_FourCC("ok  "):
        // A failed save keeps the window open, but the command still counts as handled.
        if (SaveToSettings())
            EndDialog(int64_t(command));
        return 1;
    default: return 0;
    }
}

int64_t Mivo_RunEditMaterialPresetDialog(CQV_Dialog* pHost, CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pDocument,
                                         CQV_MivoCutter* pCutter,
                                         const CQV_MivoEditMaterialPresetDialog::TARGETS& targets, bool* pModified)
{
    CQV_MivoEditMaterialPresetDialog dialog(pWorkspace, pDocument, pCutter, targets);
    // With no host, or a host without an instance, the application's own instance is used.
    CQV_AppInstance* instance = pHost ? pHost->GetAppInstance() : nullptr;
    const int64_t code =
        dialog.DoModal(instance ? instance : QV_GetAppInstance(), CQV_MivoEditMaterialPresetDialog::ControllerFor(pCutter),
                       pHost, CQV_MivoEditMaterialPresetDialog::kDialogNumber, nullptr);
    // Read before the return, while the dialog still exists; callers that do not care may pass
    // null.
    if (pModified)
        *pModified = dialog.m_bModified;
    return code;
}
