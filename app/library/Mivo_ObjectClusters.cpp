/*
 * Groups objects by comparing their boxes. ClusterObjects works from the back of its input: an
 * object joins the first cluster it overlaps, or starts one with at most one partner, and merge
 * passes at the end join what still overlaps. A cluster is tested by the box around its members,
 * so an object lying in a gap between them joins too. A merge moves the object pointers over and
 * deletes the emptied cluster.
 */
#include "app/library/Mivo_ObjectClusters.h"

#include <algorithm>
#include <numeric>

#include "app/document/CQV_MivoObject.h"

namespace {

struct Box {
    double left, right, top, bottom;
};

// The object must not be null; Mivo_BoundsOverlap checks its arguments before coming here.
Box ExtentsOf(const CQV_MivoObject* pObject)
{
    Box b{};
    pObject->GetExtents(&b.left, &b.right, &b.top, &b.bottom);
    return b;
}

Box BoxOf(const OBJECT_CLUSTER* pCluster)
{
    return Box{pCluster->fLeft, pCluster->fRight, pCluster->fTop, pCluster->fBottom};
}

bool BoxesOverlap(const Box& a, const Box& b)
{
    // The comparisons are strict: a box ending at 10 and one starting at 10 overlap, since 10 > 10
    // is false. Top must be the smaller value and bottom the larger.
    return !(b.left > a.right || a.left > b.right || b.top > a.bottom || a.top > b.bottom);
}

// Union-find over cluster positions: the root of a set is its smallest position, so
// each set lands in the cluster that comes first in the list.
int FindRoot(std::vector<int>& parent, int i)
{
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

// One round of joining every pair that overlaps now; false when none did.
bool MergeOverlapSets(QV_OBJECT_CLUSTERS& clusters)
{
    const int n = int(clusters.size());
    std::vector<int> parent(n);
    std::iota(parent.begin(), parent.end(), 0);
    bool joined = false;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            // Boxes stay as they were at the start of the round, because absorbing waits until the
            // pairs are tested; growth counts in the next round.
            if (!clusters[i]->OverlapsCluster(clusters[j]))
                continue;
            const int a = FindRoot(parent, i);
            const int b = FindRoot(parent, j);
            if (a != b) {
                parent[std::max(a, b)] = std::min(a, b);
                joined = true;
            }
        }
    }
    if (!joined)
        return false;
    QV_OBJECT_CLUSTERS kept;
    kept.reserve(clusters.size());
    for (int i = 0; i < n; ++i) {
        // A root is the smallest position of its set, so it was kept before its other members
        // reach this point, and clusters[root] is still alive to absorb them.
        const int root = FindRoot(parent, i);
        if (root == i) {
            kept.push_back(clusters[i]);
        } else {
            clusters[root]->Absorb(clusters[i]);
            delete clusters[i];
        }
    }
    clusters.swap(kept);
    return true;
}

} // namespace

void OBJECT_CLUSTER::AddObject(CQV_MivoObject* pObject)
{
    const Box b = ExtentsOf(pObject);
    // Without this case the zero defaults would count as bounds: an object spanning 5 to 8 would
    // give a cluster from 0 to 8.
    if (vecObjects.empty()) {
        fLeft = b.left;
        fRight = b.right;
        fTop = b.top;
        fBottom = b.bottom;
    } else {
        fLeft = std::min(fLeft, b.left);
        fTop = std::min(fTop, b.top);
        fRight = std::max(fRight, b.right);
        fBottom = std::max(fBottom, b.bottom);
    }
    vecObjects.push_back(pObject);
}

void OBJECT_CLUSTER::Absorb(OBJECT_CLUSTER* pOther)
{
    // pOther must be a different cluster: AddObject grows this list while the loop walks the
    // other.
    for (CQV_MivoObject* object : pOther->vecObjects)
        AddObject(object);
    pOther->vecObjects.clear();
}

bool OBJECT_CLUSTER::OverlapsObject(const CQV_MivoObject* pObject) const
{
    return BoxesOverlap(BoxOf(this), ExtentsOf(pObject));
}

bool OBJECT_CLUSTER::OverlapsCluster(const OBJECT_CLUSTER* pOther) const
{
    return BoxesOverlap(BoxOf(this), BoxOf(pOther));
}

bool Mivo_BoundsOverlap(const CQV_MivoObject* pA, const CQV_MivoObject* pB)
{
    if (!pA || !pB)
        return false;
    return BoxesOverlap(ExtentsOf(pA), ExtentsOf(pB));
}

OBJECT_CLUSTER* FindOverlappingCluster(const QV_OBJECT_CLUSTERS& clusters, const CQV_MivoObject* pObject)
{
    for (OBJECT_CLUSTER* cluster : clusters) {
        if (cluster->OverlapsObject(pObject))
            return cluster;
    }
    return nullptr;
}

void AddClusterMerged(QV_OBJECT_CLUSTERS& clusters, OBJECT_CLUSTER* pNew)
{
    for (OBJECT_CLUSTER* cluster : clusters) {
        if (pNew->OverlapsCluster(cluster)) {
            cluster->Absorb(pNew);
            delete pNew;
            return;
        }
    }
    clusters.push_back(pNew);
}

void MergeOverlappingClustersOnce(QV_OBJECT_CLUSTERS& clusters)
{
    if (clusters.size() < 2)
        return;
    QV_OBJECT_CLUSTERS aside;
    while (clusters.size() >= 2) {
        OBJECT_CLUSTER* last = clusters.back();
        clusters.pop_back();
        auto found = std::find_if(clusters.begin(), clusters.end(),
                                  [last](const OBJECT_CLUSTER* k) { return last->OverlapsCluster(k); });
        if (found != clusters.end()) {
            (*found)->Absorb(last);
            delete last;
        } else {
            aside.push_back(last);
        }
    }
    // Clusters set aside come back in the order they were popped: A, B, C without overlaps ends as
    // A, C, B.
    clusters.insert(clusters.end(), aside.begin(), aside.end());
}

void MergeOverlappingClusters(QV_OBJECT_CLUSTERS& clusters)
{
    MergeOverlappingClustersOnce(clusters);
    // A merged cluster's wider box can reach one tested before; join until none do.
    while (MergeOverlapSets(clusters)) {
    }
}

void ClusterObjects(QV_OBJECT_CLUSTERS& result, const std::vector<CQV_MivoObject*>& objects)
{
    std::vector<CQV_MivoObject*> work(objects);
    while (!work.empty()) {
        CQV_MivoObject* object = work.back();
        work.pop_back();
        if (OBJECT_CLUSTER* cluster = FindOverlappingCluster(result, object)) {
            cluster->AddObject(object);
            continue;
        }
        auto* cluster = new OBJECT_CLUSTER;
        cluster->AddObject(object);
        if (work.empty()) {
            result.push_back(cluster);
            continue;
        }
        // At most one partner is taken, the one nearest the back; other neighbours are handled by
        // later turns of the outer loop.
        for (auto it = work.rbegin(); it != work.rend(); ++it) {
            if (Mivo_BoundsOverlap(object, *it)) {
                cluster->AddObject(*it);
                // The expression next(it).base() is the forward iterator to the element that it
                // refers to. The erase invalidates it, hence the break.
                work.erase(std::next(it).base());
                break;
            }
        }
        // The partner may have widened the box into an existing cluster. The call can delete the
        // new cluster, so it must not be used afterwards.
        AddClusterMerged(result, cluster);
    }
    MergeOverlappingClusters(result);
}

void FreeClusters(QV_OBJECT_CLUSTERS& result)
{
    for (OBJECT_CLUSTER* cluster : result)
        delete cluster;
    result.clear();
    result.shrink_to_fit();
}
