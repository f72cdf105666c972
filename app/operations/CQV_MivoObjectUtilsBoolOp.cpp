/*
 * Computes boolean operations on the collected objects through the clipper front end. Union joins
 * all path objects, Exclude and ClipOneByOther need exactly two leaves, and EachTarget applies one
 * cutter to several targets. The first three set m_pReference before calling ReplaceSources, which
 * finds the place for the result through GetFirstObject. With kReplace, EachTarget swaps each
 * target by itself and returns null even on success, so there null does not mean failure.
 */
#include "app/operations/CQV_MivoObjectUtilsBoolOp.h"

#include "app/document/CQV_MivoObjectShape.h"
#include "app/operations/CQV_MivoObjectUtilsClipper.h"
#include "app/operations/CQV_MivoObjectUtilsMerge.h"
#include "app/operations/CQV_MivoObjectUtilsSimplify.h"
#include "app/operations/CQV_MivoObjectUtils_p.h"

namespace {

// Accepts null because EachTarget may have no surviving piece to refit.
void Refit(CQV_MivoObject* object)
{
    if (object)
        QV_RefitOperationResult(object);
}

// Temporary operand that is deleted with the operation.
struct Operand {
    CQV_MivoObject* object = nullptr;
    bool temporary = false;
    // Covers each early return of the callers. ReplaceSources may already have deleted a borrowed
    // operand by the time this runs, so its pointer must not be followed here.
    ~Operand()
    {
        if (temporary)
            delete object;
    }
};

// Deletes a container and the results already put into it.
void Discard(CQV_MivoObject* container)
{
    delete container;
}

// True when one object is the other or holds it.
bool Related(const CQV_MivoObject* a, const CQV_MivoObject* b)
{
    // The first walk looks for b among a and its parents, the second for a among b and its
    // parents. Siblings are not related.
    for (const CQV_MivoObject* p = a; p; p = p->m_pParent)
        if (p == b)
            return true;
    for (const CQV_MivoObject* p = b; p; p = p->m_pParent)
        if (p == a)
            return true;
    return false;
}

}  // namespace

// Reads the first two leaves without a check, so callers must test the leaf count first. With
// order numbers 4 and 7 the second leaf is the front.
void CQV_MivoObjectUtilsBoolOp::FrontAndBack(CQV_MivoObject*& front, CQV_MivoObject*& back) const
{
    CQV_MivoObject* a = m_Leaves[0];
    CQV_MivoObject* b = m_Leaves[1];
    if (b->m_OrderNumber > a->m_OrderNumber) {
        front = b;
        back = a;
    } else {
        front = a;
        back = b;
    }
}

// Tries a union of the operand's members first, then a merge, and falls back to the operand
// itself. An operand without children and with at most one sub-path needs neither and is returned
// as it is. The flag is set only for a newly made shape, so a caller that honours it never deletes
// a document object.
CQV_MivoObject* CQV_MivoObjectUtilsBoolOp::PrepareOperand(CQV_MivoObject* operand, bool mergeOnly, bool& temporary)
{
    temporary = false;
    if (!operand || (operand->CountSubPaths(true) <= 1 && operand->m_Children.empty()))
        return operand;
    if (!mergeOnly) {
        if (CQV_MivoObjectShape* united = UnionMembers(operand)) {
            temporary = true;
            return united;
        }
    }
    CQV_MivoObjectUtilsMerge merge;
    merge.AddObject(operand, 0);
    if (CQV_MivoObjectShape* merged = merge.Merge(0)) {
        temporary = true;
        return merged;
    }
    return operand;
}

// Uses a collector of its own, so the lists of a running operation are not disturbed. It adds with
// flags 0, which means hidden and locked members are included. Returns null when there are no
// outlines.
CQV_MivoObjectShape* CQV_MivoObjectUtilsBoolOp::UnionMembers(CQV_MivoObject* object)
{
    CQV_MivoObjectUtilsBoolOp collector;
    collector.AddObject(object, 0);
    std::vector<CQV_MivoObject*> objs;
    collector.CollectObjectsWithPaths(objs);
    if (objs.empty())
        return nullptr;
    return QV_ClipperUnionAll(objs, false);
}

CQV_MivoObjectShape* CQV_MivoObjectUtilsBoolOp::Union(unsigned flags, double)
{
    std::vector<CQV_MivoObject*> objs;
    CollectObjectsWithPaths(objs);
    if (objs.empty()) {
        m_nResultState = 2;
        return nullptr;
    }
    // The attributes come from the path object with the lowest order number, while the place in
    // the tree comes from the first added object. For order numbers 5, 2 and 9 the second object
    // is the source; a tie keeps the earlier one.
    CQV_MivoObject* source = objs.front();
    for (CQV_MivoObject* o : objs)
        if (o->m_OrderNumber < source->m_OrderNumber)
            source = o;
    m_pReference = m_Objects.front();
    CQV_MivoObjectShape* result = QV_ClipperUnionAll(objs, false);
    if (!result)
        return nullptr;
    if (result->GetSubPathCount() == 0) {
        // Only zero-area outlines: an empty shape must not take the sources' place.
        delete result;
        m_nResultState = 2;
        return nullptr;
    }
    // Attributes and name must be read before ReplaceSources, which deletes the objects they come
    // from.
    mivo_ops::CopyAttributes(source, result, 0x103);
    if (flags & kKeepName)
        result->SetName(m_Objects.front()->m_Name);
    else
        result->SetName("<Union>");
    if (flags & kRefit)
        Refit(result);
    if (flags & kReplace)
        ReplaceSources(result);
    return result;
}

CQV_MivoObject* CQV_MivoObjectUtilsBoolOp::Intersection(unsigned flags, double)
{
    return ClipOneByOther(flags, true, kQvClipIntersection, (flags & kGroupContainer) != 0, "<Intersection>");
}

// Keeps the area covered by exactly one of the two leaves: two 10 by 10 squares that overlap in a
// 5 by 10 strip leave two pieces of 50 each. An empty result returns null and the sources stay.
CQV_MivoObjectShape* CQV_MivoObjectUtilsBoolOp::Exclude(unsigned flags, double)
{
    if (m_Leaves.size() != 2) {
        m_nResultState = 3;
        return nullptr;
    }
    CQV_MivoObject *front = nullptr, *back = nullptr;
    FrontAndBack(front, back);
    m_pReference = front;
    Operand a, b;
    a.object = PrepareOperand(front, true, a.temporary);
    b.object = PrepareOperand(back, true, b.temporary);
    CQV_MivoObjectShape* r = QV_ClipperBoolean(a.object, b.object, kQvClipXor, false);
    if (!r)
        return nullptr;
    if (r->GetSubPathCount() == 0) {
        delete r;
        return nullptr;
    }
    if (flags & kRefit)
        Refit(r);
    // Has to come before ReplaceSources, since a.object may be the front leaf itself and not a
    // temporary shape.
    mivo_ops::CopyAttributes(a.object, r, 0x103);
    r->SetName("<Exclude>");
    if (flags & kReplace)
        ReplaceSources(r);
    return r;
}

CQV_MivoObject* CQV_MivoObjectUtilsBoolOp::SubtractBackFromFront(unsigned flags, double)
{
    // The target is the front leaf here, so it goes in as operand A and the cutter as B.
    return ClipOneByOther(flags, false, kQvClipAMinusB, false, "<F-B>");
}

CQV_MivoObject* CQV_MivoObjectUtilsBoolOp::SubtractFrontFromBack(unsigned flags, double)
{
    // The front leaf cuts and is operand A, so the target behind it is B and the order is B minus
    // A.
    const int operation = (flags & kLines) ? kQvClipLinesBMinusA : kQvClipBMinusA;
    return ClipOneByOther(flags, true, operation, (flags & kGroupContainer) != 0, "<B-F>");
}

// Clips each path object of the target on its own, so a target with three of them gives a
// container with three shapes, each with the attributes of its source. The sources are touched
// only at the very end, which lets each earlier return leave the document unchanged.
CQV_MivoObject* CQV_MivoObjectUtilsBoolOp::ClipOneByOther(unsigned flags, bool frontCuts, int operation, bool group,
                                                          const char* name)
{
    if (m_Leaves.size() != 2) {
        m_nResultState = 3;
        return nullptr;
    }
    CQV_MivoObject *front = nullptr, *back = nullptr;
    FrontAndBack(front, back);
    CQV_MivoObject* cut = frontCuts ? front : back;
    CQV_MivoObject* target = frontCuts ? back : front;
    m_pReference = target;
    Operand cutter;
    cutter.object = PrepareOperand(cut, false, cutter.temporary);
    std::vector<CQV_MivoObject*> objs;
    CollectObjectsWithPathsFrom(target, objs);
    if (objs.empty())
        return nullptr;
    CQV_MivoObject* container = group ? mivo_ops::NewGroup() : mivo_ops::NewFolder();
    container->SetName(name);
    // Stays false while every result has no points. Only an intersection gives up in that case; a
    // subtraction goes on with its container.
    bool anyArea = false;
    for (CQV_MivoObject* obj : objs) {
        // The front operand always goes first.
        CQV_MivoObjectShape* r = frontCuts ? QV_ClipperBoolean(cutter.object, obj, operation, false)
                                           : QV_ClipperBoolean(obj, cutter.object, operation, false);
        if (!r) {
            // The front end refused an operand (a coordinate that is not a number, or
            // the clipper failed): the whole operation fails and nothing changes.
            Discard(container);
            return nullptr;
        }
        if (flags & kRefit)
            Refit(r);
        mivo_ops::CopyAttributes(obj, r, 0x103);
        // From here the container owns the shape, so discarding the container frees it too.
        container->AddChild(r);
        anyArea = anyArea || r->m_PathList.GetPointCount() > 0;
    }
    // Shapes that do not meet have no intersection: keep them rather than replacing
    // them with nothing.
    if (!anyArea && operation == kQvClipIntersection) {
        Discard(container);
        return nullptr;
    }
    if (flags & kReplace)
        ReplaceSources(container);
    return container;
}

CQV_MivoObject* CQV_MivoObjectUtilsBoolOp::SubtractFromEach(unsigned flags)
{
    // The false leaves refitting to EachTarget, which does it only for targets with curves.
    return EachTarget(flags, (flags & kLines) ? kQvClipLinesBMinusA : kQvClipBMinusA, false);
}

CQV_MivoObject* CQV_MivoObjectUtilsBoolOp::IntersectEach(unsigned flags)
{
    // The true hands the refit to the clipper front end through its options.
    return EachTarget(flags, kQvClipIntersection, true);
}

// Without kReplace the targets stay and the results are returned in a new folder. With it each
// target is exchanged in the tree as soon as its pieces are ready.
CQV_MivoObject* CQV_MivoObjectUtilsBoolOp::EachTarget(unsigned flags, int operation, bool frontEndRefit)
{
    if (m_Leaves.size() < 2) {
        m_nResultState = 3;
        return nullptr;
    }
    CQV_MivoObject *front = nullptr, *back = nullptr;
    FrontAndBack(front, back);
    m_pReference = back;
    Operand cutter;
    cutter.object = PrepareOperand(front, false, cutter.temporary);
    CQV_MivoObject* result = (flags & kReplace) ? nullptr : mivo_ops::NewFolder();
    QV_CLIPPER_OPTIONS options;
    options.bRefit = (frontEndRefit && (flags & kRefit)) ? 1 : 0;
    options.bKeepFirst = 1;
    options.bReuseFirst = 1;  // the cutter is converted once for all targets
    // Replacing deletes each target: a target listed twice or inside another target is
    // reached once, and neither the cutter nor an object that holds it is a target.
    std::vector<CQV_MivoObject*> targets;
    for (size_t i = 1; i < m_Leaves.size(); ++i)
        if (!Related(m_Leaves[i], front))
            targets.push_back(m_Leaves[i]);
    // Targets erased to nothing leave the tree together at the end: one at a time, each
    // removal searched and shifted the whole child list.
    std::vector<CQV_MivoObject*> emptied;
    for (CQV_MivoObject* target : OutermostObjects(targets)) {
        m_pReference = target;
        std::vector<CQV_MivoObject*> objs;
        CollectObjectsWithPathsFrom(target, objs);
        if (objs.empty())
            continue;
        // A folder is made only for a target with several path objects; a single one is replaced
        // directly by its shape. If one of three path objects is erased completely, the folder
        // ends up with the other two results.
        CQV_MivoObject* sub = nullptr;
        if (objs.size() > 1) {
            sub = mivo_ops::NewFolder();
            sub->SetName(target->m_Name);
        }
        CQV_MivoObjectShape* last = nullptr;
        bool failed = false;
        // Holds results that no folder owns, so that a later failure can delete them.
        std::vector<CQV_MivoObjectShape*> kept;
        for (CQV_MivoObject* obj : objs) {
            CQV_MivoObjectShape* r = QV_ClipperBooleanObjects(cutter.object, obj, operation, options);
            if (!r) {
                failed = true;
                break;
            }
            if (r->GetSubPathCount() > 0) {
                mivo_ops::CopyAttributes(obj, r, 0x113);
                if (sub)
                    sub->AddChild(r);
                else
                    kept.push_back(r);
                last = r;
            } else {
                delete r;
            }
        }
        if (failed) {
            // A refused operand leaves this target as it was.
            delete sub;
            for (CQV_MivoObjectShape* r : kept)
                delete r;
            continue;
        }
        // Pieces of a target without curves keep the nodes the subtraction gave them:
        // a refit turned their straight sides into curves, and cost most of the erase.
        if ((flags & kRefit) && !frontEndRefit && mivo_ops::HasCurves(target))
            Refit(sub ? static_cast<CQV_MivoObject*>(sub) : last);
        if (flags & kReplace) {
            // A folder that received no piece counts as no replacement, and its target joins the
            // emptied ones.
            CQV_MivoObject* replacement = sub ? (sub->m_Children.empty() ? nullptr : sub) : last;
            if (sub && !replacement)
                delete sub;
            if (!replacement)
                emptied.push_back(target);
            else if (!ReplaceObject(target, replacement))
                delete replacement;
        } else {
            // Exactly one branch takes over the pieces; a target erased to nothing adds nothing to
            // the result.
            if (sub && !sub->m_Children.empty())
                result->AddChild(sub);
            else if (sub)
                delete sub;
            else if (last)
                result->AddChild(last);
        }
    }
    mivo_ops::DeleteDetachedAll(emptied);
    return result;
}
