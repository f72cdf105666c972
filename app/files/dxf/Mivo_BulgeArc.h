#pragma once
// The circle that a polyline segment with a bulge lies on. The bulge is the
// tangent of a quarter of the included angle; its sign gives the direction.

// Radius is signed like the bulge; clockwise is true for a negative bulge.
// Results are not finite for a zero bulge or a zero-length chord.
void Mivo_BulgeArc(double bulge, double x1, double y1, double x2, double y2, double* centerX, double* centerY,
                   double* radius, bool* clockwise);
