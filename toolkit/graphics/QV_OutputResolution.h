#pragma once
// The resolution of the output being drawn for a printer, in dots per inch; 96 by 96
// until a print sets it. Main thread only.

void QV_SetOutputResolution(double x, double y);
double QV_GetOutputResolutionX();
double QV_GetOutputResolutionY();
