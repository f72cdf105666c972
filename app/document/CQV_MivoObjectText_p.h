#pragma once
// The current document's text insertion point as the text objects read and move it;
// with no current document nothing moves and (0, 0) is read.

#include "toolkit/core/CQV_Point.h"

CQV_Point<double> Mivo_GetTextInsertPoint();
void Mivo_MoveTextInsertPoint(double dx, double dy);
