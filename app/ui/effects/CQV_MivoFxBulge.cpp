/*
 * Warps a selection by bowing the four sides of its bounding box into cubic curves, and drives
 * that warp from a dialog. Apply turns the inch and percent settings into the side curves, the
 * outline guide and the centre values, then runs the curve object that was constructed on this
 * effect. MapPoint moves a single point using what Apply last stored, so it is meaningful only
 * after Apply. In the dialog, edits and link choices go through the settings' setters, which clamp
 * values and carry the top or left side over to its linked partner, before the preview is
 * refreshed.
 */
#include "app/ui/effects/CQV_MivoFxBulge.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/ui/effects/CQV_MivoFxGuide.h"

namespace {

// Makes each side's greatest distance from the box equal to its offset.
constexpr double kBulgeControlFactor = 1.3333333333333333;

bool BulgeStoreCurve(double v, double& field)
{
    // std::clamp hands a NaN straight back, so it has to be refused first. Infinities need no such
    // test: they end up at 0 or 100.
    if (std::isnan(v))
        return false;
    field = std::clamp(v, 0.0, 100.0);
    return true;
}

// The linked side follows: 1 mirrors the offset, 2 copies it; both copy the curve.
void BulgeFollow(int64_t link, double offset, double curve, double& linkedOffset, double& linkedCurve)
{
    // Offsets count outward, so a negated one bows the other way. With a top offset of 0.5, link 1
    // gives the bottom -0.5 and both sides bend upward; link 2 gives 0.5 and the box swells at
    // both. Link 0 leaves the partner as it was.
    if (link == 1)
        linkedOffset = -offset;
    else if (link == 2)
        linkedOffset = offset;
    if (link == 1 || link == 2)
        linkedCurve = curve;
}

// The first crossing of the side with the segment a-b, when there is one.
bool BulgeCrossing(const CQV_BezierCurve& side, double ax, double ay, double bx, double by, CQV_Point<double>& at)
{
    std::vector<CQV_Point<double>> points;
    std::vector<double> params;
    // The early return also protects the front() below, which must not be called on an empty
    // vector. Where a strongly curved side meets the segment more than once, the first point in
    // the list decides.
    if (side.IntersectLine(CQV_Point<double>(ax, ay), CQV_Point<double>(bx, by), points, params) < 1)
        return false;
    at = points.front();
    return std::isfinite(at.x) && std::isfinite(at.y);
}

} // namespace

bool CQV_MivoFxBulgeSettings::SetTopOffset(double v)
{
    if (!std::isfinite(v))
        return false;
    m_TopOffset = v;
    // The new value is stored before the partner follows, because the partner is computed from the
    // stored offset and curve.
    BulgeFollow(m_TopBottomLink, m_TopOffset, m_TopCurve, m_BottomOffset, m_BottomCurve);
    return true;
}

bool CQV_MivoFxBulgeSettings::SetTopCurve(double v)
{
    if (!BulgeStoreCurve(v, m_TopCurve))
        return false;
    // Only the curve is passed on here; the partner's offset does not depend on it.
    if (m_TopBottomLink == 1 || m_TopBottomLink == 2)
        m_BottomCurve = m_TopCurve;
    return true;
}

// The bottom is the following side: setting it never changes the top, and the next top offset or
// link change overwrites it while a link is active. The right side relates to the left in the same
// way.
bool CQV_MivoFxBulgeSettings::SetBottomOffset(double v)
{
    if (!std::isfinite(v))
        return false;
    m_BottomOffset = v;
    return true;
}

bool CQV_MivoFxBulgeSettings::SetBottomCurve(double v)
{
    return BulgeStoreCurve(v, m_BottomCurve);
}

bool CQV_MivoFxBulgeSettings::SetLeftOffset(double v)
{
    if (!std::isfinite(v))
        return false;
    m_LeftOffset = v;
    BulgeFollow(m_LeftRightLink, m_LeftOffset, m_LeftCurve, m_RightOffset, m_RightCurve);
    return true;
}

bool CQV_MivoFxBulgeSettings::SetLeftCurve(double v)
{
    if (!BulgeStoreCurve(v, m_LeftCurve))
        return false;
    if (m_LeftRightLink == 1 || m_LeftRightLink == 2)
        m_RightCurve = m_LeftCurve;
    return true;
}

bool CQV_MivoFxBulgeSettings::SetRightOffset(double v)
{
    if (!std::isfinite(v))
        return false;
    m_RightOffset = v;
    return true;
}

bool CQV_MivoFxBulgeSettings::SetRightCurve(double v)
{
    return BulgeStoreCurve(v, m_RightCurve);
}

bool CQV_MivoFxBulgeSettings::SetTopBottomLink(int64_t v)
{
    if (v < 0 || v > 2)
        return false;
    m_TopBottomLink = v;
    // Choosing a link takes effect at once, overwriting the bottom values with those derived from
    // the top. Going back to 0 keeps the last derived values as a starting point.
    BulgeFollow(v, m_TopOffset, m_TopCurve, m_BottomOffset, m_BottomCurve);
    return true;
}

bool CQV_MivoFxBulgeSettings::SetLeftRightLink(int64_t v)
{
    if (v < 0 || v > 2)
        return false;
    m_LeftRightLink = v;
    BulgeFollow(v, m_LeftOffset, m_LeftCurve, m_RightOffset, m_RightCurve);
    return true;
}

CQV_MivoFxBulge::~CQV_MivoFxBulge()
{
    DeleteGuide();
}

void CQV_MivoFxBulge::DeleteGuide()
{
    delete m_pGuide;
    m_pGuide = nullptr;
}

unsigned long CQV_MivoFxBulge::GetRefusal() const
{
    // The stretch divides by the half width and the half height.
    const double w = m_Bounds[2] - m_Bounds[0], h = m_Bounds[3] - m_Bounds[1];
    // Written as positive tests, so that NaN bounds fail them as well and are refused.
    if (w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h))
        return 0;
    return QV_FX_TEXT_NO_WIDTH_OR_HEIGHT;
}

bool CQV_MivoFxBulge::Apply()
{
    // Order matters here: old results go first, then the frame and sides are computed, and the
    // objects are warped last because the mapping reads those members.
    ClearResults();
    const double U = Mivo_UnitsPerInch;
    const CQV_MivoFxBulgeSettings& s = m_Settings;
    m_L = m_Bounds[0] * U;
    m_T = m_Bounds[1] * U;
    m_R = m_Bounds[2] * U;
    m_B = m_Bounds[3] * U;
    m_HalfWidth = (m_R - m_L) / 2;
    m_HalfHeight = (m_B - m_T) / 2;
    m_CentreX = m_L + m_HalfWidth;
    m_CentreY = m_T + m_HalfHeight;
    const double oT = s.m_TopOffset * U, oB = s.m_BottomOffset * U, oL = s.m_LeftOffset * U, oR = s.m_RightOffset * U;
    const double cT = s.m_TopCurve / 100, cB = s.m_BottomCurve / 100, cL = s.m_LeftCurve / 100,
                 cR = s.m_RightCurve / 100;
    const double W = m_R - m_L, H = m_B - m_T, k = kBulgeControlFactor;
    // Positive offsets move each limit away from the box: smaller coordinates for left and top,
    // larger ones for right and bottom. MapPoint uses these limits to make its test segments long
    // enough.
    m_OuterLeft = m_L - oL;
    m_OuterTop = m_T - oT;
    m_OuterRight = m_R + oR;
    m_OuterBottom = m_B + oB;
    // The ends stay on the box corners, so neighbouring sides still meet. Both control points lie
    // 4/3 of the offset out, and a cubic reaches 3/4 of that at its middle: an offset of 30 puts
    // them at 40 and the curve at 30. The curve percentage slides them along the side from the
    // corners: 0 keeps them level with the corners, 50 brings both to the middle, and above 50
    // they pass each other.
    m_Top.Set(m_L, m_T, m_L + cT * W, m_T - k * oT, m_R - cT * W, m_T - k * oT, m_R, m_T);
    m_Right.Set(m_R, m_T, m_R + k * oR, m_T + cR * H, m_R + k * oR, m_B - cR * H, m_R, m_B);
    m_Bottom.Set(m_L, m_B, m_L + cB * W, m_B + k * oB, m_R - cB * W, m_B + k * oB, m_R, m_B);
    m_Left.Set(m_L, m_T, m_L - k * oL, m_T + cL * H, m_L - k * oL, m_B - cL * H, m_L, m_B);
    DeleteGuide();
    m_pGuide = new CQV_MivoPathList();
    // Each side gets its own MoveTo, since the four curves do not run head to tail: top and bottom
    // both go left to right, left and right both go top to bottom.
    for (const CQV_BezierCurve* side : {&m_Top, &m_Bottom, &m_Right, &m_Left}) {
        m_pGuide->MoveTo(0, side->m_P0.x, side->m_P0.y);
        m_pGuide->CurveTo(side->m_P1.x, side->m_P1.y, side->m_P2.x, side->m_P2.y, side->m_P3.x, side->m_P3.y);
        m_pGuide->EndPath(0);
    }
    m_pGuide->RecomputeBounds();
    // Tested only after the guide is rebuilt, so even a refused Apply leaves a guide that matches
    // the current settings instead of one from earlier values.
    if (GetRefusal() != 0)
        return false;
    return ApplyCurve(m_Curve);
}

// Scales a point's distance from the centre by how far the bowed side lies from the centre along
// the same vertical or horizontal line. With a box from 0 to 100 in height and the top bowed out
// by 20, a point at y 25 on the middle column is halfway up from the centre at 50; the curve there
// is at -20, so it moves to 50 - 0.5 * 70 = 15.
void CQV_MivoFxBulge::MapPoint(double x, double y, double& outX, double& outY)
{
    // The input is the default answer: a coordinate stays put when the box has no size, when the
    // point lies exactly on that centre line, or when no crossing is found.
    outX = x;
    outY = y;
    if (!(m_HalfWidth > 0) || !(m_HalfHeight > 0))
        return;
    const double cx = m_CentreX, cy = m_CentreY;
    CQV_Point<double> at;
    // Both directions read the unmapped point.
    if (y < cy) {
        // The segment starts on the centre line and runs beyond the outer limit, so that it passes
        // through the bowed curve rather than ending on its peak.
        if (BulgeCrossing(m_Top, x, cy, x, m_OuterTop - 200, at))
            outY = cy - ((cy - y) / m_HalfHeight) * (cy - at.y);
    } else if (y > cy) {
        if (BulgeCrossing(m_Bottom, x, cy, x, m_OuterBottom + 200, at))
            outY = cy + ((y - cy) / m_HalfHeight) * (at.y - cy);
    }
    if (x < cx) {
        if (BulgeCrossing(m_Left, cx, y, m_OuterLeft - 200, y, at))
            outX = cx - ((cx - x) / m_HalfWidth) * (cx - at.x);
    } else if (x > cx) {
        if (BulgeCrossing(m_Right, cx, y, m_OuterRight + 200, y, at))
            outX = cx + ((x - cx) / m_HalfWidth) * (at.x - cx);
    }
}

CQV_MivoObjectGroup* CQV_MivoFxBulge::NewResultGroup()
{
    CQV_MivoObjectGroup* group = CQV_MivoFx::NewResultGroup();
    if (m_pGuide) {
        // The shape takes a copy: the guide stays with the effect until the next Apply.
        group->AddChild(Mivo_NewFxOutlineShape(m_pGuide));
        // The outline may reach beyond the warped objects, so the bounds are taken again with it
        // included.
        group->RecomputeBounds();
    }
    return group;
}

// ---- dialog

namespace {

// Text ids of the link lists' items: independent, mirrored, same.
constexpr unsigned long kBulgeLinkTexts[3] = {1258, 1259, 1260};

} // namespace

CQV_MivoFxDialog_Bulge::CQV_MivoFxDialog_Bulge(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection)
    : CQV_MivoFxDialog(pWorkspace, pSelection)
{
    m_nKind = 5;
}

bool CQV_MivoFxDialog_Bulge::AttachControls()
{
    CQV_MivoFxDialog::AttachControls();
    AttachControl(QV_FourCC("eTof"), &m_editTopOffset);
    AttachControl(QV_FourCC("eTan"), &m_editTopCurve);
    AttachControl(QV_FourCC("eBof"), &m_editBottomOffset);
    AttachControl(QV_FourCC("eBan"), &m_editBottomCurve);
    AttachControl(QV_FourCC("eLof"), &m_editLeftOffset);
    AttachControl(QV_FourCC("eLan"), &m_editLeftCurve);
    AttachControl(QV_FourCC("eRof"), &m_editRightOffset);
    AttachControl(QV_FourCC("eRan"), &m_editRightCurve);
    AttachControl(QV_FourCC("mTop"), &m_comboTopBottom);
    AttachControl(QV_FourCC("mLef"), &m_comboLeftRight);
    return true;
}

bool CQV_MivoFxDialog_Bulge::InitControls()
{
    CQV_MivoFxDialog::InitControls();
    TakeEffect(new CQV_MivoFxBulge());
    for (CQV_ControlEditBox* box : {&m_editTopOffset, &m_editBottomOffset, &m_editLeftOffset, &m_editRightOffset})
        SetupEditBox(*box, QV_EDIT_FILTER_SIGNED_DECIMAL, -100, 100, 0.1);
    for (CQV_ControlEditBox* box : {&m_editTopCurve, &m_editBottomCurve, &m_editLeftCurve, &m_editRightCurve})
        SetupEditBox(*box, QV_EDIT_FILTER_SIGNED_INTEGER, 0, 100, 5);
    // The position in the list is used directly as the link value, so the item order must stay 0,
    // 1, 2. Emptying the list first avoids doubled items if this runs again.
    for (CQV_ControlDropList* list : {&m_comboTopBottom, &m_comboLeftRight}) {
        list->ResetContent();
        for (unsigned long id : kBulgeLinkTexts)
            list->AddStringId(id);
    }
    return true;
}

void CQV_MivoFxDialog_Bulge::OnUnitsChanged(int64_t suffix)
{
    for (CQV_ControlEditBoxMeasure* box : {&m_editTopOffset, &m_editBottomOffset, &m_editLeftOffset, &m_editRightOffset})
        box->SetUnits(suffix, false);
}

// Refreshes the following side from the settings after its leader or the link changed. Its boxes
// are disabled while linked, so nobody can type a value that contradicts the link; curves are
// rounded because their boxes hold whole percents.
void CQV_MivoFxDialog_Bulge::ShowLinked(bool topBottom)
{
    const CQV_MivoFxBulgeSettings& s = Bulge()->m_Settings;
    const bool free = (topBottom ? s.m_TopBottomLink : s.m_LeftRightLink) == 0;
    CQV_ControlEditBox& offset = topBottom ? static_cast<CQV_ControlEditBox&>(m_editBottomOffset) : m_editRightOffset;
    CQV_ControlEditBox& curve = topBottom ? m_editBottomCurve : m_editRightCurve;
    ShowLength(offset, topBottom ? s.m_BottomOffset : s.m_RightOffset, 1);
    curve.SetInt(int64_t(std::lround(topBottom ? s.m_BottomCurve : s.m_RightCurve)), false);
    offset.Enable(free);
    curve.Enable(free);
}

void CQV_MivoFxDialog_Bulge::OnLinkChanged(bool topBottom)
{
    CQV_MivoFxBulgeSettings& s = Bulge()->m_Settings;
    const int64_t index = (topBottom ? m_comboTopBottom : m_comboLeftRight).GetCurSel();
    // A negative index means nothing is selected; the stored link is then kept and the boxes are
    // still refreshed from it.
    if (index >= 0) {
        if (topBottom)
            s.SetTopBottomLink(index);
        else
            s.SetLeftRightLink(index);
    }
    ShowLinked(topBottom);
}

void CQV_MivoFxDialog_Bulge::LoadFromSettings()
{
    if (!m_pFx)
        return;
    SetUnits(GetDocumentUnits());
    const CQV_MivoFxBulgeSettings& s = Bulge()->m_Settings;
    ShowLength(m_editTopOffset, s.m_TopOffset, 1);
    ShowLength(m_editBottomOffset, s.m_BottomOffset, 1);
    ShowLength(m_editLeftOffset, s.m_LeftOffset, 1);
    ShowLength(m_editRightOffset, s.m_RightOffset, 1);
    m_editTopCurve.SetInt(int64_t(std::lround(s.m_TopCurve)), false);
    m_editBottomCurve.SetInt(int64_t(std::lround(s.m_BottomCurve)), false);
    m_editLeftCurve.SetInt(int64_t(std::lround(s.m_LeftCurve)), false);
    m_editRightCurve.SetInt(int64_t(std::lround(s.m_RightCurve)), false);
    m_comboTopBottom.SetCurSel(s.m_TopBottomLink);
    m_comboLeftRight.SetCurSel(s.m_LeftRightLink);
    // The lists must have their selection by now, since OnLinkChanged reads it back. Running it
    // for both pairs also reapplies the links, so loaded settings whose bottom or right values
    // disagree with their link are brought into line.
    OnLinkChanged(true);
    OnLinkChanged(false);
    if (g_bAutoPreview)
        UpdatePreview();
}

// Finds the box in a table that pairs it with its setter and its kind of value: lengths are
// converted by ReadLength, curves are read as whole numbers. Going through the setters keeps
// clamping and linking in one place.
bool CQV_MivoFxDialog_Bulge::ReadBox(CQV_Control* pControl)
{
    CQV_MivoFxBulgeSettings& s = Bulge()->m_Settings;
    struct BulgeBox {
        CQV_ControlEditBox* box;
        bool length;
        bool (CQV_MivoFxBulgeSettings::*set)(double);
    };
    const BulgeBox boxes[] = {
        {&m_editTopOffset, true, &CQV_MivoFxBulgeSettings::SetTopOffset},
        {&m_editTopCurve, false, &CQV_MivoFxBulgeSettings::SetTopCurve},
        {&m_editBottomOffset, true, &CQV_MivoFxBulgeSettings::SetBottomOffset},
        {&m_editBottomCurve, false, &CQV_MivoFxBulgeSettings::SetBottomCurve},
        {&m_editLeftOffset, true, &CQV_MivoFxBulgeSettings::SetLeftOffset},
        {&m_editLeftCurve, false, &CQV_MivoFxBulgeSettings::SetLeftCurve},
        {&m_editRightOffset, true, &CQV_MivoFxBulgeSettings::SetRightOffset},
        {&m_editRightCurve, false, &CQV_MivoFxBulgeSettings::SetRightCurve},
    };
    for (const BulgeBox& b : boxes) {
        if (b.box != pControl)
            continue;
        double v = 0;
        int64_t n = 0;
        if (b.length) {
            if (ReadLength(*b.box, &v))
                (s.*b.set)(v);
        } else if (b.box->GetIntChecked(&n)) {
            (s.*b.set)(double(n));
        }
        // The result says that the box belongs to this dialog, not that its text was usable.
        // Unreadable text leaves the setting unchanged and still returns true.
        return true;
    }
    return false;
}

// Reads the boxes again without relying on an end-of-edit event having arrived for the last one
// typed in.
bool CQV_MivoFxDialog_Bulge::SaveToSettings()
{
    if (!m_pFx)
        return false;
    for (CQV_Control* box : {static_cast<CQV_Control*>(&m_editTopOffset), static_cast<CQV_Control*>(&m_editTopCurve),
                             static_cast<CQV_Control*>(&m_editBottomOffset), static_cast<CQV_Control*>(&m_editBottomCurve),
                             static_cast<CQV_Control*>(&m_editLeftOffset), static_cast<CQV_Control*>(&m_editLeftCurve),
                             static_cast<CQV_Control*>(&m_editRightOffset), static_cast<CQV_Control*>(&m_editRightCurve)})
        ReadBox(box);
    return true;
}

int CQV_MivoFxDialog_Bulge::OnEditEnd(CQV_Control* pControl)
{
    // Without an effect there are no settings to write to, and ReadBox would dereference a null
    // pointer, so the order of this test matters.
    if (!m_pFx || !ReadBox(pControl))
        return 0;
    // A top or left value moves the linked bottom or right one.
    if (pControl == &m_editTopOffset || pControl == &m_editTopCurve)
        ShowLinked(true);
    else if (pControl == &m_editLeftOffset || pControl == &m_editLeftCurve)
        ShowLinked(false);
    if (g_bAutoPreview)
        UpdatePreview();
    return 1;
}

int CQV_MivoFxDialog_Bulge::OnCommand(uint64_t command, int64_t* pResult)
{
    // The link lists are handled here and do not reach the base class; other commands go on to it,
    // as do these two while no effect exists.
    if (m_pFx && (command == QV_FourCC("mTop") || command == QV_FourCC("mLef"))) {
        OnLinkChanged(command == QV_FourCC("mTop"));
        if (g_bAutoPreview)
            UpdatePreview();
        return 1;
    }
    return CQV_MivoFxDialog::OnCommand(command, pResult);
}
