// Path description of the path engine: drawing records built command by command,
// and the polyline that flattening makes of them for shapes, fitting and strokes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

class Shape;
class LigneBand;

// One entry of a dash array: a stretch drawn (on) or skipped, of the given length.
struct LivarotDash {
    // Nonzero for a drawn stretch, 0 for a skipped one.
    uint8_t on = 1;
    double length = 0.0;
};

// One record of a description. Every kind uses a subset of the payload fields.
struct PathDescrRecord {
    int32_t flags = 0;          // kind in the low four bits, 0x10 weighted
    // The drawing commands leave this at -1 and the range at 0 to 1, because a new record starts
    // from these defaults.
    int32_t sourcePiece = -1;
    double sourceStart = 0.0;
    double sourceEnd = 1.0;
    double x = 0.0, y = 0.0;    // end point (move: the point; control: the control point)
    // For a move this stays 0 until the sub-path is finished by a close, by the next move or by
    // FinishSubPath, so it is not to be relied on while the sub-path is open.
    int32_t count = 0;          // move: sub-path record count; quadratic run: control count
    // Derivatives in the parameter from 0 to 1, not control points. The first Bezier control is
    // the start plus d0 / 3 and the second is the end minus d1 / 3: from (0, 0) with d0 = (3, 0)
    // the first control is (1, 0).
    double d0x = 0.0, d0y = 0.0, d1x = 0.0, d1y = 0.0;  // cubic derivatives
    double rx = 0.0, ry = 0.0, angle = 0.0;            // elliptic arc
    bool large = false, sweep = false;
    // Records without the weighted bit are given 1 here, so reading the field without testing the
    // bit still yields a neutral weight.
    double weight = 1.0;

    // The weight bit has to be masked off before comparing: flags 0x13 are a weighted quadratic
    // run, kind 3.
    int Kind() const { return flags & 0xF; }
    bool IsWeighted() const { return (flags & 0x10) != 0; }
};

// One polyline point; which fields count depends on the path's layout flags.
struct PathPolyPoint {
    int32_t flag = 0;           // 0 line-to, 1 move-to, 2 kept point
    double x = 0.0, y = 0.0;
    // Set to 1 on append when the path keeps no point weights, whatever the caller passed.
    double weight = 1.0;
    // Description record the point came from, and t the parameter on it. Both are put back to -1
    // and 0 when the path keeps no origins.
    int32_t piece = -1;
    double t = 0.0;
};

// Hermite form of one fitted cubic: end point and the two derivatives.
struct PathFitResult {
    // The start point is not included, so whoever uses the result must know where the fitted
    // stretch begins.
    double x = 0.0, y = 0.0;
    double d0x = 0.0, d0y = 0.0, d1x = 0.0, d1y = 0.0;
};

// Keeps two separate stores: the description records and the polyline points. The drawing commands
// write the first under the state flags, the append functions write the second, and neither
// updates the other. After changing the description, the polyline has to be made again before it
// is filled or stroked.
class LivarotPath {
public:
    enum RecordKind {
        // Stored in the low four bits of the record flags. Print treats bit 0x8 as a case of its
        // own, so the values from 0 to 7 are taken and the next one would collide with that.
        kMove = 0, kLine = 1, kCubic = 2, kQuadRun = 3, kArc = 4, kClose = 5, kQuadControl = 6, kKeptMark = 7
    };
    enum PointFlag { kPointLine = 0, kPointMove = 1, kPointKept = 2 };
    // Bits that combine in the drawing state. Inside a sub-path BeginQuadRun leads to 1 + 2 + 4 =
    // 7, while QuadRunTo, which knows its end, leads to 3.
    enum StateFlag { kRunOpen = 1, kSubPathOpen = 2, kRunEndMissing = 4 };

    LivarotPath();
    ~LivarotPath();
    // Copying goes through CopyFrom, which takes the description and leaves the polyline to be
    // made again.
    LivarotPath(const LivarotPath&) = delete;
    LivarotPath& operator=(const LivarotPath&) = delete;

    void Reset();
    void CopyFrom(const LivarotPath* other);
    // Makes room for n more records on top of those present, not for n in total.
    void ReserveRecords(int n);
    // Writes to stdout when file is null.
    void Print(FILE* file) const;

    // Building; each returns the index of the appended record or -1.
    int MoveTo(double x, double y);
    // As the first command of a sub-path this appends a move to the point, not a line, and returns
    // the move's index. The cubic, arc and QuadRunTo commands behave the same way.
    int LineTo(double x, double y);
    int CubicTo(double x, double y, double d0x, double d0y, double d1x, double d1y);
    int EllipticArcTo(double x, double y, double rx, double ry, double angle, bool large, bool sweep);
    // Opens a run whose end point is still unknown. The order is BeginQuadRun, one AddQuadControl
    // per control, then EndQuadRun with the end point. Returns -1 and opens nothing when there is
    // no sub-path.
    int BeginQuadRun();
    // Opens a run with its end point given first; the controls follow, and EndQuadRun then closes
    // the run without moving that end.
    int QuadRunTo(double x, double y);
    int AddQuadControl(double x, double y);
    // A result of -1 is the normal one here: closing an open run appends no record.
    int EndQuadRun(double x, double y);
    // Returns -1 in both cases, whether the run was kept or cut.
    int StopQuadRun();
    void DropQuadRun();
    // Appends a mark with no coordinates of its own. An open run is stopped first, and without a
    // sub-path the result is -1.
    int KeepPoint();
    int Close();
    // Writes the record count into the latest move and marks the sub-path as ended, without
    // appending a close. The argument counts records the caller is about to append that still
    // belong to the sub-path.
    void FinishSubPath(int extra);

    int MoveToWeighted(double x, double y, double w);
    int LineToWeighted(double x, double y, double w);
    int CubicToWeighted(double x, double y, double d0x, double d0y, double d1x, double d1y, double w);
    int EllipticArcToWeighted(double x, double y, double rx, double ry, double angle, bool large, bool sweep,
                              double w);
    // Sets the weighted bit on the run at once, so controls added afterwards keep their weights.
    // The run's own weight stays 1 until the end call supplies one.
    int BeginQuadRunWeighted();
    int QuadRunToWeighted(double x, double y, double w);
    // The weight is kept only if the run itself is weighted; in a plain run the control is stored
    // with weight 1.
    int AddQuadControlWeighted(double x, double y, double w);
    int EndQuadRunWeighted(double x, double y, double w);

    // Polyline.
    void ClearPolyline(int n);
    // To be chosen before points are appended: a change of setting throws away the points already
    // there, while repeating the present setting has no effect.
    void SetPointWeights(bool on);
    void SetPointOrigins(bool on);
    // Returns the new point's index, or -1 if it is a line point at exactly the last point's
    // coordinates. The other append variants with coordinates follow the same rule, so a caller
    // must not assume the index went up by one.
    int AppendPoint(double x, double y, bool isMove);
    int AppendPointWithOrigin(double x, double y, bool isMove, int piece, double t);
    int AppendWeightedPoint(double x, double y, bool isMove, double w);
    int AppendWeightedPointWithOrigin(double x, double y, bool isMove, int piece, double t, double w);
    // Repeats the last point with the kept flag, so a kept place takes two entries in the
    // polyline. Returns -1 unless the last point is a line point.
    int AppendKeptPoint();
    // Gives 1 or -1 for the turning direction and 0 below two points. The optional value receives
    // twice the signed area, whose size tells a real contour from a nearly flat one.
    int PolylineOrientation(double* value = nullptr) const;

    // Conversions of the description into the polyline.
    void Flatten(double precision);
    void FlattenPlain(double precision);
    void FlattenStepped(double precision);

    // Piece routines (the end point of the piece is appended by the caller).
    void FlattenCubic(double x0, double y0, const PathDescrRecord& c, double precision, int piece, double t0,
                      double t1, int depth = 8);
    void FlattenCubicWeighted(double x0, double y0, double w0, const PathDescrRecord& c, double precision,
                              int piece, double t0, double t1, int depth = 8);
    void FlattenQuad(double sx, double sy, double qx, double qy, double ex, double ey, double precision, int piece,
                     double t0, double t1, int depth = 8);
    void FlattenQuadWeighted(double sx, double sy, double sw, double qx, double qy, double qw, double ex, double ey,
                             double ew, double precision, int piece, double t0, double t1, int depth = 8);
    void FlattenArc(double x0, double y0, const PathDescrRecord& a, int piece);
    void FlattenArcWeighted(double x0, double y0, double w0, const PathDescrRecord& a, int piece);
    void SubdivideCubic(double x0, double y0, const PathDescrRecord& c, double precision, double maxChord,
                        int depth = 8);
    void SubdivideCubicWeighted(double x0, double y0, double w0, const PathDescrRecord& c, double precision,
                                double maxChord, int depth = 8);
    void SubdivideQuad(double sx, double sy, double qx, double qy, double ex, double ey, double precision,
                       double maxChord, int depth = 8);
    void SubdivideQuadWeighted(double sx, double sy, double sw, double qx, double qy, double qw, double ex,
                               double ey, double ew, double precision, double maxChord, int depth = 8);
    void SubdivideArc(double x0, double y0, const PathDescrRecord& a);
    void SubdivideArcWeighted(double x0, double y0, double w0, const PathDescrRecord& a);

    // Curve fitting of the polyline back into the description.
    void FitCurves(double tolerance);
    void FitSubPath(double tolerance);
    bool TryFitCubic(PathFitResult& result, double tolerance);
    // Static: the point, the curve and the parameter u come in as arguments, so it can be called
    // without a path.
    static double RefineParameter(double px, double py, double p0x, double p0y, double c1x, double c1y, double c2x,
                                  double c2y, double p3x, double p3y, double u);
    void MergePieces(double tolerance);

    // The simplification the document's shapes ask for, in their terms: an even polyline
    // at the step, curves refitted to it within the threshold, then runs of pieces merged.
    void FlattenEven(double step) { FlattenStepped(step); }
    // Works on the polyline, so one must have been made first, as FlattenEven does.
    void Simplify(double threshold) { FitCurves(threshold); }
    void Coalesce(double threshold) { MergePieces(threshold); }

    // Filling the polyline into a shape.
    void Fill(Shape* shape, int pathId, bool addOnly, bool closeSubPaths, bool stopAfterSetup);

    // Joins built straight into a shape.
    static int QuadEdges(Shape* shape, int from, int to, int depth, double qx, double qy, double sx, double sy,
                         double ex, double ey, double flatness);
    static void JoinOnRight(Shape* shape, int joinType, int& start, int& end, double w, double px, double py,
                            double ax, double ay, double bx, double by, double miterLimit);
    static void JoinOnLeft(Shape* shape, int joinType, int& start, int& end, double w, double px, double py,
                           double ax, double ay, double bx, double by, double miterLimit);

    // Strokes of the polyline: width is the distance from the line to each side (times each
    // point's weight); cap types 0 butt, 1 square, 2 round, 3 pointed; join types as the joins'.
    static void StrokeCap(Shape* shape, int capType, int& first, int& second, double w, double px, double py,
                          double dx, double dy);
    static void StrokeJoin(Shape* shape, int joinType, int& leftStart, int& leftEnd, int& rightStart,
                           int& rightEnd, double w, double px, double py, double ax, double ay, double bx, double by,
                           double miterLimit, double arrivingLength, double leavingLength);
    // Reads the polyline and, being const, cannot create it, so the path has to be flattened
    // beforehand. A width of 2 makes a stroke 4 across, or 2 across at a point with weight 0.5.
    void StrokeToShape(Shape* shape, bool closed, int joinType, int capType, double width, double miterLimit,
                       bool addOnly) const;
    void StrokeSubPath(Shape* shape, int first, int last, bool closed, int joinType, int capType, double width,
                       double miterLimit) const;
    // The dash array stays the caller's and is only read; dashCount is its number of entries, not
    // of dashes drawn.
    void DashedStroke(Shape* shape, bool closed, int joinType, int capType, int dashCount, double width,
                      double miterLimit, const LivarotDash* dashes, bool addOnly) const;
    void DashedStrokeSubPath(Shape* shape, int first, int last, bool closed, int joinType, int capType,
                             int dashCount, double width, double miterLimit, const LivarotDash* dashes) const;
    // Walks one segment from (ax, ay) to (bx, by) through the dash array, carrying the entry and
    // what is left of it (entry, left) and whether a dash is open with its last side points.
    static void DashAlongSegment(Shape* shape, double ax, double ay, double aw, double bx, double by, double bw,
                                 int dashCount, const LivarotDash* dashes, int& entry, double& left, bool& open,
                                 int& lastLeft, int& lastRight);
    // Takes the polyline as it stands, like StrokeToShape, but the result goes to a band of
    // sub-scan lines.
    void StrokeToBand(LigneBand* band, bool closed, int joinType, int capType, double width,
                      double miterLimit) const;
    // The two indexes pick out the points of one sub-path, since the polyline holds all sub-paths
    // in one array, split by move points.
    void StrokeSubPathToBand(LigneBand* band, int first, int last, bool closed, int joinType, int capType,
                             double width, double miterLimit) const;
    static void BandJoinPiece(LigneBand* band, int joinType, double w, double px, double py, double ax, double ay,
                              double bx, double by, double miterLimit);
    static void BandCapPiece(LigneBand* band, int capType, double w, double px, double py, double dx, double dy);
    static void BandSegmentPiece(LigneBand* band, double x0, double y0, double w0, double x1, double y1,
                                 double w1);

    // Outlines of the description at a width, as offset curves.
    void BuildOutline(LivarotPath* dest, double width, int joinType, int capType, double miterLimit);
    void OutlineForward(LivarotPath* dest, int joinType, double width, double miterLimit);
    void OutlineBackward(LivarotPath* dest, int joinType, double width, double miterLimit);
    void OutlineSubPath(LivarotPath* dest, int first, int last, bool closed, int joinType, double width,
                        double miterLimit, bool continueContour) const;
    static void OutlineJoin(LivarotPath* dest, int joinType, double px, double py, double nax, double nay,
                            double nbx, double nby, double w, double miterLimit);
    void OutlineCubicPiece(LivarotPath* dest, int index, double sx, double sy, const PathDescrRecord& cubic,
                           double w, double tolerance) const;
    void OutlineQuadPiece(LivarotPath* dest, int index, double sx, double sy, double qx, double qy, double ex,
                          double ey, double w, double tolerance) const;
    void OutlineArcPiece(LivarotPath* dest, int index, double sx, double sy, const PathDescrRecord& arc, double w,
                         double tolerance) const;
    void FitOffsetCubic(LivarotPath* dest, int index, double sx, double sy, const PathDescrRecord& cubic, double w,
                        double tolerance, double u0, double u1, int depth) const;
    void FitOffsetArc(LivarotPath* dest, int index, double sx, double sy, const PathDescrRecord& arc, double w,
                      double tolerance, double u0, double u1, int depth) const;
    void FlattenAgainstSource(const LivarotPath* source, double precision, double width);
    void CheckOffsetCubic(const LivarotPath* source, double width, double x0, double y0, double d0x, double d0y,
                          double x1, double y1, double d1x, double d1y, double precision, int depth, int record,
                          double t0, double t1, int sourcePiece, double s0, double s1);
    void CheckOffsetQuad(const LivarotPath* source, double width, double sx, double sy, double qx, double qy,
                         double ex, double ey, double precision, int depth, int record, double t0, double t1,
                         int sourcePiece, double s0, double s1);

    // Evaluation of single records.
    void RecordEndPoint(int i, double& x, double& y) const;
    static void QuadPointAt(double t, double sx, double sy, double qx, double qy, double ex, double ey, double& x,
                            double& y);
    static void CubicDerivativeAt(double t, double p0x, double p0y, double d0x, double d0y, double p1x, double p1y,
                                  double d1x, double d1y, double& dx, double& dy);
    static void ArcEndAngles(bool large, bool sweep, double& startAngle, double& endAngle, double sx, double sy,
                             double ex, double ey, double rx, double ry, double angle);
    void PointAt(int index, double t, double& x, double& y) const;
    void PointAndTangentAt(int index, double t, double& x, double& y, double& tx, double& ty) const;
    static void LineTangentAt(double sx, double sy, double ex, double ey, double t, double& px, double& py,
                              double& dx, double& dy, double& length);
    static void CubicTangentAt(const PathDescrRecord& cubic, bool atEnd, double t, double sx, double sy, double& px,
                               double& py, double& tx, double& ty, double& speed, double& radius);
    static void QuadTangentAt(double qx, double qy, double ex, double ey, bool atEnd, double t, double sx, double sy,
                              double& px, double& py, double& tx, double& ty, double& speed, double& radius);
    static void ArcTangentAt(const PathDescrRecord& arc, bool atEnd, double t, double sx, double sy, double& px,
                             double& py, double& tx, double& ty, double& speed, double& radius);
    bool IsDegeneratePiece(int index, double curX, double curY) const;

    // Access.
    int RecordCount() const { return m_recordCount; }
    // Size of the record array, not of the description; slots from RecordCount() up hold defaults
    // or leftovers of removed records.
    int RecordCapacity() const { return m_recordCapacity; }
    const PathDescrRecord& Record(int i) const { return m_records[i]; }
    // Not range checked. The reference ends when the records are resized, so it must not be held
    // across a drawing command or ReserveRecords.
    PathDescrRecord& Record(int i) { return m_records[i]; }
    int PointCount() const { return m_pointCount; }
    const PathPolyPoint& Point(int i) const { return m_points[i]; }
    bool HasPointWeights() const { return m_weighted; }
    bool HasPointOrigins() const { return m_origins; }
    int StateFlags() const { return m_state; }
    // Index of the open run's record, or -1 when none is open; a further control raises that
    // record's count.
    int RunIndex() const { return m_runIndex; }
    int MoveIndex() const { return m_moveIndex; }

private:
    // Returns a reference into the record array, good until the next append, and hands back the
    // index, which stays usable after a resize.
    PathDescrRecord& Append(int kind, bool weighted, double w, int& index);
    // Common start of the drawing commands: ends an open quadratic run at (x, y) and appends
    // a record of kind there; with no sub-path open it moves instead and returns null.
    PathDescrRecord* BeginSegment(int kind, double x, double y, bool weighted, double w, int& index);
    int LineToImpl(double x, double y, bool weighted, double w);
    int CubicToImpl(double x, double y, double d0x, double d0y, double d1x, double d1y, bool weighted, double w);
    int ArcToImpl(double x, double y, double rx, double ry, double angle, bool large, bool sweep, bool weighted,
                  double w);
    int MoveToImpl(double x, double y, bool weighted, double w);
    int QuadRunToImpl(double x, double y, bool weighted, double w);
    int AddQuadControlImpl(double x, double y, bool weighted, double w);
    int EndQuadRunImpl(double x, double y, bool weighted, double w);
    // Removes records from the end down to the given count. The state flags are not touched, so
    // the caller has to bring them into line.
    void CutRecords(int count);
    // Common end of the append functions that take coordinates; the duplicate test and the
    // dropping of unused fields sit here, so a new variant should go through it.
    int AppendFull(const PathPolyPoint& p);

    enum class FlattenMode { Origins, Plain, Stepped };
    void Convert(FlattenMode mode, double precision);
    void CubicRecurse(double x0, double y0, double w0, double d0x, double d0y, double x1, double y1, double w1,
                      double d1x, double d1y, double precision, double maxChord, int depth, int piece, double t0,
                      double t1);
    void QuadRecurse(double sx, double sy, double sw, double qx, double qy, double qw, double ex, double ey,
                     double ew, double precision, double maxChord, int depth, int piece, double t0, double t1);
    void ArcPoints(double x0, double y0, double w0, const PathDescrRecord& a, int piece);
    void SteppedSpan(double ax, double ay, double aw, double bx, double by, double bw, double precision);
    int AppendGeneric(double x, double y, double w, int piece, double t);

    bool FitRange(int first, int count, PathFitResult& result, double tolerance);
    void ReverseSubPath(int first, int last, bool closed, LivarotPath& out) const;
    bool FinishForOutline(LivarotPath* dest);
    void EvaluateAt(int index, double t, double& x, double& y, double& tx, double& ty, int depth) const;
    bool QuadPieceOf(int index, double& sx, double& sy, double& qx, double& qy, double& ex, double& ey) const;
    void FitRangeIntoDescription(int first, int count, double tolerance);

    // A combination of StateFlag bits; 0 means no sub-path and no run are open.
    int m_state = 0;
    // Equals the size of m_records, while m_recordCount says how many entries are live. Resizing
    // the vector without updating this would break the test for room before an append.
    int m_recordCapacity = 0;
    int m_recordCount = 0;
    std::vector<PathDescrRecord> m_records;
    // Set together with the run-open bit and back to -1 when the run ends, so that controls find
    // the record whose count they raise.
    int m_runIndex = -1;
    // Index of the open sub-path's move, or -1. FinishSubPath does not use it but searches back
    // through the records.
    int m_moveIndex = -1;
    // Together with m_origins decides which point fields are kept. Both start off, so weights and
    // origins are dropped until they are asked for.
    bool m_weighted = false;
    bool m_origins = false;
    int m_pointCount = 0;
    // Mirrors the size of m_points, as the record capacity does for the records; the points in use
    // end at m_pointCount.
    int m_pointCapacity = 0;
    std::vector<PathPolyPoint> m_points;
    // Narrowed polyline range while one sub-path is fitted.
    int m_rangeFirst = 0;
    // Starts at -1, which differs from 0, a range with no points.
    int m_rangeCount = -1;
};
