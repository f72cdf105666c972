/*
 * Turns two rim diameters and a wall length into a ring sector, bends the selection by it and
 * draws the sector's outline. The settings store just diameters and slant height; radii,
 * circumferences and the vertical height are converted on the way in and out. Apply derives the
 * layout, runs the curve, which was given this effect as its source, and then builds the outline.
 * Preview and commit both use up that outline, so Apply must run again before another one can be
 * had. The dialog keeps the last usable settings for the rest of the run.
 */
#include "app/ui/effects/CQV_MivoFxWrapper.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/geometry/CQV_BezierCurve.h"
#include "app/ui/effects/CQV_MivoFxGuide.h"

namespace {

constexpr double kWrapperPi = 3.14159265358979323846;
// Distance of the control points, as a share of the radius, at which one cubic Bezier closely
// follows a quarter circle.
constexpr double kWrapperKappa = 0.5522847498;

bool WrapperStorePositive(double v, double& field)
{
    // Written as a negation so that a value that is not a number is refused along with 0 and
    // negatives. The field is written after both tests, so a refusal leaves the old value
    // standing.
    if (!(v > 0) || !std::isfinite(v))
        return false;
    field = v;
    return true;
}

bool WrapperStoreFinite(double v, double& field)
{
    if (!std::isfinite(v))
        return false;
    field = v;
    return true;
}

// The values of the last accepted settings of this run, shown at the next opening.
struct WrapperRemembered {
    // Stays false until a dialog has saved sizes that make a real wall; up to then InitControls
    // leaves the default settings in place.
    bool valid = false;
    CQV_MivoFxWrapperSettings settings;
};
WrapperRemembered& WrapperLastAccepted()
{
    static WrapperRemembered remembered;
    return remembered;
}

// The arc of radius r from its top (0, -r) clockwise by half (degrees, up to 180) as
// Bezier pieces, cut where the ray at that angle from the centre crosses it.
std::vector<CQV_BezierCurve> WrapperArc(double r, double half, double rayLength)
{
    const double k = kWrapperKappa;
    CQV_BezierCurve quarters[2];
    // The first quarter runs from the top to the right, the second from the right to the bottom,
    // with y growing downwards. Together they cover the 180 degrees that half may reach.
    quarters[0].Set(0, -r, k * r, -r, r, -k * r, r, 0);
    quarters[1].Set(r, 0, r, k * r, k * r, r, 0, r);
    std::vector<CQV_BezierCurve> pieces;
    // The quarter that holds the end of the arc. For 120 degrees the first quarter is taken whole
    // and the second is cut; exactly 90 still ends in the first.
    const int cut = half > 90 ? 1 : 0;
    if (cut == 1)
        pieces.push_back(quarters[0]);
    // half is counted from the top but cosine and sine count from the x axis, hence the 90 taken
    // off: 120 becomes 30 degrees, a ray to the right and downwards. The ray must be longer than r
    // or it would not reach the arc.
    const double a = (half - 90) * kWrapperPi / 180;
    const CQV_Point<double> origin(0, 0), end(std::cos(a) * rayLength, std::sin(a) * rayLength);
    std::vector<CQV_Point<double>> points;
    std::vector<double> params;
    CQV_BezierCurve first, second;
    if (quarters[cut].IntersectLine(origin, end, points, params) > 0) {
        quarters[cut].Split(first, second, params.front());
        pieces.push_back(first);
    } else {
        // Without a crossing the whole quarter is used, which is the correct arc when half is 90
        // or 180 and the ray just touches the quarter's end point.
        pieces.push_back(quarters[cut]);
    }
    return pieces;
}

void WrapperAddPiece(CQV_MivoPathList& list, const CQV_BezierCurve& c, bool reverse, double sx, double sy)
{
    // CurveTo takes the two control points and the end, so the path must already stand at the
    // piece's start: P0 going forward, P3 in reverse. Factors of -1 mirror the piece, which lets
    // one computed half serve both sides.
    if (reverse)
        list.CurveTo(c.m_P2.x * sx, c.m_P2.y * sy, c.m_P1.x * sx, c.m_P1.y * sy, c.m_P0.x * sx, c.m_P0.y * sy);
    else
        list.CurveTo(c.m_P1.x * sx, c.m_P1.y * sy, c.m_P2.x * sx, c.m_P2.y * sy, c.m_P3.x * sx, c.m_P3.y * sy);
}

} // namespace

bool CQV_MivoFxWrapperSettings::SetTopDiameter(double v)
{
    return WrapperStorePositive(v, m_TopDiameter);
}

bool CQV_MivoFxWrapperSettings::SetTopRadius(double v)
{
    // The doubled value is tested again inside, so a radius whose double overflows to infinity is
    // refused. A radius of 1.125 is stored as a diameter of 2.25.
    return v > 0 && WrapperStorePositive(2 * v, m_TopDiameter);
}

bool CQV_MivoFxWrapperSettings::SetTopCircumference(double v)
{
    return v > 0 && WrapperStorePositive(v / kWrapperPi, m_TopDiameter);
}

bool CQV_MivoFxWrapperSettings::SetBottomDiameter(double v)
{
    return WrapperStorePositive(v, m_BottomDiameter);
}

bool CQV_MivoFxWrapperSettings::SetBottomRadius(double v)
{
    return v > 0 && WrapperStorePositive(2 * v, m_BottomDiameter);
}

bool CQV_MivoFxWrapperSettings::SetBottomCircumference(double v)
{
    return v > 0 && WrapperStorePositive(v / kWrapperPi, m_BottomDiameter);
}

bool CQV_MivoFxWrapperSettings::SetSlantHeight(double v)
{
    return WrapperStorePositive(v, m_SlantHeight);
}

bool CQV_MivoFxWrapperSettings::SetVerticalHeight(double v)
{
    if (!(v > 0) || !std::isfinite(v))
        return false;
    // Half the difference of the diameters is the wall's sideways run, and the slant is the
    // hypotenuse over it. For 2.25 and 1.5 the run is 0.375, so a vertical height of 2.25 is
    // stored as a slant of about 2.281. The result depends on the diameters held at this moment,
    // so they must be set first; changing them later keeps the slant and alters the vertical
    // height.
    const double d = (m_BottomDiameter - m_TopDiameter) / 2;
    return WrapperStorePositive(std::sqrt(v * v + d * d), m_SlantHeight);
}

bool CQV_MivoFxWrapperSettings::SetXOffset(double v)
{
    return WrapperStoreFinite(v, m_XOffset);
}

bool CQV_MivoFxWrapperSettings::SetYOffset(double v)
{
    return WrapperStoreFinite(v, m_YOffset);
}

bool CQV_MivoFxWrapperSettings::SetXScale(double v)
{
    if (!WrapperStorePositive(v, m_XScale))
        return false;
    // The same factor goes to the other axis as it stands; a former ratio between the two scales
    // is not carried on.
    if (m_bKeepProportions)
        m_YScale = v;
    return true;
}

bool CQV_MivoFxWrapperSettings::SetYScale(double v)
{
    if (!WrapperStorePositive(v, m_YScale))
        return false;
    if (m_bKeepProportions)
        m_XScale = v;
    return true;
}

double CQV_MivoFxWrapperSettings::GetTopCircumference() const
{
    return m_TopDiameter * kWrapperPi;
}

double CQV_MivoFxWrapperSettings::GetBottomCircumference() const
{
    return m_BottomDiameter * kWrapperPi;
}

double CQV_MivoFxWrapperSettings::GetVerticalHeight() const
{
    const double d = (m_BottomDiameter - m_TopDiameter) / 2;
    // A wall too short for its diameters makes the difference negative. The floor of 0 then gives
    // a height of 0 where the root would not be a number.
    return std::sqrt(std::max(0.0, m_SlantHeight * m_SlantHeight - d * d));
}

bool CQV_MivoFxWrapperSettings::HasRealWall() const
{
    // Equality is refused as well: the cone would be flat, with a height of 0, and ComputeLayout
    // divides by that height.
    return m_SlantHeight > std::fabs(m_TopDiameter - m_BottomDiameter) / 2;
}

void CQV_MivoFxWrapperSettings::ComputeLayout()
{
    // Sizes that form no cone leave the derived values of the previous layout untouched, so
    // callers test the wall first, as Apply does through GetRefusal.
    if (!HasRealWall())
        return;
    // Wide and narrow rim are sorted out here, whichever is the top. The direction in which the
    // pattern opens is settled in BuildTemplate.
    const double R = std::max(m_TopDiameter, m_BottomDiameter) / 2;
    const double r = std::min(m_TopDiameter, m_BottomDiameter) / 2;
    const double H = std::sqrt(m_SlantHeight * m_SlantHeight - (R - r) * (R - r));
    const double alpha = std::atan((R - r) / H);
    m_VerticalHeight = H;
    // The outer arc must be as long as the wide rim, which gives 360 times the sine. With
    // diameters 2.25 and 1.5 and a slant of 2.25 the sine is 0.375 / 2.25, a sixth, so the sweep
    // is 60 degrees, the outer radius 1.125 * 6 = 6.75 and the inner one 4.5.
    m_SweepAngle = 360 * std::sin(alpha);
    // Equal diameters would put the apex at infinity and divide by zero below. The sweep of 0 is
    // what tells BuildTemplate to draw a rectangle, and the radii get a finite filler, the
    // circumference.
    if (alpha == 0) {
        m_OuterRadius = m_InnerRadius = m_TopDiameter * kWrapperPi;
        m_ApexHeight = 0;
    } else {
        m_OuterRadius = R / std::sin(alpha);
        m_InnerRadius = m_OuterRadius - m_SlantHeight;
        m_ApexHeight = r * H / (R - r);
    }
}

CQV_MivoFxWrapper::~CQV_MivoFxWrapper()
{
    DeleteTemplate();
}

void CQV_MivoFxWrapper::DeleteTemplate()
{
    delete m_pTemplate;
    m_pTemplate = nullptr;
}

unsigned long CQV_MivoFxWrapper::GetRefusal() const
{
    // The vertical height is the root of the slant height squared less the difference
    // of the radii squared.
    return m_Settings.HasRealWall() ? 0ul : static_cast<unsigned long>(QV_FX_TEXT_WALL_TOO_SHORT);
}

CQV_MivoFxWrapperLayout CQV_MivoFxWrapper::GetWrapperLayout() const
{
    // Sector angle and inner radius are derived values, current only after ComputeLayout has run
    // on the present sizes. Lengths are in inches.
    CQV_MivoFxWrapperLayout l;
    const CQV_MivoFxWrapperSettings& s = m_Settings;
    l.m_TopDiameter = s.m_TopDiameter;
    l.m_BottomDiameter = s.m_BottomDiameter;
    l.m_SideLength = s.m_SlantHeight;
    l.m_OffsetX = s.m_XOffset;
    l.m_OffsetY = s.m_YOffset;
    l.m_ScaleX = s.m_XScale;
    l.m_ScaleY = s.m_YScale;
    l.m_SectorAngle = s.m_SweepAngle;
    l.m_InnerRadius = s.m_InnerRadius;
    return l;
}

bool CQV_MivoFxWrapper::Apply()
{
    // Old results and outline go before the refusal is tested, so refused settings leave nothing
    // of an earlier run to be shown or committed.
    ClearResults();
    DeleteTemplate();
    if (GetRefusal() != 0)
        return false;
    // Must precede ApplyCurve and BuildTemplate, since the layout given to the curve and the
    // outline both rest on the derived values.
    m_Settings.ComputeLayout();
    ApplyCurve(m_Curve);
    BuildTemplate();
    return true;
}

void CQV_MivoFxWrapper::BuildTemplate()
{
    DeleteTemplate();
    const double U = Mivo_UnitsPerInch;
    const CQV_MivoFxWrapperSettings& s = m_Settings;
    m_pTemplate = new CQV_MivoPathList();
    if (s.m_SweepAngle == 0) {
        // The unrolled wall of a straight cylinder: circumference wide, slant height tall, centred
        // on the origin.
        const double W = s.m_TopDiameter * kWrapperPi * U, S = s.m_SlantHeight * U;
        m_pTemplate->AddRect(CQV_Rect<double>(-W / 2, -S / 2, W / 2, S / 2));
        m_pTemplate->RecomputeBounds();
        return;
    }
    // HasRealWall keeps the sweep below 360 degrees, so half stays within the 180 that WrapperArc
    // can handle.
    const double Ro = s.m_OuterRadius * U, Ri = s.m_InnerRadius * U, half = s.m_SweepAngle / 2;
    // Just the right half of both arcs is computed, from the middle outwards. The ray of twice the
    // outer radius is long enough for the inner arc too.
    const std::vector<CQV_BezierCurve> outer = WrapperArc(Ro, half, 2 * Ro);
    const std::vector<CQV_BezierCurve> inner = WrapperArc(Ri, half, 2 * Ro);
    // The pattern opens the other way when the bottom is the wider rim.
    const double fy = s.m_BottomDiameter > s.m_TopDiameter ? -1.0 : 1.0;
    CQV_MivoPathList& t = *m_pTemplate;
    // The outline is one closed walk from the middle of the outer arc: out along its right half,
    // across the straight edge, back along the inner arc through its middle to the left end,
    // across the other edge and home.
    t.MoveTo(0, 0, -Ro * fy);
    for (const CQV_BezierCurve& c : outer)
        WrapperAddPiece(t, c, false, 1, fy);
    t.LineTo(inner.back().m_P3.x, inner.back().m_P3.y * fy);
    // Going back to the middle needs both reversals, the order of the pieces and the direction of
    // each, so that every piece starts where the last one ended.
    for (auto it = inner.rbegin(); it != inner.rend(); ++it)
        WrapperAddPiece(t, *it, true, 1, fy);
    // The path now stands on the axis, where the mirrored left half begins, so no joining line is
    // needed.
    for (const CQV_BezierCurve& c : inner)
        WrapperAddPiece(t, c, false, -1, fy);
    t.LineTo(-outer.back().m_P3.x, outer.back().m_P3.y * fy);
    for (auto it = outer.rbegin(); it != outer.rend(); ++it)
        WrapperAddPiece(t, *it, true, -1, fy);
    t.EndPath(0);
    t.RecomputeBounds();
}

CQV_MivoObjectGroup* CQV_MivoFxWrapper::NewResultGroup()
{
    CQV_MivoObjectGroup* group = CQV_MivoFx::NewResultGroup();
    // The preview is what OK puts on the page: the template only when it is added, and the
    // whole group centred on the selection as the commit centres it.
    if (m_pTemplate && m_Settings.m_bAddTemplate)
        group->AddChild(Mivo_NewFxOutlineShape(m_pTemplate));
    // Deleted whether or not it was added. A further group gets an outline only after Apply has
    // built a new one.
    DeleteTemplate();
    // Comes after the outline is added, so that the outline counts towards the centre of the
    // group.
    RecentreGroup(group);
    group->SetFillType(0);
    group->RecomputeBounds();
    return group;
}

bool CQV_MivoFxWrapper::Commit(CQV_UndoAction_Mivo*)
{
    auto* group = new CQV_MivoObjectGroup();
    group->SetName(CQV_String("<wrapper>"));
    CQV_MivoPage* page = nullptr;
    for (auto it = m_Objects.begin(); it != m_Objects.end();) {
        // An object that yielded no result stays on the page unchanged, and its record stays in
        // the map.
        if (!it->second->result) {
            ++it;
            continue;
        }
        CQV_MivoObject* source = it->first;
        // The new shape is made while the source is still alive and in its place, because it is
        // built from it.
        group->AddChild(NewCommitShape(source, *it->second));
        if (!page)
            page = source->m_pPage;
        // The parent is noted before the source leaves it, so that groups left empty by the
        // removal can be cleared away afterwards.
        CQV_MivoObject* parent = source->m_pParent;
        source->RemoveFromParent();
        RemoveEmptyParents(parent);
        delete source;
        // The map is keyed by the object just deleted, so the record goes with it; erase supplies
        // the next position, which is why the loop header does not advance.
        it = m_Objects.erase(it);
    }
    if (m_pTemplate && m_Settings.m_bAddTemplate && page) {
        CQV_MivoObjectShape* shape = Mivo_NewFxOutlineShape(m_pTemplate);
        group->AddChild(shape);
    }
    DeleteTemplate();
    // Without any result there is no page to put the group on: nothing is added.
    if (!page || !page->m_pRoot) {
        // The group has not been given to a page, so it is still owned here. Having nothing to add
        // counts as success.
        delete group;
        return true;
    }
    RecentreGroup(group);
    // The finished group, outline included, gets its page before it joins the root and the page is
    // told of it, so the page hears of a complete object.
    group->SetPageRecursive(page);
    page->m_pRoot->AddChild(group);
    page->NoteObjectInserted(group);
    return true;
}

// ---- dialog

CQV_MivoFxDialog_Wrapper::CQV_MivoFxDialog_Wrapper(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection)
    : CQV_MivoFxDialog(pWorkspace, pSelection)
{
    m_nKind = 15;
}

bool CQV_MivoFxDialog_Wrapper::AttachControls()
{
    CQV_MivoFxDialog::AttachControls();
    AttachControl(QV_FourCC("eDit"), &m_editTopDiameter);
    AttachControl(QV_FourCC("eDib"), &m_editBottomDiameter);
    AttachControl(QV_FourCC("eHei"), &m_editHeight);
    // The codes of the lists and check boxes come back as commands in OnCommand, so a code changed
    // here must be changed there too.
    AttachControl(QV_FourCC("mDit"), &m_comboTopDiameter);
    AttachControl(QV_FourCC("mDib"), &m_comboBottomDiameter);
    AttachControl(QV_FourCC("mHei"), &m_comboHeight);
    AttachControl(QV_FourCC("cBor"), &m_checkAddTemplate);
    AttachControl(QV_FourCC("eBrh"), &m_editXOffset);
    AttachControl(QV_FourCC("eBrv"), &m_editYOffset);
    AttachControl(QV_FourCC("eScx"), &m_editXScale);
    AttachControl(QV_FourCC("eScy"), &m_editYScale);
    AttachControl(QV_FourCC("cRat"), &m_checkKeepProportions);
    return true;
}

bool CQV_MivoFxDialog_Wrapper::InitControls()
{
    CQV_MivoFxDialog::InitControls();
    auto* fx = new CQV_MivoFxWrapper();
    // Sizes, offsets, scales and both check marks return, but the display modes belong to the
    // dialog and start at 0, so a size last typed as a radius comes up as a diameter.
    if (WrapperLastAccepted().valid)
        fx->m_Settings = WrapperLastAccepted().settings;
    TakeEffect(fx);
    for (CQV_ControlEditBox* box : {&m_editTopDiameter, &m_editBottomDiameter, &m_editHeight})
        SetupEditBox(*box, QV_EDIT_FILTER_DECIMAL, 0.01, 100, 0.25);
    for (CQV_ControlEditBox* box : {&m_editXOffset, &m_editYOffset})
        SetupEditBox(*box, QV_EDIT_FILTER_SIGNED_DECIMAL, -100, 100, 0.1);
    for (CQV_ControlEditBoxMeasure* box : {&m_editXScale, &m_editYScale}) {
        SetupEditBox(*box, QV_EDIT_FILTER_DIGITS, 0, 300, 5);
        // The scale boxes keep per cent for good: OnUnitsChanged passes them over when the length
        // unit changes.
        box->SetUnits(QV_UNIT_PERCENT, false);
    }
    // The position of a text in its list is the mode number that the Read and Show methods work
    // with, so the order must stay diameter, radius, circumference.
    const unsigned long topTexts[3] = {1272, 1273, 1274}, bottomTexts[3] = {1275, 1276, 1277};
    m_comboTopDiameter.ResetContent();
    m_comboBottomDiameter.ResetContent();
    m_comboHeight.ResetContent();
    for (int i = 0; i < 3; ++i) {
        m_comboTopDiameter.AddStringId(topTexts[i]);
        m_comboBottomDiameter.AddStringId(bottomTexts[i]);
    }
    m_comboHeight.AddStringId(1278);
    m_comboHeight.AddStringId(1279);
    return true;
}

void CQV_MivoFxDialog_Wrapper::OnUnitsChanged(int64_t suffix)
{
    for (CQV_ControlEditBoxMeasure* box :
         {&m_editTopDiameter, &m_editBottomDiameter, &m_editHeight, &m_editXOffset, &m_editYOffset})
        box->SetUnits(suffix, false);
}

void CQV_MivoFxDialog_Wrapper::ShowTop()
{
    const CQV_MivoFxWrapperSettings& s = Wrapper()->m_Settings;
    const double v[3] = {s.GetTopDiameter(), s.GetTopRadius(), s.GetTopCircumference()};
    // The mode indexes an array of three, and the clamp keeps a stray value from reading outside
    // it.
    ShowLength(m_editTopDiameter, v[std::clamp<int64_t>(m_TopMode, 0, 2)], 3);
}

void CQV_MivoFxDialog_Wrapper::ShowBottom()
{
    const CQV_MivoFxWrapperSettings& s = Wrapper()->m_Settings;
    const double v[3] = {s.GetBottomDiameter(), s.GetBottomRadius(), s.GetBottomCircumference()};
    ShowLength(m_editBottomDiameter, v[std::clamp<int64_t>(m_BottomMode, 0, 2)], 3);
}

void CQV_MivoFxDialog_Wrapper::ShowHeight()
{
    const CQV_MivoFxWrapperSettings& s = Wrapper()->m_Settings;
    ShowLength(m_editHeight, m_HeightMode == 1 ? s.GetVerticalHeight() : s.GetSlantHeight(), 3);
}

void CQV_MivoFxDialog_Wrapper::ShowScale(CQV_ControlEditBox& box, double scale)
{
    // Rounded rather than cut off: 0.29 * 100 comes out just under 29 in binary and would
    // otherwise be shown as 28.
    box.SetInt(int64_t(std::lround(scale * 100)), false);
}

bool CQV_MivoFxDialog_Wrapper::ReadTop()
{
    CQV_MivoFxWrapperSettings& s = Wrapper()->m_Settings;
    double v = 0;
    // An unreadable size counts as a failure here, unlike the offsets and scales, where the old
    // value is silently kept.
    if (!ReadLength(m_editTopDiameter, &v))
        return false;
    switch (m_TopMode) {
    case 0: return s.SetTopDiameter(v);
    case 1: return s.SetTopRadius(v);
    case 2: return s.SetTopCircumference(v);
    default: return true;
    }
}

bool CQV_MivoFxDialog_Wrapper::ReadBottom()
{
    CQV_MivoFxWrapperSettings& s = Wrapper()->m_Settings;
    double v = 0;
    if (!ReadLength(m_editBottomDiameter, &v))
        return false;
    switch (m_BottomMode) {
    case 0: return s.SetBottomDiameter(v);
    case 1: return s.SetBottomRadius(v);
    case 2: return s.SetBottomCircumference(v);
    default: return true;
    }
}

bool CQV_MivoFxDialog_Wrapper::ReadHeight()
{
    CQV_MivoFxWrapperSettings& s = Wrapper()->m_Settings;
    double v = 0;
    if (!ReadLength(m_editHeight, &v))
        return false;
    switch (m_HeightMode) {
    case 0: return s.SetSlantHeight(v);
    // Converted with the stored diameters, so ReadTop and ReadBottom have to come before this when
    // all three boxes are taken over.
    case 1: return s.SetVerticalHeight(v);
    default: return true;
    }
}

void CQV_MivoFxDialog_Wrapper::LoadFromSettings()
{
    if (!m_pFx)
        return;
    SetUnits(GetDocumentUnits());
    const CQV_MivoFxWrapperSettings& s = Wrapper()->m_Settings;
    m_comboTopDiameter.SetCurSel(m_TopMode);
    m_comboBottomDiameter.SetCurSel(m_BottomMode);
    m_comboHeight.SetCurSel(m_HeightMode);
    ShowTop();
    ShowBottom();
    ShowHeight();
    ShowLength(m_editXOffset, s.m_XOffset, 3);
    ShowLength(m_editYOffset, s.m_YOffset, 3);
    ShowScale(m_editXScale, s.m_XScale);
    ShowScale(m_editYScale, s.m_YScale);
    m_checkAddTemplate.SetCheck(s.m_bAddTemplate);
    m_checkKeepProportions.SetCheck(s.m_bKeepProportions);
    if (g_bAutoPreview)
        UpdatePreview();
}

bool CQV_MivoFxDialog_Wrapper::SaveToSettings()
{
    if (!m_pFx)
        return false;
    CQV_MivoFxWrapperSettings& s = Wrapper()->m_Settings;
    // The order matters for a vertical height, which needs both new diameters. Reading stops at
    // the first failure, and sizes accepted before it stay stored.
    if (!ReadTop() || !ReadBottom() || !ReadHeight())
        return Refuse(QV_FX_TEXT_OUT_OF_RANGE);
    s.SetAddTemplate(m_checkAddTemplate.GetCheck());
    double v = 0;
    if (ReadLength(m_editXOffset, &v))
        s.SetXOffset(v);
    if (ReadLength(m_editYOffset, &v))
        s.SetYOffset(v);
    int64_t n = 0;
    // While proportions are kept, both setters write both scales, so the vertical box, read last,
    // decides: 50 and 80 end up as 0.8 for the two of them.
    if (m_editXScale.GetIntChecked(&n) && !s.SetXScale(double(n) / 100))
        return Refuse(QV_FX_TEXT_OUT_OF_RANGE);
    if (m_editYScale.GetIntChecked(&n) && !s.SetYScale(double(n) / 100))
        return Refuse(QV_FX_TEXT_OUT_OF_RANGE);
    s.m_bKeepProportions = m_checkKeepProportions.GetCheck();
    // Sizes of no real cup are refused after this and are not offered again.
    if (s.HasRealWall()) {
        WrapperLastAccepted().settings = s;
        WrapperLastAccepted().valid = true;
    }
    return true;
}

int CQV_MivoFxDialog_Wrapper::OnEditEnd(CQV_Control* pControl)
{
    if (!m_pFx)
        return 0;
    CQV_MivoFxWrapperSettings& s = Wrapper()->m_Settings;
    double v = 0;
    int64_t n = 0;
    if (pControl == &m_editTopDiameter) {
        if (!ReadTop())
            return 0;
        // The box is rewritten from the stored diameter, in the current mode, so it shows what was
        // really taken over.
        ShowTop();
    } else if (pControl == &m_editBottomDiameter) {
        if (!ReadBottom())
            return 0;
        ShowBottom();
    } else if (pControl == &m_editHeight) {
        if (!ReadHeight())
            return 0;
        ShowHeight();
    } else if (pControl == &m_editXOffset || pControl == &m_editYOffset) {
        const bool isX = pControl == &m_editXOffset;
        CQV_ControlEditBoxMeasure& box = isX ? m_editXOffset : m_editYOffset;
        if (ReadLength(box, &v)) {
            isX ? s.SetXOffset(v) : s.SetYOffset(v);
            // If the setter refused the number, this puts the offset still in force back into the
            // box.
            ShowLength(box, isX ? s.m_XOffset : s.m_YOffset, 3);
        }
    } else if (pControl == &m_editXScale) {
        if (m_editXScale.GetIntChecked(&n) && !s.SetXScale(double(n) / 100))
            return 0;
        // SetXScale has changed the other scale as well, and its box must follow or saving would
        // read the old number back in.
        if (s.m_bKeepProportions)
            ShowScale(m_editYScale, s.m_YScale);
    } else if (pControl == &m_editYScale) {
        if (m_editYScale.GetIntChecked(&n) && !s.SetYScale(double(n) / 100))
            return 0;
        if (s.m_bKeepProportions)
            ShowScale(m_editXScale, s.m_XScale);
    } else {
        return 0;
    }
    if (g_bAutoPreview)
        UpdatePreview();
    return 1;
}

int CQV_MivoFxDialog_Wrapper::OnCommand(uint64_t command, int64_t* pResult)
{
    // The base class has first call; a command it handles does not reach the cases below.
    if (CQV_MivoFxDialog::OnCommand(command, pResult))
        return 1;
    if (!m_pFx)
        return 0;
    CQV_MivoFxWrapperSettings& s = Wrapper()->m_Settings;
    if (command == QV_FourCC("cBor")) {
        // The flag decides whether NewResultGroup adds the outline, so the preview has to be
        // rebuilt.
        s.SetAddTemplate(m_checkAddTemplate.GetCheck());
        if (g_bAutoPreview)
            UpdatePreview();
        return 1;
    }
    if (command == QV_FourCC("cRat")) {
        // Takes effect with the next scale that is set; the present scales are not evened out, so
        // no preview is needed.
        s.m_bKeepProportions = m_checkKeepProportions.GetCheck();
        return 1;
    }
    // A new mode first keeps the value typed in the old one, then shows it in the new.
    if (command == QV_FourCC("mDit")) {
        // The result is ignored on purpose of the switch: a refused entry leaves the stored
        // diameter, which is then shown in the new mode. A diameter of 2.25 turns into a radius of
        // 1.125 or a circumference of about 7.069.
        ReadTop();
        // A negative index from the list is taken as mode 0.
        m_TopMode = std::max<int64_t>(0, m_comboTopDiameter.GetCurSel());
        ShowTop();
        return 1;
    }
    if (command == QV_FourCC("mDib")) {
        ReadBottom();
        m_BottomMode = std::max<int64_t>(0, m_comboBottomDiameter.GetCurSel());
        ShowBottom();
        return 1;
    }
    if (command == QV_FourCC("mHei")) {
        // Runs before the mode changes, as the old mode says how to read the number. With
        // diameters 2.25 and 1.5 a slant of 2.25 then shows as a vertical height of about 2.219.
        ReadHeight();
        m_HeightMode = std::max<int64_t>(0, m_comboHeight.GetCurSel());
        ShowHeight();
        return 1;
    }
    return 0;
}
