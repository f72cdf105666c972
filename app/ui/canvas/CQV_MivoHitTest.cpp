/*
 * Finds what lies under a point on a page: either a whole object or the nearest node or path
 * position of an object. Both page searches try the selected objects first, so a selected object
 * can win over one lying above it. The object search then walks the layer tree and finally accepts
 * a selected object by its bounds alone. The path search compares the selected objects by distance
 * and falls back to the object the page finds near the point.
 */
#include "app/ui/canvas/CQV_MivoHitTest.h"

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPathList.h"

#include <cmath>

namespace {
bool Accepts(const CQV_MivoObject* o, int flags) { return !(flags & QV_FIND_TEXT_ONLY) || o->IsText(); }

int HitMode(int flags) { return (flags & QV_FIND_HIT_MODE2) >> 4; }

// The layer pass: hidden or locked objects hide their whole subtree; layer folders are
// searched from the top child down; anything else counts as a whole.
CQV_MivoObject* FindInTree(CQV_MivoObject* parent, int flags, double x, double y)
{
    // The last child is the topmost, hence the reverse walk. A folder is searched but not returned
    // itself.
    for (auto it = parent->m_Children.rbegin(); it != parent->m_Children.rend(); ++it) {
        CQV_MivoObject* c = *it;
        if (!c->IsVisible() || c->IsLocked())
            continue;
        if (c->m_Type == kMivoTypeFolder) {
            if (CQV_MivoObject* found = FindInTree(c, flags, x, y))
                return found;
            continue;
        }
        // The bounds test comes first and spares the shape test for objects that are out of reach.
        if (!c->HitTestBounds(x, y, kMivoHitTolerance))
            continue;
        if ((flags & QV_FIND_PRECISE) && !c->HitTest(HitMode(flags), x, y))
            continue;
        // An object of the wrong kind does not end the search, so with QV_FIND_TEXT_ONLY a text
        // beneath a picture is still found.
        if (Accepts(c, flags))
            return c;
    }
    return nullptr;
}
} // namespace

CQV_MivoObject* Mivo_FindObjectAt(CQV_MivoPage* page, int flags, double x, double y)
{
    if (!page)
        return nullptr;
    CQV_MivoSelection& selection = page->m_Selection;
    for (CQV_MivoObject* o : selection.m_Objects)
        if (o->MayBeHitAt(HitMode(flags), x, y) && o->HitTest(HitMode(flags), x, y) && Accepts(o, flags))
            return o;
    // FindInTree checks the children but not the parent it is given, so the root's own state is
    // tested here.
    if (page->m_pRoot && page->m_pRoot->IsVisible() && !page->m_pRoot->IsLocked())
        if (CQV_MivoObject* found = FindInTree(page->m_pRoot, flags, x, y))
            return found;
    // Bounds are in units 96 times finer than x and y: an x of 2 is compared as 192.
    const double ux = x * 96.0, uy = y * 96.0;
    for (CQV_MivoObject* o : selection.m_Objects) {
        const CQV_Rect<double>& b = o->m_Bounds;
        if (ux >= b.left && ux <= b.right && uy >= b.top && uy <= b.bottom && Accepts(o, flags))
            return o;
    }
    return nullptr;
}

namespace {
constexpr double kNodeReach = 7.0;    // nodes considered at all
constexpr double kNodeSure = 3.0;     // a node this close is taken at once
constexpr double kPathReach = 4.0;    // path positions considered, and the node's edge

// A text-on-path group is edited through its path.
CQV_MivoObject* PathStandIn(CQV_MivoObject* o)
{
    // Stays null unless the object yields a path, in which case the path replaces it; other
    // objects, and null, come back unchanged.
    CQV_MivoObject* path = nullptr;
    return o && o->GetTextOnPathPair(nullptr, &path) && path ? path : o;
}

// Node and distance keep their values, so a miss is told by the null object or the return value.
void ClearHit(QV_PATH_HIT* result)
{
    result->object = nullptr;
    result->segment = nullptr;
}
} // namespace

// On success the result names either a node or a segment, with the other one null, and the
// distance to it.
bool Mivo_HitTestObjectPath(CQV_MivoObject* object, QV_PATH_HIT* result, double x, double y)
{
    if (!object || !result || object->IsLocked()) {
        if (result)
            ClearHit(result);
        return false;
    }
    if (!object->GetVisiblePathList()) {
        ClearHit(result);
        return false;
    }
    double nodeDistance = 0.0;
    CQV_MivoPoint* node = object->FindNearestNode(x, y, kNodeReach, &nodeDistance);
    CQV_MivoPathSegment segment;
    double pathDistance = 0.0;
    bool onPath = false;
    // A node within 3 settles the matter, so the path search is skipped.
    if (!node || nodeDistance > kNodeSure)
        onPath = object->FindNearestPathPosition(&segment, &pathDistance, x, y, kPathReach);
    // Nodes are favoured, being harder to hit than the line through them. With the path at 1, a
    // node at 3.5 still wins as it is within 4, but a node at 5 loses; with no path in reach, a
    // node at 6 is taken.
    const bool takeNode = node && (nodeDistance <= kNodeSure || !onPath || nodeDistance <= pathDistance ||
                                   nodeDistance <= kPathReach);
    if (takeNode) {
        result->node = node;
        result->segment = nullptr;
        result->distance = nodeDistance;
    } else if (onPath) {
        result->node = nullptr;
        result->segmentCopy = segment;
        result->segment = &result->segmentCopy;
        result->distance = pathDistance;
    } else {
        ClearHit(result);
        return false;
    }
    result->object = object;
    return true;
}

bool Mivo_HitTestPathPoint(CQV_MivoPage* page, QV_PATH_HIT* result, double x, double y)
{
    if (!page || !result)
        return false;
    const double X = x * 96.0, Y = y * 96.0;
    QV_PATH_HIT best;
    // Larger than the reach of any node or path hit, so the first hit is accepted.
    best.distance = 99999.0;
    bool found = false;
    for (CQV_MivoObject* o : page->m_Selection.m_Objects) {
        const CQV_Rect<double>& b = o->m_Bounds;
        if (X < b.left || X > b.right || Y < b.top || Y > b.bottom)
            continue;
        QV_PATH_HIT hit;
        // The comparison is strict: of two selected objects at the same distance, the earlier in
        // the selection is kept.
        if (Mivo_HitTestObjectPath(PathStandIn(o), &hit, x, y) && hit.distance < best.distance) {
            best = hit;
            found = true;
        }
    }
    if (found) {
        *result = best;
        return true;
    }
    // Reached only when no selected object gave a hit. The tolerance is widened by 6 so that a
    // point slightly off an outline still finds its object, whose path then has to pass the closer
    // test.
    CQV_MivoObject* near = PathStandIn(page->FindObjectAt(QV_FIND_PRECISE, x, y, kMivoHitTolerance + 6));
    if (near && Mivo_HitTestObjectPath(near, result, x, y))
        return true;
    ClearHit(result);
    return false;
}
