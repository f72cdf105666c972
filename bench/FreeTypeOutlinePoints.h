#pragma once
// FreeType's own outline walk into a list of points: the bare side of the benchmarks
// that build glyphs, which is what a glyph needs of the font.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <vector>

struct OutlinePoints {
    std::vector<FT_Vector> points;
    int contours = 0;  // what a benchmark compares with the sub-paths it built
};

inline int OutlinePointsAdd(const FT_Vector* p, void* user)
{
    static_cast<OutlinePoints*>(user)->points.push_back(*p);
    return 0;
}
inline int OutlinePointsMove(const FT_Vector* p, void* user)
{
    ++static_cast<OutlinePoints*>(user)->contours;
    return OutlinePointsAdd(p, user);
}
inline int OutlinePointsConic(const FT_Vector* c, const FT_Vector* p, void* user)
{
    OutlinePointsAdd(c, user);
    return OutlinePointsAdd(p, user);
}
inline int OutlinePointsCubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* p, void* user)
{
    OutlinePointsAdd(c1, user);
    OutlinePointsAdd(c2, user);
    return OutlinePointsAdd(p, user);
}

inline FT_Outline_Funcs OutlinePointsFuncs()
{
    FT_Outline_Funcs funcs{};
    funcs.move_to = OutlinePointsMove;
    funcs.line_to = OutlinePointsAdd;
    funcs.conic_to = OutlinePointsConic;
    funcs.cubic_to = OutlinePointsCubic;
    return funcs;
}
