/*
 * Fills the region's four lengths through the parser's QV_SvgGetAttribute; an attribute that is
 * absent takes its default, and the result is QV_SVG_OK either way.
 */
#include "app/files/svg/CQV_SvgFilterRegion.h"

#include "app/files/svg/CQV_SvgParser.h"

namespace svgtk {

int CQV_SvgFilterRegion::ReadAttributes(const char** ppAttributes)
{
    using qvsvgparser::QV_SvgGetAttribute;
    QV_SvgGetAttribute(ppAttributes, "x", &x, "-10%");
    QV_SvgGetAttribute(ppAttributes, "y", &y, "-10%");
    QV_SvgGetAttribute(ppAttributes, "width", &width, "120%");
    QV_SvgGetAttribute(ppAttributes, "height", &height, "120%");
    return qvsvgparser::QV_SVG_OK;
}

} // namespace svgtk
