// Random command streams through the whole engine: nothing may crash, hang or produce
// non-finite coordinates, whatever the input.
#include "app/geometry/LivarotPath.h"
#include "app/geometry/Shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

// A shape with no points passes, so an empty result counts as finite.
bool FiniteShape(const Shape& s)
{
    for (int i = 0; i < s.PointCount(); i++) {
        if (!std::isfinite(s.Point(i).x) || !std::isfinite(s.Point(i).y)) {
            return false;
        }
    }
    return true;
}

TEST(PathEngineFuzz, RandomCommandStreams)
{
    // The seed is fixed, so with one build the same streams come out on each run, and the round
    // number printed by a failure is enough to find its stream again.
    std::mt19937 rng(31337);
    std::uniform_real_distribution<double> coord(-50, 50);
    // Rounding to quarter units makes points and edges coincide often: a draw of 12.37 becomes
    // 49.48, then 49, then 12.25. About one value in 40 is NaN and one in 40 is infinite.
    auto value = [&]() {
        switch (rng() % 40) {
        case 0: return std::numeric_limits<double>::quiet_NaN();
        case 1: return std::numeric_limits<double>::infinity();
        case 2: return 0.0;
        case 3: return 4e3;
        default: return std::round(coord(rng) * 4) / 4;  // many coincidences
        }
    };
    for (int round = 0; round < 100; round++) {
        LivarotPath p;
        const int commands = 1 + static_cast<int>(rng() % 25);
        for (int c = 0; c < commands; c++) {
            switch (rng() % 11) {
            case 0: p.MoveTo(value(), value()); break;
            case 1:
            case 2: p.LineTo(value(), value()); break;
            case 3: p.CubicTo(value(), value(), value(), value(), value(), value()); break;
            case 4: p.EllipticArcTo(value(), value(), std::fabs(value()), std::fabs(value()), value(), rng() % 2, rng() % 2); break;
            case 5: p.QuadRunTo(value(), value()); break;
            case 6: p.AddQuadControl(value(), value()); break;
            case 7: p.BeginQuadRun(); break;
            case 8: p.EndQuadRun(value(), value()); break;
            case 9: p.KeepPoint(); break;
            default: p.Close(); break;
            }
        }
        // This judges what the path recorded, not what was drawn, so a bad value that left no
        // trace in the records still counts as finite input. Magnitudes above 1e9 are treated like
        // non-finite ones.
        const bool finiteInput = [&]() {
            for (int i = 0; i < p.RecordCount(); i++) {
                const PathDescrRecord& r = p.Record(i);
                for (double v : {r.x, r.y, r.d0x, r.d0y, r.d1x, r.d1y, r.rx, r.ry, r.angle}) {
                    if (!std::isfinite(v) || std::fabs(v) > 1e9) {
                        return false;
                    }
                }
            }
            return true;
        }();
        switch (round % 3) {
        case 0: p.Flatten(0.5); break;
        case 1: p.FlattenPlain(0.5); break;
        default: p.FlattenStepped(0.5); break;
        }
        Shape raw, clean, offset, outline;
        p.Fill(&raw, 0, false, true, false);
        const int code = clean.Normalize(&raw, static_cast<int>(rng() % 3), false);
        // Code 5 is tolerated only when the records held a non-finite or huge value; the next
        // check demands 0 for the rest.
        ASSERT_TRUE(code == 0 || code == 5) << round;
        if (finiteInput) {
            EXPECT_EQ(code, 0) << round;
        }
        EXPECT_TRUE(FiniteShape(clean)) << round;
        // The later stages need a normalized shape with edges, so a round that ended with code 5
        // or an almost empty shape stops here.
        if (code == 0 && clean.EdgeCount() >= 2) {
            ASSERT_EQ(offset.Offset(&clean, static_cast<int>(rng() % 3), (rng() % 2 ? 2.0 : -2.0), 90), 0);
            EXPECT_EQ(outline.Normalize(&offset, 2, false), 0) << round;
            EXPECT_TRUE(FiniteShape(outline)) << round;
            LivarotPath back;
            LivarotPath* sources[] = {&p};
            // The count passed must match the length of the sources array, here one path.
            clean.ToPathWithSources(&back, 1, sources);
            back.FlattenStepped(0.2);
            back.FitCurves(0.2);
            LivarotPath out;
            back.BuildOutline(&out, 1, static_cast<int>(rng() % 3), static_cast<int>(rng() % 4), 4);
            out.FlattenPlain(0.5);
            for (int i = 0; i < out.PointCount(); i++) {
                EXPECT_TRUE(std::isfinite(out.Point(i).x) && std::isfinite(out.Point(i).y)) << round;
            }
        }
    }
}

}  // namespace
