#pragma once
// The offsets the Karto 2 tests cut with: the blade origin at (100, 50) and the laser at
// (300, -200), with no move speed, overcut or blade offset.
#include "app/cutting/settings/CQV_MivoCutterSettings.h"

inline void SetKarto2TestOffsets(CQV_MivoCutterSettings& s)
{
    s.m_nOriginOffsetX = 100;
    s.m_nOriginOffsetY = 50;
    s.m_nLaserOffsetX = 300;
    s.m_nLaserOffsetY = -200;
    s.m_bUseMoveSpeed = false;
    s.m_Tool0.m_dOvercut = 0.0;
    s.m_Tool0.m_dBladeOffset = 0.0;
}
