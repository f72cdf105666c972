/*
 * Outlines are refitted by turning document sub-paths into path-engine descriptions, flattening
 * and fitting those, and reading the result back as new sub-paths. Mivo_RefitObject does this for
 * one object and returns a separate shape in page coordinates. QV_PATH_SIMPLIFIER collects the
 * leaf objects of a tree, keeps a source and copy pair for each, and on request writes the copies
 * back through the inverse of the source's transforms. QV_RefitOperationResult drives it for the
 * outcome of an operation, setting tiny sub-paths aside first and adding them back afterwards.
 */
#include "app/operations/CQV_MivoObjectUtilsSimplify.h"

#include <algorithm>
#include <cmath>

#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/geometry/LivarotPath.h"
#include "app/geometry/Mivo_Matrix.h"
#include "app/geometry/QV_CurveFitter.h"
#include "app/operations/CQV_MivoObjectUtils_p.h"

namespace {

// A sub-path as a path-engine description: cubics keep their control points.
void ToDescription(const CQV_MivoSubPath* sp, LivarotPath& path)
{
    const std::vector<CQV_MivoPoint*>& pts = sp->m_Points;
    // A description has to start at an on-curve point, so leading control points are skipped. A
    // sub-path without an on-curve point yields no records, which the caller checks for.
    size_t i = 0;
    while (i < pts.size() && pts[i]->IsControlPoint())
        ++i;
    if (i >= pts.size())
        return;
    double px = pts[i]->x, py = pts[i]->y;
    path.MoveTo(px, py);
    ++i;
    while (i < pts.size()) {
        const CQV_MivoPoint* p = pts[i];
        if (p->IsControlPoint()) {
            // A cubic takes three nodes: two control points and its end. An incomplete one at the
            // end of the list is left off.
            if (i + 2 >= pts.size())
                break;
            const CQV_MivoPoint* c2 = pts[i + 1];
            const CQV_MivoPoint* end = pts[i + 2];
            // The engine stores end tangents instead of control points, each three times the
            // distance from an end to its control point. For x values 0, 1, 2, 3 both tangents are
            // 3, and FromDescription gets back 0 + 3/3 = 1 and 3 - 3/3 = 2.
            path.CubicTo(end->x, end->y, 3 * (p->x - px), 3 * (p->y - py), 3 * (end->x - c2->x), 3 * (end->y - c2->y));
            px = end->x;
            py = end->y;
            i += 3;
            continue;
        }
        path.LineTo(p->x, p->y);
        px = p->x;
        py = p->y;
        ++i;
    }
    if (sp->m_Closed)
        path.Close();
}

// Reads a fitted description back as document sub-paths.
void FromDescription(const LivarotPath& path, CQV_MivoPathList& list)
{
    CQV_MivoSubPath* current = nullptr;
    double cx = 0, cy = 0;
    // Hands the sub-path under construction to the list, or frees it when it has no points.
    // Resetting the pointer makes a second call harmless, as happens when a close is followed by a
    // move or by the end of the records.
    auto finish = [&]() {
        if (current && current->GetPointCount() > 0)
            list.AddSubPath(current);
        else
            delete current;
        current = nullptr;
    };
    for (int i = 0; i < path.RecordCount(); ++i) {
        const PathDescrRecord& r = path.Record(i);
        switch (r.Kind()) {
        case LivarotPath::kMove:
            finish();
            current = new CQV_MivoSubPath(0);
            current->MoveTo(r.x, r.y);
            break;
        case LivarotPath::kLine:
            // After a close there is no current sub-path, so a line or cubic that follows without
            // a move starts a new one at the last recorded position.
            if (!current) {
                current = new CQV_MivoSubPath(0);
                current->MoveTo(cx, cy);
            }
            current->LineTo(r.x, r.y);
            break;
        case LivarotPath::kCubic:
            if (!current) {
                current = new CQV_MivoSubPath(0);
                current->MoveTo(cx, cy);
            }
            current->CurveTo(cx + r.d0x / 3, cy + r.d0y / 3, r.x - r.d1x / 3, r.y - r.d1y / 3, r.x, r.y);
            break;
        case LivarotPath::kClose:
            if (current)
                current->Close();
            finish();
            continue;
        default:
            // Fitting only produces moves, lines, cubics and closes.
            if (current)
                current->LineTo(r.x, r.y);
            break;
        }
        // The next cubic's first control point is computed relative to this position, so it is
        // updated after the record has been used.
        cx = r.x;
        cy = r.y;
    }
    finish();
}

// What maps the object's saved positions onto the page: its transform, then those of
// the groups round it (folders pass their matrix on unchanged).
void ComposedTransform(const CQV_MivoObject* object, double* out)
{
    Mivo_MatrixCopy(object->m_Transform, out);
    // Goes from the innermost group outwards and stops before the root, whose own matrix is not
    // included.
    for (const CQV_MivoObject* p = object->m_pParent; p && p->m_Type != kMivoTypeRoot; p = p->m_pParent)
        if (!p->IsFolder())
            Mivo_MatrixMultiply(out, p->m_Transform, out);
}

}  // namespace

CQV_MivoObject* Mivo_RefitObject(CQV_MivoObject* object, double tolerance)
{
    if (!object)
        return nullptr;
    // Zero, negative and NaN tolerances all fail the comparison and become 0.01.
    const double t = tolerance > 0 ? tolerance : 0.01;
    auto* shape = new CQV_MivoObjectShape();
    const CQV_MivoPathList* source = object->GetPathList(255);
    for (const CQV_MivoSubPath* sp : source->SubPaths()) {
        // A fresh path for each sub-path means they are fitted independently, and no fitted curve
        // can run from one into the next.
        LivarotPath path;
        ToDescription(sp, path);
        if (path.RecordCount() == 0)
            continue;
        // The first flattening has a fixed tolerance of 0.03; the resampling and the fit follow t.
        // The fit comes last because it works on the sampled points.
        path.FlattenPlain(0.03);
        path.FlattenStepped(t);
        path.FitCurves(t);
        FromDescription(path, shape->m_PathList);
    }
    mivo_ops::RefreshBounds(shape);
    shape->MergeIds(object);
    // The refitted points are already in page coordinates, so the shape gets an identity
    // transform; the source's own would move them a second time.
    double identity[9];
    Mivo_MatrixIdentity(identity);
    shape->SetTransform(identity, 4);
    return shape;
}

QV_PATH_SIMPLIFIER::~QV_PATH_SIMPLIFIER() { Clear(); }

void QV_PATH_SIMPLIFIER::Clear()
{
    // Copies are freed through this list alone. The pairs hold the same pointers, so the loop
    // below deletes just the pair records, and the sources stay with the document.
    for (CQV_MivoObject* copy : m_Copies)
        delete copy;
    m_Copies.clear();
    for (QV_SIMPLIFIER_PAIR* pair : m_Pairs)
        delete pair;
    m_Pairs.clear();
}

void QV_PATH_SIMPLIFIER::CollectObjects(CQV_MivoObject* object, std::vector<CQV_MivoObject*>& out)
{
    if (!object)
        return;
    if (object->m_Children.empty()) {
        // A childless path object is left out here, so it gets neither a copy nor a write-back.
        if (object->m_Type != kMivoTypePath)
            out.push_back(object);
        return;
    }
    CQV_MivoObject* text = nullptr;
    // For text on a path only the text is followed; the path that guides it is not collected. A
    // null text is caught by the check at the top.
    if (object->GetTextOnPathPair(&text, nullptr)) {
        CollectObjects(text, out);
        return;
    }
    for (CQV_MivoObject* child : object->m_Children)
        CollectObjects(child, out);
}

void QV_PATH_SIMPLIFIER::Run(const std::vector<CQV_MivoObject*>& objects, int replace, CQV_UndoAction_Mivo* undo,
                             double tolerance)
{
    // Clear leaves m_Sources alone, and CollectObjects only appends, so the list is emptied here
    // to keep an earlier run's objects out.
    m_Sources.clear();
    Clear();
    // The page before and after the refit is the undo step.
    if (undo)
        undo->Begin(CQV_UndoAction_Mivo::kModeSnapshot);
    for (CQV_MivoObject* o : objects)
        CollectObjects(o, m_Sources);
    for (CQV_MivoObject* source : m_Sources) {
        CQV_MivoObject* copy = Mivo_RefitObject(source, tolerance);
        if (copy != source)
            copy->m_Ids = source->m_Ids;
        m_Pairs.push_back(new QV_SIMPLIFIER_PAIR{source, copy});
        m_Copies.push_back(copy);
    }
    // Just the low byte decides: 1 writes back, while 0x100 counts as no replacement. Without
    // replacement the copies stay in m_Copies until the next Clear or Run, and the undo step is
    // still ended to match its Begin.
    if (!(replace & 0xff)) {
        if (undo)
            undo->End(CQV_UndoAction_Mivo::kModeSnapshot);
        return;
    }
    double identity[9];
    Mivo_MatrixIdentity(identity);
    for (const QV_SIMPLIFIER_PAIR* pair : m_Pairs) {
        CQV_MivoObject* source = pair->pSource;
        if (auto* shape = dynamic_cast<CQV_MivoObjectShape*>(source)) {
            shape->SetPathList(&pair->pCopy->m_PathList, 2);
        } else {
            source->m_PathList.Clear();
            source->m_PathList.AppendPaths(&pair->pCopy->m_PathList, 2);
        }
        // The refit is in page coordinates; the source keeps its transforms, so its
        // saved positions are the refit taken back through them.
        double toPage[9], toLocal[9];
        // If the transforms shift by 100, a refitted point at page x 130 has to be stored as 30,
        // so that applying them again gives 130.
        ComposedTransform(source, toPage);
        Mivo_MatrixInverseOf(toLocal, toPage);
        source->m_PathList.SavePositions();
        source->m_PathList.Transform(toLocal);
        source->m_PathList.SavePositions();
        // The matrix is applied from the layer when there is one, otherwise from the source
        // itself. Being the identity, it adds no movement of its own.
        CQV_MivoObject* layer = source->GetLayer();
        (layer ? layer : source)->ApplyMatrix(identity, 0);
    }
    if (undo)
        undo->End(CQV_UndoAction_Mivo::kModeSnapshot);
}

CQV_MivoSubPath* Mivo_FitSubPath(QV_CURVE_FITTER& fitter, const std::vector<CQV_MivoPoint*>& points, double tolerance)
{
    // Null nodes are skipped, so xy can be shorter than points.
    std::vector<CQV_Point<double>> xy;
    xy.reserve(points.size());
    for (const CQV_MivoPoint* p : points)
        if (p)
            xy.emplace_back(p->x, p->y);
    std::vector<QV_FIT_SEGMENT> segments;
    // The failure return must stay ahead of xy.front(), which is undefined on an empty list.
    if (!fitter.FitPoints(xy, tolerance, segments))
        return nullptr;
    auto* sp = new CQV_MivoSubPath(0);
    sp->MoveTo(xy.front().x, xy.front().y);
    for (const QV_FIT_SEGMENT& s : segments) {
        if (s.bCurve)
            sp->CurveTo(s.c1.x, s.c1.y, s.c2.x, s.c2.y, s.end.x, s.end.y);
        else
            sp->LineTo(s.end.x, s.end.y);
    }
    return sp;
}

void QV_RefitOperationResult(CQV_MivoObject* object)
{
    // Pieces not much larger than the tolerance came out of the refit misshapen or not at
    // all; they keep the outline the operation gave them.
    constexpr double kTolerance = 0.1, kSmallPiece = 10 * kTolerance, kMaxRefitSamples = 1.0e6;
    QV_PATH_SIMPLIFIER simplifier;
    std::vector<CQV_MivoObject*> shapes;
    simplifier.CollectObjects(object, shapes);
    std::vector<std::pair<CQV_MivoObject*, CQV_MivoSubPath*>> small;
    for (CQV_MivoObject* o : shapes) {
        // The loop runs over a copy of the list because RemoveSubPath changes the original while
        // it is being walked.
        for (CQV_MivoSubPath* sp : std::vector<CQV_MivoSubPath*>(o->m_PathList.SubPaths())) {
            if (sp->m_Points.empty())
                continue;
            double x0 = sp->m_Points[0]->x, x1 = x0, y0 = sp->m_Points[0]->y, y1 = y0;
            for (const CQV_MivoPoint* p : sp->m_Points) {
                x0 = std::min(x0, p->x), x1 = std::max(x1, p->x);
                y0 = std::min(y0, p->y), y1 = std::max(y1, p->y);
            }
            // The larger side decides, with a limit of 10 * 0.1 = 1 unit. A piece of 0.6 by 0.9 is
            // set aside, one of 0.2 by 5 is refitted. Control points count towards the extent.
            if (std::max(x1 - x0, y1 - y0) < kSmallPiece) {
                // The clone is taken while the sub-path still belongs to the object, and it is the
                // clone that goes back in later.
                small.emplace_back(o, sp->Clone(0));
                o->m_PathList.RemoveSubPath(sp);
            }
        }
    }
    // The refit resamples every outline at the tolerance before fitting: past a million
    // samples it would keep the user waiting for minutes, and the exact outline the
    // operation gave is kept instead.
    double length = 0;
    // Distances are summed along the stored points, control points included. A control polygon is
    // never shorter than its curve, so curved parts are estimated on the high side. At 0.1 per
    // sample the limit is reached at 100,000 units.
    for (CQV_MivoObject* o : shapes)
        for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths())
            for (size_t i = 1; i < sp->m_Points.size(); ++i)
                length += std::hypot(sp->m_Points[i]->x - sp->m_Points[i - 1]->x, sp->m_Points[i]->y - sp->m_Points[i - 1]->y);
    if (length / kTolerance <= kMaxRefitSamples)
        simplifier.Run({object}, 1, nullptr, kTolerance);
    // The small pieces return whether or not the refit ran. They have to be added after it, or it
    // would fit them too.
    for (auto& [o, sp] : small)
        o->m_PathList.AddSubPath(sp);
    // Bounds are refreshed last, because the refit saw the objects without their small pieces.
    for (CQV_MivoObject* o : shapes)
        mivo_ops::RefreshBounds(o);
}
