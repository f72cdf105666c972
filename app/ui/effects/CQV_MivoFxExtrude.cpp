/*
 * Sweeps the chosen objects into one traced body and runs the dialog that previews or inserts it.
 * The maker walks down to each childless object, paints its sweep to a PNG, traces that to an SVG
 * and imports it, then joins the pieces and colours them. The dialog reads its boxes into
 * m_Settings, and BuildBody runs the maker on those settings, on a worker when there is a
 * workspace. The result becomes a preview or, on OK, goes behind the selection. The undo action
 * begins with the dialog, is filled by the insertion, and is handed over or deleted when the
 * dialog ends.
 */
#include "app/ui/effects/CQV_MivoFxExtrude.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "app/operations/CQV_MivoObjectUtilsBoolOp.h"
#include "app/operations/CQV_MivoObjectUtilsClipper.h"
#include "app/operations/CQV_MivoObjectUtilsSimplify.h"
#include "app/operations/CQV_MivoTranslateCurve.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/trace/CQV_TraceBitmap.h"
#include "app/ui/effects/CQV_MivoFxPlacement.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {

// The render leaves 50 units of white around the swept faces on each side.
constexpr double kExtrudeMargin = 100.0;

// A private folder for one Make: made with mkdtemp (mode 0700, a name nobody could
// have taken first) in the user's temporary folder, removed with what it holds.
struct ExtrudeRunFolder {
    std::string path;
    ExtrudeRunFolder()
    {
        CQV_Path base;
        if (!QV_GetTempFolderPath(&base))
            return;
        std::string pattern = base.GetPathString();
        // Trailing slashes go so that one separator is left: "/tmp/" gives "/tmp/extrude-XXXXXX".
        // The size test keeps a bare "/" from being emptied.
        while (pattern.size() > 1 && pattern.back() == '/')
            pattern.pop_back();
        pattern += "/extrude-XXXXXX";
        // mkdtemp writes the real name over the X's in place, so the pattern is a usable path only
        // after success. On failure path stays empty, which is what Make and the destructor test.
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~ExtrudeRunFolder()
    {
        if (path.empty())
            return;
        // With an error_code, remove_all reports a failed removal instead of throwing, and a throw
        // out of a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // A copy would remove the same folder a second time, possibly while the other one still uses
    // it.
    ExtrudeRunFolder(const ExtrudeRunFolder&) = delete;
    ExtrudeRunFolder& operator=(const ExtrudeRunFolder&) = delete;
};

void ExtrudeDeleteAll(std::vector<CQV_MivoObject*>& objects)
{
    for (CQV_MivoObject* o : objects)
        delete o;
    objects.clear();
}

// The union of the objects given to Make; null when it yields nothing.
CQV_MivoObjectShape* ExtrudeForeground(const std::vector<CQV_MivoObject*>& objects)
{
    CQV_MivoObjectUtilsBoolOp op;
    op.AddObjects(objects, 0);
    return op.Union(0, 0.2);
}

} // namespace

CQV_MivoFxExtrudeMaker::~CQV_MivoFxExtrudeMaker() = default;

// The caller owns the result. Null covers several cases: no objects, no folder, a cancelled run,
// or no piece that could be made; GetRefusal tells whether there is a reason to show.
CQV_MivoObject* CQV_MivoFxExtrudeMaker::Make(const std::vector<CQV_MivoObject*>& objects,
                                             const QV_EXTRUDE_SETTINGS& settings)
{
    m_nRefusal = 0;
    if (objects.empty())
        return nullptr;
    // Lives until Make returns, so the pictures exist for as long as MakeOne needs them, and every
    // return path removes them.
    ExtrudeRunFolder folder;
    if (folder.path.empty()) {
        m_nRefusal = QV_FX_TEXT_EXTRUDE_NO_FOLDER;
        return nullptr;
    }
    // MakeOne finds the folder through this member. Outside Make it is empty, and MakeOne then
    // refuses an object without children.
    m_RunFolder = folder.path;
    std::vector<CQV_MivoObject*> results;
    // The return value is ignored on purpose of the flow: an object that fails is left out and the
    // rest still go on. A refusal id set by one object is not cleared by a later success.
    for (CQV_MivoObject* object : objects)
        MakeOne(object, settings, results);
    m_RunFolder.clear();
    if (IsCancelled()) {
        ExtrudeDeleteAll(results);
        return nullptr;
    }

    CQV_MivoObject* answer = nullptr;
    if (results.size() >= 2) {
        // The union is a separate shape, so the pieces can be deleted before it is looked at.
        CQV_MivoObjectShape* all = QV_ClipperUnionAll(results, false);
        ExtrudeDeleteAll(results);
        // Extrusions whose union is nothing give no answer.
        if (!all)
            return nullptr;
        answer = all;
        if (settings.bRemoveForeground) {
            std::unique_ptr<CQV_MivoObjectShape> front(ExtrudeForeground(objects));
            // Cuts the original objects out of the body. If either the foreground or the cut is
            // null, the uncut body stays the answer.
            if (front)
                if (CQV_MivoObjectShape* cut = QV_ClipperBoolean(front.get(), answer, kQvClipBMinusA, true)) {
                    delete answer;
                    answer = cut;
                }
        }
    } else if (results.size() == 1) {
        answer = results.front();
        // The single piece now belongs to answer; the list only drops its pointer.
        results.clear();
        if (settings.bRemoveForeground) {
            std::unique_ptr<CQV_MivoObjectShape> front(ExtrudeForeground(objects));
            // When the union yields nothing, the first object itself serves as the cutter. It
            // belongs to the page, so it is never put into the unique_ptr.
            CQV_MivoObject* cutter = front ? static_cast<CQV_MivoObject*>(front.get()) : objects.front();
            if (CQV_MivoObjectShape* cut = QV_ClipperBoolean(cutter, answer, kQvClipBMinusA, true)) {
                delete answer;
                answer = cut;
            }
        }
    } else {
        return nullptr;
    }
    answer->SetStrokeType(1);
    answer->SetFillType(1);
    answer->SetFillColor(settings.color);
    answer->SetStrokeColor(settings.color);
    if (settings.bOutlineOnly)
        answer->SetFillType(0);
    answer->RecomputeBounds();
    return answer;
}

// Appends one traced object for each childless object below pObject. A group returns true whatever
// its children did, so only the result list shows what was made.
bool CQV_MivoFxExtrudeMaker::MakeOne(CQV_MivoObject* pObject, const QV_EXTRUDE_SETTINGS& settings,
                                     std::vector<CQV_MivoObject*>& results)
{
    if (!pObject)
        return false;
    if (!pObject->m_Children.empty()) {
        // The loop runs over its own copy of the child list, so it does not depend on that list
        // staying unchanged during the recursion.
        const std::vector<CQV_MivoObject*> children = pObject->m_Children;
        for (CQV_MivoObject* child : children)
            MakeOne(child, settings, results);
        return true;
    }
    if (m_RunFolder.empty() || IsCancelled())
        return false;
    // Settings are in inches and the curve works in document units, so everything passed to it is
    // scaled by U, including the plain number z.
    const double U = Mivo_UnitsPerInch;
    double vx = settings.x, vy = settings.y;
    // In perspective, x and y count from the centre of the selection. With left 2, right 6 and x
    // 1, the point lies at 4 + 1 = 5 inches. Otherwise they are passed on as a plain direction.
    if (settings.bUsePerspective) {
        vx += (settings.bounds[0] + settings.bounds[2]) / 2;
        vy += (settings.bounds[1] + settings.bounds[3]) / 2;
    }
    CQV_MivoTranslateCurve_Extrude curve;
    curve.SetDirectionX(vx * U);
    curve.SetDirectionY(vy * U);
    curve.SetDistance(settings.z * U);
    curve.SetDepth(settings.depth * U);
    curve.SetPerspective(settings.bUsePerspective);
    // Must come before the size check, which reads the bounds the curve holds after this call.
    if (!curve.TranslateObjectPaths(pObject, settings.bounds))
        return false;
    // One pixel per unit: a sweep larger than the picture readers take is refused
    // before anything is allocated.
    const double w = curve.m_BoundsMaxX - curve.m_BoundsMinX + kExtrudeMargin;
    const double h = curve.m_BoundsMaxY - curve.m_BoundsMinY + kExtrudeMargin;
    // The product is compared as a double, so huge sizes cannot wrap round as integers could. The
    // finite tests are needed because a NaN would pass the comparison. The limit is 2^28 pixels:
    // 16384 by 16384 just fits, 20000 by 20000 is refused.
    if (!std::isfinite(w) || !std::isfinite(h) || w * h > double(kMaxPixels)) {
        m_nRefusal = QV_FX_TEXT_EXTRUDE_TOO_LARGE;
        return false;
    }
    CQV_Path png, svg;
    // Every object uses the same two file names. This works because objects are done one after
    // another, and each SVG is imported before the next object starts.
    png.SetPathInFolderString(m_RunFolder, "sweep.png");
    svg.SetPathInFolderString(m_RunFolder, "sweep.svg");
    if (!curve.RenderToPng(png.GetPathText()))
        return false;
    CQV_ImagePng picture;
    if (!picture.LoadFromFile(png))
        return false;
    QV_TRACE_OPTIONS options;
    options.Reset();
    options.SetSmoothness(60);
    CQV_TraceBitmap tracer;
    // Cancel is tested on both sides of the trace: before it to spare the work, after it so that a
    // cancelled run does not go on to import.
    if (IsCancelled() || tracer.Trace(picture, svg, options) != CQV_TraceBitmap::kTraceOk || IsCancelled())
        return false;
    CQV_MivoObjectImporterSvg importer;
    CQV_MivoObject* traced =
        importer.ImportFile(svg, CQV_MivoObjectImporterSvg::kSvg96Dpi | CQV_MivoObjectImporterSvg::kSvgKeepPosition);
    if (!traced)
        return false;
    // The tracer's SVG gives each pixel one point; a pixel was one unit, and the
    // picture's corner lies at the render origin.
    const double k = qv_measure_unit::kPointsPerInch / U;
    // k undoes a scale of U / kPointsPerInch units per point, so a pixel covers one unit again.
    // The last three entries then move the picture: pixel (px, py) lands at (px + m_BitmapOriginX,
    // py + m_BitmapOriginY).
    const double place[9] = {k, 0, 0, 0, k, 0, double(curve.m_BitmapOriginX), double(curve.m_BitmapOriginY), 1};
    traced->ApplyMatrix(place, kMivoXfStore | kMivoXfNoParentBounds);
    traced->UpdateBoundsFromChildren();
    traced->RecomputeBounds();
    // From here the list owns the object, and Make either passes it on or deletes it.
    results.push_back(traced);
    return true;
}

// ---- dialog

CQV_MivoFxExtrudeDialog::CQV_MivoFxExtrudeDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoPage* pPage)
    : CQV_MivoFxDialog(pWorkspace, pPage ? &pPage->m_Selection : nullptr), m_pPage(pPage)
{
    // Its own step, holding the one added body.
    delete m_pUndoAction;
    // Stays null when there is no workspace; the insertion and EndWithResult both accept a null
    // action.
    m_pUndoAction = nullptr;
    if (m_pWorkspace)
        m_pUndoAction = m_pWorkspace->NewUndoAction(QV_FX_TEXT_EXTRUDE_TITLE, 0);
    if (m_pUndoAction)
        m_pUndoAction->Begin(CQV_UndoAction_Mivo::kModeItems);
    if (m_pPage)
        m_pPage->NumberObjects();
}

bool CQV_MivoFxExtrudeDialog::AttachControls()
{
    AttachControl(QV_FourCC("eAnx"), &m_editXOffset);
    AttachControl(QV_FourCC("eAny"), &m_editYOffset);
    AttachControl(QV_FourCC("eAnz"), &m_editZOffset);
    AttachControl(QV_FourCC("eDep"), &m_editDepth);
    AttachControl(QV_FourCC("cPrv"), &m_checkPreview);
    AttachControl(QV_FourCC("cPrs"), &m_checkUsePerspective);
    AttachControl(QV_FourCC("cRmf"), &m_checkRemoveForeground);
    AttachControl(QV_FourCC("bCol"), &m_buttonColor);
    AttachControl(QV_FourCC("cOut"), &m_checkOutlineOnly);
    AttachControl(QV_FourCC("bPrv"), &m_buttonPreview);
    return true;
}

bool CQV_MivoFxExtrudeDialog::InitControls()
{
    SetupEditBox(m_editXOffset, QV_EDIT_FILTER_SIGNED_DECIMAL, -20, 20, 0.5);
    SetupEditBox(m_editYOffset, QV_EDIT_FILTER_SIGNED_DECIMAL, -20, 20, 0.5);
    SetupEditBox(m_editDepth, QV_EDIT_FILTER_DECIMAL, 0.1, 20, 0.5);
    m_editZOffset.SetNotifyDialog(this, 0);
    return true;
}

// Codes 0, 1 and 2 are inches, millimetres and centimetres. The starting range and step are those
// for inches; the other two replace them.
void CQV_MivoFxExtrudeDialog::SetUnits(int32_t units)
{
    double range = 100, step = 0.2;
    switch (units) {
    case 1:
        range = 1000, step = 1, m_dUnitFactor = qv_measure_unit::kMmPerInch;
        break;
    case 2:
        range = 1000, step = 0.5, m_dUnitFactor = qv_measure_unit::kCmPerInch;
        break;
    case 0:
        m_dUnitFactor = 1.0;
        break;
    default:
        // An unknown code only changes the shown suffix to inches; the factor and the arrow ranges
        // are left as they were.
        OnUnitsChanged(QV_UNIT_INCH);
        return;
    }
    m_editXOffset.AttachArrows(0, 0, -range, range, step);
    m_editYOffset.AttachArrows(0, 0, -range, range, step);
    m_editDepth.AttachArrows(0, 0, 0, range, step);
    OnUnitsChanged(units == 1 ? QV_UNIT_MM : units == 2 ? QV_UNIT_CM : QV_UNIT_INCH);
}

void CQV_MivoFxExtrudeDialog::OnUnitsChanged(int64_t suffix)
{
    for (CQV_ControlEditBoxMeasure* box : {&m_editXOffset, &m_editYOffset, &m_editDepth})
        box->SetUnits(suffix, false);
}

void CQV_MivoFxExtrudeDialog::LoadFromSettings()
{
    // The units are set first so that the lengths below are shown in the document's unit.
    SetUnits(GetDocumentUnits());
    CQV_Rect<double> b;
    // Taken once, when the dialog loads, and later used as the centre for perspective. If no
    // bounds can be had, the earlier ones stay.
    if (m_pPage && Mivo_GetObjectsBounds(m_pPage->m_Selection.m_Objects, b)) {
        m_Settings.bounds[0] = b.left;
        m_Settings.bounds[1] = b.top;
        m_Settings.bounds[2] = b.right;
        m_Settings.bounds[3] = b.bottom;
    }
    ShowLength(m_editXOffset, m_Settings.x, 3);
    ShowLength(m_editYOffset, m_Settings.y, 3);
    ShowLength(m_editDepth, m_Settings.depth, 3);
    m_editZOffset.SetDouble(0, 2, false, m_Settings.z);
    m_checkUsePerspective.SetCheck(m_Settings.bUsePerspective);
    m_checkRemoveForeground.SetCheck(m_Settings.bRemoveForeground);
    m_checkOutlineOnly.SetCheck(m_Settings.bOutlineOnly);
    m_buttonColor.SetColor(m_Settings.color, true);
    m_checkPreview.SetCheck(m_bAutoPreview);
    // Comes last because UpdatePreview reads every control back through ReadValues, so all of them
    // must be filled by now.
    if (m_bAutoPreview)
        UpdatePreview();
}

// Values are gathered in locals and stored only once all four boxes have been read, so a bad box
// leaves m_Settings untouched. bRemoveForeground is not read here; both callers set it themselves
// after a successful read.
bool CQV_MivoFxExtrudeDialog::ReadValues(bool refresh)
{
    double x = 0, y = 0, z = 0, depth = 0;
    if (!ReadLength(m_editXOffset, &x))
        return false;
    if (refresh)
        ShowLength(m_editXOffset, x, 3);
    if (!ReadLength(m_editYOffset, &y))
        return false;
    if (refresh)
        ShowLength(m_editYOffset, y, 3);
    // z is a plain number, in no unit.
    if (!m_editZOffset.GetDoubleChecked(&z) || !std::isfinite(z) || !ReadLength(m_editDepth, &depth))
        return false;
    if (refresh)
        ShowLength(m_editDepth, depth, 3);
    m_Settings.bUsePerspective = m_checkUsePerspective.GetCheck();
    m_Settings.bOutlineOnly = m_checkOutlineOnly.GetCheck();
    m_buttonColor.GetColor(&m_Settings.color);
    m_Settings.x = x;
    m_Settings.y = y;
    m_Settings.z = z;
    m_Settings.depth = depth;
    return true;
}

// The caller owns the body. On null, m_nLastRefusal and m_bLastCancelled tell a refusal from a
// cancel; with neither set there was simply nothing to build.
CQV_MivoObject* CQV_MivoFxExtrudeDialog::BuildBody()
{
    m_nLastRefusal = 0;
    m_bLastCancelled = false;
    if (!m_pPage)
        return nullptr;
    // Painting and tracing take a while for large sweeps: they run on a worker while
    // the progress window offers Cancel. The worker only reads the selection.
    const std::vector<CQV_MivoObject*> objects = m_pPage->m_Selection.m_Objects;
    // A copy, because the window's events may run during the build and ReadValues could then
    // change m_Settings under the worker.
    const QV_EXTRUDE_SETTINGS settings = m_Settings;
    CQV_MivoObject* body = nullptr;
    unsigned long refusal = 0;
    // Captures locals by reference, so the work has to be over before BuildBody returns.
    auto work = [&objects, &settings, &body, &refusal](CQV_MivoProgress& progress) {
        CQV_MivoFxExtrudeMaker maker;
        maker.SetCancelFlag(&progress.m_bCancelled);
        body = maker.Build(objects, settings);
        refusal = maker.GetRefusal();
        // Simplified for the preview as for OK: the preview is the body OK adds.
        if (body) {
            QV_PATH_SIMPLIFIER simplifier;
            simplifier.Run({body}, 1, nullptr, 0.2);
        }
    };
    CQV_String status;
    status.LoadString(QV_FX_TEXT_EXTRUDE_STATUS);
    if (m_pWorkspace) {
        // A counter rather than a flag: builds can nest while events run, and IsBuilding must stay
        // true until the outermost one is done.
        ++m_nBuilding;
        const bool finished = m_pWorkspace->RunOnWorker(status, work);
        --m_nBuilding;
        if (!finished) {
            // The worker may already have finished a body when Cancel is noticed, and nobody else
            // would free it.
            delete body;
            m_bLastCancelled = true;
            return nullptr;
        }
    } else {
        CQV_MivoProgress progress;
        work(progress);
    }
    // A body wins over a refusal. If one of two objects is too large, the other still gives a body
    // and no message appears.
    m_nLastRefusal = body ? 0 : refusal;
    if (m_nLastRefusal != 0)
        Refuse(m_nLastRefusal);
    return body;
}

void CQV_MivoFxExtrudeDialog::UpdatePreview()
{
    // The flags are tested before ReadValues, which would otherwise rewrite the boxes of a window
    // that has ended or is committing.
    if (m_bEnded || m_bCommitting || !ReadValues(true))
        return;
    m_Settings.bRemoveForeground = m_checkRemoveForeground.GetCheck();
    CQV_MivoObject* body = BuildBody();
    CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr;
    // Without a body the previous preview stays.
    if (!body || !mat || m_bEnded) {
        delete body;
        return;
    }
    // The old preview is cleared only now that its replacement is ready. The mat control holds the
    // new body from here on.
    mat->ClearPreviewObjects(true);
    mat->AddPreviewObject(body, 1);
    m_pWorkspace->UpdateMatView(2);
}

int CQV_MivoFxExtrudeDialog::OnEditEnd(CQV_Control* pControl)
{
    if (pControl != &m_editXOffset && pControl != &m_editYOffset && pControl != &m_editDepth)
        return 0;
    double v = 0;
    // A box that cannot be read yet, such as a half-typed number, starts no build.
    if (m_bAutoPreview && ReadLength(*static_cast<CQV_ControlEditBox*>(pControl), &v))
        UpdatePreview();
    return 1;
}

void CQV_MivoFxExtrudeDialog::OnEditChanged(CQV_ControlEditBox* pBox)
{
    OnEditEnd(pBox);
}

int CQV_MivoFxExtrudeDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    if (command == QV_FourCC("bCol") || command == QV_FourCC("cOut") || command == QV_FourCC("cPrs") ||
        command == QV_FourCC("cRmf")) {
        if (m_bAutoPreview)
            UpdatePreview();
        return 1;
    }
    if (command == QV_FourCC("bPrv")) {
        // The button builds a preview even when automatic preview is off.
        UpdatePreview();
        return 1;
    }
    if (command == QV_FourCC("cPrv")) {
        // Only stores the choice; the next change of a value or option acts on it.
        m_bAutoPreview = m_checkPreview.GetCheck();
        return 1;
    }
    // Cancel (the previews go) and OK as every effect dialog.
    return CQV_MivoFxDialog::OnCommand(command, pResult);
}

// False keeps the window open, true lets it close.
bool CQV_MivoFxExtrudeDialog::OnOK()
{
    ClearPreviewObjects();
    if (!ReadValues(false))
        return false;
    m_Settings.bRemoveForeground = m_checkRemoveForeground.GetCheck();
    // Events that arrive during the build would otherwise start a preview of their own through
    // UpdatePreview.
    m_bCommitting = true;
    std::unique_ptr<CQV_MivoObject> body(BuildBody());
    m_bCommitting = false;
    // The window ended during the build; the unique_ptr frees the body.
    if (m_bEnded)
        return false;
    // Refused settings (the message was shown) or a cancelled build keep the window
    // open to change them.
    if (!body && (m_nLastRefusal != 0 || m_bLastCancelled))
        return false;
    if (!body) {
        // Nothing to add: no empty step.
        delete m_pUndoAction;
        // With no action left, EndWithResult has nothing to add to the undo list.
        m_pUndoAction = nullptr;
        return true;
    }
    body->SetName(CQV_String("3D Extrude"));
    // A failed insertion leaves the body with the unique_ptr, which deletes it. After success the
    // page holds it, hence the release below.
    if (!Mivo_InsertBehindSelection(m_pPage, m_pSelection, body.get(), m_pUndoAction))
        return false;
    body.release();
    return true;
}

void CQV_MivoFxExtrudeDialog::EndWithResult(int64_t code)
{
    // A second call would end the dialog twice.
    if (m_bEnded)
        return;
    m_bEnded = true;
    // Only OK with an action still present hands it to the workspace; in every other case the
    // action is deleted. Either way it is no longer the dialog's, so the pointer is nulled.
    if (code == int64_t(QV_FourCC("ok  ")) && m_pWorkspace && m_pUndoAction)
        m_pWorkspace->AddUndoAction(m_pUndoAction, 0);
    else
        delete m_pUndoAction;
    m_pUndoAction = nullptr;
    if (m_pWorkspace) {
        m_pWorkspace->UpdateMatView(0);
        m_pWorkspace->UpdatePropertiesPanel();
    }
    EndDialog(code);
}

bool CQV_MivoFxExtrudeDialog::OnClose()
{
    // Set before the base class closes the window, so that a build still running finds it ended.
    m_bEnded = true;
    return CQV_MivoFxDialog::OnClose();
}
