/*
 * Leads the user through a print-and-cut reading in which the cutter looks for the marks itself.
 * The base dialog keeps an intro, a scan and a done page in m_nStep; driver work goes through
 * Post() to the worker, and its answer picks the next page. ScanRegMarks() starts the scan,
 * ReadScannedMarks() fetches the marks, and Finish() has the mark set compute its correction
 * before EndReading() ends the run. These steps share m_bWaiting, m_bEnded, m_bJobOpen and
 * m_bReadOk. The subclasses vary the pages, what Next does and how the driver is left, and a
 * factory picks one by kind.
 */
#include "app/ui/printcut/CQV_MivoHpglAutoPrint2Cut.h"

#include <algorithm>
#include <utility>

#include "app/bridges/CQV_MivoHpglControllerWindow.h"
#include "app/bridges/CQV_MivoPazzlesPrint2CutWindow.h"
#include "app/cutting/drivers/CQV_MivoDeviceHpgl.h"
#include "app/cutting/drivers/CUT_JOB.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoData.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/cut/CQV_MivoReadingDeviceAdapter.h"
#include "app/ui/cutter/CQV_MivoControlBladeMover.h"
#include "app/ui/cutter/CQV_MivoDovrelKartoControllerDialog.h"
#include "app/ui/cutter/CQV_MivoHpglCalibrateEdit.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQVNS_MainThread.h"

#include <cstdio>
#include "app/ui/cutter/CQV_MivoJogDeviceWorker.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/core/QV_Resources.h"

namespace {

constexpr unsigned long kAutoReadNextText = 1050;
constexpr unsigned long kAutoReadCutText = 1060;
constexpr unsigned long kAutoReadScanText = 1100;
constexpr unsigned long kAutoReadErrorTitle = 10000;
constexpr unsigned long kAutoReadNotRead = 3141;
constexpr unsigned long kAutoReadConnecting = 3277;
constexpr unsigned long kAutoReadMovingHead = 3278;
constexpr int64_t kAutoReadScanWindowNumber = 2937;
constexpr unsigned long kAutoReadGccScanText = 1253;
constexpr int64_t kAutoReadProgressWindowNumber = 2116;
constexpr int64_t kAutoReadSensorEditorNumber = 2175;

} // namespace

// ---- scan window

bool CQV_MivoProgressScanMarksDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("bDon"), &m_buttonDone);
    AttachControl(QV_FourCC("bStp"), &m_buttonStop);
    return true;
}

// The window returns the user's answer and does not ask the cutter whether it has finished. Stop
// and a close request give the same code, so the caller needs one test: 'ok  ' goes on to read the
// marks, anything else stops the scan.
int CQV_MivoProgressScanMarksDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("bStp") || command == QV_FourCC("not!")) {
        EndDialog(QV_FourCC("not!"));
        return 1;
    }
    if (command == QV_FourCC("bDon")) {
        EndDialog(QV_FourCC("ok  "));
        return 1;
    }
    return 0;
}

// ---- the reading

bool CQV_MivoHpglAutoPrint2CutDialog::JogToFirst() const
{
    return m_pMarks && m_pMarks->m_bJogToFirst;
}

// Without UsesReadingFlags() or without settings the result is 0, so the flag tests fail and the
// reading takes the plain route: wait for the scan, show the done page, compute the correction.
int64_t CQV_MivoHpglAutoPrint2CutDialog::ReadingFlags() const
{
    const CQV_MivoCutterSettings* s = UsesReadingFlags() ? GetSettings() : nullptr;
    return s ? s->m_nP2cReadOptions : 0;
}

// Without a mark set the mode is 0, the route through the pages. The base OnNext() ends the
// reading at the intro for 1 and at the scan page for 2, both without a scan.
int CQV_MivoHpglAutoPrint2CutDialog::ReadMode() const
{
    return m_pMarks ? m_pMarks->m_nReadMode : 0;
}

// Runs driver work on the worker and brings the answer back to the dialog. The error is cleared
// first, so a leftover from an earlier call cannot fail this one; ok needs a true result and no
// error afterwards, and empty work counts as success. Without a device nothing is posted and the
// answer never comes.
void CQV_MivoHpglAutoPrint2CutDialog::Post(unsigned long textId, std::function<bool(CQV_MivoProgress*)> work,
                                           std::function<void(bool ok)> answer)
{
    auto* device = m_pDevice;
    if (!device)
        return;
    // Next and Previous wait with the cutter: a press meanwhile would be lost.
    m_bWaiting = true;
    m_buttonNext.Enable(false);
    m_buttonPrevious.Enable(false);
    Worker()->Post(
        device, textId,
        [device, work = std::move(work)](CQV_MivoProgress* p) {
            device->SetError(0);
            return (!work || work(p)) && device->GetError() == 0;
        },
        [this, alive = m_pAlive, answer = std::move(answer)](bool ok, bool cancelled) {
            // The flag is a shared copy that outlives the dialog. It has to be tested before a
            // member is touched, since the answer may arrive after the dialog is gone.
            if (!*alive)
                return;
            m_bWaiting = false;
            // The buttons are restored before the answer runs, because an answer may call
            // ShowStep(), whose button states must be the last ones set. A cancelled call gets its
            // buttons back but no answer.
            m_buttonNext.Enable(true);
            m_buttonPrevious.Enable(m_nStep != kStepIntro);
            if (!cancelled && answer)
                answer(ok);
        });
}

// Makes worker work that captures plain pointers instead of the dialog. A driver that is already
// open is left as it is, so a step can ask for this without opening twice; a null device makes the
// work fail.
std::function<bool(CQV_MivoProgress*)> CQV_MivoHpglAutoPrint2CutDialog::EnsureOpen() const
{
    auto* device = m_pDevice;
    CQV_MivoData* document = m_pData;
    return [device, document](CQV_MivoProgress* p) {
        return device && (device->m_bOpened || device->OpenForControl(document, p));
    };
}

bool CQV_MivoHpglAutoPrint2CutDialog::OnInitControls()
{
    const CQV_MivoCutterSettings* s = GetSettings();
    // From the second repeat on the intro is passed over: ShowStep() sees the flag and calls
    // OnNext() itself. With m_nCurrentRepeat at 1 the user gets the page as usual.
    m_bAutoAdvance = s && s->m_nCurrentRepeat > 1;
    AttachReadingControls("PrintCutAuto", nullptr);
    AttachControl(QV_FourCC("bPrv"), &m_buttonPrevious);
    AttachControl(QV_FourCC("bNxt"), &m_buttonNext);
    AttachControl(QV_FourCC("bCal"), &m_buttonCalibrate);
    const CQV_MivoCutter* cutter = CQV_MivoCutSettingsMaterialControls4::m_pCutter;
    m_buttonCalibrate.Show(cutter && (cutter->m_Features2 & 0x40));
    LoadControls();
    // Without a jog to the first mark the window starts at the scan page. StepBy() has then not
    // opened the driver, which is why OnNext() opens it there.
    m_nStep = JogToFirst() ? kStepIntro : kStepScan;
    ShowStep(m_nStep);
    return true;
}

void CQV_MivoHpglAutoPrint2CutDialog::LoadControls()
{
    CQV_MivoCutSettingsMaterialControls4::LoadFromSettings();
    LoadSoftwareSpeed();
}

bool CQV_MivoHpglAutoPrint2CutDialog::SaveControls()
{
    // The settings are stored before the job list is rebuilt, and if either fails the software
    // speed is not stored. Callers then keep the window open instead of ending the reading.
    if (!CQV_MivoCutSettingsMaterialControls4::SaveToSettings() || !RebuildJobList())
        return false;
    SaveSoftwareSpeed();
    return true;
}

void CQV_MivoHpglAutoPrint2CutDialog::OnSoftwareSpeed()
{
    EnableSliders(m_checkSoftwareSpeed.GetCheck());
}

void CQV_MivoHpglAutoPrint2CutDialog::ShowStep(int64_t step)
{
    m_nStep = std::clamp<int64_t>(step, kStepIntro, kStepDone);
    switch (m_nStep) {
    case kStepIntro:
        ShowHintPage("intro");
        m_buttonPrevious.Enable(false);
        m_buttonNext.Enable(true);
        m_buttonNext.SetTextId(kAutoReadNextText);
        m_pBladeMover->SetCenterMode(0);
        m_pBladeMover->SetEnabled(false);
        if (m_bAutoAdvance) {
            // Cleared before OnNext(), so the skip happens once: a user who comes back with
            // Previous stays on the intro.
            m_bAutoAdvance = false;
            OnNext();
        }
        return;
    case kStepScan: {
        const CQV_MivoCutter* cutter = CQV_MivoCutSettingsMaterialControls4::m_pCutter;
        ShowHintPage(cutter && cutter->GetOriginCorner() == 2 ? "scan_bl" : "scan");
        m_buttonPrevious.Enable(true);
        m_buttonNext.Enable(true);
        m_buttonNext.SetTextId(kAutoReadScanText);
        if (JogToFirst()) {
            m_pBladeMover->SetEnabled(true);
            m_pBladeMover->SetCenterMode(2);
        } else {
            m_pBladeMover->SetEnabled(false);
        }
        // The job begins after the page is set: Next waits for the cutter meanwhile.
        if (JogToFirst() && !m_bJobOpen && m_pDevice) {
            auto* device = m_pDevice;
            // Set before the work is posted, so showing this page again does not begin a second
            // job. Stopping the scan clears it, and the page then begins a new one.
            m_bJobOpen = true;
            Post(kAutoReadConnecting, [open = EnsureOpen(), device](CQV_MivoProgress* p) {
                // The comma expression yields true whatever BeginJob() does; a failure shows
                // through the driver error that Post() checks afterwards.
                return open(p) && (device->BeginJob(), true);
            }, [this](bool ok) {
                if (!ok)
                    ShowDeviceError();
            });
        }
        return;
    }
    default:
        ShowHintPage("done");
        m_buttonPrevious.Enable(true);
        m_buttonNext.Enable(true);
        m_buttonNext.SetTextId(kAutoReadCutText);
        m_pBladeMover->SetCenterMode(1);
        return;
    }
}

void CQV_MivoHpglAutoPrint2CutDialog::StepBy(int64_t delta)
{
    auto apply = [this, delta] { ShowStep(m_nStep + delta); };
    if (m_nStep != kStepIntro) {
        apply();
        return;
    }
    // Leaving the intro is the point where the driver is opened, so the next page can already use
    // the head. The lambda is copied because this function has returned when the answer runs; if
    // opening fails, the step stays.
    Post(kAutoReadConnecting, EnsureOpen(), [this, apply](bool ok) {
        if (!ok) {
            ShowDeviceError();
            return;
        }
        apply();
    });
}

void CQV_MivoHpglAutoPrint2CutDialog::OnNext()
{
    // EndOk() gets here without the button, so disabling the button alone would not hold back a
    // second press while the cutter is busy.
    if (m_bWaiting || m_bEnded)
        return;
    switch (m_nStep) {
    case kStepIntro:
        if (ReadMode() == 1) {
            if (SaveControls())
                EndReading(QV_FourCC("ok  "));
            return;
        }
        StepBy(+1);
        return;
    case kStepScan:
        if (ReadMode() == 2) {
            if (SaveControls())
                EndReading(QV_FourCC("ok  "));
            return;
        }
        if (JogToFirst()) {
            // The sensor stands where the user jogged it: the scan starts there.
            ScanRegMarks();
            return;
        }
        // The driver may still be closed when the window started on this page. Post() has cleared
        // m_bWaiting by the time the answer runs, so ScanRegMarks() can post its own work from
        // inside it.
        Post(kAutoReadConnecting, EnsureOpen(), [this](bool ok) {
            if (!ok) {
                ShowDeviceError();
                return;
            }
            m_pBladeMover->SetCenterMode(2);
            ScanRegMarks();
        });
        return;
    default:
        Finish();
        return;
    }
}

void CQV_MivoHpglAutoPrint2CutDialog::OnPrevious()
{
    if (m_bWaiting || m_bEnded)
        return;
    StepBy(-1);
}

// The reported coordinates are not used; the report itself is the user's confirmation. It starts
// the scan on the scan page, finishes on the done page and does nothing on the intro.
void CQV_MivoHpglAutoPrint2CutDialog::OnHeadPosition(int64_t*, int64_t*)
{
    if (m_bWaiting || m_bEnded)
        return;
    if (m_nStep == kStepScan)
        ScanRegMarks();
    else if (m_nStep == kStepDone)
        Finish();
}

// Sends the start of the scan, then waits in a modal window for the user to say it is done.
// m_bReadOk is dropped first, so an earlier good reading cannot carry Finish() through after this
// scan fails.
void CQV_MivoHpglAutoPrint2CutDialog::ScanRegMarks()
{
    m_bReadOk = false;
    auto* device = m_pDevice;
    CQV_MivoRegMarksBase* marks = m_pMarks;
    if (!device || !marks)
        return;
    // The cutter is told where the marks are and starts its scan; whether it took the
    // layout shows in what it finds.
    Post(kAutoReadMovingHead, [device, marks](CQV_MivoProgress*) {
        device->StartRegMarkScan(marks);
        device->SetError(0);
        return true;
    }, [this](bool) {
        if (ReadingFlags() & kReadsDuringCut) {
            // The cutter reads the marks as it cuts: they are handed over, nothing to wait for.
            if (RebuildJobList())
                EndReading(QV_FourCC("ok  "));
            return;
        }
        CQV_MivoProgressScanMarksDialog scan;
        const int64_t code = scan.DoModal(GetAppInstance() ? GetAppInstance() : QV_GetAppInstance(),
                                          CQV_MivoProgressScanMarksDialog::kController, this,
                                          kAutoReadScanWindowNumber, nullptr);
        if (!*m_pAlive)
            return;
        if (code != QV_FourCC("ok  ")) {
            auto* device = m_pDevice;
            // Copied for the worker, then cleared before the answer calls ShowStep(). With
            // JogToFirst() set, the scan page therefore finds no open job and begins a fresh one
            // for the next try.
            const bool jobOpen = m_bJobOpen;
            const bool cancelScan = CancelsScanOnStop();
            m_bJobOpen = false;
            Post(kAutoReadMovingHead, [device, jobOpen, cancelScan](CQV_MivoProgress*) {
                if (cancelScan)
                    device->CancelScan();
                if (jobOpen)
                    device->EndJob(0);
                return true;
            }, [this](bool) { ShowStep(kStepScan); });
            return;
        }
        ReadScannedMarks();
    });
}

// Success needs ReadRegMarks() to return true and leave no error. The done page then leads to
// Finish(), or with kFinishAfterReading the saving and the correction are done here and the window
// ends at once.
void CQV_MivoHpglAutoPrint2CutDialog::ReadScannedMarks()
{
    auto* device = m_pDevice;
    CQV_MivoRegMarksBase* marks = m_pMarks;
    Post(kAutoReadMovingHead, [device, marks](CQV_MivoProgress*) { return device->ReadRegMarks(marks); },
         [this](bool ok) {
             m_bReadOk = ok;
             if (!ok) {
                 // Nothing read is kept; the user can scan again.
                 Mivo_MessageBoxId(this, kAutoReadErrorTitle, kAutoReadNotRead);
                 ShowStep(kStepScan);
                 return;
             }
             if (!(ReadingFlags() & kFinishAfterReading)) {
                 ShowStep(kStepDone);
                 return;
             }
             // Finished without the done page; the host computes no correction when
             // the cutter applies its own.
             if (!SaveControls())
                 return;
             // With kNoHostCorrection the first operand is false and ComputeTransform() is not
             // called. Otherwise a missing mark set or a failed computation sends the user back to
             // the scan page.
             if (!(ReadingFlags() & kNoHostCorrection) && (!m_pMarks || !m_pMarks->ComputeTransform(m_pData))) {
                 m_bReadOk = false;
                 Mivo_MessageBoxId(this, kAutoReadErrorTitle, kAutoReadNotRead);
                 ShowStep(kStepScan);
                 return;
             }
             EndReading(QV_FourCC("ok  "));
         });
}

// Saving comes first, so a failed save leaves the done page up with the reading intact. If the
// correction fails, m_bReadOk is cleared and a new scan has to succeed before this can.
void CQV_MivoHpglAutoPrint2CutDialog::Finish()
{
    if (!SaveControls())
        return;
    if (!m_pMarks || !m_bReadOk || !m_pMarks->ComputeTransform(m_pData)) {
        m_bReadOk = false;
        Mivo_MessageBoxId(this, kAutoReadErrorTitle, kAutoReadNotRead);
        ShowStep(kStepScan);
        return;
    }
    EndReading(QV_FourCC("ok  "));
}

// The endings of the base reading, cancel included, meet here, and m_bEnded turns a second call
// into nothing. Unless the job is kept for the cut, the closing driver work is handed over
// together with the code.
void CQV_MivoHpglAutoPrint2CutDialog::EndReading(int64_t code)
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    // m_bReadOk belongs to the test because a kReadsDuringCut ending arrives with it false; that
    // ending takes the ordinary closing route below.
    if (code == QV_FourCC("ok  ") && (ReadingFlags() & kFinishAfterReading) && m_bReadOk) {
        // The driver's job stays open for the cut.
        EndDialog(code);
        return;
    }
    const bool jobOpen = m_bJobOpen;
    m_bJobOpen = false;
    const bool driverReads = ReadMode() == 2;
    EndDriverThenDialog(code, kAutoReadMovingHead, [jobOpen, driverReads, jog = JogToFirst()](CQV_MivoDeviceHpgl* device) {
        // Outside mode 2 a begun job is ended before it is closed. In mode 2 EndJob() is left out,
        // and without a jog to the first mark this work calls nothing.
        if (!driverReads) {
            if (jobOpen)
                device->EndJob(1);
            device->CloseJob();
        } else if (jog) {
            device->CloseJob();
        }
    });
}

void CQV_MivoHpglAutoPrint2CutDialog::OnCalibrate()
{
    // The reading ends, and the code tells the opener of the window that calibration was asked
    // for; no editor is opened over the reading.
    EndReading(QV_FourCC("bCal"));
}

void CQV_MivoHpglAutoPrint2CutDialog::OnPrint()
{
    PrintCurrentPage();
}

bool CQV_MivoHpglAutoPrint2CutDialog::EndOk()
{
    OnNext();
    return true;
}

void CQV_MivoHpglAutoPrint2CutDialog::EndCancel()
{
    // Cancel hides the marks before the ending starts; the other endings leave the set's show
    // state alone.
    if (m_pMarks)
        m_pMarks->SetShow(false);
    EndReading(QV_FourCC("not!"));
}

// Commands go to the material controls first, then to the cases here, then to the controller base.
// After the end they are swallowed with 1, so a late click cannot start driver work during
// closing.
int CQV_MivoHpglAutoPrint2CutDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    if (IsEnded() || m_bEnded)
        return 1;
    if (CQV_MivoCutSettingsMaterialControls4::OnCommand(command))
        return 1;
    switch (command) {
    case QV_FourCC("bCal"): OnCalibrate(); return 1;
    case QV_FourCC("bNxt"): OnNext(); return 1;
    case QV_FourCC("bPrn"): OnPrint(); return 1;
    case QV_FourCC("bPrv"): OnPrevious(); return 1;
    case QV_FourCC("cFSp"): OnSoftwareSpeed(); return 1;
    case QV_FourCC("not!"): EndCancel(); return 1;
    default: return CQV_MivoHpglControllerDialogBase::OnCommand(command, pResult);
    }
}

// ---- GCC

bool CQV_MivoGccAutoPrint2CutDialog::OnInitControls()
{
    // The base sets the calibrate button by the cutter's features, so hiding it has to come
    // afterwards. Its setup also calls this class's ShowStep(), so a start on the scan page begins
    // no job.
    CQV_MivoHpglAutoPrint2CutDialog::OnInitControls();
    m_buttonCalibrate.Show(false);
    return true;
}

void CQV_MivoGccAutoPrint2CutDialog::ShowStep(int64_t step)
{
    if (std::clamp<int64_t>(step, kStepIntro, kStepDone) != kStepScan) {
        CQV_MivoHpglAutoPrint2CutDialog::ShowStep(step);
        return;
    }
    // No job is begun here: the marks go into the cut job itself.
    m_nStep = kStepScan;
    ShowHintPage("scan_icraft");
    m_buttonPrevious.Enable(true);
    m_buttonNext.Enable(true);
    m_buttonNext.SetTextId(kAutoReadGccScanText);
    m_pBladeMover->SetEnabled(true);
    m_pBladeMover->SetCenterMode(2);
}

// Next does not hand over the marks itself. It saves, opens the driver if needed and asks the pad
// for a report, and OnHeadPosition() does the rest. A failed save or open leaves the page up.
void CQV_MivoGccAutoPrint2CutDialog::OnNext()
{
    if (m_bWaiting || m_bEnded)
        return;
    if (m_nStep == kStepIntro) {
        StepBy(+1);
        return;
    }
    if (!SaveControls())
        return;
    // The pad reports only once the cutter is open; a reading that began on the scan
    // page opens it first.
    Post(kAutoReadConnecting, EnsureOpen(), [this](bool ok) {
        if (!ok) {
            ShowDeviceError();
            return;
        }
        m_pBladeMover->NotifyMove();
    });
}

void CQV_MivoGccAutoPrint2CutDialog::OnHeadPosition(int64_t*, int64_t*)
{
    if (m_bWaiting || m_bEnded || m_nStep == kStepIntro)
        return;
    if (m_nStep != kStepScan) {
        EndReading(QV_FourCC("ok  "));
        return;
    }
    auto* device = m_pDevice;
    CQV_MivoRegMarksBase* marks = m_pMarks;
    if (!device || !marks)
        return;
    // The answer ignores its result: the marks are handed over, and the reading ends without a
    // scan window or a correction computed here.
    Post(kAutoReadMovingHead, [device, marks](CQV_MivoProgress*) {
        device->StartRegMarkScan(marks);
        device->SetError(0);
        return true;
    }, [this](bool) { EndReading(QV_FourCC("ok  ")); });
}

void CQV_MivoGccAutoPrint2CutDialog::EndReading(int64_t code)
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    // Success leaves the window as 'bNxt', not 'ok  ', so code testing the result has to expect
    // that code from this dialog.
    if (code == QV_FourCC("ok  ")) {
        // The driver's job stays open: the cut that follows carries the marks.
        EndDialog(QV_FourCC("bNxt"));
        return;
    }
    m_bJobOpen = false;
    EndDriverThenDialog(code, kAutoReadMovingHead, [](CQV_MivoDeviceHpgl* device) {
        device->EndJob(1);
        device->CloseJob();
    });
}

// ---- Graphtec

void CQV_MivoHpglAutoScanProgressDialog::StartWork()
{
    // The progress window starts the worker because RunScan() is blocked in DoModal() meanwhile,
    // and the worker needs a window to report to and close.
    if (m_pOwner)
        m_pOwner->StartScanWorker();
}

// Clearing the flag first makes an answer already posted to the main thread do nothing. The join
// is needed because the worker uses m_ScanWork inside this object, and destroying a joinable
// std::thread terminates the program.
CQV_MivoGraphtecAutoPrint2CutDialog::~CQV_MivoGraphtecAutoPrint2CutDialog()
{
    // The scan's waits are bounded by the driver; its answer finds the dialog gone.
    *m_pAlive = false;
    if (m_ScanThread.joinable())
        m_ScanThread.join();
}

// Replaces the base pages without calling them: the intro does not advance by itself, and the scan
// page begins no job and leaves the pad as it was.
void CQV_MivoGraphtecAutoPrint2CutDialog::ShowStep(int64_t step)
{
    m_nStep = std::clamp<int64_t>(step, kStepIntro, kStepDone);
    switch (m_nStep) {
    case kStepIntro:
        ShowHintPage("intro");
        m_buttonPrevious.Enable(false);
        m_buttonNext.Enable(true);
        m_buttonNext.SetTextId(kAutoReadNextText);
        m_pBladeMover->SetCenterMode(0);
        m_pBladeMover->SetEnabled(false);
        return;
    case kStepScan:
        ShowHintPage("scan");
        m_buttonPrevious.Enable(true);
        m_buttonNext.Enable(true);
        m_buttonNext.SetTextId(kAutoReadScanText);
        return;
    default:
        ShowHintPage("done");
        m_buttonPrevious.Enable(true);
        m_buttonNext.Enable(true);
        m_buttonNext.SetTextId(kAutoReadCutText);
        m_pBladeMover->SetCenterMode(1);
        return;
    }
}

void CQV_MivoGraphtecAutoPrint2CutDialog::OnNext()
{
    if (m_bWaiting || m_bEnded)
        return;
    switch (m_nStep) {
    case kStepIntro:
        // Any mode but 0 ends the reading at the intro, while the base takes mode 2 on to its scan
        // page.
        if (ReadMode() != 0) {
            if (SaveControls())
                EndReading(QV_FourCC("ok  "));
            return;
        }
        StepBy(+1);
        return;
    case kStepScan: RunScan(); return;
    default:
        // The pad is asked for a report, and OnHeadPosition() then saves again, computes the
        // correction and ends.
        if (SaveControls())
            m_pBladeMover->NotifyMove();
        return;
    }
}

void CQV_MivoGraphtecAutoPrint2CutDialog::OnHeadPosition(int64_t*, int64_t*)
{
    if (m_bWaiting || m_bEnded)
        return;
    if (m_nStep == kStepScan) {
        RunScan();
    } else if (m_nStep == kStepDone) {
        if (!SaveControls())
            return;
        if (!m_pMarks || !m_pMarks->ComputeTransform(m_pData)) {
            Mivo_MessageBoxId(this, kAutoReadErrorTitle, kAutoReadNotRead);
            ShowStep(kStepScan);
            return;
        }
        EndReading(QV_FourCC("ok  "));
    }
}

// Scans on a thread behind a modal progress window and goes on when that window closes. An earlier
// thread is joined first, because assigning to a joinable std::thread terminates the program, and
// the work record is reset so that no old result counts.
void CQV_MivoGraphtecAutoPrint2CutDialog::RunScan()
{
    if (m_ScanThread.joinable())
        m_ScanThread.join();
    m_ScanWork = SCAN_WORK();
    CQV_MivoHpglAutoScanProgressDialog window(this);
    m_pScanWindow = &window;
    window.DoModal(GetAppInstance() ? GetAppInstance() : QV_GetAppInstance(),
                   CQV_MivoHpglAutoScanProgressDialog::kController, nullptr, kAutoReadProgressWindowNumber, nullptr);
    m_pScanWindow = nullptr;
    // The worker holds a pointer to the window on this stack, so it must finish before the
    // function returns, even when the window closed early; the call blocks until then.
    if (m_ScanThread.joinable())
        m_ScanThread.join();
    if (!*m_pAlive || m_bEnded)
        return;
    // The posted answer writes bResult on this thread. If the window closed before that answer
    // ran, the value is still false and the scan counts as not read.
    if (!m_ScanWork.bResult) {
        Mivo_MessageBoxId(this, kAutoReadErrorTitle, kAutoReadNotRead);
        ShowStep(kStepScan);
        return;
    }
    // The job list is rebuilt here, on the main thread, once the scan has found the marks.
    if (!RebuildJobList())
        return;
    EndReading(QV_FourCC("ok  "));
}

// The work record is filled on the main thread before the worker exists, so the worker can read it
// without a lock. It must stay in place until the thread has been joined.
void CQV_MivoGraphtecAutoPrint2CutDialog::StartScanWorker()
{
    m_ScanWork.pDevice = m_pDevice;
    m_ScanWork.pMarks = m_pMarks;
    m_ScanWork.pProgress = m_pScanWindow;
    m_ScanWork.pWorkspace = m_pWorkspace;
    m_ScanWork.bResult = false;
    SCAN_WORK* work = &m_ScanWork;
    CQV_MivoData* document = m_pData;
    std::shared_ptr<bool> alive = m_pAlive;
    // The worker talks to the cutter only; its end goes to the main thread, which
    // closes the window.
    m_ScanThread = std::thread([this, work, document, alive] {
        bool ok = false;
        if (work->pDevice && work->pMarks) {
            work->pDevice->SetProgress(work->pProgress);
            work->pDevice->SetError(0);
            ok = (work->pDevice->m_bOpened || work->pDevice->OpenForControl(document, work->pProgress)) &&
                 work->pDevice->StartRegMarkScan(work->pMarks);
            // The driver must not keep the pointer, because the progress window lives on
            // RunScan()'s stack and is gone after the scan.
            work->pDevice->SetProgress(nullptr);
        }
        // The result and the window are touched on the main thread, after the shared flag has
        // shown that the dialog still exists.
        QV_PostToMainThread([this, work, alive, ok] {
            if (!*alive)
                return;
            work->bResult = ok;
            if (m_pScanWindow)
                m_pScanWindow->Finish();
        });
    });
}

// ---- Pazzles

bool CQV_MivoPazzlesAutoPrint2CutDialog::OnInitControls()
{
    AttachReadingControls("PrintCut", nullptr);
    // The folder has to be set before ShowStep() shows the first hint page. The base setup is not
    // called, so neither the auto-advance of a repeat nor a start on the scan page applies.
    Mivo_GetKartoHintFolder("pazzles", "PrintCut", &m_pathHints);
    AttachControl(QV_FourCC("bPrv"), &m_buttonPrevious);
    AttachControl(QV_FourCC("bNxt"), &m_buttonNext);
    AttachControl(QV_FourCC("bCal"), &m_buttonCalibrate);
    LoadControls();
    ShowStep(kStepIntro);
    return true;
}

// There is a single page: the requested step is ignored, so StepBy() lands here whatever its
// delta.
void CQV_MivoPazzlesAutoPrint2CutDialog::ShowStep(int64_t)
{
    m_nStep = kStepIntro;
    ShowHintPage("intro");
    m_buttonPrevious.Enable(false);
    m_buttonNext.Enable(true);
    m_buttonNext.SetTextId(kAutoReadScanText);
    // The Pazzles packet driver has no head control outside a job: no pad.
    auto* adapter = dynamic_cast<CQV_MivoReadingDeviceAdapter*>(m_pDevice);
    // A device that is not the adapter gives a null cast and keeps its pad; an adapter that cannot
    // jog loses it.
    if (m_pBladeMover && adapter && !adapter->CanJog()) {
        m_pBladeMover->SetCenterMode(0);
        m_pBladeMover->SetEnabled(false);
    }
}

void CQV_MivoPazzlesAutoPrint2CutDialog::OnNext()
{
    if (m_bWaiting || m_bEnded)
        return;
    if (SaveControls())
        EndReading(QV_FourCC("bNxt"));
}

void CQV_MivoPazzlesAutoPrint2CutDialog::OnPrevious()
{
    if (m_bWaiting || m_bEnded)
        return;
    StepBy(-1);
}

bool CQV_MivoPazzlesAutoPrint2CutDialog::SaveControls()
{
    if (!CQV_MivoCutSettingsMaterialControls4::SaveToSettings() || !RebuildJobList())
        return false;
    // Stored as on only when the window has the software speed feature and the box is ticked, so
    // without the feature the setting is written as false.
    if (CQV_MivoCutterSettings* s = GetSettings())
        s->m_bUseSoftwareSpeedForce = (m_nFeatures & kFeatureSoftwareSpeed) && m_checkSoftwareSpeed.GetCheck();
    return true;
}

void CQV_MivoPazzlesAutoPrint2CutDialog::EndReading(int64_t code)
{
    // No ending calls the driver: the cut that follows reads the marks.
    if (m_bEnded)
        return;
    m_bEnded = true;
    EndDialog(code);
}

int CQV_MivoPazzlesAutoPrint2CutDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    if (IsEnded() || m_bEnded)
        return 1;
    if (command == QV_FourCC("bCal")) {
        EndReading(QV_FourCC("bCal"));
        return 1;
    }
    return CQV_MivoHpglAutoPrint2CutDialog::OnCommand(command, pResult);
}

// ---- KOALA

bool CQV_MivoKoalaPrint2CutDialog::OnInitControls()
{
    AttachReadingControls("PrintCutAuto", nullptr);
    m_checkSoftwareSpeed.Show(true);
    AttachControl(QV_FourCC("sSpl"), &m_textSpeed);
    AttachControl(QV_FourCC("sPrl"), &m_textPressure);
    // Both texts start empty; UpdateSpeedText() fills the speed text when the slider moves or a
    // preset is applied.
    m_textSpeed.SetText("", false);
    m_textPressure.SetText("", false);
    // The KOALA's own speed text stands in for the material controls' one.
    m_staticSpeed.Show(false);
    AttachControl(QV_FourCC("bPrv"), &m_buttonPrevious);
    AttachControl(QV_FourCC("bNxt"), &m_buttonNext);
    LoadControls();
    ShowStep(kStepIntro);
    return true;
}

void CQV_MivoKoalaPrint2CutDialog::LoadControls()
{
    CQV_MivoCutSettingsMaterialControls4::LoadFromSettings();
    const CQV_MivoCutterSettings* s = GetSettings();
    m_checkSoftwareSpeed.SetCheck(s && s->m_bUseSoftwareSpeedForce);
    EnableSliders(m_checkSoftwareSpeed.GetCheck());
}

bool CQV_MivoKoalaPrint2CutDialog::SaveControls()
{
    if (!CQV_MivoCutSettingsMaterialControls4::SaveToSettings() || !RebuildJobList())
        return false;
    if (CQV_MivoCutterSettings* s = GetSettings())
        s->m_bUseSoftwareSpeedForce = m_checkSoftwareSpeed.GetCheck();
    return true;
}

void CQV_MivoKoalaPrint2CutDialog::ShowStep(int64_t step)
{
    // The intro and done pages come from the base with the auto-advance switched off. The scan
    // page is set up here, which keeps the base from beginning a job when it is shown.
    if (std::clamp<int64_t>(step, kStepIntro, kStepDone) != kStepScan) {
        m_bAutoAdvance = false;
        CQV_MivoHpglAutoPrint2CutDialog::ShowStep(step);
        return;
    }
    m_nStep = kStepScan;
    ShowHintPage("scan");
    m_buttonPrevious.Enable(true);
    m_buttonNext.Enable(true);
    m_buttonNext.SetTextId(kAutoReadScanText);
    m_pBladeMover->SetEnabled(true);
    m_pBladeMover->SetCenterMode(2);
}

void CQV_MivoKoalaPrint2CutDialog::OnSpeedSlider()
{
    CQV_MivoHpglAutoPrint2CutDialog::OnSpeedSlider();
    UpdateSpeedText();
}

void CQV_MivoKoalaPrint2CutDialog::ApplyPresetSpeed(const CQV_MivoCutMaterialPreset* pPreset)
{
    CQV_MivoHpglAutoPrint2CutDialog::ApplyPresetSpeed(pPreset);
    UpdateSpeedText();
}

// The KOALA's speed steps are 50 mm/s each.
void CQV_MivoKoalaPrint2CutDialog::UpdateSpeedText()
{
    char text[32];
    // Slider position 6 shows as 300mm/s.
    std::snprintf(text, sizeof text, "%dmm/s", static_cast<int>(m_sliderSpeed.GetPos() * 50));
    m_textSpeed.SetText(text, false);
}

// The sensor editor opens over this window and the reading stays at its step, where the base would
// end it with 'bCal'.
void CQV_MivoKoalaPrint2CutDialog::OnCalibrate()
{
    CQV_MivoCutter* cutter = CQV_MivoCutSettingsMaterialControls4::m_pCutter;
    CQV_MivoFoisonAutoMarkCalibrateEditDialog editor(cutter, m_pDevice);
    editor.DoModal(GetAppInstance() ? GetAppInstance() : QV_GetAppInstance(),
                   CQV_MivoFoisonAutoMarkCalibrateEditDialog::kController, this, kAutoReadSensorEditorNumber, nullptr);
}

CQV_MivoHpglAutoPrint2CutDialog* Mivo_NewAutoPrint2CutDialog(int64_t kind, CQV_MivoWorkspaceHost* pWorkspace,
                                                             CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                                             CQV_MivoDeviceHpgl* pDevice,
                                                             PRINT2CUT_PASS_STATE* pReading)
{
    // Callers have to expect null when there is no device; otherwise they receive a newly
    // allocated dialog.
    if (!pDevice)
        return nullptr;
    QV_RegisterHpglControllerWindows();
    QV_RegisterPazzlesPrint2CutWindow();
    // A kind without a case of its own gets the base dialog, so a cutter that follows the standard
    // pages needs no entry here.
    switch (kind) {
    case 21: return new CQV_MivoFoisonAutoPrint2CutDialog(pWorkspace, pData, pJobs, pDevice, pReading);
    case 13: return new CQV_MivoGccAutoPrint2CutDialog(pWorkspace, pData, pJobs, pDevice, pReading);
    case 18: return new CQV_MivoGraphtecAutoPrint2CutDialog(pWorkspace, pData, pJobs, pDevice, pReading);
    case 31: return new CQV_MivoKoalaPrint2CutDialog(pWorkspace, pData, pJobs, pDevice, pReading);
    case 37: return new CQV_MivoPazzlesAutoPrint2CutDialog(pWorkspace, pData, pJobs, pDevice, pReading);
    case 61: return new CQV_MivoSilverBulletAutoPrint2CutDialog(pWorkspace, pData, pJobs, pDevice, pReading);
    default: return new CQV_MivoHpglAutoPrint2CutDialog(pWorkspace, pData, pJobs, pDevice, pReading);
    }
}
