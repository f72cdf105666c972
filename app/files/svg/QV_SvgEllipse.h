#pragma once
// Geometry of the SVG parser's circle and ellipse elements, and how each is
// handed to the client as one ellipse.

#include "app/files/svg/CQV_SvgLength.h"

namespace qvsvgparser {

class CQV_SvgParser;

struct QV_SVG_ELLIPSE {
    svgtk::CQV_SvgLength cx;
    svgtk::CQV_SvgLength cy;
    svgtk::CQV_SvgLength rx; // a circle's radius
    svgtk::CQV_SvgLength ry; // a circle keeps its radius here too
};

// All four answer the parser's status 0.
int QV_SvgEllipseInit(QV_SVG_ELLIPSE* pEllipse);
int QV_SvgEllipseCopy(QV_SVG_ELLIPSE* pDest, const QV_SVG_ELLIPSE* pSource);
int QV_SvgEllipseRender(const QV_SVG_ELLIPSE* pEllipse, CQV_SvgParser* pParser);
int QV_SvgCircleRender(const QV_SVG_ELLIPSE* pEllipse, CQV_SvgParser* pParser);

} // namespace qvsvgparser
