#pragma once
// The SVG parser's face towards its client: the client's context and the
// callbacks through which parsed shapes are reported.

#include "app/files/CQV_SvgLength.h"

namespace qvsvgparser {

typedef int (*QV_SvgRenderEllipseFn)(void* pUserData, const svgtk::CQV_SvgLength* cx, const svgtk::CQV_SvgLength* cy,
                                     const svgtk::CQV_SvgLength* rx, const svgtk::CQV_SvgLength* ry);

// The client's callbacks; an empty entry is not called.
struct QV_SVG_RENDER_ENGINE {
    QV_SvgRenderEllipseFn render_ellipse = nullptr;
};

class CQV_SvgParser {
public:
    CQV_SvgParser() = default;
    CQV_SvgParser(const CQV_SvgParser&) = delete;
    CQV_SvgParser& operator=(const CQV_SvgParser&) = delete;
    virtual ~CQV_SvgParser() = default;

    void* m_pUserData = nullptr;
    QV_SVG_RENDER_ENGINE m_Engine;
};

} // namespace qvsvgparser
