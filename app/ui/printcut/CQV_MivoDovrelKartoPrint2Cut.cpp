/*
 * Leads the user through reading printed registration marks with the cutter's laser, then computes
 * the cut correction from them and rebuilds the job list. A dialog template holds the shared step
 * machine, from the introduction through the marks to the last step; two subclasses add what
 * differs between the generations, such as moves, jobs and closing. Next asks the jog pad for the
 * head position, OnHeadPosition stores it as a page position in m_Measured, and ShowStep sends the
 * head to the next mark until FinishReading applies the result. Device calls go as work objects to
 * a worker, and the dialog carries on in their answers, with m_bWaiting holding the step buttons
 * off meanwhile. The last function registers the window factories of the cutter kinds.
 */
#include "app/ui/printcut/CQV_MivoDovrelKartoPrint2Cut.h"

#include "app/bridges/CQV_MivoDovrelKartoWindows.h"
#include "app/cutting/drivers/CQV_MivoDeviceSilhouette.h"
#include "app/ui/printcut/CQV_MivoSilhouettePrint2Cut.h"
#include "app/ui/printcut/CQV_MivoHpglAutoPrint2Cut.h"
#include "app/ui/printcut/CQV_MivoHpglPrint2Cut.h"
#include "app/ui/printcut/CQV_MivoKnkForcePrint2Cut.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto2.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/cut/Mivo_Print2CutWindows.h"
#include "app/ui/printcut/CQV_MivoDovrelKartoReading.h"
#include "app/ui/cutter/CQV_MivoJogDeviceWorker.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace {

constexpr unsigned long kKartoReadNextText = 1050;
constexpr unsigned long kKartoReadCutText = 1060;
constexpr unsigned long kKartoReadDrawText = 1061;
constexpr unsigned long kKartoReadIgnoreText = 1204;
// First of five consecutive text ids: the repeat list takes 1101 to 1105, and row n of that list
// means n + 1 passes.
constexpr unsigned long kKartoReadFirstPassText = 1101;
constexpr unsigned long kKartoReadNoMatTitle = 3084;
constexpr unsigned long kKartoReadNoMatText = 3085;
constexpr unsigned long kKartoReadNoCutterTitle = 3086;
constexpr unsigned long kKartoReadNoCutterText = 3087;
constexpr unsigned long kKartoReadErrorTitle = 10000;
constexpr unsigned long kKartoReadNothingToCut = 3093;
constexpr unsigned long kKartoReadNotComputed = 3141;
constexpr unsigned long kKartoReadNoneText = 10021;
// What the progress window says while a call runs long.
constexpr unsigned long kKartoReadConnecting = 3277;
constexpr unsigned long kKartoReadMovingHead = 3278;
constexpr unsigned long kKartoReadLoadingMat = 3279;
constexpr unsigned long kKartoReadUnloadingMat = 3280;
// The first generation answers this device error with the mat message instead of the host's cutter
// error.
constexpr int64_t kKartoReadNoMatError = 3;
// Reported by the first generation when a call failed but the device holds no error code, so that
// the host is not asked to show error 0.
constexpr int64_t kKartoReadNoPositionError = 5;
// Handed to EndJob where the second generation gives a reading up: on the way back to the
// introduction, and when the window closes with a code other than ok.
constexpr int64_t kKartoReadEndAtStart = 0x100;
// The blade goes over the first mark at this speed.
constexpr int64_t kKartoReadBladeSpeed = 150;

// Build flags of the job list by the draw-lines choice: leave the draw type out,
// draw it with a pen first, or cut everything.
constexpr uint64_t kKartoReadBuildIgnore = 5;
constexpr uint64_t kKartoReadBuildDraw = 3;
constexpr uint64_t kKartoReadBuildCut = 0;

// Slots of the corner arrays m_Designed and m_Measured. Each slot is an x, y pair, so slot n lies
// at 2n and 2n + 1: bottom right, slot 3, is values 6 and 7.
enum { kKartoReadTL = 0, kKartoReadTR = 1, kKartoReadBL = 2, kKartoReadBR = 3 };

// The slots a mark type reads: the first and the last for two marks, three for
// the three-mark types; the fourth is completed.
unsigned KartoReadNeededSlots(int32_t type, int orientation)
{
    // One bit per slot, as in m_ReadSlots. If step 1 maps to slot 0 and step 4 to slot 3, the mask
    // is 1 | 8 = 9; a type 1 mark whose step 2 maps to slot 1 makes it 11.
    unsigned needed = (1u << Mivo_KartoMeasuredSlot(1, orientation)) | (1u << Mivo_KartoMeasuredSlot(4, orientation));
    if (type == 1)
        needed |= 1u << Mivo_KartoMeasuredSlot(2, orientation);
    else if (type == 2)
        needed |= 1u << Mivo_KartoMeasuredSlot(3, orientation);
    return needed;
}

// Cancel hook of the second generation's worker. The progress pointer is taken from the device
// before the laser call, so that this call no longer reports to the wait that was cancelled.
void KartoReadStopAfterCancel2(CQV_MivoDevice* pDevice)
{
    if (!pDevice)
        return;
    pDevice->SetProgress(nullptr);
    pDevice->LaserOff(false);
}

} // namespace

// ---- both generations

template <class Base>
CQV_MivoDovrelKartoReadingDialog<Base>::CQV_MivoDovrelKartoReadingDialog(CQV_MivoWorkspaceHost* pWorkspace,
                                                                        CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                                                        typename Base::DeviceType* pDevice,
                                                                        PRINT2CUT_PASS_STATE* pReading,
                                                                        int generation)
    : Base(pWorkspace, pDevice),
      CQV_MivoCutSettingsMaterialControls4(this, pData, pDevice ? pDevice->GetCutter() : nullptr),
      m_pData(pData),
      m_pMarks(pDevice && pDevice->GetCutter() ? pDevice->GetCutter()->GetRegMarks() : nullptr),
      m_pLastReading(&m_textReading3),
      m_pReading(pReading),
      m_pJobs(pJobs),
      m_nGeneration(generation)
{
    // A null device leaves m_pMarks and the settings cutter null as well; the methods below test
    // for that and fall back to orientation 1 or a mark type of their own choice.
    QV_RegisterDovrelKartoWindows();
    if (CQV_MivoCutter* cutter = CQV_MivoCutSettingsMaterialControls4::m_pCutter) {
        cutter->GetSpeedRange(&m_nSpeedMin, &m_nSpeedMax);
        cutter->GetForceRange(&m_nPressureMin, &m_nPressureMax);
    }
    // A failed jog or position query of the pad says so in words.
    this->m_jogPad.SetErrorCallback(
        [](int64_t, void* pUser) { static_cast<CQV_MivoDovrelKartoReadingDialog*>(pUser)->ShowDeviceError(); },
        this);
}

// Answers still under way hold a shared copy of this flag. Once it is false they return before
// touching any member of the window.
template <class Base>
CQV_MivoDovrelKartoReadingDialog<Base>::~CQV_MivoDovrelKartoReadingDialog()
{
    *m_pDialogAlive = false;
}

// Null both when there are no marks and when the marks are of a kind without corner positions, so
// callers have to test the result.
template <class Base>
CQV_MivoRegMarkPositions* CQV_MivoDovrelKartoReadingDialog<Base>::Positions() const
{
    return dynamic_cast<CQV_MivoRegMarkPositions*>(m_pMarks);
}

// Each axis falls back on its own to the HPGL step constant when settings are missing or the
// stored value is zero or negative, so an unset resolution does not reach the inch texts.
template <class Base>
void CQV_MivoDovrelKartoReadingDialog<Base>::UnitsPerInch(double* pX, double* pY) const
{
    const CQV_MivoCutterSettings* s = this->m_pDevice ? this->m_pDevice->GetSettings() : nullptr;
    *pX = s && s->m_nUnitsPerInchX > 0 ? double(s->m_nUnitsPerInchX) : double(kMivoHpglStepsPerInch);
    *pY = s && s->m_nUnitsPerInchY > 0 ? double(s->m_nUnitsPerInchY) : double(kMivoHpglStepsPerInch);
}

// Counterpart of HeadFromPage. Both must use the same generation, orientation and head frame
// width, or a mark read here would not be found again when the head is sent back to it.
template <class Base>
void CQV_MivoDovrelKartoReadingDialog<Base>::PageFromHead(double hx, double hy, double* px, double* py) const
{
    const int orientation = m_pData ? m_pData->m_Orientation : 1;
    const double W = Mivo_KartoHeadFrameWidth(this->m_pDevice ? this->m_pDevice->GetCutter() : nullptr);
    Mivo_KartoPageFromHead(m_nGeneration, orientation, W, hx, hy, px, py);
}

template <class Base>
void CQV_MivoDovrelKartoReadingDialog<Base>::HeadFromPage(double px, double py, int64_t* hx, int64_t* hy) const
{
    const int orientation = m_pData ? m_pData->m_Orientation : 1;
    const double W = Mivo_KartoHeadFrameWidth(this->m_pDevice ? this->m_pDevice->GetCutter() : nullptr);
    double x = 0, y = 0;
    Mivo_KartoHeadFromPage(m_nGeneration, orientation, W, px, py, &x, &y);
    *hx = int64_t(std::trunc(x));
    *hy = int64_t(std::trunc(y));
}

// Changes the coordinates in place and must be applied once per reported position. A reported x of
// 2072 with an offset of 40 becomes 2032. A second generation device without settings leaves both
// values as they are.
template <class Base>
void CQV_MivoDovrelKartoReadingDialog<Base>::RemoveLaserOffset(int64_t* hx, int64_t* hy) const
{
    // The first generation aims with the process-wide offset, the second with its settings'.
    if (m_nGeneration == 1) {
        *hx -= Mivo_GetPointerOffsetX();
        *hy -= Mivo_GetPointerOffsetY();
    } else if (const CQV_MivoCutterSettings* s = this->m_pDevice ? this->m_pDevice->GetSettings() : nullptr) {
        *hx -= s->m_nLaserOffsetX;
        *hy -= s->m_nLaserOffsetY;
    }
}

// Common path for device work. The answer gets true only if the work returned true and the device
// holds no error; empty work counts as done. The answer is skipped after a cancel, after the
// window is gone and when there is no device, so nothing that must happen in those cases may
// depend on it.
template <class Base>
void CQV_MivoDovrelKartoReadingDialog<Base>::Post(unsigned long taskTextId, Work work,
                                                  std::function<void(bool)> answer)
{
    auto* device = this->m_pDevice;
    if (!device) {
        Mivo_MessageBoxId(this, kKartoReadNoCutterTitle, kKartoReadNoCutterText);
        return;
    }
    SetWaiting(true);
    // The answer can arrive after the window is destroyed. This copy keeps the flag itself alive,
    // so it can be tested before this is used.
    std::shared_ptr<bool> alive = m_pDialogAlive;
    this->GetWorker().Post(
        device, taskTextId,
        [device, work = std::move(work)](CQV_MivoProgress* p) {
            // An error left by an earlier call would otherwise make this work count as failed.
            device->SetError(0);
            return (!work || work(p)) && device->GetError() == 0;
        },
        [this, alive, answer = std::move(answer)](bool ok, bool cancelled) {
            if (!*alive)
                return;
            // Must come before the answer: an answer often posts the next work, which sets the
            // waiting state again. Cleared afterwards, the buttons would be on while that work
            // still runs.
            SetWaiting(false);
            // A cancel leaves the window at its step and has said enough.
            if (!cancelled && answer)
                answer(ok);
        });
}

// Work to put in front of another device call. Whether the cutter is open is tested when the work
// runs, not when it is built, so an opening done by work queued earlier counts and the cutter is
// not opened twice.
template <class Base>
typename CQV_MivoDovrelKartoReadingDialog<Base>::Work CQV_MivoDovrelKartoReadingDialog<Base>::EnsureOpen() const
{
    auto* device = this->m_pDevice;
    CQV_MivoData* document = m_pData;
    return [device, document](CQV_MivoProgress* p) {
        return device && (device->m_bOpened || device->OpenForControl(document, p));
    };
}

template <class Base>
bool CQV_MivoDovrelKartoReadingDialog<Base>::OnInitDialog()
{
    const bool ok = Base::OnInitDialog();
    // The base enables the pad once it is bound; the step decides.
    ApplyStepControls(m_nStep);
    return ok;
}

// The order matters: lists are filled before LoadControls selects rows in them, and the designed
// corners are known before a step can move the head, since the step target is worked out from
// them.
template <class Base>
bool CQV_MivoDovrelKartoReadingDialog<Base>::OnInitControls()
{
    CQV_MivoCutSettingsMaterialControls4::AttachControls();
    CQV_MivoCutSettingsMaterialControls4::InitControls();
    if (m_nFeatures & QV_MATCTL_HOLDER)
        AttachHolderControls();
    AttachOptionalGroups();
    this->AttachControl(QV_FourCC("mMul"), &m_comboRepeat);
    this->AttachControl(QV_FourCC("mDrw"), &m_comboDrawLines);
    // Rows are stored and read by index (row + 1 passes; 0 ignore, 1 draw, 2 cut), so the lists
    // start empty and both branches below must add their items in the same order.
    m_comboRepeat.ResetContent();
    m_comboDrawLines.ResetContent();
    if (!LiteralListItems()) {
        for (unsigned long id = kKartoReadFirstPassText; id < kKartoReadFirstPassText + 5; ++id)
            m_comboRepeat.AddStringId(id);
        for (unsigned long id : {kKartoReadIgnoreText, kKartoReadDrawText, kKartoReadCutText})
            m_comboDrawLines.AddStringId(id);
    } else {
        for (const char* item : {"Off", "2 times", "3 times", "4 times", "5 times"})
            m_comboRepeat.AddString(item);
        for (const char* item : {"Ignore", "Draw", "Cut"})
            m_comboDrawLines.AddString(item);
    }
    if (m_pMarks)
        m_pMarks->SetShow(true);
    Mivo_GetKartoHintFolder(m_nGeneration == 1 ? "karto" : "karto2", "Print2Cut", &this->m_HintFolder);
    this->BindHintView();
    // These marks supply their designed corners themselves; other marks with corner positions are
    // copied field by field. With neither, m_Designed is left untouched.
    if (auto* karto = dynamic_cast<CQV_MivoRegMarksDovrelKarto*>(m_pMarks)) {
        karto->GetDesignedPositions(m_Designed);
    } else if (CQV_MivoRegMarkPositions* p = Positions()) {
        // The order has to follow the slot enumeration: top left, top right, bottom left, bottom
        // right.
        const double v[8] = {p->m_fTopLeftX,    p->m_fTopLeftY,    p->m_fTopRightX,    p->m_fTopRightY,
                             p->m_fBottomLeftX, p->m_fBottomLeftY, p->m_fBottomRightX, p->m_fBottomRightY};
        std::copy(v, v + 8, m_Designed);
    }
    if (m_pReading)
        std::copy(m_Designed, m_Designed + 8, m_pReading->designed);
    this->AttachControl(QV_FourCC("sRg1"), &m_textReading1);
    this->AttachControl(QV_FourCC("sRg2"), &m_textReading2);
    this->AttachControl(QV_FourCC("sRg3"), &m_textReading3);
    this->AttachControl(QV_FourCC("sRm3"), &m_textCaption3);
    this->AttachControl(QV_FourCC("bPrv"), &m_buttonPrevious);
    this->AttachControl(QV_FourCC("bNxt"), &m_buttonNext);
    this->AttachControl(QV_FourCC("bPrc"), &m_buttonProcess);
    this->AttachControl(QV_FourCC("bLaz"), &m_buttonLaser);
    this->AttachControl(QV_FourCC("bCal"), &m_buttonCalibrate);
    if (m_nGeneration == 2)
        m_buttonProcess.Show(false);
    m_pLastReading = &m_textReading3;
    // Type 0 reads two marks, steps 1 and 4. The second text then shows the last mark, and
    // ReadMark finds it through m_pLastReading without having to know the type.
    if (m_pMarks && m_pMarks->GetType() == 0) {
        m_textReading3.Show(false);
        m_textCaption3.Show(false);
        m_pLastReading = &m_textReading2;
    }
    LoadControls();
    const CQV_String none(kKartoReadNoneText);
    for (CQV_ControlStaticText* text : {&m_textReading1, &m_textReading2, &m_textReading3})
        ShowReading(text, none.GetString());
    // The bits, not the values in m_Measured, tell which marks count as read.
    m_ReadSlots = 0;
    ShowStep(kStepIntro);
    if (!m_pReading || !m_pReading->bRead || !this->m_pDevice)
        return true;
    // An earlier complete reading of this job: Next confirms it without visiting the
    // marks again. The head goes over its last mark once the cutter is open.
    const bool generation1 = m_nGeneration == 1;
    // The move work of the first generation does not open the cutter, so with a closed one the
    // window stays at the introduction and the marks are read anew.
    if (generation1 && !this->m_pDevice->m_bOpened)
        return true;
    std::copy(m_pReading->measured, m_pReading->measured + 8, m_Measured);
    const double* br = m_Measured + 2 * kKartoReadBR;
    int64_t hx = 0, hy = 0;
    HeadFromPage(br[0], br[1], &hx, &hy);
    auto* device = this->m_pDevice;
    Post(kKartoReadConnecting,
         [open = EnsureOpen(), move = MoveWork(kStepLast, hx, hy), device, generation1](CQV_MivoProgress* p) {
             // The second generation moves inside a job, as a reading step does.
             if (!generation1 && !(open(p) && device->BeginJob()))
                 return false;
             return move(p);
         },
         [this, device](bool ok) {
             // A cutter that could not be opened leaves the introduction showing. If it is open
             // but the move failed, the window still goes to the last step, with the head position
             // marked as unknown.
             if (!device->m_bOpened)
                 return;
             // All four slots count as read, so FinishReading accepts the earlier reading for
             // whatever slots the mark type needs. The step is set by hand below because ShowStep
             // would send the head off once more.
             m_ReadSlots = 0xfu;
             m_nStep = kStepLast;
             ShowReadingTexts();
             ApplyStepControls(kStepLast);
             this->ShowHint("regmarkBR");
             if (!ok) {
                 m_bHeadKnown = false;
                 ShowDeviceError();
             }
         });
    return true;
}

// Turns the stored page positions back into head units, so that a reopened reading shows its texts
// in the same frame as a fresh one.
template <class Base>
void CQV_MivoDovrelKartoReadingDialog<Base>::ShowReadingTexts()
{
    double ux = 0, uy = 0;
    UnitsPerInch(&ux, &uy);
    const int orientation = m_pData ? m_pData->m_Orientation : 1;
    const int32_t type = m_pMarks ? m_pMarks->GetType() : 0;
    // Each text shows the slot its step reads, in inches of the head's axes.
    auto text = [&](int step) {
        const int slot = Mivo_KartoMeasuredSlot(step, orientation);
        double hx = 0, hy = 0;
        int64_t x = 0, y = 0;
        HeadFromPage(m_Measured[2 * slot], m_Measured[2 * slot + 1], &x, &y);
        hx = double(x);
        hy = double(y);
        return Mivo_KartoReadingText(hx, hy, ux, uy);
    };
    ShowReading(&m_textReading1, text(1));
    // Only the three-mark types have a middle mark: type 1 reads it in step 2, type 2 in step 3.
    // Type 0 skips this, as its second text belongs to the last mark.
    if (type == 1 || type == 2)
        ShowReading(&m_textReading2, text(type == 1 ? 2 : 3));
    ShowReading(m_pLastReading, text(4));
}

// Returns the copy kept by ShowReading; an index outside 0 to 2 gives an empty string.
template <class Base>
std::string CQV_MivoDovrelKartoReadingDialog<Base>::GetReadingText(int index) const
{
    return index >= 0 && index < 3 ? m_ReadingTexts[index] : std::string();
}

// Reverse of SaveControls for the settings in m_Tool0. Without settings the two lists are left
// without a row being chosen here.
template <class Base>
void CQV_MivoDovrelKartoReadingDialog<Base>::LoadControls()
{
    CQV_MivoCutSettingsMaterialControls4::LoadFromSettings();
    CQV_MivoCutterSettings* s = this->m_pDevice ? this->m_pDevice->GetSettings() : nullptr;
    if (!s)
        return;
    const CQV_MivoCutterSettingsToolData& tool = s->m_Tool0;
    // Passes count from 1 and rows from 0: three passes select row 2.
    m_comboRepeat.SetCurSel(tool.m_nPasses - 1);
    // The prompt flag wins over the stored holder.
    const int32_t holder = tool.m_bBladePrompt ? QV_HOLDER_ASK : tool.m_nHolder;
    // Asking without a forced cut gives row 1 (draw), the blade without it row 0 (ignore), and a
    // forced cut gives row 2 with either. Any other holder stays at row 0. The three combinations
    // written by SaveControls thus come back as the rows they were saved from.
    int64_t row = 0;
    if (holder == QV_HOLDER_ASK)
        row = tool.m_bForceCutDraw ? 2 : 1;
    else if (holder == QV_HOLDER_BLADE)
        row = tool.m_bForceCutDraw ? 2 : 0;
    m_comboDrawLines.SetCurSel(row);
}

// Writes the controls to the settings and rebuilds the job list from the included colours. On
// false the user stays at the current step, so callers must stop there and not go on to the
// reading.
template <class Base>
bool CQV_MivoDovrelKartoReadingDialog<Base>::SaveControls()
{
    if (!CQV_MivoCutSettingsMaterialControls4::SaveToSettings())
        return false;
    // Tested before the list is cleared, so with nothing included the previous jobs stay as they
    // were.
    if (!m_pJobs || m_pJobs->m_CutByColor.m_ColorGroups.CountIncluded() == 0) {
        Mivo_MessageBoxId(this, kKartoReadErrorTitle, kKartoReadNothingToCut);
        return false;
    }
    // A single run can come through here twice, once from Process and once when the last mark is
    // reported. Emptying the list first keeps the jobs of the first call from staying beside those
    // of the second.
    m_pJobs->Clear();
    std::vector<CQV_MivoObject*> objects;
    m_pJobs->m_CutByColor.m_ColorGroups.CollectIncluded(objects);
    uint64_t flags = kKartoReadBuildCut;
    if (CQV_MivoCutterSettings* s = this->m_pDevice ? this->m_pDevice->GetSettings() : nullptr) {
        CQV_MivoCutterSettingsToolData& tool = s->m_Tool0;
        // A missing selection, reported as a negative row, counts as row 0 and gives one pass; row
        // 2 gives three.
        tool.m_nPasses = std::max<int64_t>(m_comboRepeat.GetCurSel(), 0) + 1;
        switch (m_comboDrawLines.GetCurSel()) {
        case 0:
            tool.m_bForceCutDraw = false;
            tool.m_nHolder = QV_HOLDER_BLADE;
            tool.m_bBladePrompt = false;
            flags = kKartoReadBuildIgnore;
            break;
        case 1:
            tool.m_bForceCutDraw = false;
            tool.m_nHolder = QV_HOLDER_ASK;
            tool.m_bBladePrompt = true;
            flags = kKartoReadBuildDraw;
            break;
        // Takes row 2 and also a list without a selection, so in doubt everything is cut, the same
        // result as when the device has no settings.
        default:
            tool.m_bForceCutDraw = true;
            tool.m_nHolder = QV_HOLDER_BLADE;
            tool.m_bBladePrompt = false;
            flags = kKartoReadBuildCut;
            break;
        }
    }
    m_pJobs->Build(objects, flags);
    return true;
}

template <class Base>
void CQV_MivoDovrelKartoReadingDialog<Base>::ApplyStepButtons(int64_t step)
{
    // A press while the cutter still answers a step would be dropped: the
    // buttons say so by being off until the answer is in.
    m_buttonPrevious.Enable(!m_bWaiting && step != kStepIntro);
    m_buttonNext.Enable(!m_bWaiting);
    m_buttonProcess.Enable(!m_bWaiting && step == kStepLast);
}

// OnNext and OnPrevious test the flag as well, so a command that arrives in spite of the disabled
// buttons is dropped. The buttons are redone for m_nStep, which therefore has to be current before
// work is posted.
template <class Base>
void CQV_MivoDovrelKartoReadingDialog<Base>::SetWaiting(bool waiting)
{
    m_bWaiting = waiting;
    ApplyStepButtons(m_nStep);
}

template <class Base>
void CQV_MivoDovrelKartoReadingDialog<Base>::ApplyStepControls(int64_t step)
{
    auto& pad = this->m_jogPad;
    ApplyStepButtons(step);
    // The cutter need not be open at the introduction, so jogging and the laser button are
    // withheld here, while calibration is offered.
    if (step == kStepIntro) {
        m_buttonLaser.Show(false);
        m_buttonCalibrate.Enable(true);
        pad.SetCenterMode(0);
        pad.SetEnabled(false);
        return;
    }
    if (step == 1) {
        m_buttonLaser.Show(true);
        m_buttonCalibrate.Enable(false);
    }
    // On the last step the button takes the cut text, since accepting that mark also ends the
    // reading.
    m_buttonNext.SetTextId(step == kStepLast ? kKartoReadCutText : kKartoReadNextText);
    pad.SetEnabled(true);
    pad.SetCenterMode(step == kStepLast ? 1 : 2);
}

// Shows the page and sends the head to the mark of that step. The second generation overrides this
// to begin a job before step 1 and to end it on the way back to the introduction.
template <class Base>
void CQV_MivoDovrelKartoReadingDialog<Base>::ShowStep(int64_t step)
{
    static const char* const kPages[] = {"intro", "regmarkTL", "regmarkTR", "regmarkBL", "regmarkBR"};
    // Besides refusing unknown steps, this keeps the index into kPages within its five entries.
    if (step < kStepIntro || step > kStepLast)
        return;
    // Set before the move is posted, because Post redoes the buttons from m_nStep.
    m_nStep = step;
    this->ShowHint(kPages[step]);
    ApplyStepControls(step);
    if (step != kStepIntro)
        MoveHeadForStep(step);
}

// The target is worked out from the designed corners and the measured ones, so the head starts
// near the mark and the user only jogs the rest. m_bHeadKnown notes whether the move succeeded;
// the second generation refuses to take a reading while it is false.
template <class Base>
void CQV_MivoDovrelKartoReadingDialog<Base>::MoveHeadForStep(int64_t step)
{
    const int orientation = m_pData ? m_pData->m_Orientation : 1;
    double px = 0, py = 0;
    Mivo_KartoStepTarget(int(step), orientation, m_Designed, m_Measured, &px, &py);
    int64_t hx = 0, hy = 0;
    HeadFromPage(px, py, &hx, &hy);
    Post(kKartoReadMovingHead, MoveWork(step, hx, hy), [this](bool ok) {
        m_bHeadKnown = ok;
        if (!ok)
            ShowDeviceError();
    });
}

// Counts plain steps without regard to the mark type and stops at both ends: from step 1, a delta
// of 5 gives step 4 and a delta of -3 gives the introduction.
template <class Base>
void CQV_MivoDovrelKartoReadingDialog<Base>::StepBy(int64_t delta)
{
    ShowStep(std::clamp<int64_t>(m_nStep + delta, kStepIntro, kStepLast));
}

// Does not change the step itself. It asks the pad to report the head, and OnHeadPosition stores
// the reading and moves on. The introduction is left to the overrides in the subclasses.
template <class Base>
void CQV_MivoDovrelKartoReadingDialog<Base>::OnNext()
{
    if (m_nStep < 1 || m_nStep > kStepLast || m_bWaiting)
        return;
    // Next means a cut with the blade, so a laser trace asked for earlier must not carry over.
    m_bTraceWithLaser = false;
    this->m_jogPad.NotifyMove();
}

// Retraces the path of the mark type instead of counting down by one. Readings already taken stay
// in m_Measured and m_ReadSlots; reading a mark again overwrites its slot.
template <class Base>
void CQV_MivoDovrelKartoReadingDialog<Base>::OnPrevious()
{
    if (m_bWaiting)
        return;
    if (m_nStep == 2 || m_nStep == 3) {
        ShowStep(1);
    } else if (m_nStep == kStepLast) {
        // The step before the last is type + 1: type 0 goes back to step 1, type 1 to step 2, type
        // 2 to step 3. Without marks the type is -1 and the window stays where it is.
        const int32_t type = m_pMarks ? m_pMarks->GetType() : -1;
        if (type >= 0 && type <= 2)
            ShowStep(type + 1);
    } else {
        ShowStep(std::max<int64_t>(m_nStep - 1, 0));
    }
}

// Accepts the last mark like Next, but with the device in laser mode. The mode is posted before
// the head is asked for, and nothing is sent if the settings could not be saved.
template <class Base>
void CQV_MivoDovrelKartoReadingDialog<Base>::OnProcess()
{
    if (!SaveControls())
        return;
    auto* device = this->m_pDevice;
    Post(0, [device](CQV_MivoProgress*) {
        device->SetLaserMode(true);
        return true;
    }, nullptr);
    // Has to be set before the pad is notified: the first generation reads the flag when the head
    // report arrives and then leaves laser mode on.
    m_bTraceWithLaser = true;
    this->m_jogPad.NotifyMove();
}

template <class Base>
void CQV_MivoDovrelKartoReadingDialog<Base>::PrintPage()
{
    if (this->m_pWorkspace)
        this->m_pWorkspace->PrintPage(nullptr);
}

// Receives the head position the pad reports and files it under the current step. Reports at the
// introduction or with a null pointer are ignored.
template <class Base>
void CQV_MivoDovrelKartoReadingDialog<Base>::OnHeadPosition(int64_t* pX, int64_t* pY)
{
    if (!pX || !pY || m_nStep < 1 || m_nStep > kStepLast)
        return;
    const int32_t type = m_pMarks ? m_pMarks->GetType() : -1;
    switch (m_nStep) {
    case 1:
        ReadMarkTL(*pX, *pY);
        // Type 0 goes straight to the last step, type 1 to step 2 and type 2 to step 3. Without
        // marks the reading is stored but the step stays.
        if (type >= 0 && type <= 2)
            ShowStep(type == 0 ? kStepLast : type + 1);
        break;
    case 2:
        ReadMarkTR(*pX, *pY);
        ShowStep(kStepLast);
        break;
    case 3:
        ReadMarkBL(*pX, *pY);
        ShowStep(kStepLast);
        break;
    default:
        ReadMarkBR(*pX, *pY);
        break;
    }
}

// This method and its three siblings pass on a step number, not a corner. Which slot the step
// fills is decided in ReadMark from the orientation of the document.
template <class Base>
void CQV_MivoDovrelKartoReadingDialog<Base>::ReadMarkTL(int64_t hx, int64_t hy)
{
    ReadMark(1, hx, hy);
}

template <class Base>
void CQV_MivoDovrelKartoReadingDialog<Base>::ReadMarkTR(int64_t hx, int64_t hy)
{
    ReadMark(2, hx, hy);
}

template <class Base>
void CQV_MivoDovrelKartoReadingDialog<Base>::ReadMarkBL(int64_t hx, int64_t hy)
{
    ReadMark(3, hx, hy);
}

// The last mark closes the reading, so the correction is computed right after it is stored.
template <class Base>
void CQV_MivoDovrelKartoReadingDialog<Base>::ReadMarkBR(int64_t hx, int64_t hy)
{
    ReadMark(kStepLast, hx, hy);
    FinishReading();
}

// Stores one mark in the page frame and shows it in inches of the head frame. With 1016 units per
// inch and an offset of 40, a reported x of 2072 becomes 2032, which is 2 inches.
template <class Base>
void CQV_MivoDovrelKartoReadingDialog<Base>::ReadMark(int64_t step, int64_t hx, int64_t hy)
{
    // Comes first because both the text and the stored page position must be free of the offset.
    RemoveLaserOffset(&hx, &hy);
    double ux = 0, uy = 0;
    UnitsPerInch(&ux, &uy);
    const std::string text = Mivo_KartoReadingText(double(hx), double(hy), ux, uy);
    const int orientation = m_pData ? m_pData->m_Orientation : 1;
    const int slot = Mivo_KartoMeasuredSlot(int(step), orientation);
    PageFromHead(double(hx), double(hy), &m_Measured[2 * slot], &m_Measured[2 * slot + 1]);
    // Slot 2 fills values 4 and 5 of m_Measured and sets bit value 4. Reading the same mark again
    // leaves the bit set.
    m_ReadSlots |= 1u << slot;
    // Steps 2 and 3 share the second text, as a mark type uses at most one of them.
    CQV_ControlStaticText* shown = step == 1 ? &m_textReading1 : step == kStepLast ? m_pLastReading : &m_textReading2;
    ShowReading(shown, text);
}

// Also keeps the text under the index of its control, since GetReadingText answers from these
// copies and not from the controls.
template <class Base>
void CQV_MivoDovrelKartoReadingDialog<Base>::ShowReading(CQV_ControlStaticText* pText, const std::string& text)
{
    const CQV_ControlStaticText* texts[] = {&m_textReading1, &m_textReading2, &m_textReading3};
    for (int i = 0; i < 3; ++i)
        if (texts[i] == pText)
            m_ReadingTexts[i] = text;
    pText->SetText(text.c_str(), false);
}

// Checks that the marks are complete, works out the corner that was not read, computes the
// correction and lets the cutter finish before the window ends. Each refusal returns with the
// window still open at the last step.
template <class Base>
void CQV_MivoDovrelKartoReadingDialog<Base>::FinishReading()
{
    const int orientation = m_pData ? m_pData->m_Orientation : 1;
    const int32_t type = m_pMarks ? m_pMarks->GetType() : -1;
    // This is a cast of m_pMarks, so the null test below also covers the direct use of m_pMarks
    // when the transform is computed.
    CQV_MivoRegMarkPositions* positions = Positions();
    // Only marks read in this reading (or the earlier complete reading reopened) count.
    const unsigned needed = KartoReadNeededSlots(type, orientation);
    if (!positions || (m_ReadSlots & needed) != needed) {
        Mivo_MessageBoxId(this, kKartoReadErrorTitle, kKartoReadNotComputed);
        return;
    }
    // Must follow the test of the read slots, as it fills in the corners the type leaves out from
    // the measured ones, and must precede the four calls below, which hand over all corners.
    Mivo_KartoCompleteCorner(type, orientation, m_Measured);
    const double* m = m_Measured;
    // The read positions are numbered around the sheet, the slots row by row: position 3 is bottom
    // right and position 4 bottom left, while their slots are 3 and 2.
    positions->SetReadPosition1(m[2 * kKartoReadTL], m[2 * kKartoReadTL + 1]);
    positions->SetReadPosition2(m[2 * kKartoReadTR], m[2 * kKartoReadTR + 1]);
    positions->SetReadPosition4(m[2 * kKartoReadBL], m[2 * kKartoReadBL + 1]);
    positions->SetReadPosition3(m[2 * kKartoReadBR], m[2 * kKartoReadBR + 1]);
    // A refused correction keeps the laser on the last mark: the user may read again.
    if (!m_pMarks->ComputeTransform(m_pData)) {
        Mivo_MessageBoxId(this, kKartoReadErrorTitle, kKartoReadNotComputed);
        return;
    }
    // The blade goes over the first mark read, in the head frame.
    const int first = Mivo_KartoMeasuredSlot(1, orientation);
    const double fx = std::trunc(m[2 * first]), fy = std::trunc(m[2 * first + 1]);
    int64_t hx = int64_t(fx), hy = int64_t(fy);
    if (orientation != 1) {
        // In the other orientations the axes change places and one is mirrored across the head
        // frame. With a width of 12000, the page point (300, 500) becomes the head point (11500,
        // 300).
        const double W = Mivo_KartoHeadFrameWidth(this->m_pDevice ? this->m_pDevice->GetCutter() : nullptr);
        hx = int64_t(std::trunc(W - fy));
        hy = int64_t(fx);
    }
    Post(kKartoReadMovingHead, AfterReadingWork(hx, hy), [this](bool ok) {
        if (!ok) {
            ShowDeviceError();
            return;
        }
        // The pass state receives the readings only after the closing work succeeded, so a reading
        // that broke off does not replace an earlier one.
        if (m_pReading)
            std::copy(m_Measured, m_Measured + 8, m_pReading->measured);
        EndWith(QV_FourCC("ok  "));
    });
}

// Returns 1 for a handled command and 0 for an unknown one. Calibrate and cancel are taken by the
// subclasses before they call this, because closing the cutter differs between the generations.
template <class Base>
int CQV_MivoDovrelKartoReadingDialog<Base>::OnCommand(uint64_t command, int64_t*)
{
    // A click that lands while an ended window closes must not move the head again.
    if (this->IsEnded())
        return 1;
    // The material controls come first; what they handle does not reach the commands below.
    if (CQV_MivoCutSettingsMaterialControls4::OnCommand(command))
        return 1;
    auto* device = this->m_pDevice;
    switch (command) {
    case QV_FourCC("bNxt"): OnNext(); return 1;
    case QV_FourCC("bPrv"): OnPrevious(); return 1;
    case QV_FourCC("bPrc"): OnProcess(); return 1;
    case QV_FourCC("bPrn"): PrintPage(); return 1;
    case QV_FourCC("bLaz"):
        Post(kKartoReadMovingHead,
             [open = EnsureOpen(), device](CQV_MivoProgress* p) { return open(p) && device->LaserOn(false); },
             [this](bool ok) {
                 if (!ok)
                     ShowDeviceError();
             });
        return 1;
    case QV_FourCC("bMat"):
        Post(kKartoReadLoadingMat,
             [open = EnsureOpen(), device](CQV_MivoProgress* p) { return open(p) && device->LoadMat(); },
             [this](bool ok) {
                 if (!ok)
                     ShowDeviceError();
             });
        return 1;
    case QV_FourCC("ok  "): OnAccept(); return 1;
    default: return 0;
    }
}

// Last device work before the window closes with the given code. Unlike Post it does not look at
// the result, so a cutter that fails or a cancelled wait cannot keep the window open. Without a
// device the work is dropped and the window ends at once.
template <class Base>
void CQV_MivoDovrelKartoReadingDialog<Base>::EndAfter(Work work, uint64_t code)
{
    auto* device = this->m_pDevice;
    if (!device) {
        this->EndDialog(int64_t(code));
        return;
    }
    SetWaiting(true);
    std::shared_ptr<bool> alive = m_pDialogAlive;
    // The run ends whatever the cutter answered, a cancel of the wait too.
    this->GetWorker().Post(device, kKartoReadMovingHead, std::move(work), [this, alive, code](bool, bool) {
        if (!*alive)
            return;
        SetWaiting(false);
        this->EndDialog(int64_t(code));
    });
}

template <class Base>
int CQV_MivoDovrelKartoReadingDialog<Base>::OnStepper(uint64_t controlId, int step)
{
    StepSlider(controlId, step);
    return 1;
}

template <class Base>
int CQV_MivoDovrelKartoReadingDialog<Base>::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    return OnEditChanged(pControl ? pControl->GetNativeView() : nullptr) ? 1 : 0;
}

// The template bodies are defined in this source file, so other sources link against these two
// instantiations. A further base class needs a line of its own here.
template class CQV_MivoDovrelKartoReadingDialog<CQV_MivoDovrelKarto1ReadingBase>;
template class CQV_MivoDovrelKartoReadingDialog<CQV_MivoDovrelKarto2ReadingBase>;

// ---- the first generation

CQV_MivoDovrelKarto1Print2CutDialog::CQV_MivoDovrelKarto1Print2CutDialog(CQV_MivoWorkspaceHost* pWorkspace,
                                                                         CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                                                         CQV_MivoDeviceDovrelKarto* pDevice,
                                                                         PRINT2CUT_PASS_STATE* pReading)
    : CQV_MivoDovrelKartoReadingDialog(pWorkspace, pData, pJobs, pDevice, pReading, 1)
{
}

// Goes from the most specific case to the least: no device, no mat, then the host's error window.
// Without a workspace to show that window, the general message about the cutter is used.
void CQV_MivoDovrelKarto1Print2CutDialog::ShowDeviceError()
{
    const int64_t error = m_pDevice ? m_pDevice->GetError() : 0;
    if (!m_pDevice)
        Mivo_MessageBoxId(this, kKartoReadNoCutterTitle, kKartoReadNoCutterText);
    else if (error == kKartoReadNoMatError)
        Mivo_MessageBoxId(this, kKartoReadNoMatTitle, kKartoReadNoMatText);
    else if (m_pWorkspace)
        m_pWorkspace->ShowCutterError(CQV_MivoWorkspaceHost::kCutterKindKarto1,
                                      error ? error : kKartoReadNoPositionError, this);
    else
        Mivo_MessageBoxId(this, kKartoReadNoCutterTitle, kKartoReadNoCutterText);
}

// The laser is switched on only after the move succeeded, so it lights up at the mark. The cutter
// must already be open when this work runs.
CQV_MivoDovrelKarto1Print2CutDialog::Work CQV_MivoDovrelKarto1Print2CutDialog::MoveWork(int64_t, int64_t hx,
                                                                                       int64_t hy)
{
    CQV_MivoDeviceDovrelKarto* karto = m_pDevice;
    return [karto, hx, hy](CQV_MivoProgress*) { return karto->MoveToPosition(hx, hy) && karto->LaserOn(false); };
}

CQV_MivoDovrelKarto1Print2CutDialog::Work CQV_MivoDovrelKarto1Print2CutDialog::AfterReadingWork(int64_t hx,
                                                                                               int64_t hy)
{
    CQV_MivoDeviceDovrelKarto* karto = m_pDevice;
    return [karto, hx, hy](CQV_MivoProgress*) {
        // In laser mode the cut is traced with the laser: it stays on, the head stays.
        if (karto->IsLaserMode())
            return true;
        // Each call runs only if the one before succeeded, and the speed is set ahead of the blade
        // move because it is meant for that move.
        return karto->LaserOff(false) && karto->SetSpeedNow(kKartoReadBladeSpeed, 0) &&
               karto->SetBladePosition(hx, hy);
    };
}

void CQV_MivoDovrelKarto1Print2CutDialog::EndWith(uint64_t code)
{
    EndDialog(int64_t(code));
}

// Leaving the introduction takes two waits, first opening the cutter and then checking the mat,
// and step 1 follows only if both succeed. On the mark steps the shared handling applies.
void CQV_MivoDovrelKarto1Print2CutDialog::OnNext()
{
    if (m_bWaiting)
        return;
    if (m_nStep != kStepIntro) {
        CQV_MivoDovrelKartoReadingDialog::OnNext();
        return;
    }
    Post(kKartoReadConnecting, EnsureOpen(), [this](bool ok) {
        if (!ok) {
            ShowDeviceError();
            return;
        }
        CheckMatLoaded([this](bool loaded) {
            // The mat answer comes later, so the step is tested again: a window that has left the
            // introduction in the meantime is not thrown back to step 1.
            if (loaded && m_nStep == kStepIntro)
                ShowStep(1);
        });
    });
}

// Only the last mark is treated apart. The settings are saved and the laser mode is settled before
// the mark is stored, because storing it leads on to AfterReadingWork, which chooses its path by
// that mode.
void CQV_MivoDovrelKarto1Print2CutDialog::OnHeadPosition(int64_t* pX, int64_t* pY)
{
    if (m_nStep != kStepLast || !pX || !pY) {
        CQV_MivoDovrelKartoReadingDialog::OnHeadPosition(pX, pY);
        return;
    }
    if (!SaveControls())
        return;
    CQV_MivoDeviceDovrelKarto* karto = m_pDevice;
    // Copied out because the answer runs after this call has returned, when the caller's variables
    // may be gone.
    const int64_t x = *pX, y = *pY;
    // Process asked for the cut to be traced with the laser: that mode stays.
    const bool trace = m_bTraceWithLaser;
    // Serves for one report only; another try without Process goes back to the blade.
    m_bTraceWithLaser = false;
    Post(0, [karto, trace](CQV_MivoProgress*) {
        if (!trace)
            karto->SetLaserMode(false);
        return true;
    }, [this, x, y](bool) {
        ReadMarkBR(x, y);
    });
}

int CQV_MivoDovrelKarto1Print2CutDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    if (IsEnded())
        return 1;
    CQV_MivoDeviceDovrelKarto* karto = m_pDevice;
    if (command == QV_FourCC("bCal") || command == QV_FourCC("not!")) {
        const bool cancel = command == QV_FourCC("not!");
        // A wait still running ends first.
        GetWorker().Cancel();
        if (m_pMarks)
            m_pMarks->SetShow(false);
        // With a closed cutter there is no laser to switch off, so the window ends directly with
        // the command as its code.
        if (!karto || !karto->m_bOpened) {
            EndDialog(int64_t(command));
            return 1;
        }
        EndAfter(
            [karto, cancel](CQV_MivoProgress*) {
                // The laser goes off first and its result is kept aside, so that on a cancel the
                // blade is still sent to the origin when that call failed. Calibrate only switches
                // the laser off and leaves the head where it is.
                const bool off = karto->LaserOff(cancel);
                return cancel ? karto->SetBladePosition(0, 0) && off : off;
            },
            command);
        return 1;
    }
    return CQV_MivoDovrelKartoReadingDialog::OnCommand(command, pResult);
}

// ---- the second generation

CQV_MivoDovrelKarto2Print2CutDialog::CQV_MivoDovrelKarto2Print2CutDialog(CQV_MivoWorkspaceHost* pWorkspace,
                                                                         CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                                                         CQV_MivoDeviceDovrelKarto2* pDevice,
                                                                         PRINT2CUT_PASS_STATE* pReading)
    : CQV_MivoDovrelKartoReadingDialog(pWorkspace, pData, pJobs, pDevice, pReading, 2)
{
    // A flag left over from earlier use of the device would make ShowStep and EndReading try to
    // end a job this window has not begun.
    if (pDevice)
        pDevice->m_bJobBegun = false;
    GetWorker().SetCancelHook(&KartoReadStopAfterCancel2);
}

// The status is set first to tell a missing device from a device error; the shared problem window
// is then opened.
void CQV_MivoDovrelKarto2Print2CutDialog::ShowDeviceError()
{
    m_nStatus = m_pDevice ? kStatusDriverError : kStatusNoDriver;
    ShowDeviceProblem();
}

// Step 1 lights the laser before the move, the later steps after it. The device error is read
// after the move because the result of the move call itself is not used here.
CQV_MivoDovrelKarto2Print2CutDialog::Work CQV_MivoDovrelKarto2Print2CutDialog::MoveWork(int64_t step, int64_t hx,
                                                                                       int64_t hy)
{
    CQV_MivoDeviceDovrelKarto2* karto = m_pDevice;
    // The driver only tracks the head: a move that did not go out leaves it unknown.
    return [karto, step, hx, hy](CQV_MivoProgress*) {
        if (step == 1 && (!karto->LaserOn(false) || karto->GetError() != 0))
            return false;
        karto->MoveHeadToPointer(hx, hy);
        if (karto->GetError() != 0)
            return false;
        return step == 1 || karto->LaserOn(false);
    };
}

// The position is not needed, since this generation does not send the blade over the first mark
// here. In laser mode the laser stays on and the work counts as done.
CQV_MivoDovrelKarto2Print2CutDialog::Work CQV_MivoDovrelKarto2Print2CutDialog::AfterReadingWork(int64_t, int64_t)
{
    CQV_MivoDeviceDovrelKarto2* karto = m_pDevice;
    return [karto](CQV_MivoProgress*) { return karto->IsLaserMode() || karto->LaserOff(false); };
}

void CQV_MivoDovrelKarto2Print2CutDialog::EndWith(uint64_t code)
{
    EndReading(code);
}

void CQV_MivoDovrelKarto2Print2CutDialog::ShowStep(int64_t step)
{
    CQV_MivoDeviceDovrelKarto2* karto = m_pDevice;
    if (step == 1 && karto) {
        // The job the reading moves in; a cutter that cannot be opened keeps the introduction.
        m_nStep = 1;
        // Step 1 moves the head inside a job, so the shared ShowStep, which posts that move, has
        // to wait for the answer.
        Post(kKartoReadConnecting, [open = EnsureOpen(), karto](CQV_MivoProgress* p) { return open(p) && karto->BeginJob(); },
             [this](bool ok) {
                 if (!ok) {
                     if (m_pWorkspace && m_pDevice)
                         m_pWorkspace->ShowCutterError(CQV_MivoWorkspaceHost::kCutterKindKarto2, m_pDevice->GetError(),
                                                       this);
                     // Named with its class to get past this override: the job was not begun, so
                     // there is nothing to end on the way back.
                     CQV_MivoDovrelKartoReadingDialog::ShowStep(kStepIntro);
                     return;
                 }
                 // The plain name would come back to this override and begin another job instead
                 // of showing the step.
                 CQV_MivoDovrelKartoReadingDialog::ShowStep(1);
             });
        return;
    }
    CQV_MivoDovrelKartoReadingDialog::ShowStep(step);
    // Coming back from a mark leaves a job open: the laser goes off and the job is ended. The
    // first display of the introduction, with no job begun, stops here.
    if (step != kStepIntro || !karto || !karto->m_bJobBegun)
        return;
    Post(kKartoReadMovingHead,
         [open = EnsureOpen(), karto](CQV_MivoProgress* p) {
             return open(p) && karto->LaserOff(false) && karto->EndJob(kKartoReadEndAtStart);
         },
         [this](bool ok) {
             if (!ok)
                 ShowDeviceError();
             // The jog session is closed whether or not the job could be ended, as the pad is off
             // at the introduction.
             m_jogPad.EndJogSession(true);
         });
}

// From the introduction it opens the cutter and looks at the mat before step 1. The last step
// needs laser mode off before the head is reported; the steps between use the shared handling.
void CQV_MivoDovrelKarto2Print2CutDialog::OnNext()
{
    if (m_bWaiting)
        return;
    CQV_MivoDeviceDovrelKarto2* karto = m_pDevice;
    if (m_nStep == kStepIntro) {
        if (!karto) {
            ShowDeviceError();
            return;
        }
        CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : m_pData;
        Post(kKartoReadConnecting, [karto, document](CQV_MivoProgress* p) { return karto->OpenForControl(document, p); },
             [this](bool ok) {
                 if (!ok) {
                     if (m_pWorkspace)
                         m_pWorkspace->ShowCutterError(CQV_MivoWorkspaceHost::kCutterKindKarto2, m_pDevice->GetError(),
                                                       this);
                     return;
                 }
                 // Notes that the mat check belongs to a start by Next. OnMatAnswer goes on to the
                 // marks only if this is set.
                 m_bJobStarted = true;
                 if (CheckMatState())
                     ShowStep(1);
                 else
                     ShowDeviceProblem();
             });
        return;
    }
    if (m_nStep != kStepLast || !karto) {
        CQV_MivoDovrelKartoReadingDialog::OnNext();
        return;
    }
    // The head is reported after the laser mode is off: the worker keeps the order.
    Post(0, [karto](CQV_MivoProgress*) {
        karto->SetLaserMode(false);
        return true;
    }, nullptr);
    m_jogPad.NotifyMove();
}

void CQV_MivoDovrelKarto2Print2CutDialog::OnHeadPosition(int64_t* pX, int64_t* pY)
{
    if (!pX || !pY || m_nStep < 1 || m_nStep > kStepLast)
        return;
    // After a failed move the tracked position says nothing about the mark.
    if (!m_bHeadKnown) {
        ShowDeviceError();
        return;
    }
    // Saved before the shared handling stores the last mark, because that call may finish the
    // reading and end the window. If saving fails the mark is not stored and the step stays.
    if (m_nStep == kStepLast && !SaveControls())
        return;
    CQV_MivoDovrelKartoReadingDialog::OnHeadPosition(pX, pY);
}

// Takes the user's reply about the mat. One reply loads it through the device, the other only
// records it as loaded; both then go on if Next had started the reading. Other replies drop the
// pending start.
void CQV_MivoDovrelKarto2Print2CutDialog::OnMatAnswer(uint64_t code)
{
    CQV_MivoDeviceDovrelKarto2* karto = m_pDevice;
    if (code == QV_FourCC("No!!") && karto) {
        CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : m_pData;
        Post(kKartoReadLoadingMat,
             [karto, document](CQV_MivoProgress* p) { return karto->OpenForControl(document, p) && karto->LoadMat(); },
             [this](bool ok) {
                 if (!ok) {
                     ShowDeviceError();
                     return;
                 }
                 if (!m_bJobStarted)
                     return;
                 // Cleared before going on, so that a later reply does not advance the step a
                 // second time.
                 m_bJobStarted = false;
                 // From the introduction this gives step 1; the limit keeps step 4 at 4.
                 ShowStep(std::min<int64_t>(m_nStep + 1, kStepLast));
             });
        return;
    }
    if (code == QV_FourCC("ok  ") && m_bJobStarted && karto) {
        m_bJobStarted = false;
        karto->SetMatLoaded(true);
        ShowStep(std::min<int64_t>(m_nStep + 1, kStepLast));
        return;
    }
    m_bJobStarted = false;
}

// With ok the job is left alone for what follows; with other codes it is ended and closed. The
// work uses the device without a null test, which holds because EndAfter does not run work when
// there is no device.
void CQV_MivoDovrelKarto2Print2CutDialog::EndReading(uint64_t code)
{
    CQV_MivoDeviceDovrelKarto2* karto = m_pDevice;
    const bool ok = code == QV_FourCC("ok  ");
    EndAfter(
        [open = EnsureOpen(), karto, ok](CQV_MivoProgress* p) {
            if (!ok) {
                // The flag is tested first, so a cutter is not opened merely to end a job that was
                // never begun. CloseJob below runs in either case.
                if (karto->m_bJobBegun && open(p)) {
                    karto->BeginJob();
                    karto->LaserOff(false);
                    karto->EndJob(kKartoReadEndAtStart);
                }
                karto->CloseJob();
            }
            return true;
        },
        code);
}

// Handles closing and unloading the mat for this generation and leaves the other commands to the
// shared dialog.
int CQV_MivoDovrelKarto2Print2CutDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    if (IsEnded())
        return 1;
    CQV_MivoDeviceDovrelKarto2* karto = m_pDevice;
    if (command == QV_FourCC("bCal") || command == QV_FourCC("not!")) {
        // Ends a running wait first, so that the closing work does not have to queue behind it.
        GetWorker().Cancel();
        if (karto && karto->m_bOpened) {
            const bool back = command == QV_FourCC("not!");
            // Posted straight to the worker, without an answer or the waiting state. It is queued
            // ahead of the work from EndReading, so the laser call comes before the job is ended.
            GetWorker().Post(karto, kKartoReadMovingHead, [karto, back](CQV_MivoProgress*) {
                return karto->LaserOff(back);
            });
        }
        if (m_pMarks)
            m_pMarks->SetShow(false);
        // The command doubles as the closing code. Neither of the two is ok, so EndReading takes
        // the path that ends and closes the job.
        EndReading(command);
        return 1;
    }
    if (command == QV_FourCC("bUnm")) {
        Post(kKartoReadUnloadingMat,
             [open = EnsureOpen(), karto](CQV_MivoProgress* p) { return open(p) && karto->UnloadMat(); },
             [this](bool ok) {
                 if (!ok)
                     ShowDeviceError();
             });
        return 1;
    }
    return CQV_MivoDovrelKartoReadingDialog::OnCommand(command, pResult);
}

// Fills one creator per cutter kind and hands the whole table over at the end. Each creator
// returns a newly made window as a plain pointer, so the code that asked for it has to see to its
// lifetime.
void Mivo_InstallPrint2CutWindows()
{
    Mivo_Print2CutWindowFactories factories;
    factories.pNewKarto1 = [](CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                              CQV_MivoDeviceDovrelKarto* pDevice, PRINT2CUT_PASS_STATE* pReading) -> CQV_MivoCutterWindow* {
        return new CQV_MivoDovrelKarto1Print2CutDialog(pWorkspace, pData, pJobs, pDevice, pReading);
    };
    factories.pNewKarto2 = [](CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                              CQV_MivoDeviceDovrelKarto2* pDevice, PRINT2CUT_PASS_STATE* pReading) -> CQV_MivoCutterWindow* {
        return new CQV_MivoDovrelKarto2Print2CutDialog(pWorkspace, pData, pJobs, pDevice, pReading);
    };
    factories.pNewSilhouette = [](CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                  CQV_MivoDeviceSilhouette* pDevice,
                                  PRINT2CUT_PASS_STATE* pReading) -> CQV_MivoCutterWindow* {
        return new CQV_MivoSilhouettePrint2CutDialog(pWorkspace, pData, pJobs, pDevice, pReading);
    };
    // The two HPGL creators take a kind as well and pass it on unchanged; the functions they call
    // choose the window by it.
    factories.pNewHpglManual = [](int64_t kind, CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData,
                                  CUT_JOB_LIST* pJobs, CQV_MivoDeviceHpgl* pDevice,
                                  PRINT2CUT_PASS_STATE* pReading) -> CQV_MivoCutterWindow* {
        return Mivo_NewManualPrint2CutDialog(kind, pWorkspace, pData, pJobs, pDevice, pReading);
    };
    factories.pNewHpglAuto = [](int64_t kind, CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData,
                                CUT_JOB_LIST* pJobs, CQV_MivoDeviceHpgl* pDevice,
                                PRINT2CUT_PASS_STATE* pReading) -> CQV_MivoCutterWindow* {
        return Mivo_NewAutoPrint2CutDialog(kind, pWorkspace, pData, pJobs, pDevice, pReading);
    };
    factories.pNewKnkForce = [](CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                CQV_MivoDeviceHpgl* pDevice, PRINT2CUT_PASS_STATE* pReading) -> CQV_MivoCutterWindow* {
        return Mivo_NewKnkForcePrint2CutDialog(pWorkspace, pData, pJobs, pDevice, pReading);
    };
    Mivo_SetPrint2CutWindowFactories(factories);
}
