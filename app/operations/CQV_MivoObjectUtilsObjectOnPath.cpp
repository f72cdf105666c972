/*
 * Lays copies of a template along a path, either as stiff copies or with their nodes bent to the
 * curve. Place builds the template from the objects after the first, reads its bounds and hands
 * the subpaths to PlaceRigid or PlaceWarped; cutting by the path object and welding come last.
 * Both placers flatten the path, let Repeats settle count and spacing, and use PointAtDistance to
 * turn a distance into a point and a left-hand direction. They share m_pTemplate and the bounds
 * fields, which must be read again whenever the template is resized. Path distances are in
 * document units, object positions and sizes in inches.
 */
#include "app/operations/CQV_MivoObjectUtilsObjectOnPath.h"

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/geometry/Mivo_Matrix.h"
#include "app/geometry/Mivo_PointSegment.h"
#include "app/geometry/QV_CurveFitter.h"
#include "app/operations/CQV_MivoObjectUtilsSimplify.h"
#include "app/operations/CQV_MivoObjectUtilsBoolOp.h"
#include "app/operations/CQV_MivoObjectUtilsShapeCopy.h"
#include "app/operations/CQV_MivoObjectUtils_p.h"

namespace {

// More copies than this are no design: a template narrower than a hair on a long path.
constexpr int64_t kMaxPathRepeats = 100000;

// The helper offsets a, not P, so its result is moved by P - a. With a = (0, 0) and P = (30, 0),
// an offset point of (0, -10) becomes (30, -10).
CQV_Point<double> OnPathLeft(const CQV_Point<double>& P, const CQV_Point<double>& a, const CQV_Point<double>& b)
{
    CQV_Point<double> off;
    Mivo_OffsetPointPerpendicular(a, b, off, true, 10.0);
    return {P.x + off.x - a.x, P.y + off.y - a.y};
}

}  // namespace

CQV_MivoObjectUtilsObjectOnPath::~CQV_MivoObjectUtilsObjectOnPath()
{
    delete m_pTemplate;
}

// Adds up segment lengths until one reaches d, then measures the remainder from that segment's
// start: with segments of 100 and 50, d = 120 lands 20 into the second. On false, P and N keep the
// values passed in.
bool CQV_MivoObjectUtilsObjectOnPath::PointAtDistance(const std::vector<CQV_MivoPoint*>& pts, bool wrap, double d,
                                                      CQV_Point<double>& P, CQV_Point<double>& N)
{
    const size_t n = pts.size();
    if (n < 2 || !std::isfinite(d))
        return false;
    // The modulo makes at(n) the first point again, which supplies the closing segment of a
    // wrapped path.
    auto at = [&](size_t i) { return CQV_Point<double>(pts[i % n]->x, pts[i % n]->y); };
    double perimeter = 0;
    for (size_t i = 0; i + 1 < n; ++i)
        perimeter += Mivo_DistancePoints(at(i), at(i + 1));
    const double closing = Mivo_DistancePoints(at(n - 1), at(0));
    if (wrap) {
        // Whole turns around a closed path change nothing.
        const double turn = perimeter + closing;
        // Written as a negation so that a NaN length fails as well as a zero one; fmod by zero
        // would give NaN.
        if (!(turn > 0))
            return false;
        d = std::fmod(d, turn);
        // fmod keeps the sign of d. On a turn of 400, 450 becomes 50, but -50 stays -50 and needs
        // the turn added to become 350.
        if (d < 0)
            d += turn;
    }
    double sum = 0;
    const size_t segments = wrap ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const CQV_Point<double> a = at(i), b = at(i + 1);
        const double len = Mivo_DistancePoints(a, b);
        // The last segment of a closed path takes whatever is left, because rounding can leave the
        // running sum a hair short of d.
        if (sum + len >= d || (i + 1 == segments && wrap)) {
            Mivo_PointAlongDirection(a, b, a, P, d - sum);
            N = OnPathLeft(P, a, b);
            return true;
        }
        sum += len;
    }
    return false;
}

// Mode 1 ignores nCount and widens the gaps until the repeats use up the whole length. With L =
// 1100, W = 200 and S = 50, 1100 / 250 truncates to 4 and the spacing becomes (1100 - 800) / 4 =
// 75, so four steps of 275 make 1100. Otherwise the given spacing is kept and the count is not
// compared with L.
bool CQV_MivoObjectUtilsObjectOnPath::Repeats(const QV_OBJECT_ON_PATH_SETTINGS& s, double L, int64_t& n,
                                              double& spacing) const
{
    const double W = m_Right - m_Left;
    const double S = s.fSpacing * Mivo_UnitsPerInch;
    spacing = S;
    if (s.nMode == 1) {
        if (!(S + W > 0))
            return false;
        const double count = std::trunc(L / (S + W));
        if (!(count >= 1))
            return false;
        // The cap is applied while the count is still a double: a tiny S + W can give a quotient
        // beyond int64_t, and casting that is undefined.
        n = static_cast<int64_t>(std::min<double>(count, kMaxPathRepeats));
        spacing = (L - static_cast<double>(n) * W) / static_cast<double>(n);
        return true;
    }
    // n is at least 1 even for a negative nCount, so the placers can divide by it.
    n = std::clamp<int64_t>(s.nCount + 1, 1, kMaxPathRepeats);
    return true;
}

// The divisor undoes the template's scale: 100 for a warp template, 1 for a rigid one. A wrong
// divisor would put the bounds out of step with the path length they are compared with.
void CQV_MivoObjectUtilsObjectOnPath::ReadTemplateBounds(double divisor)
{
    m_pTemplate->RecomputeBounds();
    const CQV_Rect<double>& b = m_pTemplate->m_Bounds;
    m_Left = b.left / divisor;
    m_Top = b.top / divisor;
    m_Right = b.right / divisor;
    m_Bottom = b.bottom / divisor;
}

// Each template child is placed on its own, with its centre carried to the matching distance along
// the path, so the parts of a wide template follow a bend while keeping their shapes. The result
// is null when the path yields no points or nothing fits.
CQV_MivoObject* CQV_MivoObjectUtilsObjectOnPath::PlaceRigid(const CQV_MivoSubPath* path,
                                                            const QV_OBJECT_ON_PATH_SETTINGS& s)
{
    if (!path || !m_pTemplate)
        return nullptr;
    std::vector<CQV_MivoPoint*> pts;
    const double L = path->FlattenToPoints(pts, false, 5.0, 1.0);
    if (pts.empty())
        return nullptr;
    const double U = Mivo_UnitsPerInch;
    double h = (m_Bottom - m_Top) / 2;
    int64_t n = 0;
    double spacing = 0;
    CQV_MivoObject* group = nullptr;
    if (Repeats(s, L, n, spacing)) {
        if (s.nMode == 0 && s.bFit) {
            double w = 0, ht = 0;
            m_pTemplate->GetSize(&w, &ht);
            const double W = m_Right - m_Left;
            const double S = s.fSpacing * U;
            // Each copy is widened by an equal share of the unused length. With L = 1000, W = 200,
            // S = 50 and n = 2, the share is (1000 - 500) / 2 = 250 units; W becomes 450 and two
            // steps of 500 fill the path. When crowding leaves no positive width, the template
            // keeps its size.
            const double nw = (L - (W + S) * static_cast<double>(n)) / static_cast<double>(n) / U + w;
            if (nw > 0) {
                m_pTemplate->SetSize(nw, ht);
                m_pTemplate->RefreshGeometry(2);
                ReadTemplateBounds(1.0);
                h = (m_Bottom - m_Top) / 2;
            }
        }
        const double W = m_Right - m_Left;
        // Positive shift runs from P towards N, to the left of the path. The copies start out
        // centred on it, so half the height brings an edge onto the path.
        double shift = s.nAlignment == 0 ? -h : s.nAlignment == 2 ? h : 0.0;
        shift += s.fOffset * U;
        double pos = s.fStart * U;
        const double step = spacing + W;
        group = mivo_ops::NewGroup();
        CQV_Point<double> P(0, 0), N(0, 0);
        for (int64_t r = 0; r < n; ++r, pos += step) {
            for (CQV_MivoObject* m : m_pTemplate->m_Children) {
                const CQV_Rect<double>& mb = m->m_Bounds;
                const double hw = (mb.right - mb.left) / 2;
                const double d = mb.left - m_Left + pos + hw;
                PointAtDistance(pts, path->IsClosed(), d, P, N);
                CQV_MivoObject* k = m->Clone(1, 0xffff);
                // The template's vertical middle, not the child's own, is put on P.y, so children
                // keep their heights relative to each other.
                k->SetPosition((P.x - hw) / U, (mb.top - m_Top + P.y - h) / U);
                if (s.bRotate && !(N == P)) {
                    k->SetRotationCenter(P.x / U, P.y / U);
                    // N lies to the left, hence the 90 degrees. On a path running right N is
                    // straight above P, atan gives -90 and the angle is 0. atan covers only half a
                    // turn, so a leftward N needs another 180.
                    double a = std::atan((N.y - P.y) / (N.x - P.x)) * 180.0 / M_PI + 90.0;
                    if (N.x - P.x < 0)
                        a += 180.0;
                    k->Rotate(4, -a, -a);
                }
                // Done after the rotation, as a plain move along the normal, so the turned copy
                // slides straight off the path.
                if (shift != 0) {
                    CQV_Point<double> T;
                    Mivo_PointAlongDirection(P, N, P, T, shift);
                    k->Translate(4, (T.x - P.x) / U, (T.y - P.y) / U);
                }
                group->AddChild(k);
            }
        }
    }
    FreePointList(pts);
    return group;
}

// Bends the artwork itself: a node's x becomes a distance along the path and its height above the
// template's bottom a distance along the normal there.
CQV_MivoObject* CQV_MivoObjectUtilsObjectOnPath::PlaceWarped(const CQV_MivoSubPath* path,
                                                             const QV_OBJECT_ON_PATH_SETTINGS& s)
{
    if (!path || !m_pTemplate)
        return nullptr;
    std::vector<CQV_MivoPoint*> pts;
    const double L = path->FlattenToPoints(pts, true, 1.0, 1.0);
    if (pts.empty())
        return nullptr;
    const double U = Mivo_UnitsPerInch;
    int64_t n = 0;
    double spacing = 0;
    CQV_MivoObject* group = nullptr;
    if (Repeats(s, L, n, spacing)) {
        if (s.nMode == 0 && s.bFit) {
            double x = 0, y = 0, w = 0, ht = 0;
            m_pTemplate->GetPosition(&x, &y);
            m_pTemplate->GetSize(&w, &ht);
            const double W = m_Right - m_Left;
            const double S = s.fSpacing * U;
            // The template is held at 100 times its size.
            const double nw = ((L - (W + S) * static_cast<double>(n)) / static_cast<double>(n) / U) * 100 + w;
            if (nw > 0) {
                m_pTemplate->SetSize(nw, ht);
                m_pTemplate->SetPosition(x, y);
                m_pTemplate->RefreshGeometry(2);
                ReadTemplateBounds(100.0);
            }
        }
        const double W = m_Right - m_Left, H = m_Bottom - m_Top;
        // Heights below are measured from the bottom edge, so the shifts differ from the rigid
        // ones. With H = 40 and alignment 1, bottom nodes land at -20 and top nodes at +20.
        double shift = s.nAlignment == 0 ? -H : s.nAlignment == 1 ? -H / 2 : 0.0;
        shift += s.fOffset * U;
        double pos = s.fStart * U;
        const double step = spacing + W;
        group = mivo_ops::NewGroup();
        QV_CURVE_FITTER fitter;
        CQV_Point<double> P(0, 0), N(0, 0);
        for (int64_t r = 0; r < n; ++r, pos += step) {
            for (CQV_MivoObject* m : m_pTemplate->m_Children) {
                CQV_MivoObject* k = m->Clone(1, 0xffff);
                if (CQV_MivoPathList* list = k->GetPathList(0xffff)) {
                    for (CQV_MivoSubPath* sp : list->SubPaths()) {
                        for (CQV_MivoPoint* node : sp->m_Points) {
                            const double x = node->x / 100, y = node->y / 100;
                            PointAtDistance(pts, path->IsClosed(), x - m_Left + pos, P, N);
                            CQV_Point<double> Q;
                            Mivo_PointAlongDirection(P, N, P, Q, shift + (m_Bottom - y));
                            node->x = node->savedX = Q.x;
                            node->y = node->savedY = Q.y;
                        }
                        // Bending leaves many short segments, so a curve is fitted through them.
                        // The fitted points are cloned because the fitted subpath is deleted;
                        // without a fit the bent nodes stay.
                        if (CQV_MivoSubPath* fitted = Mivo_FitSubPath(fitter, sp->m_Points, 0.2)) {
                            std::vector<CQV_MivoPoint*> nodes;
                            for (CQV_MivoPoint* p : fitted->m_Points)
                                nodes.push_back(p->Clone(false));
                            // Read before the points are cleared and set again afterwards, so that
                            // refilling the subpath cannot lose its closed state.
                            const bool closed = sp->IsClosed();
                            sp->ClearPoints();
                            for (CQV_MivoPoint* p : nodes)
                                sp->AppendPoint(p);
                            sp->m_Closed = closed;
                            delete fitted;
                        }
                        sp->UpdateBounds();
                    }
                    list->RecomputeBounds();
                }
                double identity[9];
                Mivo_MatrixIdentity(identity);
                // The nodes already hold their final positions, so the copy gets an identity
                // transform.
                k->SetTransform(identity, 0);
                k->RefreshTransform(0);
                mivo_ops::RefreshBounds(k);
                group->AddChild(k);
            }
        }
    }
    FreePointList(pts);
    return group;
}

// May be called again with other settings, as the template is rebuilt on each run. When no repeat
// fits and neither cutting nor welding is asked for, the result is an empty group, not null.
CQV_MivoObject* CQV_MivoObjectUtilsObjectOnPath::Place(const QV_OBJECT_ON_PATH_SETTINGS& s)
{
    if (m_Objects.size() < 2)
        return nullptr;
    CQV_MivoObject* pathObject = m_Objects[0];
    if (pathObject->CountSubPaths(true) != 1)
        return nullptr;
    delete m_pTemplate;
    // Cleared at once, so that a failed copy below leaves no dangling pointer for the destructor.
    m_pTemplate = nullptr;
    {
        CQV_MivoObjectUtilsShapeCopy copy;
        for (size_t i = 1; i < m_Objects.size(); ++i)
            copy.AddObject(m_Objects[i], 0);
        SHAPE_COPY_OPTIONS cs;
        cs.keepGroups = false;
        // The placers walk m_Children, so the template must be a group even when a single object
        // is repeated.
        cs.alwaysGroup = true;
        if (s.bWarp) {
            cs.rebuildPaths = true;
            // Warping moves nodes only; a long straight edge needs extra nodes along it before it
            // can bend.
            cs.subdivide = true;
            cs.step = 0.03;
            cs.scale = 100;
        }
        m_pTemplate = copy.Run(cs);
    }
    if (!m_pTemplate)
        return nullptr;
    ReadTemplateBounds(s.bWarp ? 100.0 : 1.0);

    CQV_MivoObject* G = mivo_ops::NewGroup();
    if (CQV_MivoPathList* list = pathObject->GetPathList(4)) {
        const std::vector<CQV_MivoSubPath*> subs = list->SubPaths();
        for (const CQV_MivoSubPath* sp : subs) {
            CQV_MivoSubPath* reversed = nullptr;
            if (s.bReverse) {
                // Reversing a clone leaves the document's path alone. It also swaps left and
                // right, so alignment and offset change sides.
                reversed = sp->Clone(2);
                reversed->Reverse();
                sp = reversed;
            }
            if (CQV_MivoObject* placed = s.bWarp ? PlaceWarped(sp, s) : PlaceRigid(sp, s))
                G->AddChild(placed);
            delete reversed;
        }
    }
    if (s.nBoolean == 1 || s.nBoolean == 2) {
        CQV_MivoObjectUtilsShapeCopy copy;
        copy.AddObject(pathObject, 0);
        SHAPE_COPY_OPTIONS cs;
        cs.keepGroups = false;
        if (CQV_MivoObject* pathCopy = copy.Run(cs)) {
            pathCopy->m_OrderNumber = 999999;
            CQV_MivoObjectUtilsBoolOp op;
            op.AddObject(pathCopy, 0);
            op.AddObject(G, 0);
            CQV_MivoObject* r = s.nBoolean == 1 ? op.Intersection(0x16, 0.1) : op.SubtractFrontFromBack(0x16, 0.1);
            delete pathCopy;
            delete G;
            // G must be deleted before it is overwritten, and a null result ends the call. If the
            // path copy itself fails, the group goes on uncut.
            G = r;
            if (!G)
                return nullptr;
        }
    }
    if (s.bWeld) {
        CQV_MivoObjectUtilsBoolOp op;
        op.AddObject(G, 0);
        // A failed union keeps the unwelded group, unlike a failed cut above.
        if (CQV_MivoObject* u = op.Union(0x16, 0.1)) {
            delete G;
            G = u;
        }
    }
    return G;
}
