/*
 * Guides the user through reading printed marks: the head goes near a corner, a camera picture is
 * taken there, and a marker on it corrects the coarse position. ShowStep enters a step and posts
 * its move or capture to the worker; OnHeadPosition stores or refines the corner and picks the
 * next step. Type 1 marks run 1, 2, 3, 4, 7, 8; type 2 marks 1, 2, 5, 7, 8; fixed positions 1, 2,
 * 3, 4, 7, 8, 5. HandOver then gives four corners to the mark set. m_bWaiting holds off Next and
 * Previous while the worker is busy.
 */
#include "app/ui/printcut/CQV_MivoKnkForcePrint2Cut.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include <cairo.h>

#include "app/bridges/CQV_MivoKnkForceCameraView.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/drivers/CQV_MivoDeviceKnkForce.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/cutter/CQV_MivoControlBladeMover.h"
#include "app/ui/cutter/CQV_MivoDovrelKartoControllerDialog.h"
#include "app/ui/cutter/CQV_MivoJogDeviceWorker.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/graphics/QV_CornerFinder.h"

namespace {

constexpr unsigned long kKnkReadNextText = 1050;
constexpr unsigned long kKnkReadCutText = 1060;
constexpr unsigned long kKnkReadErrorTitle = 10000;
constexpr unsigned long kKnkReadNotComputed = 3141;
constexpr unsigned long kKnkReadConnecting = 3277;
constexpr unsigned long kKnkReadMovingHead = 3278;
constexpr unsigned long kKnkReadTakingPicture = 26500;
constexpr unsigned long kKnkReadNoPicture = 26501;
constexpr uint32_t kKnkCameraBackground = 0xff404040;

// Corner n keeps x at index 2n and y at 2n + 1 of m_Designed and m_Measured. Diagonal corners add
// up to 3, which Finish uses to find the opposite one, so the values must not be reordered.
enum { kKnkSlotTL = 0, kKnkSlotTR = 1, kKnkSlotBL = 2, kKnkSlotBR = 3 };

// Gives null for a zero or negative size as well as for a failed Create, so callers test the
// pointer before they draw.
std::unique_ptr<CQV_MivoGfxContext> KnkSurface(long w, long h)
{
    auto gc = std::make_unique<CQV_MivoGfxContext>();
    if (w <= 0 || h <= 0 || !gc->Create(w, h, QV_GFX_KIND_ARGB32))
        return nullptr;
    return gc;
}

} // namespace

void Mivo_SleepMs(int64_t ms)
{
    CQV_MivoDevice::SleepMs(ms);
}

// ---- camera control

CQV_MivoControlKnkForcePrint2CutCamera::CQV_MivoControlKnkForcePrint2CutCamera() = default;
CQV_MivoControlKnkForcePrint2CutCamera::~CQV_MivoControlKnkForcePrint2CutCamera() = default;

bool CQV_MivoControlKnkForcePrint2CutCamera::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachKnkForceCameraView(this, view);
}

// A repeated size returns early and so keeps the zoom; a new size makes a fresh surface and sets
// the zoom back to 1. With an empty view m_pView is null and Redraw skips its own painting.
void CQV_MivoControlKnkForcePrint2CutCamera::OnViewResized(int64_t w, int64_t h)
{
    if (long(w) == m_nViewWidth && long(h) == m_nViewHeight)
        return;
    m_nViewWidth = long(w);
    m_nViewHeight = long(h);
    m_pView = KnkSurface(m_nViewWidth, m_nViewHeight);
    m_fZoom = 1.0;
    Redraw();
}

// Prepares the scaled picture and the marker but does not put them on screen; the caller follows
// up with Redraw. A null or empty image means no picture, and a failed resize ends in the same
// state through one nested call.
void CQV_MivoControlKnkForcePrint2CutCamera::SetImage(const CQV_Image* pImage)
{
    m_Marker[0] = m_Marker[1] = 50;
    if (!pImage || pImage->GetWidth() == 0 || pImage->GetHeight() == 0) {
        m_bHasPicture = false;
        m_pPicture.reset();
        m_PictureSize[0] = m_PictureSize[1] = 0;
        if (m_pView)
            m_pView->Clear(kKnkCameraBackground);
        return;
    }
    const auto w = static_cast<unsigned long>(std::lround(pImage->GetWidth() * kDisplayScale));
    const auto h = static_cast<unsigned long>(std::lround(pImage->GetHeight() * kDisplayScale));
    CQV_Image scaled;
    if (!pImage->ResizeInto(&scaled, w, h, false)) {
        SetImage(nullptr);
        return;
    }
    m_PictureSize[0] = double(w);
    m_PictureSize[1] = double(h);
    // The centre is the fallback. If no corner is found the marker stays there, GetMarkerOffset
    // gives 0, 0 and the coarse reading is left unchanged.
    m_Marker[0] = m_PictureSize[0] / 2;
    m_Marker[1] = m_PictureSize[1] / 2;
    m_pPicture = KnkSurface(long(w), long(h));
    if (m_pPicture)
        m_pPicture->DrawImage(&scaled, 0, 0, false);
    double corner[2] = {m_Marker[0], m_Marker[1]};
    if (QV_FindStrongestCorner(&scaled, corner)) {
        m_Marker[0] = corner[0];
        m_Marker[1] = corner[1];
    }
    // A surface that could not be made counts as no picture, even though the size and the marker
    // are already set.
    m_bHasPicture = m_pPicture != nullptr;
}

void CQV_MivoControlKnkForcePrint2CutCamera::Redraw()
{
    if (m_pView) {
        CQV_MivoGfxContext& gc = *m_pView;
        gc.Clear(kKnkCameraBackground);
        // Centred in the view; a picture larger than the view starts at its margin.
        m_Offset[0] = std::max(0.0, (double(m_nViewWidth) - m_PictureSize[0] * m_fZoom) / 2);
        // A view 480 high with a picture 360 high at zoom 1 leaves 60 above it; a picture 500 high
        // would give -10, which becomes 0. OnMouseDown relies on these same offsets.
        m_Offset[1] = std::max(0.0, (double(m_nViewHeight) - m_PictureSize[1] * m_fZoom) / 2);
        if (m_bHasPicture && m_pPicture) {
            // The view surface lives on between redraws, so the shift and zoom have to be undone
            // by RestoreState or the next painting would start from them.
            gc.SaveState();
            gc.Translate(m_Offset[0], m_Offset[1]);
            gc.Scale(m_fZoom, m_fZoom);
            // Painted through the view's transform, so the offset and the zoom apply.
            if (cairo_t* cr = gc.GetCairo()) {
                cairo_surface_t* source = cairo_get_target(m_pPicture->GetCairo());
                // Finishes drawing still pending on the picture's surface before that surface
                // serves as a source.
                cairo_surface_flush(source);
                cairo_set_source_surface(cr, source, 0, 0);
                cairo_paint(cr);
            }
            gc.SetColor(kMarkerColour);
            // Divided by the zoom, the stroke stays 5 view pixels wide at any zoom. The arms of 12
            // are in picture units and grow with it.
            gc.SetLineWidth(5.0 / m_fZoom);
            gc.MoveTo(m_Marker[0] - 12, m_Marker[1]);
            gc.LineTo(m_Marker[0] + 12, m_Marker[1]);
            gc.MoveTo(m_Marker[0], m_Marker[1] - 12);
            gc.LineTo(m_Marker[0], m_Marker[1] + 12);
            gc.Stroke();
            gc.RestoreState();
        }
    }
    CQV_Control::Redraw();
}

// Undoes the transform of Redraw to get from view to picture coordinates: with an offset of 50 and
// a zoom of 2, a click at x 250 sets the marker to 100.
void CQV_MivoControlKnkForcePrint2CutCamera::OnMouseDown(double x, double y)
{
    m_Marker[0] = (x - m_Offset[0]) / m_fZoom;
    m_Marker[1] = (y - m_Offset[1]) / m_fZoom;
    Redraw();
}

// Directions 1 to 4 are left, up, right and down, with y growing downwards. The distance is in
// pixels of the scaled picture, not of the view, so one step looks larger when zoomed in. Other
// directions change nothing and do not repaint.
void CQV_MivoControlKnkForcePrint2CutCamera::MoveMarker(int direction, double n)
{
    switch (direction) {
    case 1: m_Marker[0] -= n; break;
    case 2: m_Marker[1] -= n; break;
    case 3: m_Marker[0] += n; break;
    case 4: m_Marker[1] += n; break;
    default: return;
    }
    Redraw();
}

// Gives the marker's distance from the picture's centre in the camera's own pixels, by taking the
// display scale out again: if the scale were 0.5, a marker 10 to the right would give dx 20.
// Without a picture the size is 0 and the marker rests at 50, 50, so the result means nothing; ask
// HasPicture first.
void CQV_MivoControlKnkForcePrint2CutCamera::GetMarkerOffset(double* dx, double* dy) const
{
    *dx = (m_Marker[0] - m_PictureSize[0] / 2) / kDisplayScale;
    *dy = (m_Marker[1] - m_PictureSize[1] / 2) / kDisplayScale;
}

// ---- the reading

CQV_MivoKnkForcePrint2CutDialog::CQV_MivoKnkForcePrint2CutDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData,
                                                                 CUT_JOB_LIST* pJobs, CQV_MivoDeviceHpgl* pDevice,
                                                                 PRINT2CUT_PASS_STATE* pReading)
    : CQV_MivoHpglReadingDialogBase(pWorkspace, pData, pJobs, pDevice, pReading)
{
    m_controlCamera.m_pOwner = this;
}

CQV_MivoKnkForcePrint2CutDialog::~CQV_MivoKnkForcePrint2CutDialog() = default;

// Null for a null device and for any other HPGL driver. Capture then returns without posting
// anything.
CQV_MivoDeviceKnkForce* CQV_MivoKnkForcePrint2CutDialog::Knk() const
{
    return dynamic_cast<CQV_MivoDeviceKnkForce*>(m_pDevice);
}

// Null when there is no mark set or when the set is of a class without the four corner positions,
// so each use has to test it.
CQV_MivoRegMarkPositions* CQV_MivoKnkForcePrint2CutDialog::Positions() const
{
    return dynamic_cast<CQV_MivoRegMarkPositions*>(m_pMarks);
}

// Looked up afresh from the current page at each call. Mode 2 makes the reading visit all four
// corners and end with step 5; without a document or page the shorter run applies.
bool CQV_MivoKnkForcePrint2CutDialog::FixedPositions() const
{
    const CQV_MivoPage* page = m_pData ? m_pData->GetCurrentPage() : nullptr;
    return page && page->m_RegMarkMode == 2;
}

int CQV_MivoKnkForcePrint2CutDialog::Orientation() const
{
    return m_pData ? m_pData->m_Orientation : 1;
}

// The cutter's conversion takes internal units, 96 to the inch, so 2 inches go in as 192. Without
// a cutter the plain HPGL step count per inch stands in.
double CQV_MivoKnkForcePrint2CutDialog::DeviceX(double inches) const
{
    CQV_MivoCutter* cutter = CQV_MivoCutSettingsMaterialControls4::m_pCutter;
    return cutter ? cutter->InternalToDeviceX(inches * 96.0) : inches * kMivoHpglStepsPerInch;
}

double CQV_MivoKnkForcePrint2CutDialog::DeviceY(double inches) const
{
    CQV_MivoCutter* cutter = CQV_MivoCutSettingsMaterialControls4::m_pCutter;
    return cutter ? cutter->InternalToDeviceY(inches * 96.0) : inches * kMivoHpglStepsPerInch;
}

// Turns device coordinates into mark coordinates when reading is true, and back when it is false.
// For orientation 1 the formula is its own inverse, so the flag does not matter. Otherwise the two
// branches undo each other: with DeviceY(W) at 12000, the head at 3000, 2000 reads as 10000, 3000,
// and that converts back to 3000, 2000. Change one branch and the other must follow.
void CQV_MivoKnkForcePrint2CutDialog::ConvertMarkPoint(double x, double y, bool reading, double* u, double* v) const
{
    const double W = g_MivoCutOrientation.areaWidth, H = g_MivoCutOrientation.areaHeight;
    if (Orientation() == 1) {
        *u = DeviceX(H) - x;
        *v = DeviceY(W) - y;
    } else if (reading) {
        *u = DeviceY(W) - y;
        *v = x;
    } else {
        *u = y;
        *v = DeviceY(W) - x;
    }
}

bool CQV_MivoKnkForcePrint2CutDialog::OnInitControls()
{
    if (m_pMarks)
        m_pMarks->SetShow(true);
    Mivo_GetKartoHintFolder("knkforce", "PrintCut", &m_pathHints);
    AttachHintView();
    if (auto* p = Positions()) {
        // The order must match the slots: top left, top right, bottom left, bottom right, each x
        // before y.
        const double v[8] = {p->m_fTopLeftX,    p->m_fTopLeftY,    p->m_fTopRightX,    p->m_fTopRightY,
                             p->m_fBottomLeftX, p->m_fBottomLeftY, p->m_fBottomRightX, p->m_fBottomRightY};
        std::copy(v, v + 8, m_Designed);
    }
    if (m_pReading)
        std::copy(m_Designed, m_Designed + 8, m_pReading->designed);
    AttachControl(QV_FourCC("bNxt"), &m_buttonNext);
    AttachControl(QV_FourCC("bPrv"), &m_buttonPrevious);
    AttachControl(QV_FourCC("sCam"), &m_staticProgress);
    AttachControl(QV_FourCC("pbCm"), &m_progressBar);
    AttachControl(QV_FourCC("uCam"), &m_controlCamera);
    m_staticProgress.Show(false);
    m_progressBar.Show(false);
    // The arrows move the marker over the picture. The callback is a plain function with a user
    // pointer, so the dialog travels as that pointer and is cast back.
    m_pBladeMover->SetArrowCallback(
        [](int64_t direction, int64_t one, void* user) {
            auto* self = static_cast<CQV_MivoKnkForcePrint2CutDialog*>(user);
            self->m_controlCamera.MoveMarker(int(direction), double(one));
        },
        this);
    m_controlCamera.SetImage(nullptr);
    m_controlCamera.Redraw();
    // Comes last because it sets the buttons, the blade mover and the hint page, which have to be
    // attached by then.
    ShowStep(kStepIntro);
    return true;
}

bool CQV_MivoKnkForcePrint2CutDialog::SaveControls()
{
    return RebuildJobList();
}

// Begins the driver's job even when the job list could not be rebuilt; the refusal shows in the
// return value alone. The flag is set when the call is posted, not when it has run, so passing the
// intro a second time does not begin a second job.
bool CQV_MivoKnkForcePrint2CutDialog::BeginControl()
{
    const bool saved = SaveControls();
    if (!m_bJobOpen && m_pDevice) {
        auto* device = m_pDevice;
        m_bJobOpen = true;
        Worker()->Post(device, kKnkReadConnecting, [device](CQV_MivoProgress*) {
            device->BeginJob();
            return true;
        });
    }
    return saved;
}

// A coarse step and its camera step share a slot, so Refine corrects the very values StoreCoarse
// wrote. In the other orientation the same steps visit the corners in turned order: step 1 reads
// the top left for orientation 1 and the bottom left otherwise.
int CQV_MivoKnkForcePrint2CutDialog::CoarseSlot(int64_t step) const
{
    const bool vertical = Orientation() == 1;
    switch (step) {
    case 1:
    case 2: return vertical ? kKnkSlotTL : kKnkSlotBL;
    case 3:
    case 4: return vertical ? kKnkSlotTR : kKnkSlotTL;
    case 5: return vertical ? kKnkSlotBL : kKnkSlotBR;
    default: return vertical ? kKnkSlotBR : kKnkSlotTR;
    }
}

// Predicts, in mark coordinates, where the step's corner should be, from the designed positions
// and the corners already read. The caller converts the result before moving.
void CQV_MivoKnkForcePrint2CutDialog::ExpectedCorner(int64_t step, double* x, double* y) const
{
    const double* d = m_Designed;
    const double* m = m_Measured;
    const bool vertical = Orientation() == 1;
    const int slot = CoarseSlot(step);
    // After going back, the head returns to the corner as it was read and refined, not to the
    // prediction. Step 5 is worked out anew each time.
    if (step != 5 && m_bRead[slot]) {
        *x = m[2 * slot];
        *y = m[2 * slot + 1];
        return;
    }
    switch (step) {
    // Nothing is read yet, so the guess places the designed mark block against the far end of the
    // mat. For orientation 1, a mat of 12000 with the bottom right mark at 8500 and the top left
    // at 500 gives x = 12000 - 8500 + 500 = 4000.
    case 1: {
        double wm = 0, hm = 0;
        if (m_pData)
            m_pData->GetMatSizeInches(&wm, &hm);
        if (vertical) {
            *x = DeviceX(hm) - d[2 * kKnkSlotBR] + d[2 * kKnkSlotTL];
            *y = DeviceY(wm) - d[2 * kKnkSlotBR + 1] + d[2 * kKnkSlotTL + 1];
        } else {
            *x = DeviceX(wm) - (d[2 * kKnkSlotTR] - d[2 * kKnkSlotBL]);
            *y = d[2 * kKnkSlotBL + 1] - d[2 * kKnkSlotTL + 1];
        }
        return;
    }
    // Adds the designed distance to the first corner as measured, so a shifted sheet shifts the
    // guess too: designed 500 and 4500 with the first mark read at 530 gives 4530.
    case 3:
        if (vertical) {
            *x = d[2 * kKnkSlotTR] - d[2 * kKnkSlotTL] + m[2 * kKnkSlotTL];
            *y = m[2 * kKnkSlotTL + 1];
        } else {
            *x = m[2 * kKnkSlotBL];
            *y = m[2 * kKnkSlotBL + 1] - (d[2 * kKnkSlotBL + 1] - d[2 * kKnkSlotTL + 1]);
        }
        return;
    // The same carrying over along the other edge, applied to both coordinates.
    case 5:
        if (vertical) {
            *x = m[2 * kKnkSlotTL] + d[2 * kKnkSlotBL] - d[2 * kKnkSlotTL];
            *y = m[2 * kKnkSlotTL + 1] + d[2 * kKnkSlotBL + 1] - d[2 * kKnkSlotTL + 1];
        } else {
            *x = m[2 * kKnkSlotBL] + d[2 * kKnkSlotBR] - d[2 * kKnkSlotBL];
            *y = m[2 * kKnkSlotBL + 1] + d[2 * kKnkSlotBR + 1] - d[2 * kKnkSlotBL + 1];
        }
        return;
    default:
        if (vertical) {
            *x = m[2 * kKnkSlotTR];
            *y = m[2 * kKnkSlotTR + 1] - (d[2 * kKnkSlotTR + 1] - d[2 * kKnkSlotBL + 1]);
        } else {
            *x = d[2 * kKnkSlotTR] - d[2 * kKnkSlotBL] + m[2 * kKnkSlotTL];
            *y = m[2 * kKnkSlotTL + 1];
        }
        return;
    }
}

// Entering a step has effects beyond the display: coarse steps post a move and camera steps post a
// capture, and both set m_bWaiting. The step number is also the index into kPages, so the table
// keeps an entry for 6 although that step is turned into 5.
void CQV_MivoKnkForcePrint2CutDialog::ShowStep(int64_t step)
{
    static const char* const kPages[] = {"intro",     "regmarkTL",  "regmarkTL2", "regmarkTR", "regmarkTR2",
                                         "regmarkBL", "regmarkBL",  "regmarkBR",  "regmarkBR2"};
    if (step == 6)
        step = 5;
    m_nStep = std::clamp<int64_t>(step, kStepIntro, kStepLast);
    ShowHintPage(kPages[m_nStep]);
    switch (m_nStep) {
    case kStepIntro:
        m_buttonPrevious.Enable(false);
        m_buttonNext.Enable(true);
        m_buttonNext.SetTextId(kKnkReadNextText);
        m_pBladeMover->SetCenterMode(0);
        m_pBladeMover->SetEnabled(false);
        return;
    case 1:
    case 3:
    case 5:
    case 7: {
        if (m_nStep != 5) {
            m_controlCamera.SetImage(nullptr);
            m_controlCamera.Redraw();
        }
        m_buttonPrevious.Enable(true);
        m_buttonNext.Enable(true);
        m_buttonNext.SetTextId(kKnkReadNextText);
        m_pBladeMover->SetEnabled(true);
        m_pBladeMover->SetCenterMode(m_nStep == 7 ? 1 : 2);
        double x = 0, y = 0, u = 0, v = 0;
        ExpectedCorner(m_nStep, &x, &y);
        ConvertMarkPoint(x, y, false, &u, &v);
        // Step 5 has no camera step after it, so here the camera itself is put over the corner
        // instead of the head.
        if (m_nStep == 5)
            MovePointerTo(u, v);
        else
            MoveHeadTo(u, v);
        return;
    }
    default:
        // A camera step: the camera goes over the head's last position and takes a picture.
        m_buttonPrevious.Enable(true);
        m_buttonNext.Enable(true);
        m_buttonNext.SetTextId(m_nStep == 8 ? kKnkReadCutText : kKnkReadNextText);
        m_pBladeMover->SetCenterMode(3);
        Capture(true, m_nLastHead[0], m_nLastHead[1]);
        return;
    }
}

void CQV_MivoKnkForcePrint2CutDialog::MoveHeadTo(double x, double y)
{
    PostMove(x, y, false);
}

void CQV_MivoKnkForcePrint2CutDialog::MovePointerTo(double x, double y)
{
    PostMove(x, y, true);
}

void CQV_MivoKnkForcePrint2CutDialog::PostMove(double x, double y, bool camera)
{
    auto* device = m_pDevice;
    if (!device)
        return;
    // Cuts towards zero: 1234.9 becomes 1234 and -0.9 becomes 0.
    const int64_t hx = int64_t(std::trunc(x)), hy = int64_t(std::trunc(y));
    m_bWaiting = true;
    Worker()->Post(
        device, kKnkReadMovingHead,
        [device, hx, hy, camera](CQV_MivoProgress*) {
            // Clears an earlier error, which would otherwise be taken for a failure of this move.
            device->SetError(0);
            // The camera's move puts the camera, not the head, over the point.
            if (camera)
                device->MovePointerTo(hx, hy);
            else
                device->MoveHeadTo(hx, hy);
            return device->GetError() == 0;
        },
        ErrorAnswer());
}

void CQV_MivoKnkForcePrint2CutDialog::TakeCameraPicture()
{
    Capture(false, 0, 0);
}

// With moveFirst the camera is driven over hx, hy before the picture; without it the position
// arguments are ignored. Both buttons stay disabled until the answer arrives.
void CQV_MivoKnkForcePrint2CutDialog::Capture(bool moveFirst, int64_t hx, int64_t hy)
{
    CQV_MivoDeviceKnkForce* knk = Knk();
    if (!knk)
        return;
    ++m_nCaptures;
    // The picture is the worker's until the answer takes it.
    auto picture = std::make_shared<std::unique_ptr<CQV_Image>>();
    // Kept apart from the picture so that the answer can tell a camera that did not finish in time
    // from one that finished but whose picture could not be fetched.
    auto ready = std::make_shared<bool>(false);
    m_bWaiting = true;
    m_buttonNext.Enable(false);
    m_buttonPrevious.Enable(false);
    Worker()->Post(
        knk, kKnkReadTakingPicture,
        [knk, picture, ready, moveFirst, hx, hy](CQV_MivoProgress*) {
            knk->SetError(0);
            if (moveFirst) {
                knk->MovePointerTo(hx, hy);
                if (knk->GetError() != 0)
                    return false;
            }
            // Half a second of rest before the capture starts. A cancel during this wait ends the
            // job.
            if (!knk->SleepUnlessCancelled(500))
                return false;
            knk->StartCameraCapture();
            int64_t progress = 0;
            // Each poll is followed by half a second, so 10 polls would mean a limit of about 5
            // seconds. Progress is tested after the pause, so a camera that is already done still
            // costs one pause.
            for (int poll = 0; poll < kCameraPolls; ++poll) {
                progress = knk->GetCameraProgress();
                if (!knk->SleepUnlessCancelled(500))
                    return false;
                if (progress >= 100)
                    break;
            }
            *ready = progress >= 100;
            // Running out of polls is not a driver error: the job returns true and the answer
            // shows the no-picture text.
            if (!*ready)
                return true;
            // The camera needs a moment after it says done before the picture is served.
            Mivo_SleepMs(1000);
            picture->reset(knk->FetchCameraPicture());
            return true;
        },
        [this, alive = m_pAlive, picture, ready, knk](bool ok, bool cancelled) {
            // The dialog may be gone when the answer runs. The shared flag outlives it and has to
            // be tested before any member is touched.
            if (!*alive)
                return;
            m_bWaiting = false;
            m_buttonNext.Enable(true);
            m_buttonPrevious.Enable(true);
            if (cancelled)
                return;
            if (!ok) {
                ShowDeviceError();
                return;
            }
            if (!*ready) {
                m_controlCamera.SetImage(nullptr);
                m_controlCamera.Redraw();
                Mivo_MessageBoxId(this, kKnkReadErrorTitle, kKnkReadNoPicture);
                return;
            }
            if (!*picture) {
                const unsigned long why = knk->GetCameraErrorTextId();
                Mivo_MessageBoxId(this, kKnkReadErrorTitle, why ? why : kKnkReadNoPicture);
                return;
            }
            m_controlCamera.SetImage(picture->get());
            m_controlCamera.Redraw();
        });
}

// Overwrites the slot with the plain head position, which also drops an earlier refinement of that
// corner.
void CQV_MivoKnkForcePrint2CutDialog::StoreCoarse(int64_t hx, int64_t hy)
{
    double u = 0, v = 0;
    ConvertMarkPoint(double(hx), double(hy), true, &u, &v);
    const int slot = CoarseSlot(m_nStep);
    m_Measured[2 * slot] = u;
    m_Measured[2 * slot + 1] = v;
    m_bRead[slot] = true;
}

// Adds the marker's shift to the coarse corner, camera pixels times kUnitsPerPixel. Without a
// picture the coarse value stands.
void CQV_MivoKnkForcePrint2CutDialog::Refine()
{
    if (!m_controlCamera.HasPicture())
        return;
    double dx = 0, dy = 0;
    m_controlCamera.GetMarkerOffset(&dx, &dy);
    const int slot = CoarseSlot(m_nStep);
    m_Measured[2 * slot] += dx * kUnitsPerPixel;
    m_Measured[2 * slot + 1] += dy * kUnitsPerPixel;
}

// The mark set numbers its read positions clockwise from the top left, while the slots go row by
// row, so slot 3 goes to position 3 but slot 2 to position 4. The reading record is filled in only
// after the transform has been computed; a failure leaves it as it was.
bool CQV_MivoKnkForcePrint2CutDialog::HandOver(const double* m)
{
    CQV_MivoRegMarkPositions* positions = Positions();
    if (!positions || !m_pMarks) {
        Mivo_MessageBoxId(this, kKnkReadErrorTitle, kKnkReadNotComputed);
        return false;
    }
    positions->SetReadPosition2(m[2 * kKnkSlotTR], m[2 * kKnkSlotTR + 1]);
    positions->SetReadPosition1(m[2 * kKnkSlotTL], m[2 * kKnkSlotTL + 1]);
    positions->SetReadPosition3(m[2 * kKnkSlotBR], m[2 * kKnkSlotBR + 1]);
    positions->SetReadPosition4(m[2 * kKnkSlotBL], m[2 * kKnkSlotBL + 1]);
    if (!m_pMarks->ComputeTransform(m_pData)) {
        // The step stays: the user reads the marks again.
        Mivo_MessageBoxId(this, kKnkReadErrorTitle, kKnkReadNotComputed);
        return false;
    }
    if (m_pReading) {
        std::copy(m, m + 8, m_pReading->measured);
        m_pReading->bRead = true;
    }
    return true;
}

bool CQV_MivoKnkForcePrint2CutDialog::HandOverFixed()
{
    // Only corners read in this reading count.
    if (!(m_bRead[0] && m_bRead[1] && m_bRead[2] && m_bRead[3])) {
        Mivo_MessageBoxId(this, kKnkReadErrorTitle, kKnkReadNotComputed);
        return false;
    }
    return HandOver(m_Measured);
}

// Works on a copy of the readings, so a failed transform does not leave the completed corner or
// the offsets behind in m_Measured.
bool CQV_MivoKnkForcePrint2CutDialog::Finish()
{
    double m[8];
    std::copy(m_Measured, m_Measured + 8, m);
    int missing = -1, count = 0;
    for (int i = 0; i < 4; ++i) {
        if (m_bRead[i])
            ++count;
        else
            missing = i;
    }
    if (count < 3) {
        Mivo_MessageBoxId(this, kKnkReadErrorTitle, kKnkReadNotComputed);
        return false;
    }
    if (count == 3) {
        // The corner not read completes the parallelogram of the three read.
        const int opposite = 3 - missing;
        // The two corners next to the missing one. With the bottom left missing, top left 100,
        // 100, bottom right 880, 1100 and top right 900, 120 give 100 + 880 - 900 = 80 and 100 +
        // 1100 - 120 = 1080.
        const int a = missing == kKnkSlotTL || missing == kKnkSlotBR ? kKnkSlotTR : kKnkSlotTL;
        const int b = 3 - a;
        m[2 * missing] = m[2 * a] + m[2 * b] - m[2 * opposite];
        m[2 * missing + 1] = m[2 * a + 1] + m[2 * b + 1] - m[2 * opposite + 1];
    }
    if (Orientation() == 1) {
        // The coarse readings were the head's; the marks lie under the camera.
        const CQV_MivoCutterSettings* s = GetSettings();
        const double sx = s ? double(s->m_nLaserOffsetX - s->m_nSensorOffsetX) : 0.0;
        const double sy = s ? double(s->m_nLaserOffsetY - s->m_nSensorOffsetY) : 0.0;
        for (int i = 0; i < 4; ++i) {
            m[2 * i] += sx;
            m[2 * i + 1] += sy;
        }
    }
    return HandOver(m);
}

void CQV_MivoKnkForcePrint2CutDialog::OnHeadPosition(int64_t* pX, int64_t* pY)
{
    // The pointers are merely tested for null; the position comes from the device and is read on
    // the worker.
    if (!pX || !pY || m_nStep < 1 || m_bWaiting || m_bEnded || !m_pDevice)
        return;
    auto* device = m_pDevice;
    auto position = std::make_shared<std::pair<int64_t, int64_t>>(0, 0);
    m_bWaiting = true;
    Worker()->Post(
        device, kKnkReadMovingHead,
        [device, position](CQV_MivoProgress*) {
            *position = {device->m_nCurrentX, device->m_nCurrentY};
            return true;
        },
        [this, alive = m_pAlive, position](bool, bool cancelled) {
            if (!*alive)
                return;
            // Has to be cleared before the switch: ShowStep sets it again for the move or capture
            // it posts, and clearing it afterwards would let input in while that runs.
            m_bWaiting = false;
            if (cancelled)
                return;
            const bool fixed = FixedPositions();
            const int32_t type = m_pMarks ? m_pMarks->GetType() : 0;
            // A camera step keeps the coarse position the camera was sent to.
            if (m_nStep != 2 && m_nStep != 4 && m_nStep != 8) {
                m_nLastHead[0] = position->first;
                m_nLastHead[1] = position->second;
            }
            switch (m_nStep) {
            case 1:
            case 3:
                StoreCoarse(m_nLastHead[0], m_nLastHead[1]);
                ShowStep(m_nStep + 1);
                break;
            case 2:
                Refine();
                if (fixed || type == 1)
                    ShowStep(3);
                else if (type == 2)
                    ShowStep(5);
                break;
            case 4:
                Refine();
                ShowStep(7);
                break;
            case 5:
                // For fixed positions this is the last corner, read after step 8, so the reading
                // ends here. Otherwise step 5 is a corner on the way to step 7.
                if (fixed) {
                    if (!SaveControls())
                        return;
                    StoreCoarse(m_nLastHead[0], m_nLastHead[1]);
                    if (HandOverFixed())
                        EndReading(QV_FourCC("ok  "));
                } else {
                    StoreCoarse(m_nLastHead[0], m_nLastHead[1]);
                    ShowStep(7);
                }
                break;
            case 7:
                StoreCoarse(m_nLastHead[0], m_nLastHead[1]);
                ShowStep(8);
                break;
            case 8:
                if (fixed) {
                    Refine();
                    ShowStep(5);
                } else {
                    // Rebuilding the job list comes first: when it is refused, the corner has not
                    // been shifted yet and the next try starts from the same reading.
                    if (!SaveControls())
                        return;
                    Refine();
                    if (Finish())
                        EndReading(QV_FourCC("ok  "));
                }
                break;
            default: break;
            }
        });
}

// Leaving the intro needs an open device, so the step change waits for the worker's answer; from
// other steps it happens at once. A failed or cancelled opening leaves the intro standing.
void CQV_MivoKnkForcePrint2CutDialog::StepBy(int64_t delta)
{
    auto apply = [this, delta] {
        int64_t step = m_nStep + delta;
        step = delta > 0 ? std::min<int64_t>(step, 7) : std::max<int64_t>(step, kStepIntro);
        ShowStep(step);
    };
    if (m_nStep != kStepIntro || !m_pDevice) {
        apply();
        return;
    }
    auto* device = m_pDevice;
    CQV_MivoData* document = m_pData;
    m_bWaiting = true;
    Worker()->Post(
        device, kKnkReadConnecting,
        [device, document](CQV_MivoProgress* p) {
            device->SetError(0);
            // A device that is already open is not opened again when the user comes back to the
            // intro.
            return device->m_bOpened || device->OpenForControl(document, p);
        },
        [this, alive = m_pAlive, apply](bool ok, bool cancelled) {
            if (!*alive)
                return;
            m_bWaiting = false;
            if (cancelled)
                return;
            if (!ok) {
                ShowDeviceError();
                return;
            }
            // Goes before the step change so that the driver's job is posted ahead of the first
            // head move.
            BeginControl();
            apply();
        });
}

// Past the intro the step is not changed here: the blade mover is told to report, and
// OnHeadPosition decides where to go.
void CQV_MivoKnkForcePrint2CutDialog::OnNext()
{
    if (m_bWaiting || m_bEnded)
        return;
    if (m_nStep == kStepIntro) {
        StepBy(+1);
        return;
    }
    m_pBladeMover->NotifyMove();
}

void CQV_MivoKnkForcePrint2CutDialog::OnPrevious()
{
    if (m_bWaiting || m_bEnded)
        return;
    switch (m_nStep) {
    case 2: ShowStep(1); break;
    case 3: ShowStep(2); break;
    case 4: ShowStep(3); break;
    // Steps 5 and 6 are passed over, so going back from the last corner leads to the second
    // corner's camera step.
    case 7: ShowStep(4); break;
    case 8: ShowStep(7); break;
    default: StepBy(-1); break;
    }
}

// Whichever code comes first wins; m_bEnded turns later calls away. Codes other than 'ok  ' also
// end the driver's job.
void CQV_MivoKnkForcePrint2CutDialog::EndReading(int64_t code)
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    if (code == QV_FourCC("ok  ")) {
        // The job stays open for the cut that follows.
        EndDialog(code);
        return;
    }
    // Copied because the closing call runs later on the worker, when the member is already false.
    // EndJob is sent only for a job that was begun, CloseJob in either case.
    const bool jobOpen = m_bJobOpen;
    m_bJobOpen = false;
    EndDriverThenDialog(code, kKnkReadMovingHead, [jobOpen](CQV_MivoDeviceHpgl* device) {
        if (jobOpen)
            device->EndJob(1);
        device->CloseJob();
    });
}

// Confirming the dialog acts as Next and does not close it; the modal run ends through EndReading.
bool CQV_MivoKnkForcePrint2CutDialog::EndOk()
{
    OnNext();
    return true;
}

// Hides the marks that OnInitControls showed; a successful reading leaves them visible.
void CQV_MivoKnkForcePrint2CutDialog::EndCancel()
{
    if (m_pMarks)
        m_pMarks->SetShow(false);
    EndReading(QV_FourCC("not!"));
}

int CQV_MivoKnkForcePrint2CutDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    if (IsEnded() || m_bEnded)
        return 1;
    switch (command) {
    case QV_FourCC("bNxt"): OnNext(); return 1;
    case QV_FourCC("bPrv"): OnPrevious(); return 1;
    case QV_FourCC("bPrn"): PrintCurrentPage(); return 1;
    // The result of SaveControls is not looked at, so an empty job list does not keep the user
    // from leaving with this code.
    case QV_FourCC("bCal"):
        SaveControls();
        EndReading(QV_FourCC("bCal"));
        return 1;
    case QV_FourCC("not!"): EndCancel(); return 1;
    default: return CQV_MivoHpglControllerDialogBase::OnCommand(command, pResult);
    }
}

CQV_MivoKnkForcePrint2CutDialog* Mivo_NewKnkForcePrint2CutDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData,
                                                                 CUT_JOB_LIST* pJobs, CQV_MivoDeviceHpgl* pDevice,
                                                                 PRINT2CUT_PASS_STATE* pReading)
{
    // Gives null for a null device or another driver, so the caller has to test the result.
    if (!dynamic_cast<CQV_MivoDeviceKnkForce*>(pDevice))
        return nullptr;
    QV_RegisterKnkForceWindows();
    return new CQV_MivoKnkForcePrint2CutDialog(pWorkspace, pData, pJobs, pDevice, pReading);
}
