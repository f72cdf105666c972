#pragma once
// An EPS file as Ghostscript reads it: the bounding box it declares beside the one
// Ghostscript's bbox device finds, and Ghostscript's drawing of it beside ours of the
// same page (gs, installed by scripts/install-deps.sh).

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/CommandOutput.h"
#include "tests/toolkit/graphics/GfxTestUtil.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"

namespace mivora_test {

// "%%BoundingBox: x0 y0 x1 y1" from text; false without one.
inline bool EpsBoundingBox(const std::string& text, double* box)
{
    const size_t at = text.find("%%BoundingBox:");
    return at != std::string::npos &&
           std::sscanf(text.c_str() + at, "%%%%BoundingBox: %lf %lf %lf %lf", &box[0], &box[1], &box[2], &box[3]) == 4;
}

struct EpsReading {
    bool ok = false;
    std::string said;                  // what gs printed when it failed
    bool epsHeader = false;            // starts "%!PS-Adobe-3.0 EPSF-3.0"
    double declared[4] = {0, 0, 0, 0}; // %%BoundingBox of the file
    double found[4] = {0, 0, 0, 0};    // of gs -sDEVICE=bbox
    double differing = 1.0;            // share of clearly different pixels
    std::array<long, 4> ourInk{}, theirInk{};
};

// Reads the file at eps with Ghostscript, drawing it at dpi on a page of ours's size.
inline EpsReading ReadEpsWithGhostscript(const std::string& eps, const CQV_Image& ours, double dpi,
                                         const std::string& png)
{
    EpsReading r;
    std::ifstream in(eps, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    r.epsHeader = text.rfind("%!PS-Adobe-3.0 EPSF-3.0", 0) == 0;
    if (!EpsBoundingBox(text, r.declared))
        return r;
    const std::string gs = "gs -q -dSAFER -dNOPAUSE -dBATCH ";
    if (RunAndRead(gs + "-sDEVICE=bbox '" + eps + "' 2>&1", r.said) != 0 || !EpsBoundingBox(r.said, r.found))
        return r;
    char size[64];
    std::snprintf(size, sizeof size, "-r%g -g%ldx%ld ", dpi, long(ours.GetWidth()), long(ours.GetHeight()));
    if (RunAndRead(gs + size + "-dGraphicsAlphaBits=4 -sDEVICE=png16m -o '" + png + "' '" + eps + "' 2>&1", r.said) != 0)
        return r;
    CQV_ImagePng theirs;
    if (!theirs.LoadFromFile(png.c_str()) || theirs.GetWidth() != ours.GetWidth() ||
        theirs.GetHeight() != ours.GetHeight())
        return r;
    r.differing = QV_TestShareOfDifferentPixels(ours, theirs, 64);
    r.ourInk = QV_TestInkBox(ours);
    r.theirInk = QV_TestInkBox(theirs);
    r.ok = true;
    return r;
}

}  // namespace mivora_test
