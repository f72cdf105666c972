#pragma once
// One press of the mouse in the layers list, followed from the press on a row
// through a possible drag of that row to the release.

#include <cstdint>

class CQV_MivoObject;

struct MOUSE_TRACKING {
    int64_t nPressX = 0;
    int64_t nPressY = 0;
    int64_t nSecondX = 0;
    int64_t nSecondY = 0;
    // 0 idle, 1 pressed (no drag yet), 2 dragging.
    int32_t nState = 0;
    // While dragging: the nesting level the pointer's x chooses, the row the
    // dragged row would go before, and that row counted from the first visible one.
    int64_t nDropLevel = -1;
    int64_t nDropRow = 0;
    int64_t nDropRowOnScreen = 0;
    // Not owned.
    CQV_MivoObject* pFirstObject = nullptr;
    CQV_MivoObject* pSecondObject = nullptr;
    CQV_MivoObject* pPressedObject = nullptr;
};

// Starts tracking a press at (x, y); the pressed object is the caller's to set.
void Mivo_MouseTrackingBegin(MOUSE_TRACKING* pTracking, int64_t x, int64_t y);
