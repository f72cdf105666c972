// Drag-blade offset compensation of the HPGL command list.

#include "app/cutting/commands/HPGL_COMMAND_LIST.h"

#include <cmath>

#include "app/geometry/Mivo_PointSegment.h"

// Entry 1 serves tool 1 and entry 0 every other tool; Mivo_HpglAppendCommand makes the choice.
HPGL_BLADE_PARAMS g_HpglBladeParams[2];
bool g_bHpglFabricMode = false;
// Mode 1 lengthens both ends of a path outward; any other value cuts the start of a closed path
// again.
int g_nHpglOvercutMode = 0;
int g_nHpglCurveChord = 40;

// Repeats the initial values given above, so a changed default has to be changed in both places.
void Mivo_HpglResetParams()
{
    g_HpglBladeParams[0] = HPGL_BLADE_PARAMS();
    g_HpglBladeParams[1] = HPGL_BLADE_PARAMS();
    g_bHpglFabricMode = false;
    g_nHpglOvercutMode = 0;
    g_nHpglCurveChord = 40;
}

namespace {

constexpr double kHpglPi = 3.14159265358979323846;

// Result runs from -180 to 180; a zero vector gives 0.
double HpglDegrees(double dx, double dy) { return std::atan2(dy, dx) * 180.0 / kHpglPi; }

// Direction in [0, 360).
double HpglDirection(double dx, double dy)
{
    double a = HpglDegrees(dx, dy);
    if (a < 0.0)
        a += 360.0;
    // A tiny negative angle plus 360 can round to exactly 360, which has to become 0.
    if (a >= 360.0)
        a -= 360.0;
    return a;
}

// Unit vector from a to b; zero when they coincide, so degenerate input adds nothing.
void HpglUnit(double& ux, double& uy, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double len = std::sqrt(dx * dx + dy * dy);
    // Written as a negated test so that a NaN length also ends up here.
    if (!(len > 0.0) || !std::isfinite(len)) {
        ux = uy = 0.0;
        return;
    }
    ux = dx / len;
    uy = dy / len;
}

QV_HPGL_POINT HpglPoint(double x, double y, uint64_t flags = 0, int64_t value = 0)
{
    QV_HPGL_POINT p;
    p.x = x;
    p.y = y;
    p.nFlags = flags;
    p.nValue = value;
    return p;
}

double HpglLength(const QV_HPGL_POINT& a, const QV_HPGL_POINT& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Brings the sweep from a1 to a2 into [-180, 180] and returns the end angle a1 + sweep.
double HpglReduceSweep(double a1, double a2, double& sweep)
{
    // Both angles come from HpglDegrees, so one correction by 360 is enough. From 170 to -170 the
    // raw difference is -340; the sweep becomes 20 and the returned end angle is 190, not -170, so
    // a loop can step straight to it.
    sweep = a2 - a1;
    if (sweep > 180.0)
        sweep -= 360.0;
    else if (sweep < -180.0)
        sweep += 360.0;
    return a1 + sweep;
}

// Needs at least two points, which Mivo_HpglProcessPath makes sure of.
void HpglOvercut(std::vector<QV_HPGL_POINT>& pts, bool closed, double length)
{
    const size_t n = pts.size();
    if (g_nHpglOvercutMode == 1) {
        double ux, uy;
        // Each vector points from the inner neighbour to the end point, so the path grows outward.
        // With (0,0) and (10,0) and a length of 2, the new ends are (-2,0) and (12,0). This
        // applies to open and closed paths alike.
        HpglUnit(ux, uy, pts[1].x, pts[1].y, pts[0].x, pts[0].y);
        const QV_HPGL_POINT head = HpglPoint(pts[0].x + length * ux, pts[0].y + length * uy);
        HpglUnit(ux, uy, pts[n - 2].x, pts[n - 2].y, pts[n - 1].x, pts[n - 1].y);
        const QV_HPGL_POINT tail = HpglPoint(pts[n - 1].x + length * ux, pts[n - 1].y + length * uy);
        pts.insert(pts.begin(), head);
        pts.push_back(tail);
        return;
    }
    if (!closed || !(length > 0.0))
        return;
    // One lap at most: a closed path shorter than the overcut (or of no length at
    // all) is repeated once and the walk ends.
    double walked = 0.0;
    // n was taken before anything was appended, so the walk reads only the original points. On a
    // square with sides of 100 and an overcut of 250, two corners are repeated and a last point is
    // set halfway along the third side.
    for (size_t i = 1; i < n; ++i) {
        const double side = HpglLength(pts[i - 1], pts[i]);
        if (walked + side < length) {
            pts.push_back(pts[i]);
            walked += side;
            continue;
        }
        if (walked + side == length) {
            pts.push_back(pts[i]);
            return;
        }
        // Here walked is below length and walked + side above it, so side cannot be zero.
        const double t = (length - walked) / side;
        pts.push_back(HpglPoint(pts[i - 1].x + (pts[i].x - pts[i - 1].x) * t, pts[i - 1].y + (pts[i].y - pts[i - 1].y) * t));
        return;
    }
}

// Moves each point ahead by the blade offset along the segment that leads to it, since the tip of
// a drag blade trails its holder. At sharper corners the holder swings round the vertex so that
// the tip turns in place. For (0,0), (100,0), (100,100) and r = 5, the output runs (5,0), (105,0),
// an arc about (100,0) to (100,5), then (100,105). Needs at least two points.
void HpglCompensate(std::vector<QV_HPGL_POINT>& out, const std::vector<QV_HPGL_POINT>& q, double r)
{
    double ux, uy;
    HpglUnit(ux, uy, q[0].x, q[0].y, q[1].x, q[1].y);
    out.push_back(HpglPoint(q[0].x + r * ux, q[0].y + r * uy, q[0].nFlags, q[0].nValue));
    out.push_back(HpglPoint(q[1].x + r * ux, q[1].y + r * uy));
    for (size_t k = 2; k < q.size(); ++k) {
        const QV_HPGL_POINT& v = q[k - 1];
        HpglUnit(ux, uy, v.x, v.y, q[k].x, q[k].y);
        const double turn = Mivo_AngleBetweenLines(q[k - 2].x, q[k - 2].y, v.x, v.y, v.x, v.y, q[k].x, q[k].y);
        // Gentle turns get no arc. A segment shorter than 10 has its end carried 4 further than
        // the offset.
        if (std::fabs(turn) <= 25.0) {
            const double d = HpglLength(v, q[k]) < 10.0 ? r + 4.0 : r;
            out.push_back(HpglPoint(q[k].x + d * ux, q[k].y + d * uy, q[k].nFlags, q[k].nValue));
            continue;
        }
        const QV_HPGL_POINT a = out.back();
        // Measured from the last output point, not taken as r, because a short segment may have
        // left it r + 4 from the vertex. The arc then starts where the holder stands, and the same
        // distance carries on to the end of this segment.
        const double rho = HpglLength(a, v);
        const QV_HPGL_POINT b = HpglPoint(v.x + rho * ux, v.y + rho * uy);
        Mivo_HpglCornerArc(out, a, b, v, rho);
        out.push_back(HpglPoint(q[k].x + rho * ux, q[k].y + rho * uy, q[k].nFlags, q[k].nValue));
    }
}

// The swivel in front of a path that starts away from the blade's direction.
CQV_MivoHpglCommand* HpglMakeSwivel(const HPGL_COMMAND_LIST& list, const QV_HPGL_POINT& p0, const QV_HPGL_POINT& p1,
                                    double r, double upx, double upy, bool firstPath)
{
    // Builds an arc about q, which lies r behind the path's first output point, from the previous
    // blade direction to the new one. With p0 = (5,0), p1 = (105,0), r = 5 and a previous
    // direction of (0,1), q is (0,0) and the arc runs from (0,5) to (5,0), with points at 90, 70,
    // 50, 30 and 10 degrees before the end. The caller puts the new command in the list, which
    // then owns it.
    double bx, by, u1x, u1y;
    HpglUnit(bx, by, p1.x, p1.y, p0.x, p0.y);
    HpglUnit(u1x, u1y, p0.x, p0.y, p1.x, p1.y);
    const QV_HPGL_POINT q = HpglPoint(p0.x + r * bx, p0.y + r * by);
    const bool prevHasLength = HpglLength(list.m_PrevStart, list.m_PrevEnd) > 0.0;
    QV_HPGL_POINT s = q;
    if (!firstPath && prevHasLength)
        s = HpglPoint(q.x + r * upx, q.y + r * upy);
    const QV_HPGL_POINT e = HpglPoint(q.x + r * u1x, q.y + r * u1y);

    CQV_MivoHpglCommand* swivel = new CQV_MivoHpglCommandCutLineStart;
    swivel->m_Start = s;
    swivel->m_End = e;
    swivel->m_Pivot = q;
    swivel->m_fRadius = r;
    const double a1 = HpglDegrees(s.x - q.x, s.y - q.y);
    double sweep = 0.0;
    const double a2 = HpglReduceSweep(a1, HpglDegrees(e.x - q.x, e.y - q.y), sweep);
    auto at = [&](double a) {
        const double rad = a * kHpglPi / 180.0;
        swivel->m_Points.push_back(HpglPoint(q.x + r * std::cos(rad), q.y + r * std::sin(rad)));
    };
    if (sweep > 0.0)
        for (double a = a1; a < a2; a += 20.0)
            at(a);
    else if (sweep < 0.0)
        for (double a = a1; a > a2; a -= 20.0)
            at(a);
    else if (g_bHpglFabricMode)
        at(a1);
    swivel->m_Points.push_back(e);
    return swivel;
}

// Runs after the path is processed but before it is appended, while list.m_pLast is still the move
// in front of it and the previous direction is still that of the earlier path.
void HpglLeadIn(HPGL_COMMAND_LIST& list, CQV_MivoHpglCommand* path, double r)
{
    QV_HPGL_POINT p0, p1;
    if (path->m_Output.size() >= 2) {
        p0 = path->m_Output[0];
        p1 = path->m_Output[1];
    }
    double upx, upy, u1x, u1y;
    HpglUnit(upx, upy, list.m_PrevStart.x, list.m_PrevStart.y, list.m_PrevEnd.x, list.m_PrevEnd.y);
    HpglUnit(u1x, u1y, p0.x, p0.y, p1.x, p1.y);
    const double turn = std::fabs(HpglDirection(upx, upy) - HpglDirection(u1x, u1y));
    // Kept now, because m_pLast is replaced below when a second move or a swivel is inserted.
    CQV_MivoHpglCommand* move = list.m_pLast;
    const bool firstPath = list.m_nPaths == 0;
    if (firstPath && !g_bHpglFabricMode) {
        CQV_MivoHpglCommand* extra = new CQV_MivoHpglCommandMove;
        extra->x = p0.x;
        extra->y = p0.y;
        list.m_Commands.push_back(extra);
        list.m_pLast = extra;
    } else if (g_bHpglFabricMode || turn > 30.0) {
        CQV_MivoHpglCommand* swivel = HpglMakeSwivel(list, p0, p1, r, upx, upy, firstPath);
        list.m_Commands.push_back(swivel);
        list.m_pLast = swivel;
    }
    // Compensation has shifted the path's first point, so the move is redirected to it.
    move->x = p0.x;
    move->y = p0.y;
}

} // namespace

HPGL_COMMAND_LIST::~HPGL_COMMAND_LIST() { Clear(); }

// Forgets the commands without deleting them, so a filled list needs Clear first. The starting
// segment from (0,0) to (0,1) gives the first path a blade direction of 90 degrees.
void HPGL_COMMAND_LIST::Init()
{
    m_Commands.clear();
    m_pLast = nullptr;
    m_PrevStart = HpglPoint(0.0, 0.0);
    m_PrevEnd = HpglPoint(0.0, 1.0);
    m_nPaths = 0;
    m_nTool = 0;
}

// The list owns its commands and frees them here. The previous segment and the tool number are
// kept; only Init resets those.
void HPGL_COMMAND_LIST::Clear()
{
    for (CQV_MivoHpglCommand* command : m_Commands)
        delete command;
    m_Commands.clear();
    m_pLast = nullptr;
    m_nPaths = 0;
}

// Rotates a closed path so that it starts with the segment closest to the blade's direction, which
// saves turning the blade before the cut. The first vertex within 5 degrees wins, otherwise the
// one with the smallest difference. The last point has to repeat the first.
void Mivo_HpglAlignClosedStart(std::vector<QV_HPGL_POINT>& points, double bladeDirection)
{
    const size_t n = points.size();
    if (n < 3)
        return;
    auto away = [&](size_t k) {
        return std::fabs(HpglDirection(points[k + 1].x - points[k].x, points[k + 1].y - points[k].y) - bladeDirection);
    };
    // Pass marks belong to positions in the list, not to the points, so their indices are saved
    // before the rotation and put back afterwards, numbered from 1.
    std::vector<size_t> passStarts;
    for (size_t i = 0; i < n; ++i)
        if (points[i].nFlags & 1)
            passStarts.push_back(i);
    const double first = away(0);
    if (first <= 5.0)
        return;
    size_t found = 0;
    double best = first;
    // Stops one short of the end because away reads the point after k.
    for (size_t k = 1; k + 1 < n; ++k) {
        const double d = away(k);
        if (d <= 5.0) {
            found = k;
            break;
        }
        if (d < best) {
            best = d;
            found = k;
        }
    }
    if (found == 0)
        return;
    std::vector<QV_HPGL_POINT> turned;
    turned.reserve(n);
    for (size_t i = found; i < n; ++i)
        turned.push_back(points[i]);
    // Starts at 1 because point 0 is already present as the old closing point. For A B C D A with
    // found = 2 the result is C D A B C, with the count unchanged.
    for (size_t i = 1; i < found; ++i)
        turned.push_back(points[i]);
    turned.push_back(points[found]);
    for (QV_HPGL_POINT& p : turned)
        p.nFlags &= ~uint64_t(1);
    for (size_t i = 0; i < passStarts.size(); ++i) {
        if (passStarts[i] < turned.size()) {
            turned[passStarts[i]].nFlags |= 1;
            turned[passStarts[i]].nValue = static_cast<int64_t>(i + 1);
        }
    }
    points.swap(turned);
}

// Steps from a towards b in 22 degree steps on the shorter side, then adds the exact end angle and
// b itself. A sweep from 0 to 90 gives 0, 22, 44, 66, 88 and 90, then b. Without a sweep only the
// end angle and b are written.
void Mivo_HpglCornerArc(std::vector<QV_HPGL_POINT>& out, const QV_HPGL_POINT& a, const QV_HPGL_POINT& b,
                        const QV_HPGL_POINT& centre, double radius)
{
    const double a1 = HpglDegrees(a.x - centre.x, a.y - centre.y);
    double sweep = 0.0;
    // The end angle follows the short sweep from a1, so the steps always reach it.
    const double a2 = HpglReduceSweep(a1, HpglDegrees(b.x - centre.x, b.y - centre.y), sweep);
    auto at = [&](double angle) {
        const double rad = angle * kHpglPi / 180.0;
        out.push_back(HpglPoint(centre.x + radius * std::cos(rad), centre.y + radius * std::sin(rad)));
    };
    double last = a2 + 1.0;
    bool any = false;
    if (sweep > 0.0) {
        for (double angle = a1; angle < a2; angle += 22.0) {
            at(angle);
            last = angle;
            any = true;
        }
    } else {
        for (double angle = a1; angle > a2; angle -= 22.0) {
            at(angle);
            last = angle;
            any = true;
        }
    }
    if (!any || last != a2)
        at(a2);
    out.push_back(b);
}

// The order matters: the start is aligned while the path is still a plain closed loop, the overcut
// then follows the new start, and compensation comes last so that the overcut points are shifted
// too. Pierce paths skip overcut and compensation.
void Mivo_HpglProcessPath(CQV_MivoHpglCommand* path, bool compensate, bool overcut, const QV_HPGL_POINT& prevStart,
                          const QV_HPGL_POINT& prevEnd, double offset, double overcutLength)
{
    path->m_Output.clear();
    // Works on a copy, so m_Input stays as it was and the path can be processed again.
    std::vector<QV_HPGL_POINT> pts = path->m_Input;
    if (pts.size() < 2) {
        path->m_Output = pts;
        return;
    }
    if (path->m_bClosed)
        Mivo_HpglAlignClosedStart(pts, HpglDirection(prevEnd.x - prevStart.x, prevEnd.y - prevStart.y));
    if (overcut && !path->m_bPierce)
        HpglOvercut(pts, path->m_bClosed, overcutLength);
    if (compensate && !path->m_bPierce) {
        path->m_Output.reserve(pts.size() + pts.size() / 2);
        HpglCompensate(path->m_Output, pts, offset);
    } else {
        path->m_Output.swap(pts);
    }
}

// The list takes ownership of the command, which Clear later deletes. If either pointer is null
// nothing is stored, and the caller still holds the command.
void Mivo_HpglAppendCommand(HPGL_COMMAND_LIST* list, CQV_MivoHpglCommand* command)
{
    if (!list || !command)
        return;
    // Has to come before the parameters are chosen, so that they match the tool now in force.
    if (command->GetKind() == kHpglToolIndex)
        list->m_nTool = command->m_nValue;
    const HPGL_BLADE_PARAMS& params = g_HpglBladeParams[list->m_nTool == 1 ? 1 : 0];
    if (command->GetKind() == kHpglCutPath) {
        Mivo_HpglProcessPath(command, params.bCompensate, params.bOvercut, list->m_PrevStart, list->m_PrevEnd,
                             params.fOffset, params.fOvercut);
        // Called before the previous segment and the path count are updated, since the lead-in
        // compares against the earlier path and recognises the first path by a count of 0.
        if (list->m_pLast && list->m_pLast->GetKind() == kHpglMove && params.bCompensate)
            HpglLeadIn(*list, command, params.fOffset);
        const size_t n = command->m_Output.size();
        // A path with fewer than two output points has no direction, so the earlier one stays in
        // force.
        if (n >= 2) {
            list->m_PrevStart = command->m_Output[n - 2];
            list->m_PrevEnd = command->m_Output[n - 1];
        }
        ++list->m_nPaths;
    }
    // Appended after the lead-in, which places any extra move or swivel between the move and the
    // path.
    list->m_Commands.push_back(command);
    list->m_pLast = command;
}
