#pragma once
// The path nodes picked on a page (kept by the page's selection) and the operations
// the node tool and the node commands run on them. Node types: 0 cusp, 1 corner,
// 2 smooth, 3 symmetric.

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

class CQV_MivoObject;
class CQV_MivoPoint;
class CQV_MivoSubPath;

// One picked node. The anchor carries the selected mark while the entry exists; the
// handle is the control node that was pressed, if any (its anchor is the anchor).
struct QV_NODE_REF {
    CQV_MivoObject* object = nullptr;
    CQV_MivoPoint* anchor = nullptr;
    CQV_MivoPoint* handle = nullptr;
    CQV_MivoSubPath* subPath = nullptr;
};

// An entry made from the node that was picked: a control point stands for its owning
// anchor (null when it has no on-curve neighbour) and is kept as the handle.
struct SELECTED_NODE : QV_NODE_REF {
    SELECTED_NODE(CQV_MivoObject* pObject, CQV_MivoPoint* pNode, CQV_MivoSubPath* pSubPath);
};

class CQV_MivoNodeSelection {
public:
    int64_t GetCount() const { return static_cast<int64_t>(m_Entries.size()); }
    bool IsEmpty() const { return m_Entries.empty(); }

    std::vector<QV_NODE_REF> m_Entries;
};

// Appends p unless it is null or already there; true when appended.
template <typename T>
bool Mivo_AppendUnique(std::vector<T*>& list, T* p)
{
    if (!p || std::find(list.begin(), list.end(), p) != list.end())
        return false;
    list.push_back(p);
    return true;
}

// Flag 1 toggles a node already picked; flag 2 ignores control nodes. A control node
// picks its anchor with itself as the handle.
void Mivo_SelectNode(CQV_MivoNodeSelection* nodes, CQV_MivoObject* object, CQV_MivoPoint* node,
                     CQV_MivoSubPath* subPath, int flags);
void Mivo_DropSelectedHandles(CQV_MivoNodeSelection* nodes);
void Mivo_ClearSelectedNodes(CQV_MivoNodeSelection* nodes);
// dx, dy in internal units; handles of smooth and symmetric anchors stay in line.
void Mivo_MoveNode(CQV_MivoPoint* node, double dx, double dy);
// dx, dy in inches; the closing node of a closed sub-path follows its first node.
void Mivo_MoveSelectedNodes(CQV_MivoNodeSelection* nodes, double dx, double dy);
// Removes the picked anchors. Sub-paths left with one anchor or none go; objects left
// without any sub-path are appended to objectsOut (still on their page). subPaths
// receives the surviving sub-paths with their objects. The selection ends empty.
void Mivo_DeleteSelectedNodes(CQV_MivoNodeSelection* nodes, std::vector<CQV_MivoObject*>* objectsOut,
                              std::map<CQV_MivoSubPath*, CQV_MivoObject*>* subPaths);
void Mivo_MakeSelectedNodesCusp(CQV_MivoNodeSelection* nodes);
// Converts every picked anchor to the type; answers how many nodes actually changed.
int64_t Mivo_ApplyNodeOperation(CQV_MivoNodeSelection* nodes, int type);
// Objects drawn with a shadow or blackout style take the style's outline as their path.
void Mivo_FlattenSelectedNodeObjects(CQV_MivoNodeSelection* nodes);
