// One engine run and one bare Clipper run of the left-aligned bars union and of the round
// offset of the circle union, each in a function of its own, so that callgrind counts each
// side alone (pathengine_bench_hash.sh --callgrind toggles collection on these functions).
#include "app/geometry/LivarotPath.h"
#include "app/geometry/Shape.h"
#include "bench/PathEngineClipper.h"
#include "bench/PathEngineInputs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace pathengine_inputs;

__attribute__((noinline)) int EngineBars(LivarotPath& path)
{
    Shape raw, clean;
    path.Fill(&raw, 0, false, true, false);
    clean.Normalize(&raw, 1, false);
    return clean.EdgeCount();
}

__attribute__((noinline)) size_t ClipperBars(const ClipperLib::Paths& paths)
{
    ClipperLib::Clipper c;
    c.AddPaths(paths, ClipperLib::ptSubject, true);
    ClipperLib::Paths united;
    c.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return united.size();
}

__attribute__((noinline)) int EngineOffset(Shape& clean)
{
    Shape offset, outline;
    offset.Offset(&clean, 1, 4.0, 90);
    outline.Normalize(&offset, 2, false);
    return outline.EdgeCount();
}

__attribute__((noinline)) size_t ClipperOffsetRun(const ClipperLib::Paths& united)
{
    ClipperLib::ClipperOffset offset(2.0, 0.25 * 32);
    offset.AddPaths(united, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths out;
    offset.Execute(out, 4.0 * 32);
    return out.size();
}

int main(int argc, char** argv)
{
    const bool bars = argc > 1 && std::strcmp(argv[1], "bars") == 0;
    const int n = argc > 2 ? std::atoi(argv[2]) : 4000;
    if (bars) {
        const std::vector<Ring> rings = LeftAlignedBars(n);
        LivarotPath path;
        AddRings(path, rings);
        const ClipperLib::Paths paths = ClipperRings(rings);
        // A first round each, uncounted, as the benchmark does.
        EngineBars(path);
        ClipperBars(paths);
        std::printf("%d %zu\n", EngineBars(path), ClipperBars(paths));
        return 0;
    }
    const std::vector<Ring> rings = CircleRings(n);
    LivarotPath path;
    AddRings(path, rings);
    Shape raw, clean;
    path.Fill(&raw, 0, false, true, false);
    clean.Normalize(&raw, 1, false);
    ClipperLib::Paths united;
    ClipperLib::Clipper c;
    c.AddPaths(ClipperRings(rings), ClipperLib::ptSubject, true);
    c.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    EngineOffset(clean);
    ClipperOffsetRun(united);
    std::printf("%d %zu\n", EngineOffset(clean), ClipperOffsetRun(united));
    return 0;
}
