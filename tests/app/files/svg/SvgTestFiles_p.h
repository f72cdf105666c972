#pragma once
// SVG texts that tests of the reader and of the running program both need.

#include <string>

namespace mivora_svg_test {

// A rectangle inside `levels` nested groups: deeper than the reader goes.
inline std::string DeeplyNestedSvg(int levels)
{
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
    for (int i = 0; i < levels; ++i)
        svg += "<g>";
    svg += "<rect width=\"10\" height=\"10\"/>";
    for (int i = 0; i < levels; ++i)
        svg += "</g>";
    return svg + "</svg>";
}

} // namespace mivora_svg_test
