#pragma once
// A sub-path's nodes as text for comparisons: "A(x,y)" for anchors, "c(x,y)" for
// control nodes, current positions.

#include <cstdio>
#include <string>

#include "app/document/CQV_MivoSubPath.h"

namespace mivora_test {

inline std::string NodeText(const CQV_MivoSubPath& sp)
{
    std::string out;
    char buf[64];
    for (const CQV_MivoPoint* p : sp.m_Points) {
        std::snprintf(buf, sizeof buf, "%s(%g,%g)", p->IsAnchor() ? "A" : "c", p->x, p->y);
        out += buf;
    }
    return out;
}

} // namespace mivora_test
