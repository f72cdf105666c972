/*
 * Builds a shadow from offset outlines of the page's selected objects, previews it on the mat and,
 * on OK, inserts it into the page as one undo step. Control changes update the members and go
 * through UpdatePreview, where BuildShadow makes a new m_pResult from the sources gathered in
 * m_Offset. OnOK reads the boxes again, finishes the result and gives it to the page; Finish then
 * settles the undo action. The mat shows m_pResult without owning it, so the preview must be
 * cleared before that object is deleted or handed on.
 */
#include "app/ui/effects/CQV_MivoShadowLayerDialog.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/operations/CQV_MivoObjectUtilsSimplify.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/ui/QV_MeasureUnit.h"
#include "toolkit/core/CQV_String.h"

namespace {

// The title of the message that a work budget refused the result.
constexpr unsigned long kShadowRefusedTitleText = 24320;

// Drawing units per inch. m_Size is kept in inches whatever the box shows, and this factor turns
// it into offset distances and slider positions: 0.25 inch gives 24.
constexpr double kShadowLayerUnits = 96.0;
constexpr long kShadowLayerSliderMax = 288;  // 3 inches
constexpr double kShadowLayerRefitTolerance = 0.2;

// The colour as whole 8-bit channels, the way the window derives its defaults.
int ShadowLayerChannel(double v)
{
    // Rounding rather than truncating brings a channel stored as n / 255.0 back to n; 0.5 becomes
    // 127.5 and so 128. Clamping first keeps the result within 0 to 255.
    return int(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

CQV_Color ShadowLayerScaled(int r, int g, int b, double factor)
{
    // Each product is cut to a whole channel, so 128 scaled by 0.75 gives 96, and by 0.1 gives 12
    // rather than 12.8.
    return CQV_Color(int(r * factor) / 255.0, int(g * factor) / 255.0, int(b * factor) / 255.0);
}

// Drops the sub-paths that trace an outline an earlier one traces already.
void ShadowLayerRemoveDuplicates(CQV_MivoPathList& list)
{
    // Old states are wiped first, since a leftover 2 would get a sub-path removed below although
    // MarkDuplicates did not choose it.
    for (CQV_MivoSubPath* sp : list.SubPaths())
        sp->m_State = 0;
    list.MarkDuplicates();
    // The marked sub-paths are gathered first and removed afterwards, because removal changes the
    // list being walked.
    std::vector<CQV_MivoSubPath*> marked;
    for (CQV_MivoSubPath* sp : list.SubPaths())
        if (sp->m_State == 2)
            marked.push_back(sp);
    for (CQV_MivoSubPath* sp : marked)
        list.RemoveSubPath(sp);
}

void ShadowLayerPaint(CQV_MivoObjectShape* shape, const CQV_Color& colour, bool outlineOnly)
{
    shape->SetFillColor(colour);
    shape->SetStrokeColor(colour);
    if (outlineOnly)
        shape->SetFillType(0);
}

bool ShadowLayerEmpty(const CQV_MivoObjectShape* shape)
{
    return !shape || shape->m_PathList.GetSubPathCount() == 0;
}

} // namespace

CQV_MivoShadowLayerDialog::CQV_MivoShadowLayerDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoPage* pPage)
    : CQV_MivoPageWindow(pWorkspace, pPage), m_StartColor(136 / 255.0, 136 / 255.0, 136 / 255.0),
      m_EndColor(0.0, 0.0, 0.0)
{
    Mivo_ResetModifyCount();
    if (m_pWorkspace)
        m_pUndoAction = m_pWorkspace->NewUndoAction(QV_SHADOW_LAYER_TEXT_UNDO, 0);
    if (m_pUndoAction)
        m_pUndoAction->Begin(CQV_UndoAction_Mivo::kModeItems);
    // The numbers decide which selected object the shadow goes behind.
    if (m_pPage)
        m_pPage->NumberObjects();
}

CQV_MivoShadowLayerDialog::~CQV_MivoShadowLayerDialog()
{
    // The mat must drop its pointer before the result is deleted. After a successful OK both
    // pointers are already null and the deletes do nothing.
    ClearPreviewLists();
    delete m_pResult;
    m_pResult = nullptr;
    delete m_pUndoAction;
    m_pUndoAction = nullptr;
}

bool CQV_MivoShadowLayerDialog::AttachControls()
{
    AttachControl(QV_FourCC("eSiz"), &m_editSize);
    AttachControl(QV_FourCC("slSz"), &m_sliderSize);
    AttachControl(QV_FourCC("mTyp"), &m_comboShadowType);
    AttachControl(QV_FourCC("sMit"), &m_staticMiter);
    AttachControl(QV_FourCC("eMit"), &m_editMiterLimit);
    AttachControl(QV_FourCC("cIns"), &m_checkInsetShadow);
    AttachControl(QV_FourCC("cBlk"), &m_checkBlackout);
    AttachControl(QV_FourCC("cOut"), &m_checkOutlineOnly);
    AttachControl(QV_FourCC("cPnc"), &m_checkPrintCutOutline);
    AttachControl(QV_FourCC("eCnt"), &m_editCount);
    AttachControl(QV_FourCC("eGap"), &m_editDupVariance);
    AttachControl(QV_FourCC("bCo1"), &m_buttonColor);
    AttachControl(QV_FourCC("bCo2"), &m_buttonColorEnd);
    return true;
}

void CQV_MivoShadowLayerDialog::SetupBox(CQV_ControlEditBox& box, int32_t filter, double min, double max, double step)
{
    box.SetCharFilter(filter);
    box.SetNotifyDialog(this, 0);
    box.AttachArrows(0, 0, min, max, step);
    // Clearing the handlers first keeps a repeated setup from calling OnBoxChanged twice for one
    // change.
    box.m_OnChange.RemoveAllHandlers();
    box.m_OnChange.AddHandler(QV_NewDelegate(this, &CQV_MivoShadowLayerDialog::OnBoxChanged));
}

bool CQV_MivoShadowLayerDialog::InitControls()
{
    m_comboShadowType.ResetContent();
    // The order of the rows is fixed: the row number is stored as m_ShadowType, with 0 miter, 1
    // round and 2 square, and BuildShadow picks the join from it.
    m_comboShadowType.AddStringId(QV_SHADOW_LAYER_TEXT_MITER);
    m_comboShadowType.AddStringId(QV_SHADOW_LAYER_TEXT_ROUND);
    m_comboShadowType.AddStringId(QV_SHADOW_LAYER_TEXT_SQUARE);
    m_sliderSize.SetRange(0, kShadowLayerSliderMax, false);
    SetupBox(m_editSize, QV_EDIT_FILTER_DECIMAL, 0.001, 10, 0.1);
    SetupBox(m_editMiterLimit, QV_EDIT_FILTER_DECIMAL, 0, 10, 1.0);
    SetupBox(m_editCount, QV_EDIT_FILTER_DIGITS, 1, double(QV_SHADOW_LAYER_MAX_COUNT), 1);
    SetupBox(m_editDupVariance, QV_EDIT_FILTER_DECIMAL, 0.1, 3, 0.1);
    return true;
}

bool CQV_MivoShadowLayerDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    LoadFromSettings();
    return true;
}

void CQV_MivoShadowLayerDialog::SetUnits(int32_t units)
{
    int64_t suffix = QV_UNIT_INCH;
    switch (units) {
    case 0:
        // The factor is the number of shown units in one inch: sizes are multiplied by it for
        // display and divided by it when read, so 25.4 mm is kept as 1. The arrow limits and
        // m_dMaxShownSize are in the shown unit and have to change along with it.
        m_dUnitFactor = 1.0;
        m_editSize.AttachArrows(0, 0, 0.001, 10, 0.1);
        m_dMaxShownSize = 10;
        m_strMaxSize = "10 in";
        break;
    case 1:
        m_dUnitFactor = qv_measure_unit::kMmPerInch;
        suffix = QV_UNIT_MM;
        m_editSize.AttachArrows(0, 0, 0.001, 200, 5);
        m_dMaxShownSize = 200;
        m_strMaxSize = "200 mm";
        break;
    case 2:
        m_dUnitFactor = qv_measure_unit::kCmPerInch;
        suffix = QV_UNIT_CM;
        m_editSize.AttachArrows(0, 0, 0.001, 20, 0.2);
        m_dMaxShownSize = 20;
        m_strMaxSize = "20 cm";
        break;
    default:
        break;
    }
    m_editSize.SetUnits(suffix, false);
}

void CQV_MivoShadowLayerDialog::RefillOffset()
{
    // The reset comes first because AddObjects adds to what is there. Previews reuse these
    // sources, so a change to the selection reaches the shadow only after another refill.
    m_Offset.Reset();
    if (m_pPage)
        m_Offset.AddObjects(m_pPage->m_Selection.m_Objects, 3);
}

bool CQV_MivoShadowLayerDialog::TakeSize(double shown)
{
    // The limit is in the shown unit, so this check has to run before the value is divided by
    // m_dUnitFactor. Only the upper bound is tested here; both callers turn down negative and
    // non-finite values first.
    if (shown <= m_dMaxShownSize)
        return true;
    Mivo_MessageBox(this, "Shadow Layer", "The size must be from 0 to %s.", m_strMaxSize.c_str());
    // The box shows the size that stays in force.
    ShowSize();
    return false;
}

void CQV_MivoShadowLayerDialog::ShowSize()
{
    // The flag makes OnCommand ignore an 'slSz' raised by SetPos. Without it the slider's rounded
    // and clamped position would overwrite the exact size: 5 inches is 480 units, is held at 288,
    // and would come back as 3 inches.
    m_bSettingSlider = true;
    m_sliderSize.SetPos(long(std::lround(std::clamp(m_Size * kShadowLayerUnits, 0.0, double(kShadowLayerSliderMax)))),
                        true);
    m_bSettingSlider = false;
    m_editSize.SetDouble(0, 3, false, m_Size * m_dUnitFactor);
}

void CQV_MivoShadowLayerDialog::ShowTypeControls()
{
    m_staticMiter.Show(m_ShadowType == 0);
    m_editMiterLimit.Show(m_ShadowType == 0);
}

void CQV_MivoShadowLayerDialog::EnableLayerControls()
{
    // The gap factor and the end colour act from the second layer on, so a single layer has no use
    // for them.
    m_editDupVariance.Enable(m_LayerCount > 1);
    m_buttonColorEnd.Enable(m_LayerCount > 1);
}

void CQV_MivoShadowLayerDialog::LoadFromSettings()
{
    CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    // The units go first because ShowSize needs the factor, and the sources are gathered before
    // the UpdatePreview at the end needs them.
    SetUnits(document ? document->m_Units : 0);
    RefillOffset();
    m_Size = Mivo_GetAppSettings().m_fDefaultShadowSize;
    // A stored default that is negative or not a number would spoil the offset distance, so 0.05
    // inch takes its place.
    if (!std::isfinite(m_Size) || m_Size < 0)
        m_Size = 0.05;
    ShowSize();
    m_comboShadowType.SetCurSel(m_ShadowType);
    ShowTypeControls();
    m_editMiterLimit.SetDouble(0, 2, false, m_MiterLimit);
    m_editCount.SetInt(m_LayerCount, false);
    m_editDupVariance.SetDouble(0, 1, false, m_GapFactor);

    // Shadows a shade darker than a common fill; a black one starts from mid grey.
    CQV_Color fill(0.0, 0.0, 0.0);
    const int common = m_pPage ? m_pPage->m_Selection.GetCommonFillColor(fill) : 1;
    // A result of 2 keeps the constructor's colours, grey 136 and black. A result of 1, also used
    // when there is no page, counts as black and so becomes grey 128, giving 96 for the start and
    // 12 for the end. Otherwise the fill that was found is scaled.
    if (common != 2) {
        if (common == 1)
            fill = CQV_Color(0.0, 0.0, 0.0);
        int r = ShadowLayerChannel(fill.fRed), g = ShadowLayerChannel(fill.fGreen), b = ShadowLayerChannel(fill.fBlue);
        if (r == 0 && g == 0 && b == 0)
            r = g = b = 128;
        m_StartColor = ShadowLayerScaled(r, g, b, 0.75);
        m_EndColor = ShadowLayerScaled(r, g, b, 0.1);
    }
    m_buttonColor.SetColor(m_StartColor, true);
    m_buttonColorEnd.SetColor(m_EndColor, true);
    EnableLayerControls();
    UpdatePreview();
}

// Returns a new object that the caller owns: a plain shape for one layer, a group for several.
// Null means there is nothing to show; m_strRefusal then holds the reason if a budget refused the
// work, and is empty otherwise. A non-zero finalBuild turns on refitting, which previews leave
// out.
CQV_MivoObject* CQV_MivoShadowLayerDialog::BuildShadow(int finalBuild)
{
    const bool inset = m_checkInsetShadow.GetCheck();
    const bool blackout = m_checkBlackout.GetCheck();
    QV_OFFSET_SETTINGS settings;
    settings.nJoinType = m_ShadowType == 0 ? 2 : (m_ShadowType == 1 ? 1 : 0);
    settings.fMiterLimit = std::max(m_MiterLimit, 0.0);
    // The sign sets the direction: 0.05 inch gives 4.8 outward and -4.8 for an inset shadow.
    settings.fDistance = m_Size * kShadowLayerUnits * (inset ? -1.0 : 1.0);
    settings.bRefit = finalBuild ? 1 : 0;
    settings.bIgnoreHoles = blackout ? 1 : 0;
    settings.bSkipLocked = 1;
    settings.bOnlyVisible = 1;
    m_strRefusal.clear();
    if (!std::isfinite(settings.fDistance))
        return nullptr;

    CQV_MivoObjectShape* first = m_Offset.OutlineAll(settings);
    // Copied before the empty test, so that a null return still carries the reason to TellRefusal.
    m_strRefusal = m_Offset.m_strRefusal;
    if (ShadowLayerEmpty(first)) {
        delete first;
        return nullptr;
    }
    if (blackout)
        ShadowLayerRemoveDuplicates(first->m_PathList);
    ShadowLayerPaint(first, m_StartColor, m_bOutlineOnly);

    const int64_t count = std::clamp<int64_t>(m_LayerCount, 1, QV_SHADOW_LAYER_MAX_COUNT);
    std::vector<CQV_MivoObjectShape*> layers{first};
    for (int64_t i = 1; i < count; ++i) {
        // Each further layer is offset from the one before, not from the selection, by a distance
        // scaled again by the gap factor. With 9.6 units and a factor of 0.5 the steps are 9.6,
        // 4.8 and 2.4, which puts the outlines 9.6, 14.4 and 16.8 units out.
        CQV_MivoObjectUtilsOffset next;
        next.AddObject(layers.back(), 0);
        settings.fDistance *= m_GapFactor;
        CQV_MivoObjectShape* layer = next.OutlineAll(settings);
        if (!next.m_strRefusal.empty()) {
            // A layer refused by its budget: no shadow rather than fewer layers than asked.
            m_strRefusal = next.m_strRefusal;
            for (CQV_MivoObjectShape* made : layers)
                delete made;
            delete layer;
            return nullptr;
        }
        // An empty layer without a refusal ends the series, as when an inset has shrunk to
        // nothing; the layers made so far are kept. This test must follow the refusal test, or a
        // refused layer could pass for a normal end.
        if (ShadowLayerEmpty(layer)) {
            delete layer;
            break;
        }
        if (blackout)
            ShadowLayerRemoveDuplicates(layer->m_PathList);
        // The fraction is taken from the number of layers asked for and stays below 1: four layers
        // get 0, 0.25, 0.5 and 0.75 of the way from the start colour to the end colour.
        const double t = double(i) / double(count);
        const CQV_Color colour(std::min(m_StartColor.fRed + (m_EndColor.fRed - m_StartColor.fRed) * t, 1.0),
                               std::min(m_StartColor.fGreen + (m_EndColor.fGreen - m_StartColor.fGreen) * t, 1.0),
                               std::min(m_StartColor.fBlue + (m_EndColor.fBlue - m_StartColor.fBlue) * t, 1.0));
        ShadowLayerPaint(layer, colour, m_bOutlineOnly);
        layers.push_back(layer);
    }
    // A lone layer needs no group. With several, outward layers grow as they are made and have to
    // be turned round, while inset layers shrink and already stand largest first.
    if (layers.size() == 1)
        return first;
    // The largest layer first, so it is drawn furthest back.
    if (settings.fDistance > 0)
        std::reverse(layers.begin(), layers.end());
    auto* group = new CQV_MivoObjectGroup();
    for (CQV_MivoObjectShape* layer : layers)
        group->AddChild(layer);
    group->RecomputeBounds();
    return group;
}

void CQV_MivoShadowLayerDialog::ClearPreviewLists()
{
    // The preview is the dialog's own result: the mat only forgets it.
    CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr;
    if (mat)
        mat->ClearPreviewObjects(false);
}

void CQV_MivoShadowLayerDialog::TellRefusal(bool again)
{
    // While previewing, the same reason is told once, so that dragging the slider does not bring
    // up the message at every step. OK passes true and is always answered when there is a reason.
    if (m_strRefusal.empty() || (!again && m_strRefusal == m_strToldRefusal))
        return;
    m_strToldRefusal = m_strRefusal;
    Mivo_MessageBox(m_pWorkspace ? m_pWorkspace->GetParentWindow() : nullptr, CQV_String(kShadowRefusedTitleText).GetString(),
                    "%s", m_strRefusal.c_str());
}

void CQV_MivoShadowLayerDialog::UpdatePreview()
{
    // The new shadow is built before the old one is touched, so a null result leaves the former
    // preview and m_pResult in place.
    CQV_MivoObject* shadow = BuildShadow(0);
    if (!shadow) {
        TellRefusal(false);
        return;
    }
    ClearPreviewLists();
    delete m_pResult;
    m_pResult = shadow;
    if (CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr)
        mat->AddPreviewObject(m_pResult, m_checkInsetShadow.GetCheck() ? 0 : 1);
    if (m_pWorkspace)
        m_pWorkspace->UpdateMatView(2);
}

void CQV_MivoShadowLayerDialog::OnBoxChanged(CQV_ControlEditBox* pBox)
{
    OnBoxEdited(pBox);
}

int CQV_MivoShadowLayerDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    return OnBoxEdited(pControl);
}

// Shared by the change handler and the end of an edit. A value is compared with its member before
// being stored, so an event that changes nothing does not rebuild the shadow. Returns 0 for a
// control that is not one of the four boxes.
int CQV_MivoShadowLayerDialog::OnBoxEdited(CQV_Control* pControl)
{
    double v = 0;
    bool changed = false;
    if (pControl == &m_editSize) {
        if (m_editSize.GetDoubleChecked(&v) && std::isfinite(v) && v >= 0 && TakeSize(v)) {
            changed = v / m_dUnitFactor != m_Size;
            m_Size = v / m_dUnitFactor;
        }
        // Runs for refused text too: the box goes back to the size in force, and the slider
        // follows an accepted one.
        ShowSize();
    } else if (pControl == &m_editMiterLimit) {
        if (m_editMiterLimit.GetDoubleChecked(&v) && std::isfinite(v)) {
            changed = v != m_MiterLimit;
            m_MiterLimit = v;
        }
    } else if (pControl == &m_editCount) {
        int64_t n = 0;
        if (m_editCount.GetIntChecked(&n)) {
            // The clamped number is written back, so the box shows the count that is really used;
            // 0 becomes 1.
            n = std::clamp<int64_t>(n, 1, QV_SHADOW_LAYER_MAX_COUNT);
            changed = n != m_LayerCount;
            m_LayerCount = n;
            m_editCount.SetInt(n, false);
        }
        EnableLayerControls();
    } else if (pControl == &m_editDupVariance) {
        if (m_editDupVariance.GetDoubleChecked(&v) && std::isfinite(v)) {
            v = std::clamp(v, 0.1, 3.0);
            changed = v != m_GapFactor;
            m_GapFactor = v;
            m_editDupVariance.SetDouble(0, 1, false, m_GapFactor);
        }
    } else {
        return 0;
    }
    if (changed)
        UpdatePreview();
    return 1;
}

int CQV_MivoShadowLayerDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("slSz"): {
        if (m_bSettingSlider)
            return 1;
        // The inverse of ShowSize: position 48 is 0.5 inch. Only the box is refreshed, since the
        // slider already stands there.
        const double size = double(m_sliderSize.GetPos()) / kShadowLayerUnits;
        if (size != m_Size) {
            m_Size = size;
            m_editSize.SetDouble(0, 3, false, m_Size * m_dUnitFactor);
            UpdatePreview();
        }
        return 1;
    }
    case QV_FourCC("mTyp"): {
        const int64_t type = m_comboShadowType.GetCurSel();
        if (type >= 0 && type <= 2 && type != m_ShadowType) {
            m_ShadowType = type;
            ShowTypeControls();
            UpdatePreview();
        }
        return 1;
    }
    case QV_FourCC("cIns"):
        // Switching the direction replaces the current size with a starting value in inches, 0.05
        // for inset and 0.1 for outward.
        m_Size = m_checkInsetShadow.GetCheck() ? 0.05 : 0.1;
        ShowSize();
        UpdatePreview();
        return 1;
    case QV_FourCC("cBlk"):
        RefillOffset();
        UpdatePreview();
        return 1;
    case QV_FourCC("cOut"):
        m_bOutlineOnly = m_checkOutlineOnly.GetCheck();
        UpdatePreview();
        return 1;
    case QV_FourCC("bCo1"):
    case QV_FourCC("bCo2"): {
        CQV_Color start, end;
        m_buttonColor.GetColor(&start);
        m_buttonColorEnd.GetColor(&end);
        // Packed values are compared, so a difference too small to alter the packed colour does
        // not cause a rebuild.
        const bool changed = start.GetPackedRgb() != m_StartColor.GetPackedRgb() ||
                             end.GetPackedRgb() != m_EndColor.GetPackedRgb();
        m_StartColor = start;
        m_EndColor = end;
        if (changed)
            UpdatePreview();
        return 1;
    }
    case QV_FourCC("ok  "):
        // When OnOK returns false the window stays open and the undo action stays pending.
        if (OnOK())
            Finish(int64_t(QV_FourCC("ok  ")));
        return 1;
    case QV_FourCC("not!"):
        ClearPreviewLists();
        Finish(int64_t(QV_FourCC("not!")));
        return 1;
    default:
        return 0;
    }
}

bool CQV_MivoShadowLayerDialog::OnOK()
{
    if (!m_pPage)
        return false;
    // The boxes are read into locals and the members are set only after size, miter limit and
    // count have all been read, so a bad entry in one of them does not leave the settings half
    // changed.
    double size = 0, miter = 0, gap = 0;
    int64_t count = 0;
    if (!m_editSize.GetDoubleChecked(&size) || !std::isfinite(size) || size < 0 || !TakeSize(size))
        return false;
    if (!m_editMiterLimit.GetDoubleChecked(&miter) || !std::isfinite(miter))
        return false;
    if (!m_editCount.GetIntChecked(&count))
        return false;
    size /= m_dUnitFactor;
    count = std::clamp<int64_t>(count, 1, QV_SHADOW_LAYER_MAX_COUNT);
    bool changed = size != m_Size;
    m_Size = size;
    changed = changed || miter != m_MiterLimit || count != m_LayerCount;
    m_MiterLimit = miter;
    m_LayerCount = count;
    // An unreadable gap does not stop OK; the factor in force is kept.
    if (m_editDupVariance.GetDoubleChecked(&gap) && std::isfinite(gap)) {
        gap = std::clamp(gap, 0.1, 3.0);
        changed = changed || gap != m_GapFactor;
        m_GapFactor = gap;
    }
    CQV_Color start, end;
    m_buttonColor.GetColor(&start);
    m_buttonColorEnd.GetColor(&end);
    changed = changed || start.GetPackedRgb() != m_StartColor.GetPackedRgb() ||
              end.GetPackedRgb() != m_EndColor.GetPackedRgb();
    m_StartColor = start;
    m_EndColor = end;

    if (changed || !m_pResult) {
        CQV_MivoObject* shadow = BuildShadow(1);
        if (!shadow) {
            // Refused by its budget: the page stays as it was and the window open.
            TellRefusal(true);
            return false;
        }
        ClearPreviewLists();
        delete m_pResult;
        m_pResult = shadow;
    } else {
        // What the user saw, only smoothed.
        QV_PATH_SIMPLIFIER simplifier;
        simplifier.Run({m_pResult}, 1, nullptr, kShadowLayerRefitTolerance);
        m_pResult->RecomputeBounds();
    }
    // The result is about to be restyled and given to the page, so the mat must stop showing it as
    // a preview.
    ClearPreviewLists();

    CQV_MivoSelection& selection = m_pPage->m_Selection;
    if (m_checkPrintCutOutline.GetCheck()) {
        for (CQV_MivoObject* object : selection.m_Objects) {
            // The appearance is recorded before SetCutDrawType changes it, so that undo has the
            // earlier state to return to.
            if (m_pUndoAction)
                m_pUndoAction->AddItem(new CQV_UndoActionItem_Mivo_EditObjectAppearance(object));
            object->SetCutDrawType(4);
        }
        m_pResult->SetCutDrawType(3);
        m_pResult->SetFillType(0);
        m_pResult->SetStrokeType(1);
        m_pResult->SetStrokeColor(CQV_Color(136 / 255.0, 136 / 255.0, 136 / 255.0));
    }
    m_pResult->SetName(CQV_String("Shadow Layer"));

    // The lowest selected object, or the outermost group holding it.
    CQV_MivoObject* reference = nullptr;
    for (CQV_MivoObject* object : selection.m_Objects)
        if (object && (!reference || object->m_OrderNumber < reference->m_OrderNumber))
            reference = object;
    // Climbs out of nested groups and stops below a folder or the root. For an object in group B
    // inside group A on the page, the reference moves to B and then to A, so the shadow lands
    // beside the whole group and not inside it.
    while (reference && reference->m_pParent && reference->m_pParent->m_pParent &&
           reference->m_pParent->m_Type != kMivoTypeFolder && reference->m_pParent->m_Type != kMivoTypeRoot)
        reference = reference->m_pParent;

    bool inserted = false;
    if (m_checkInsetShadow.GetCheck()) {
        inserted = m_pPage->AddObject(m_pResult, 0, nullptr) != 0;
    } else if (reference && reference->m_pParent) {
        // Directly behind the reference, so no other object comes between them.
        CQV_MivoObject* parent = reference->m_pParent;
        m_pResult->SetPageRecursive(m_pPage);
        // Taking the reference's own index moves the reference up by one: if it was child 4, the
        // shadow becomes 4 and the reference 5. An index below 0 is raised to 0.
        inserted = parent->InsertChild(m_pResult, std::max<int64_t>(parent->GetChildIndex(reference), 0));
    }
    if (!inserted)
        return false;
    m_pPage->NoteObjectInserted(m_pResult);
    if (m_pUndoAction)
        m_pUndoAction->AddItem(new CQV_UndoActionItem_Mivo_AddLayer(m_pResult));
    // The shadow now belongs to the page; a pointer kept here would let the destructor delete an
    // object still in use.
    m_pResult = nullptr;
    return true;
}

void CQV_MivoShadowLayerDialog::Finish(int64_t code)
{
    // The action goes to the workspace only on 'ok  ' and only if there is a workspace to take it;
    // in the other cases it is deleted here. Either way the pointer is cleared afterwards, so the
    // destructor does not free it again.
    if (code == int64_t(QV_FourCC("ok  ")) && m_pUndoAction) {
        m_pUndoAction->Commit();
        m_pUndoAction->End(CQV_UndoAction_Mivo::kModeItems);
        if (m_pWorkspace)
            m_pWorkspace->AddUndoAction(m_pUndoAction, 0);
        else
            delete m_pUndoAction;
    } else {
        delete m_pUndoAction;
    }
    m_pUndoAction = nullptr;
    if (m_pWorkspace) {
        m_pWorkspace->UpdateMatView(0);
        m_pWorkspace->UpdatePropertiesPanel();
    }
    EndDialog(code);
}

bool CQV_MivoShadowLayerDialog::OnClose()
{
    // The close box leaves the page as it was, without the preview.
    ClearPreviewLists();
    // The redraw has to follow the clearing, or the mat would paint the preview once more. Finish
    // is not called on this path, so an undo action still pending is left to the destructor.
    if (m_pWorkspace)
        m_pWorkspace->UpdateMatView(0);
    return CQV_MivoPageWindow::OnClose();
}
