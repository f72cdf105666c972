/*
 * Draws jog pads and turns clicks and arrow keys into head moves on a cutter. A press records the
 * button, redraws and posts a driver call to a device worker; the result callback then reports a
 * position or an error. The picture pad class holds the shared work: hit testing, composing,
 * posting and reporting. Its subclasses choose the driver call and decide whether a release must
 * stop the head. Results can arrive after a pad is destroyed, so their callbacks test a shared
 * alive flag before touching it.
 */
#include "app/ui/cutter/CQV_MivoControlBladeMover.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto2.h"
#include "app/cutting/drivers/CQV_MivoDeviceHpgl.h"
#include "app/cutting/drivers/CQV_MivoDeviceSilhouette.h"
#include "app/ui/cutter/CQV_MivoJogDeviceWorker.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_Resources.h"

namespace {

// What the progress window says while a pad call runs long.
constexpr unsigned long kJogPadMovingHeadText = 3278;
constexpr unsigned long kJogPadCutterTitleText = 3282;
// The driver's error when the cutter does not say where the head is.
constexpr int64_t kJogPadNoPositionError = 5;
// A Silhouette-family move or stop that did not reach the cutter.
constexpr unsigned long kJogPadNotMovedTitle = 28260;
constexpr unsigned long kJogPadPortClosedText = 28261;
constexpr unsigned long kJogPadConnectionLostText = 28262;
constexpr unsigned long kJogPadStopNotSentText = 28263;
constexpr unsigned long kJogPadStillMovingTitle = 28264;

void JogPadSetSourceColour(cairo_t* cr, uint32_t abgr)
{
    // Red sits in the lowest byte and alpha in the highest: 0xFF000000 gives 0, 0, 0 and alpha
    // 1.0, which is opaque black.
    cairo_set_source_rgba(cr, (abgr & 0xFF) / 255.0, ((abgr >> 8) & 0xFF) / 255.0, ((abgr >> 16) & 0xFF) / 255.0,
                          ((abgr >> 24) & 0xFF) / 255.0);
}

// Returns a new surface that the caller must destroy, or null when the file cannot be read as a
// PNG.
cairo_surface_t* JogPadScaledPicture(const std::string& path, int64_t width, int64_t height)
{
    cairo_surface_t* file = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports failure through the status of a surface that is never null, and that error
    // surface is destroyed like any other.
    if (cairo_surface_status(file) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(file);
        return nullptr;
    }
    // A picture without an alpha channel never registers a hit: it is kept as it is.
    const bool alpha = cairo_image_surface_get_format(file) == CAIRO_FORMAT_ARGB32;
    cairo_surface_t* scaled =
        cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, int(width), int(height));
    cairo_t* cr = cairo_create(scaled);
    const int fw = cairo_image_surface_get_width(file), fh = cairo_image_surface_get_height(file);
    // Guards the division. A 400 pixel wide file drawn at 200 gets a factor of 0.5; width and
    // height scale apart, so the proportions may change.
    if (fw > 0 && fh > 0)
        cairo_scale(cr, double(width) / fw, double(height) / fh);
    cairo_set_source_surface(cr, file, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(file);
    // Hit testing reads the pixels straight from memory, so pending drawing has to be written out
    // first.
    cairo_surface_flush(scaled);
    return scaled;
}

// Entry i names the file of m_Pictures[i], so the order must follow the kPic constants. With the
// prefix "dovrelpad", "_up" becomes "dovrelpad_up.png".
const char* const kJogPadPictureSuffix[] = {"", "_cut", "_cuton", "_ok", "_okon", "_up", "_down", "_left", "_right"};

bool JogPadIsArrowKey(uint16_t c)
{
    return c == kQV_KeyUpArrow || c == kQV_KeyDownArrow || c == kQV_KeyLeftArrow || c == kQV_KeyRightArrow;
}

int64_t JogPadArrowButton(uint16_t c)
{
    switch (c) {
    case kQV_KeyUpArrow:
        return CQV_MivoControlBladeMover::kUp;
    case kQV_KeyDownArrow:
        return CQV_MivoControlBladeMover::kDown;
    case kQV_KeyLeftArrow:
        return CQV_MivoControlBladeMover::kLeft;
    case kQV_KeyRightArrow:
        return CQV_MivoControlBladeMover::kRight;
    default:
        return CQV_MivoControlBladeMover::kNone;
    }
}

// The pad's arrows in the HPGL axes: left is +Y (JogUp), right -Y, up +X, down -X.
bool JogPadHpglStep(CQV_MivoDevice* pDevice, int64_t button, int64_t step)
{
    auto* hpgl = dynamic_cast<CQV_MivoDeviceHpgl*>(pDevice);
    // False makes a posted call count as failed. The jog calls' own failures show only in the
    // driver's error, which PostDeviceCall checks afterwards.
    if (!hpgl)
        return false;
    if (button == CQV_MivoControlBladeMover::kLeft)
        hpgl->JogUp(step);
    else if (button == CQV_MivoControlBladeMover::kUp)
        hpgl->JogRight(step);
    else if (button == CQV_MivoControlBladeMover::kRight)
        hpgl->JogDown(step);
    else
        hpgl->JogLeft(step);
    return true;
}

} // namespace

// ---- base ----

CQV_MivoControlBladeMover::CQV_MivoControlBladeMover()
{
    // Layouts that hold a pad view are loaded before the pad is attached.
    QV_RegisterJogPadView();
}

CQV_MivoControlBladeMover::~CQV_MivoControlBladeMover()
{
    if (m_pSurface)
        cairo_surface_destroy(m_pSurface);
}

bool CQV_MivoControlBladeMover::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachJogPadView(this, view);
}

bool CQV_MivoControlBladeMover::OnCreate(uint64_t, int64_t, int64_t)
{
    QV_RECT rect{};
    GetClientRect(&rect);
    m_nSurfaceWidth = m_nPadWidth = rect.right - rect.left;
    m_nSurfaceHeight = m_nPadHeight = rect.bottom - rect.top;
    // A second creation replaces the surface of the first, which would otherwise leak.
    if (m_pSurface)
        cairo_surface_destroy(m_pSurface);
    // At least one pixel each way, so that a view with no size yet still gets a usable surface.
    m_pSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(std::max<int64_t>(m_nSurfaceWidth, 1)),
                                            int(std::max<int64_t>(m_nSurfaceHeight, 1)));
    cairo_t* cr = cairo_create(m_pSurface);
    JogPadSetSourceColour(cr, kWhite);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Setup comes last because a subclass may replace the pad size taken from the view above.
    Setup();
    return true;
}

void CQV_MivoControlBladeMover::Draw()
{
    // The context is set only while DrawInContext runs; a call at another time draws nothing.
    if (!m_pContext || !m_pSurface)
        return;
    cairo_set_source_surface(m_pContext, m_pSurface, 0, 0);
    cairo_paint(m_pContext);
}

// The view's coordinates already run from the top left: nothing to flip.
void CQV_MivoControlBladeMover::DrawInContext(cairo_t* pContext)
{
    // The context is borrowed for this one draw. It is cleared at the end so that no later Draw
    // uses a dead pointer.
    m_pContext = pContext;
    cairo_save(pContext);
    Draw();
    cairo_restore(pContext);
    m_pContext = nullptr;
}

void CQV_MivoControlBladeMover::SetEnabled(bool enabled)
{
    // Three places hold the state: the flag that the pads' handlers test, the control, and the
    // native view.
    m_bPadEnabled = enabled;
    Enable(enabled);
    QV_SetJogPadViewEnabled(GetNativeView(), enabled);
}

// ---- pads with pictures ----

CQV_MivoControlBladeMoverPictures::CQV_MivoControlBladeMoverPictures(CQV_Dialog* pOwner, CQV_MivoDevice* pDevice,
                                                                     int64_t side, const char* pPrefix)
    : m_pDevice(pDevice), m_pOwner(pOwner), m_nSide(side), m_pPrefix(pPrefix)
{
}

// The alive flag falls before anything is freed. A worker set from outside can outlive the pad,
// and its late results then see that the pad is gone.
CQV_MivoControlBladeMoverPictures::~CQV_MivoControlBladeMoverPictures()
{
    *m_pAlive = false;
    // The worker goes first: no call of it may outlive the pictures.
    m_pOwnWorker.reset();
    for (cairo_surface_t*& picture : m_Pictures)
        if (picture)
            cairo_surface_destroy(picture);
    if (m_pBitmap)
        cairo_surface_destroy(m_pBitmap);
}

bool CQV_MivoControlBladeMoverPictures::Setup()
{
    SetSize(m_nSide, m_nSide);
    QV_SetJogPadViewSide(GetNativeView(), m_nSide);
    // The side given at construction overrides the size read from the view, and the pad starts
    // with nothing pressed and a plain centre.
    m_nPadWidth = m_nPadHeight = m_nSide;
    m_nPressed = m_nLastPressed = kNone;
    m_nCenterMode = 0;
    if (m_pBitmap)
        cairo_surface_destroy(m_pBitmap);
    m_pBitmap = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(m_nSide), int(m_nSide));
    FillBitmap();
    LoadPictures();
    DrawPicture(kPicPad);
    return true;
}

void CQV_MivoControlBladeMoverPictures::LoadPictures()
{
    QV_RECT rect{};
    GetClientRect(&rect);
    // A view without a usable size falls back to the pad's side, so the pictures are not scaled to
    // nothing.
    int64_t width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        width = height = m_nSide;
    CQV_Path folder;
    const bool haveFolder = QV_GetBundleResourcePath(&folder);
    for (int i = 0; i < kPicCount; ++i) {
        if (m_Pictures[i])
            cairo_surface_destroy(m_Pictures[i]);
        // Cleared before the load, so a missing folder leaves null and not a destroyed surface.
        // Drawing and hit testing both accept null.
        m_Pictures[i] = nullptr;
        if (haveFolder)
            m_Pictures[i] = JogPadScaledPicture(
                folder.GetPathString() + "/" + m_pPrefix + kJogPadPictureSuffix[i] + ".png", width, height);
    }
}

// Tells whether a point lies on a visible pixel of a picture. View coordinates are used as pixel
// coordinates, so it relies on the pictures being scaled to the view.
bool CQV_MivoControlBladeMoverPictures::IsOnPicture(int picture, int64_t x, int64_t y) const
{
    cairo_surface_t* s = m_Pictures[picture];
    if (!s || cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32)
        return false;
    // Without this bounds test a point outside the picture would read beyond its pixels.
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(s) || y >= cairo_image_surface_get_height(s))
        return false;
    // Rows are found by the stride, since cairo may pad a row beyond width times four bytes.
    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
    // ARGB32 keeps alpha in the top byte of the pixel word. Any value but zero counts, so the
    // faint rim of a smoothed edge is still a hit.
    return (pixel >> 24) != 0;
}

// The pressed-state pictures serve as hit masks, so a button whose picture did not load cannot be
// clicked. The centre is tested first and wins where pictures overlap, and its mask is the same in
// every centre mode.
int64_t CQV_MivoControlBladeMoverPictures::HitTest(int64_t x, int64_t y) const
{
    if (IsOnPicture(kPicOkOn, x, y))
        return kCentre;
    if (IsOnPicture(kPicLeft, x, y))
        return kLeft;
    if (IsOnPicture(kPicUp, x, y))
        return kUp;
    if (IsOnPicture(kPicRight, x, y))
        return kRight;
    if (IsOnPicture(kPicDown, x, y))
        return kDown;
    return kNone;
}

void CQV_MivoControlBladeMoverPictures::FillBitmap()
{
    if (!m_pBitmap)
        return;
    cairo_t* cr = cairo_create(m_pBitmap);
    // SOURCE overwrites what was there, where the default operator would blend the colour over the
    // old picture.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    JogPadSetSourceColour(cr, kBackground);
    cairo_paint(cr);
    cairo_destroy(cr);
}

void CQV_MivoControlBladeMoverPictures::DrawPicture(int picture)
{
    // A picture that did not load is skipped, and what lies below stays visible.
    if (!m_pBitmap || !m_Pictures[picture])
        return;
    cairo_t* cr = cairo_create(m_pBitmap);
    cairo_set_source_surface(cr, m_Pictures[picture], 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
}

void CQV_MivoControlBladeMoverPictures::ComposeBitmap()
{
    // From the background up: an arrow let go leaves no trace where the pad's own
    // picture is transparent.
    FillBitmap();
    // Modes other than 1 and 2 show the plain pad, including mode 3 of the HPGL pad.
    DrawPicture(m_nCenterMode == 1 ? kPicCut : m_nCenterMode == 2 ? kPicOk : kPicPad);
    switch (m_nPressed) {
    case kUp:
        DrawPicture(kPicUp);
        break;
    case kDown:
        DrawPicture(kPicDown);
        break;
    case kRight:
        DrawPicture(kPicRight);
        break;
    case kLeft:
        DrawPicture(kPicLeft);
        break;
    case kCentre:
        // Only modes 1 and 2 have a pressed centre picture; in another mode a pressed centre looks
        // unpressed.
        if (m_nCenterMode == 1)
            DrawPicture(kPicCutOn);
        else if (m_nCenterMode == 2)
            DrawPicture(kPicOkOn);
        break;
    default:
        break;
    }
}

void CQV_MivoControlBladeMoverPictures::Draw()
{
    // The image is rebuilt from the pressed button and centre mode at each draw, so a state change
    // needs only a redraw.
    ComposeBitmap();
    if (m_pContext && m_pBitmap) {
        cairo_set_source_surface(m_pContext, m_pBitmap, 0, 0);
        cairo_paint(m_pContext);
    }
}

void CQV_MivoControlBladeMoverPictures::SetEnabled(bool enabled)
{
    CQV_MivoControlBladeMover::SetEnabled(enabled);
    Redraw();
}

// Mode 0 gives a centre that does nothing, 1 the cut picture and 2 the ok picture. The HPGL pad
// also knows 3, where arrows go to a callback and not to the cutter.
void CQV_MivoControlBladeMoverPictures::SetCenterMode(int64_t mode)
{
    if (mode == m_nCenterMode)
        return;
    m_nCenterMode = mode;
    Refresh();
}

// Receives the position when the user confirms it by the centre or a key; the moved callback below
// hears of the head after a move.
void CQV_MivoControlBladeMoverPictures::SetPositionCallback(QV_JogPositionCallback function, void* pUser)
{
    m_pfnPosition = function;
    m_pPositionUser = pUser;
}

void CQV_MivoControlBladeMoverPictures::SetMovedCallback(QV_JogPositionCallback function, void* pUser)
{
    m_pfnMoved = function;
    m_pMovedUser = pUser;
}

void CQV_MivoControlBladeMoverPictures::SetErrorCallback(QV_JogErrorCallback function, void* pUser)
{
    m_pfnError = function;
    m_pErrorUser = pUser;
}

void CQV_MivoControlBladeMoverPictures::SetDeviceWorker(CQV_MivoJogDeviceWorker* pWorker)
{
    // Borrowed: the pad does not delete it. While it is set, it is used in place of the pad's own
    // worker.
    m_pWorker = pWorker;
}

CQV_MivoJogDeviceWorker* CQV_MivoControlBladeMoverPictures::GetDeviceWorker()
{
    if (m_pWorker)
        return m_pWorker;
    // The pad's own worker is made on first need, so a pad that is given one from outside before
    // its first call never creates it.
    if (!m_pOwnWorker) {
        m_pOwnWorker = std::make_unique<CQV_MivoJogDeviceWorker>(m_pOwner);
        // A cancelled call leaves no move running.
        m_pOwnWorker->SetCancelHook([](CQV_MivoDevice* pDevice) {
            // The progress is taken off the driver before the stop is sent. Drivers of other types
            // get no stop from this hook.
            if (auto* karto = dynamic_cast<CQV_MivoDeviceDovrelKarto*>(pDevice)) {
                karto->SetProgress(nullptr);
                karto->StopMove();
            } else if (auto* silhouette = dynamic_cast<CQV_MivoDeviceSilhouette*>(pDevice)) {
                silhouette->SetProgress(nullptr);
                silhouette->JogStop();
            }
        });
    }
    return m_pOwnWorker.get();
}

// Runs a driver call on the worker and brings its outcome back. Exactly one of done, failed or
// ReportError follows a finished call; a cancelled call or a destroyed pad gets none of them. The
// driver pointer is copied here, so the driver must outlive the calls queued for it.
void CQV_MivoControlBladeMoverPictures::PostDeviceCall(unsigned long taskTextId,
                                                        std::function<bool(CQV_MivoDevice*)> call,
                                                        std::function<void()> done,
                                                        std::function<void(int64_t)> failed)
{
    // With no driver nothing is queued, and neither done nor failed runs.
    if (!m_pDevice)
        return;
    CQV_MivoDevice* device = m_pDevice;
    // The result callback holds its own share of the flag, so the flag can still be read after the
    // pad is destroyed.
    std::shared_ptr<bool> alive = m_pAlive;
    GetDeviceWorker()->Post(
        device, taskTextId ? taskTextId : kJogPadMovingHeadText,
        [device, call = std::move(call)](CQV_MivoProgress*) {
            // An error left from an earlier call would make this one look failed, because the
            // result depends on the error too.
            device->SetError(0);
            // A call that returns true but leaves an error set still counts as failed; this is how
            // the void jog calls report trouble.
            return call(device) && device->GetError() == 0;
        },
        [this, alive, device, done = std::move(done), failed = std::move(failed)](bool ok, bool cancelled) {
            if (!*alive || cancelled)
                return;
            // A failed handler takes the place of ReportError, so a caller that passes one must
            // also clear the pressed button itself.
            if (!ok && failed)
                failed(device->GetError());
            else if (!ok)
                ReportError(device->GetError());
            else if (done)
                done();
        });
}

void CQV_MivoControlBladeMoverPictures::ReportPosition(int64_t x, int64_t y)
{
    // The callback gets the addresses of this call's own parameters, so it must not keep them
    // after it returns.
    if (m_pfnPosition)
        m_pfnPosition(&x, &y, m_pPositionUser);
}

void CQV_MivoControlBladeMoverPictures::ReportMoved(int64_t x, int64_t y)
{
    if (m_pfnMoved)
        m_pfnMoved(&x, &y, m_pMovedUser);
}

void CQV_MivoControlBladeMoverPictures::ReportHeadMoved()
{
    if (!m_pfnMoved || !m_pDevice)
        return;
    // The drivers of the stepping pads track the head: no question to the cutter.
    int64_t x = m_pDevice->m_nHeadX, y = m_pDevice->m_nHeadY;
    // For this driver the job position replaces the tracked fields. When it cannot be had, nothing
    // is reported, so that stale numbers are not passed off as new.
    if (auto* karto = dynamic_cast<CQV_MivoDeviceDovrelKarto2*>(m_pDevice))
        if (!karto->GetJobPosition(&x, &y))
            return;
    ReportMoved(x, y);
}

void CQV_MivoControlBladeMoverPictures::ReportDriverHead()
{
    // Answers only when the centre has a job to do, and uses the position the driver already holds
    // without queueing a call.
    if (m_nCenterMode != 0 && m_pDevice)
        ReportPosition(m_pDevice->m_nHeadX, m_pDevice->m_nHeadY);
}

// Shared by pads whose arrows move one step at a time: the release has no move to stop and only
// clears the picture. True is returned only by a disabled pad, whose keys go no further.
bool CQV_MivoControlBladeMoverPictures::ReleaseStepKey()
{
    if (!m_bPadEnabled)
        return true;
    // A range test: the four arrow constants must stay next to each other, with kNone and kCentre
    // outside them.
    if (m_nPressed >= kUp && m_nPressed <= kLeft) {
        m_nPressed = kNone;
        Refresh();
    }
    return false;
}

void CQV_MivoControlBladeMoverPictures::ReportError(int64_t error)
{
    // The move stopped: the pad shows nothing pressed.
    m_nPressed = kNone;
    Redraw();
    // An installed callback replaces the message box, so the user is not told twice.
    if (m_pfnError) {
        m_pfnError(error, m_pErrorUser);
        return;
    }
    // A call can fail without setting an error; 0 is then shown as a write error. An error with no
    // text shows no box.
    const unsigned long textId = CQV_MivoWorkspaceHost::CutterErrorTextId(error ? error : MIVO_DEVICE_ERR_WRITE);
    if (textId)
        Mivo_MessageBoxId(m_pOwner, kJogPadCutterTitleText, textId);
}

// Picks a step index, not a distance: Command with Shift 0, Command 1, no key 2, Shift 3, and
// Option 4 where the pad allows it. The tests run in that priority, so Shift with Option gives 3
// and Command with Option gives 1.
int64_t CQV_MivoControlBladeMoverPictures::StepIndex(uint64_t flags, bool optionStep)
{
    const bool command = (flags & kQV_ModCommand) != 0, shift = (flags & kQV_ModShift) != 0;
    if (command)
        return shift ? 0 : 1;
    if (shift)
        return 3;
    if (optionStep && (flags & kQV_ModOption))
        return 4;
    return 2;
}

// ---- HPGL ----

CQV_MivoControlBladeMoverHpgl::CQV_MivoControlBladeMoverHpgl(CQV_Dialog* pOwner, CQV_MivoDeviceHpgl* pDevice,
                                                             int64_t side)
    : CQV_MivoControlBladeMoverPictures(pOwner, pDevice, side, "blackcatpad")
{
}

CQV_MivoDeviceHpgl* CQV_MivoControlBladeMoverHpgl::Hpgl() const
{
    return dynamic_cast<CQV_MivoDeviceHpgl*>(m_pDevice);
}

void CQV_MivoControlBladeMoverHpgl::SetArrowCallback(QV_JogArrowCallback function, void* pUser)
{
    m_pfnArrow = function;
    m_pArrowUser = pUser;
}

// The pad's arrows in the HPGL axes: left is +Y (JogUp), right -Y, up +X, down -X.
void CQV_MivoControlBladeMoverHpgl::Arrow(int64_t button, int64_t step)
{
    m_nPressed = button;
    m_nLastPressed = m_nPressed;
    Refresh();
    // In this mode the cutter is not touched. The callback gets 1 for left, 2 for up, 3 for right
    // and 4 for down, and its second argument is 1 whatever step was asked for.
    if (m_nCenterMode == 3) {
        const int64_t direction = button == kLeft ? 1 : button == kUp ? 2 : button == kRight ? 3 : 4;
        if (m_pfnArrow)
            m_pfnArrow(direction, 1, m_pArrowUser);
        return;
    }
    // The step and button are copied into the call, since the pad may already show another press
    // when the worker reaches it.
    PostDeviceCall(
        0, [button, step](CQV_MivoDevice* d) { return JogPadHpglStep(d, button, step); },
        [this] { ReportHeadMoved(); });
}

void CQV_MivoControlBladeMoverHpgl::OnMouseDown(int64_t x, int64_t y)
{
    const int64_t hit = HitTest(x, y);
    if (hit == kCentre) {
        // The centre answers only in the two modes that have a picture for it; it reports the
        // tracked head position and sends no move.
        if (m_nCenterMode == 1 || m_nCenterMode == 2) {
            m_nPressed = kCentre;
            m_nLastPressed = m_nPressed;
            Refresh();
            if (m_pDevice)
                ReportPosition(m_pDevice->m_nHeadX, m_pDevice->m_nHeadY);
        }
        return;
    }
    if (hit != kNone)
        Arrow(hit, StepIndex(m_nModifiers, false));
}

void CQV_MivoControlBladeMoverHpgl::OnMouseUp(int64_t, int64_t, uint64_t)
{
    // Each press was one step of its own, so nothing has to be stopped here.
    m_nPressed = kNone;
    Refresh();
}

bool CQV_MivoControlBladeMoverHpgl::OnKeyDown(uint16_t character, uint64_t flags)
{
    // A disabled pad claims the key without acting on it, so it is not handled further.
    if (!m_bPadEnabled)
        return true;
    if (JogPadIsArrowKey(character)) {
        Arrow(JogPadArrowButton(character), StepIndex(flags, false));
        return true;
    }
    // Codes 13 and 3 confirm the head position as a click on the centre does, but in mode 3 as
    // well.
    if (character == 13 || character == 3) {
        NotifyMove();
        return true;
    }
    return false;
}

bool CQV_MivoControlBladeMoverHpgl::OnKeyUp(uint16_t, uint64_t)
{
    return ReleaseStepKey();
}

void CQV_MivoControlBladeMoverHpgl::NotifyMove()
{
    ReportDriverHead();
}

// ---- Silhouette ----

CQV_MivoControlBladeMoverSilhouette::CQV_MivoControlBladeMoverSilhouette(CQV_Dialog* pOwner,
                                                                         CQV_MivoDeviceSilhouette* pDevice,
                                                                         int64_t side)
    : CQV_MivoControlBladeMoverPictures(pOwner, pDevice, side, "blackcatpad")
{
}

// Starts a move that goes on until JogStop, so each start needs a release after it. No position is
// reported when it succeeds.
void CQV_MivoControlBladeMoverSilhouette::Start(int64_t button)
{
    m_nPressed = button;
    m_nLastPressed = m_nPressed;
    // Presses are numbered so that a stop can be matched with the start it belongs to, even if a
    // newer press has begun by the time its result arrives.
    const int64_t press = ++m_nPress;
    Redraw();
    PostDeviceCall(
        0,
        [button](CQV_MivoDevice* d) {
            auto* s = dynamic_cast<CQV_MivoDeviceSilhouette*>(d);
            if (!s)
                return false;
            return button == kLeft    ? s->JogLeft()
                   : button == kUp    ? s->JogUp()
                   : button == kRight ? s->JogRight()
                                      : s->JogDown();
        },
        {},
        [this, press](int64_t error) {
            // Remembered so that the stop for this same press does not raise a second message.
            m_nFailedPress = press;
            ReportJogFailure(error, false);
        });
}

void CQV_MivoControlBladeMoverSilhouette::ReportJogFailure(int64_t error, bool stopping)
{
    // ReportError clears the pressed button and calls the callback, so the rest is needed only for
    // the message boxes.
    if (m_pfnError) {
        ReportError(error);
        return;
    }
    // The move stopped: the pad shows nothing pressed.
    m_nPressed = kNone;
    Redraw();
    // A failed stop is told apart from a failed start, because the head may still be running. The
    // error code is not looked at here.
    if (stopping) {
        Mivo_MessageBoxId(m_pOwner, kJogPadStillMovingTitle, kJogPadStopNotSentText);
        return;
    }
    // A port that is not open gets its own text; every other error is shown as a lost connection.
    Mivo_MessageBoxId(m_pOwner, kJogPadNotMovedTitle,
                      error == MIVO_DEVICE_ERR_OPEN ? kJogPadPortClosedText : kJogPadConnectionLostText);
}

void CQV_MivoControlBladeMoverSilhouette::OnMouseDown(int64_t x, int64_t y)
{
    const int64_t hit = HitTest(x, y);
    if (hit == kCentre) {
        if (m_nCenterMode != 0) {
            m_nPressed = kCentre;
            m_nLastPressed = m_nPressed;
            Redraw();
            // The position is reported on the press, not on the release.
            NotifyMove();
        }
        return;
    }
    if (hit != kNone)
        Start(hit);
}

void CQV_MivoControlBladeMoverSilhouette::OnMouseUp(int64_t, int64_t, uint64_t)
{
    // A failed start that was already reported has cleared the press, and then no stop is sent.
    if (m_nPressed >= kUp && m_nPressed <= kLeft) {
        // Kept by value for the result. If press 4 failed to start and its stop fails too, the
        // numbers match and the stop stays quiet; a failed stop of press 5 is told.
        const int64_t press = m_nPress;
        PostDeviceCall(
            0,
            [](CQV_MivoDevice* d) {
                auto* s = dynamic_cast<CQV_MivoDeviceSilhouette*>(d);
                return s && s->JogStop();
            },
            {},
            [this, press](int64_t error) {
                // The press's own failure has been told; the head never moved.
                if (m_nFailedPress != press)
                    ReportJogFailure(error, true);
            });
    }
    // Cleared only after the test above, which needs the button to know that a move is running.
    m_nPressed = kNone;
    Redraw();
}

bool CQV_MivoControlBladeMoverSilhouette::OnKeyDown(uint16_t character, uint64_t)
{
    if (!m_bPadEnabled)
        return true;
    if (!JogPadIsArrowKey(character))
        return false;
    Start(JogPadArrowButton(character));
    return true;
}

bool CQV_MivoControlBladeMoverSilhouette::OnKeyUp(uint16_t character, uint64_t flags)
{
    if (!m_bPadEnabled)
        return true;
    // A key release takes the same path as a mouse release, which does not use the coordinates.
    // Any key that is let go stops the move, not just the arrow that began it.
    if (m_nPressed >= kUp && m_nPressed <= kLeft)
        OnMouseUp(0, 0, flags);
    (void)character;
    return false;
}

void CQV_MivoControlBladeMoverSilhouette::NotifyMove()
{
    ReportDriverHead();
}

// ---- first partner line ----

CQV_MivoControlBladeMoverDovrelKarto::CQV_MivoControlBladeMoverDovrelKarto(CQV_Dialog* pOwner,
                                                                           CQV_MivoDeviceDovrelKarto* pDevice,
                                                                           int64_t side)
    : CQV_MivoControlBladeMoverPictures(pOwner, pDevice, side, "dovrelpad")
{
}

CQV_MivoDeviceDovrelKarto* CQV_MivoControlBladeMoverDovrelKarto::Karto() const
{
    return dynamic_cast<CQV_MivoDeviceDovrelKarto*>(m_pDevice);
}

// The pad's up arrow is the cutter's "!MD;", its down arrow "!MU;".
void CQV_MivoControlBladeMoverDovrelKarto::Jog(int64_t button, bool fast)
{
    m_nPressed = button;
    m_nLastPressed = m_nPressed;
    Redraw();
    // The head runs on until StopJog, so there is no position to report yet. Failures go to
    // ReportError.
    PostDeviceCall(0, [button, fast](CQV_MivoDevice* d) {
        auto* k = dynamic_cast<CQV_MivoDeviceDovrelKarto*>(d);
        if (!k)
            return false;
        return button == kLeft ? k->JogLeft(fast)
               : button == kUp ? k->JogDown(fast)
               : button == kRight ? k->JogRight(fast)
                                  : k->JogUp(fast);
    });
}

void CQV_MivoControlBladeMoverDovrelKarto::OnMouseDown(int64_t x, int64_t y)
{
    if (!m_bPadEnabled)
        return;
    const int64_t hit = HitTest(x, y);
    if (hit == kCentre) {
        // The press only lights the centre; the position is asked for on release.
        if (m_nCenterMode != 0) {
            m_nPressed = kCentre;
            Redraw();
        }
    } else if (hit != kNone) {
        // Control or Shift picks the fast move. The keys are read at the moment of the click, as
        // the event brings no flags here.
        Jog(hit, IsControlKeyDown() || IsShiftKeyDown());
    }
    // The release clears the pressed button but not this one, which lets a double click find its
    // arrow.
    m_nLastPressed = m_nPressed;
}

void CQV_MivoControlBladeMoverDovrelKarto::OnDoubleClick(int64_t, int64_t)
{
    if (!m_bPadEnabled)
        return;
    // Repeats the last arrow as a fast move. It becomes the pressed button again, so the next
    // release stops it.
    if (m_nLastPressed >= kUp && m_nLastPressed <= kLeft)
        Jog(m_nLastPressed, true);
}

void CQV_MivoControlBladeMoverDovrelKarto::OnMouseUp(int64_t x, int64_t y, uint64_t)
{
    if (!m_bPadEnabled)
        return;
    if (m_nPressed >= kUp && m_nPressed <= kLeft) {
        StopJog();
    } else if (m_nPressed == kCentre && IsOnPicture(kPicOkOn, x, y)) {
        // The release must still be on the centre picture: moving off it before letting go gives
        // up the question.
        AskPosition();
    }
    m_nPressed = kNone;
    Redraw();
}

// The cutter is asked on the worker; only an answered query reports a position, an
// unanswered one is told in words (a cancel has said enough).
void CQV_MivoControlBladeMoverDovrelKarto::AskPosition(bool moved)
{
    if (!m_pDevice)
        return;
    // Shared by both callbacks: the worker fills the pair after this method has returned, and the
    // result callback reads it later.
    auto position = std::make_shared<std::pair<int64_t, int64_t>>(0, 0);
    std::shared_ptr<bool> alive = m_pAlive;
    // Posted directly and not through PostDeviceCall, because a missing answer needs an error of
    // its own here and a follow-up to a move must fail quietly.
    GetDeviceWorker()->Post(
        m_pDevice, kJogPadMovingHeadText,
        [device = m_pDevice, position](CQV_MivoProgress*) {
            auto* k = dynamic_cast<CQV_MivoDeviceDovrelKarto*>(device);
            if (k && k->GetCarriagePosition(&position->first, &position->second))
                return true;
            // An error the driver set itself says more and is kept; only 0 is replaced, or the
            // failure would be shown as a write error.
            if (k && k->GetError() == 0)
                k->SetError(kJogPadNoPositionError);
            return false;
        },
        [this, alive, position, moved](bool ok, bool cancelled) {
            if (!*alive)
                return;
            // The answer goes to the moved callback after a jog and to the position callback after
            // a confirmation. After a jog a failure is not told, as the user asked for nothing.
            if (ok && moved)
                ReportMoved(position->first, position->second);
            else if (ok)
                ReportPosition(position->first, position->second);
            else if (!cancelled && !moved)
                ReportError(m_pDevice->GetError());
        });
}

bool CQV_MivoControlBladeMoverDovrelKarto::OnKeyDown(uint16_t character, uint64_t flags)
{
    if (!m_bPadEnabled)
        return true;
    if (!JogPadIsArrowKey(character))
        return false;
    // Shift and Control both mean fast, the same as with the mouse.
    Jog(JogPadArrowButton(character), (flags & (kQV_ModShift | kQV_ModControl)) != 0);
    return true;
}

bool CQV_MivoControlBladeMoverDovrelKarto::OnKeyUp(uint16_t, uint64_t)
{
    if (!m_bPadEnabled)
        return true;
    // The stop is posted before the press is cleared. Any key that is released ends the move.
    if (m_nPressed >= kUp && m_nPressed <= kLeft) {
        StopJog();
        m_nPressed = kNone;
        Redraw();
    }
    return false;
}

void CQV_MivoControlBladeMoverDovrelKarto::StopJog()
{
    PostDeviceCall(
        0,
        [](CQV_MivoDevice* d) {
            auto* k = dynamic_cast<CQV_MivoDeviceDovrelKarto*>(d);
            return k && k->StopMove();
        },
        [this] {
            // The question costs a further call to the cutter, so it is asked only when someone
            // listens, and only after the stop has gone through.
            if (m_pfnMoved)
                AskPosition(true);
        });
}

void CQV_MivoControlBladeMoverDovrelKarto::NotifyMove()
{
    // Confirms by asking the cutter, unlike the pads that report the position their driver tracks.
    if (m_bPadEnabled && m_nCenterMode != 0)
        AskPosition();
}

// ---- second partner line ----

CQV_MivoControlBladeMoverDovrelKarto2::CQV_MivoControlBladeMoverDovrelKarto2(CQV_Dialog* pOwner,
                                                                             CQV_MivoDevice* pDevice,
                                                                             CQV_MivoData* pData, int64_t side)
    : CQV_MivoControlBladeMoverPictures(pOwner, pDevice, side, "dovrelpad"), m_pData(pData)
{
}

void CQV_MivoControlBladeMoverDovrelKarto2::Draw()
{
    FillBitmap();
    CQV_MivoControlBladeMoverPictures::Draw();
}

void CQV_MivoControlBladeMoverDovrelKarto2::UpdateSize()
{
    QV_RECT rect{};
    GetClientRect(&rect);
    const int64_t width = rect.right - rect.left, height = rect.bottom - rect.top;
    // The pictures are scaled to the view, so a new size means a new bitmap and a fresh load. A
    // view with no area keeps the old ones.
    if (width > 0 && height > 0 &&
        (!m_pBitmap || width != cairo_image_surface_get_width(m_pBitmap) ||
         height != cairo_image_surface_get_height(m_pBitmap))) {
        if (m_pBitmap)
            cairo_surface_destroy(m_pBitmap);
        m_pBitmap = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
        FillBitmap();
        LoadPictures();
        DrawPicture(kPicPad);
    }
    // The view is redrawn even when the size is unchanged.
    Invalidate();
}

// The pad's arrows in the HPGL axes, as on the HPGL pad.
void CQV_MivoControlBladeMoverDovrelKarto2::Step(int64_t button, int64_t step)
{
    m_nPressed = button;
    m_nLastPressed = m_nPressed;
    // A count above zero makes OnKeyDown skip opening the cutter.
    ++m_nPressCount;
    Refresh();
    PostDeviceCall(
        0, [button, step](CQV_MivoDevice* d) { return JogPadHpglStep(d, button, step); },
        [this] { ReportHeadMoved(); });
}

void CQV_MivoControlBladeMoverDovrelKarto2::OnMouseDownWithFlags(int64_t x, int64_t y, uint64_t flags)
{
    // OnMouseDown takes no flags, so the modifiers are left in the field from which it picks the
    // step.
    m_nModifiers = flags;
    OnMouseDown(x, y);
}

void CQV_MivoControlBladeMoverDovrelKarto2::OnMouseDown(int64_t x, int64_t y)
{
    if (!m_bPadEnabled)
        return;
    const int64_t hit = HitTest(x, y);
    if (hit == kCentre) {
        if (m_nCenterMode != 0) {
            m_nPressed = kCentre;
            m_nLastPressed = m_nPressed;
            Refresh();
            // Posted ahead of the position question. The call itself returns true, so only an
            // error left in the driver makes it fail.
            PostDeviceCall(0, [](CQV_MivoDevice* d) {
                d->SetLaserMode(false);
                return true;
            });
            NotifyMove();
        }
        return;
    }
    // This pad allows the Option step, index 4, which the HPGL pad does not.
    if (hit != kNone)
        Step(hit, StepIndex(m_nModifiers, true));
}

void CQV_MivoControlBladeMoverDovrelKarto2::OnMouseUp(int64_t, int64_t, uint64_t)
{
    m_nPressed = kNone;
    Refresh();
}

bool CQV_MivoControlBladeMoverDovrelKarto2::OpenDeviceForJog()
{
    // Stops at the first part that fails, so a job is begun only on an opened cutter. It is meant
    // for the worker, and a null progress is passed.
    return m_pDevice && m_pDevice->OpenForControl(m_pData, nullptr) && m_pDevice->BeginJob();
}

bool CQV_MivoControlBladeMoverDovrelKarto2::OnKeyDown(uint16_t character, uint64_t flags)
{
    if (!m_bPadEnabled)
        return true;
    const bool arrow = JogPadIsArrowKey(character);
    // Other keys are turned down before the cutter is opened, so that they cannot cause an
    // opening.
    if (!arrow && character != 13 && character != 3)
        return false;
    if (m_nPressCount == 0) {
        // The cutter is opened on the worker before the key's own work; when it does
        // not open the key does nothing, and the next key tries again.
        if (!m_pDevice)
            return false;
        // Carries the outcome of the opening to the step posted below. Neither can be known here,
        // because both run later on the worker.
        auto opened = std::make_shared<bool>(false);
        std::shared_ptr<bool> alive = m_pAlive;
        GetDeviceWorker()->Post(
            m_pDevice, kJogPadMovingHeadText, [this, opened](CQV_MivoProgress*) { return *opened = OpenDeviceForJog(); },
            [this, alive, opened](bool, bool cancelled) {
                // A successful opening needs no follow-up; the key's own work is already queued
                // behind it.
                if (!*alive || *opened)
                    return;
                m_nPressCount = 0;
                m_nPressed = kNone;
                Refresh();
                if (!cancelled)
                    ReportError(m_pDevice ? m_pDevice->GetError() : 0);
            });
        if (!arrow) {
            NotifyMove();
            return true;
        }
        const int64_t button = JogPadArrowButton(character), step = StepIndex(flags, true);
        m_nPressed = m_nLastPressed = button;
        // Counted before the outcome is known, so a second key pressed meanwhile does not queue
        // another opening. A failure sets it back to 0.
        ++m_nPressCount;
        Refresh();
        // Relies on the worker running its calls in the order posted, so that the flag is set by
        // now. If the cutter did not open, the step is skipped and returns true, since the opening
        // has reported its own failure.
        GetDeviceWorker()->Post(m_pDevice, kJogPadMovingHeadText, [device = m_pDevice, opened, button, step](CQV_MivoProgress*) {
            return !*opened || JogPadHpglStep(device, button, step);
        });
        return true;
    }
    if (arrow) {
        Step(JogPadArrowButton(character), StepIndex(flags, true));
        return true;
    }
    NotifyMove();
    return true;
}

bool CQV_MivoControlBladeMoverDovrelKarto2::OnKeyUp(uint16_t, uint64_t)
{
    return ReleaseStepKey();
}

void CQV_MivoControlBladeMoverDovrelKarto2::NotifyMove()
{
    if (!m_bPadEnabled || m_nCenterMode == 0 || !m_pDevice)
        return;
    // Filled on the worker and read in the result, both after this method has returned.
    auto position = std::make_shared<std::pair<int64_t, int64_t>>(0, 0);
    std::shared_ptr<bool> alive = m_pAlive;
    GetDeviceWorker()->Post(
        m_pDevice, kJogPadMovingHeadText,
        [device = m_pDevice, position](CQV_MivoProgress*) {
            // Only this driver is asked for its job position; for others the tracked head is
            // taken, which cannot fail.
            if (auto* k = dynamic_cast<CQV_MivoDeviceDovrelKarto2*>(device))
                return k->GetJobPosition(&position->first, &position->second);
            position->first = device->m_nHeadX;
            position->second = device->m_nHeadY;
            return true;
        },
        [this, alive, position](bool ok, bool) {
            // A position that could not be read is dropped without a message.
            if (*alive && ok)
                ReportPosition(position->first, position->second);
        });
}

void CQV_MivoControlBladeMoverDovrelKarto2::EndJogSession(bool close)
{
    // From 0 the next key opens the cutter again. Without close the job on the cutter is left as
    // it is.
    m_nPressCount = 0;
    if (close && m_pDevice)
        PostDeviceCall(0, [](CQV_MivoDevice* d) { return d->EndJob(0); });
}

// ---- Black Cat ----

CQV_MivoControlBladeMoverBlackCat::CQV_MivoControlBladeMoverBlackCat(CQV_Dialog* pOwner, CQV_MivoDeviceHpgl* pDevice,
                                                                     int64_t side)
    : CQV_MivoControlBladeMoverPictures(pOwner, pDevice, side, "blackcatpad")
{
}

// Unlike the shared setup, this loads no pictures, so composing gives plain background and no
// point of the pad can be hit.
bool CQV_MivoControlBladeMoverBlackCat::Setup()
{
    SetSize(m_nSide, m_nSide);
    m_nPadWidth = m_nPadHeight = m_nSide;
    m_nPressed = m_nLastPressed = kNone;
    m_nCenterMode = 0;
    if (m_pBitmap)
        cairo_surface_destroy(m_pBitmap);
    m_pBitmap = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(m_nSide), int(m_nSide));
    FillBitmap();
    return true;
}

// Composes without drawing into the view: the pad shows nothing.
void CQV_MivoControlBladeMoverBlackCat::Draw()
{
    ComposeBitmap();
}

void CQV_MivoControlBladeMoverBlackCat::OnMouseDown(int64_t x, int64_t y)
{
    // The mouse moves nothing on this pad; only the arrow keys do.
    spdlog::debug("blade mover: mouse down at {}, {}", x, y);
}

void CQV_MivoControlBladeMoverBlackCat::OnMouseUp(int64_t x, int64_t y, uint64_t)
{
    spdlog::debug("blade mover: mouse up at {}, {}", x, y);
}

bool CQV_MivoControlBladeMoverBlackCat::OnKeyDown(uint16_t character, uint64_t flags)
{
    if (!m_bPadEnabled)
        return true;
    if (!JogPadIsArrowKey(character))
        return false;
    const int64_t button = JogPadArrowButton(character);
    // Control gives step 1, Shift 3 and no key 2. Control is tested first, so both together give
    // 1.
    const int64_t step = (flags & kQV_ModControl) ? 1 : (flags & kQV_ModShift) ? 3 : 2;
    m_nPressed = button;
    m_nLastPressed = button;
    PostDeviceCall(
        0, [button, step](CQV_MivoDevice* d) { return JogPadHpglStep(d, button, step); },
        [this] { ReportHeadMoved(); });
    return true;
}

bool CQV_MivoControlBladeMoverBlackCat::OnKeyUp(uint16_t, uint64_t)
{
    if (!m_bPadEnabled)
        return true;
    // No redraw follows, since this pad draws nothing into its view.
    m_nPressed = kNone;
    return false;
}

void CQV_MivoControlBladeMoverBlackCat::NotifyMove()
{
    ReportDriverHead();
}
