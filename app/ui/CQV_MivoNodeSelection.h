#pragma once
// The path nodes the node tool has picked: each record holds the object, the node (an
// on-curve node; a control point is recorded with its anchor) and its sub-path.

#include <algorithm>
#include <vector>

#include "app/document/CQV_MivoSubPath.h"

class CQV_MivoObject;

class CQV_MivoNodeSelection {
public:
    struct Record {
        CQV_MivoObject* object = nullptr;
        CQV_MivoPoint* node = nullptr;
        CQV_MivoSubPath* subPath = nullptr;
    };

    // Flag 1 toggles a node already listed; flag 2 skips control points.
    void AddNode(CQV_MivoObject* object, CQV_MivoPoint* node, CQV_MivoSubPath* subPath, int flags)
    {
        if (!node)
            return;
        if ((flags & 2) && node->IsControlPoint())
            return;
        if (node->IsControlPoint())
            if (CQV_MivoPoint* anchor = node->AnchorOfControl())
                node = anchor;
        auto it = std::find_if(m_Records.begin(), m_Records.end(), [node](const Record& r) { return r.node == node; });
        if (it != m_Records.end()) {
            if (flags & 1) {
                node->selected = false;
                m_Records.erase(it);
            }
            return;
        }
        node->selected = true;
        m_Records.push_back({object, node, subPath});
    }

    void Clear()
    {
        for (Record& r : m_Records)
            if (r.node)
                r.node->selected = false;
        m_Records.clear();
    }

    std::vector<Record> m_Records;
};
