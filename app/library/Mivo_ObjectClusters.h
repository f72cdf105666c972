#pragma once
// Groups document objects whose bounding boxes overlap or touch, so that objects lying
// on or against one another stay together when the mat layout spreads a page out.
// Every input object ends in exactly one cluster; clusters never own objects.

#include <vector>

class CQV_MivoObject;

struct OBJECT_CLUSTER {
    std::vector<CQV_MivoObject*> vecObjects;  // in the order they were added; not owned
    double fLeft = 0.0;
    double fRight = 0.0;
    double fTop = 0.0;
    double fBottom = 0.0;

    // The first object sets the bounds, later ones widen them.
    void AddObject(CQV_MivoObject* pObject);
    // Takes the other's objects in their order and leaves its list empty.
    void Absorb(OBJECT_CLUSTER* pOther);
    bool OverlapsObject(const CQV_MivoObject* pObject) const;
    bool OverlapsCluster(const OBJECT_CLUSTER* pOther) const;
};

typedef std::vector<OBJECT_CLUSTER*> QV_OBJECT_CLUSTERS;

// Boxes overlap unless one lies wholly right of, left of, below or above the other:
// touching edges and corners count.
bool Mivo_BoundsOverlap(const CQV_MivoObject* pA, const CQV_MivoObject* pB);

// Fills the (empty) result from the objects; the object list is not changed.
void ClusterObjects(QV_OBJECT_CLUSTERS& result, const std::vector<CQV_MivoObject*>& objects);
// The first cluster in list order that the object overlaps, or null.
OBJECT_CLUSTER* FindOverlappingCluster(const QV_OBJECT_CLUSTERS& clusters, const CQV_MivoObject* pObject);
// The first overlapping cluster absorbs the new one (which is deleted), else it is appended.
void AddClusterMerged(QV_OBJECT_CLUSTERS& clusters, OBJECT_CLUSTER* pNew);
// One pass from the back: a cluster that overlaps an earlier one goes into it.
// Clusters set aside are not tested again, so overlaps can remain.
void MergeOverlappingClustersOnce(QV_OBJECT_CLUSTERS& clusters);
// The pass above, then merges until no two clusters overlap: each set of clusters
// joined by overlaps goes into its first member, the others keep their order.
void MergeOverlappingClusters(QV_OBJECT_CLUSTERS& clusters);
void FreeClusters(QV_OBJECT_CLUSTERS& result);
