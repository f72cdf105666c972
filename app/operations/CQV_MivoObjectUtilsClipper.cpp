#include "app/operations/CQV_MivoObjectUtilsClipper.h"

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/operations/CQV_MivoObjectUtilsSimplify.h"
#include "app/operations/CQV_MivoObjectUtils_p.h"
#include "app/operations/Mivo_WorkBudget.h"
#include "app/geometry/Mivo_Matrix.h"

using namespace ClipperLib;

namespace {

constexpr double kArcTolerance = 0.25;
constexpr double kCleanDistance = 1.415;

JoinType ToJoin(int32_t type)
{
    switch (static_cast<uint32_t>(type)) {
    case 0:
        return jtSquare;
    case 1:
        return jtRound;
    default:
        return jtMiter;
    }
}

void SortUnique(std::vector<uint32_t>& ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

void AppendIds(std::vector<uint32_t>& ids, const CQV_MivoObject* object)
{
    if (object)
        ids.insert(ids.end(), object->m_Ids.begin(), object->m_Ids.end());
}

// True when every node is an on-curve node.
bool LinesOnly(const CQV_MivoSubPath* subPath)
{
    for (const CQV_MivoPoint* p : subPath->m_Points)
        if (!p->IsAnchor())
            return false;
    return true;
}

// The flattening walk's rule for a repeated node at the clipper's scale: within half
// a clipper unit on both axes, so small shapes keep their corners.
bool DiffersAtClipperScale(const CQV_MivoPoint& a, const CQV_MivoPoint& b)
{
    const double rule = 0.5 / kQvClipperScale;
    return std::fabs(a.x - b.x) > rule || std::fabs(a.y - b.y) > rule;
}

bool SkipsDuplicates(const CQV_MivoObject* object, const QV_CLIPPER_OPTIONS& options)
{
    return options.bSkipDuplicates || object->m_Style == 2 || object->m_Style == 3;
}

// Operands far from the origin are converted relative to a whole-unit point near them,
// and the result is put back after its refit: far out, the scaled coordinates need the
// clipper's slow 128-bit products, and the refit and the rounding to clipper units would
// not give the result they give at the origin. Restores the options' origin when done.
class FarOriginScope {
public:
    FarOriginScope(QV_CLIPPER_OPTIONS& options, const std::vector<CQV_MivoObject*>& objects) : m_Options(options)
    {
        constexpr double kFar = 1.0e6;  // document units
        double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        bool any = false;
        for (CQV_MivoObject* o : objects) {
            CQV_MivoPathList* list = o ? o->GetPathList(static_cast<int>(options.nPathMask)) : nullptr;
            if (!list)
                continue;
            for (const CQV_MivoSubPath* sp : list->SubPaths())
                for (const CQV_MivoPoint* p : sp->m_Points) {
                    if (!std::isfinite(p->x) || !std::isfinite(p->y))
                        continue;
                    if (!any) {
                        x0 = x1 = p->x;
                        y0 = y1 = p->y;
                        any = true;
                    }
                    x0 = std::min(x0, p->x), x1 = std::max(x1, p->x);
                    y0 = std::min(y0, p->y), y1 = std::max(y1, p->y);
                }
        }
        if (any && std::max({-x0, x1, -y0, y1}) > kFar) {
            options.fOriginX = std::round(x0 / 2 + x1 / 2);
            options.fOriginY = std::round(y0 / 2 + y1 / 2);
        }
    }
    ~FarOriginScope() { m_Options.fOriginX = m_Options.fOriginY = 0.0; }
    FarOriginScope(const FarOriginScope&) = delete;
    FarOriginScope& operator=(const FarOriginScope&) = delete;

    // Moves paths of the run back to document coordinates, for sets handed to a caller.
    void Back(Paths* paths) const
    {
        const cInt dx = static_cast<cInt>(m_Options.fOriginX * kQvClipperScale);
        const cInt dy = static_cast<cInt>(m_Options.fOriginY * kQvClipperScale);
        if (!paths || (dx == 0 && dy == 0))
            return;
        for (Path& path : *paths)
            for (IntPoint& p : path) {
                p.X += dx;
                p.Y += dy;
            }
    }

private:
    QV_CLIPPER_OPTIONS& m_Options;
};

// Converts one operand and brings its closed paths into normalised form (the even-odd
// area as non-overlapping outlines). An offset operand is simplified strictly: where a
// ring touches itself at a corner its joins differ from those of the merely normalised
// ring. False when it holds a coordinate the clipper cannot take or the clipper refused it.
bool Prepare(CQV_MivoObject* object, QV_CLIPPER_OPTIONS& options, Paths& closed, Paths& open, Paths& normalised,
             bool strict = false)
{
    if (!QV_ClipperObjectToPaths(object, closed, open, options))
        return false;
    return strict ? QV_ClipperSimplify(closed, normalised) : QV_ClipperNormalize(closed, normalised);
}

// Converts a boolean operand. Its closed paths go in unchanged: the boolean reads
// subject and clip with the even-odd rule, which gives the same area as simplifying
// them first. Only when keep is set are they simplified, into kept (made on first use),
// for the caller. Null on failure, else the closed paths to use.
Paths* PrepareBooleanOperand(CQV_MivoObject* object, QV_CLIPPER_OPTIONS& options, uint8_t keep, Paths*& kept,
                                   Paths& closed, Paths& open)
{
    if (!QV_ClipperObjectToPaths(object, closed, open, options))
        return nullptr;
    if (!keep)
        return &closed;
    if (!kept)
        kept = new Paths();
    return QV_ClipperSimplify(closed, *kept) ? kept : nullptr;
}

// True when the even-odd area of the closed paths is empty.
bool AreaIsEmpty(const Paths& closed)
{
    Paths area;
    return closed.empty() || (QV_ClipperNormalize(closed, area) && area.empty());
}

// Steps 2 and 3 of the union of objects: R and Ro receive the united closed and open
// paths. All operands go into one clipper run: uniting them one at a time ran the
// clipper once per object on a growing result.
bool UniteObjects(const std::vector<CQV_MivoObject*>& objects, QV_CLIPPER_OPTIONS& options, Paths& r, Paths& ro,
                  std::vector<uint32_t>& ids)
{
    struct Operand {
        Paths paths;
        PolyType type;
        bool closed;
    };
    std::vector<Operand> added;  // what goes in, in order
    added.reserve(objects.size() * 2 + 2);
    PolyFillType fill = pftEvenOdd;
    if (objects.size() == 2) {
        // Two operands: subject and clip are each read even-odd, as they stand.
        Paths closedA, openA, closedB, openB;
        if (!QV_ClipperObjectToPaths(objects[0], closedA, openA, options) ||
            !QV_ClipperObjectToPaths(objects[1], closedB, openB, options))
            return false;
        AppendIds(ids, objects[0]);
        AppendIds(ids, objects[1]);
        added.push_back({std::move(openA), ptSubject, false});
        added.push_back({std::move(closedA), ptSubject, true});
        added.push_back({std::move(openB), ptSubject, false});
        added.push_back({std::move(closedB), ptClip, true});
    } else {
        // More: each operand's even-odd area as normalised outlines (winding 1 inside,
        // 0 outside), all united under the non-zero rule.
        fill = pftNonZero;
        for (CQV_MivoObject* object : objects) {
            Paths closed, open, normalised;
            if (!Prepare(object, options, closed, open, normalised))
                return false;
            AppendIds(ids, object);
            added.push_back({std::move(open), ptSubject, false});
            added.push_back({std::move(normalised), ptSubject, true});
        }
    }
    std::vector<const Paths*> sets;
    for (const Operand& o : added)
        sets.push_back(&o.paths);
    if (!QV_ClipperWithinBudget(sets))
        return false;
    Clipper c(0);
    for (const Operand& o : added)
        if (!QV_ClipperAddPaths(c, o.paths, o.type, o.closed))
            return false;
    PolyTree tree;
    if (!QV_ClipperExecute(c, ctUnion, tree, fill))
        return false;
    ClosedPathsFromPolyTree(tree, r);
    OpenPathsFromPolyTree(tree, ro);
    return true;
}

bool AddOffsetPaths(ClipperOffset& offset, const Paths& closed, const Paths& open, int32_t joinType)
{
    try {
        offset.AddPaths(closed, ToJoin(joinType), etClosedPolygon);
        offset.AddPaths(open, ToJoin(joinType), etOpenButt);
        return true;
    } catch (...) {
        return false;
    }
}

// Round joins take points in proportion to the square root of the distance: past about
// a thousand inches an offset would take gigabytes, and is refused.
constexpr double kMaxOffsetDistance = 1.0e5;

// Curves are sampled this far apart (document units) for the clipper.
constexpr double kClipperFlattenStep = 0.4;

// The points of the paths against the options' budget, when there is one.
bool BudgetTakes(const QV_CLIPPER_OPTIONS& options, const Paths& paths)
{
    if (!options.pBudget)
        return true;
    size_t points = 0;
    for (const Path& p : paths)
        points += p.size();
    return options.pBudget->Made(points) && options.pBudget->InTime();
}

bool ScaledDistance(double distance, double& delta)
{
    delta = distance * kQvClipperScale;
    return std::isfinite(delta) && std::fabs(distance) <= kMaxOffsetDistance;
}

}  // namespace

QV_CLIPPER_OPTIONS::~QV_CLIPPER_OPTIONS()
{
    delete pFirstPaths;
    delete pSecondPaths;
}

// ---------------------------------------------------------------- conversions

bool QV_ClipperSubPathToPath(const CQV_MivoSubPath* subPath, Path& out, const QV_CLIPPER_OPTIONS& options)
{
    out.clear();
    if (!subPath)
        return false;
    // Non-finite nodes are refused before flattening: they must never reach the clipper.
    for (const CQV_MivoPoint* p : subPath->m_Points)
        if (!std::isfinite(p->x) || !std::isfinite(p->y))
            return false;
    bool ok = true;
    auto append = [&out, &ok](double px, double py) {
        cInt x = 0, y = 0;
        if (!QV_ClipperToInt(px, 1.0, x) || !QV_ClipperToInt(py, 1.0, y)) {
            ok = false;
            return;
        }
        if (!out.empty() && out.back().X == x && out.back().Y == y)
            return;
        out.push_back(IntPoint(x, y));
    };
    if (LinesOnly(subPath)) {
        // The points the flattening walk gives for straight segments, without a node
        // allocated for each: that cost more than the clipper's own work on many outlines.
        out.reserve(subPath->m_Points.size());
        const CQV_MivoPoint* last = nullptr;
        for (const CQV_MivoPoint* p : subPath->m_Points) {
            if (last && !DiffersAtClipperScale(*p, *last))
                continue;
            append((p->x - options.fOriginX) * kQvClipperScale, (p->y - options.fOriginY) * kQvClipperScale);
            if (!ok)
                break;
            last = p;
        }
    } else {
        // The samples are counted against the budget before they are made: a curve with
        // a far control point would make a million of them.
        if (options.pBudget) {
            const std::vector<CQV_MivoPoint*>& p = subPath->m_Points;
            double estimate = static_cast<double>(p.size());
            for (size_t i = 1; i < p.size(); ++i)
                estimate += std::hypot(p[i]->x - p[i - 1]->x, p[i]->y - p[i - 1]->y) / kClipperFlattenStep;
            if (!options.pBudget->Fits(estimate)) {
                options.pBudget->Made(estimate < 1.0e15 ? static_cast<size_t>(estimate) : size_t(1) << 50);
                return false;
            }
        }
        std::vector<CQV_MivoPoint*> points;
        // Curves are sampled by parameter steps in both modes here: the document model
        // offers one sampling walk.
        subPath->FlattenToPoints(points, false, kClipperFlattenStep, kQvClipperScale);
        const double ox = options.fOriginX * kQvClipperScale, oy = options.fOriginY * kQvClipperScale;
        for (const CQV_MivoPoint* p : points) {
            append(p->x - ox, p->y - oy);
            if (!ok)
                break;
        }
        FreePointList(points);
    }
    if (!ok) {
        out.clear();
        return false;
    }
    if (options.bClosedPaths)
        while (out.size() > 1 && out.back() == out.front())
            out.pop_back();
    return true;
}

bool QV_ClipperObjectToPaths(CQV_MivoObject* object, Paths& closedOut, Paths& openOut, QV_CLIPPER_OPTIONS& options)
{
    if (!object)
        return false;
    CQV_MivoPathList* list = object->GetPathList(static_cast<int>(options.nPathMask));
    if (!list)
        return true;
    const bool skipping = SkipsDuplicates(object, options);
    if (skipping)
        list->MarkEnclosed();
    for (const CQV_MivoSubPath* sp : list->SubPaths()) {
        if (skipping && sp->m_State == 2)
            continue;
        Path path;
        if (!QV_ClipperSubPathToPath(sp, path, options))
            return false;
        if (options.pBudget && (!options.pBudget->Made(path.size()) || !options.pBudget->InTime()))
            return false;
        if (sp->m_Closed && options.bClosedPaths)
            closedOut.push_back(path);
        else
            openOut.push_back(path);
    }
    return true;
}

void QV_ClipperAddPathToShape(const Path& path, CQV_MivoObjectShape* shape, const QV_CLIPPER_OPTIONS&, bool closed)
{
    if (path.empty() || !shape)
        return;
    auto* sp = new CQV_MivoSubPath(0);
    for (const IntPoint& p : path) {
        const double x = QV_ClipperToDouble(p.X), y = QV_ClipperToDouble(p.Y);
        if (sp->m_Points.empty())
            sp->MoveTo(x, y);
        else
            sp->LineTo(x, y);
    }
    if (closed)
        sp->Close();
    shape->m_PathList.AddSubPath(sp);
}

void QV_ClipperFinishShape(CQV_MivoObjectShape* shape, const QV_CLIPPER_OPTIONS& options)
{
    if (!shape)
        return;
    mivo_ops::RefreshBounds(shape);
    if (options.bRefit && shape->m_PathList.GetSubPathCount() > 0) {
        QV_RefitOperationResult(shape);
    }
    if (options.fOriginX != 0.0 || options.fOriginY != 0.0) {
        shape->m_PathList.Translate(options.fOriginX, options.fOriginY);
        mivo_ops::RefreshBounds(shape);
    }
    double identity[9];
    Mivo_MatrixIdentity(identity);
    shape->SetTransform(identity, 4);
}

CQV_MivoObjectShape* QV_ClipperShapeFromPaths(const Paths& closed, const Paths& open, const QV_CLIPPER_OPTIONS& options)
{
    auto* shape = new CQV_MivoObjectShape();
    for (const Path& p : closed)
        QV_ClipperAddPathToShape(p, shape, options, true);
    for (const Path& p : open)
        QV_ClipperAddPathToShape(p, shape, options, false);
    QV_ClipperFinishShape(shape, options);
    return shape;
}

CQV_MivoObjectShape* QV_ClipperShapeFromClosedPaths(const Paths& closed, const QV_CLIPPER_OPTIONS& options)
{
    return QV_ClipperShapeFromPaths(closed, Paths(), options);
}

// ---------------------------------------------------------------- operations

CQV_MivoObjectShape* QV_ClipperBoolean(CQV_MivoObject* a, CQV_MivoObject* b, int operation, bool refit)
{
    QV_CLIPPER_OPTIONS options;
    options.bRefit = refit ? 1 : 0;
    return QV_ClipperBooleanObjects(a, b, operation, options);
}

CQV_MivoObjectShape* QV_ClipperUnionAll(const std::vector<CQV_MivoObject*>& objects, bool refit)
{
    QV_CLIPPER_OPTIONS options;
    options.bRefit = refit ? 1 : 0;
    options.bOnlyVisible = 1;
    options.bSkipLocked = 1;
    return QV_ClipperUnionObjects(objects, options);
}

CQV_MivoObjectShape* QV_ClipperBooleanObjects(CQV_MivoObject* a, CQV_MivoObject* b, int operation,
                                              QV_CLIPPER_OPTIONS& options)
{
    if (!a || !b)
        return nullptr;
    const FarOriginScope origin(options, {a, b});
    std::vector<uint32_t> ids;
    AppendIds(ids, a);
    AppendIds(ids, b);

    options.bClosedPaths = 1;
    Paths closedA, openA;
    Paths* sA = nullptr;
    QV_CLIPPER_OPTIONS::FirstOperand& first = options.first;
    const bool atOrigin = options.fOriginX == 0.0 && options.fOriginY == 0.0;
    const bool reuse = options.bReuseFirst && options.bKeepFirst && atOrigin;
    if (reuse && first.ready && options.pFirstPaths) {
        sA = options.pFirstPaths;
        openA = first.open;
    } else {
        first.ready = false;
        sA = PrepareBooleanOperand(a, options, options.bKeepFirst, options.pFirstPaths, closedA, openA);
        if (!sA)
            return nullptr;
        if (reuse) {
            first.hadClosed = !closedA.empty();
            first.areaEmpty = AreaIsEmpty(*sA);
            first.open = openA;
            QV_ClipperSweepPrepare({sA, &openA}, first.sweep);
            first.ready = true;
        }
    }
    const bool firstHasClosed = first.ready ? first.hadClosed : !closedA.empty();

    options.bClosedPaths = operation != kQvClipLinesBMinusA ? 1 : 0;
    Paths closedB, openB;
    Paths* sB = PrepareBooleanOperand(b, options, options.bKeepSecond, options.pSecondPaths, closedB, openB);
    if (!sB)
        return nullptr;

    if (sA->empty() && sB->empty() && openA.empty() && openB.empty())
        return nullptr;
    if (first.ready ? !QV_ClipperWithinBudget(first.sweep, {sB, &openB})
                    : !QV_ClipperWithinBudget({sA, sB, &openA, &openB}))
        return nullptr;

    Clipper c(0);
    bool ok = true;
    ClipType type = ctUnion;
    auto add = [&](const Paths& p, PolyType t, bool closed) { ok = ok && QV_ClipperAddPaths(c, p, t, closed); };
    switch (operation) {
    case kQvClipUnion:
        add(*sA, ptSubject, true);
        add(openA, ptSubject, false);
        add(openB, ptSubject, false);
        add(*sB, ptClip, true);
        type = ctUnion;
        break;
    case kQvClipIntersection:
    case kQvClipXor:
        add(openA, ptSubject, false);
        add(openB, ptSubject, false);
        if (!firstHasClosed) {
            add(*sA, ptSubject, true);
            add(*sB, ptClip, true);
        } else {
            add(*sB, ptSubject, true);
            add(*sA, ptClip, true);
        }
        type = operation == kQvClipXor ? ctXor : ctIntersection;
        break;
    case kQvClipBMinusA:
    case kQvClipLinesBMinusA:
        add(*sB, ptSubject, true);
        add(openB, ptSubject, false);
        add(*sA, ptClip, true);
        type = ctDifference;
        break;
    case kQvClipAMinusB:
    case kQvClipAMinusB2:
        add(*sA, ptSubject, true);
        add(openA, ptSubject, false);
        add(*sB, ptClip, true);
        type = ctDifference;
        break;
    default:
        type = ctUnion;
        break;
    }
    PolyTree tree;
    if (!ok || !QV_ClipperExecute(c, type, tree))
        return nullptr;
    Paths closed, open;
    ClosedPathsFromPolyTree(tree, closed);
    OpenPathsFromPolyTree(tree, open);
    // Operands without any area (zero-area or cancelling outlines) give null, as when they
    // were simplified first; only an empty result can come from such operands.
    if (closed.empty() && open.empty() && openA.empty() && openB.empty() && (first.ready ? first.areaEmpty : AreaIsEmpty(*sA)) && AreaIsEmpty(*sB))
        return nullptr;
    CQV_MivoObjectShape* result = QV_ClipperShapeFromPaths(closed, open, options);
    // A kept operand set goes back to the caller in document coordinates.
    origin.Back(options.bKeepFirst ? options.pFirstPaths : nullptr);
    origin.Back(options.bKeepSecond ? options.pSecondPaths : nullptr);
    SortUnique(ids);
    result->m_Ids = ids;
    a->CopyAttributesTo(result, 3);
    return result;
}

CQV_MivoObjectShape* QV_ClipperUnionObjects(const std::vector<CQV_MivoObject*>& objects, QV_CLIPPER_OPTIONS& options)
{
    if (objects.size() < 2)
        return nullptr;
    for (const CQV_MivoObject* o : objects)
        if (!o)
            return nullptr;
    const FarOriginScope origin(options, objects);
    Paths r, ro;
    std::vector<uint32_t> ids;
    if (!UniteObjects(objects, options, r, ro, ids))
        return nullptr;
    CQV_MivoObjectShape* result = QV_ClipperShapeFromPaths(r, ro, options);
    SortUnique(ids);
    result->m_Ids = ids;
    objects[0]->CopyAttributesTo(result, 3);
    return result;
}

CQV_MivoObjectShape* QV_ClipperOffsetObject(CQV_MivoObject* object, QV_CLIPPER_OPTIONS& options)
{
    if (!object)
        return nullptr;
    Paths closed, open, s;
    double delta = 0;
    if (!ScaledDistance(options.fDistance, delta) || !std::isfinite(options.fMiterLimit))
        return nullptr;
    if (!Prepare(object, options, closed, open, s, true) || !QV_ClipperClean(s, kCleanDistance))
        return nullptr;
    ClipperOffset offset(options.fMiterLimit, kArcTolerance);
    if (!AddOffsetPaths(offset, s, open, options.nJoinType))
        return nullptr;
    Paths outward;
    if (!QV_ClipperExecuteOffset(offset, delta, outward) || !BudgetTakes(options, outward))
        return nullptr;
    Paths inward;
    if (options.nOutlineMode == 2 && (!QV_ClipperExecuteOffset(offset, -delta, inward) || !BudgetTakes(options, inward)))
        return nullptr;

    auto* result = new CQV_MivoObjectShape();
    for (const Path& p : outward)
        QV_ClipperAddPathToShape(p, result, options, true);
    for (const Path& p : inward)
        QV_ClipperAddPathToShape(p, result, options, true);
    if (options.nOutlineMode == 1) {
        CQV_MivoPathList* list = object->GetPathList(static_cast<int>(options.nPathMask));
        const bool skipping = SkipsDuplicates(object, options);
        for (const CQV_MivoSubPath* sp : list->SubPaths()) {
            if (skipping && sp->m_State == 2)
                continue;
            result->m_PathList.AddSubPath(sp->CopyAtSavedPositions());
        }
    }
    QV_ClipperFinishShape(result, options);
    return result;
}

bool QV_ClipperUnionToPaths(const std::vector<CQV_MivoObject*>& objects, QV_CLIPPER_OPTIONS& options,
                            Paths& closedOut, Paths& openOut, std::vector<uint32_t>& idsOut)
{
    options.bUnited = 1;
    closedOut.clear();
    openOut.clear();
    idsOut.clear();
    if (objects.empty())
        return false;
    if (objects.size() == 1) {
        CQV_MivoObject* object = objects[0];
        Paths closed;
        if (!object || !QV_ClipperObjectToPaths(object, closed, openOut, options)) {
            openOut.clear();
            return false;
        }
        AppendIds(idsOut, object);
        if (!closed.empty() && (!QV_ClipperNormalize(closed, closedOut) || !QV_ClipperClean(closedOut, kCleanDistance)))
            return false;
        return true;
    }
    for (const CQV_MivoObject* o : objects)
        if (!o)
            return false;
    Paths r, ro;
    if (!UniteObjects(objects, options, r, ro, idsOut)) {
        idsOut.clear();
        return false;
    }
    // The union's outlines are already simple: only the clean-up is left.
    closedOut = std::move(r);
    if (!QV_ClipperClean(closedOut, kCleanDistance))
        return false;
    openOut = std::move(ro);
    return true;
}

CQV_MivoObjectShape* QV_ClipperOffsetPaths(const Paths& closed, const Paths& open, const std::vector<uint32_t>& ids,
                                           QV_CLIPPER_OPTIONS& options)
{
    double delta = 0;
    if (!ScaledDistance(options.fDistance, delta) || !std::isfinite(options.fMiterLimit))
        return nullptr;
    ClipperOffset offset(options.fMiterLimit, kArcTolerance);
    if (!AddOffsetPaths(offset, closed, open, options.nJoinType))
        return nullptr;
    PolyTree tree;
    if (!QV_ClipperExecuteOffset(offset, delta, tree))
        return nullptr;
    Paths result;
    ClosedPathsFromPolyTree(tree, result);
    if (!BudgetTakes(options, result))
        return nullptr;
    CQV_MivoObjectShape* shape = QV_ClipperShapeFromClosedPaths(result, options);
    shape->m_Ids = ids;
    return shape;
}

bool QV_ClipperSimplifyObject(CQV_MivoObject* object, QV_CLIPPER_OPTIONS& options)
{
    auto* target = dynamic_cast<CQV_MivoObjectShape*>(object);
    if (!target)
        return false;
    Paths closed, open, s;
    if (!QV_ClipperObjectToPaths(object, closed, open, options) || !QV_ClipperSimplify(closed, s))
        return false;
    CQV_MivoObjectShape* temporary = QV_ClipperShapeFromPaths(s, open, options);
    target->SetPathList(&temporary->m_PathList, 0);
    delete temporary;
    return true;
}

// ---------------------------------------------------------------- without callers

CQV_MivoObjectShape* QV_ClipperOffsetUnion(const std::vector<CQV_MivoObject*>& objects, QV_CLIPPER_OPTIONS& options)
{
    if (objects.empty())
        return nullptr;
    Paths united;
    std::vector<uint32_t> ids;
    for (CQV_MivoObject* o : objects) {
        Paths closed, open, s;
        if (!o || !Prepare(o, options, closed, open, s))
            return nullptr;
        AppendIds(ids, o);
        if (united.empty()) {
            united = s;
            continue;
        }
        Clipper c(0);
        PolyTree tree;
        if (!QV_ClipperAddPaths(c, united, ptSubject, true) || !QV_ClipperAddPaths(c, s, ptClip, true) ||
            !QV_ClipperExecute(c, ctUnion, tree))
            return nullptr;
        ClosedPathsFromPolyTree(tree, united);
    }
    if (!QV_ClipperClean(united, kCleanDistance))
        return nullptr;
    double delta = 0;
    if (!ScaledDistance(options.fDistance, delta))
        return nullptr;
    ClipperOffset offset(options.fMiterLimit, kArcTolerance);
    Paths result;
    if (!AddOffsetPaths(offset, united, Paths(), options.nJoinType) || !QV_ClipperExecuteOffset(offset, delta, result))
        return nullptr;
    CQV_MivoObjectShape* shape = QV_ClipperShapeFromClosedPaths(result, options);
    SortUnique(ids);
    shape->m_Ids = ids;
    return shape;
}

CQV_MivoObjectShape* QV_ClipperOffsetPolyline(const std::vector<CQV_Point<double>>& points, QV_CLIPPER_OPTIONS& options)
{
    Path path;
    if (!QV_ClipperPolylineToPath(points, path))
        return nullptr;
    Paths simplified;
    if (!QV_ClipperSimplify(Paths{path}, simplified))
        return nullptr;
    double delta = 0;
    if (!ScaledDistance(options.fDistance, delta))
        return nullptr;
    ClipperOffset offset(options.fMiterLimit, kArcTolerance);
    Paths result;
    if (!AddOffsetPaths(offset, simplified, Paths(), options.nJoinType) ||
        !QV_ClipperExecuteOffset(offset, delta, result))
        return nullptr;
    return QV_ClipperShapeFromClosedPaths(result, options);
}

CQV_MivoObject* QV_ClipperFlattenCopy(CQV_MivoObject* object)
{
    if (!object)
        return nullptr;
    CQV_MivoObject* copy = object->Clone(1, 0xffff);
    if (!copy)
        return nullptr;
    if (copy->m_PathList.GetSubPathCount() == 0) {
        delete copy;
        return nullptr;
    }
    copy->m_PathList.Flatten(false, 0.5, 1.0);
    return copy;
}
