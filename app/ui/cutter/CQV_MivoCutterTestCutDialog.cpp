/*
 * Runs a modal window that cuts a small test pattern with the values its controls show. The
 * constructor takes a snapshot of the cutter's settings; the Cut button stores the controls into
 * them and posts the driver's TestCut to the worker, whose answer either reports an error or
 * completes an end that was asked for in the meantime. Cancel puts the snapshot back, while OK
 * keeps the stored values and leaves the snapshot for the destructor to drop. m_bCutting and
 * m_nPendingEnd carry the state between the buttons and the worker's answer.
 */
#include "app/ui/cutter/CQV_MivoCutterTestCutDialog.h"

#include "app/cutting/commands/CQV_MivoCutStatusTexts.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"

namespace {

constexpr unsigned long kTestCutErrorTitle = 10000;
constexpr unsigned long kTestCutNoCutterTitle = 3086;
constexpr unsigned long kTestCutNoCutterText = 3087;
// The pattern was written, but the network or print queue that collects it did not
// send it on.
constexpr unsigned long kTestCutNotHandedOnText = 28265;
constexpr unsigned long kTestCutNotHandedOnWhyText = 28266;

} // namespace

CQV_MivoCutterTestCutDialog::CQV_MivoCutterTestCutDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoCutter* pCutter,
                                                         CQV_MivoDevice* pDevice, void* pReserved)
    : CQV_MivoCutterWindow(pCutter),
      CQV_MivoCutSettingsMaterialControls4(this, pWorkspace ? pWorkspace->GetCurrentData() : nullptr, pCutter),
      m_pPrivateSettings(std::make_unique<CQV_MivoCutterSettings>(nullptr, "")),
      m_pSettings(pCutter ? pCutter->GetSettings() : nullptr),
      m_pReserved(pReserved),
      m_pDriver(pDevice),
      m_pWorkspace(pWorkspace),
      m_Worker(this)
{
    if (pCutter) {
        pCutter->GetSpeedRange(&m_nSpeedMin, &m_nSpeedMax);
        pCutter->GetForceRange(&m_nPressureMin, &m_nPressureMax);
    }
    // Taken before a control can write, so that Cancel also undoes what Cut stored. While
    // m_bStateSaved is true the snapshot is still owed one of two ends: RestoreState in Finish or
    // DiscardState in the destructor.
    if (m_pSettings)
        m_bStateSaved = m_pSettings->SaveState();
}

// Clears the shared flag before anything else, so an answer that arrives during or after the
// Cancel returns before it touches the window.
CQV_MivoCutterTestCutDialog::~CQV_MivoCutterTestCutDialog()
{
    *m_pAlive = false;
    // The worker's thread ends before the settings it may still read go away.
    m_Worker.Cancel();
    if (m_pSettings && m_bStateSaved)
        m_pSettings->DiscardState();
}

bool CQV_MivoCutterTestCutDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("bDef"), &m_buttonDefaults);
    CQV_MivoCutSettingsMaterialControls4::AttachControls();
    CQV_MivoCutSettingsMaterialControls4::InitControls();
    if (m_nFeatures & QV_MATCTL_HOLDER)
        AttachHolderControls();
    if (m_nFeatures & QV_MATCTL_PASSES)
        AttachPassesList();
    else
        HideAbsentControls({{QV_FourCC("sMul"), &m_staticMultiCut}, {QV_FourCC("mMul"), &m_comboMultiCut}});
    AttachOptionalGroups();
    // Loading follows the attach calls, so that optional controls are bound by the time the values
    // are written to them.
    CQV_MivoCutSettingsMaterialControls4::LoadFromSettings();
    return true;
}

int CQV_MivoCutterTestCutDialog::OnCommand(uint64_t command, int64_t*)
{
    // The material controls see a command first; the window's own buttons get what they did not
    // take.
    if (CQV_MivoCutSettingsMaterialControls4::OnCommand(command))
        return 1;
    switch (command) {
    case QV_FourCC("bCut"):
        // The order of the tests counts: during a cut SaveToSettings is not reached, a failed save
        // starts no cut, and without a driver the values are still stored.
        if (!m_bCutting && SaveToSettings() && m_pDriver)
            RunTestCut();
        return 1;
    case QV_FourCC("bDef"): return 1;
    case QV_FourCC("not!"):
        EndWith(QV_FourCC("not!"));
        return 1;
    case QV_FourCC("ok  "):
        if (SaveToSettings())
            EndWith(QV_FourCC("ok  "));
        return 1;
    default: return 0;
    }
}

bool CQV_MivoCutterTestCutDialog::OnClose()
{
    int64_t unused = 0;
    OnCommand(QV_FourCC("not!"), &unused);
    // False leaves the closing to the cancel path, which ends the dialog itself, possibly only
    // after a running cut has answered.
    return false;
}

int CQV_MivoCutterTestCutDialog::OnStepper(uint64_t controlId, int step)
{
    StepSlider(controlId, step);
    return 1;
}

int CQV_MivoCutterTestCutDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    return OnEditChanged(pControl ? pControl->GetNativeView() : nullptr) ? 1 : 0;
}

void CQV_MivoCutterTestCutDialog::EndWith(int64_t code)
{
    // A cut still on its way is cancelled first; the run ends when it has answered.
    if (m_bCutting) {
        // The latest request wins if several come during one cut; zero means that no end is
        // pending.
        m_nPendingEnd = code;
        m_Worker.Cancel();
        return;
    }
    Finish(code);
}

void CQV_MivoCutterTestCutDialog::Finish(int64_t code)
{
    // Restored only once no cut reads the settings any more.
    if (code == int64_t(QV_FourCC("not!")) && m_pSettings && m_bStateSaved) {
        m_pSettings->RestoreState();
        // Keeps the destructor from discarding a snapshot that has already been used.
        m_bStateSaved = false;
    }
    EndDialog(code);
}

void CQV_MivoCutterTestCutDialog::RunTestCut()
{
    CQV_MivoDevice* driver = m_pDriver;
    CQV_MivoData* document = m_pDocument;
    m_bCutting = true;
    // Captured by value in the answer: the flag outlives the window, which the answer must not
    // touch until it has looked at it.
    std::shared_ptr<bool> alive = m_pAlive;
    m_Worker.Post(
        driver, kMivoStatusSending, [driver, document](CQV_MivoProgress*) { return driver->TestCut(document); },
        [this, alive](bool ok, bool cancelled) {
            if (!*alive)
                return;
            m_bCutting = false;
            // A window that is about to end reports no error of its cut.
            if (m_nPendingEnd) {
                const int64_t code = m_nPendingEnd;
                m_nPendingEnd = 0;
                Finish(code);
                return;
            }
            if (!ok && !cancelled)
                ReportTestCutError();
        });
}

void CQV_MivoCutterTestCutDialog::ReportTestCutError()
{
    const int64_t error = m_pDriver ? m_pDriver->GetError() : 0;
    if (error == 0 || error == MIVO_DEVICE_ERR_OPEN) {
        Mivo_MessageBoxId(this, kTestCutNoCutterTitle, kTestCutNoCutterText);
        return;
    }
    // Singles out a write error where the pattern got written but was not passed on; other write
    // errors take their text from the code below.
    if (error == MIVO_DEVICE_ERR_WRITE && m_pDriver->HasTransferFailed()) {
        const std::string& why = m_pDriver->GetTransferError();
        if (why.empty())
            Mivo_MessageBoxId(this, kTestCutErrorTitle, kTestCutNotHandedOnText);
        else
            Mivo_MessageBoxId(this, kTestCutErrorTitle, kTestCutNotHandedOnWhyText, why.c_str());
        return;
    }
    const unsigned long textId = CQV_MivoWorkspaceHost::CutterErrorTextId(error);
    Mivo_MessageBoxId(this, kTestCutErrorTitle, textId ? textId : kTestCutNoCutterText);
}
