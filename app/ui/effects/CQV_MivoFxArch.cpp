/*
 * Wraps the selection round an ellipse. Apply turns the size settings into four Bezier quarters
 * centred on the origin and runs m_Curve over the objects, with MapPoint as the mapping: distance
 * sideways from the selection's centre becomes distance walked along the outline, and height
 * becomes distance outward. Apply also leaves a guide ellipse, which the preview's result group
 * takes over and a commit drops. The dialog keeps the settings in inches, while the mapping works
 * in units.
 */
#include "app/ui/effects/CQV_MivoFxArch.h"

#include <cmath>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoSelection.h"

namespace {

// Length of a quarter's Bezier handles as a fraction of the radius: with a radius of 100 units
// they are about 55.2 long.
constexpr double kArchKappa = 0.5522847498;

} // namespace

bool CQV_MivoFxArchSettings::SetWidth(double v)
{
    // The negated test also refuses a value that is not a number, for which v > 0 is false.
    if (!(v > 0) || !std::isfinite(v))
        return false;
    m_Width = v;
    return true;
}

bool CQV_MivoFxArchSettings::SetHeight(double v)
{
    if (!(v > 0) || !std::isfinite(v))
        return false;
    m_Height = v;
    return true;
}

bool CQV_MivoFxArchSettings::SetOffset(double v)
{
    if (!std::isfinite(v))
        return false;
    m_Offset = v;
    return true;
}

CQV_MivoFxArch::CQV_MivoFxArch() : m_Curve(this) {}

CQV_MivoFxArch::~CQV_MivoFxArch()
{
    DeleteGuide();
}

void CQV_MivoFxArch::DeleteGuide()
{
    delete m_pGuide;
    m_pGuide = nullptr;
}

void CQV_MivoFxArch::SetQuarters()
{
    // Each quarter starts where the one before it ends, and the last ends where the first starts,
    // so MapPoint can walk round in either direction. y grows downwards: -ry is the top.
    const double rx = m_Rx, ry = m_Ry, k = kArchKappa;
    m_Quarters[0].Set(-rx, 0, -rx, -k * ry, -k * rx, -ry, 0, -ry);
    m_Quarters[1].Set(0, -ry, k * rx, -ry, rx, -k * ry, rx, 0);
    m_Quarters[2].Set(rx, 0, rx, k * ry, k * rx, ry, 0, ry);
    m_Quarters[3].Set(0, ry, -k * rx, ry, -rx, k * ry, -rx, 0);
    // The four curves are reused by each Apply, so a length measured on the previous ellipse must
    // not survive a change of size.
    for (CQV_BezierCurve& q : m_Quarters)
        q.m_Length = 0.0;
}

bool CQV_MivoFxArch::Apply()
{
    ClearResults();
    m_Rx = m_Settings.m_Width * Mivo_UnitsPerInch / 2;
    m_Ry = m_Settings.m_Height * Mivo_UnitsPerInch / 2;
    SetQuarters();
    ApplyCurve(m_Curve);
    DeleteGuide();
    const double cx = (m_Bounds[0] + m_Bounds[2]) / 2 * Mivo_UnitsPerInch;
    const double cy = (m_Bounds[1] + m_Bounds[3]) / 2 * Mivo_UnitsPerInch;
    m_pGuide = new CQV_MivoPathList();
    // The quarters are centred on the origin, so the guide is shifted to the middle of the
    // selection's bounds, which are in inches.
    m_pGuide->MoveTo(0, m_Quarters[0].m_P0.x + cx, m_Quarters[0].m_P0.y + cy);
    for (const CQV_BezierCurve& q : m_Quarters)
        m_pGuide->CurveTo(q.m_P1.x + cx, q.m_P1.y + cy, q.m_P2.x + cx, q.m_P2.y + cy, q.m_P3.x + cx, q.m_P3.y + cy);
    m_pGuide->EndPath(0);
    m_pGuide->RecomputeBounds();
    return true;
}

void CQV_MivoFxArch::MapPoint(double u, double v, double& outX, double& outY)
{
    // Above the bottom edge v is negative, so the height adds to the offset: with no offset, v =
    // -50 lands 50 units outside the outline.
    const double out = m_Settings.m_Offset * Mivo_UnitsPerInch - v;
    // The top point needs no walk; the loop below runs only for a positive distance and would
    // leave this point unmapped.
    if (u == 0) {
        outX = 0;
        outY = -m_Ry - out;
        return;
    }
    // Until a place is found the result is the input point, which the early returns below rely on.
    outX = u;
    outY = v;
    // Clockwise from the top: Q2, Q3, Q4, Q1 from their starts; counter-clockwise:
    // Q1, Q4, Q3, Q2 from their ends.
    static const int kClockwise[4] = {1, 2, 3, 0};
    static const int kCounter[4] = {0, 3, 2, 1};
    const bool reverse = u < 0;
    const int* order = reverse ? kCounter : kClockwise;
    double d = std::fabs(u);
    if (!std::isfinite(d))
        return;
    double perimeter = 0;
    for (CQV_BezierCurve& q : m_Quarters)
        perimeter += q.ComputeLength();
    if (!(perimeter > 0) || !std::isfinite(perimeter))
        return;
    // Whole turns change nothing; they are taken off so that a long walk stays short.
    if (d > 2 * perimeter)
        d -= std::floor(d / perimeter - 1) * perimeter;
    // At most two turns, or eight quarters, are left here (5.3 turns became 1.3), so sixteen steps
    // are enough and also bound the loop.
    for (int step = 0; d > 0 && step < 16; ++step) {
        const int qi = order[step % 4];
        CQV_BezierCurve& q = m_Quarters[qi];
        double t = 0;
        if (!q.PointAtLength(t, reverse, d)) {
            d -= q.m_Length;
            continue;
        }
        CQV_Point<double> p, tangent;
        q.PointAndTangentAt(p, tangent, reverse, t);
        // Swapping the tangent's components gives the size of the normal on each axis. The signs
        // come from the quarter, so the normal points outward whichever way the walk goes. At the
        // right end the tangent is vertical, which gives (1, 0).
        const double ax = std::fabs(tangent.y), ay = std::fabs(tangent.x);
        // The outward direction of each quarter.
        static const double kSignX[4] = {-1, 1, 1, -1};
        static const double kSignY[4] = {-1, -1, 1, 1};
        const double nx = kSignX[qi] * ax, ny = kSignY[qi] * ay;
        const double len = std::sqrt(nx * nx + ny * ny);
        if (len > 0) {
            outX = p.x + out * nx / len;
            outY = p.y + out * ny / len;
        } else {
            outX = p.x;
            outY = p.y;
        }
        return;
    }
}

CQV_MivoObjectGroup* CQV_MivoFxArch::NewResultGroup()
{
    CQV_MivoObjectGroup* group = CQV_MivoFx::NewResultGroup();
    // OK puts the result centred where the sources were: the preview shows it there too,
    // the guide moved with it.
    group->RecomputeBounds();
    // The shift made by RecentreGroup is read off as the change of the group's top left corner and
    // then given to the guide, which was built at the old place.
    const double left = group->m_Bounds.left, top = group->m_Bounds.top;
    RecentreGroup(group);
    const double dx = (group->m_Bounds.left - left) / Mivo_UnitsPerInch;
    const double dy = (group->m_Bounds.top - top) / Mivo_UnitsPerInch;
    if (m_pGuide) {
        auto* shape = new CQV_MivoObjectShape();
        shape->SetPathList(m_pGuide, 0);
        shape->m_PathList.UpdateBounds();
        shape->RecomputeBounds();
        if (std::isfinite(dx) && std::isfinite(dy))
            shape->Translate(0, dx, dy);
        group->AddChild(shape);
        DeleteGuide();
    }
    // Outlines only.
    for (CQV_MivoObject* child : group->m_Children)
        child->SetFillType(0);
    group->SetFillType(0);
    group->RecomputeBounds();
    return group;
}

bool CQV_MivoFxArch::Commit(CQV_UndoAction_Mivo*)
{
    DeleteGuide();
    // A group or text whose every leaf went into the arch would stay behind empty.
    return CommitRecentred(nullptr, true);
}

void CQV_MivoFxArch::OnCommitted(CQV_MivoPage* pPage)
{
    if (pPage)
        DeleteGuide();
}

// ---- dialog

CQV_MivoFxDialog_Arch::CQV_MivoFxDialog_Arch(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection)
    : CQV_MivoFxDialog(pWorkspace, pSelection)
{
    m_nKind = 2;
}

bool CQV_MivoFxDialog_Arch::AttachControls()
{
    CQV_MivoFxDialog::AttachControls();
    AttachControl(QV_FourCC("eXdi"), &m_editWidth);
    AttachControl(QV_FourCC("eYdi"), &m_editHeight);
    AttachControl(QV_FourCC("eOff"), &m_editOffset);
    return true;
}

bool CQV_MivoFxDialog_Arch::InitControls()
{
    CQV_MivoFxDialog::InitControls();
    TakeEffect(new CQV_MivoFxArch());
    SetupEditBox(m_editWidth, QV_EDIT_FILTER_DECIMAL, 0.01, 100, 0.25);
    SetupEditBox(m_editHeight, QV_EDIT_FILTER_DECIMAL, 0.01, 100, 0.25);
    SetupEditBox(m_editOffset, QV_EDIT_FILTER_SIGNED_DECIMAL, -100, 100, 0.25);
    return true;
}

void CQV_MivoFxDialog_Arch::OnUnitsChanged(int64_t suffix)
{
    m_editWidth.SetUnits(suffix, false);
    m_editHeight.SetUnits(suffix, false);
    m_editOffset.SetUnits(suffix, false);
}

void CQV_MivoFxDialog_Arch::LoadFromSettings()
{
    SetUnits(GetDocumentUnits());
    const CQV_MivoFxArchSettings& s = Arch()->m_Settings;
    ShowLength(m_editWidth, s.m_Width, 3);
    ShowLength(m_editHeight, s.m_Height, 3);
    ShowLength(m_editOffset, s.m_Offset, 3);
    if (g_bAutoPreview)
        UpdatePreview();
}

// A box that cannot be read counts as success and leaves its setting alone; false means that the
// setter refused the value or that the control is not one of the three.
bool CQV_MivoFxDialog_Arch::ReadBox(CQV_Control* pControl)
{
    CQV_MivoFxArchSettings& s = Arch()->m_Settings;
    double v = 0;
    if (pControl == &m_editWidth)
        return !ReadLength(m_editWidth, &v) || s.SetWidth(v);
    if (pControl == &m_editHeight)
        return !ReadLength(m_editHeight, &v) || s.SetHeight(v);
    if (pControl == &m_editOffset)
        return !ReadLength(m_editOffset, &v) || s.SetOffset(v);
    return false;
}

bool CQV_MivoFxDialog_Arch::SaveToSettings()
{
    if (!m_pFx)
        return false;
    // Stops at the first refused box; the boxes before it have already changed their settings.
    for (CQV_Control* box : {static_cast<CQV_Control*>(&m_editWidth), static_cast<CQV_Control*>(&m_editHeight),
                             static_cast<CQV_Control*>(&m_editOffset)})
        if (!ReadBox(box))
            return Refuse(QV_FX_TEXT_OUT_OF_RANGE);
    return true;
}

int CQV_MivoFxDialog_Arch::OnEditEnd(CQV_Control* pControl)
{
    if (!m_pFx || (pControl != &m_editWidth && pControl != &m_editHeight && pControl != &m_editOffset))
        return 0;
    if (!ReadBox(pControl))
        return 0;
    if (g_bAutoPreview)
        UpdatePreview();
    return 1;
}
