/*
 * Runs the windows that turn the selected pictures into black and white, gray levels, a halftone
 * or another brightness, each with a zoomable preview. A base dialog owns the effect and the undo
 * action, and a mix-in serves the dithering lists of two windows. Opening runs AttachControls,
 * InitControls and UpdateControls in that order, because InitControls creates the effect that
 * UpdateControls reads. A control change goes into the effect's settings and, with auto-update on,
 * through Preview to ApplyEffect, which computes on a worker before the repaint. The page changes
 * in OnOk, through Commit, and EndWithCode then hands over or deletes the undo action.
 */
#include "app/ui/effects/CQV_MivoImageFxDialog.h"

#include <algorithm>
#include <cmath>

#include "app/bridges/CQV_MivoImageFxPreviewView.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/document/CQV_MivoDocUnit.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/effects/Mivo_ObjectDialogUndo.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/effects/CQV_MivoFxDialog.h"
#include "app/ui/effects/CQV_MivoImageFx.h"

namespace {

// The picture windows' auto-update, one setting for all of them, kept between runs.
bool ImageFxAutoUpdate()
{
    return Mivo_GetAppSettings().m_bFxAutoUpdate;
}

// These tags serve twice: AttachControls uses them to bind the buttons and OnCommand switches on
// them. A tag changed here must stay equal to the one the window's layout carries.
constexpr uint64_t kImageFxTagZoomIn = QV_FourCC("bZmi");
constexpr uint64_t kImageFxTagZoomOut = QV_FourCC("bZmo");
constexpr uint64_t kImageFxTagZoomFit = QV_FourCC("bZmf");
constexpr uint64_t kImageFxTagAuto = QV_FourCC("cUpd");
constexpr uint64_t kImageFxTagUpdate = QV_FourCC("bUpd");
constexpr uint64_t kImageFxTagOk = QV_FourCC("ok  ");
constexpr uint64_t kImageFxTagCancel = QV_FourCC("not!");

// The position in this list is what m_nDitherMethod stores, and the code tests for 1, "Ordered",
// by number. Reordering the entries would change what a stored setting means.
const char* const kImageFxDitherMethods[] = {"None", "Ordered", "Floyd", "Jarvis", "Stucki"};
// Shared by the dithering mix-in and the halftone window. The position is the pattern number; the
// last one, 3, is treated apart by Mivo_ImageFxMatrixListFirst.
const char* const kImageFxPatterns[] = {"Dot", "Bayer", "Corner", "45 Degree"};
const char* const kImageFxMatrices[] = {"2x2", "4x4", "8x8"};
// Runs parallel to kImageFxMatrices: entry i here is the side of the matrix whose title is entry i
// there.
const int64_t kImageFxMatrixSides[] = {2, 4, 8};
// The position is passed to SetMode as the mode and compared with m_nMode, so the order is part of
// the setting.
const char* const kImageFxGrayModes[] = {"Average",
                                         "Decomposition (Max)",
                                         "Decomposition (Min)",
                                         "Desaturation",
                                         "Luma",
                                         "Single Color - Red Channel",
                                         "Single Color - Green Channel",
                                         "Single Color - Blue Channel"};
// Position 1 is the type that ShowTypeControls takes as error diffusion; position 0 uses a matrix
// and a pattern instead.
const char* const kImageFxHalftoneTypes[] = {"Dithering", "Error Diffusion"};
// Not in the order of kImageFxDitherMethods: "Stucki" is 1 here and 4 there, so a kernel number
// and a dither method number can't be exchanged.
const char* const kImageFxHalftoneKernels[] = {"Floyd", "Stucki", "Jarvis"};

template <size_t N>
void ImageFxFillList(CQV_ControlDropList& list, const char* const (&titles)[N])
{
    // Emptied first, so filling a list a second time doesn't double its entries. The array length
    // is deduced, which lets a title be added without touching a count.
    list.ResetContent();
    for (const char* title : titles)
        list.AddString(title);
}

void ImageFxFillMatrixList(CQV_ControlDropList& list, int pattern)
{
    // Pattern 3 starts at index 1 and gets "4x4" and "8x8"; the other patterns get all three
    // titles. A list position is therefore not a matrix index until the offset is added back.
    list.ResetContent();
    for (int i = Mivo_ImageFxMatrixListFirst(pattern); i < 3; ++i)
        list.AddString(kImageFxMatrices[i]);
}

// The matrix list for the pattern, showing the side; a side the pattern has no
// table for becomes 4, the first entry every pattern offers.
template <class Side>
void ImageFxShowMatrix(CQV_ControlDropList& list, int pattern, Side& side)
{
    // Side is a reference into the caller's settings, so the replacement is stored there too and
    // the effect computes with the side the list shows.
    if (!Mivo_ImageFxPatternHasTable(pattern, side))
        side = 4;
    // Filled before the position is set, because the pattern decides how many entries there are
    // and where a side stands among them.
    ImageFxFillMatrixList(list, pattern);
    list.SetCurSel(Mivo_ImageFxMatrixPosition(pattern, side));
}

} // namespace

int Mivo_ImageFxMatrixListFirst(int pattern)
{
    // Number of leading matrix sizes the list leaves out: pattern 3 has no 2x2 entry. The filling
    // of the list and both conversions below rely on this one offset, which keeps them in
    // agreement.
    return pattern == 3 ? 1 : 0;
}

int64_t Mivo_ImageFxMatrixSide(int pattern, int64_t position)
{
    // List position to side: with pattern 3, position 0 becomes index 1 and gives 4, while with
    // pattern 0 it gives 2. Callers check for a missing selection themselves, since -1 with
    // pattern 3 would land on index 0.
    const int64_t i = position + Mivo_ImageFxMatrixListFirst(pattern);
    // An index outside the table answers 8, the largest side.
    return i >= 0 && i < 3 ? kImageFxMatrixSides[i] : 8;
}

int64_t Mivo_ImageFxMatrixPosition(int pattern, int64_t side)
{
    // A side between the offered ones shows as the next larger entry.
    int i = 0;
    // The loop stops at the last index, so a side above 8 shows as 8x8. For pattern 0 a side of 3
    // passes 2, stops at 4 and gives position 1.
    while (i < 2 && kImageFxMatrixSides[i] < side)
        ++i;
    // The offset turns the index into a list position: side 8 with pattern 3 is index 2, position
    // 1. Side 2 with pattern 3 would be -1 and is raised to 0, the 4x4 entry.
    return std::max<int64_t>(0, i - Mivo_ImageFxMatrixListFirst(pattern));
}

// ---------------------------------------------------------------- preview control

CQV_MivoControlImageFxPreview::CQV_MivoControlImageFxPreview(CQV_MivoImageFxDialog* pDialog) : m_pDialog(pDialog)
{
    // The image effect windows' layouts name the preview view: known before they load.
    QV_RegisterImageFxPreviewView();
}

bool CQV_MivoControlImageFxPreview::Attach(QV_NATIVE_VIEW view)
{
    // The native view is tied to this control here, so that its painting can reach the control.
    return QV_AttachImageFxPreviewView(this, view);
}

void CQV_MivoControlImageFxPreview::ClientSize(int64_t* pWidth, int64_t* pHeight)
{
    *pWidth = 0;
    *pHeight = 0;
    // Both values are zero before the call and raised to at least 1 after it, so a collapsed view
    // still gives a surface size of 1 by 1 rather than an empty one.
    GetSize(pWidth, pHeight);
    *pWidth = std::max<int64_t>(*pWidth, 1);
    *pHeight = std::max<int64_t>(*pHeight, 1);
}

bool CQV_MivoControlImageFxPreview::MakeContext()
{
    int64_t w = 0, h = 0;
    ClientSize(&w, &h);
    // The old surface goes first, and its picture with it. A caller has to draw again afterwards,
    // and has to test the context, since creation can fail.
    m_Context.Release();
    return m_Context.Create(long(w), long(h), QV_GFX_KIND_ARGB32);
}

bool CQV_MivoControlImageFxPreview::OnCreate(uint64_t, int64_t, int64_t)
{
    // Puts the preview back to its starting state: no scroll, a white surface of the view's
    // present size, and the zoom that fits. The parameters are unused, so OnInitDialog and Refresh
    // pass zeros.
    m_fScrollX = 0;
    m_fScrollY = 0;
    if (MakeContext())
        m_Context.Clear(0xFFFFFFFF);
    // Comes after MakeContext because the fit is worked out from the size of the surface.
    ComputeZoom(kZoomFit);
    return true;
}

void CQV_MivoControlImageFxPreview::SetImageBounds(CQV_MivoImageFx* pFx, bool render)
{
    // The effect's bounds are scaled by 96 into the units the preview draws in: bounds from 0.5 to
    // 2.5 become 48 to 240. Without an effect the rectangle is empty, and Render then shows plain
    // white.
    for (int i = 0; i < 4; ++i)
        m_rcImage[i] = pFx ? pFx->m_Bounds[i] * 96.0 : 0.0;
    // New bounds make the old zoom and scroll meaningless, so both start again from the fit.
    ComputeZoom(kZoomFit);
    if (render)
        Render();
}

void CQV_MivoControlImageFxPreview::Refresh(int64_t flags)
{
    // Flags add work before the drawing: 2 replaces the surface and keeps the zoom, 4 resets
    // everything through OnCreate. With 0 the results are just drawn again at the present zoom and
    // scroll.
    if (flags & 2)
        MakeContext();
    if (flags & 4)
        OnCreate(0, 0, 0);
    Render();
}

void CQV_MivoControlImageFxPreview::Render()
{
    int64_t w = 0, h = 0;
    ClientSize(&w, &h);
    // ApplyEffect holds this flag while the worker builds the results. Returning here keeps
    // DrawResults from reading them half made; the surface keeps its last picture until the next
    // call after the run.
    if (m_pDialog && m_pDialog->m_bComputing)
        return;
    // A surface that no longer matches the view is replaced and the picture fitted again, which
    // drops the zoom and scroll the user had chosen.
    if (!m_Context.IsValid() || w != m_Context.GetWidth() || h != m_Context.GetHeight()) {
        MakeContext();
        ComputeZoom(kZoomFit);
    }
    if (!m_Context.IsValid())
        return;
    m_Context.Clear(0xFFFFFFFF);
    const double iw = ImageWidth(), ih = ImageHeight();
    // With nothing to show, the cleared surface still has to reach the screen, so the redraw is
    // asked for before leaving.
    if (iw <= 0 || ih <= 0) {
        Redraw();
        return;
    }
    const double cw = double(m_Context.GetWidth()), ch = double(m_Context.GetHeight());
    // Space left over once the scaled picture and both margins are placed. For a view 400 wide,
    // margins of 10 and a picture 800 wide at zoom 0.4, that is 400 - (20 + 320) = 60, so the
    // picture starts at 30 + 10 = 40 before scrolling.
    const double freeX = cw - (2 * m_fMarginX + iw * m_fZoom);
    const double freeY = ch - (2 * m_fMarginY + ih * m_fZoom);
    // Centred when it fits (the margins included), else at the margin.
    m_fDrawnX = (freeX > 0 ? freeX / 2 + m_fMarginX : m_fMarginX) - m_fScrollX;
    // The scroll is subtracted last, in view pixels, so it moves the picture whether it was
    // centred or not.
    m_fDrawnY = (freeY > 0 ? freeY / 2 + m_fMarginY : m_fMarginY) - m_fScrollY;
    m_Context.SaveState();
    // A point ends up at (point - picture origin) * zoom + drawn offset. With origin 48, zoom 0.5
    // and offset 10, x = 240 lands at 106. Swapping the steps would scale the offset as well.
    m_Context.Translate(m_fDrawnX, m_fDrawnY);
    m_Context.Scale(m_fZoom, m_fZoom);
    m_Context.Translate(-m_rcImage[0], -m_rcImage[1]);
    if (CQV_MivoImageFx* fx = m_pDialog ? m_pDialog->GetFx() : nullptr)
        fx->DrawResults(m_Context);
    // Undoes the three transforms; otherwise the next Render would add its own on top of them.
    m_Context.RestoreState();
    m_Context.Flush();
    Redraw();
}

void CQV_MivoControlImageFxPreview::Draw(cairo_t* pContext)
{
    int64_t w = 0, h = 0;
    ClientSize(&w, &h);
    // A view that changed size gets a new surface fitted to it.
    if (!m_Context.IsValid() || w != m_Context.GetWidth() || h != m_Context.GetHeight())
        Render();
    // Render may have failed to make a surface, or returned early during a computation, so
    // validity is tested again after it. An old surface that is still valid is painted as it is.
    if (!pContext || !m_Context.IsValid())
        return;
    // Cairo needs pending drawing on a surface finished before that surface serves as a source
    // elsewhere.
    m_Context.Flush();
    // The save and restore pair gives the caller its context back with the source it had.
    cairo_save(pContext);
    cairo_set_source_surface(pContext, m_Context.GetSurface(), 0, 0);
    cairo_paint(pContext);
    cairo_restore(pContext);
}

void CQV_MivoControlImageFxPreview::ComputeZoom(int kind)
{
    // Any kind but the fit means actual size, 1.0, and leaves the scroll alone.
    if (kind != kZoomFit) {
        m_fZoom = 1.0;
        return;
    }
    m_fScrollX = 0;
    m_fScrollY = 0;
    const double iw = ImageWidth(), ih = ImageHeight();
    // Without a picture or a surface there is nothing to divide by, so a fixed zoom just under 1
    // stands in until the next fit.
    if (iw <= 0 || ih <= 0 || !m_Context.IsValid()) {
        m_fZoom = 0.98;
        return;
    }
    const double zx = double(m_Context.GetWidth()) / (iw + 2 * m_fMarginX);
    const double zy = double(m_Context.GetHeight()) / (ih + 2 * m_fMarginY);
    // The tighter direction decides, less 0.02 so the picture stays clear of the edge, and never
    // below 0.01. A 400 by 300 view with a picture of 800 by 400 and margins of 10 gives 400/820 =
    // 0.488 and 300/420 = 0.714, so the zoom is about 0.468.
    m_fZoom = std::max(std::min(zx, zy) - 0.02, 0.01);
}

void CQV_MivoControlImageFxPreview::Zoom(int kind, bool render, double step)
{
    // Kept because the scroll below is rescaled by the ratio of the new zoom to this one.
    const double old = m_fZoom;
    if (kind == kZoomOut || kind == kZoomIn) {
        // The step is added, not multiplied, and kMinZoom stops the way out before zero or a
        // negative scale. There is no upper limit here.
        m_fZoom = kind == kZoomOut ? std::max(kMinZoom, m_fZoom - step) : m_fZoom + step;
        if (old > 0) {
            // The scroll is in view pixels and must grow with the picture to stay on the same
            // spot: going from 0.5 to 0.6 turns a scroll of 50 into 60.
            m_fScrollX *= m_fZoom / old;
            m_fScrollY *= m_fZoom / old;
        }
    } else {
        ComputeZoom(kind);
    }
    if (render)
        Render();
}

// ---------------------------------------------------------------- dialog base

CQV_MivoImageFxDialog::CQV_MivoImageFxDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection)
    : m_Preview(this), m_pSelection(pSelection), m_pWorkspace(pWorkspace)
{
    Mivo_ResetModifyCount();
    // The action belongs to this dialog until EndWithCode gives it to the workspace. Without a
    // workspace none is made, so later code has to allow for a null action.
    if (m_pWorkspace)
        m_pUndoAction = m_pWorkspace->NewUndoAction(CQV_String("FX"), 0);
    // The copy of the page before the effect is written by an OK that changes a
    // picture: a page of many points held the window for seconds before it showed.
    if (m_pUndoAction)
        m_pUndoAction->Begin(CQV_UndoAction_Mivo::kModeItems);
}

CQV_MivoImageFxDialog::~CQV_MivoImageFxDialog()
{
    // The undo action is still set here only if the dialog went away without EndWithCode or
    // OnClose, both of which null the pointer after passing it on or deleting it.
    delete m_pFx;
    m_pFx = nullptr;
    delete m_pUndoAction;
    m_pUndoAction = nullptr;
}

bool CQV_MivoImageFxDialog::AttachControls()
{
    // Binds each member to the layout's control with the same tag. The derived windows call this
    // first and then add their own tags, and InitControls needs all of them bound.
    AttachControl(QV_FourCC("uPrv"), &m_Preview);
    AttachControl(QV_FourCC("uPrs"), &m_PreviewScroll);
    AttachControl(kImageFxTagZoomIn, &m_buttonZoomIn);
    AttachControl(kImageFxTagZoomOut, &m_buttonZoomOut);
    AttachControl(kImageFxTagZoomFit, &m_buttonZoomFit);
    AttachControl(kImageFxTagAuto, &m_checkAutoUpdate);
    AttachControl(kImageFxTagUpdate, &m_buttonUpdate);
    AttachControl(kImageFxTagOk, &m_buttonOk);
    AttachControl(kImageFxTagCancel, &m_buttonCancel);
    return true;
}

bool CQV_MivoImageFxDialog::InitControls()
{
    // The check box starts from the shared setting, so a choice made in one picture window shows
    // in the next.
    m_checkAutoUpdate.SetCheck(ImageFxAutoUpdate());
    m_buttonZoomIn.SetImage("zoomin.icns", 0);
    m_buttonZoomOut.SetImage("zoomout.icns", 0);
    m_buttonZoomFit.SetImage("zoomfit.icns", 0);
    return true;
}

void CQV_MivoImageFxDialog::UpdateControls()
{
    // The derived windows call this before showing their values. It fits the preview to the
    // effect's bounds, so m_pFx has to be set by then.
    m_Preview.SetImageBounds(m_pFx, true);
}

bool CQV_MivoImageFxDialog::OnInitDialog()
{
    // The order matters: controls are bound before they are filled, the effect exists before its
    // settings are shown, and the preview has its surface before UpdateControls draws on it.
    AttachControls();
    InitControls();
    // Kept as the base size from which OnSize measures how far the window has grown.
    GetWindowRect(&m_rcInitial);
    m_Preview.OnCreate(0, 0, 0);
    UpdateControls();
    return true;
}

int CQV_MivoImageFxDialog::OnCommand(uint64_t command, int64_t*)
{
    // A result of 1 means handled; 0 lets the derived window, which calls this first, try its own
    // tags.
    switch (command) {
    case kImageFxTagUpdate: OnUpdate(); return 1;
    case kImageFxTagZoomFit: m_Preview.Zoom(CQV_MivoControlImageFxPreview::kZoomFit, true, 0.1); return 1;
    case kImageFxTagZoomIn: m_Preview.Zoom(CQV_MivoControlImageFxPreview::kZoomIn, true, 0.1); return 1;
    case kImageFxTagZoomOut: m_Preview.Zoom(CQV_MivoControlImageFxPreview::kZoomOut, true, 0.1); return 1;
    case kImageFxTagAuto: OnAutoUpdate(); return 1;
    case kImageFxTagCancel:
        if (OnCancel())
            EndWithCode(int64_t(kImageFxTagCancel));
        return 1;
    case kImageFxTagOk:
        // A false answer, from settings that don't validate or a cancelled run, keeps the window
        // open.
        if (OnOk())
            EndWithCode(int64_t(kImageFxTagOk));
        return 1;
    default: return 0;
    }
}

int CQV_MivoImageFxDialog::OnSize(int64_t width, int64_t height)
{
    // Growth is measured from the opening size, not from the last one, and is cut off at zero.
    // Opened 600 wide, a width of 750 gives 150, and 550 gives 0, so the controls don't move
    // closer than the layout put them.
    const int64_t dx = width - (m_rcInitial.right - m_rcInitial.left);
    const int64_t dy = height - (m_rcInitial.bottom - m_rcInitial.top);
    m_Anchors.OnSize(dx > 0 ? dx : 0, dy > 0 ? dy : 0);
    // Render finds the view's new size by itself and replaces the surface, so no flag is needed.
    m_Preview.Refresh(0);
    return 0;
}

bool CQV_MivoImageFxDialog::OnClose()
{
    // The close box is a Cancel: the page as it was, no step.
    OnCancel();
    // Nulled right after the deletion, because the destructor deletes the pointer too.
    delete m_pUndoAction;
    m_pUndoAction = nullptr;
    return CQV_Dialog::OnClose();
}

int CQV_MivoImageFxDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    // Passes on to the one-argument form, where the derived windows recognise their own edit
    // boxes.
    return OnEditEnd(pControl);
}

void CQV_MivoImageFxDialog::EndWithCode(int64_t code)
{
    // m_bChanged is set by OnOk, so OnOk has to run first. A code of OK without a changed picture
    // takes the same way out as Cancel.
    if (code == int64_t(kImageFxTagOk) && m_bChanged) {
        if (m_pWorkspace)
            m_pWorkspace->AddUndoAction(m_pUndoAction, 0);
        else
            delete m_pUndoAction;
        // The workspace has the action now, or it is already deleted; nulling the pointer keeps
        // the destructor from deleting it as well.
        m_pUndoAction = nullptr;
    } else {
        // Cancel, or an OK that changed no picture: no step. The previews never
        // touch the page, so it is left as it is rather than read back from the
        // snapshot, which would give its pictures new store files.
        delete m_pUndoAction;
        m_pUndoAction = nullptr;
        if (m_pWorkspace)
            m_pWorkspace->UpdateMatView(0);
    }
    EndDialog(code);
}

void CQV_MivoImageFxDialog::OnBoxEvent(CQV_ControlEditBox* pBox)
{
    OnEditEnd(pBox);
}

void CQV_MivoImageFxDialog::SetUnitKind(int kind)
{
    // An unknown kind keeps the factor and says inches.
    QV_MeasureUnit boxUnit = QV_MeasureUnit::Inch;
    mivo_doc_unit::ScaleOfCode(kind, &m_dUnitFactor, &boxUnit);
    OnUnitCode(int64_t(boxUnit));
}

void CQV_MivoImageFxDialog::OnAutoUpdate()
{
    // Written through the reference into the shared settings that ImageFxAutoUpdate reads. Ticking
    // the box computes nothing by itself; the next changed value does.
    MIVO_APP_SETTINGS& settings = Mivo_GetAppSettings();
    settings.m_bFxAutoUpdate = m_checkAutoUpdate.GetCheck();
}

bool CQV_MivoImageFxDialog::OnOk()
{
    // Settings that don't validate stop here, before anything is computed or written.
    if (!Validate())
        return false;
    // OK applies the current settings, previewed or not; when no picture gets a
    // result the page stays as it is, selection included.
    if (!ApplyEffect()) {
        // Cancelled: nothing changes and the dialog stays open.
        m_pFx->FreeResults();
        // ApplyEffect reports a cancelled run only when there is an effect, so m_pFx is not null
        // here. The redraw follows the freeing, so the preview no longer shows results that are
        // gone.
        m_Preview.Refresh(0);
        return false;
    }
    // Results that equal their source change nothing: no step for them.
    m_bChanged = m_pFx && m_pFx->GetChangedCount() > 0;
    // The order builds the undo step: the page copy from before, an empty selection, the results
    // put into the page, then the copy from after. Committing before the first copy would leave
    // undo with a page that already carries the effect.
    if (m_bChanged) {
        // Cancelled while the copy was written: the page is as it was, the window open.
        if (!Mivo_WriteUndoPageCopy(m_pWorkspace, m_pUndoAction, false)) {
            m_bChanged = false;
            return false;
        }
        if (m_pSelection)
            m_pSelection->Clear();
        m_pFx->Commit(m_pUndoAction);
        Mivo_WriteUndoPageCopy(m_pWorkspace, m_pUndoAction, true);
    }
    // Done for an unchanged page too, since preview objects can be on the mat whether or not a
    // picture got a new result.
    ClearMatPreviews();
    if (m_pWorkspace)
        m_pWorkspace->UpdatePropertiesPanel();
    return true;
}

bool CQV_MivoImageFxDialog::OnCancel()
{
    // Nothing has to be restored, because the page is not touched before Commit; clearing the
    // previews is enough, and the answer is always true.
    ClearMatPreviews();
    return true;
}

void CQV_MivoImageFxDialog::OnUpdate()
{
    // Works whatever the auto-update setting says, which is the purpose of the button when that
    // setting is off.
    if (Validate())
        Preview();
}

void CQV_MivoImageFxDialog::Preview()
{
    // By the time this returns m_bComputing is false again, so the Refresh after it really draws.
    // Called the other way round, the preview would show the results from before the change.
    ApplyEffect();
    m_Preview.Refresh(0);
}

bool CQV_MivoImageFxDialog::ApplyEffect()
{
    // True means the run was not cancelled. With no effect there is nothing to do, and OnOk goes
    // on and finds no changed picture.
    if (!m_pFx)
        return true;
    // Without a workspace there is no worker, so the effect runs right here and can't be
    // cancelled.
    if (!m_pWorkspace) {
        m_pFx->Apply();
        return true;
    }
    // Reading, filtering and drawing the pictures happen apart from the window; the
    // document is only read meanwhile.
    CQV_MivoImageFx* fx = m_pFx;
    // The effect gets a pointer to the progress object's cancel flag for the length of the run. It
    // is nulled afterwards because that object belongs to the run and must not be read later.
    auto work = [fx](CQV_MivoProgress& progress) {
        fx->m_pCancel = &progress.m_bCancelled;
        fx->Apply();
        fx->m_pCancel = nullptr;
    };
    CQV_String status;
    status.LoadString(QV_IMAGE_FX_TEXT_STATUS);
    // Set around the whole run: a paint that arrives meanwhile reaches Render, which returns at
    // once instead of reading results in the making.
    m_bComputing = true;
    const bool finished = m_pWorkspace->RunOnWorker(status, work);
    m_bComputing = false;
    return finished;
}

void CQV_MivoImageFxDialog::ClearMatPreviews()
{
    // Both the workspace and its mat control may be absent, and then there are no previews to take
    // away.
    CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr;
    if (!mat)
        return;
    mat->ClearPreviewObjects(true);
    m_pWorkspace->UpdateMatView(0);
}

void CQV_MivoImageFxDialog::TakeEffect(CQV_MivoImageFx* pFx)
{
    // Takes ownership: the effect from before is deleted, and the destructor deletes the new one.
    // InitControls of each window calls this before UpdateControls, which casts m_pFx without
    // testing it for null.
    delete m_pFx;
    m_pFx = pFx;
    if (m_pFx)
        m_pFx->SetObjects(m_pSelection, 1);
    if (m_pSelection)
        m_pSelection->UpdateLayers(2);
}

void CQV_MivoImageFxDialog::SetupBox(CQV_ControlEditBox& box, int32_t filter, double min, double max)
{
    box.SetCharFilter(filter);
    box.SetNotifyDialog(this, 0);
    box.AttachArrows(0, 0, min, max, 1);
    // Earlier handlers are removed before this one is added, so setting up a box twice doesn't run
    // OnBoxEvent twice for one change.
    box.m_OnChange.RemoveAllHandlers();
    box.m_OnChange.AddHandler(QV_NewDelegate(this, &CQV_MivoImageFxDialog::OnBoxEvent));
}

void CQV_MivoImageFxDialog::ShowValue(CQV_ControlEditBox& box, CQV_ControlSlider& slider, int64_t value)
{
    // Box and slider stand for one value and are set together, both when the settings are loaded
    // and when a typed value is refused.
    box.SetInt(value, false);
    slider.SetPos(long(value), true);
}

template <class Store>
bool CQV_MivoImageFxDialog::TakeBoxValue(CQV_ControlEditBox& box, CQV_ControlSlider& slider, int64_t stored,
                                         Store&& store)
{
    // Returns false only when the setter refuses the number; the old value then goes back into box
    // and slider. Text that gives no number is left alone and counts as accepted.
    int64_t value = 0;
    if (!box.GetIntChecked(&value))
        return true;
    if (!store(value)) {
        ShowValue(box, slider, stored);
        return false;
    }
    slider.SetPos(long(value), true);
    // The stored value came in by copy, so it is still the old one after the setter ran. With 16
    // stored, entering 32 asks for a preview and entering 16 again does not.
    ChangedValue(value != stored);
    return true;
}

void CQV_MivoImageFxDialog::ChangedValue(bool changed)
{
    // One gate for automatic previews: an unchanged value costs no computation, and with
    // auto-update off the new value waits for the update button or OK.
    if (changed && ImageFxAutoUpdate())
        Preview();
}

// ---------------------------------------------------------------- dithering mix-in

CQV_MivoImageFxDitherBaseSettings* CQV_MivoImageFxDialog_DitherBase::Settings() const
{
    // Null when there is no owner, no effect yet, or an effect whose settings have no dithering
    // part. The methods below test for it before they touch a setting.
    CQV_MivoImageFx* fx = m_pOwner ? m_pOwner->GetFx() : nullptr;
    return fx ? dynamic_cast<CQV_MivoImageFxDitherBaseSettings*>(fx->GetSettings()) : nullptr;
}

bool CQV_MivoImageFxDialog_DitherBase::AttachControls()
{
    // Bound through the owner, since the mix-in is not a dialog and has no AttachControl of its
    // own to call.
    m_pOwner->AttachControl(QV_FourCC("mDit"), &m_listMethod);
    m_pOwner->AttachControl(QV_FourCC("mMat"), &m_listMatrix);
    m_pOwner->AttachControl(QV_FourCC("mPat"), &m_listPattern);
    m_pOwner->AttachControl(QV_FourCC("sMat"), &m_labelMatrix);
    m_pOwner->AttachControl(QV_FourCC("sPat"), &m_labelPattern);
    return true;
}

bool CQV_MivoImageFxDialog_DitherBase::InitControls()
{
    ImageFxFillList(m_listMethod, kImageFxDitherMethods);
    // The effect doesn't exist yet at this point, so there is no stored pattern to ask. Pattern 1
    // lists all three sizes, and LoadFromSettings fills the list again for the real pattern.
    FillMatrixList(1);
    ImageFxFillList(m_listPattern, kImageFxPatterns);
    return true;
}

void CQV_MivoImageFxDialog_DitherBase::FillMatrixList(int pattern)
{
    ImageFxFillMatrixList(m_listMatrix, pattern);
}

bool CQV_MivoImageFxDialog_DitherBase::OnCommand(uint64_t command)
{
    // True means the tag was one of the three lists, even if the choice turned out to be the same
    // as before.
    if (command == QV_FourCC("mDit"))
        OnMethodChanged();
    else if (command == QV_FourCC("mMat"))
        OnMatrixChanged();
    else if (command == QV_FourCC("mPat"))
        OnPatternChanged();
    else
        return false;
    return true;
}

void CQV_MivoImageFxDialog_DitherBase::ShowOrderedControls(bool show)
{
    // Matrix and pattern have a meaning for the ordered method alone, so both lists come and go
    // together with their labels.
    for (CQV_Control* c : {static_cast<CQV_Control*>(&m_labelMatrix), static_cast<CQV_Control*>(&m_listMatrix),
                           static_cast<CQV_Control*>(&m_labelPattern), static_cast<CQV_Control*>(&m_listPattern)})
        c->Show(show);
}

void CQV_MivoImageFxDialog_DitherBase::LoadFromSettings()
{
    CQV_MivoImageFxDitherBaseSettings* s = Settings();
    if (!s)
        return;
    m_listMethod.SetCurSel(s->m_nDitherMethod);
    // May correct the stored side to one the pattern has, so this belongs before any preview is
    // computed.
    ImageFxShowMatrix(m_listMatrix, s->m_nDitherPattern, s->m_nDitherMatrix);
    m_listPattern.SetCurSel(s->m_nDitherPattern);
    ShowOrderedControls(s->m_nDitherMethod == 1);
}

void CQV_MivoImageFxDialog_DitherBase::OnMethodChanged()
{
    CQV_MivoImageFxDitherBaseSettings* s = Settings();
    const int64_t method = m_listMethod.GetCurSel();
    // A negative position means no entry is selected. Picking the entry that is already stored
    // ends here too, which saves a computation.
    if (!s || method < 0 || method == s->m_nDitherMethod)
        return;
    s->m_nDitherMethod = method;
    ShowOrderedControls(method == 1);
    if (ImageFxAutoUpdate())
        m_pOwner->Preview();
}

void CQV_MivoImageFxDialog_DitherBase::OnMatrixChanged()
{
    CQV_MivoImageFxDitherBaseSettings* s = Settings();
    const int64_t position = m_listMatrix.GetCurSel();
    if (!s || position < 0)
        return;
    // The position is read with the stored pattern's offset: in the "45 Degree" list the first
    // entry is 4, in the others it is 2.
    const int64_t side = Mivo_ImageFxMatrixSide(s->m_nDitherPattern, position);
    if (side == s->m_nDitherMatrix)
        return;
    s->m_nDitherMatrix = side;
    if (ImageFxAutoUpdate())
        m_pOwner->Preview();
}

void CQV_MivoImageFxDialog_DitherBase::OnPatternChanged()
{
    CQV_MivoImageFxDitherBaseSettings* s = Settings();
    const int64_t pattern = m_listPattern.GetCurSel();
    if (!s || pattern < 0 || pattern == s->m_nDitherPattern)
        return;
    s->m_nDitherPattern = int(pattern);
    // The new pattern is stored first, then the list is rebuilt for it. Going from pattern 1 with
    // side 2 to pattern 3, a missing table turns the side into 4, shown at position 0.
    ImageFxShowMatrix(m_listMatrix, s->m_nDitherPattern, s->m_nDitherMatrix);
    if (ImageFxAutoUpdate())
        m_pOwner->Preview();
}

// ---------------------------------------------------------------- gray levels

CQV_MivoImageFxDialog_Grayscale::CQV_MivoImageFxDialog_Grayscale(CQV_MivoWorkspaceHost* pWorkspace,
                                                                 CQV_MivoSelection* pSelection)
    : CQV_MivoImageFxDialog(pWorkspace, pSelection), CQV_MivoImageFxDialog_DitherBase(this)
{
    m_nKind = 3;
}

bool CQV_MivoImageFxDialog_Grayscale::AttachControls()
{
    // The base binds the common buttons, the mix-in the dithering lists, and the rest is this
    // window's own.
    CQV_MivoImageFxDialog::AttachControls();
    CQV_MivoImageFxDialog_DitherBase::AttachControls();
    AttachControl(QV_FourCC("mTyp"), &m_listMode);
    AttachControl(QV_FourCC("sMax"), &m_labelShades);
    AttachControl(QV_FourCC("eMax"), &m_editShades);
    AttachControl(QV_FourCC("slMx"), &m_sliderShades);
    return true;
}

bool CQV_MivoImageFxDialog_Grayscale::InitControls()
{
    CQV_MivoImageFxDialog::InitControls();
    CQV_MivoImageFxDialog_DitherBase::InitControls();
    // From here on m_pFx is a grayscale effect, which is what the static casts in the methods
    // below depend on.
    TakeEffect(new CQV_MivoImageFxGrayscale());
    ImageFxFillList(m_listMode, kImageFxGrayModes);
    // Slider and edit box get the same limits, 2 to 255, so a value shown by one can be shown by
    // the other.
    m_sliderShades.SetRange(2, 255, false);
    SetupBox(m_editShades, QV_EDIT_FILTER_DIGITS, 2, 255);
    return true;
}

void CQV_MivoImageFxDialog_Grayscale::UpdateControls()
{
    CQV_MivoImageFxDialog::UpdateControls();
    CQV_MivoImageFxDialog_DitherBase::LoadFromSettings();
    auto* fx = static_cast<CQV_MivoImageFxGrayscale*>(m_pFx);
    m_listMode.SetCurSel(fx->m_Settings.m_nMode);
    ShowValue(m_editShades, m_sliderShades, fx->m_Settings.m_nLevels);
    // Last, once the settings have been loaded and the matrix side possibly corrected, so the
    // first preview matches what the controls show.
    if (ImageFxAutoUpdate())
        Preview();
}

int CQV_MivoImageFxDialog_Grayscale::OnCommand(uint64_t command, int64_t* pResult)
{
    // Common buttons first, then the dithering lists; a tag neither of them knows comes down to
    // this window's own controls.
    if (CQV_MivoImageFxDialog::OnCommand(command, pResult) || CQV_MivoImageFxDialog_DitherBase::OnCommand(command))
        return 1;
    auto* fx = static_cast<CQV_MivoImageFxGrayscale*>(m_pFx);
    if (command == QV_FourCC("mTyp")) {
        const int64_t mode = m_listMode.GetCurSel();
        const bool changed = mode >= 0 && mode != fx->m_Settings.m_nMode;
        if (changed)
            fx->m_Settings.SetMode(mode);
        ChangedValue(changed);
        return 1;
    }
    if (command == QV_FourCC("slMx")) {
        const long pos = m_sliderShades.GetPos();
        m_editShades.SetInt(pos, false);
        // The setter runs only for a position that differs, and the change counts only if the
        // setter accepts it.
        const bool changed = pos != fx->m_Settings.m_nLevels && fx->m_Settings.SetLevels(pos);
        ChangedValue(changed);
        return 1;
    }
    return 0;
}

int CQV_MivoImageFxDialog_Grayscale::OnEditEnd(CQV_Control* pControl)
{
    if (pControl != &m_editShades)
        return 0;
    auto* fx = static_cast<CQV_MivoImageFxGrayscale*>(m_pFx);
    // The present level count is handed over as the value to fall back on if SetLevels refuses the
    // typed one.
    return TakeBoxValue(m_editShades, m_sliderShades, fx->m_Settings.m_nLevels,
                        [fx](int64_t v) { return fx->m_Settings.SetLevels(v); })
               ? 1
               : 0;
}

// ---------------------------------------------------------------- brightness

CQV_MivoImageFxDialog_Brightness::CQV_MivoImageFxDialog_Brightness(CQV_MivoWorkspaceHost* pWorkspace,
                                                                   CQV_MivoSelection* pSelection)
    : CQV_MivoImageFxDialog(pWorkspace, pSelection)
{
    m_nKind = 2;
}

bool CQV_MivoImageFxDialog_Brightness::AttachControls()
{
    CQV_MivoImageFxDialog::AttachControls();
    AttachControl(QV_FourCC("eBri"), &m_editBrightness);
    AttachControl(QV_FourCC("eCon"), &m_editContrast);
    AttachControl(QV_FourCC("slBr"), &m_sliderBrightness);
    AttachControl(QV_FourCC("slCn"), &m_sliderContrast);
    return true;
}

bool CQV_MivoImageFxDialog_Brightness::InitControls()
{
    CQV_MivoImageFxDialog::InitControls();
    TakeEffect(new CQV_MivoImageFxBrightness());
    // Both values run from -100 to 100, so the boxes below use the filter that allows a sign,
    // unlike the digits-only boxes of the other windows.
    m_sliderBrightness.SetRange(-100, 100, false);
    m_sliderContrast.SetRange(-100, 100, false);
    SetupBox(m_editBrightness, QV_EDIT_FILTER_SIGNED_INTEGER, -100, 100);
    SetupBox(m_editContrast, QV_EDIT_FILTER_SIGNED_INTEGER, -100, 100);
    return true;
}

void CQV_MivoImageFxDialog_Brightness::UpdateControls()
{
    CQV_MivoImageFxDialog::UpdateControls();
    const auto& s = static_cast<CQV_MivoImageFxBrightness*>(m_pFx)->m_Settings;
    ShowValue(m_editBrightness, m_sliderBrightness, s.m_nBrightness);
    ShowValue(m_editContrast, m_sliderContrast, s.m_nContrast);
    if (ImageFxAutoUpdate())
        Preview();
}

int CQV_MivoImageFxDialog_Brightness::OnCommand(uint64_t command, int64_t* pResult)
{
    if (CQV_MivoImageFxDialog::OnCommand(command, pResult))
        return 1;
    auto& s = static_cast<CQV_MivoImageFxBrightness*>(m_pFx)->m_Settings;
    // The two sliders share one path; this flag picks the slider, the box, the stored value and
    // the setter, which must all belong to the same one.
    const bool brightness = command == QV_FourCC("slBr");
    if (!brightness && command != QV_FourCC("slCn"))
        return 0;
    CQV_ControlSlider& slider = brightness ? m_sliderBrightness : m_sliderContrast;
    const long pos = slider.GetPos();
    (brightness ? m_editBrightness : m_editContrast).SetInt(pos, false);
    const int64_t stored = brightness ? s.m_nBrightness : s.m_nContrast;
    // An unmoved slider skips the setter, and a refused value starts no preview.
    const bool changed = pos != stored && (brightness ? s.SetBrightness(pos) : s.SetContrast(pos));
    ChangedValue(changed);
    return 1;
}

int CQV_MivoImageFxDialog_Brightness::OnEditEnd(CQV_Control* pControl)
{
    auto& s = static_cast<CQV_MivoImageFxBrightness*>(m_pFx)->m_Settings;
    // The control that ended its edit decides which value is taken; another control gives 0, not
    // handled.
    if (pControl == &m_editBrightness)
        return TakeBoxValue(m_editBrightness, m_sliderBrightness, s.m_nBrightness,
                            [&s](int64_t v) { return s.SetBrightness(v); })
                   ? 1
                   : 0;
    if (pControl == &m_editContrast)
        return TakeBoxValue(m_editContrast, m_sliderContrast, s.m_nContrast,
                            [&s](int64_t v) { return s.SetContrast(v); })
                   ? 1
                   : 0;
    return 0;
}

// ---------------------------------------------------------------- black and white

CQV_MivoImageFxDialog_BlackWhite::CQV_MivoImageFxDialog_BlackWhite(CQV_MivoWorkspaceHost* pWorkspace,
                                                                   CQV_MivoSelection* pSelection)
    : CQV_MivoImageFxDialog(pWorkspace, pSelection), CQV_MivoImageFxDialog_DitherBase(this)
{
    m_nKind = 1;
}

bool CQV_MivoImageFxDialog_BlackWhite::AttachControls()
{
    CQV_MivoImageFxDialog::AttachControls();
    CQV_MivoImageFxDialog_DitherBase::AttachControls();
    AttachControl(QV_FourCC("eThr"), &m_editThreshold);
    AttachControl(QV_FourCC("slTh"), &m_sliderThreshold);
    return true;
}

bool CQV_MivoImageFxDialog_BlackWhite::InitControls()
{
    CQV_MivoImageFxDialog::InitControls();
    CQV_MivoImageFxDialog_DitherBase::InitControls();
    // Created after the mix-in's lists are filled and before UpdateControls, which reads both the
    // dithering settings and the threshold from it.
    TakeEffect(new CQV_MivoImageFxBlackWhite());
    // The threshold covers the full range of an 8-bit value, 0 included, and the box has the same
    // limits.
    m_sliderThreshold.SetRange(0, 255, false);
    SetupBox(m_editThreshold, QV_EDIT_FILTER_DIGITS, 0, 255);
    return true;
}

void CQV_MivoImageFxDialog_BlackWhite::UpdateControls()
{
    CQV_MivoImageFxDialog::UpdateControls();
    CQV_MivoImageFxDialog_DitherBase::LoadFromSettings();
    ShowValue(m_editThreshold, m_sliderThreshold, static_cast<CQV_MivoImageFxBlackWhite*>(m_pFx)->m_Settings.m_nThreshold);
    if (ImageFxAutoUpdate())
        Preview();
}

int CQV_MivoImageFxDialog_BlackWhite::OnCommand(uint64_t command, int64_t* pResult)
{
    if (CQV_MivoImageFxDialog::OnCommand(command, pResult) || CQV_MivoImageFxDialog_DitherBase::OnCommand(command))
        return 1;
    if (command != QV_FourCC("slTh"))
        return 0;
    auto& s = static_cast<CQV_MivoImageFxBlackWhite*>(m_pFx)->m_Settings;
    const long pos = m_sliderThreshold.GetPos();
    m_editThreshold.SetInt(pos, false);
    // The comparison comes first, so dragging back to the stored threshold neither calls the
    // setter nor computes again.
    const bool changed = pos != s.m_nThreshold && s.SetThreshold(pos);
    ChangedValue(changed);
    return 1;
}

int CQV_MivoImageFxDialog_BlackWhite::OnEditEnd(CQV_Control* pControl)
{
    if (pControl != &m_editThreshold)
        return 0;
    auto& s = static_cast<CQV_MivoImageFxBlackWhite*>(m_pFx)->m_Settings;
    return TakeBoxValue(m_editThreshold, m_sliderThreshold, s.m_nThreshold,
                        [&s](int64_t v) { return s.SetThreshold(v); })
               ? 1
               : 0;
}

// ---------------------------------------------------------------- halftone

CQV_MivoImageFxDialog_Halftone::CQV_MivoImageFxDialog_Halftone(CQV_MivoWorkspaceHost* pWorkspace,
                                                               CQV_MivoSelection* pSelection)
    : CQV_MivoImageFxDialog(pWorkspace, pSelection)
{
    m_nKind = 4;
}

CQV_MivoImageFxHalftone* CQV_MivoImageFxDialog_Halftone::Halftone() const
{
    // Valid after InitControls has made the effect; before that the pointer is null and its
    // settings can't be reached.
    return static_cast<CQV_MivoImageFxHalftone*>(m_pFx);
}

bool CQV_MivoImageFxDialog_Halftone::AttachControls()
{
    CQV_MivoImageFxDialog::AttachControls();
    AttachControl(QV_FourCC("mTyp"), &m_listType);
    AttachControl(QV_FourCC("sDif"), &m_labelKernel);
    AttachControl(QV_FourCC("mDif"), &m_listKernel);
    // The same matrix and pattern tags as in the dithering mix-in, but this window handles them
    // itself, because its settings are of another type.
    AttachControl(QV_FourCC("sMat"), &m_labelMatrix);
    AttachControl(QV_FourCC("mMat"), &m_listMatrix);
    AttachControl(QV_FourCC("sPat"), &m_labelPattern);
    AttachControl(QV_FourCC("mPat"), &m_listPattern);
    return true;
}

bool CQV_MivoImageFxDialog_Halftone::InitControls()
{
    CQV_MivoImageFxDialog::InitControls();
    TakeEffect(new CQV_MivoImageFxHalftone());
    ImageFxFillList(m_listType, kImageFxHalftoneTypes);
    ImageFxFillList(m_listKernel, kImageFxHalftoneKernels);
    // Reads the pattern from the settings, so it has to follow TakeEffect.
    FillMatrixList(Halftone()->m_Settings.m_nPattern);
    ImageFxFillList(m_listPattern, kImageFxPatterns);
    return true;
}

void CQV_MivoImageFxDialog_Halftone::FillMatrixList(int pattern)
{
    ImageFxFillMatrixList(m_listMatrix, pattern);
}

void CQV_MivoImageFxDialog_Halftone::ShowTypeControls(int64_t type)
{
    // The two groups exclude each other: error diffusion shows the kernel, dithering shows matrix
    // and pattern.
    const bool diffusion = type == 1;
    m_labelKernel.Show(diffusion);
    m_listKernel.Show(diffusion);
    for (CQV_Control* c : {static_cast<CQV_Control*>(&m_labelMatrix), static_cast<CQV_Control*>(&m_listMatrix),
                           static_cast<CQV_Control*>(&m_labelPattern), static_cast<CQV_Control*>(&m_listPattern)})
        c->Show(!diffusion);
}

void CQV_MivoImageFxDialog_Halftone::UpdateControls()
{
    CQV_MivoImageFxDialog::UpdateControls();
    CQV_MivoImageFxHalftoneSettings& s = Halftone()->m_Settings;
    m_listType.SetCurSel(s.m_nType);
    m_listKernel.SetCurSel(s.m_nKernel);
    // Takes the size by reference and may replace it, so it runs before the preview at the end.
    ImageFxShowMatrix(m_listMatrix, s.m_nPattern, s.m_nMatrixSize);
    m_listPattern.SetCurSel(s.m_nPattern);
    ShowTypeControls(s.m_nType);
    if (ImageFxAutoUpdate())
        Preview();
}

int CQV_MivoImageFxDialog_Halftone::OnCommand(uint64_t command, int64_t* pResult)
{
    if (CQV_MivoImageFxDialog::OnCommand(command, pResult))
        return 1;
    CQV_MivoImageFxHalftoneSettings& s = Halftone()->m_Settings;
    if (command == QV_FourCC("mTyp")) {
        const int64_t type = m_listType.GetCurSel();
        if (type < 0)
            return 1;
        // Follows the list even if the type is the stored one; storing and computing depend on the
        // comparison after it.
        ShowTypeControls(type);
        const bool changed = type != s.m_nType;
        if (changed)
            s.SetType(type);
        ChangedValue(changed);
        return 1;
    }
    if (command == QV_FourCC("mDif")) {
        const int64_t kernel = m_listKernel.GetCurSel();
        const bool changed = kernel >= 0 && kernel != s.m_nKernel;
        if (changed)
            s.SetKernel(kernel);
        ChangedValue(changed);
        return 1;
    }
    if (command == QV_FourCC("mMat")) {
        const int64_t position = m_listMatrix.GetCurSel();
        // Worked out before the position is tested, but used only when the position is 0 or more.
        const int64_t side = Mivo_ImageFxMatrixSide(s.m_nPattern, position);
        const bool changed = position >= 0 && side != s.m_nMatrixSize;
        if (changed)
            s.SetMatrixSize(side);
        ChangedValue(changed);
        return 1;
    }
    if (command == QV_FourCC("mPat")) {
        const int64_t pattern = m_listPattern.GetCurSel();
        const bool changed = pattern >= 0 && pattern != s.m_nPattern;
        if (changed) {
            s.SetPattern(int(pattern));
            // Comes after SetPattern, because the entries and the allowed side depend on the new
            // pattern. A corrected side goes straight into m_nMatrixSize.
            ImageFxShowMatrix(m_listMatrix, s.m_nPattern, s.m_nMatrixSize);
        }
        ChangedValue(changed);
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------- workspace

CQV_MivoImageFxDialog* Mivo_NewImageEffectDialog(CQV_MivoWorkspaceHost* pWorkspace, uint64_t command)
{
    // Null comes back without a workspace, without a current page, or for a command that is none
    // of the four; the caller has to test for it.
    CQV_MivoPage* page = pWorkspace ? pWorkspace->GetCurrentPage() : nullptr;
    if (!page)
        return nullptr;
    // The dialog keeps this pointer into the page, so the page has to live at least as long as the
    // dialog.
    CQV_MivoSelection* selection = &page->m_Selection;
    // The new dialog is handed to the caller, and nothing here keeps a pointer to it.
    switch (command) {
    case QV_FourCC("mIbw"): return new CQV_MivoImageFxDialog_BlackWhite(pWorkspace, selection);
    case QV_FourCC("mIbr"): return new CQV_MivoImageFxDialog_Brightness(pWorkspace, selection);
    case QV_FourCC("mIgr"): return new CQV_MivoImageFxDialog_Grayscale(pWorkspace, selection);
    case QV_FourCC("mIhf"): return new CQV_MivoImageFxDialog_Halftone(pWorkspace, selection);
    default: return nullptr;
    }
}
