// Overlap clustering: the listed edge cases, the chain a single merge pass leaves
// split, and every object landing in exactly one cluster.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/library/Mivo_ObjectClusters.h"

namespace {

// The fields go left, right, top, bottom, so a case reads as an x range followed by a y range.
struct Rect {
    double left, right, top, bottom;
};

// Owns the objects of one test and turns cluster contents back into input positions. Clusters
// point at these objects, so an Objects has to stay alive until its clusters are freed.
class Objects {
public:
    explicit Objects(const std::vector<Rect>& rects)
    {
        for (const Rect& r : rects) {
            auto object = std::make_unique<CQV_MivoObject>();
            // CQV_Rect takes left, top, right, bottom, so the two middle values change places
            // here.
            object->m_Bounds = CQV_Rect<double>(r.left, r.top, r.right, r.bottom);
            m_List.push_back(object.get());
            m_Owned.push_back(std::move(object));
        }
    }
    const std::vector<CQV_MivoObject*>& List() const { return m_List; }
    CQV_MivoObject* operator[](size_t i) const { return m_List[i]; }
    // The clusters as lists of input positions, in cluster and insertion order.
    std::vector<std::vector<int>> Positions(const QV_OBJECT_CLUSTERS& clusters) const
    {
        std::vector<std::vector<int>> out;
        for (const OBJECT_CLUSTER* c : clusters) {
            out.emplace_back();
            for (const CQV_MivoObject* o : c->vecObjects)
                out.back().push_back(IndexOf(o));
        }
        return out;
    }

private:
    int IndexOf(const CQV_MivoObject* o) const
    {
        for (size_t i = 0; i < m_List.size(); ++i)
            if (m_List[i] == o)
                return int(i);
        // An object that is not from the input shows up as -1 in the compared lists and fails the
        // comparison there.
        return -1;
    }
    // Holds the ownership, while m_List has the same objects in the same order as the plain
    // pointers that ClusterObjects takes.
    std::vector<std::unique_ptr<CQV_MivoObject>> m_Owned;
    std::vector<CQV_MivoObject*> m_List;
};

// Tests each pair once. With fewer than two clusters there is no pair and the answer is false.
bool AnyTwoOverlap(const QV_OBJECT_CLUSTERS& clusters)
{
    for (size_t i = 0; i < clusters.size(); ++i)
        for (size_t j = i + 1; j < clusters.size(); ++j)
            if (clusters[i]->OverlapsCluster(clusters[j]))
                return true;
    return false;
}

struct ClusterCase {
    std::string name;
    std::vector<Rect> rects;
    // Order matters in both levels: the clusters as the list holds them, and the positions as the
    // objects joined. Objects are taken from the end of the input, which is why a touching pair
    // reads {1, 0}.
    std::vector<std::vector<int>> expected;
};

TEST(ObjectClusters, EdgeCases)
{
    const std::vector<ClusterCase> cases = {
        {"empty list", {}, {}},
        {"one object", {{1, 3, 2, 5}}, {{0}}},
        {"touching along an edge", {{0, 1, 0, 1}, {1, 2, 0, 1}}, {{1, 0}}},
        {"touching at a corner", {{0, 1, 0, 1}, {1, 2, 1, 2}}, {{1, 0}}},
        {"the smallest gap", {{0, 1, 0, 1}, {1.001, 2, 0, 1}}, {{1}, {0}}},
        // C is taken first and pairs with A; B finds no cluster and makes its own.
        {"A and C overlap, B apart", {{0, 2, 0, 2}, {10, 11, 10, 11}, {1, 3, 1, 3}}, {{2, 0}, {1}}},
        // The first object meets the pair's union box only, in its empty corner.
        {"joins through the union box", {{0, 0.5, 2, 2.5}, {0, 2, 0, 1}, {1, 2, 0, 3}}, {{2, 1, 0}}},
    };
    for (const ClusterCase& c : cases) {
        SCOPED_TRACE(c.name);
        Objects objects(c.rects);
        QV_OBJECT_CLUSTERS clusters;
        ClusterObjects(clusters, objects.List());
        EXPECT_EQ(objects.Positions(clusters), c.expected);
        // The box of a cluster with one object has to equal that object's bounds exactly, so plain
        // equality is used without a tolerance.
        if (c.rects.size() == 1) {
            ASSERT_EQ(clusters.size(), 1u);
            EXPECT_EQ(clusters[0]->fLeft, c.rects[0].left);
            EXPECT_EQ(clusters[0]->fRight, c.rects[0].right);
            EXPECT_EQ(clusters[0]->fTop, c.rects[0].top);
            EXPECT_EQ(clusters[0]->fBottom, c.rects[0].bottom);
        }
        // Frees the clusters while the objects they point at still exist; objects goes only at the
        // end of the loop body.
        FreeClusters(clusters);
        EXPECT_TRUE(clusters.empty());
    }
}

// The union box of the joined objects reaches the last cluster only after its own
// turn in the pass: the first pass leaves the two touching, the merge joins them.
TEST(ObjectClusters, ChainThatOnePassLeavesSplitEndsInOne)
{
    // Taken from the end, 4 and 1 touch at (9, 7), and 0 overlaps their box. The three together
    // span x 4 to 12 and y 2 to 8, which touches object 3 at y = 8. With 3 the box reaches y = 10,
    // where object 2 begins.
    Objects objects({{4, 8, 2, 6}, {9, 12, 4, 7}, {7, 10, 10, 11}, {4, 6, 8, 10}, {7, 9, 7, 8}});
    QV_OBJECT_CLUSTERS clusters;
    ClusterObjects(clusters, objects.List());
    EXPECT_EQ(objects.Positions(clusters), (std::vector<std::vector<int>>{{4, 1, 0, 3, 2}}));
    FreeClusters(clusters);
}

TEST(ObjectClusters, SinglePassLeavesOverlapThatTheMergeRemoves)
{
    // A, B apart, C over A, D only in the corner of A and C together.
    Objects objects({{0, 2, 0, 2}, {20, 21, 20, 21}, {1, 4, 1, 4}, {3.5, 5, -1, 0.5}});
    // Builds one cluster per object, without any joining, so that the merge functions are tested
    // alone. Each call makes new clusters, because merging changes the list it is given.
    auto build = [&objects] {
        QV_OBJECT_CLUSTERS clusters;
        for (size_t i = 0; i < 4; ++i) {
            auto* c = new OBJECT_CLUSTER;
            c->AddObject(objects[i]);
            clusters.push_back(c);
        }
        return clusters;
    };
    QV_OBJECT_CLUSTERS once = build();
    MergeOverlappingClustersOnce(once);
    // A and C become one box from 0 to 4 in both directions. D starts at x = 3.5 and ends at y =
    // 0.5, so it overlaps that box although it meets neither A nor C. The expected lists also fix
    // the order the single pass leaves behind.
    EXPECT_EQ(objects.Positions(once), (std::vector<std::vector<int>>{{0, 2}, {3}, {1}}));
    EXPECT_TRUE(AnyTwoOverlap(once));
    FreeClusters(once);

    QV_OBJECT_CLUSTERS merged = build();
    MergeOverlappingClusters(merged);
    // Repeating the pass lets the joined box of A and C take in D as well; B stays alone because
    // it lies at 20 to 21.
    EXPECT_EQ(objects.Positions(merged), (std::vector<std::vector<int>>{{0, 2, 3}, {1}}));
    EXPECT_FALSE(AnyTwoOverlap(merged));
    FreeClusters(merged);
}

TEST(ObjectClusters, EveryObjectInExactlyOneClusterAndNoneOverlap)
{
    // A fixed seed repeats the same rectangles with the same standard library, so the round
    // printed on a failure can be run again.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> place(0, 40), size(1, 6);
    for (int round = 0; round < 200; ++round) {
        std::vector<Rect> rects;
        // Counts go 1 to 30 and then start over: round 29 has 30 objects, round 30 has 1 again.
        const int count = 1 + round % 30;
        for (int i = 0; i < count; ++i) {
            const double x = place(random), y = place(random);
            // The sides are 1 to 6 long, so no rectangle is empty, and whole-number corners make
            // touching edges common beside real overlaps.
            rects.push_back({x, x + size(random), y, y + size(random)});
        }
        Objects objects(rects);
        // A copy, to show afterwards that clustering leaves the caller's list with the same
        // pointers in the same order.
        const std::vector<CQV_MivoObject*> before = objects.List();
        QV_OBJECT_CLUSTERS clusters;
        ClusterObjects(clusters, objects.List());
        EXPECT_EQ(objects.List(), before);
        std::map<int, int> seen;
        for (const std::vector<int>& c : objects.Positions(clusters)) {
            EXPECT_FALSE(c.empty());
            for (int i : c)
                ++seen[i];
        }
        // A lost object gives fewer keys than count, and an object in two clusters gets a count of
        // 2 below.
        ASSERT_EQ(int(seen.size()), count) << "round " << round;
        for (const auto& [index, times] : seen)
            EXPECT_EQ(times, 1) << "object " << index << " in round " << round;
        EXPECT_FALSE(AnyTwoOverlap(clusters)) << "round " << round;
        FreeClusters(clusters);
    }
}

TEST(ObjectClusters, BoundsOverlapIsFalseForNull)
{
    Objects objects({{0, 1, 0, 1}});
    EXPECT_FALSE(Mivo_BoundsOverlap(objects[0], nullptr));
    // An object counts as overlapping itself; only the null partner makes the answer false.
    EXPECT_TRUE(Mivo_BoundsOverlap(objects[0], objects[0]));
}

} // namespace
