/*
 * Picks, moves, deletes and converts path nodes through the entries of a selection. An entry is
 * identified by its anchor, whose selected mark has to be set and cleared together with the entry;
 * the handle only decides which point a move acts on. The moving and deleting operations change
 * the points first, then refresh each touched sub-path's bounds, and notify the owning objects
 * last. Entries hold bare pointers, so whatever destroys nodes must also drop their entries.
 */
#include "app/document/CQV_MivoNodeSelection.h"

#include <cmath>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoSubPath.h"

namespace {

// One node's values before or after a conversion. The node's address is compared too, so a node
// replaced by another at the same place counts as a change. Coordinates are compared exactly,
// without a tolerance.
struct NodeSelNodeState {
    const CQV_MivoPoint* node;
    double x, y, savedX, savedY;
    int kind, nodeType;
    bool operator==(const NodeSelNodeState&) const = default;
};

// Everything a conversion may touch in a sub-path, to tell a real change from none.
std::vector<NodeSelNodeState> NodeSelCapture(const CQV_MivoSubPath* subPath)
{
    std::vector<NodeSelNodeState> out;
    out.reserve(subPath->m_Points.size());
    for (const CQV_MivoPoint* p : subPath->m_Points)
        out.push_back({p, p->x, p->y, p->savedX, p->savedY, p->kind, p->nodeType});
    return out;
}

// The sub-path recorded with the pick wins; otherwise the anchor's owner is used. Null when the
// entry has neither.
CQV_MivoSubPath* NodeSelSubPathOf(const QV_NODE_REF& entry)
{
    return entry.subPath ? entry.subPath : (entry.anchor ? entry.anchor->owner : nullptr);
}

// Puts `opposite` on the line from `moved` through `anchor`, beyond the anchor, at the
// given distance; one coordinate space (current or saved) at a time.
void NodeSelSwingHandle(double mx, double my, double ax, double ay, double distance, double& ox, double& oy)
{
    // With the moved handle at (3, 4), the anchor at (0, 0) and a distance of 10, the direction is
    // (-3, -4), its length 5, and the opposite handle lands on (-6, -8).
    const double vx = ax - mx;
    const double vy = ay - my;
    const double len = std::hypot(vx, vy);
    // A handle lying on its anchor gives no direction: the opposite one stays put and nothing is
    // divided by zero.
    if (len <= 0.0)
        return;
    ox = ax + vx / len * distance;
    oy = ay + vy / len * distance;
}

} // namespace

void Mivo_SelectNode(CQV_MivoNodeSelection* nodes, CQV_MivoObject* object, CQV_MivoPoint* node,
                     CQV_MivoSubPath* subPath, int flags)
{
    if (!nodes || !object || !node)
        return;
    if ((flags & 2) && node->IsControlPoint())
        return;
    // Building the entry first turns a control point into its owning anchor, which the search
    // below needs. A control point without one ends here with nothing picked.
    const SELECTED_NODE entry(object, node, subPath);
    CQV_MivoPoint* anchor = entry.anchor;
    CQV_MivoPoint* handle = entry.handle;
    if (!anchor)
        return;
    // Looked up by anchor, so a pressed handle never adds a second entry for its node.
    auto it = std::find_if(nodes->m_Entries.begin(), nodes->m_Entries.end(),
                           [anchor](const QV_NODE_REF& e) { return e.anchor == anchor; });
    if (it != nodes->m_Entries.end()) {
        // The mark goes before the entry, because erasing invalidates the iterator.
        if (flags & 1) {
            anchor->selected = false;
            nodes->m_Entries.erase(it);
        } else if (handle) {
            // Pressing another handle of a picked node replaces the recorded one. Pressing the
            // anchor itself leaves an earlier handle in place, and moves keep acting on that
            // handle until Mivo_DropSelectedHandles.
            it->handle = handle;
        }
        return;
    }
    anchor->selected = true;
    nodes->m_Entries.push_back(entry);
}

void Mivo_DropSelectedHandles(CQV_MivoNodeSelection* nodes)
{
    if (!nodes)
        return;
    // The nodes stay picked; from here on a move acts on their anchors.
    for (QV_NODE_REF& e : nodes->m_Entries)
        e.handle = nullptr;
}

void Mivo_ClearSelectedNodes(CQV_MivoNodeSelection* nodes)
{
    if (!nodes)
        return;
    // Reads every anchor, so this has to run while the picked nodes still exist.
    for (QV_NODE_REF& e : nodes->m_Entries)
        if (e.anchor)
            e.anchor->selected = false;
    nodes->m_Entries.clear();
}

void Mivo_MoveNode(CQV_MivoPoint* node, double dx, double dy)
{
    if (!node)
        return;
    // Current and saved positions take the same shift, so the offset between them is unchanged.
    node->x += dx;
    node->y += dy;
    node->savedX += dx;
    node->savedY += dy;
    if (node->IsControlPoint()) {
        CQV_MivoPoint* anchor = nullptr;
        if (node->prev && node->prev->IsAnchor())
            anchor = node->prev;
        else if (node->next && node->next->IsAnchor())
            anchor = node->next;
        // Only smooth and symmetric anchors tie their two handles together; at any other type the
        // moved handle goes alone.
        if (!anchor || (anchor->nodeType != 2 && anchor->nodeType != 3))
            return;
        // The handle on the anchor's other side. There may be none at the end of an open path, or
        // an anchor where a straight segment begins.
        CQV_MivoPoint* opposite = anchor->prev == node ? anchor->next : anchor->prev;
        if (!opposite || !opposite->IsControlPoint())
            return;
        const bool symmetric = anchor->nodeType == 3;
        // A symmetric anchor gives the opposite handle the moved handle's length, a smooth one
        // lets it keep its own. With the moved handle at (3, 4) from the anchor and an opposite
        // handle of length 10, smooth puts the latter at (-6, -8) and symmetric at (-3, -4). Both
        // lengths are measured before the swing overwrites the opposite handle.
        const CQV_MivoPoint* lengthOf = symmetric ? node : opposite;
        const double savedLen = std::hypot(lengthOf->savedX - anchor->savedX, lengthOf->savedY - anchor->savedY);
        const double len = std::hypot(lengthOf->x - anchor->x, lengthOf->y - anchor->y);
        NodeSelSwingHandle(node->savedX, node->savedY, anchor->savedX, anchor->savedY, savedLen, opposite->savedX,
                           opposite->savedY);
        NodeSelSwingHandle(node->x, node->y, anchor->x, anchor->y, len, opposite->x, opposite->y);
        return;
    }
    if (!node->HasControlNeighbours())
        return;
    // A moved anchor takes its control points along, so the handles keep their direction and
    // length.
    for (CQV_MivoPoint* c : {node->prev, node->next})
        if (c && c->IsControlPoint()) {
            c->x += dx;
            c->y += dy;
            c->savedX += dx;
            c->savedY += dy;
        }
}

void Mivo_MoveSelectedNodes(CQV_MivoNodeSelection* nodes, double dx, double dy)
{
    if (!nodes)
        return;
    // Scaled once here, before the lambda below captures the distances by reference.
    dx *= Mivo_UnitsPerInch;
    dy *= Mivo_UnitsPerInch;
    std::vector<CQV_MivoSubPath*> subPaths;
    std::vector<CQV_MivoObject*> objects;
    // A closing node moved as the twin of a picked first node is not moved again when
    // it is picked itself.
    std::vector<CQV_MivoPoint*> moved;
    auto move = [&](CQV_MivoPoint* n) {
        if (Mivo_AppendUnique(moved, n))
            Mivo_MoveNode(n, dx, dy);
    };
    for (const QV_NODE_REF& e : nodes->m_Entries) {
        CQV_MivoPoint* node = e.handle ? e.handle : e.anchor;
        CQV_MivoSubPath* sp = NodeSelSubPathOf(e);
        if (!node || !sp)
            continue;
        Mivo_AppendUnique(subPaths, sp);
        move(node);
        // The first and last points of a closed sub-path are separate nodes for one place. The
        // twin is moved first so that its own handles travel with it, then it takes the node's
        // exact coordinates, which also closes a small gap between the two.
        if (sp->IsClosed() && !sp->m_Points.empty()) {
            CQV_MivoPoint* first = sp->m_Points.front();
            CQV_MivoPoint* last = sp->m_Points.back();
            CQV_MivoPoint* twin = node == first ? last : node == last ? first : nullptr;
            if (twin && twin != node) {
                move(twin);
                twin->x = node->x;
                twin->y = node->y;
                twin->savedX = node->savedX;
                twin->savedY = node->savedY;
            }
        }
        Mivo_AppendUnique(objects, e.object);
    }
    // Bounds are refreshed once per sub-path after all the moves, however many of its nodes were
    // picked, and before any object is notified.
    std::sort(subPaths.begin(), subPaths.end());
    for (CQV_MivoSubPath* sp : subPaths)
        sp->UpdateBoundsAndOwner();
    for (CQV_MivoObject* o : objects)
        o->OnGroupPathChanged();
}

void Mivo_DeleteSelectedNodes(CQV_MivoNodeSelection* nodes, std::vector<CQV_MivoObject*>* objectsOut,
                              std::map<CQV_MivoSubPath*, CQV_MivoObject*>* subPaths)
{
    if (!nodes)
        return;
    std::map<CQV_MivoSubPath*, CQV_MivoObject*> kept;
    std::vector<CQV_MivoObject*> edited;
    std::vector<std::pair<CQV_MivoSubPath*, CQV_MivoObject*>> doomed;
    // Taken out first: the anchors are deleted below, so nothing may touch them later.
    std::vector<QV_NODE_REF> entries;
    entries.swap(nodes->m_Entries);
    for (const QV_NODE_REF& e : entries) {
        CQV_MivoSubPath* sp = NodeSelSubPathOf(e);
        if (!sp || !e.anchor || !e.object)
            continue;
        // A doomed sub-path takes no more deletions. With both anchors of a two-anchor sub-path
        // picked, the first deletion leaves one anchor, the sub-path is doomed, and the second
        // entry is skipped.
        if (std::any_of(doomed.begin(), doomed.end(), [sp](const auto& d) { return d.first == sp; }))
            continue;
        kept[sp] = e.object;
        // Only a refused deletion leaves the anchor alive to have its mark cleared; after a
        // successful one the pointer must not be used.
        if (!sp->DeleteNode(e.anchor))
            e.anchor->selected = false;
        if (sp->GetAnchorCount() > 1) {
            Mivo_AppendUnique(edited, e.object);
        } else {
            // A sub-path is in either kept or doomed, so the caller never receives one that is
            // about to be removed.
            kept.erase(sp);
            doomed.emplace_back(sp, e.object);
        }
        e.object->RefreshTransform(0);
    }
    for (const auto& [sp, object] : kept)
        sp->UpdateBoundsAndOwner();
    for (const auto& [sp, object] : doomed) {
        // The object is asked first; the owner list is the fallback for a sub-path that the object
        // did not remove.
        if (!object->RemoveSubPath(sp) && sp->m_pOwnerList)
            sp->m_pOwnerList->RemoveSubPath(sp);
        if (object->GetSubPathCount() == 0 && objectsOut)
            Mivo_AppendUnique(*objectsOut, object);
    }
    for (CQV_MivoObject* o : edited)
        o->OnGroupPathChanged();
    // insert leaves existing keys alone, so pairs already in the caller's map keep their object.
    if (subPaths)
        subPaths->insert(kept.begin(), kept.end());
}

void Mivo_MakeSelectedNodesCusp(CQV_MivoNodeSelection* nodes)
{
    if (!nodes)
        return;
    for (const QV_NODE_REF& e : nodes->m_Entries)
        if (CQV_MivoSubPath* sp = NodeSelSubPathOf(e))
            sp->SetNodeCusp(e.anchor);
}

int64_t Mivo_ApplyNodeOperation(CQV_MivoNodeSelection* nodes, int type)
{
    if (!nodes)
        return 0;
    int64_t changed = 0;
    for (const QV_NODE_REF& e : nodes->m_Entries) {
        CQV_MivoSubPath* sp = NodeSelSubPathOf(e);
        if (!sp)
            continue;
        // The operation's own success is not enough to count: the state is compared before and
        // after, so converting a node to the type it already has, with nothing else altered, adds
        // nothing.
        const std::vector<NodeSelNodeState> before = NodeSelCapture(sp);
        if (sp->ApplyNodeOperation(e.anchor, type) && NodeSelCapture(sp) != before)
            ++changed;
    }
    return changed;
}

void Mivo_FlattenSelectedNodeObjects(CQV_MivoNodeSelection* nodes)
{
    if (!nodes)
        return;
    std::vector<CQV_MivoObject*> objects;
    for (const QV_NODE_REF& e : nodes->m_Entries)
        if (e.object)
            objects.push_back(e.object);
    // Sorted so that unique can drop the repeats: an object with several picked nodes is baked
    // once. The separate list also lets the loop below erase entries while it runs.
    std::sort(objects.begin(), objects.end());
    objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
    for (CQV_MivoObject* o : objects) {
        // A baked outline replaces the object's sub-paths: its picked nodes are gone.
        const bool replacesPaths = o->m_Style != 0 && o->m_pShadowOutline;
        // Whether the paths get replaced is decided before this call, which may change the fields
        // the test reads. The entries are then dropped without touching their anchors, since those
        // nodes may be gone.
        o->BakeStyle();
        if (replacesPaths)
            std::erase_if(nodes->m_Entries, [o](const QV_NODE_REF& e) { return e.object == o; });
    }
}

// The handle stays null for an on-curve node. A null node, or a control point without an on-curve
// neighbour, leaves the anchor null, which callers must check.
SELECTED_NODE::SELECTED_NODE(CQV_MivoObject* pObject, CQV_MivoPoint* pNode, CQV_MivoSubPath* pSubPath)
{
    object = pObject;
    subPath = pSubPath;
    if (pNode && pNode->IsControlPoint()) {
        handle = pNode;
        anchor = pNode->GetOwnerAnchor();
    } else {
        anchor = pNode;
    }
}
