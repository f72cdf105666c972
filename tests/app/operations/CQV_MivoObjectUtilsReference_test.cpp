// Boolean operations and offsets of the clipper front end against two independent
// tools, on random and degenerate polygon pairs: areas computed by Shapely (GEOS) and by
// pyclipper, written to data/ops_reference.txt by make_ops_reference.py beside this file.
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/operations/CQV_MivoObjectUtilsClipper.h"
#include "tests/app/operations/OpsTestUtil.h"

using namespace opstest;

namespace {

using Ring = std::vector<CQV_Point<double>>;

// One line of reference results. The operation field holds either a boolean code or a join type,
// and the offset flag tells which.
struct Expected {
    std::string what;       // "op union", "offset round 1.5", ...
    bool hasShapely = false;
    double shapely = 0;
    double pyclipper = 0;
    int operation = 0;      // boolean code, or join type for offsets
    double distance = 0;    // offsets only
    bool offset = false;
};

// A pair of shapes, each made of one or more rings, with the results expected for them.
struct Case {
    std::string name;
    std::vector<Ring> a, b;
    std::vector<Expected> expected;
};

// Reads one record per line, led by a tag. Rings and results belong to the latest case line, so
// that line has to come before them. Lines with another tag are passed over, and a file that
// cannot be opened gives an empty list.
std::vector<Case> ReadCases()
{
    std::vector<Case> cases;
    std::ifstream in(std::string(MIVORA_TEST_DATA) + "/ops_reference.txt");
    const std::map<std::string, int> ops = {{"union", kQvClipUnion}, {"intersection", kQvClipIntersection},
                                            {"a_minus_b", kQvClipAMinusB}, {"xor", kQvClipXor}};
    const std::map<std::string, int> joins = {{"square", 0}, {"round", 1}, {"miter", 2}};
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string tag;
        s >> tag;
        if (tag == "case") {
            cases.emplace_back();
            s >> cases.back().name;
        } else if (tag == "a" || tag == "b") {
            // A ring is stored as its number of points followed by that many x and y pairs.
            size_t n = 0;
            s >> n;
            Ring ring(n);
            for (auto& p : ring)
                s >> p.x >> p.y;
            (tag == "a" ? cases.back().a : cases.back().b).push_back(ring);
        } else if (tag == "op" || tag == "offset") {
            Expected e;
            std::string name, shapely;
            s >> name;
            e.offset = tag == "offset";
            e.what = tag + " " + name;
            if (e.offset) {
                s >> e.distance;
                // An unknown name makes at() throw, so a misspelt record cannot pass as code 0.
                e.operation = joins.at(name);
                e.what += " " + std::to_string(e.distance);
            } else {
                e.operation = ops.at(name);
            }
            s >> shapely >> e.pyclipper;
            // A dash stands for no Shapely value, which is why the field is read as text before it
            // is turned into a number.
            e.hasShapely = shapely != "-";
            if (e.hasShapely)
                e.shapely = std::stod(shapely);
            cases.back().expected.push_back(e);
        }
    }
    return cases;
}

// The modulo adds the edge from the last point back to the first, so a 10 by 10 square of four
// points gives 40. An empty ring adds nothing.
double Perimeter(const std::vector<Ring>& rings)
{
    double p = 0;
    for (const Ring& r : rings)
        for (size_t i = 0; i < r.size(); ++i)
            p += std::hypot(r[(i + 1) % r.size()].x - r[i].x, r[(i + 1) % r.size()].y - r[i].y);
    return p;
}

}  // namespace

TEST(ClipperReference, AreasAgreeWithShapelyAndPyclipper)
{
    const std::vector<Case> cases = ReadCases();
    ASSERT_GE(cases.size(), 50u) << "reference data missing";
    int shapelyChecks = 0;
    for (const Case& c : cases) {
        ASSERT_EQ(c.expected.size(), 10u) << c.name;
        const double perimeter = Perimeter(c.a) + Perimeter(c.b);
        for (const Expected& e : c.expected) {
            // The shapes are built anew for each result, so no operation works on input that an
            // earlier one has changed.
            std::unique_ptr<CQV_MivoObjectShape> a = opstest::ShapeFromRings(c.a), b = opstest::ShapeFromRings(c.b);
            QV_CLIPPER_OPTIONS options;
            // Refitting would alter the clipped outline and with it the area being compared.
            options.bRefit = 0;
            std::unique_ptr<CQV_MivoObjectShape> r;
            if (e.offset) {
                options.nJoinType = e.operation;
                options.fDistance = e.distance;
                r.reset(QV_ClipperOffsetObject(a.get(), options));
            } else {
                r.reset(QV_ClipperBooleanObjects(a.get(), b.get(), e.operation, options));
            }
            // A null result counts as area 0, as for the intersection of two shapes that do not
            // meet.
            const double area = r ? NetArea(r.get()) : 0.0;
            // The same integer clipper: equal but for the last rounding.
            EXPECT_NEAR(area, e.pyclipper, 1e-4 + 1e-6 * e.pyclipper) << c.name << ": " << e.what;
            if (!e.hasShapely)
                continue;
            ++shapelyChecks;
            // Exact geometry: crossings land on the 1/100 grid, and the clipper's round
            // joins are chords within 1/400 unit of the arc.
            const double outline = perimeter + 2 * M_PI * std::fabs(e.distance);
            EXPECT_NEAR(area, e.shapely, 0.01 * outline + 1e-3 * e.shapely) << c.name << ": " << e.what;
        }
    }
    // Results without a Shapely value are skipped silently, so this makes sure that enough of them
    // were really compared.
    EXPECT_GT(shapelyChecks, 200);
}
