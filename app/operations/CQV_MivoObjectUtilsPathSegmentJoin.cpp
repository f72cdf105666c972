/*
 * Joins open sub-paths end to end by copying the nodes of one onto the other and removing the
 * first from its owner. Join expands the added objects into leaves and repeats JoinPass until a
 * pass joins nothing; both share the leaves vector, where a deleted leaf becomes null and must be
 * skipped. Joining needs at least two live leaves, though within a pass two sub-paths of the same
 * leaf can be joined as well.
 */
#include "app/operations/CQV_MivoObjectUtilsPathSegmentJoin.h"

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/operations/CQV_MivoObjectUtils_p.h"

namespace {

// Ends meet inside a square window of 0.8 unit (strict on both axes).
bool Meet(const CQV_MivoPoint* a, const CQV_MivoPoint* b)
{
    // Ends at (10, 5) and (10.7, 5.7) meet; a difference of 0.8 on either axis is already too
    // much.
    return std::fabs(a->x - b->x) < 0.8 && std::fabs(a->y - b->y) < 0.8;
}

// The longer path gets nodes of its own, so it shares none with the sub-path that is removed after
// the join.
CQV_MivoPoint* CopyNode(const CQV_MivoPoint* p)
{
    return new CQV_MivoPoint(p->kind, p->nodeType, p->x, p->y);
}

// Puts node before the first node of sp.
void InsertFirst(CQV_MivoSubPath* sp, CQV_MivoPoint* node)
{
    node->owner = sp;
    node->prev = nullptr;
    node->next = sp->m_Points.empty() ? nullptr : sp->m_Points.front();
    if (node->next)
        node->next->prev = node;
    sp->m_Points.insert(sp->m_Points.begin(), node);
}

struct OpenPath {
    CQV_MivoSubPath* path;
    CQV_MivoObject* owner;  // null once absorbed
};

}  // namespace

int CQV_MivoObjectUtilsPathSegmentJoin::Join()
{
    std::vector<CQV_MivoObject*> leaves;
    ExpandLeaves(leaves, 0);
    // This ends because each join takes one sub-path out of the leaves.
    while (JoinPass(leaves) > 0) {
    }
    for (CQV_MivoObject*& leaf : leaves) {
        if (!leaf)
            continue;
        const CQV_MivoPathList& list = leaf->m_PathList;
        // A leaf whose only sub-path has at most one point draws no line and is deleted, whether
        // or not anything was joined.
        if (list.GetSubPathCount() == 1 && list.GetSubPath(0)->GetPointCount() <= 1) {
            mivo_ops::DeleteDetached(leaf);
            leaf = nullptr;
        }
    }
    return 0;
}

int64_t CQV_MivoObjectUtilsPathSegmentJoin::JoinPass(std::vector<CQV_MivoObject*>& leaves)
{
    int64_t live = 0;
    for (CQV_MivoObject* leaf : leaves)
        live += leaf ? 1 : 0;
    if (live < 2)
        return 0;
    std::vector<OpenPath> open;
    for (CQV_MivoObject* leaf : leaves) {
        if (!leaf)
            continue;
        // Two points are the minimum, so the first and last point read below exist and differ as
        // nodes.
        for (CQV_MivoSubPath* sp : leaf->m_PathList.SubPaths())
            if (!sp->m_Closed && sp->GetPointCount() >= 2)
                open.push_back({sp, leaf});
    }
    std::vector<size_t> candidates(open.size());
    for (size_t i = 0; i < open.size(); ++i)
        candidates[i] = i;
    std::vector<CQV_MivoObject*> emptied;
    int64_t joins = 0;

    for (size_t ai = 0; ai < open.size(); ++ai) {
        if (!open[ai].owner)
            continue;
        CQV_MivoSubPath* a = open[ai].path;
        for (size_t ci = 0; ci < candidates.size();) {
            const size_t bi = candidates[ci];
            if (bi == ai || !open[bi].owner) {
                ++ci;
                continue;
            }
            CQV_MivoSubPath* b = open[bi].path;
            const std::vector<CQV_MivoPoint*>& bp = b->m_Points;
            const CQV_MivoPoint* as = a->GetFirstPoint();
            const CQV_MivoPoint* ae = a->GetLastPoint();
            const CQV_MivoPoint* bs = b->GetFirstPoint();
            const CQV_MivoPoint* be = b->GetLastPoint();
            const size_t n = bp.size();
            // The node of b at the joint is left out in each case, and a's own end stands for
            // both. With a = P0 P1 and b = Q0 Q1 Q2, the four cases give P0 P1 Q1 Q2, then Q0 Q1
            // P0 P1, then P0 P1 Q1 Q0, then Q2 Q1 P0 P1.
            if (Meet(ae, bs)) {
                for (size_t k = 1; k < n; ++k)
                    a->AppendPoint(CopyNode(bp[k]));
            } else if (Meet(as, be)) {
                for (size_t k = n - 1; k-- > 0;)
                    InsertFirst(a, CopyNode(bp[k]));
            } else if (Meet(ae, be)) {
                for (size_t k = n - 1; k-- > 0;)
                    a->AppendPoint(CopyNode(bp[k]));
                // The last node appended is the copy of b's first, so if that also meets a's start
                // the outline is complete.
                if (Meet(a->GetFirstPoint(), bs))
                    a->Close();
            } else if (Meet(as, bs)) {
                for (size_t k = 1; k < n; ++k)
                    InsertFirst(a, CopyNode(bp[k]));
            } else {
                ++ci;
                continue;
            }
            for (CQV_MivoPoint* p : a->m_Points) {
                p->savedX = p->x;
                p->savedY = p->y;
            }
            a->UpdateBoundsAndOwner();
            CQV_MivoObject* bOwner = open[bi].owner;
            bOwner->m_PathList.RemoveSubPath(b);
            if (bOwner->m_PathList.GetSubPathCount() == 0 &&
                std::find(emptied.begin(), emptied.end(), bOwner) == emptied.end())
                emptied.push_back(bOwner);
            open[bi].owner = nullptr;
            // The next candidate slides into position ci, so ci stays. Candidates passed over
            // earlier may meet the new ends; the next pass tries them again.
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(ci));
            ++joins;
            if (a->m_Closed)
                break;
        }
        open[ai].owner->OnPathsChanged();
    }
    // Deletion waits until the loops are done, because entries of open still point to these
    // leaves.
    for (CQV_MivoObject* owner : emptied) {
        std::replace(leaves.begin(), leaves.end(), owner, static_cast<CQV_MivoObject*>(nullptr));
        mivo_ops::DeleteDetached(owner);
    }
    // A pass counts as one modification, however many joins it made.
    if (joins)
        Mivo_AddModifyCount(1);
    return joins;
}

bool CQV_MivoObjectUtilsPathSegmentUnjoin::Unjoin()
{
    std::vector<CQV_MivoObject*> leaves;
    ExpandLeaves(leaves, 0);
    return true;
}
