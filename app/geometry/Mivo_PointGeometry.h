#pragma once
// Plane geometry of points and segments on doubles: a point at a length along a
// direction, the foot of a perpendicular, the distance to a segment and the signed
// distance to a line. Coincident points give no direction: the functions then answer
// the start point, the start point, false and 0.

// from and toward are two doubles each (x, y); out receives x, y.
void Mivo_PointAtDistance(const double* from, const double* toward, double* out, double distance);
// With clamp the foot stays on the segment (its nearest point).
void Mivo_FootOnSegment(double* outX, double* outY, bool clamp, double x, double y, double x1, double y1, double x2,
                        double y2);
// False, the distance not written, when the foot lies beyond either end.
bool Mivo_DistanceToSegment(double* distance, double x, double y, double x1, double y1, double x2, double y2);
// Positive on the left of the direction from the first point to the second.
double Mivo_DistanceToLine(double x, double y, double x1, double y1, double x2, double y2);
