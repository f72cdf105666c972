#pragma once
// Intersection of two convex polygons by rotating calipers, driven one step at a time:
// caliper turn, then one pocket walk per bridge, then the assembly of the result.

#include <cstdint>
#include <memory>
#include <vector>

struct QV_POLY_SEGMENT;

struct QV_POLY_VERTEX {
    double x = 0.0;
    double y = 0.0;
    uint64_t tag = 0;        // 1 or 2 for the inputs, 6 for result vertices
    uint8_t forwardMark = 0;   // end of a forward crossing edge
    uint8_t backwardMark = 0;  // end of a backward crossing edge
    // The outgoing edge and any bridge that starts here.
    std::vector<std::unique_ptr<QV_POLY_SEGMENT>> segments;
};

// The parts of a vertex that a segment keeps.
struct QV_POLY_END {
    double x = 0.0;
    double y = 0.0;
    uint64_t tag = 0;
    uint8_t forwardMark = 0;
    uint8_t backwardMark = 0;
};

struct QV_POLY_SEGMENT {
    QV_POLY_END start;
    QV_POLY_END end;
    uint64_t tag = 0;  // the polygon's tag for an edge, 3 for a bridge
};

struct QV_POLYGON {
    std::vector<std::unique_ptr<QV_POLY_VERTEX>> vertices;
    uint64_t tag = 0;
};

class QV_CONVEX_INTERSECTOR {
public:
    QV_CONVEX_INTERSECTOR();

    void Reset();
    // polygon 1 or 2; any other number adds nothing.
    void AddVertex(int polygon, double x, double y);
    // False when a polygon has fewer than three vertices.
    bool Start();
    // 2 while the calipers turn, 1 when the turn is complete, -1 when it completed
    // without a bridge.
    int Step();
    bool BeginPockets();
    // 2 for a pocket walked, 1 when all are done, -2 when a walk found no crossing.
    int NextPocket();
    // Assembles and prints the result; false until all pockets are done.
    bool BuildResult();
    // Centre of the box of the last pocket's crossing edges (caller owns it); null
    // before the pocket walk.
    std::unique_ptr<QV_POLY_VERTEX> PocketCentre() const;
    double PocketSize() const;

    void ClearResult();
    void ClearInputs();
    void ClearResultAndFlags();

    const QV_POLYGON& Polygon(int which) const;  // 1, 2, or anything else for the result
    size_t BridgeCount() const { return m_Bridges.size(); }
    bool ResultBuilt() const { return m_bResultBuilt; }

private:
    QV_POLYGON& Poly(int which) { return which == 1 ? m_Poly1 : m_Poly2; }
    const QV_POLYGON& Poly(int which) const { return which == 1 ? m_Poly1 : m_Poly2; }
    bool Advance(int which);
    void RemoveBridgeAt(size_t index);
    // Box of the last pocket's crossing edges, the second polygon's taken backStep from its
    // crossing; false before the pocket walk.
    bool PocketBox(int backStep, double& minX, double& minY, double& maxX, double& maxY) const;

    double m_Heading1 = 0.0, m_Heading2 = 0.0;
    QV_POLYGON m_Poly1, m_Poly2, m_Result;
    std::vector<QV_POLY_SEGMENT*> m_Bridges;  // owned by their polygon-1 vertices
    int32_t m_Index[2] = {0, 0};
    int32_t m_StartIndex[2] = {0, 0};
    double m_Turn[2] = {0.0, 0.0};
    QV_POLY_VERTEX* m_pCurrent[2] = {nullptr, nullptr};
    int m_nLastSide = 0;
    bool m_bLeftStart[2] = {false, false};
    bool m_bWalkStarted = false;
    bool m_bPocketsDone = false;
    bool m_bResultBuilt = false;
    int m_nFirstForward = 0;  // polygon (1 or 2) that walked forward in the first pocket
    int m_nLastForward = 0;   // ... and in the last pocket walked
    size_t m_nPocket = 0;
    size_t m_nCurrentBridge = 0;
    int m_nSteps = 0;         // caliper steps taken, against malformed input
    // Per bridge: the vertex indexes; per pocket: the crossing-edge indexes.
    std::vector<int32_t> m_BridgeIndex[2];
    std::vector<int32_t> m_CrossIndex[2];
};
