/*
 * Holds what the print-and-cut reading windows share: it sets up the material controls, hands out
 * the designed mark corners, rebuilds the job list and closes the driver's job. The constructor
 * takes cutter, marks and slider ranges from the device, and AttachReadingControls then fills the
 * controls and copies the corners to the caller and the pass state. Driver work goes to the worker
 * as closures, and its results come back through completions. These completions share the m_pAlive
 * flag with the window and test it before they touch a member.
 */
#include "app/ui/printcut/CQV_MivoHpglReadingBase.h"

#include <algorithm>
#include <utility>

#include "app/cutting/drivers/CQV_MivoDeviceHpgl.h"
#include "app/cutting/drivers/CUT_JOB.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/cutter/CQV_MivoDovrelKartoControllerDialog.h"
#include "app/ui/cutter/CQV_MivoJogDeviceWorker.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/core/QV_Resources.h"

namespace {

constexpr unsigned long kReadingErrorTitle = 10000;
constexpr unsigned long kReadingNothingToCut = 3093;
constexpr int64_t kReadingNotFoundError = 19;

} // namespace

// A null device is tolerated: cutter and marks become null, and the block below that reads the
// speed and force ranges is skipped.
CQV_MivoHpglReadingDialogBase::CQV_MivoHpglReadingDialogBase(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData,
                                                             CUT_JOB_LIST* pJobs, CQV_MivoDeviceHpgl* pDevice,
                                                             PRINT2CUT_PASS_STATE* pReading)
    : CQV_MivoHpglControllerDialogBase(pWorkspace, pDevice),
      CQV_MivoCutSettingsMaterialControls4(this, pData, pDevice ? pDevice->GetCutter() : nullptr),
      m_pData(pData),
      m_pMarks(pDevice && pDevice->GetCutter() ? pDevice->GetCutter()->GetRegMarks() : nullptr),
      m_pReading(pReading),
      m_pJobs(pJobs)
{
    if (CQV_MivoCutter* cutter = CQV_MivoCutSettingsMaterialControls4::m_pCutter) {
        if (CQV_MivoCutterSettings* s = cutter->GetSettings())
            if (CQV_MivoCutMaterialPresetManager* manager = s->GetMaterialPresetManager())
                manager->SetListMode(1);
        cutter->GetSpeedRange(&m_nSpeedMin, &m_nSpeedMax);
        cutter->GetForceRange(&m_nPressureMin, &m_nPressureMax);
    }
}

// Completions hold their own copy of the m_pAlive pointer, so the flag outlives the window.
// Clearing it makes a late completion return before it uses a destroyed object.
CQV_MivoHpglReadingDialogBase::~CQV_MivoHpglReadingDialogBase()
{
    *m_pAlive = false;
}

void CQV_MivoHpglReadingDialogBase::AttachReadingControls(const char* pHintDialog, double* pDesigned)
{
    CQV_MivoCutSettingsMaterialControls4::AttachControls();
    CQV_MivoCutSettingsMaterialControls4::InitControls();
    AttachControl(QV_FourCC("cFSp"), &m_checkSoftwareSpeed);
    // The feature bit that shows this box also guards LoadSoftwareSpeed and SaveSoftwareSpeed, so
    // a hidden box never changes the stored setting.
    m_checkSoftwareSpeed.Show((m_nFeatures & kFeatureSoftwareSpeed) != 0);
    if (m_nFeatures & QV_MATCTL_HOLDER)
        AttachHolderControls();
    AttachOptionalGroups();
    if (m_pMarks)
        m_pMarks->SetShow(true);
    // The pages installed with the resources when the application's own folder has none.
    Mivo_GetKartoHintFolder("hpgl", pHintDialog, &m_pathHints);
    AttachHintView();
    // Corners lie as x, y pairs in the order top left, top right, bottom left, bottom right, so
    // bottom left is d[4] and d[5]. Marks of another type fail the cast, and both targets then
    // receive zeros.
    double d[8] = {};
    if (auto* p = dynamic_cast<CQV_MivoRegMarkPositions*>(m_pMarks)) {
        const double v[8] = {p->m_fTopLeftX,    p->m_fTopLeftY,    p->m_fTopRightX,    p->m_fTopRightY,
                             p->m_fBottomLeftX, p->m_fBottomLeftY, p->m_fBottomRightX, p->m_fBottomRightY};
        std::copy(v, v + 8, d);
    }
    if (pDesigned)
        std::copy(d, d + 8, pDesigned);
    if (m_pReading)
        std::copy(d, d + 8, m_pReading->designed);
}

bool CQV_MivoHpglReadingDialogBase::RebuildJobList()
{
    if (!m_pJobs)
        return true;
    // This test must stay ahead of Clear: a refused rebuild leaves the previous jobs in the list.
    if (m_pJobs->m_CutByColor.m_ColorGroups.CountIncluded() == 0) {
        Mivo_MessageBoxId(this, kReadingErrorTitle, kReadingNothingToCut);
        return false;
    }
    m_pJobs->Clear();
    // The included objects of all colour groups go into a single job, so three included colours
    // still give one job.
    CUT_JOB* job = CUT_JOB::Init(0);
    m_pJobs->m_CutByColor.m_ColorGroups.CollectIncluded(job->m_Objects);
    m_pJobs->Add(job);
    return true;
}

void CQV_MivoHpglReadingDialogBase::LoadSoftwareSpeed()
{
    if (!(m_nFeatures & kFeatureSoftwareSpeed))
        return;
    const CQV_MivoCutterSettings* s = GetSettings();
    m_checkSoftwareSpeed.SetCheck(s && s->m_bUseSoftwareSpeedForce);
    EnableSliders(m_checkSoftwareSpeed.GetCheck());
}

void CQV_MivoHpglReadingDialogBase::SaveSoftwareSpeed()
{
    if (m_nFeatures & kFeatureSoftwareSpeed)
        if (CQV_MivoCutterSettings* s = GetSettings())
            s->m_bUseSoftwareSpeedForce = m_checkSoftwareSpeed.GetCheck();
}

void CQV_MivoHpglReadingDialogBase::ShowDeviceError()
{
    // A failure without a driver code is still reported: error 0 is replaced by
    // kReadingNotFoundError.
    const int64_t error = m_pDevice ? m_pDevice->GetError() : 0;
    const CQV_MivoCutter* cutter = CQV_MivoCutSettingsMaterialControls4::m_pCutter;
    if (m_pWorkspace)
        m_pWorkspace->ShowDeviceError(cutter ? cutter->m_Kind : 0, error ? error : kReadingNotFoundError, this);
}

void CQV_MivoHpglReadingDialogBase::PrintCurrentPage()
{
    if (m_pWorkspace)
        m_pWorkspace->PrintPage(nullptr);
}

std::function<void(bool, bool)> CQV_MivoHpglReadingDialogBase::ErrorAnswer()
{
    // A call that did not reach the cutter stops the step in words.
    return [this, alive = m_pAlive](bool ok, bool cancelled) {
        // The flag comes first because m_bWaiting is itself a member. A cancelled call ends the
        // waiting state too, but shows no error.
        if (!*alive)
            return;
        m_bWaiting = false;
        if (!ok && !cancelled)
            ShowDeviceError();
    };
}

int CQV_MivoHpglReadingDialogBase::OnStepper(uint64_t controlId, int step)
{
    StepSlider(controlId, step);
    return 1;
}

int CQV_MivoHpglReadingDialogBase::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    return OnEditChanged(pControl ? pControl->GetNativeView() : nullptr) ? 1 : 0;
}

void CQV_MivoHpglReadingDialogBase::EndDriverThenDialog(int64_t code, unsigned long textId,
                                                        std::function<void(CQV_MivoDeviceHpgl*)> end)
{
    auto* device = m_pDevice;
    if (!device) {
        EndDialog(code);
        return;
    }
    // Any code but OK drops pending work, and it does so before the Post below, so the closing
    // step is not cancelled with it. On OK the calls already queued stay ahead of the closing
    // step.
    if (code != QV_FourCC("ok  "))
        Worker()->Cancel();
    Worker()->Post(
        device, textId,
        [device, end = std::move(end)](CQV_MivoProgress*) {
            if (end)
                end(device);
            return true;
        },
        [this, alive = m_pAlive, code](bool, bool) {
            // Both result flags are ignored, so the window closes with its code even if the
            // closing step failed.
            if (*alive)
                EndDialog(code);
        });
}
