/*
 * Copies an outline into two new shapes, cutting each sub-path at its selected anchors.
 * Mivo_SplitPathAtNodes feeds the sub-paths one by one to SplitWalkSubPath, which writes the part
 * between the cuts straight into the second shape and gathers head and tail as pending nodes for
 * the first. SplitWritePending then turns those nodes back into lines and curves. The result is
 * handed over only when both shapes have enough anchors.
 */
#include "app/ui/Mivo_SplitPathAtNodes.h"

#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPathList.h"

namespace {

using SplitNodeList = std::vector<const CQV_MivoPoint*>;

// Writes pending nodes into a shape as one sub-path: leading control points are
// skipped, and a control point without its two followers ends the writing.
void SplitWritePending(CQV_MivoPathList& list, const SplitNodeList& nodes)
{
    size_t i = 0;
    while (i < nodes.size() && nodes[i]->IsControlPoint())
        ++i;
    // A single node makes no line, so nothing is written, as when the first node of a sub-path is
    // the selected one.
    if (nodes.size() - i < 2)
        return;
    list.MoveTo(2, nodes[i]->x, nodes[i]->y);
    for (++i; i < nodes.size(); ++i) {
        const CQV_MivoPoint* n = nodes[i];
        if (!n->IsControlPoint()) {
            list.LineTo(n->x, n->y);
            continue;
        }
        if (i + 2 >= nodes.size())
            return;
        // For the nodes A, c1, c2, B the curve is written at i = 1; adding 2 here and 1 in the
        // loop moves past B, which the curve has already reached.
        list.CurveTo(n->x, n->y, nodes[i + 1]->x, nodes[i + 1]->y, nodes[i + 2]->x, nodes[i + 2]->y);
        i += 2;
    }
}

int64_t SplitAnchorCount(const CQV_MivoPathList& list)
{
    int64_t n = 0;
    for (const CQV_MivoSubPath* sp : list.SubPaths())
        n += sp->GetAnchorCount();
    return n;
}

enum class SplitPhase { kHead, kMiddle, kTail };

// One sub-path walked in its three phases; 0 or a failure code.
int SplitWalkSubPath(const CQV_MivoSubPath& subPath, CQV_MivoPathList& first, CQV_MivoPathList& second)
{
    const std::vector<CQV_MivoPoint*>& pts = subPath.m_Points;
    const size_t count = pts.size();
    SplitNodeList pending;
    SplitPhase phase = SplitPhase::kHead;
    // With anchors A B C D E and B and D selected, the first shape gets A-B and D-E as two
    // sub-paths and the second gets B-C-D. With only B selected, the second shape runs from B to
    // the end.
    for (size_t i = 0; i < count; ++i) {
        const CQV_MivoPoint* n = pts[i];
        switch (phase) {
        case SplitPhase::kHead:
            pending.push_back(n);
            // Selection counts on anchors only; a selected control point cuts nothing.
            if (!n->IsControlPoint() && n->selected) {
                SplitWritePending(first, pending);
                pending.clear();
                second.MoveTo(2, n->x, n->y);
                phase = SplitPhase::kMiddle;
            }
            break;
        case SplitPhase::kMiddle: {
            const CQV_MivoPoint* reached = n;
            if (n->IsControlPoint()) {
                if (i + 2 >= count)
                    return kMivoSplitBadCurve;
                reached = pts[i + 2];
                second.CurveTo(n->x, n->y, pts[i + 1]->x, pts[i + 1]->y, reached->x, reached->y);
                i += 2;
            } else {
                second.LineTo(n->x, n->y);
            }
            if (reached->selected) {
                // The second cut belongs to both shapes: it ends the middle and starts the tail.
                pending.push_back(reached);
                phase = SplitPhase::kTail;
            }
            break;
        }
        case SplitPhase::kTail: {
            size_t last = i;
            if (n->IsControlPoint()) {
                if (i + 2 >= count)
                    return kMivoSplitBadCurve;
                last = i + 2;
            }
            const CQV_MivoPoint* end = pts[last];
            if (!end->selected) {
                // Both control points go in together with their end anchor, because
                // SplitWritePending needs all three in a row.
                for (size_t k = i; k <= last; ++k)
                    pending.push_back(pts[k]);
            } else {
                // A selected node may only repeat the one before it, at the same spot.
                const CQV_MivoPoint* before = pts[i - 1];
                if (!(before->selected && before->x == end->x && before->y == end->y))
                    return kMivoSplitTooManySelected;
            }
            i = last;
            break;
        }
        }
    }
    // If no anchor was selected, pending still holds the whole sub-path, which goes to the first
    // shape uncut.
    if (pending.size() > 1)
        SplitWritePending(first, pending);
    return kMivoSplitOk;
}

} // namespace

int Mivo_SplitPathAtNodes(QV_MIVO_SPLIT_RESULT* pResult, CQV_MivoObject* pObject)
{
    if (!pResult)
        return kMivoSplitNoObject;
    // Cleared before any other check, so a failure never leaves old pointers for the caller to
    // use.
    pResult->pFirst = nullptr;
    pResult->pSecond = nullptr;
    if (!pObject)
        return kMivoSplitNoObject;
    CQV_MivoPathList* source = pObject->GetPathList(0xffff);
    auto* first = new CQV_MivoObjectShape();
    auto* second = new CQV_MivoObjectShape();
    first->m_PathList.BeginPath();
    second->m_PathList.BeginPath();
    int result = kMivoSplitOk;
    if (source) {
        for (const CQV_MivoSubPath* sp : source->SubPaths()) {
            if (sp->GetPointCount() < 2)
                continue;
            result = SplitWalkSubPath(*sp, first->m_PathList, second->m_PathList);
            if (result != kMivoSplitOk)
                break;
        }
    }
    first->m_PathList.EndPath(0);
    second->m_PathList.EndPath(0);
    // Anchors are counted over all sub-paths together, so an uncut sub-path adds to the first
    // shape's count. With nothing selected anywhere the second shape stays empty and the split
    // fails here.
    if (result == kMivoSplitOk &&
        (SplitAnchorCount(second->m_PathList) < 2 || SplitAnchorCount(first->m_PathList) < 2))
        result = kMivoSplitTooFewAnchors;
    if (result != kMivoSplitOk) {
        delete first;
        delete second;
        return result;
    }
    CQV_String firstName(pObject->m_Name);
    firstName.Append(" (Split 1)");
    first->SetName(firstName);
    CQV_String secondName(pObject->m_Name);
    secondName.Append(" (Split 2)");
    second->SetName(secondName);
    for (CQV_MivoObjectShape* piece : {first, second}) {
        pObject->CopyAttributesTo(piece, 3);
        piece->MergeIds(pObject);
        piece->RecomputeBounds();
    }
    pResult->pFirst = first;
    pResult->pSecond = second;
    return kMivoSplitOk;
}
