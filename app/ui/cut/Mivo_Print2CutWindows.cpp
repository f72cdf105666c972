/*
 * Holds one process-wide copy of the window factory table, which is empty until it is set.
 */
#include "app/ui/cut/Mivo_Print2CutWindows.h"

namespace {

Mivo_Print2CutWindowFactories g_Print2CutWindowFactories;

} // namespace

void Mivo_SetPrint2CutWindowFactories(const Mivo_Print2CutWindowFactories& factories)
{
    g_Print2CutWindowFactories = factories;
}

const Mivo_Print2CutWindowFactories& Mivo_GetPrint2CutWindowFactories()
{
    return g_Print2CutWindowFactories;
}

bool Mivo_HasPrint2CutWindowFactories()
{
    // Only these three are tested; callers must check the other entries themselves.
    return g_Print2CutWindowFactories.pNewKarto1 && g_Print2CutWindowFactories.pNewKarto2 &&
           g_Print2CutWindowFactories.pNewSilhouette;
}
