// Crossing tests of the sweep line: neighbours that converge below the line, result
// points that lie on a source edge, and the crossing records of an edge.
#include "app/geometry/Shape.h"
#include "app/geometry/ShapeGrid_p.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Yields 0.0 when the shape carries no edge aux data. If that holds for both edges of a pair, the
// comparison in CrossNeighbours ties and the left edge is the one interpolated.
double DownUnitY(Shape* shape, int edge)
{
    return shape->HasFlags(Shape::kHasEdgeAux) ? shape->EdgeAux(edge).DownUnitY() : 0.0;
}

// Not a number compares false both ways and so gives 0. Callers multiply these signs instead of
// the raw side values, so the product can neither overflow nor underflow.
int SignOf(double v) { return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0); }

}  // namespace

// When no crossing is found the events both nodes already hold stay as they are; they are dropped
// only once a replacement is ready to push.
void Shape::QueueCrossing(ActiveEdge* left, ActiveEdge* right, bool otherShapesOnly)
{
    double x, y, tl, tr;
    if (!CrossNeighbours(left, right, x, y, tl, tr, otherShapesOnly)) {
        return;
    }
    // A node keeps one event per side, so the heap sized by the edge count never overflows.
    left->DropEvent(m_eventHeap, false);
    right->DropEvent(m_eventHeap, true);
    m_eventHeap.Push(left, right, x, y, tl, tr);
}

// The outputs mean something only on a true return, since some refusals come after x and y are
// written. Tests run from cheap to costly: shared points, an end of one edge at the other's line,
// then a proper crossing inside both.
bool Shape::CrossNeighbours(ActiveEdge* left, ActiveEdge* right, double& x, double& y, double& tLeft,
                            double& tRight, bool otherShapesOnly)
{
    if (!left || !right || !ActiveEdge::MayCross(left, right)) {
        return false;
    }
    Shape* s1 = left->shape;
    Shape* s2 = right->shape;
    // The nodes keep their edges' ends and vectors: only a proper crossing reads an edge record.
    const int a1 = left->tail, b1 = left->head, a2 = right->tail, b2 = right->head;
    // Lower and higher point index of each edge, whichever way it runs. Much of what follows
    // depends on this index order, not on comparing heights.
    const int t1 = a1 < b1 ? a1 : b1, u1 = a1 < b1 ? b1 : a1;
    const int t2 = a2 < b2 ? a2 : b2, u2 = a2 < b2 ? b2 : a2;
    const double p1x = left->tailX, p1y = left->tailY, q1x = left->headX, q1y = left->headY;
    const double p2x = right->tailX, p2y = right->tailY, q2x = right->headX, q2y = right->headY;
    double ux, uy, vx, vy;
    left->OrientedVector(ux, uy);
    right->OrientedVector(vx, vy);
    // This comes before the otherShapesOnly test, so a pair from one shape that shares its
    // lower-index point is still reported.
    if (s1 == s2 && t1 == t2) {
        if (u1 == u2) {
            return false;
        }
        // Misordered pair leaving one top point: swap them right there.
        x = a1 < b1 ? p1x : q1x;
        y = a1 < b1 ? p1y : q1y;
        // -1 marks a swap without a position along either edge; it lies outside the 0..1 that
        // AddCrossing accepts.
        tLeft = -1.0;
        tRight = -1.0;
        return true;
    }
    if (s1 == s2 && (u1 == u2 || otherShapesOnly)) {
        return false;
    }

    // Side values: s1v and s2v place the left edge's tail and head against the right edge's line,
    // r1v and r2v the right edge's ends against the left one's. The r products are written with
    // the opposite sign, which is why the two converging tests below compare indices the other way
    // round.
    const double s1v = vx * (p1y - p2y) - vy * (p1x - p2x);
    const double s2v = vx * (q1y - p2y) - vy * (q1x - p2x);
    const double r1v = uy * (p2x - p1x) - ux * (p2y - p1y);
    const double r2v = uy * (q2x - p1x) - ux * (q2y - p1y);
    const int ss1 = SignOf(s1v), ss2 = SignOf(s2v), sr1 = SignOf(r1v), sr2 = SignOf(r2v);

    if (ss1 * ss2 >= 0) {
        // The left edge does not straddle the right edge's line: at most an end of it touches.
        if (ss1 == 0) {
            // A touching end counts only if it is the edge's lower-index point.
            if (b1 <= a1) {
                return false;
            }
            x = p1x;
            y = p1y;
            tLeft = 0.0;
        } else if (ss2 == 0) {
            if (a1 <= b1) {
                return false;
            }
            x = q1x;
            y = q1y;
            tLeft = 1.0;
        } else {
            const bool converging = (ss1 > 0 && a2 > b2) || (ss1 < 0 && a2 < b2);
            if (!converging) {
                return false;
            }
            // The end nearer the line is taken, and again only if it is the lower-index one. With
            // s1v = 2, s2v = 5, tail 3 and head 7, the tail is reported with tLeft 0; with tail 7
            // and head 3 the pair is refused.
            if (std::fabs(s1v) < std::fabs(s2v) && a1 == t1) {
                x = p1x;
                y = p1y;
                tLeft = 0.0;
            } else if (std::fabs(s2v) <= std::fabs(s1v) && b1 == t1) {
                x = q1x;
                y = q1y;
                tLeft = 1.0;
            } else {
                return false;
            }
        }
        // Share of the way from tail to head: r1v = 3 and r2v = -1 give 0.75. Parallel or
        // collinear edges make the divisor zero, and the finite check turns them away.
        tRight = r1v / (r1v - r2v);
        return std::isfinite(tRight);
    }
    // The same cases with the roles exchanged. The left edge is known to straddle the right one's
    // line here, so s1v - s2v cannot be zero.
    if (sr1 * sr2 >= 0) {
        if (sr1 == 0) {
            if (a2 != t2) {
                return false;
            }
            x = p2x;
            y = p2y;
            tRight = 0.0;
        } else if (sr2 == 0) {
            if (b2 != t2) {
                return false;
            }
            x = q2x;
            y = q2y;
            tRight = 1.0;
        } else {
            const bool converging = (sr1 > 0 && a1 < b1) || (sr1 < 0 && a1 > b1);
            if (!converging) {
                return false;
            }
            if (std::fabs(r1v) < std::fabs(r2v)) {
                if (a2 != t2) {
                    return false;
                }
                x = p2x;
                y = p2y;
                tRight = 0.0;
            } else {
                if (b2 != t2) {
                    return false;
                }
                x = q2x;
                y = q2y;
                tRight = 1.0;
            }
        }
        tLeft = s1v / (s1v - s2v);
        return std::isfinite(tLeft);
    }
    // A proper crossing: interpolate on the steeper edge, whose position is better defined.
    if (DownUnitY(s1, left->edge) <= DownUnitY(s2, right->edge)) {
        // Each end is weighted by the other end's side value: s1v = 3 and s2v = -1 give (3 * q1x +
        // p1x) / 4, three quarters of the way to the head.
        x = (q1x * s1v - p1x * s2v) / (s1v - s2v);
        y = (q1y * s1v - p1y * s2v) / (s1v - s2v);
    } else {
        x = (q2x * r1v - p2x * r2v) / (r1v - r2v);
        y = (q2y * r1v - p2y * r2v) / (r1v - r2v);
    }
    tLeft = s1v / (s1v - s2v);
    tRight = r1v / (r1v - r2v);
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(tLeft) && std::isfinite(tRight);
}

// The point is an index in this shape, the edge belongs to source. True reports the touch itself;
// whether AddCrossing stored a record is not passed on.
bool Shape::PointTouchesEdge(Shape* source, int edge, int point, bool record, double px, double py)
{
    if (!source || edge < 0 || edge >= source->m_edgeCount) {
        return false;
    }
    // The result points this edge already starts or ends at are not crossings of it.
    if (source->m_flags & kHasSweepSources) {
        const SHAPE_SWEEP_SOURCE& ss = source->m_sweepSources[edge];
        if (point == ss.resultTail || point == ss.resultHead) {
            return false;
        }
    }
    const SHAPE_EDGE& e = source->m_edges[edge];
    if (e.tail < 0 || e.head < 0) {
        return false;
    }
    double x0, y0, dx, dy;
    ShapeGridPosition(source, e.tail, x0, y0);
    ShapeGridVector(source, edge, dx, dy);
    // The box test is a shortcut that needs both kinds of aux data; without them the exact tests
    // below decide alone.
    if ((source->m_flags & (kHasPointAux | kHasEdgeAux)) == (kHasPointAux | kHasEdgeAux) &&
        !ShapeEdgeBoxNear(source, edge, px, py)) {
        return false;
    }
    const double l2 = dx * dx + dy * dy;
    const double l = std::sqrt(l2);
    if (!(l > 0.0)) {
        return false;
    }
    const double ex = px - x0;
    const double ey = py - y0;
    // Within three grid steps of the edge's line.
    const float dist = static_cast<float>((ey * dx - dy * ex) / l) * 32.0f;
    if (!(dist > -3.0f && dist < 3.0f)) {
        return false;
    }
    // The line must cut the point's grid cell (a hair more than half a step each way).
    const double m = static_cast<double>(0.501f) / 32.0;
    // The line cuts the cell if two diagonally opposite corners fall strictly on different sides.
    // For a level edge with m about 0.0157, a point 0.01 off the line passes, while one 0.02 off
    // is refused although it was within the three steps.
    auto side = [&](double cx, double cy) { return cy * dx - cx * dy; };
    const int c1 = SignOf(side(ex - m, ey - m)), c2 = SignOf(side(ex + m, ey + m));
    const int c3 = SignOf(side(ex + m, ey - m)), c4 = SignOf(side(ex - m, ey + m));
    if (!(c1 * c2 < 0 || c3 * c4 < 0)) {
        return false;
    }
    // Projection scaled by the squared length, so no division is needed yet. Both bounds are
    // strict: a point level with either end does not count.
    const double t = ex * dx + ey * dy;
    if (!(t > 0.0 && t < l2)) {
        return false;
    }
    if (record) {
        AddCrossing(source, edge, point, t / l2);
    }
    return true;
}

// The record lives in this shape, but the list head lives in source, so the stored index is only
// meaningful together with this shape's m_crossings.
int Shape::AddCrossing(Shape* source, int edge, int point, double t)
{
    if (!source || edge < 0 || edge >= source->m_edgeCount || !(source->m_flags & kHasSweepSources)) {
        return -1;
    }
    // Written as a negation so that not a number is refused too.
    if (!(t >= 0.0 && t <= 1.0)) {
        return -1;
    }
    if (m_crossingCount >= m_crossingCapacity) {
        // Capacity grows 1, 3, 7 and so on. The resize may move the records, so the reference c is
        // taken only after it.
        m_crossingCapacity = 2 * m_crossingCount + 1;
        m_crossings.resize(static_cast<size_t>(m_crossingCapacity));
    }
    const int index = m_crossingCount++;
    SHAPE_CROSSING& c = m_crossings[index];
    int32_t& head = source->m_waitingLists[edge];
    // New records go to the front, so a list runs from newest to oldest and not by t.
    c.next = head;
    c.point = point;
    c.t = t;
    head = index;
    return index;
}

int Shape::AddCrossingAtPoint(Shape* source, int edge, int point)
{
    if (!source || edge < 0 || edge >= source->m_edgeCount || point < 0 || point >= m_pointCount) {
        return -1;
    }
    const SHAPE_EDGE& e = source->m_edges[edge];
    if (e.tail < 0) {
        return -1;
    }
    double x0, y0, dx, dy;
    ShapeGridPosition(source, e.tail, x0, y0);
    ShapeGridVector(source, edge, dx, dy);
    const double l2 = dx * dx + dy * dy;
    if (!(l2 > 0.0)) {
        return -1;
    }
    // Projects the point onto the edge: vector (4, 0) from the origin and point (1, 0.2) give 4 /
    // 16 = 0.25. A projection beyond either end is refused by AddCrossing with -1.
    const double t = ((m_points[point].x - x0) * dx + (m_points[point].y - y0) * dy) / l2;
    return AddCrossing(source, edge, point, t);
}

// Reports only crossings strictly inside both edges; shared ends, touches and collinear overlaps
// give false.
bool Shape::EdgesCross(Shape* a, Shape* b, int edgeA, int edgeB, double& x, double& y, double& tA, double& tB)
{
    if (!a || !b || edgeA < 0 || edgeB < 0 || edgeA >= a->m_edgeCount || edgeB >= b->m_edgeCount) {
        return false;
    }
    const SHAPE_EDGE& ea = a->m_edges[edgeA];
    const SHAPE_EDGE& eb = b->m_edges[edgeB];
    if (ea.tail < 0 || ea.head < 0 || eb.tail < 0 || eb.head < 0) {
        return false;
    }
    // Point indices can be compared only within one shape; the coordinate test further down covers
    // ends that coincide across shapes.
    if (a == b && (ea.tail == eb.tail || ea.tail == eb.head || ea.head == eb.tail || ea.head == eb.head)) {
        return false;
    }
    double pax, pay, qax, qay, pbx, pby, qbx, qby;
    ShapeGridPosition(a, ea.tail, pax, pay);
    ShapeGridPosition(a, ea.head, qax, qay);
    ShapeGridPosition(b, eb.tail, pbx, pby);
    ShapeGridPosition(b, eb.head, qbx, qby);
    auto same = [](double x1, double y1, double x2, double y2) { return x1 == x2 && y1 == y2; };
    if (same(pax, pay, pbx, pby) || same(pax, pay, qbx, qby) || same(qax, qay, pbx, pby) ||
        same(qax, qay, qbx, qby)) {
        return false;
    }
    // Disjoint bounding boxes end the test early; boxes that merely touch go on.
    if (std::fmax(pax, qax) < std::fmin(pbx, qbx) || std::fmax(pbx, qbx) < std::fmin(pax, qax) ||
        std::fmax(pay, qay) < std::fmin(pby, qby) || std::fmax(pby, qby) < std::fmin(pay, qay)) {
        return false;
    }
    const double dax = qax - pax, day = qay - pay, dbx = qbx - pbx, dby = qby - pby;
    // Signed distances of each edge's ends from the other edge's line.
    const double sa1 = dbx * (pay - pby) - dby * (pax - pbx);
    const double sa2 = dbx * (qay - pby) - dby * (qax - pbx);
    const double sb1 = dax * (pby - pay) - day * (pbx - pax);
    const double sb2 = dax * (qby - pay) - day * (qbx - pax);
    // Strictly opposite signs also keep both divisors below from being zero.
    if (!(SignOf(sa1) * SignOf(sa2) < 0) || !(SignOf(sb1) * SignOf(sb2) < 0)) {
        return false;
    }
    tA = sa1 / (sa1 - sa2);
    tB = sb1 / (sb1 - sb2);
    if (std::fabs(sa1 - sa2) >= std::fabs(sb1 - sb2)) {
        x = pax + tA * dax;
        y = pay + tA * day;
    } else {
        x = pbx + tB * dbx;
        y = pby + tB * dby;
    }
    return std::isfinite(x) && std::isfinite(y);
}

// Needs both kinds of aux data, and overwrites their grid values with the current points and
// vectors before testing, so a call changes the shape as well as printing.
void Shape::DumpCrossings()
{
    if (!(m_flags & kHasPointAux) || !(m_flags & kHasEdgeAux)) {
        return;
    }
    for (int i = 0; i < m_pointCount; i++) {
        m_pointAux[i].gridX = m_points[i].x;
        m_pointAux[i].gridY = m_points[i].y;
    }
    for (int i = 0; i < m_edgeCount; i++) {
        m_edgeAux[i].gridDx = m_edges[i].dx;
        m_edgeAux[i].gridDy = m_edges[i].dy;
    }
    for (int i = 0; i < m_edgeCount; i++) {
        // Starting at i + 1 tests each pair once: 4 edges make 6 tests, and the cost grows with
        // the square of the edge count.
        for (int j = i + 1; j < m_edgeCount; j++) {
            double x, y, ti, tj;
            if (EdgesCross(this, this, i, j, x, y, ti, tj)) {
                printf("%i %i  %f %f \n", i, j, x, y);
            }
        }
    }
    fflush(stdout);
}
