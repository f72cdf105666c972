#include <pthread.h>

#include <mutex>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/cutter/CQV_MivoCutterManagerDialog.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/ui/CQV_ProgressHUD.h"

namespace {

constexpr const char* kCutterManagerController = "CQVNS_MivoCutterManagerWindowController";
constexpr int64_t kCutterManagerDialogNumber = 2941;
constexpr unsigned long kMatNotMovedText = 3124;

// Guards the driver and window fields of the mat record, which the worker
// clears while the main thread may ask whether a move is still running.
std::mutex& MatRecordMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The worker only drives the mat and signals the window; the main thread
// closes it, deletes it and joins.
void* MatMoveThreadBody(void* pArg)
{
    auto* pRecord = static_cast<LOAD_MAT_THREAD_PARAMS*>(pArg);
    CQV_MivoDevice* pDriver = nullptr;
    CQV_MivoData* pDocument = nullptr;
    CQV_ProgressHUD* pWindow = nullptr;
    int64_t mode = 0;
    {
        std::lock_guard<std::mutex> lock(MatRecordMutex());
        pDriver = pRecord->pDriver;
        pDocument = pRecord->pDocument;
        pWindow = pRecord->pProgress;
        mode = pRecord->nMode;
    }
    if (pDriver) {
        // A driver that fails to open still gets the command; it logs its own failure
        // and its answer says whether the mat moved.
        pDriver->OpenForControl(pDocument, nullptr);
        bool moved = false;
        switch (mode) {
        case CQV_MivoWorkspaceUI::kMatLoad: moved = pDriver->LoadMat(); break;
        case CQV_MivoWorkspaceUI::kMatUnload: moved = pDriver->UnloadMat(); break;
        case CQV_MivoWorkspaceUI::kMatToggle: moved = pDriver->ToggleMat(); break;
        default: break;
        }
        delete pDriver;
        std::lock_guard<std::mutex> lock(MatRecordMutex());
        pRecord->pDriver = nullptr;
        pRecord->bMoved = moved;
    }
    if (pWindow)
        pWindow->Hide();
    return nullptr;
}

} // namespace

CQV_MivoCutter* CQV_MivoWorkspaceUI::CurrentCutter()
{
    CQV_MivoCutterList* list = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
    return list ? list->m_pCurrent : nullptr;
}

bool CQV_MivoWorkspaceUI::RunCutMode(uint64_t mode)
{
    CQV_MivoCutter* pCutter = CurrentCutter();
    if (!pCutter) {
        ShowCutterManager();
        return false;
    }
    return RunCutModeWith(pCutter, mode);
}

bool CQV_MivoWorkspaceUI::RunCutModeWith(CQV_MivoCutter* pCutter, uint64_t mode)
{
    if (m_pCutUI)
        m_pCutUI->Cut(pCutter, mode);
    return true;
}

bool CQV_MivoWorkspaceUI::OpenCutterManager()
{
    RunCutterManager(NewCutterManagerDialog());
    return true;
}

int64_t CQV_MivoWorkspaceUI::RunCutterManagerWindow(CQV_MivoCutterManagerDialog* pDialog)
{
    if (!pDialog)
        return 0;
    const int64_t code =
        pDialog->DoModal(GetAppInstance(), kCutterManagerController, GetParentWindow(), kCutterManagerDialogNumber, nullptr);
    QV_DeleteDialog(pDialog);
    return code;
}

namespace {
// Calibration is of one cutter: without a chosen one there is nothing to calibrate.
constexpr unsigned long kCalibrateTitleText = 10619;
constexpr unsigned long kMatOriginCalibrateTitleText = 10620;
constexpr unsigned long kNoCutterChosenText = 10618;
} // namespace

int64_t CQV_MivoWorkspaceUI::StartCalibration()
{
    CQV_MivoCutter* pCutter = CurrentCutter();
    if (!pCutter) {
        Mivo_MessageBoxId(GetParentWindow(), kCalibrateTitleText, kNoCutterChosenText);
        return 0;
    }
    if (m_pCutUI)
        m_pCutUI->Calibrate(pCutter);
    return 1;
}

namespace {
constexpr unsigned long kMatOriginTitleText = 3284;
constexpr unsigned long kMatOriginKarto2OnlyText = 3285;
} // namespace

int64_t CQV_MivoWorkspaceUI::StartMatOriginCalibration()
{
    CQV_MivoCutter* pCutter = CurrentCutter();
    if (!pCutter) {
        Mivo_MessageBoxId(GetParentWindow(), kMatOriginCalibrateTitleText, kNoCutterChosenText);
        return 0;
    }
    if (pCutter->m_Kind != kCutterKindKarto2) {
        Mivo_MessageBoxId(GetParentWindow(), kMatOriginTitleText, kMatOriginKarto2OnlyText);
        return 0;
    }
    if (m_pCutUI)
        m_pCutUI->CalibrateMatOrigin(pCutter);
    return 1;
}

bool CQV_MivoWorkspaceUI::IsMatMoveBusy()
{
    std::lock_guard<std::mutex> lock(MatRecordMutex());
    return m_LoadMatThread.pDriver != nullptr;
}

int64_t CQV_MivoWorkspaceUI::StartMatMove(int64_t mode)
{
    CQV_MivoCutter* pCutter = CurrentCutter();
    if (!pCutter) {
        ShowCutterManager();
        return 0;
    }
    // Any move still holding the record keeps a second one out, whichever command.
    if (IsMatMoveBusy())
        return 0;

    auto* pWindow = new CQV_ProgressHUD;
    CQV_ProgressHUDSettings settings;
    settings.m_pAppInstance = GetAppInstance();
    settings.m_pParentWindow = GetParentWindow();
    {
        std::lock_guard<std::mutex> lock(MatRecordMutex());
        m_LoadMatThread.nMode = mode;
        m_LoadMatThread.bMoved = false;
        m_LoadMatThread.pDriver = pCutter->CreateDevice();
        m_LoadMatThread.pDocument = GetCurrentData();
        m_LoadMatThread.pProgress = pWindow;
    }
    if (pthread_create(&m_LoadMatThread.hThread, nullptr, &MatMoveThreadBody, &m_LoadMatThread) != 0) {
        std::lock_guard<std::mutex> lock(MatRecordMutex());
        delete m_LoadMatThread.pDriver;
        m_LoadMatThread.pDriver = nullptr;
        m_LoadMatThread.pProgress = nullptr;
        delete pWindow;
        return 0;
    }
    // Returns once the worker has ended the window's run.
    pWindow->Show(settings);
    pthread_join(m_LoadMatThread.hThread, nullptr);
    bool moved = false;
    {
        std::lock_guard<std::mutex> lock(MatRecordMutex());
        m_LoadMatThread.pProgress = nullptr;
        moved = m_LoadMatThread.bMoved;
    }
    delete pWindow;
    // A cutter that is off, unplugged or cannot move its mat is told, not passed over.
    if (!moved) {
        Mivo_MessageBoxId(GetParentWindow(), 10000, kMatNotMovedText);
        return 0;
    }
    return 1;
}

bool CQV_MivoWorkspaceUI::FinishCut()
{
    OnCutEnding();
    delete m_pProgress;
    m_pProgress = nullptr;
    return true;
}

namespace {

const char* CutterSettingsController(int32_t kind)
{
    switch (kind) {
    case CQV_MivoWorkspaceUI::kCutterKindGcc: return "CQVNS_MivoCutterSettingsWindowController_Gcc";
    case CQV_MivoWorkspaceUI::kCutterKindKarto2: return "CQVNS_MivoCutterSettingsWindowController_Karto2";
    case CQV_MivoWorkspaceUI::kCutterKindKarto1: return "CQVNS_MivoCutterSettingsWindowController_Karto1";
    default: return "CQVNS_MivoCutterSettingsWindowController";
    }
}

constexpr int64_t kCutterSettingsDialogNumber = 2948;
constexpr int64_t kTestCutDialogNumber = 2971;

} // namespace

bool CQV_MivoWorkspaceUI::RunCutterWindow(CQV_MivoCutterWindow* pDialog, const char* pController,
                                          int64_t dialogNumber, CutWindowAnswer answer)
{
    // A family window with a layout of its own runs under it, whatever step opened it.
    const char* own = pDialog ? pDialog->GetOwnController() : nullptr;
    return RunCutFlowWindow(pDialog, own ? own : pController, dialogNumber, answer);
}

bool CQV_MivoWorkspaceUI::RunCutFlowWindow(CQV_Dialog* pDialog, const char* pController, int64_t dialogNumber,
                                           CutWindowAnswer answer)
{
    if (!pDialog)
        return false;
    const int64_t code = pDialog->DoModal(GetAppInstance(), pController, GetParentWindow(), dialogNumber, nullptr);
    QV_DeleteDialog(pDialog);
    PassCutWindowAnswer(answer, code);
    return true;
}

bool CQV_MivoWorkspaceUI::RunCutSettingsWindow(CQV_MivoCutterWindow* pDialog, const char* pController)
{
    const char* own = pDialog ? pDialog->GetOwnController() : nullptr;
    return RunCutterWindow(pDialog, own ? own : pController, 2914, kCutWindowNone);
}

bool CQV_MivoWorkspaceUI::RunHpglPrint2CutDialog(CQV_MivoCutterWindow* pDialog)
{
    const char* own = pDialog ? pDialog->GetOwnController() : nullptr;
    return RunCutterWindow(pDialog, own ? own : "CQVNS_MivoHpglPrint2CutWindowController", 2152, kCutWindowPrint2Cut);
}

bool CQV_MivoWorkspaceUI::RunCutterSettingsWindow(CQV_MivoCutterWindow* pDialog)
{
    if (!pDialog)
        return false;
    const int32_t kind = pDialog->m_pCutter ? pDialog->m_pCutter->m_Kind : 0;
    return RunCutterWindow(pDialog, CutterSettingsController(kind), kCutterSettingsDialogNumber,
                           kCutWindowCutterSettings);
}

bool CQV_MivoWorkspaceUI::RunCutterTestCutWindow(CQV_MivoCutterWindow* pDialog)
{
    if (!pDialog)
        return false;
    // Only the GCC family has a test-cut window; the others still hear back, with 0.
    int64_t code = 0;
    if (pDialog->m_pCutter && pDialog->m_pCutter->m_Kind == kCutterKindGcc)
        code = pDialog->DoModal(GetAppInstance(), "CQVNS_MivoCutterTestCutWindowController", GetParentWindow(),
                                kTestCutDialogNumber, nullptr);
    QV_DeleteDialog(pDialog);
    PassCutWindowAnswer(kCutWindowTestCut, code);
    return true;
}

void CQV_MivoWorkspaceUI::PassCutWindowAnswer(CutWindowAnswer answer, int64_t code)
{
    if (!m_pCutUI)
        return;
    switch (answer) {
    case kCutWindowNone: break;
    case kCutWindowPrint2Cut: m_pCutUI->OnPrint2CutResult(code); break;
    case kCutWindowCalibrate: m_pCutUI->OnControllerDialogResult(code); break;
    case kCutWindowCalibrateEdit: m_pCutUI->OnCalibrateEditClosed(code); break;
    case kCutWindowCalibrateEdit2: m_pCutUI->OnCalibrateEdit2Closed(code); break;
    case kCutWindowMatOrigin: m_pCutUI->OnMatOriginResult(code); break;
    case kCutWindowWarnMatOrigin: m_pCutUI->OnWarnMatOriginClosed(code); break;
    case kCutWindowCutterSettings: m_pCutUI->OnCutterSettingsClosed(code); break;
    case kCutWindowTestCut: m_pCutUI->OnTestCutClosed(code); break;
    }
}
