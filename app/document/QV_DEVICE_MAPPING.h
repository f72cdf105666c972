#pragma once
// The process-wide mapping of the output device: document units to device units.
// Every value is set from the device's options; the defaults are the start values.

struct QV_DEVICE_MAPPING {
    double unitsPerInch = 96.0;
    double xMin = 0.286, xMax = 1.0;
    double yMin = 0.25, yMax = 1.0;
    double xScale = 400.0, yScale = 400.0;  // device units per inch
    double xOrigin = 0.0, yOrigin = 0.0;
};

extern QV_DEVICE_MAPPING g_MivoDeviceMapping;

// trunc(clamp(v / units per inch, min, max) * scale + origin + shift); a value in the
// range stays itself, so no mapped point leaves it.
long long Mivo_MapDeviceAxis(double v, double unitsPerInch, double lo, double hi, double scale, double origin,
                             double shift);
