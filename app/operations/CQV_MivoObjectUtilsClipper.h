#pragma once
// Front end of the polygon clipper for document objects: objects become integer
// path sets, the clipper's booleans, unions and offsets run on them, and the results
// come back as new shapes owned by the caller. Nothing here touches the tree.

#include <cstdint>
#include <vector>

#include "app/geometry/QV_Clipper.h"
#include "toolkit/core/CQV_Point.h"

class CQV_MivoObject;
class CQV_MivoObjectShape;
class CQV_MivoSubPath;
class Mivo_WorkBudget;

struct QV_CLIPPER_OPTIONS {
    int32_t nJoinType = 2;          // 0 square, 1 round, 2 (and above) miter
    uint8_t bSkipDuplicates = 0;    // leave duplicate sub-paths out
    uint8_t bRefit = 1;             // refit result shapes at 0.1
    double fTolerance = 0.5;        // carried for the offset settings
    double fMiterLimit = 10.0;
    double fDistance = 1.0;         // document units; negative shrinks
    uint8_t bUnited = 0;
    uint8_t bFlattenByLength = 0;   // sample curves at equal parameter steps
    uint8_t bClosedPaths = 1;       // closed sub-paths go to the closed set
    int32_t nOutlineMode = 0;       // 0 offset, 1 offset plus own sub-paths, 2 outward and inward band
    uint8_t bOnlyVisible = 0;
    uint8_t bSkipLocked = 0;
    uint8_t bKeepFirst = 0;
    uint8_t bKeepSecond = 0;
    ClipperLib::Paths* pFirstPaths = nullptr;   // owned
    ClipperLib::Paths* pSecondPaths = nullptr;  // owned
    int64_t nPathMask = 0xffff;
    // The document point the conversions take coordinates from, a whole number of units:
    // the booleans set it near operands that lie far from the origin and put the result
    // back after the refit (0, 0 elsewhere).
    double fOriginX = 0.0, fOriginY = 0.0;
    // Set by a caller that passes the same, unchanged first operand to a run of booleans
    // with these options (one cutter against many targets): with bKeepFirst, its paths are
    // converted and simplified once and reused while the run stays at the document origin.
    uint8_t bReuseFirst = 0;
    // When set, the conversions and offsets count the points they make against it and
    // stop, failing, once it is spent or its time is up. Not owned.
    Mivo_WorkBudget* pBudget = nullptr;
    struct FirstOperand {
        bool ready = false;
        bool hadClosed = false;
        bool areaEmpty = false;
        ClipperLib::Paths open;
        QV_CLIPPER_SWEEP_PART sweep;  // of its closed and open paths, for the size guard
    } first;

    QV_CLIPPER_OPTIONS() = default;
    ~QV_CLIPPER_OPTIONS();
    QV_CLIPPER_OPTIONS(const QV_CLIPPER_OPTIONS&) = delete;
    QV_CLIPPER_OPTIONS& operator=(const QV_CLIPPER_OPTIONS&) = delete;
};

// Boolean operation codes (a first operand, b second).
enum : int {
    kQvClipUnion = 0,
    kQvClipIntersection = 1,
    kQvClipBMinusA = 2,
    kQvClipAMinusB = 3,
    kQvClipXor = 4,
    kQvClipLinesBMinusA = 5,
    kQvClipAMinusB2 = 6,
};

// Operations on objects. Every failure (null operand, a coordinate that is not a
// finite number, or a refusal of the clipper) gives null and changes nothing.
CQV_MivoObjectShape* QV_ClipperBoolean(CQV_MivoObject* a, CQV_MivoObject* b, int operation, bool refit);
CQV_MivoObjectShape* QV_ClipperUnionAll(const std::vector<CQV_MivoObject*>& objects, bool refit);
CQV_MivoObjectShape* QV_ClipperBooleanObjects(CQV_MivoObject* a, CQV_MivoObject* b, int operation,
                                              QV_CLIPPER_OPTIONS& options);
CQV_MivoObjectShape* QV_ClipperUnionObjects(const std::vector<CQV_MivoObject*>& objects,
                                            QV_CLIPPER_OPTIONS& options);
CQV_MivoObjectShape* QV_ClipperOffsetObject(CQV_MivoObject* object, QV_CLIPPER_OPTIONS& options);
bool QV_ClipperUnionToPaths(const std::vector<CQV_MivoObject*>& objects, QV_CLIPPER_OPTIONS& options,
                            ClipperLib::Paths& closedOut, ClipperLib::Paths& openOut, std::vector<uint32_t>& idsOut);
CQV_MivoObjectShape* QV_ClipperOffsetPaths(const ClipperLib::Paths& closed, const ClipperLib::Paths& open,
                                           const std::vector<uint32_t>& ids, QV_CLIPPER_OPTIONS& options);
bool QV_ClipperSimplifyObject(CQV_MivoObject* object, QV_CLIPPER_OPTIONS& options);

// Conversions.
bool QV_ClipperObjectToPaths(CQV_MivoObject* object, ClipperLib::Paths& closedOut, ClipperLib::Paths& openOut,
                             QV_CLIPPER_OPTIONS& options);
bool QV_ClipperSubPathToPath(const CQV_MivoSubPath* subPath, ClipperLib::Path& out, const QV_CLIPPER_OPTIONS& options);
CQV_MivoObjectShape* QV_ClipperShapeFromPaths(const ClipperLib::Paths& closed, const ClipperLib::Paths& open,
                                              const QV_CLIPPER_OPTIONS& options);
CQV_MivoObjectShape* QV_ClipperShapeFromClosedPaths(const ClipperLib::Paths& closed, const QV_CLIPPER_OPTIONS& options);
// Appends one path as a sub-path; the refit of the whole shape is left to
// QV_ClipperFinishShape so that a shape of many paths is refitted once.
void QV_ClipperAddPathToShape(const ClipperLib::Path& path, CQV_MivoObjectShape* shape,
                              const QV_CLIPPER_OPTIONS& options, bool closed);
// Refits the shape when the options ask for it and gives it the identity transform.
void QV_ClipperFinishShape(CQV_MivoObjectShape* shape, const QV_CLIPPER_OPTIONS& options);

// Kept for completeness; nothing in the program calls them.
CQV_MivoObjectShape* QV_ClipperOffsetUnion(const std::vector<CQV_MivoObject*>& objects, QV_CLIPPER_OPTIONS& options);
CQV_MivoObjectShape* QV_ClipperOffsetPolyline(const std::vector<CQV_Point<double>>& points,
                                              QV_CLIPPER_OPTIONS& options);
CQV_MivoObject* QV_ClipperFlattenCopy(CQV_MivoObject* object);
