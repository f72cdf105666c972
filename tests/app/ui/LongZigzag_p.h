#pragma once
// A zigzag of 20,000 nodes, cut: far more than a pseudo-terminal holds unread, so a
// cutter that stops reading stalls its send.
#include "app/document/CQV_MivoObjectShape.h"

inline CQV_MivoObjectShape* NewLongZigzag()
{
    auto* zigzag = new CQV_MivoObjectShape();
    zigzag->m_PathList.MoveTo(0, 96, 300);
    for (int i = 1; i < 20000; ++i)
        zigzag->m_PathList.LineTo(96 + (i % 200) * 2, 300 + (i % 2) * 40);
    zigzag->m_PathList.EndPath(0);
    zigzag->m_Bounds = CQV_Rect<double>(96, 300, 496, 340);
    zigzag->SetCutDrawType(1);
    return zigzag;
}
