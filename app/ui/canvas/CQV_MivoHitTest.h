#pragma once
// What lies under the pointer: the object at a document point of a page.

#include "app/document/CQV_MivoSubPath.h"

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

// What the node tool finds near the pointer: a node or a position on a path.
struct QV_PATH_HIT {
    double distance = 0.0;                  // 1/96 inch
    CQV_MivoPoint* node = nullptr;
    CQV_MivoPathSegment* segment = nullptr; // points at segmentCopy when set
    CQV_MivoObject* object = nullptr;
    CQV_MivoPathSegment segmentCopy;

    QV_PATH_HIT() = default;
    QV_PATH_HIT(const QV_PATH_HIT& other) { *this = other; }
    QV_PATH_HIT& operator=(const QV_PATH_HIT& other)
    {
        if (this == &other)
            return *this;
        distance = other.distance;
        node = other.node;
        object = other.object;
        segment = nullptr;
        if (other.segment) {
            segmentCopy = *other.segment;
            segment = &segmentCopy;
        }
        return *this;
    }
};

// One object: a node within 3 units wins; otherwise the nearer of the nearest node (7
// units) and the nearest path position (4 units), the node also when within 4 units.
// Nothing for a locked object.
bool Mivo_HitTestObjectPath(CQV_MivoObject* object, QV_PATH_HIT* result, double x, double y);
// The selected objects first (the closest hit wins), then the top-most visible,
// unlocked object near the point. x, y in inches.
bool Mivo_HitTestPathPoint(CQV_MivoPage* page, QV_PATH_HIT* result, double x, double y);
