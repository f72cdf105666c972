/*
 * Builds new shapes from existing objects and leaves those objects in the document. The copier
 * walks the object tree, with CopyObject choosing between CopyShape, CopyText and its own
 * recursion, and hangs the copies into a group made by Run. The hull builder samples outlines into
 * points and closed contours under a work budget, makes a concave and a convex hull of the points,
 * and unites one of them with the contours. Points and contours stay in the hull object until the
 * next Build or its destruction.
 */
#include "app/operations/CQV_MivoObjectUtilsShapeCopy.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/geometry/QV_Clipper.h"
#include "app/geometry/QV_ConcaveHull.h"
#include "app/geometry/QV_PointList.h"
#include "app/operations/CQV_MivoObjectUtils_p.h"
#include "app/operations/Mivo_WorkBudget.h"

// The settings go into members because the recursion reads them there. Step, scale and subdivide
// have an effect only when rebuildPaths is set.
CQV_MivoObject* CQV_MivoObjectUtilsShapeCopy::Run(const SHAPE_COPY_OPTIONS& s)
{
    m_Step = s.step;
    m_Scale = s.scale;
    m_bSubdivideLines = s.subdivide;
    m_bFlatten = s.rebuildPaths;
    m_bKeepGroups = s.keepGroups;
    CQV_MivoObject* group = mivo_ops::NewGroup();
    m_pResult = group;
    for (CQV_MivoObject* o : m_Objects)
        CopyObject(o, group);
    m_pResult = nullptr;
    if (group->m_Children.empty()) {
        delete group;
        return nullptr;
    }
    if (group->m_Children.size() == 1 && !s.alwaysGroup) {
        CQV_MivoObject* only = group->m_Children.front();
        // The copy has to leave the group first, or it would be deleted along with it.
        only->RemoveFromParent();
        delete group;
        return only;
    }
    return group;
}

bool CQV_MivoObjectUtilsShapeCopy::CopyObject(CQV_MivoObject* source, CQV_MivoObject* container)
{
    if (!source || !container)
        return false;
    // Only the text of such a group is copied. The answer is true even when there is none, and
    // nothing is added then.
    if (source->m_Type == kMivoTypeGroupPath) {
        if (auto* g = dynamic_cast<CQV_MivoObjectGroup_Base*>(source)) {
            if (CQV_MivoObject* text = g->GetTextChild()) {
                CQV_MivoObject* copy =
                    text->IsText() ? CopyText(text) : static_cast<CQV_MivoObject*>(CopyShape(text));
                if (copy)
                    container->AddChild(copy);
            }
        }
        return true;
    }
    // Children are tested before the type, so a text that has children is copied member by member
    // below, not by CopyText.
    if (source->m_Children.empty()) {
        CQV_MivoObject* copy = nullptr;
        switch (source->m_Type) {
        case kMivoTypeShape:
        case kMivoTypeGlyph:
            copy = CopyShape(source);
            if (!copy)
                return false;
            break;
        case kMivoTypeText: copy = CopyText(source); break;
        case kMivoTypeImage: return true;
        default: return false;
        }
        container->AddChild(copy);
        return true;
    }
    CQV_MivoObject* into = container;
    if (m_bKeepGroups) {
        // The folder is added before its members are copied, so it stays in the result even when
        // none of them could be copied.
        into = mivo_ops::NewFolder();
        container->AddChild(into);
    }
    const std::vector<CQV_MivoObject*> children = source->m_Children;
    for (CQV_MivoObject* c : children)
        CopyObject(c, into);
    return true;
}

CQV_MivoObjectShape* CQV_MivoObjectUtilsShapeCopy::CopyShape(CQV_MivoObject* source)
{
    if (!source || source->GetSubPathCount() == 0)
        return nullptr;
    auto* shape = new CQV_MivoObjectShape();
    shape->MergeIds(source);
    const int blackout = (source->m_Style == 2 || source->m_Style == 3) ? 1 : 0;
    shape->SetPathList(source->GetPathList(255), 2 | blackout);
    mivo_ops::CopyAttributes(source, shape, 0x113);
    // Flattening applies the scale to the coordinates, so the bounds can only be taken afterwards.
    if (m_bFlatten)
        shape->m_PathList.Flatten(m_bSubdivideLines != 0, m_Step, m_Scale);
    mivo_ops::RefreshBounds(shape);
    return shape;
}

CQV_MivoObject* CQV_MivoObjectUtilsShapeCopy::CopyText(CQV_MivoObject* text)
{
    CQV_MivoObject* group = mivo_ops::NewGroup();
    if (!text)
        return group;
    mivo_ops::CopyAttributes(text, group, 0x110);
    for (CQV_MivoObject* glyph : text->m_Children) {
        auto* shape = new CQV_MivoObjectShape();
        shape->MergeIds(glyph);
        const int blackout = (glyph->m_Style == 2 || glyph->m_Style == 3) ? 1 : 0;
        shape->m_PathList.AppendPaths(glyph->GetPathList(255), 2 | blackout);
        mivo_ops::CopyAttributes(text, shape, 3);
        mivo_ops::RefreshBounds(shape);
        group->AddChild(shape);
    }
    return group;
}

CQV_MivoObjectUtilsHull::~CQV_MivoObjectUtilsHull()
{
    QV_DeletePoints(m_Points);
}

namespace {

// Points of the hull: a few hundred flattened points per point of the input, never more
// than the concave step can dig in its time.
const MIVO_WORK_LIMITS kHullLimits{kMivoWorkTextAnOutline, kMivoWorkTextTheOutline};

// Hull samples are at most this far apart, so that the concave hull can dig between them.
constexpr double kHullStep = 5.0;

bool RingIsSimple(const std::vector<CQV_Point<double>*>& ring)
{
    // The ring repeats its first point at the end.
    const size_t n = ring.size() >= 1 ? ring.size() - 1 : 0;
    // Fewer than three distinct corners enclose nothing.
    if (n < 3)
        return false;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            // Neighbouring segments share a corner and are not tested, and the last one is a
            // neighbour of the first. With four segments that leaves the pairs 0 and 2, and 1 and
            // 3. The work grows with the square of the ring's length.
            if (j == i + 1 || (i == 0 && j == n - 1))
                continue;
            if (QV_CONCAVE_HULL::SegmentsCross(*ring[i], *ring[i + 1], *ring[j], *ring[j + 1]))
                return false;
        }
    return true;
}

// False as soon as one coordinate does not fit the clipper's integers; out is then incomplete.
bool ToPath(const std::vector<CQV_Point<double>*>& ring, ClipperLib::Path& out)
{
    out.clear();
    for (const CQV_Point<double>* p : ring) {
        ClipperLib::IntPoint q;
        if (!QV_ClipperToInt(p->x, kQvClipperScale, q.X) || !QV_ClipperToInt(p->y, kQvClipperScale, q.Y))
            return false;
        out.push_back(q);
    }
    return true;
}

// The outer outline of the hull united with every closed outline of the objects (holes
// filled), or an empty path when the union is not one piece.
ClipperLib::Path UnitedOutline(const ClipperLib::Path& hull, ClipperLib::Paths contours)
{
    contours.push_back(hull);
    // All contours are turned the same way so that the nonzero rule adds them up: a hole inside an
    // outline would give 1 - 1 = 0 and stay open, but once reversed it gives 2 and is filled. The
    // contours are passed by value, so the caller's list keeps its directions for a second try.
    for (ClipperLib::Path& c : contours)
        if (!ClipperLib::Orientation(c))
            ClipperLib::ReversePath(c);
    ClipperLib::Clipper clipper;
    clipper.StrictlySimple(true);
    ClipperLib::PolyTree tree;
    if (!QV_ClipperAddPaths(clipper, contours, ClipperLib::ptSubject, true) ||
        !QV_ClipperExecute(clipper, ClipperLib::ctUnion, tree, ClipperLib::pftNonZero) || tree.ChildCount() != 1)
        return {};
    return tree.Childs[0]->Contour;
}

}  // namespace

// Walks the children first, then the object's own paths. It relies on Build having set
// m_nPointBudget: at its initial 0 the walk stops after the first point.
bool CQV_MivoObjectUtilsHull::CollectPoints(CQV_MivoObject* object)
{
    if (!object)
        return true;
    for (CQV_MivoObject* c : object->m_Children)
        if (!CollectPoints(c))
            return false;
    CQV_MivoPathList* list = object->GetPathList(255);
    if (!list)
        return true;
    for (const CQV_MivoSubPath* sp : list->SubPaths()) {
        if (m_pBudget && !m_pBudget->InTime()) {
            m_strRefusal = m_pBudget->Refusal();
            return false;
        }
        // Every node is kept (lines are not subdivided, so short edges of imported and
        // traced outlines stay); long lines get samples here.
        std::unique_ptr<CQV_MivoSubPath> flat(sp->FlattenCopy(false, kHullStep, 1.0));
        if (!flat || flat->m_Points.empty())
            continue;
        ClipperLib::Path contour;
        bool exact = true;
        const CQV_MivoPoint* last = nullptr;
        // Each point goes into m_Points, but a contour with a point that does not fit the
        // clipper's integers is dropped as a whole, since leaving out single points would change
        // its form.
        auto take = [&](double x, double y) {
            QV_PushNewPoint(m_Points, x, y);
            ClipperLib::IntPoint q;
            if (QV_ClipperToInt(x, kQvClipperScale, q.X) && QV_ClipperToInt(y, kQvClipperScale, q.Y))
                contour.push_back(q);
            else
                exact = false;
        };
        for (const CQV_MivoPoint* p : flat->m_Points) {
            // Samples along long lines count against the budget as they are made.
            if (m_Points.size() > m_nPointBudget)
                break;
            if (last) {
                const double d = std::hypot(p->x - last->x, p->y - last->y);
                // A line of 23 units gives 23 / 5 = 4 pieces, so 3 samples 5.75 apart; one of 9
                // units gives 1 piece and no sample. A distance that is not finite gives none.
                const int64_t pieces =
                    std::isfinite(d) ? std::min<int64_t>(static_cast<int64_t>(d / kHullStep), 100000) : 0;
                for (int64_t k = 1; k < pieces && m_Points.size() <= m_nPointBudget; ++k) {
                    const double f = static_cast<double>(k) / static_cast<double>(pieces);
                    take(last->x + (p->x - last->x) * f, last->y + (p->y - last->y) * f);
                }
            }
            take(p->x, p->y);
            last = p;
        }
        // Open sub-paths add points to the hull but no contour, as they enclose no area to unite.
        if (flat->m_Closed && exact && contour.size() >= 3)
            m_Contours.push_back(std::move(contour));
        if (m_Points.size() > m_nPointBudget) {
            // The count is reported to the budget first, so that Refusal has the words for it.
            if (m_pBudget)
                m_pBudget->Made(m_Points.size());
            m_strRefusal = m_pBudget ? m_pBudget->Refusal() : std::string();
            return false;
        }
    }
    return true;
}

// Uses the same limits and input check as Build but collects no points.
std::string CQV_MivoObjectUtilsHull::RefusalBefore(const CQV_MivoObject* object)
{
    Mivo_WorkBudget budget(kHullLimits);
    if (object && budget.AddInput(object, 255) && budget.Start())
        return std::string();
    return budget.Refusal();
}

CQV_MivoObjectShape* CQV_MivoObjectUtilsHull::Build()
{
    m_strRefusal.clear();
    QV_DeletePoints(m_Points);
    m_Contours.clear();
    Mivo_WorkBudget budget(kHullLimits);
    for (CQV_MivoObject* o : m_Objects)
        if (!budget.AddInput(o, 255))
            break;
    if (!budget.Start()) {
        m_strRefusal = budget.Refusal();
        return nullptr;
    }
    m_nPointBudget = budget.PointBudget();
    // The budget is a local of this function, so the pointer is reset on both ways out of the
    // collecting loop.
    m_pBudget = &budget;
    for (CQV_MivoObject* o : m_Objects) {
        if (!CollectPoints(o)) {
            m_pBudget = nullptr;
            QV_DeletePoints(m_Points);
            m_Contours.clear();
            return nullptr;
        }
    }
    m_pBudget = nullptr;
    if (m_Points.empty())
        return nullptr;
    std::vector<CQV_Point<double>*> convex;
    {
        // The concave hull sorts and thins the points it is given: the convex hull gets a copy.
        std::vector<CQV_Point<double>*> copy;
        // Points that are not finite are left out: a NaN compares false with everything and would
        // break the ordering std::sort depends on.
        for (const CQV_Point<double>* p : m_Points)
            if (std::isfinite(p->x) && std::isfinite(p->y))
                QV_PushNewPoint(copy, p->x, p->y);
        // Sorting by x, then y, puts equal points next to each other.
        std::sort(copy.begin(), copy.end(), [](const CQV_Point<double>* a, const CQV_Point<double>* b) {
            return a->x < b->x || (a->x == b->x && a->y < b->y);
        });
        QV_CONCAVE_HULL::RemoveDuplicates(copy);
        if (!copy.empty())
            QV_CONCAVE_HULL().ConvexHull(copy, convex);
        QV_DeletePoints(copy);
    }
    std::vector<CQV_Point<double>*> hull;
    // This has to follow the convex hull, which needs the points before they are thinned.
    QV_CONCAVE_HULL().Compute(m_Points, 10, hull);
    // A hull that crosses itself, or that leaves part of an outline outside it, is not an
    // outline to nest by: it is united with the outlines, or the convex hull is taken.
    ClipperLib::Path outline;
    ClipperLib::Path ring;
    // First choice is the concave hull, if it does not cross itself. An empty result, also when
    // the union falls into several pieces, leads on to the convex hull.
    if (RingIsSimple(hull) && ToPath(hull, ring))
        outline = UnitedOutline(ring, m_Contours);
    if (outline.size() < 3 && ToPath(convex, ring))
        outline = UnitedOutline(ring, m_Contours);
    // As outline is still too short, the step above has already refilled ring from the convex
    // hull, so it no longer holds the concave one.
    if (outline.size() < 3 && convex.size() >= 4)
        outline = ring;  // the convex hull alone, when the clipper refused the outlines
    QV_DeletePoints(hull);
    QV_DeletePoints(convex);
    // Null here comes with an empty m_strRefusal: there was no usable outline, but no budget was
    // exceeded.
    if (outline.size() < 3)
        return nullptr;
    auto* shape = new CQV_MivoObjectShape();
    CQV_MivoPathList& out = shape->m_PathList;
    out.BeginPath();
    out.MoveTo(2, QV_ClipperToDouble(outline[0].X), QV_ClipperToDouble(outline[0].Y));
    for (size_t i = 1; i < outline.size(); ++i)
        out.LineTo(QV_ClipperToDouble(outline[i].X), QV_ClipperToDouble(outline[i].Y));
    // The path ends on its starting point. The point is added only when the outline does not
    // repeat it already, which is an exact comparison in integer clipper units.
    if (!(outline.back() == outline.front()))
        out.LineTo(QV_ClipperToDouble(outline[0].X), QV_ClipperToDouble(outline[0].Y));
    out.EndPath(1);
    mivo_ops::RefreshBounds(shape);
    return shape;
}
