/*
 * Stores the grid in the application settings and derives the snapping step from it.
 */
#include "app/ui/host/Mivo_GridStep.h"

#include <algorithm>
#include <cmath>

#include "app/ui/host/CQV_MivoAppSettings.h"

bool Mivo_SetGridStep(double distance, int64_t subdivisions)
{
    // Written as a negation so that NaN, which fails every ordering, is refused too.
    if (!(distance > 0) || !std::isfinite(distance) || subdivisions < 1)
        return false;
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    settings.m_fUserGridHdistance = distance;
    settings.m_nUserGridHsubdivisions = subdivisions;
    return true;
}

double Mivo_GetGridStep()
{
    const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    // A distance of 1 with 4 subdivisions gives 0.25.
    return settings.m_fUserGridHdistance / double(std::max<int64_t>(1, settings.m_nUserGridHsubdivisions));
}
