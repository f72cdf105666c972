/*
 * Guides the user over the registration marks one at a time and turns the confirmed head positions
 * into the transform for the cut. ShowStep predicts where a mark lies and sends the pointer there,
 * OnHeadPosition fetches the driver's position after a confirmation, and StoreReading converts it
 * into the slots of m_Measured. After the last mark HandOver passes the slots to the marks object,
 * and EndReading closes the window. Driver calls are posted to a worker; m_bWaiting blocks further
 * steps until the answer, and m_bEnded blocks them for good. The brand classes at the end change
 * signs, axes and the way the job ends.
 */
#include "app/ui/printcut/CQV_MivoHpglPrint2Cut.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "app/bridges/CQV_MivoHpglControllerWindow.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/drivers/CQV_MivoDeviceHpgl.h"
#include "app/cutting/drivers/CUT_JOB.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/cutter/CQV_MivoControlBladeMover.h"
#include "app/ui/cutter/CQV_MivoJogDeviceWorker.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace {

// Text ids of the window. kHpglReadNotComputed serves two cases in HandOver: marks that have not
// all been read, and marks from which no transform can be computed.
constexpr unsigned long kHpglReadNextText = 1050;
constexpr unsigned long kHpglReadCutText = 1060;
constexpr unsigned long kHpglReadErrorTitle = 10000;
constexpr unsigned long kHpglReadNotComputed = 3141;
constexpr unsigned long kHpglReadNoneText = 10021;
constexpr unsigned long kHpglReadConnecting = 3277;
constexpr unsigned long kHpglReadMovingHead = 3278;
constexpr int64_t kHpglReadEndReturn = 1;

// Slot s owns m_Measured[2 * s] and m_Measured[2 * s + 1], and bit 1 << s of m_ReadSlots. BL is 2,
// so it uses elements 4 and 5 and bit 0x4. m_Designed has the same layout, so the order must not
// change in one place alone.
enum { kSlotTL = 0, kSlotTR = 1, kSlotBL = 2, kSlotBR = 3 };

} // namespace

CQV_MivoHpglPrint2CutDialog::CQV_MivoHpglPrint2CutDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData,
                                                         CUT_JOB_LIST* pJobs, CQV_MivoDeviceHpgl* pDevice,
                                                         PRINT2CUT_PASS_STATE* pReading)
    : CQV_MivoHpglReadingDialogBase(pWorkspace, pData, pJobs, pDevice, pReading), m_pLastReading(&m_textReading3)
{
}

CQV_MivoHpglPrint2CutDialog::~CQV_MivoHpglPrint2CutDialog() = default;

// Without a cutter the ranges keep their earlier values, which is why a brand class can preset
// them in its constructor.
void CQV_MivoHpglPrint2CutDialog::UpdateSpeedRanges()
{
    if (CQV_MivoCutter* cutter = CQV_MivoCutSettingsMaterialControls4::m_pCutter) {
        cutter->GetSpeedRange(&m_nSpeedMin, &m_nSpeedMax);
        cutter->GetForceRange(&m_nPressureMin, &m_nPressureMax);
    }
}

// Null when there are no marks or when their class takes no read positions; HandOver then reports
// an error instead of computing.
CQV_MivoRegMarkPositions* CQV_MivoHpglPrint2CutDialog::Positions() const
{
    return dynamic_cast<CQV_MivoRegMarkPositions*>(m_pMarks);
}

// Without a document the window works as for orientation 1, the case in which ConvertMarkPoint
// exchanges the axes.
int CQV_MivoHpglPrint2CutDialog::Orientation() const
{
    return m_pData ? m_pData->m_Orientation : 1;
}

// True for a page whose mark mode is 2. Then all four marks are read, in the step order 1, 2, 4,
// 3, instead of three.
bool CQV_MivoHpglPrint2CutDialog::FixedPositions() const
{
    const CQV_MivoPage* page = m_pData ? m_pData->GetCurrentPage() : nullptr;
    return page && page->m_RegMarkMode == 2;
}

// The cutter converts from internal units, 96 to the inch, so 2 inches go in as 192. Without a
// cutter the general HPGL scale applies.
double CQV_MivoHpglPrint2CutDialog::ToDeviceX(double inches) const
{
    CQV_MivoCutter* cutter = CQV_MivoCutSettingsMaterialControls4::m_pCutter;
    return cutter ? cutter->InternalToDeviceX(inches * 96.0) : inches * kMivoHpglStepsPerInch;
}

double CQV_MivoHpglPrint2CutDialog::ToDeviceY(double inches) const
{
    CQV_MivoCutter* cutter = CQV_MivoCutSettingsMaterialControls4::m_pCutter;
    return cutter ? cutter->InternalToDeviceY(inches * 96.0) : inches * kMivoHpglStepsPerInch;
}

// Converts between the design frame and the head's frame, both in device units; `reading` selects
// the way back. Take orientation 1, a 12 by 24 inch area and 1000 units per inch on both axes:
// design (2000, 3000) goes to head (12000 - 3000, 24000 - 2000) = (9000, 22000). Reading that
// gives (24000 - 22000, 12000 - 9000) = (2000, 3000) again.
void CQV_MivoHpglPrint2CutDialog::ConvertMarkPoint(double x, double y, bool reading, double* u, double* v) const
{
    const double W = g_MivoCutOrientation.areaWidth, H = g_MivoCutOrientation.areaHeight;
    if (Orientation() == 1) {
        *u = (reading ? ToDeviceY(H) : ToDeviceY(W)) - y;
        *v = (reading ? ToDeviceX(W) : ToDeviceX(H)) - x;
    } else {
        *u = (reading ? ToDeviceX(W) : ToDeviceY(W)) - x;
        *v = y;
    }
}

// Takes the pointer's distance from the tool out of a head position. The offsets are applied
// directly to head coordinates, so this must run before ConvertMarkPoint exchanges or mirrors the
// axes. Brand classes override it where an offset has the other sign.
void CQV_MivoHpglPrint2CutDialog::RemoveLaserOffset(int64_t* hx, int64_t* hy) const
{
    *hx -= Mivo_GetLaserOffsetX();
    *hy -= Mivo_GetLaserOffsetY();
}

bool CQV_MivoHpglPrint2CutDialog::OnInitControls()
{
    AttachReadingControls("PrintCut", m_Designed);
    AttachControl(QV_FourCC("sRg1"), &m_textReading1);
    AttachControl(QV_FourCC("sRg2"), &m_textReading2);
    AttachControl(QV_FourCC("sRg3"), &m_textReading3);
    AttachControl(QV_FourCC("bPrv"), &m_buttonPrevious);
    AttachControl(QV_FourCC("bNxt"), &m_buttonNext);
    AttachControl(QV_FourCC("bCal"), &m_buttonCalibrate);
    LoadControls();
    const CQV_String none(kHpglReadNoneText);
    for (CQV_ControlStaticText* text : {&m_textReading1, &m_textReading2, &m_textReading3})
        ShowReading(text, none.GetString());
    // No mark counts as read yet. The intro page is set up first, and an earlier reading, if there
    // is one, then replaces it with the last step.
    m_ReadSlots = 0;
    ShowStep(kStepIntro);
    if (!m_pReading || !m_pReading->bRead)
        return true;
    // An earlier complete reading of this job: Next confirms it. The pointer goes over
    // its last mark once the cutter is open.
    std::copy(m_pReading->measured, m_pReading->measured + 8, m_Measured);
    // All four bits are set because the slots come from a complete reading. Otherwise confirming
    // the last mark would set just one bit, and HandOver would refuse the reading.
    m_ReadSlots = 0xfu;
    const int32_t type = m_pMarks ? m_pMarks->GetType() : 0;
    ShowReading(&m_textReading1, ReadingText(m_Measured + 2 * kSlotTL));
    ShowReading(&m_textReading2, ReadingText(m_Measured + 2 * (type == 2 ? kSlotBL : kSlotTR)));
    ShowReading(&m_textReading3, ReadingText(m_Measured + 2 * kSlotBR));
    m_nStep = kStepLast;
    ShowHintPage("regmarkBR");
    m_buttonPrevious.Enable(true);
    m_buttonNext.Enable(true);
    m_buttonNext.SetTextId(kHpglReadCutText);
    m_pBladeMover->SetCenterMode(1);
    auto* device = m_pDevice;
    CQV_MivoData* document = m_pData;
    double u = 0, v = 0;
    ConvertMarkPoint(m_Measured[2 * kSlotBR], m_Measured[2 * kSlotBR + 1], false, &u, &v);
    // The driver takes whole steps; the fraction is cut off toward zero, so 9000.7 becomes 9000.
    const int64_t hx = int64_t(std::trunc(u)), hy = int64_t(std::trunc(v));
    m_bWaiting = true;
    Worker()->Post(
        device, kHpglReadConnecting,
        [this, device, document, hx, hy](CQV_MivoProgress* p) {
            // The result is judged by GetError at the end, so an error left by earlier work has to
            // be cleared first.
            device->SetError(0);
            if (!device->m_bOpened && !device->OpenForControl(document, p))
                return false;
            // The flag is shared with BeginControl, so a job begun here is not begun a second time
            // there.
            if (!m_bJobOpen) {
                device->BeginJob();
                m_bJobOpen = true;
            }
            device->MovePointerTo(hx, hy);
            return device->GetError() == 0;
        },
        ErrorAnswer());
    return true;
}

// Shows a point in inches with two decimals: at 1000 units per inch, (2500, 1250) becomes "2.50,
// 1.25". Without a device the general HPGL scale is used.
std::string CQV_MivoHpglPrint2CutDialog::ReadingText(const double* point) const
{
    const double upi = m_pDevice ? m_pDevice->GetUnitsPerInch() : double(kMivoHpglStepsPerInch);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f, %.2f", double(float(point[0])) / upi, double(float(point[1])) / upi);
    return text;
}

// Keeps a copy of the shown text for GetReadingText. A control other than the first two is filed
// under index 2, so a fourth text would need its own case here.
void CQV_MivoHpglPrint2CutDialog::ShowReading(CQV_ControlStaticText* pText, const std::string& text)
{
    if (!pText)
        return;
    pText->SetText(text.c_str(), false);
    const int index = pText == &m_textReading1 ? 0 : pText == &m_textReading2 ? 1 : 2;
    m_ReadingTexts[index] = text;
}

// An index outside 0 to 2 gives an empty string.
std::string CQV_MivoHpglPrint2CutDialog::GetReadingText(int index) const
{
    return index >= 0 && index < 3 ? m_ReadingTexts[index] : std::string();
}

void CQV_MivoHpglPrint2CutDialog::LoadControls()
{
    CQV_MivoCutSettingsMaterialControls4::LoadFromSettings();
    LoadSoftwareSpeed();
    UpdateSpeedText();
}

// The order matters: the software speed is stored once the material settings have been accepted,
// and the job list is rebuilt last, after both are saved. Callers take false as a reason to stay
// on the current step.
bool CQV_MivoHpglPrint2CutDialog::SaveControls()
{
    if (!CQV_MivoCutSettingsMaterialControls4::SaveToSettings())
        return false;
    SaveSoftwareSpeed();
    return RebuildJobList();
}

void CQV_MivoHpglPrint2CutDialog::OnSoftwareSpeedPressure()
{
    EnableSliders(m_checkSoftwareSpeed.GetCheck());
}

void CQV_MivoHpglPrint2CutDialog::OnPresetChanged()
{
    OnMaterialChanged();
    UpdateSpeedText();
}

void CQV_MivoHpglPrint2CutDialog::UpdateSpeedText()
{
    // The mix-in keeps its sliders and texts in step; the ranges follow the model.
    UpdateSpeedRanges();
}

// Sets up the page of a step and, except for the intro, sends the pointer to where the mark is
// expected. A step outside the range is clamped, so kPages needs an entry for each step up to
// kStepLast, in step order.
void CQV_MivoHpglPrint2CutDialog::ShowStep(int64_t step)
{
    static const char* const kPages[] = {"intro", "regmarkTL", "regmarkTR", "regmarkBL", "regmarkBR"};
    m_nStep = std::clamp<int64_t>(step, kStepIntro, kStepLast);
    ShowHintPage(kPages[m_nStep]);
    // The intro returns before any pointer move, so it can be shown while the cutter is not yet
    // open.
    if (m_nStep == kStepIntro) {
        m_buttonPrevious.Enable(false);
        m_buttonNext.Enable(true);
        m_buttonNext.SetTextId(kHpglReadNextText);
        m_pBladeMover->SetCenterMode(0);
        m_pBladeMover->SetEnabled(false);
        return;
    }
    m_buttonPrevious.Enable(true);
    m_buttonNext.Enable(true);
    m_buttonNext.SetTextId(m_nStep == kStepLast ? kHpglReadCutText : kHpglReadNextText);
    if (m_nStep == 1)
        m_pBladeMover->SetEnabled(true);
    m_pBladeMover->SetCenterMode(m_nStep == kStepLast ? 1 : 2);

    // Where the mark should be, in the design frame.
    const double* d = m_Designed;
    const double* m = m_Measured;
    const bool vertical = Orientation() == 1;
    double px = 0, py = 0;
    // Predicts a mark from one already read: the measured base plus the designed distance from b
    // to a. With the base measured at (1100, 2050), a designed at (8000, 1000) and b at (1000,
    // 2000), the result is (8100, 1050). This carries over the shift of the sheet but not its
    // rotation, so the user still has to jog the last bit.
    auto from = [&](int base, int a, int b) {
        px = m[2 * base] + d[2 * a] - d[2 * b];
        py = m[2 * base + 1] + d[2 * a + 1] - d[2 * b + 1];
    };
    switch (m_nStep) {
    // No mark has been measured yet, so the first guess comes from the mat size and the designed
    // distances between marks. For orientation 1 with a mat height of 24000 units and marks 20000
    // apart, px is 4000. Without a document the mat size counts as 0.
    case 1:
        if (vertical) {
            double wm = 0, hm = 0;
            if (m_pData)
                m_pData->GetMatSizeInches(&wm, &hm);
            px = ToDeviceY(hm) - (d[2 * kSlotBR] - d[2 * kSlotTL]);
            py = ToDeviceX(wm) - (d[2 * kSlotBR + 1] - d[2 * kSlotTL + 1]);
        } else {
            double wm = 0, hm = 0;
            if (m_pData)
                m_pData->GetMatSizeInches(&wm, &hm);
            px = ToDeviceX(wm) - (d[2 * kSlotTR] - d[2 * kSlotBL]);
            py = d[2 * kSlotBL + 1] - d[2 * kSlotTL + 1];
        }
        break;
    // The base is the slot that step 1 filled: TL for orientation 1, BL otherwise. The last mark
    // is predicted from that first one too, not from the middle mark, so an error in the middle
    // reading does not spread to it.
    case 2: vertical ? from(kSlotTL, kSlotTR, kSlotTL) : from(kSlotBL, kSlotTL, kSlotBL); break;
    case 3: vertical ? from(kSlotTL, kSlotBL, kSlotTL) : from(kSlotBL, kSlotBR, kSlotBL); break;
    default: vertical ? from(kSlotTL, kSlotBR, kSlotTL) : from(kSlotBL, kSlotTR, kSlotBL); break;
    }
    double u = 0, v = 0;
    // The prediction is in the design frame; the virtual conversion brings it into the head's
    // frame of the brand.
    ConvertMarkPoint(px, py, false, &u, &v);
    MovePointerTo(u, v);
}

// Without a device nothing is posted and m_bWaiting stays as it is, since no answer would come to
// clear it.
void CQV_MivoHpglPrint2CutDialog::MovePointerTo(double x, double y)
{
    auto* device = m_pDevice;
    if (!device)
        return;
    const int64_t hx = int64_t(std::trunc(x)), hy = int64_t(std::trunc(y));
    m_bWaiting = true;
    Worker()->Post(
        device, kHpglReadMovingHead,
        [device, hx, hy](CQV_MivoProgress*) {
            device->SetError(0);
            device->MovePointerTo(hx, hy);
            return device->GetError() == 0;
        },
        ErrorAnswer());
}

// Moves by delta steps within the range. Leaving the intro first opens the cutter on the worker
// and changes the page in the answer; from the other steps the page changes at once.
void CQV_MivoHpglPrint2CutDialog::StepBy(int64_t delta)
{
    auto apply = [this, delta] {
        int64_t step = m_nStep + delta;
        step = delta > 0 ? std::min<int64_t>(step, kStepLast) : std::max<int64_t>(step, kStepIntro);
        ShowStep(step);
    };
    if (m_nStep != kStepIntro || !m_pDevice) {
        apply();
        return;
    }
    auto* device = m_pDevice;
    CQV_MivoData* document = m_pData;
    m_bWaiting = true;
    // The answer holds its own reference to the flag, so it can still read it after the window has
    // gone. It must be tested before any member is touched.
    std::shared_ptr<bool> alive = m_pAlive;
    Worker()->Post(
        device, kHpglReadConnecting,
        [device, document](CQV_MivoProgress* p) {
            device->SetError(0);
            return device->m_bOpened || device->OpenForControl(document, p);
        },
        [this, alive, apply](bool ok, bool cancelled) {
            if (!*alive)
                return;
            m_bWaiting = false;
            // After a cancelled wait or a failed connection the intro stays up, and Next can try
            // again.
            if (cancelled)
                return;
            if (!ok) {
                ShowDeviceError();
                return;
            }
            // Must come before apply: it posts BeginJob, and the step shown next posts a pointer
            // move that belongs to that job.
            BeginControl();
            apply();
        });
}

// Saves the settings, begins the driver job once and starts the keep-alive timer for cutters with
// that feature. The return value tells just whether the settings were saved.
bool CQV_MivoHpglPrint2CutDialog::BeginControl()
{
    const bool saved = SaveControls();
    // The job begins either way: the pointer moves of the reading belong to it.
    if (!m_bJobOpen && m_pDevice) {
        auto* device = m_pDevice;
        // Set when the work is posted, not when it has run, so a second call in between does not
        // post BeginJob again.
        m_bJobOpen = true;
        Worker()->Post(device, kHpglReadConnecting, [device](CQV_MivoProgress*) {
            device->BeginJob();
            return true;
        });
    }
    if (m_nFeatures & kFeatureKeepAlive)
        StartKeepAliveTimer();
    return saved;
}

// Keeps the connection alive between the user's steps. It is skipped while other driver work is
// awaited, before a job exists and after the reading has ended.
void CQV_MivoHpglPrint2CutDialog::OnKeepAlive()
{
    if (!m_bJobOpen || !m_pDevice || m_bWaiting || m_bEnded)
        return;
    auto* device = m_pDevice;
    Worker()->Post(device, 0, [device](CQV_MivoProgress*) { return device->KeepAlive(); });
}

// On the intro this connects; on a mark it confirms through the blade mover, and the position is
// handled in OnHeadPosition. In the last step the settings must be saved first, or the
// confirmation is refused.
void CQV_MivoHpglPrint2CutDialog::OnNext()
{
    if (m_bWaiting || m_bEnded)
        return;
    if (m_nStep == kStepIntro) {
        StepBy(+1);
        return;
    }
    if (m_nStep == kStepLast && !SaveControls())
        return;
    m_pBladeMover->NotifyMove();
}

// Goes back along the path the reading took. Steps 2 and 3 both return to the first mark; step 4
// returns to the middle mark of the type: step 3 for type 2, step 2 for type 1.
void CQV_MivoHpglPrint2CutDialog::OnPrevious()
{
    if (m_bWaiting || m_bEnded)
        return;
    const int32_t type = m_pMarks ? m_pMarks->GetType() : 0;
    switch (m_nStep) {
    case 2:
    case 3: ShowStep(1); break;
    case 4:
        if (type == 2)
            ShowStep(3);
        else if (type == 1)
            ShowStep(2);
        break;
    default: StepBy(-1); break;
    }
}

void CQV_MivoHpglPrint2CutDialog::OnPrint()
{
    PrintCurrentPage();
}

// Leaves with the code 'bCal'. As this is not 'ok  ', EndReading cancels pending driver work and
// closes the job.
void CQV_MivoHpglPrint2CutDialog::OnCalibrateLaser()
{
    SaveControls();
    EndReading(QV_FourCC("bCal"));
}

// Reads the confirmed mark and chooses the next step. The arguments are just tested for null; the
// coordinates come from the driver.
void CQV_MivoHpglPrint2CutDialog::OnHeadPosition(int64_t* pX, int64_t* pY)
{
    if (!pX || !pY || m_nStep < 1 || m_nStep > kStepLast || m_bWaiting || m_bEnded || !m_pDevice)
        return;
    // The driver tracks where its head went; it is read once the moves before the
    // confirmation have reached the cutter.
    auto* device = m_pDevice;
    // Shared because the worker fills it and the answer reads it later, when this function has
    // already returned.
    auto position = std::make_shared<std::pair<int64_t, int64_t>>(0, 0);
    m_bWaiting = true;
    std::shared_ptr<bool> alive = m_pAlive;
    Worker()->Post(
        device, kHpglReadMovingHead,
        [device, position](CQV_MivoProgress*) {
            *position = {device->m_nCurrentX, device->m_nCurrentY};
            return true;
        },
        [this, alive, position](bool, bool cancelled) {
            if (!*alive)
                return;
            m_bWaiting = false;
            if (cancelled)
                return;
            const int64_t hx = position->first, hy = position->second;
            // Three paths follow: type 1 takes steps 1, 2, 4, type 2 takes 1, 3, 4, and fixed
            // positions take 1, 2, 4, 3. So step 3 ends a fixed reading, and step 4 ends the
            // others.
            const bool fixed = FixedPositions();
            const int32_t type = m_pMarks ? m_pMarks->GetType() : 0;
            switch (m_nStep) {
            case 1:
                ReadMarkTL(hx, hy);
                if (fixed || type == 1)
                    ShowStep(2);
                else if (type == 2)
                    ShowStep(3);
                break;
            case 2:
                ReadMarkTR(hx, hy);
                ShowStep(4);
                break;
            case 3:
                if (fixed) {
                    // Saved before the mark is stored: when the settings are refused, the step
                    // stays and the mark can be confirmed again.
                    if (!SaveControls())
                        return;
                    ReadMarkBL(hx, hy);
                    // When HandOver fails it has already shown the message, and the window stays
                    // open at this step.
                    if (HandOver(true))
                        EndReading(QV_FourCC("ok  "));
                } else {
                    ReadMarkBL(hx, hy);
                    ShowStep(4);
                }
                break;
            default:
                if (fixed) {
                    ReadMarkBR(hx, hy);
                    ShowStep(3);
                } else {
                    if (!SaveControls())
                        return;
                    ReadMarkBR(hx, hy);
                    if (HandOver(false))
                        EndReading(QV_FourCC("ok  "));
                }
                break;
            }
        });
}

// Stores one confirmed mark. With 12 by 24 inches, 1000 units per inch, orientation 1 and offsets
// (100, 50), head (9000, 22000) becomes (8900, 21950) and is stored as (24000 - 21950, 12000 -
// 8900) = (2050, 3100).
void CQV_MivoHpglPrint2CutDialog::StoreReading(int slot, CQV_ControlStaticText* pText, int64_t hx, int64_t hy)
{
    RemoveLaserOffset(&hx, &hy);
    double u = 0, v = 0;
    ConvertMarkPoint(double(hx), double(hy), true, &u, &v);
    m_Measured[2 * slot] = u;
    m_Measured[2 * slot + 1] = v;
    // The bit lets HandOver tell a read mark from an empty slot. Going back does not clear it; a
    // new reading of the mark overwrites the values.
    m_ReadSlots |= 1u << slot;
    if (pText)
        ShowReading(pText, ReadingText(m_Measured + 2 * slot));
}

// The step names follow the hint pages, while the slots follow the design. In the other
// orientation the design lies turned, so the steps TL, TR, BL, BR fill the slots BL, TL, BR, TR.
// ShowStep relies on the same mapping for its predictions.
void CQV_MivoHpglPrint2CutDialog::ReadMarkTL(int64_t hx, int64_t hy)
{
    StoreReading(Orientation() == 1 ? kSlotTL : kSlotBL, &m_textReading1, hx, hy);
}

void CQV_MivoHpglPrint2CutDialog::ReadMarkTR(int64_t hx, int64_t hy)
{
    StoreReading(Orientation() == 1 ? kSlotTR : kSlotTL, &m_textReading2, hx, hy);
}

// Shares the second text with ReadMarkTR, because a reading of three marks has just one middle
// mark. With fixed positions this one comes last and replaces the text shown for TR.
void CQV_MivoHpglPrint2CutDialog::ReadMarkBL(int64_t hx, int64_t hy)
{
    StoreReading(Orientation() == 1 ? kSlotBL : kSlotBR, &m_textReading2, hx, hy);
}

// With fixed positions the mark is stored but not shown.
void CQV_MivoHpglPrint2CutDialog::ReadMarkBR(int64_t hx, int64_t hy)
{
    StoreReading(Orientation() == 1 ? kSlotBR : kSlotTR, FixedPositions() ? nullptr : &m_textReading3, hx, hy);
}

// Passes the measured slots to the marks object and has it compute the transform. On false a
// message has been shown and the earlier result in m_pReading is untouched.
bool CQV_MivoHpglPrint2CutDialog::HandOver(bool fixedPositions)
{
    CQV_MivoRegMarkPositions* positions = Positions();
    double* m = m_Measured;
    const int32_t type = m_pMarks ? m_pMarks->GetType() : 0;
    unsigned needed = 0xfu;
    if (!fixedPositions) {
        if (type == 1) {
            // The corner left out completes the parallelogram.
            const int missing = Orientation() == 1 ? kSlotBL : kSlotBR;
            const int a = Orientation() == 1 ? kSlotTL : kSlotBL, b = Orientation() == 1 ? kSlotBR : kSlotTR,
                      c = Orientation() == 1 ? kSlotTR : kSlotTL;
            needed = (1u << a) | (1u << b) | (1u << c);
            if ((m_ReadSlots & needed) == needed) {
                m[2 * missing] = m[2 * a] + m[2 * b] - m[2 * c];
                m[2 * missing + 1] = m[2 * a + 1] + m[2 * b + 1] - m[2 * c + 1];
            }
        } else {
            needed = (1u << kSlotTL) | (1u << kSlotBL) | (1u << kSlotBR);
        }
    }
    // Only marks read in this reading may be computed from.
    if (!positions || !m_pMarks || (m_ReadSlots & needed) != needed) {
        Mivo_MessageBoxId(this, kHpglReadErrorTitle, kHpglReadNotComputed);
        return false;
    }
    if (fixedPositions) {
        // The position numbers run clockwise from the top left, unlike the slots: 1 is TL, 2 is
        // TR, 3 is BR and 4 is BL.
        positions->SetReadPosition2(m[2 * kSlotTR], m[2 * kSlotTR + 1]);
        positions->SetReadPosition1(m[2 * kSlotTL], m[2 * kSlotTL + 1]);
        positions->SetReadPosition3(m[2 * kSlotBR], m[2 * kSlotBR + 1]);
        positions->SetReadPosition4(m[2 * kSlotBL], m[2 * kSlotBL + 1]);
    } else {
        if (type == 1)
            positions->SetReadPosition2(m[2 * kSlotTR], m[2 * kSlotTR + 1]);
        else
            positions->SetReadPosition4(m[2 * kSlotBL], m[2 * kSlotBL + 1]);
        positions->SetReadPosition1(m[2 * kSlotTL], m[2 * kSlotTL + 1]);
        positions->SetReadPosition3(m[2 * kSlotBR], m[2 * kSlotBR + 1]);
    }
    if (!m_pMarks->ComputeTransform(m_pData)) {
        // The step stays: the user reads the marks again.
        Mivo_MessageBoxId(this, kHpglReadErrorTitle, kHpglReadNotComputed);
        return false;
    }
    // Copied after the transform has succeeded, so a failed attempt does not overwrite an earlier
    // good reading. OnInitControls restores from this copy.
    if (m_pReading)
        std::copy(m_Measured, m_Measured + 8, m_pReading->measured);
    return true;
}

// Runs on the worker. The base ends the job the same way for each code; brand classes use the code
// to choose another ending.
void CQV_MivoHpglPrint2CutDialog::EndDriverJob(int64_t, CQV_MivoDeviceHpgl* pDevice)
{
    pDevice->EndJob(kHpglReadEndReturn);
}

// The way out for all results. The first call wins: later ones return at once, so the job is not
// closed twice.
void CQV_MivoHpglPrint2CutDialog::EndReading(int64_t code)
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    StopKeepAliveTimer();
    auto* device = m_pDevice;
    const bool ok = code == QV_FourCC("ok  ");
    if (!device || (ok && !EndsJobOnOk())) {
        // The job stays open for the cut that follows.
        EndDialog(code);
        return;
    }
    // An abort drops driver work that is still pending. It has to come before the closing work is
    // posted, so that the cancel is meant for the earlier work.
    if (!ok)
        Worker()->Cancel();
    // Copied because the member is cleared here, before the worker runs.
    const bool jobOpen = m_bJobOpen;
    m_bJobOpen = false;
    std::shared_ptr<bool> alive = m_pAlive;
    Worker()->Post(
        device, kHpglReadMovingHead,
        [this, device, code, jobOpen](CQV_MivoProgress*) {
            // An abort before a job was begun skips the job's end, unless the brand ends its job
            // on OK; CloseJob runs in either case.
            if (jobOpen || EndsJobOnOk())
                EndDriverJob(code, device);
            device->CloseJob();
            return true;
        },
        [this, alive, code](bool, bool) {
            if (*alive)
                EndDialog(code);
        });
}

// OK acts as Next, so confirming the dialog reads the current mark instead of closing the window.
bool CQV_MivoHpglPrint2CutDialog::EndOk()
{
    OnNext();
    return true;
}

// The marks are hidden before the reading ends with 'not!'.
void CQV_MivoHpglPrint2CutDialog::EndCancel()
{
    if (m_pMarks)
        m_pMarks->SetShow(false);
    EndReading(QV_FourCC("not!"));
}

// After the end, commands are swallowed as handled. The material controls come first; three of
// their commands also refresh the speed ranges, and what nobody here handles goes to the base
// class.
int CQV_MivoHpglPrint2CutDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    if (IsEnded() || m_bEnded)
        return 1;
    if (CQV_MivoCutSettingsMaterialControls4::OnCommand(command)) {
        if (command == QV_FourCC("mMat") || command == QV_FourCC("mTol") || command == QV_FourCC("mHol"))
            UpdateSpeedText();
        return 1;
    }
    switch (command) {
    case QV_FourCC("bNxt"): OnNext(); return 1;
    case QV_FourCC("bPrv"): OnPrevious(); return 1;
    case QV_FourCC("bPrn"): OnPrint(); return 1;
    case QV_FourCC("bCal"): OnCalibrateLaser(); return 1;
    case QV_FourCC("cFSp"): OnSoftwareSpeedPressure(); return 1;
    case QV_FourCC("not!"): EndCancel(); return 1;
    default: return CQV_MivoHpglControllerDialogBase::OnCommand(command, pResult);
    }
}

// ---- brands

void CQV_MivoFoisonPrint2CutSpDialog::RemoveLaserOffset(int64_t* hx, int64_t* hy) const
{
    *hx -= Mivo_GetLaserOffsetX();
    *hy += Mivo_GetLaserOffsetY();
}

// The X sign depends on the model: with an X offset of 40, a head at 1000 gives 1040 for model
// index 1 and 960 otherwise, also when no cutter is set. Y is added for all models.
void CQV_MivoSilverBulletPrint2CutSpDialog::RemoveLaserOffset(int64_t* hx, int64_t* hy) const
{
    const CQV_MivoCutter* cutter = CQV_MivoCutSettingsMaterialControls4::m_pCutter;
    if (cutter && cutter->GetModelIndex() == 1)
        *hx += Mivo_GetLaserOffsetX();
    else
        *hx -= Mivo_GetLaserOffsetX();
    *hy += Mivo_GetLaserOffsetY();
}

void CQV_MivoGazellePrint2CutDialog::RemoveLaserOffset(int64_t* hx, int64_t* hy) const
{
    *hx += Mivo_GetLaserOffsetX();
    *hy -= Mivo_GetLaserOffsetY();
}

CQV_MivoUSCutterPrint2CutDialog::CQV_MivoUSCutterPrint2CutDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData,
                                                                 CUT_JOB_LIST* pJobs, CQV_MivoDeviceHpgl* pDevice,
                                                                 PRINT2CUT_PASS_STATE* pReading)
    : CQV_MivoHpglPrint2CutDialog(pWorkspace, pData, pJobs, pDevice, pReading)
{
    // Starting ranges; UpdateSpeedRanges replaces them as soon as a cutter is set.
    m_nSpeedMin = 1;
    m_nSpeedMax = 9;
    m_nPressureMin = 1;
    m_nPressureMax = 6;
}

// The models whose head position is taken as it is, without a pointer offset. It is virtual, so a
// derived brand can supply its own list and keep RemoveLaserOffset.
bool CQV_MivoUSCutterPrint2CutDialog::WithoutOffset(int64_t model) const
{
    return model == 1 || model == 2 || model == 6 || model == 9 || model == 10 || model == 11;
}

void CQV_MivoUSCutterPrint2CutDialog::RemoveLaserOffset(int64_t* hx, int64_t* hy) const
{
    const CQV_MivoCutter* cutter = CQV_MivoCutSettingsMaterialControls4::m_pCutter;
    if (cutter && WithoutOffset(cutter->GetModelIndex()))
        return;
    CQV_MivoHpglPrint2CutDialog::RemoveLaserOffset(hx, hy);
}

// Model index 9 ends its job with 2 after a successful reading; a cancel, another model or a
// missing cutter gives the usual ending. EndReading gets here with 'ok  ' just for dialogs whose
// EndsJobOnOk holds.
void CQV_MivoUSCutterPrint2CutDialog::EndDriverJob(int64_t code, CQV_MivoDeviceHpgl* pDevice)
{
    const CQV_MivoCutter* cutter = CQV_MivoCutSettingsMaterialControls4::m_pCutter;
    const bool keepHere = code == QV_FourCC("ok  ") && cutter && cutter->GetModelIndex() == 9;
    pDevice->EndJob(keepHere ? 2 : kHpglReadEndReturn);
}

bool CQV_MivoRamtinPrint2CutDialog::WithoutOffset(int64_t model) const
{
    return model == 2 || model == 6 || model == 9;
}

void CQV_MivoRamtinPrint2CutDialog::EndDriverJob(int64_t code, CQV_MivoDeviceHpgl* pDevice)
{
    CQV_MivoUSCutterPrint2CutDialog::EndDriverJob(code, pDevice);
}

// Orientation 1 exchanges the axes without mirroring them. The exchange is its own inverse, (2000,
// 3000) to (3000, 2000) and back, so `reading` makes no difference in that case.
void CQV_MivoJanomePrint2CutDialog::ConvertMarkPoint(double x, double y, bool reading, double* u, double* v) const
{
    if (Orientation() == 1) {
        *u = y;
        *v = x;
        return;
    }
    CQV_MivoHpglPrint2CutDialog::ConvertMarkPoint(x, y, reading, u, v);
}

// Replaces just step 1, which does without the base's guess from the mat size. The buttons and the
// blade mover are set here as the base would set them, so a change there has to be repeated here.
void CQV_MivoJanomePrint2CutDialog::ShowStep(int64_t step)
{
    if (step != 1) {
        CQV_MivoHpglPrint2CutDialog::ShowStep(step);
        return;
    }
    // The first mark is aimed at straight, where it was designed.
    m_nStep = 1;
    ShowHintPage("regmarkTL");
    m_buttonPrevious.Enable(true);
    m_buttonNext.Enable(true);
    m_buttonNext.SetTextId(kHpglReadNextText);
    m_pBladeMover->SetEnabled(true);
    m_pBladeMover->SetCenterMode(2);
    double u = 0, v = 0;
    ConvertMarkPoint(m_Designed[2 * kSlotTL], m_Designed[2 * kSlotTL + 1], false, &u, &v);
    MovePointerTo(u, v);
}

// Creates the reading window for a cutter kind; a kind not listed gets the general HPGL one.
// Returns null without a device. The object comes from new and no pointer to it is kept here, so
// the caller has to see to its release.
CQV_MivoHpglPrint2CutDialog* Mivo_NewManualPrint2CutDialog(int64_t kind, CQV_MivoWorkspaceHost* pWorkspace,
                                                           CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                                           CQV_MivoDeviceHpgl* pDevice,
                                                           PRINT2CUT_PASS_STATE* pReading)
{
    if (!pDevice)
        return nullptr;
    // The controller windows are registered before a dialog that uses them is created.
    QV_RegisterHpglControllerWindows();
    switch (kind) {
    case 21: return new CQV_MivoFoisonPrint2CutSpDialog(pWorkspace, pData, pJobs, pDevice, pReading);
    case 5: return new CQV_MivoBlackCatPrint2CutSpDialog(pWorkspace, pData, pJobs, pDevice, pReading);
    case 28: return new CQV_MivoKnkPrint2CutSpDialog(pWorkspace, pData, pJobs, pDevice, pReading);
    case 61: return new CQV_MivoSilverBulletPrint2CutSpDialog(pWorkspace, pData, pJobs, pDevice, pReading);
    case 65: return new CQV_MivoUSCutterPrint2CutDialog(pWorkspace, pData, pJobs, pDevice, pReading);
    case 44: return new CQV_MivoRamtinPrint2CutDialog(pWorkspace, pData, pJobs, pDevice, pReading);
    case 25: return new CQV_MivoJanomePrint2CutDialog(pWorkspace, pData, pJobs, pDevice, pReading);
    case 47: return new CQV_MivoRheinsternPrint2CutDialog(pWorkspace, pData, pJobs, pDevice, pReading);
    case 41: return new CQV_MivoPlotterGenericPrint2CutDialog(pWorkspace, pData, pJobs, pDevice, pReading);
    default: return new CQV_MivoHpglPrint2CutSpDialog(pWorkspace, pData, pJobs, pDevice, pReading);
    }
}
