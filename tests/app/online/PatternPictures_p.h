#pragma once
// The pictures the pattern-import tests turn into packages: two PNGs and a CMYK JPEG
// that carries a CMYK profile from a Debian package.

#include <string>

#include "tests/support/RunCommand.h"
#include "tests/support/TestTempDir.h"

namespace mivora_test {

// Writes "Checks.png" (120x80), "Fade.png" (90x60) and "Ink.jpg" (64x48, CMYK with a
// profile) into the folder; false when ImageMagick failed.
inline bool MakePatternPictures(const TempDir& dir)
{
    const std::string commands[] = {
        "convert -size 120x80 pattern:checkerboard '" + dir.File("Checks.png") + "'",
        "convert -size 90x60 gradient:red-blue '" + dir.File("Fade.png") + "'",
        "convert -size 64x48 plasma:fractal -colorspace CMYK -profile "
        "/usr/share/color/icc/ghostscript/default_cmyk.icc -quality 92 '" +
            dir.File("Ink.jpg") + "'",
    };
    for (const std::string& command : commands) {
        int status = -1;
        RunCommand(command, &status);
        if (status != 0)
            return false;
    }
    return true;
}

} // namespace mivora_test
