/*
 * Keeps one horizontal and one vertical resolution for the whole process; the setter replaces both
 * together, exactly as given.
 */
#include "toolkit/graphics/QV_OutputResolution.h"

namespace {
double g_OutputResolutionX = 96.0;
double g_OutputResolutionY = 96.0;
} // namespace

void QV_SetOutputResolution(double x, double y)
{
    g_OutputResolutionX = x;
    g_OutputResolutionY = y;
}

double QV_GetOutputResolutionX() { return g_OutputResolutionX; }
double QV_GetOutputResolutionY() { return g_OutputResolutionY; }
