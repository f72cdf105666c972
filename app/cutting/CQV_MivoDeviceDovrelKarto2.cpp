/*
 * Moves the head to a target shifted by the settings' laser offset, unshifted when there are no
 * settings.
 */
#include "app/cutting/CQV_MivoDeviceDovrelKarto2.h"

#include "app/cutting/CQV_MivoCutterSettings.h"

void CQV_MivoDeviceDovrelKarto2::MoveHeadToPointer(int64_t x, int64_t y)
{
    const CQV_MivoCutterSettings* settings = GetSettings();
    if (settings) {
        x += settings->m_nLaserOffsetX;
        y += settings->m_nLaserOffsetY;
    }
    MoveTo(x, y);
}
