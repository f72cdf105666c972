#include "app/ui/cutter/CQV_MivoHpglFirmwareUpdateDialog.h"

#include "app/bridges/CQV_MivoCalibrateEditWindows.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/ui/cutter/CQV_MivoJogDeviceWorker.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/ui/CQV_FileDialog.h"

namespace {

constexpr unsigned long kFirmwareErrorTitle = 10000;
constexpr unsigned long kFirmwareDoneTitle = 10026;
constexpr unsigned long kFirmwareRefusedText = 3196;
constexpr unsigned long kFirmwareSentText = 24802;
constexpr unsigned long kFirmwareFailedText = 24803;
constexpr unsigned long kFirmwareCancelledText = 24804;
constexpr unsigned long kFirmwareSendingText = 24805;
constexpr unsigned long kFirmwareChooseText = 24806;

// The line settings a firmware transfer runs with: short read waits, reads that
// return at once, and no XON/XOFF, whose bytes may occur in the file.
struct FirmwareLineSettings {
    int64_t readTimeout;
    int64_t minBytes;
    int64_t waitTenths;
    bool hadXonXoff;
};

FirmwareLineSettings OverrideLine(QV_SERIAL_SETTINGS& line)
{
    const FirmwareLineSettings saved{line.nReadTimeout, line.nReadMinBytes, line.nReadWaitTenths,
                                     (line.nFlowControl & QV_FLOW_XONXOFF) != 0};
    line.nReadTimeout = 10;
    line.nReadMinBytes = 0;
    line.nReadWaitTenths = 1;
    line.nFlowControl &= ~int64_t(QV_FLOW_XONXOFF);
    return saved;
}

void RestoreLine(QV_SERIAL_SETTINGS& line, const FirmwareLineSettings& saved)
{
    line.nReadTimeout = saved.readTimeout;
    line.nReadMinBytes = saved.minBytes;
    line.nReadWaitTenths = saved.waitTenths;
    if (saved.hadXonXoff)
        line.nFlowControl |= QV_FLOW_XONXOFF;
}

} // namespace

CQV_MivoHpglFirmwareUpdateDialog::CQV_MivoHpglFirmwareUpdateDialog(CQV_MivoWorkspaceHost* pWorkspace,
                                                                   CQV_MivoCutter* pCutter, CQV_MivoDevice* pDevice,
                                                                   CQV_MivoData* pDocument)
    : CQV_MivoCutterWindow(pCutter), m_pDocument(pDocument), m_pSettings(pCutter ? pCutter->GetSettings() : nullptr),
      m_pDevice(pDevice), m_pWorkspace(pWorkspace)
{
    QV_RegisterCalibrateEditWindows();
}

CQV_MivoHpglFirmwareUpdateDialog::~CQV_MivoHpglFirmwareUpdateDialog()
{
    // Cancels and joins a transfer still running before the driver can go.
    m_pWorker.reset();
}

bool CQV_MivoHpglFirmwareUpdateDialog::AttachControls()
{
    AttachControl(QV_FourCC("sBin"), &m_textBinPath);
    AttachControl(QV_FourCC("bUpd"), &m_buttonUpdate);
    AttachControl(QV_FourCC("bBin"), &m_buttonChoose);
    return true;
}

bool CQV_MivoHpglFirmwareUpdateDialog::InitControls()
{
    m_textBinPath.SetText("", false);
    m_buttonUpdate.Enable(false);
    return true;
}

bool CQV_MivoHpglFirmwareUpdateDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    m_pWorker = std::make_unique<CQV_MivoJogDeviceWorker>(this);
    // The transfer shows its progress at once: it is long and has a Cancel.
    m_pWorker->SetProgressDelayMs(0);
    return true;
}

void CQV_MivoHpglFirmwareUpdateDialog::ChooseFile()
{
    if (m_bUpdating)
        return;
    CQV_FileDialogSettings settings;
    settings.m_Flags |= QV_FILEDIALOG_SET_TITLE;
    settings.m_Title.LoadString(kFirmwareChooseText);
    const char* const bin[] = {"*.bin"};
    settings.m_Filters.AddFilter("*.bin", 1, bin, kQV_FilterAppend);
    settings.m_Filters.AddAllFiles();
    CQV_FileDialogResult result;
    CQV_FileDialogOpen panel;
    panel.DoModal(&settings, &result);
    if (!result.m_bValid || result.m_Path.GetPathString().empty())
        return;
    UseFile(result.m_Path);
}

void CQV_MivoHpglFirmwareUpdateDialog::UseFile(const CQV_Path& path)
{
    if (m_pDevice && m_pDevice->CheckFirmwareFile(path)) {
        m_pathFile = path;
        m_textBinPath.SetText(path.GetPathString().c_str(), false);
        m_buttonUpdate.Enable(true);
        return;
    }
    m_pathFile = CQV_Path();
    m_textBinPath.SetText("", false);
    m_buttonUpdate.Enable(false);
    Mivo_MessageBoxId(this, kFirmwareErrorTitle, kFirmwareRefusedText);
}

void CQV_MivoHpglFirmwareUpdateDialog::StartUpdate()
{
    if (m_bUpdating || !m_pDevice || !m_pWorker || m_pathFile.GetPathString().empty())
        return;
    m_threadParams = MIVO_FIRMWARE_THREAD_PARAMS{m_pDevice, m_pDocument, m_pSettings, false};
    m_bUpdating = true;
    m_buttonUpdate.Enable(false);
    m_buttonChoose.Enable(false);
    MIVO_FIRMWARE_THREAD_PARAMS* params = &m_threadParams;
    m_pWorker->Post(
        m_pDevice, kFirmwareSendingText,
        [params](CQV_MivoProgress* pProgress) {
            // Only this worker uses the driver and its settings until the answer.
            FirmwareLineSettings saved{};
            if (params->pSettings)
                saved = OverrideLine(params->pSettings->m_Serial);
            params->pDevice->OpenForControl(params->pDocument, pProgress);
            const bool sent = params->pDevice->SendFirmware() && !(pProgress && pProgress->m_bCancelled);
            params->pDevice->Disconnect();
            if (params->pSettings)
                RestoreLine(params->pSettings->m_Serial, saved);
            params->bResult = sent;
            return sent;
        },
        [this](bool ok, bool cancelled) { OnUpdateDone(ok, cancelled); });
}

void CQV_MivoHpglFirmwareUpdateDialog::OnUpdateDone(bool ok, bool cancelled)
{
    m_bUpdating = false;
    m_buttonChoose.Enable(true);
    m_buttonUpdate.Enable(!m_pathFile.GetPathString().empty());
    if (ok && m_threadParams.bResult) {
        Mivo_MessageBoxId(this, kFirmwareDoneTitle, kFirmwareSentText);
        EndDialog(int64_t(QV_FourCC("ok  ")));
        return;
    }
    Mivo_MessageBoxId(this, kFirmwareErrorTitle, cancelled ? kFirmwareCancelledText : kFirmwareFailedText);
}

bool CQV_MivoHpglFirmwareUpdateDialog::OnClose()
{
    if (m_bUpdating)
        return false;
    return CQV_MivoCutterWindow::OnClose();
}

int CQV_MivoHpglFirmwareUpdateDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("bBin"): ChooseFile(); return 1;
    case QV_FourCC("bUpd"): StartUpdate(); return 1;
    case QV_FourCC("not!"):
        // The transfer's own progress window cancels it; the window waits for it.
        if (!m_bUpdating)
            EndDialog(int64_t(command));
        return 1;
    default: return 0;
    }
}
