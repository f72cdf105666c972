// Hashes of the path engine's results on the benchmark's inputs at small sizes: the rings and
// return codes of unions of circles, nested corner squares, left-aligned bars and
// copies of one square, round offsets and insets, and booleans. A speed change to the engine
// must leave every line as it was (pathengine_bench_hash.sh compares with the saved lines).
#include "app/geometry/LivarotPath.h"
#include "app/geometry/Shape.h"
#include "bench/PathEngineInputs.h"
#include "tests/app/geometry/ShapeRings.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>
using namespace pathengine_inputs;

// The result as its canonical rings (ShapeRings.h): a change that only renumbers points or
// edges leaves the line as it was, any change of geometry or orientation does not.
static void Hash(const char* name, const Shape& s, int rc) {
    const pathtest::CanonicalRings r = pathtest::RingsOf(s);
    printf("%-22s rc=%d rings=%zu edges=%d hash=%016llx\n", name, rc, r.rings.size(), r.edges,
           (unsigned long long)pathtest::RingsHash(r, rc));
}
static void Union(const char* name, const std::vector<Ring>& rings) {
    LivarotPath path; AddRings(path, rings);
    Shape raw, clean; path.Fill(&raw, 0, false, true, false);
    int rc = clean.Normalize(&raw, 1, false); Hash(name, clean, rc);
}
int main() {
    for (int n : {100, 300, 1000}) { char b[64]; snprintf(b, 64, "circles%d", n); Union(b, CircleRings(n)); }
    for (int n : {50, 200, 1000}) { char b[64]; snprintf(b, 64, "nested%d", n); Union(b, NestedCornerSquares(n)); }
    for (int n : {100, 400, 1000, 4000}) { char b[64]; snprintf(b, 64, "bars%d", n); Union(b, LeftAlignedBars(n)); }
    { std::vector<Ring> r; for (int i = 0; i < 100; i++) r.push_back({{0,0},{0,10},{10,10},{10,0}}); Union("coincident100", r); }
    for (int n : {100, 300, 1000}) {
        LivarotPath path; AddRings(path, CircleRings(n));
        Shape raw, clean; path.Fill(&raw, 0, false, true, false); clean.Normalize(&raw, 1, false);
        Shape offset, outline; offset.Offset(&clean, 1, 4.0, 90); char b[64]; snprintf(b, 64, "offsetraw%d", n); Hash(b, offset, 0);
        int rc = outline.Normalize(&offset, 2, false); snprintf(b, 64, "offset%d", n); Hash(b, outline, rc);
        Shape inset, in2; inset.Offset(&clean, 1, -3.0, 90); rc = in2.Normalize(&inset, 2, false); snprintf(b, 64, "inset%d", n); Hash(b, in2, rc);
    }
    {
        LivarotPath path; AddRings(path, CircleRings(300));
        Shape raw, a, b; path.Fill(&raw, 0, false, true, false); a.Normalize(&raw, 1, false);
        Shape moved; for (int i = 0; i < a.PointCount(); i++) moved.NewPoint(a.Point(i).x + 7.3, a.Point(i).y + 3.1);
        for (int e = 0; e < a.EdgeCount(); e++) moved.NewEdge(a.Edge(e).tail, a.Edge(e).head);
        b.Normalize(&moved, 1, false);
        for (int op : {Shape::kSymmetricDifference, Shape::kIntersection, Shape::kDifference, Shape::kUnion}) { Shape r; int rc = r.Boolean(&a, &b, op); char nm[64]; snprintf(nm, 64, "boolean%d", op); Hash(nm, r, rc); }
    }
}
