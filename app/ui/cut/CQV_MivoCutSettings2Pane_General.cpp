/*
 * Connects the General tab of the cut settings window to the cutter's settings, with a variant of
 * the pane for several cutter families. The shared pane loads and saves the common controls and
 * passes preview, job list and closing requests on to the window, which may be missing. The
 * variants attach their extra controls, then fill them, and add their own values after the common
 * load or save. The Karto 1 variant also opens the cutter and moves its head when the cut mode
 * changes.
 */
#include "app/ui/cut/CQV_MivoCutSettings2Pane_General.h"

#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/records/CQV_MivoCutterSettingsToolData.h"
#include "app/ui/cut/CQV_MivoCutSettings2Dialog.h"
#include "app/ui/cut/CQV_MivoCutSettingsDialog.h"
#include "app/ui/cut/Mivo_OlderCutBrands.h"
#include "app/ui/cutter/CQV_MivoCutterManagerDialog.h"
#include "app/ui/cutter/Mivo_KartoDeviceWork.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

constexpr unsigned long kOlderKartoConnecting = 3277;
constexpr unsigned long kOlderKartoMovingHead = 3278;
constexpr int64_t kOlderKartoJogSide = 128;

// These let the short constructor take document and driver from the window, and give null when
// there is no window.
CQV_MivoData* OlderPaneDocument(CQV_MivoCutSettings2Dialog* pDialog) { return pDialog ? pDialog->m_pData : nullptr; }
CQV_MivoDevice* OlderPaneDriver(CQV_MivoCutSettings2Dialog* pDialog) { return pDialog ? pDialog->m_pDevice : nullptr; }

}  // namespace

CQV_MivoCutSettings2Pane_General::CQV_MivoCutSettings2Pane_General(CQV_MivoCutSettings2Dialog* pDialog,
                                                                   CQV_MivoData* pDocument, CQV_MivoDevice* pDevice)
    : CQV_MivoCutSettingsGeneralControls(this, pDocument, pDevice), m_pCutDialog(pDialog)
{
    // Added to the bits that the controls base has already set, so none of those are lost.
    m_nFeatures |= CQV_MivoCutSettingsDialog::CutterFeatureWord(pDevice);
    // An embedded view, not a window.
    SetDialogImpl(new CQVNS_Dialog_Impl(this));
}

CQV_MivoCutSettings2Pane_General::CQV_MivoCutSettings2Pane_General(CQV_MivoCutSettings2Dialog* pDialog)
    : CQV_MivoCutSettings2Pane_General(pDialog, OlderPaneDocument(pDialog), OlderPaneDriver(pDialog))
{
}

CQV_MivoCutSettings2Pane_General::~CQV_MivoCutSettings2Pane_General() = default;

// Attaching comes first because InitControls of the variants fills lists and hides boxes, which
// need their views by then.
bool CQV_MivoCutSettings2Pane_General::OnInitDialog()
{
    AttachControls();
    InitControls();
    return true;
}

void CQV_MivoCutSettings2Pane_General::LoadFromSettings()
{
    CQV_MivoCutSettingsGeneralControls::LoadFromSettings();
    // Comes after the load so that the preview is drawn from the values just read.
    RefreshPreview();
}

void CQV_MivoCutSettings2Pane_General::RefreshPreview()
{
    if (m_pCutDialog)
        m_pCutDialog->RefreshPreview(0);
}

CQV_MivoControlCutPreviewData* CQV_MivoCutSettings2Pane_General::GetPreviewData()
{
    return m_pCutDialog ? m_pCutDialog->GetPreviewData() : nullptr;
}

CUT_JOB_LIST* CQV_MivoCutSettings2Pane_General::GetJobList()
{
    return m_pCutDialog ? m_pCutDialog->GetJobList() : nullptr;
}

void CQV_MivoCutSettings2Pane_General::OnCutSelectionChanged()
{
    // Stored before the window updates its selection, so that the update can find the new choice.
    if (CQV_MivoCutterSettings* s = Settings())
        s->m_bCutSelection = m_checkCutSelection.GetCheck();
    if (m_pCutDialog)
        m_pCutDialog->UpdatePreviewSelection();
}

void CQV_MivoCutSettings2Pane_General::SetModelIndex(int64_t index)
{
    if (m_pCutter)
        m_pCutter->SetModelIndex(index);
}

void CQV_MivoCutSettings2Pane_General::SelectCurrentModel()
{
    const int64_t index = m_pCutter ? m_pCutter->GetModelIndex() : 0;
    // An index outside the list falls back to the first row: with 3 models, 5 and -1 both select
    // row 0. OnModelChanged runs in that case too.
    m_comboModel.SetCurSel(index >= 0 && index < m_comboModel.GetCount() ? index : 0);
    OnModelChanged();
}

// The settings are saved before the window ends, and the button's code becomes the window's
// result, by which the code that opened the window can tell what to do next.
void CQV_MivoCutSettings2Pane_General::OnSettingsButton()
{
    SaveToSettings();
    if (m_pCutDialog)
        m_pCutDialog->EndWithResult(QV_FourCC("bSet"));
}

// Ends the window in the same way with a code of its own. A variant that can cut the test on the
// spot overrides this.
void CQV_MivoCutSettings2Pane_General::OnTestCut()
{
    SaveToSettings();
    if (m_pCutDialog)
        m_pCutDialog->EndWithResult(QV_FourCC("bTct"));
}

// ---- Wendo

bool CQV_MivoCutSettings2Pane_General_Wendo::AttachGeneralControls()
{
    CQV_MivoCutSettings2Pane_General::AttachGeneralControls();
    AttachControl(QV_FourCC("mVer"), &m_comboFirmware);
    AttachControl(QV_FourCC("mCdm"), &m_comboCutDraw);
    AttachControl(QV_FourCC("mPap"), &m_comboPaper);
    return true;
}

bool CQV_MivoCutSettings2Pane_General_Wendo::InitControls()
{
    Mivo_FillWendoLists(m_comboFirmware, m_comboCutDraw, m_comboPaper);
    return true;
}

void CQV_MivoCutSettings2Pane_General_Wendo::LoadFromSettings()
{
    CQV_MivoCutSettings2Pane_General::LoadFromSettings();
    Mivo_LoadWendoLists(Settings(), m_comboFirmware, m_comboCutDraw, m_comboPaper);
}

bool CQV_MivoCutSettings2Pane_General_Wendo::SaveToSettings()
{
    // When the common part refuses to save, the lists of this variant are not stored either.
    if (!CQV_MivoCutSettings2Pane_General::SaveToSettings())
        return false;
    Mivo_SaveWendoLists(Settings(), m_comboFirmware, m_comboCutDraw, m_comboPaper);
    return true;
}

int CQV_MivoCutSettings2Pane_General_Wendo::OnCommand(uint64_t command, int64_t* pResult)
{
    // The firmware choice is stored as soon as it is picked; the other two lists wait for
    // SaveToSettings.
    if (command == QV_FourCC("mVer")) {
        Mivo_SaveWendoFirmware(Settings(), m_comboFirmware);
        return 1;
    }
    return CQV_MivoCutSettings2Pane_General::OnCommand(command, pResult);
}

// ---- Foison, Silver Bullet, USCutter

void CQV_MivoCutSettings2Pane_General_Foison::SelectCurrentModel()
{
    m_comboModel.SetCurSel(m_pCutter ? m_pCutter->GetModelIndex() : 0);
    OnModelChanged();
}

void CQV_MivoCutSettings2Pane_General_USCutter::SelectCurrentModel()
{
    // Selects the row without running OnModelChanged, unlike the shared pane.
    m_comboModel.SetCurSel(m_pCutter ? m_pCutter->GetModelIndex() : 0);
}

// ---- Graphtec

bool CQV_MivoCutSettings2Pane_General_Graphtec::AttachGeneralControls()
{
    CQV_MivoCutSettings2Pane_General::AttachGeneralControls();
    AttachControl(QV_FourCC("mCmd"), &m_comboCommandLanguage);
    m_comboCommandLanguage.Show(true);
    AttachControl(QV_FourCC("mStp"), &m_comboStepSize);
    AttachControl(QV_FourCC("cCar"), &m_checkCarrier);
    AttachControl(QV_FourCC("cTrk"), &m_checkTracking);
    return true;
}

bool CQV_MivoCutSettings2Pane_General_Graphtec::InitControls()
{
    Mivo_FillGraphtecLists(m_comboCommandLanguage, m_comboStepSize);
    // Both boxes were attached in AttachGeneralControls, which has to come first for the hiding to
    // reach their views.
    m_checkCarrier.Show(false);
    m_checkTracking.Show(false);
    return true;
}

void CQV_MivoCutSettings2Pane_General_Graphtec::LoadFromSettings()
{
    CQV_MivoCutSettings2Pane_General::LoadFromSettings();
    // The common load has already refreshed the preview by now, so these two lists do not take
    // part in that refresh.
    Mivo_LoadGraphtecLists(Settings(), m_comboCommandLanguage, m_comboStepSize);
}

bool CQV_MivoCutSettings2Pane_General_Graphtec::SaveToSettings()
{
    if (!CQV_MivoCutSettings2Pane_General::SaveToSettings())
        return false;
    Mivo_SaveGraphtecLists(Settings(), m_comboCommandLanguage, m_comboStepSize);
    return true;
}

// ---- HPGL

CQV_MivoCutSettings2Pane_General_Hpgl::~CQV_MivoCutSettings2Pane_General_Hpgl() { QV_DevicePortListFree(&m_PanePorts); }

void CQV_MivoCutSettings2Pane_General_Hpgl::OnPortSelected()
{
    CQV_MivoCutterSettings* s = Settings();
    if (!s)
        return;
    // Row 0 stands for no port, so the list is one row ahead of the ports: row 3 takes port 2. Row
    // 0 or no selection clears the connection.
    const int64_t row = m_comboPort.GetCurSel();
    s->SetConnectionPort(row >= 1 ? QV_DevicePortListGetAt(&m_PanePorts, long(row - 1)) : nullptr);
}

void CQV_MivoCutSettings2Pane_General_Hpgl::ReloadPorts()
{
    // This family's device list finds no cutter on this platform: the list stays empty.
    QV_DevicePortListFree(&m_PanePorts);
}

// ---- Silhouette

bool CQV_MivoCutSettings2Pane_General_Silhouette::AttachGeneralControls()
{
    CQV_MivoCutSettings2Pane_General::AttachGeneralControls();
    AttachControl(QV_FourCC("cCar"), &m_checkCarrier);
    AttachControl(QV_FourCC("cTrk"), &m_checkTracking);
    AttachControl(QV_FourCC("bTsS"), &m_buttonTestCut);
    return true;
}

void CQV_MivoCutSettings2Pane_General_Silhouette::LoadFromSettings()
{
    CQV_MivoCutSettings2Pane_General::LoadFromSettings();
    // Overrides whatever row the common load selected: this variant shows the first model.
    m_comboModel.SetCurSel(0);
}

int CQV_MivoCutSettings2Pane_General_Silhouette::OnCommand(uint64_t command, int64_t* pResult)
{
    if (command == QV_FourCC("bTsS")) {
        OnTestCut();
        return 1;
    }
    return CQV_MivoCutSettings2Pane_General::OnCommand(command, pResult);
}

// Runs the test cut with the window still open, using the slider positions as they stand, so
// values not yet saved count as well. Without a device nothing happens.
void CQV_MivoCutSettings2Pane_General_Silhouette::OnTestCut()
{
    if (!m_pDevice)
        return;
    Mivo_RunSilhouetteTestCut(this, m_pCutDialog ? m_pCutDialog->m_pWorkspace : nullptr, m_pDevice,
                              m_sliderSpeed.GetPos(), m_sliderPressure.GetPos(), CQV_MivoCutterNotFoundDialog::kController);
}

// ---- Dovrel Karto 1

CQV_MivoCutSettings2Pane_General_DovrelKarto1::CQV_MivoCutSettings2Pane_General_DovrelKarto1(
    CQV_MivoCutSettings2Dialog* pDialog)
    : CQV_MivoCutSettings2Pane_General(pDialog),
      m_jogPad(this, dynamic_cast<CQV_MivoDeviceDovrelKarto*>(OlderPaneDriver(pDialog)), kOlderKartoJogSide)
{
}

bool CQV_MivoCutSettings2Pane_General_DovrelKarto1::AttachGeneralControls()
{
    CQV_MivoCutSettings2Pane_General::AttachGeneralControls();
    AttachControl(QV_FourCC("uDir"), &m_jogPad);
    return true;
}

void CQV_MivoCutSettings2Pane_General_DovrelKarto1::LoadFromSettings()
{
    // Read before the common load, so that a mode applied during it is compared with the stored
    // one and an unchanged "center" does not move the head.
    if (CQV_MivoCutterSettings* s = Settings())
        m_nCurrentMode = int32_t(s->m_nCutMode);
    CQV_MivoCutSettings2Pane_General::LoadFromSettings();
}

// Opening the cutter is the one step that can refuse the change. The laser moves depend on the
// previous mode: 2 to 1 or 0 runs OnPathEnd, 1 or 0 to 2 runs OnPathStart, and 2 to 2 runs
// neither.
bool CQV_MivoCutSettings2Pane_General_DovrelKarto1::OnCutModeChanged(int32_t mode)
{
    auto* karto = dynamic_cast<CQV_MivoDeviceDovrelKarto*>(m_pDevice);
    // The head moves on a worker behind a progress window: the window keeps drawing.
    auto run = [this](unsigned long task, std::function<bool(CQV_MivoProgress*)> call) {
        bool ok = false;
        // The result in ok is read after the work has returned, since && evaluates its left side
        // first. A cancelled run gives false whatever the call had answered.
        return Mivo_RunKartoDeviceWork(m_pDevice, task, this, [&ok, &call](CQV_MivoProgress* p) { ok = call(p); }) &&
               ok;
    };
    // Both lambdas use karto without a test, so they may be run only where it is known not to be
    // null, as in the branches below.
    auto out = [karto](CQV_MivoProgress*) { return karto->OnPathEnd(true); };
    auto in = [karto](CQV_MivoProgress*) { return karto->OnPathStart(true); };
    if (mode == 0) {
        if (m_nCurrentMode == 2 && karto)
            run(kOlderKartoMovingHead, out);
        m_jogPad.SetEnabled(false);
        m_jogPad.Show(false);
    } else if (mode == 1 || mode == 2) {
        // A device of another type gives a null karto and is refused here, before the pad or the
        // stored mode changes.
        if (!karto || !run(kOlderKartoConnecting, [karto, this](CQV_MivoProgress* p) {
                return karto->OpenForControl(m_pDocument, p);
            }))
            return false;
        if (mode == 1 && m_nCurrentMode == 2)
            run(kOlderKartoMovingHead, out);
        if (mode == 2 && m_nCurrentMode != 2)
            run(kOlderKartoMovingHead, in);
        m_jogPad.SetEnabled(true);
        m_jogPad.Show(true);
    }
    // Kept for the next change, which works out from it whether the head has to be moved between
    // blade and laser.
    m_nCurrentMode = mode;
    if (CQV_MivoCutterSettings* s = Settings())
        if (mode >= 0 && mode <= 2)
            s->m_nCutMode = static_cast<CQV_MivoCutterSettings::CUTMODE_TYPE>(mode);
    return true;
}

void CQV_MivoCutSettings2Pane_General_DovrelKarto1::OnToolKindChanged(int32_t kind)
{
    static const unsigned long kTitles[] = {1060, 1061, 1062};
    // The range test also protects the table, which has titles for kinds 0 to 2.
    if (m_pCutDialog && kind >= 0 && kind <= 2)
        m_pCutDialog->m_buttonCut.SetTextId(kTitles[kind]);
    CQV_MivoCutterSettings* s = Settings();
    // Kind 1 has tool data of its own, while kinds 0 and 2 share entry 0.
    CQV_MivoCutterSettingsToolData* tool = s ? s->GetToolData(kind == 1 ? 1 : 0) : nullptr;
    if (!tool)
        return;
    // The tool's values shown again; the sliders store nothing meanwhile.
    m_bUpdating = true;
    // Calls the material part directly, so the other controls and the remembered cut mode are not
    // loaded again.
    CQV_MivoCutSettingsMaterialControls::LoadFromSettings();
    m_bUpdating = false;
}
