#pragma once
// Cuts the frontmost added object out of every object behind it (optionally with a
// gap) and keeps the front's part over them as a separate piece, for layered cuts.

#include <cstdint>

#include "app/operations/CQV_MivoObjectUtilsBase.h"

struct QV_KNOCKOUT_SETTINGS {
    double fOffset = 0.0;  // inches: positive widens the gap, negative shrinks the front piece
    uint8_t bFlag = 0;     // set by the dialog; not read
};

class CQV_MivoObjectUtilsKnockout : public CQV_MivoObjectUtilsBase {
public:
    // A new layer folder "<Knockout>" holding one "Back" group per back object and
    // a "Front" group; null when fewer than two objects were added. The added
    // objects are not changed.
    CQV_MivoObject* Knockout(const QV_KNOCKOUT_SETTINGS& settings);
};
