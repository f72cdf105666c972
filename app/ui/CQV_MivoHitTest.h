#pragma once
// What lies under the pointer: the object at a document point of a page.

class CQV_MivoObject;
class CQV_MivoPage;

// Flags of Mivo_FindObjectAt.
enum : int {
    QV_FIND_PRECISE = 4,     // unselected objects count only where their geometry is hit
    QV_FIND_HIT_MODE2 = 32,  // hit mode 2 for the geometry test
    QV_FIND_TEXT_ONLY = 128, // only text objects count
};

// The hit tolerance of the bounds tests, in 1/96 inch.
inline constexpr double kMivoHitTolerance = 1.0;

// The object at (x, y) inches: selected objects whose geometry is hit first, then the
// top-most visible, unlocked object of the layers (groups as a whole), then selected
// objects whose bounds hold the point. Null when nothing is there.
CQV_MivoObject* Mivo_FindObjectAt(CQV_MivoPage* page, int flags, double x, double y);
