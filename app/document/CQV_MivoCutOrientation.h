#pragma once
// The two process-wide corrections between document and device coordinates: the cut
// orientation (a quarter turn on the cutter's sheet) and the print-and-cut correction
// measured from registration marks. The cutter model applies both to every cut point.

#include <cstdint>

struct QV_CUT_ORIENTATION {
    int64_t angle = 0;        // degrees; anything but 0 is a quarter turn
    double areaWidth = 6.0;   // inches
    double areaHeight = 6.0;  // inches
};

struct QV_REGMARKS_TRANSFORM {
    double offsetX = 0.0, offsetY = 0.0;  // inches
    double scaleX = 1.0, scaleY = 1.0;
    double rotation = 0.0;                // degrees
    double originX = 0.0, originY = 0.0;  // inches
};

extern QV_CUT_ORIENTATION g_MivoCutOrientation;
extern QV_REGMARKS_TRANSFORM g_MivoRegMarksTransform;

void Mivo_ResetRegMarksTransform();
void Mivo_SetRegMarksTransform(double offsetX, double offsetY, double scaleX, double scaleY, double rotation,
                               double originX, double originY);
void Mivo_SetCutRotation(int64_t angle, double areaWidth, double areaHeight);

// The correction applied to a point already in device units (rx, ry device units per inch).
void Mivo_ApplyRegMarksTransform(double& x, double& y, double rx, double ry);
// The orientation applied when the cutter mirrors a device point.
void Mivo_ApplyCutRotation(double& x, double& y, double rx, double ry);
