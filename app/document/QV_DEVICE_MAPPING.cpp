/*
 * Turns a document coordinate into a whole device unit, 48 at 96 per inch and scale 400 giving
 * 200.
 */
#include "app/document/QV_DEVICE_MAPPING.h"

#include <cmath>

QV_DEVICE_MAPPING g_MivoDeviceMapping;

long long Mivo_MapDeviceAxis(double v, double unitsPerInch, double lo, double hi, double scale, double origin,
                             double shift)
{
    double inches = unitsPerInch != 0.0 ? v / unitsPerInch : 0.0;
    // NaN would pass both comparisons below, so it becomes the minimum.
    if (!std::isfinite(inches))
        inches = lo;
    if (inches < lo)
        inches = lo;
    else if (inches > hi)
        inches = hi;
    return static_cast<long long>(std::trunc(inches * scale + origin + shift));
}
