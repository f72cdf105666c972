/*
 * Builds a path description record by record and keeps the polyline that goes with it. The plain
 * and weighted commands share one implementation each, and these follow the state bits for an open
 * sub-path and an open quadratic run. A command that arrives while a run is open first ends, stops
 * or drops that run, and a drawing command without a sub-path turns into a move. Moves and runs
 * carry counts that are filled in later, once their records are known. The polyline half appends
 * points, filters repeats and measures orientation, independently of the drawing state.
 */
#include "app/geometry/LivarotPath.h"

LivarotPath::LivarotPath() = default;
LivarotPath::~LivarotPath() = default;

// Forgets the records and the drawing state but keeps the record storage for reuse. The polyline
// and its layout flags are left as they were.
void LivarotPath::Reset()
{
    m_recordCount = 0;
    m_runIndex = -1;
    m_moveIndex = -1;
    m_state = 0;
}

// Takes the records and the weight layout of the other path. This path's polyline is emptied,
// since it belonged to the old description, and the other's points are not copied. Null or the
// path itself is a no-op.
void LivarotPath::CopyFrom(const LivarotPath* other)
{
    if (!other || other == this) {
        return;
    }
    ClearPolyline(0);
    if (m_recordCapacity < other->m_recordCount) {
        m_recordCapacity = other->m_recordCount;
        m_records.resize(m_recordCapacity);
    }
    SetPointWeights(other->m_weighted);
    m_recordCount = other->m_recordCount;
    for (int i = 0; i < m_recordCount; i++) {
        m_records[i] = other->m_records[i];
    }
}

void LivarotPath::ReserveRecords(int n)
{
    if (m_recordCapacity < m_recordCount + n) {
        // Grows past double so that repeated appends stay cheap: 10 records in a full array with n
        // = 1 give room for 21. The resize may move the records, which ends the life of references
        // taken earlier.
        m_recordCapacity = n + 2 * m_recordCount;
        m_records.resize(m_recordCapacity);
    }
}

PathDescrRecord& LivarotPath::Append(int kind, bool weighted, double w, int& index)
{
    ReserveRecords(1);
    index = m_recordCount++;
    PathDescrRecord& r = m_records[index];
    // The slot may still hold a record that was cut or reset away, so it is put back to defaults
    // before the new kind is written.
    r = PathDescrRecord();
    r.flags = kind | (weighted ? 0x10 : 0);
    r.weight = weighted ? w : 1.0;
    return r;
}

// Lowers the count only; the cut records stay in storage until an append overwrites them. A count
// that is negative or not below the present one changes nothing.
void LivarotPath::CutRecords(int count)
{
    if (count >= 0 && count < m_recordCount) {
        m_recordCount = count;
    }
}

int LivarotPath::MoveToImpl(double x, double y, bool weighted, double w)
{
    // A run still waiting for its end point takes the new move's point as that end. This has to
    // come before the sub-path is finished, because the run belongs to the old sub-path.
    if (m_state & kRunOpen) {
        if (weighted) {
            EndQuadRunImpl(x, y, true, w);
        } else {
            EndQuadRunImpl(x, y, false, 1.0);
        }
    }
    // Done before the new move is appended; afterwards the backward search would find the new move
    // and write the count there.
    if (m_state & kSubPathOpen) {
        FinishSubPath(0);
    }
    int index = -1;
    PathDescrRecord& r = Append(kMove, weighted, w, index);
    r.x = x;
    r.y = y;
    r.count = 0;
    m_moveIndex = index;
    m_state |= kSubPathOpen;
    return index;
}

PathDescrRecord* LivarotPath::BeginSegment(int kind, double x, double y, bool weighted, double w, int& index)
{
    // The new segment's end also ends the run. After BeginQuadRun and a control at (5, 5), a line
    // to (20, 0) sets the run's end to (20, 0) and still appends its own line record to that
    // point. After QuadRunTo(10, 0) the run keeps (10, 0), and the line goes on from there.
    if (m_state & kRunOpen) {
        EndQuadRunImpl(x, y, weighted, w);
    }
    if (!(m_state & kSubPathOpen)) {
        index = MoveToImpl(x, y, weighted, w);
        return nullptr;
    }
    PathDescrRecord& r = Append(kind, weighted, w, index);
    r.x = x;
    r.y = y;
    return &r;
}

int LivarotPath::LineToImpl(double x, double y, bool weighted, double w)
{
    int index = -1;
    BeginSegment(kLine, x, y, weighted, w, index);
    return index;
}

int LivarotPath::CubicToImpl(double x, double y, double d0x, double d0y, double d1x, double d1y, bool weighted,
                             double w)
{
    int index = -1;
    // Null means the command became a move, which has no use for the derivatives, so they are
    // dropped.
    if (PathDescrRecord* r = BeginSegment(kCubic, x, y, weighted, w, index)) {
        r->d0x = d0x;
        r->d0y = d0y;
        r->d1x = d1x;
        r->d1y = d1y;
    }
    return index;
}

int LivarotPath::ArcToImpl(double x, double y, double rx, double ry, double angle, bool large, bool sweep,
                           bool weighted, double w)
{
    int index = -1;
    if (PathDescrRecord* r = BeginSegment(kArc, x, y, weighted, w, index)) {
        r->rx = rx;
        r->ry = ry;
        r->angle = angle;
        r->large = large;
        r->sweep = sweep;
    }
    return index;
}

int LivarotPath::QuadRunToImpl(double x, double y, bool weighted, double w)
{
    int index = -1;
    if (PathDescrRecord* r = BeginSegment(kQuadRun, x, y, weighted, w, index)) {
        r->count = 0;
        m_runIndex = index;
        // The end point is already in the record, so the missing-end bit is cleared and a later
        // EndQuadRunImpl leaves x and y alone.
        m_state |= kRunOpen;
        m_state &= ~kRunEndMissing;
    }
    return index;
}

int LivarotPath::AddQuadControlImpl(double x, double y, bool weighted, double w)
{
    // Without an open run the control point is drawn to as a plain line end.
    if (!(m_state & kRunOpen)) {
        return LineToImpl(x, y, weighted, w);
    }
    if (!(m_state & kSubPathOpen)) {
        return MoveToImpl(x, y, weighted, w);
    }
    const bool runWeighted = m_runIndex >= 0 && m_records[m_runIndex].IsWeighted();
    int index = -1;
    // A weighted run gets weighted controls (weight 1 from the plain call); a plain run drops the weight.
    PathDescrRecord& r = Append(kQuadControl, runWeighted, weighted ? w : 1.0, index);
    r.x = x;
    r.y = y;
    // The run's count must match the control records that follow it, so it goes up with each one
    // appended.
    if (m_runIndex >= 0) {
        m_records[m_runIndex].count++;
    }
    return index;
}

// Closes the open run without appending a record, hence the -1 at the end. Without an open run it
// draws a line to the point and returns that record's index.
int LivarotPath::EndQuadRunImpl(double x, double y, bool weighted, double w)
{
    if (!(m_state & kRunOpen)) {
        return LineToImpl(x, y, weighted, w);
    }
    if (!(m_state & kSubPathOpen)) {
        return MoveToImpl(x, y, weighted, w);
    }
    if (m_runIndex >= 0) {
        PathDescrRecord& run = m_records[m_runIndex];
        if (m_state & kRunEndMissing) {
            run.x = x;
            run.y = y;
        }
        // The weight is written even when the run's end was already known, so the ending command
        // has the last word on it. A plain ending of a weighted run resets the weight to 1 but
        // leaves the weighted bit set.
        if (weighted) {
            run.flags |= 0x10;
            run.weight = w;
        } else if (run.IsWeighted()) {
            run.weight = 1.0;
        }
    }
    m_state &= ~(kRunOpen | kRunEndMissing);
    m_runIndex = -1;
    return -1;
}

int LivarotPath::MoveTo(double x, double y) { return MoveToImpl(x, y, false, 1.0); }
int LivarotPath::LineTo(double x, double y) { return LineToImpl(x, y, false, 1.0); }
int LivarotPath::CubicTo(double x, double y, double d0x, double d0y, double d1x, double d1y)
{
    return CubicToImpl(x, y, d0x, d0y, d1x, d1y, false, 1.0);
}
int LivarotPath::EllipticArcTo(double x, double y, double rx, double ry, double angle, bool large, bool sweep)
{
    return ArcToImpl(x, y, rx, ry, angle, large, sweep, false, 1.0);
}
int LivarotPath::QuadRunTo(double x, double y) { return QuadRunToImpl(x, y, false, 1.0); }
int LivarotPath::AddQuadControl(double x, double y) { return AddQuadControlImpl(x, y, false, 1.0); }
int LivarotPath::EndQuadRun(double x, double y) { return EndQuadRunImpl(x, y, false, 1.0); }

int LivarotPath::MoveToWeighted(double x, double y, double w) { return MoveToImpl(x, y, true, w); }
int LivarotPath::LineToWeighted(double x, double y, double w) { return LineToImpl(x, y, true, w); }
int LivarotPath::CubicToWeighted(double x, double y, double d0x, double d0y, double d1x, double d1y, double w)
{
    return CubicToImpl(x, y, d0x, d0y, d1x, d1y, true, w);
}
int LivarotPath::EllipticArcToWeighted(double x, double y, double rx, double ry, double angle, bool large,
                                       bool sweep, double w)
{
    return ArcToImpl(x, y, rx, ry, angle, large, sweep, true, w);
}
int LivarotPath::QuadRunToWeighted(double x, double y, double w) { return QuadRunToImpl(x, y, true, w); }
int LivarotPath::AddQuadControlWeighted(double x, double y, double w) { return AddQuadControlImpl(x, y, true, w); }
int LivarotPath::EndQuadRunWeighted(double x, double y, double w) { return EndQuadRunImpl(x, y, true, w); }

int LivarotPath::BeginQuadRun()
{
    // A run left open by an earlier call is removed together with its controls, not completed.
    if (m_state & kRunOpen) {
        DropQuadRun();
    }
    if (!(m_state & kSubPathOpen)) {
        return -1;
    }
    int index = -1;
    PathDescrRecord& r = Append(kQuadRun, false, 1.0, index);
    r.count = 0;
    m_runIndex = index;
    m_state |= kRunOpen | kRunEndMissing;
    return index;
}

int LivarotPath::BeginQuadRunWeighted()
{
    const int index = BeginQuadRun();
    if (index >= 0) {
        m_records[index].flags |= 0x10;
    }
    return index;
}

// Keeps a run whose end is known and removes one that still lacks it. Controls lie after their run
// record, so cutting at the run's index takes them out as well.
int LivarotPath::StopQuadRun()
{
    if ((m_state & kRunEndMissing) && m_runIndex >= 0) {
        CutRecords(m_runIndex);
    }
    m_state &= ~(kRunOpen | kRunEndMissing);
    m_runIndex = -1;
    return -1;
}

// Unlike StopQuadRun, removes the run whether or not its end is known.
void LivarotPath::DropQuadRun()
{
    m_state &= ~(kRunOpen | kRunEndMissing);
    if (m_runIndex >= 0) {
        CutRecords(m_runIndex);
        m_runIndex = -1;
    }
}

int LivarotPath::KeepPoint()
{
    if (m_state & kRunOpen) {
        StopQuadRun();
    }
    if (!(m_state & kSubPathOpen)) {
        return -1;
    }
    int index = -1;
    Append(kKeptMark, false, 1.0, index);
    return index;
}

int LivarotPath::Close()
{
    // A run still open here is lost with its controls, even one begun by QuadRunTo, so a caller
    // who wants to keep it must end it first.
    if (m_state & kRunOpen) {
        DropQuadRun();
    }
    if (!(m_state & kSubPathOpen)) {
        return -1;
    }
    // The 1 stands for the close record appended just below. A move at index 0 and two lines make
    // 1 + (3 - 0) = 4 records, the close included.
    FinishSubPath(1);
    int index = -1;
    Append(kClose, false, 1.0, index);
    m_state &= ~kSubPathOpen;
    m_moveIndex = -1;
    return index;
}

void LivarotPath::FinishSubPath(int extra)
{
    // Searches backwards for the latest move, so counts of earlier sub-paths stay as they are.
    for (int i = m_recordCount - 1; i >= 0; i--) {
        if (m_records[i].Kind() == kMove) {
            m_records[i].count = extra + (m_recordCount - i);
            break;
        }
    }
    m_state &= ~kSubPathOpen;
    m_moveIndex = -1;
}

// ---- polyline ----

void LivarotPath::ClearPolyline(int n)
{
    // Points are dropped by count alone and their storage is kept; n is a size to reserve, not a
    // number of points to retain.
    m_pointCount = 0;
    if (n > m_pointCapacity) {
        m_pointCapacity = n;
        m_points.resize(m_pointCapacity);
    }
}

void LivarotPath::SetPointWeights(bool on)
{
    if (on == m_weighted) {
        return;
    }
    m_weighted = on;
    // Points stored under the old layout lack the right fields, so a real change of layout empties
    // the polyline.
    ClearPolyline(m_pointCount);
}

void LivarotPath::SetPointOrigins(bool on)
{
    if (on == m_origins) {
        return;
    }
    m_origins = on;
    ClearPolyline(m_pointCount);
}

int LivarotPath::AppendFull(const PathPolyPoint& p)
{
    // An exact repeat of the last point is refused, which keeps zero-length segments out of the
    // polyline. Moves are exempt, since a new sub-path may start where the last one ended.
    if (p.flag != kPointMove && m_pointCount > 0) {
        const PathPolyPoint& last = m_points[m_pointCount - 1];
        if (last.x == p.x && last.y == p.y) {
            return -1;
        }
    }
    if (m_pointCount >= m_pointCapacity) {
        // Capacity runs 0, 1, 3, 7 and so on as points are added one by one; the + 1 gets an empty
        // array started.
        m_pointCapacity = 2 * m_pointCount + 1;
        m_points.resize(m_pointCapacity);
    }
    PathPolyPoint& q = m_points[m_pointCount];
    q = p;
    // Fields the layout has no room for are dropped.
    if (!m_weighted) {
        q.weight = 1.0;
    }
    if (!m_origins) {
        q.piece = -1;
        q.t = 0.0;
    }
    return m_pointCount++;
}

int LivarotPath::AppendPoint(double x, double y, bool isMove)
{
    return AppendWeightedPointWithOrigin(x, y, isMove, -1, 0.0, 1.0);
}

int LivarotPath::AppendPointWithOrigin(double x, double y, bool isMove, int piece, double t)
{
    return AppendWeightedPointWithOrigin(x, y, isMove, piece, t, 1.0);
}

int LivarotPath::AppendWeightedPoint(double x, double y, bool isMove, double w)
{
    return AppendWeightedPointWithOrigin(x, y, isMove, -1, 0.0, w);
}

int LivarotPath::AppendWeightedPointWithOrigin(double x, double y, bool isMove, int piece, double t, double w)
{
    PathPolyPoint p;
    p.flag = isMove ? kPointMove : kPointLine;
    p.x = x;
    p.y = y;
    p.weight = w;
    p.piece = piece;
    p.t = t;
    return AppendFull(p);
}

int LivarotPath::AppendKeptPoint()
{
    // Only a line point can be marked. A move, or a point that is already a kept copy, is turned
    // down.
    if (m_pointCount <= 0 || m_points[m_pointCount - 1].flag != kPointLine) {
        return -1;
    }
    if (m_pointCount >= m_pointCapacity) {
        m_pointCapacity = 2 * m_pointCount + 1;
        m_points.resize(m_pointCapacity);
    }
    // The copy has the same coordinates as its source, which AppendFull would refuse, so it is
    // stored directly. Indexing after the resize matters, as the array may have moved.
    m_points[m_pointCount] = m_points[m_pointCount - 1];
    m_points[m_pointCount].flag = kPointKept;
    return m_pointCount++;
}

int LivarotPath::PolylineOrientation(double* value) const
{
    if (m_pointCount < 2) {
        if (value) {
            *value = 0.0;
        }
        return 0;
    }
    // The sum is twice the signed area. For (0,0), (1,0), (1,1), (0,1) the second edge adds 1 * 2
    // and the others 0, giving 2 and a result of 1; the reverse order gives -2 and -1. Moves are
    // not looked at, so the polyline is taken as one contour.
    double sum = 0.0;
    for (int i = 1; i < m_pointCount; i++) {
        sum += (m_points[i].y - m_points[i - 1].y) * (m_points[i - 1].x + m_points[i].x);
    }
    const PathPolyPoint& first = m_points[0];
    const PathPolyPoint& last = m_points[m_pointCount - 1];
    sum += (first.y - last.y) * (first.x + last.x);
    if (value) {
        *value = sum;
    }
    // A zero area, such as a line drawn there and back, falls on the -1 side; 0 is kept for fewer
    // than two points.
    return sum > 0 ? 1 : -1;
}

void LivarotPath::Print(FILE* file) const
{
    FILE* out = file ? file : stdout;
    fprintf(out, "path descr %i elems\n", m_recordCount);
    for (int i = 0; i < m_recordCount; i++) {
        const PathDescrRecord& r = m_records[i];
        fprintf(out, "  [ %i %f %f ] ", r.sourcePiece, r.sourceStart, r.sourceEnd);
        // This bit is part of the kind mask but above the largest kind, 7. A record that has it
        // prints its source range and nothing else.
        if (r.flags & 0x8) {
            fprintf(out, "\n");
            continue;
        }
        if (r.IsWeighted()) {
            fprintf(out, " w ");
        }
        switch (r.Kind()) {
        case kMove: fprintf(out, "M %f %f %i\n", r.x, r.y, r.count); break;
        case kLine: fprintf(out, "L %f %f\n", r.x, r.y); break;
        case kCubic: fprintf(out, "C %f %f %f %f %f %f\n", r.x, r.y, r.d0x, r.d0y, r.d1x, r.d1y); break;
        case kQuadRun: fprintf(out, "B %f %f %i\n", r.x, r.y, r.count); break;
        case kArc:
            fprintf(out, "A %f %f %f %f %i %i\n", r.x, r.y, r.rx, r.ry, r.large ? 1 : 0, r.sweep ? 1 : 0);
            break;
        case kClose: fprintf(out, "Z\n"); break;
        case kQuadControl: fprintf(out, "I %f %f\n", r.x, r.y); break;
        case kKeptMark: fprintf(out, "F\n"); break;
        default: fprintf(out, "\n"); break;
        }
    }
}
