#include "app/files/svg/QV_SvgEllipse.h"

#include "app/files/svg/CQV_SvgParser.h"

namespace qvsvgparser {

namespace {

void ZeroLength(svgtk::CQV_SvgLength* pLength, int orientation)
{
    pLength->value = 0.0;
    pLength->unit = svgtk::QV_SVG_UNIT_PX;
    pLength->orientation = orientation;
}

// The callback's own status is not the element's: rendering always succeeds.
void Report(CQV_SvgParser* pParser, const QV_SVG_ELLIPSE& e, const svgtk::CQV_SvgLength* pRy)
{
    if (pParser && pParser->m_Engine.render_ellipse)
        pParser->m_Engine.render_ellipse(pParser->m_pUserData, &e.cx, &e.cy, &e.rx, pRy);
}

} // namespace

int QV_SvgEllipseInit(QV_SVG_ELLIPSE* pEllipse)
{
    if (!pEllipse)
        return 0;
    ZeroLength(&pEllipse->cx, svgtk::QV_SVG_HORIZONTAL);
    ZeroLength(&pEllipse->rx, svgtk::QV_SVG_HORIZONTAL);
    ZeroLength(&pEllipse->cy, svgtk::QV_SVG_VERTICAL);
    ZeroLength(&pEllipse->ry, svgtk::QV_SVG_VERTICAL);
    return 0;
}

int QV_SvgEllipseCopy(QV_SVG_ELLIPSE* pDest, const QV_SVG_ELLIPSE* pSource)
{
    if (pDest && pSource)
        *pDest = *pSource;
    return 0;
}

int QV_SvgEllipseRender(const QV_SVG_ELLIPSE* pEllipse, CQV_SvgParser* pParser)
{
    // Only the number decides: a zero radius in any unit draws nothing; NaN is passed on.
    if (!pEllipse || pEllipse->rx.value == 0.0 || pEllipse->ry.value == 0.0)
        return 0;
    Report(pParser, *pEllipse, &pEllipse->ry);
    return 0;
}

int QV_SvgCircleRender(const QV_SVG_ELLIPSE* pEllipse, CQV_SvgParser* pParser)
{
    if (!pEllipse || pEllipse->rx.value == 0.0)
        return 0;
    Report(pParser, *pEllipse, &pEllipse->rx);
    return 0;
}

} // namespace qvsvgparser
