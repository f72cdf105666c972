/*
 * Ties the shared general cut controls to the tabbed window that hosts them. Commands, slider
 * steps and finished edits of the embedded view go down to the controls base, while the calls that
 * need a preview, a job list or an end code are passed on to m_pCutDialog. Check box handlers
 * write the cutter's settings first and only then have the window update its preview. The window
 * and the cutter may both be null; the step that needs them is then skipped or answers null.
 */
#include "app/ui/cut/CQV_MivoCutSettings2Pane_General4.h"

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/ui/cut/CQV_MivoCutSettings2Dialog.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

// m_pCutDialog is set after both bases are built, so nothing the controls base runs in its
// constructor may rely on it.
CQV_MivoCutSettings2Pane_General4::CQV_MivoCutSettings2Pane_General4(CQV_MivoCutSettings2Dialog* pDialog,
                                                                     CQV_MivoData* pDocument,
                                                                     CQV_MivoDevice* pDevice)
    : CQV_MivoCutSettingsGeneralControls4(this, pDocument, pDevice), m_pCutDialog(pDialog)
{
    // An embedded view, not a window.
    SetDialogImpl(new CQVNS_Dialog_Impl(this));
}

CQV_MivoCutSettings2Pane_General4::~CQV_MivoCutSettings2Pane_General4() = default;

CQV_MivoCutterSettings* CQV_MivoCutSettings2Pane_General4::PaneSettings() const
{
    // Fetched anew on each call, so the handlers write to the settings of whichever cutter
    // m_pCutter points to at that moment.
    return m_pCutter ? m_pCutter->GetSettings() : nullptr;
}

bool CQV_MivoCutSettings2Pane_General4::AttachControls()
{
    return AttachGeneralControls();
}

bool CQV_MivoCutSettings2Pane_General4::OnInitDialog()
{
    // The values come when the window loads its panes.
    AttachControls();
    InitControls();
    return true;
}

bool CQV_MivoCutSettings2Pane_General4::LoadFromSettings()
{
    // The result is held back until the preview has been updated, so the preview is refreshed even
    // when the load reports false.
    const bool loaded = CQV_MivoCutSettingsGeneralControls4::LoadFromSettings();
    if (m_pCutDialog)
        m_pCutDialog->UpdatePreviewMirror(false);
    RefreshPreview();
    return loaded;
}

bool CQV_MivoCutSettings2Pane_General4::SaveToSettings()
{
    return CQV_MivoCutSettingsGeneralControls4::SaveToSettings();
}

int CQV_MivoCutSettings2Pane_General4::OnCommand(uint64_t command, int64_t*)
{
    return CQV_MivoCutSettingsGeneralControls4::OnCommand(command) ? 1 : 0;
}

int CQV_MivoCutSettings2Pane_General4::OnStepper(uint64_t controlId, int step)
{
    StepSlider(controlId, step);
    return 1;
}

int CQV_MivoCutSettings2Pane_General4::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    // Only the control counts here; without one the base receives a null view.
    return OnEditChanged(pControl ? pControl->GetNativeView() : nullptr) ? 1 : 0;
}

void CQV_MivoCutSettings2Pane_General4::RefreshPreview()
{
    if (m_pCutDialog)
        m_pCutDialog->RefreshPreview(1);
}

CQV_MivoControlCutPreviewData* CQV_MivoCutSettings2Pane_General4::GetPreviewData()
{
    return m_pCutDialog ? m_pCutDialog->GetPreviewData() : nullptr;
}

CUT_JOB_LIST* CQV_MivoCutSettings2Pane_General4::GetJobList()
{
    return m_pCutDialog ? m_pCutDialog->GetJobList() : nullptr;
}

void CQV_MivoCutSettings2Pane_General4::OnCutSelectionChanged()
{
    if (CQV_MivoCutterSettings* s = PaneSettings())
        s->m_bCutSelection = m_checkCutSelection.GetCheck();
    if (m_pCutDialog)
        m_pCutDialog->UpdatePreviewSelection();
}

void CQV_MivoCutSettings2Pane_General4::OnMirrorHChanged()
{
    if (CQV_MivoCutterSettings* s = PaneSettings())
        s->m_bMirrorH = m_checkMirrorH.GetCheck();
    if (m_pCutDialog)
        m_pCutDialog->UpdatePreviewMirror(true);
}

void CQV_MivoCutSettings2Pane_General4::OnMirrorVChanged()
{
    if (CQV_MivoCutterSettings* s = PaneSettings())
        s->m_bMirrorV = m_checkMirrorV.GetCheck();
    if (m_pCutDialog)
        m_pCutDialog->UpdatePreviewMirror(true);
}

void CQV_MivoCutSettings2Pane_General4::SetModelIndex(int64_t index)
{
    if (m_pCutter)
        m_pCutter->SelectModelAt(index);
}

void CQV_MivoCutSettings2Pane_General4::SelectCurrentModel()
{
    const int64_t a = m_pCutter ? m_pCutter->GetModelPosition() : 0;
    // A position outside the list falls back to the first row: with 5 models, 4 stays 4, while 5
    // or -1 becomes 0.
    m_comboModel.SetCurSel(a >= 0 && a < m_comboModel.GetCount() ? a : 0);
    UpdateSpeedPressureRanges();
}

void CQV_MivoCutSettings2Pane_General4::OnSettingsButton()
{
    // Stored before the window is told to end, so whoever receives the code finds the values now
    // on screen.
    SaveToSettings();
    if (m_pCutDialog)
        m_pCutDialog->EndWithResult(QV_FourCC("bSet"));
}

void CQV_MivoCutSettings2Pane_General4::OnTestCut()
{
    SaveToSettings();
    if (m_pCutDialog)
        m_pCutDialog->EndWithResult(QV_FourCC("bTct"));
}

void CQV_MivoCutSettings2Pane_General4::OnModelApplied()
{
    if (m_pCutDialog)
        m_pCutDialog->OnPreviewChanged();
}
