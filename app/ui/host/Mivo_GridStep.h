#pragma once
// The mat's grid: a line every distance (inches) and that distance divided into
// subdivisions; snapping and drawing step by distance / subdivisions.

#include <cstdint>

// Stores the grid of the mat in the settings; false (nothing changed) for a
// distance of 0 or less, one that is not finite, or fewer than one subdivision,
// since the mat divides by both.
bool Mivo_SetGridStep(double distance, int64_t subdivisions);
// The step the mat snaps to, in inches.
double Mivo_GetGridStep();
