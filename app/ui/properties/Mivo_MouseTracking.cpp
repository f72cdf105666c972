/*
 * Resets the tracking record for a new press, with both points at the press and no drop chosen;
 * pPressedObject keeps its value.
 */
#include "app/ui/properties/Mivo_MouseTracking.h"

void Mivo_MouseTrackingBegin(MOUSE_TRACKING* pTracking, int64_t x, int64_t y)
{
    if (!pTracking)
        return;
    pTracking->nPressX = pTracking->nSecondX = x;
    pTracking->nPressY = pTracking->nSecondY = y;
    pTracking->nState = 1;
    pTracking->nDropLevel = -1;
    pTracking->nDropRow = 0;
    pTracking->nDropRowOnScreen = 0;
    pTracking->pFirstObject = nullptr;
    pTracking->pSecondObject = nullptr;
}
