/*
 * Reads SVG text, plain or gzip-compressed, into a tree of elements, then walks the tree and
 * reports it to the callbacks in m_Engine. For a start tag expat calls SvgStartElement, which
 * pushes a copy of the top state, runs the tag's start function and applies the attributes;
 * SvgEndElement pops that state. The document owns the tree, and the id table points into it. A
 * use is expanded into a copy while reading, if need be after a second pass over the source,
 * whereas style sheets, clips and masks are resolved while rendering. Reading goes begin, chunks,
 * end.
 */
#include "app/files/svg/CQV_SvgParser.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstring>
#include <expat.h>
#include <strings.h>
#include <unistd.h>
#include <zlib.h>

#include "toolkit/core/CQV_String.h"

namespace qvsvgparser {

// One row of the tag table. The start function creates the element and may change the top state;
// it returns QV_SVG_NO_ELEMENT when the tag makes no element of its own. collectsText lets
// SvgCharacterData add characters to the state's textElement.
struct QV_SVG_ELEMENT_ENTRY {
    const char* name;
    int (*start)(QV_SVG_DOCUMENT*, const char**, QV_SVG_ELEMENT**);
    bool collectsText;
};

namespace {

// Bytes of decompressed text asked of gzread at a time; QV_SvgReadBuffer feeds eight times as
// much.
constexpr size_t kSvgBlockSize = 8192;
// Longer attribute values (path data, embedded pictures) are not kept for selectors.
constexpr size_t kSvgMatchedAttributeLength = 256;

// State of the innermost open tag. The stack must not be empty; the start functions can rely on
// that because SvgStartElement pushes before it calls them.
QV_SVG_STATE& ParserTop(QV_SVG_DOCUMENT* d)
{
    return d->states.back();
}

// Hangs the new element under the container inherited from the enclosing tags, or hands it to the
// document when there is none. The pointer in *ppOut is borrowed: the tree owns the element.
int ParserNewElement(QV_SVG_DOCUMENT* d, int kind, QV_SVG_ELEMENT** ppOut)
{
    QV_SVG_ELEMENT* container = d->states.empty() ? nullptr : ParserTop(d).container;
    const int status = QV_SvgElementCreate(ppOut, kind, container, d);
    if (status == QV_SVG_OK && !container && !d->root)
        QV_SvgStyleInitDefaults(&(*ppOut)->style, d);
    return status;
}

// Makes the new element the parent of what follows. The change is made in the state pushed for
// this tag, so popping that state at the end tag brings the former container back.
int ParserContainer(QV_SVG_DOCUMENT* d, int kind, const char**, QV_SVG_ELEMENT** ppOut)
{
    const int status = ParserNewElement(d, kind, ppOut);
    if (status == QV_SVG_OK)
        ParserTop(d).container = *ppOut;
    return status;
}

// The tag gets a state but no element, so its children join the container around it: in a g that
// holds an a with a rect, the rect becomes a child of the g.
int StartA(QV_SVG_DOCUMENT*, const char**, QV_SVG_ELEMENT**) { return QV_SVG_NO_ELEMENT; }
int StartSvg(QV_SVG_DOCUMENT* d, const char** a, QV_SVG_ELEMENT** e) { return ParserContainer(d, QV_SVG_KIND_SVG, a, e); }
int StartG(QV_SVG_DOCUMENT* d, const char** a, QV_SVG_ELEMENT** e) { return ParserContainer(d, QV_SVG_KIND_G, a, e); }
int StartDefs(QV_SVG_DOCUMENT* d, const char** a, QV_SVG_ELEMENT** e) { return ParserContainer(d, QV_SVG_KIND_DEFS, a, e); }
int StartSymbol(QV_SVG_DOCUMENT* d, const char** a, QV_SVG_ELEMENT** e) { return ParserContainer(d, QV_SVG_KIND_SYMBOL, a, e); }
int StartPath(QV_SVG_DOCUMENT* d, const char**, QV_SVG_ELEMENT** e) { return ParserNewElement(d, QV_SVG_KIND_PATH, e); }
int StartUse(QV_SVG_DOCUMENT* d, const char**, QV_SVG_ELEMENT** e) { return ParserNewElement(d, QV_SVG_KIND_USE, e); }
int StartImage(QV_SVG_DOCUMENT* d, const char**, QV_SVG_ELEMENT** e) { return ParserNewElement(d, QV_SVG_KIND_IMAGE, e); }
int StartMarker(QV_SVG_DOCUMENT* d, const char**, QV_SVG_ELEMENT** e) { return ParserNewElement(d, QV_SVG_KIND_MARKER, e); }
int StartSwitch(QV_SVG_DOCUMENT*, const char**, QV_SVG_ELEMENT**) { return QV_SVG_NO_ELEMENT; }
int StartClipPath(QV_SVG_DOCUMENT* d, const char** a, QV_SVG_ELEMENT** e) { return ParserContainer(d, QV_SVG_KIND_CLIP_PATH, a, e); }
int StartMask(QV_SVG_DOCUMENT* d, const char** a, QV_SVG_ELEMENT** e) { return ParserContainer(d, QV_SVG_KIND_MASK, a, e); }
int StartFilter(QV_SVG_DOCUMENT* d, const char** a, QV_SVG_ELEMENT** e) { return ParserContainer(d, QV_SVG_KIND_FILTER, a, e); }

// Fills lengths[0] to lengths[n - 1]; present must have room for n entries or be null. A default
// leaves present[i] false, since QV_SvgGetAttribute reports the absence even when it has stored
// the default.
void ReadLengths(const char** a, QV_SVG_ELEMENT* e, const char* const* names, const char* const* defaults,
                 const int* orientations, int n, bool* present)
{
    for (int i = 0; i < n; ++i) {
        e->lengths[i].orientation = orientations[i];
        const int status = QV_SvgGetAttribute(a, names[i], &e->lengths[i], defaults[i]);
        if (present)
            present[i] = status == QV_SVG_OK;
    }
}

int StartLine(QV_SVG_DOCUMENT* d, const char** a, QV_SVG_ELEMENT** e)
{
    const int status = ParserNewElement(d, QV_SVG_KIND_LINE, e);
    if (status != QV_SVG_OK)
        return status;
    static const char* const kNames[] = {"x1", "y1", "x2", "y2"};
    static const char* const kDefaults[] = {"0", "0", "0", "0"};
    // Axis of each length in the order of the names: 0 is horizontal and 1 vertical, so a
    // percentage in x1 and one in y1 resolve against different sizes.
    static const int kAxes[] = {0, 1, 0, 1};
    ReadLengths(a, *e, kNames, kDefaults, kAxes, 4, nullptr);
    return QV_SVG_OK;
}

int StartRect(QV_SVG_DOCUMENT* d, const char** a, QV_SVG_ELEMENT** e)
{
    if (ParserNewElement(d, QV_SVG_KIND_RECT, e) != QV_SVG_OK)
        return QV_SVG_PARSE_ERROR;
    static const char* const kNames[] = {"x", "y", "width", "height", "rx", "ry"};
    static const char* const kDefaults[] = {"0", "0", "0", "0", "0", "0"};
    static const int kAxes[] = {0, 1, 0, 1, 0, 1};
    bool present[6];
    ReadLengths(a, *e, kNames, kDefaults, kAxes, 6, present);
    // A single corner radius serves for both: with rx="5" alone, lengths[5] holds the default 0
    // until it takes the 5 and its unit from lengths[4]. The orientation is not copied, so each
    // radius keeps its own axis. With both or neither given nothing changes.
    if (!present[4] && present[5])
        (*e)->lengths[4].value = (*e)->lengths[5].value, (*e)->lengths[4].unit = (*e)->lengths[5].unit;
    if (!present[5] && present[4])
        (*e)->lengths[5].value = (*e)->lengths[4].value, (*e)->lengths[5].unit = (*e)->lengths[4].unit;
    return QV_SVG_OK;
}

int StartCircle(QV_SVG_DOCUMENT* d, const char** a, QV_SVG_ELEMENT** e)
{
    if (ParserNewElement(d, QV_SVG_KIND_CIRCLE, e) != QV_SVG_OK)
        return QV_SVG_PARSE_ERROR;
    // "r" is read twice so that a circle fills the same four slots as an ellipse and
    // RenderElementBody can draw both with render_ellipse. Axis 2 is QV_SVG_OTHER_AXIS, as this
    // radius belongs to neither direction.
    static const char* const kNames[] = {"cx", "cy", "r", "r"};
    static const char* const kDefaults[] = {"0", "0", "100%", "100%"};
    static const int kAxes[] = {0, 1, 2, 2};
    ReadLengths(a, *e, kNames, kDefaults, kAxes, 4, nullptr);
    return (*e)->lengths[2].value < 0 ? QV_SVG_PARSE_ERROR : QV_SVG_OK;
}

int StartEllipse(QV_SVG_DOCUMENT* d, const char** a, QV_SVG_ELEMENT** e)
{
    const int status = ParserNewElement(d, QV_SVG_KIND_ELLIPSE, e);
    if (status != QV_SVG_OK)
        return status;
    static const char* const kNames[] = {"cx", "cy", "rx", "ry"};
    static const char* const kDefaults[] = {"0", "0", "100%", "100%"};
    static const int kAxes[] = {0, 1, 0, 1};
    ReadLengths(a, *e, kNames, kDefaults, kAxes, 4, nullptr);
    // A negative radius is an error. SvgStartElement then applies no further attributes, so the
    // element is not registered under an id.
    return (*e)->lengths[2].value < 0 || (*e)->lengths[3].value < 0 ? QV_SVG_PARSE_ERROR : QV_SVG_OK;
}

// Turns the points list into path operations: the first pair becomes a move, later pairs become
// lines, and a polygon is closed at the end. "0,0 10,0 10,10" gives move, line, line and, for a
// polygon, close. A missing list fails before an element is created.
int StartPoly(QV_SVG_DOCUMENT* d, const char** a, QV_SVG_ELEMENT** e, bool close)
{
    const char* points = nullptr;
    if (QV_SvgGetAttributeRaw(a, "points", &points, nullptr) != QV_SVG_OK || !points)
        return QV_SVG_PARSE_ERROR;
    const int status = ParserNewElement(d, QV_SVG_KIND_PATH, e);
    if (status != QV_SVG_OK)
        return status;
    QV_SVG_PATH& path = (*e)->path;
    const char* p = points;
    double xy[2];
    bool first = true;
    while (true) {
        // Kept because the failing call may change p, while the check below has to start right
        // after the last whole pair. With "0,0 10,0 5" the third call fails, before stands at "
        // 5", and the 5 left after the space makes the list an error.
        const char* before = p;
        if (QV_SvgParseNumbers(p, xy, 2, &p) != QV_SVG_OK) {
            // Only commas and white space may follow the last whole pair.
            while (*before == ',' || QV_SvgIsSpace(*before))
                ++before;
            if (*before != '\0')
                return QV_SVG_PARSE_ERROR;
            break;
        }
        path.Add(first ? QV_SVG_OP_MOVE : QV_SVG_OP_LINE, xy, 2);
        if (first)
            path.startX = xy[0], path.startY = xy[1];
        path.curX = xy[0], path.curY = xy[1];
        first = false;
    }
    // Without a single point there is nothing to close.
    if (close && !first)
        path.Add(QV_SVG_OP_CLOSE, nullptr, 0);
    return QV_SVG_OK;
}

int StartPolygon(QV_SVG_DOCUMENT* d, const char** a, QV_SVG_ELEMENT** e) { return StartPoly(d, a, e, true); }
int StartPolyline(QV_SVG_DOCUMENT* d, const char** a, QV_SVG_ELEMENT** e) { return StartPoly(d, a, e, false); }

int StartText(QV_SVG_DOCUMENT* d, const char**, QV_SVG_ELEMENT** e)
{
    const int status = ParserNewElement(d, QV_SVG_KIND_TEXT, e);
    // The characters arrive in later callbacks, so the state remembers which element they belong
    // to.
    if (status == QV_SVG_OK)
        ParserTop(d).textElement = *e;
    return status;
}

// Linear and radial gradients share this; the new gradient also becomes the container, because
// that is where StartStop looks for it.
int StartGradient(QV_SVG_DOCUMENT* d, QV_SVG_ELEMENT** e, int sort)
{
    const int status = ParserNewElement(d, QV_SVG_KIND_GRADIENT, e);
    if (status == QV_SVG_OK) {
        (*e)->gradient.sort = sort;
        ParserTop(d).container = *e;
    }
    return status;
}

int StartLinear(QV_SVG_DOCUMENT* d, const char**, QV_SVG_ELEMENT** e) { return StartGradient(d, e, QV_SVG_GRADIENT_LINEAR); }
int StartRadial(QV_SVG_DOCUMENT* d, const char**, QV_SVG_ELEMENT** e) { return StartGradient(d, e, QV_SVG_GRADIENT_RADIAL); }

// A stop becomes an entry in the gradient's list, not an element, and QV_SVG_NO_ELEMENT keeps
// SvgStartElement from applying attributes to one. The container must be a gradient, otherwise the
// tag is an error. The colour comes from "stop-color" or, when that is absent, from the colour in
// the stop's own style if one is set.
int StartStop(QV_SVG_DOCUMENT* d, const char** a, QV_SVG_ELEMENT**)
{
    QV_SVG_ELEMENT* g = ParserTop(d).container;
    if (!g || g->kind != QV_SVG_KIND_GRADIENT)
        return QV_SVG_PARSE_ERROR;
    QV_SVG_STYLE style;
    QV_SvgStyleInit(&style, d);
    QV_SvgApplyStyleAttributes(&style, a);
    QV_SVG_GRADIENT_STOP stop;
    const char* offset = nullptr;
    if (QV_SvgGetAttributeRaw(a, "offset", &offset, nullptr) == QV_SVG_OK && offset) {
        char* end = nullptr;
        double v = QV_StrToDoubleC(offset, &end);
        // A percentage is a fraction of the gradient vector; offsets stay within 0..1.
        if (end != offset && *end == '%')
            v /= 100.0;
        // "50%" has become 0.5 by now; 1.4 is cut to 1 and -0.2 raised to 0. A NaN fails both
        // comparisons and ends as 0.
        stop.offset = v > 1 ? 1 : (v > 0 ? v : 0);
    }
    stop.opacity = style.opacity;
    const char* color = nullptr;
    if (QV_SvgGetAttributeRaw(a, "stop-color", &color, nullptr) == QV_SVG_OK)
        QV_SvgParseColor(&stop.color, color);
    else if (style.Has(QV_SVG_STYLE_COLOR))
        stop.color = style.color;
    // A colour flagged as current takes the gradient's own colour, which is known here because the
    // gradient's attributes were applied at its start tag.
    if (stop.color.current)
        stop.color.rgb = g->style.color.rgb;
    // Keeps the offsets from falling along the list: after a stop at 0.6, one at 0.3 is raised to
    // 0.6.
    if (!g->gradient.stops.empty() && stop.offset < g->gradient.stops.back().offset)
        stop.offset = g->gradient.stops.back().offset;
    g->gradient.stops.push_back(stop);
    return QV_SVG_NO_ELEMENT;
}

// The children of a pattern go into a separate group held by patternContent, not into the
// pattern's own children. pattern.content is a plain pointer to that group, so the two have to
// change together, as they do in QV_SvgElementClone. The group takes the pattern's parent as its
// own, which leaves the pattern out of its content's chain of ancestors.
int StartPattern(QV_SVG_DOCUMENT* d, const char**, QV_SVG_ELEMENT** e)
{
    int status = ParserNewElement(d, QV_SVG_KIND_PATTERN, e);
    if (status != QV_SVG_OK)
        return status;
    auto content = std::make_unique<QV_SVG_ELEMENT>();
    content->kind = QV_SVG_KIND_G;
    content->parent = (*e)->parent;
    content->document = d;
    QV_SvgStyleInit(&content->style, d);
    (*e)->pattern.content = content.get();
    // The plain pointers have to be taken before the move below, which leaves content empty.
    ParserTop(d).container = content.get();
    (*e)->patternContent = std::move(content);
    return QV_SVG_OK;
}

int StartStyle(QV_SVG_DOCUMENT* d, const char** a, QV_SVG_ELEMENT** e)
{
    const int status = ParserContainer(d, QV_SVG_KIND_STYLE, a, e);
    if (status != QV_SVG_OK)
        return status;
    // textMode 2 sends character data to classSheet until an end tag makes SvgEndElement parse it.
    // A sheet without a type counts as text/css; for another type the mode is not switched on.
    const char* type = nullptr;
    if (QV_SvgGetAttributeRaw(a, "type", &type, nullptr) != QV_SVG_OK || std::strcmp(type, "text/css") == 0) {
        d->textMode = 2;
        d->classSheet.Reset();
    }
    return QV_SVG_OK;
}

// Searched from the top by exact, case-sensitive name. A tag that has no row is skipped together
// with the elements inside it, so a new kind of element needs a row here as well as its start
// function.
const QV_SVG_ELEMENT_ENTRY kSvgElementTable[] = {
    {"a", StartA, false},
    {"svg", StartSvg, false},
    {"g", StartG, false},
    {"path", StartPath, false},
    {"line", StartLine, false},
    {"rect", StartRect, false},
    {"circle", StartCircle, false},
    {"ellipse", StartEllipse, false},
    {"defs", StartDefs, false},
    {"use", StartUse, false},
    {"symbol", StartSymbol, false},
    {"polygon", StartPolygon, false},
    {"polyline", StartPolyline, false},
    {"text", StartText, true},
    {"image", StartImage, false},
    {"linearGradient", StartLinear, false},
    {"radialGradient", StartRadial, false},
    {"stop", StartStop, false},
    {"pattern", StartPattern, false},
    {"switch", StartSwitch, false},
    {"marker", StartMarker, false},
    {"style", StartStyle, false},
    {"clipPath", StartClipPath, false},
    {"mask", StartMask, false},
    {"filter", StartFilter, false},
};

// Number of levels, counting e itself: a g that holds one path gives 2, and pattern content counts
// as a level too. The limit bounds the recursion, so the result is at most limit + 1 and may then
// be less than the true height.
size_t SubtreeHeight(const QV_SVG_ELEMENT& e, unsigned limit)
{
    size_t h = 0;
    if (limit == 0)
        return 1;
    for (const auto& c : e.children)
        h = std::max(h, SubtreeHeight(*c, limit - 1));
    if (e.patternContent)
        h = std::max(h, SubtreeHeight(*e.patternContent, limit - 1));
    return h + 1;
}

// Counts e and what lies below it, but gives up once the count passes limit, so a larger result
// only means "too many". With a limit of 10, a g with three paths gives 4. The check of n before
// each call keeps limit - n from wrapping round.
size_t CountElements(const QV_SVG_ELEMENT& e, size_t limit)
{
    size_t n = 1;
    for (const auto& c : e.children) {
        if (n > limit)
            break;
        n += CountElements(*c, limit - n);
    }
    if (e.patternContent && n <= limit)
        n += CountElements(*e.patternContent, limit - n);
    return n;
}

// For a property read here the gradient's own attribute comes first, then the linked gradient's
// value, then the default. An unknown word in gradientUnits or spreadMethod ends the work with
// QV_SVG_INVALID_VALUE, and the properties after it are not read.
int ApplyGradientAttributes(QV_SVG_ELEMENT* e, const char** a)
{
    QV_SVG_GRADIENT& g = e->gradient;
    const QV_SVG_GRADIENT* ref = nullptr;
    const char* href = nullptr;
    if (QV_SvgGetHref(a, &href, nullptr) == QV_SVG_OK && href && *href) {
        const QV_SVG_ELEMENT* r = QV_SvgFetchElementById(e->document, href + 1);
        if (r && r->kind == QV_SVG_KIND_GRADIENT && r != e) {
            ref = &r->gradient;
            // The assignment below copies the whole linked gradient, so the own sort and
            // coordinates are saved first. They are put back when the sorts differ, because the
            // slots then have other meanings: coords[2] is x2 in a linear gradient but r in a
            // radial one.
            const int sort = g.sort;
            svgtk::CQV_SvgLength own[5];
            std::copy(g.coords, g.coords + 5, own);
            g = r->gradient;
            if (ref->sort != sort) {
                g.sort = sort;
                std::copy(own, own + 5, g.coords);
            }
        }
    }
    const char* v = nullptr;
    if (QV_SvgGetAttributeRaw(a, "gradientUnits", &v, nullptr) == QV_SVG_OK) {
        if (std::strcmp(v, "userSpaceOnUse") == 0)
            g.units = QV_SVG_USER_SPACE;
        else if (std::strcmp(v, "objectBoundingBox") == 0)
            g.units = QV_SVG_BOUNDING_BOX;
        else
            return QV_SVG_INVALID_VALUE;
    } else {
        g.units = ref ? ref->units : QV_SVG_BOUNDING_BOX;
    }
    if (QV_SvgGetAttributeRaw(a, "gradientTransform", &v, nullptr) == QV_SVG_OK)
        QV_SvgParseTransform(&g.transform, v);
    else
        g.transform = ref ? ref->transform : QV_SVG_TRANSFORM();
    if (QV_SvgGetAttributeRaw(a, "spreadMethod", &v, nullptr) == QV_SVG_OK) {
        static const char* const kSpread[] = {"pad", "reflect", "repeat"};
        int i = 0;
        while (i < 3 && std::strcmp(v, kSpread[i]) != 0)
            ++i;
        if (i == 3)
            return QV_SVG_INVALID_VALUE;
        g.spread = i;
    } else {
        g.spread = ref ? ref->spread : QV_SVG_SPREAD_PAD;
    }
    const bool same = ref && ref->sort == g.sort;
    if (g.sort == QV_SVG_GRADIENT_LINEAR) {
        static const char* const kNames[] = {"x1", "y1", "x2", "y2"};
        static const char* const kDefaults[] = {"0%", "0%", "100%", "0%"};
        for (int i = 0; i < 4; ++i) {
            // After the call l holds the given value or the default. Only when the attribute is
            // absent and the linked gradient is of the same sort does the linked coordinate
            // replace it; without such a link x2 stays at 100%.
            svgtk::CQV_SvgLength l(0, svgtk::QV_SVG_UNIT_PX, i % 2);
            if (QV_SvgGetAttribute(a, kNames[i], &l, kDefaults[i]) != QV_SVG_OK && same)
                l = ref->coords[i];
            g.coords[i] = l;
        }
    } else {
        static const char* const kNames[] = {"cx", "cy", "r"};
        static const char* const kDefaults[] = {"50%", "50%", "50%"};
        for (int i = 0; i < 3; ++i) {
            svgtk::CQV_SvgLength l(0, svgtk::QV_SVG_UNIT_PX, i == 2 ? 2 : i);
            if (QV_SvgGetAttribute(a, kNames[i], &l, kDefaults[i]) != QV_SVG_OK && same)
                l = ref->coords[i];
            g.coords[i] = l;
        }
        // The focal point starts at the centre. With a null default QV_SvgGetAttribute leaves fx
        // and fy alone when they are absent, so cx="30%" without fx also puts the focus at 30%.
        svgtk::CQV_SvgLength fx = g.coords[0], fy = g.coords[1];
        QV_SvgGetAttribute(a, "fx", &fx, nullptr);
        QV_SvgGetAttribute(a, "fy", &fy, nullptr);
        g.coords[3] = fx, g.coords[4] = fy;
    }
    return QV_SVG_OK;
}

int ApplyPatternAttributes(QV_SVG_ELEMENT* e, const char** a)
{
    QV_SVG_PATTERN& p = e->pattern;
    const char* v = nullptr;
    // A pattern linked to another (defined before it) takes the other's attributes
    // where it gives none of its own, and its content when it has none.
    const QV_SVG_PATTERN* ref = nullptr;
    const char* href = nullptr;
    if (QV_SvgGetHref(a, &href, nullptr) == QV_SVG_OK && href && *href == '#') {
        const QV_SVG_ELEMENT* r = QV_SvgFetchElementById(e->document, href + 1);
        if (r && r->kind == QV_SVG_KIND_PATTERN && r != e) {
            ref = &r->pattern;
            // Remembered for QV_SvgPatternContent, because the pattern's own children have not
            // been read yet and it is still open whether it has any.
            p.linked = r;
        }
    }
    // One round for patternUnits and one for patternContentUnits, whose defaults differ: bounding
    // box for the first, user space for the second. Default, linked value and own attribute are
    // written in turn, so the last one present stands.
    for (int which = 0; which < 2; ++which) {
        int& units = which == 0 ? p.units : p.contentUnits;
        units = which == 0 ? QV_SVG_BOUNDING_BOX : QV_SVG_USER_SPACE;
        if (ref)
            units = which == 0 ? ref->units : ref->contentUnits;
        if (QV_SvgGetAttributeRaw(a, which == 0 ? "patternUnits" : "patternContentUnits", &v, nullptr) ==
            QV_SVG_OK) {
            if (std::strcmp(v, "userSpaceOnUse") == 0)
                units = QV_SVG_USER_SPACE;
            else if (std::strcmp(v, "objectBoundingBox") == 0)
                units = QV_SVG_BOUNDING_BOX;
            else
                return QV_SVG_INVALID_VALUE;
        }
    }
    p.x.orientation = 0, p.y.orientation = 1, p.width.orientation = 0, p.height.orientation = 1;
    svgtk::CQV_SvgLength* lengths[4] = {&p.x, &p.y, &p.width, &p.height};
    const char* const names[4] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        const char* given = nullptr;
        // A linked length is taken only where the attribute is absent here; without a link an
        // absent length becomes 0.
        if (ref && QV_SvgGetAttributeRaw(a, names[i], &given, nullptr) != QV_SVG_OK) {
            const svgtk::CQV_SvgLength* from[4] = {&ref->x, &ref->y, &ref->width, &ref->height};
            *lengths[i] = *from[i];
        } else {
            QV_SvgGetAttribute(a, names[i], lengths[i], "0");
        }
    }
    if (QV_SvgGetAttributeRaw(a, "patternTransform", &v, nullptr) == QV_SVG_OK)
        QV_SvgParseTransform(&p.transform, v);
    else if (ref)
        p.transform = ref->transform;
    return QV_SVG_OK;
}

// Fills the use with a deep copy of the referenced element as it stands when this start tag is
// read. A missing reference or an unknown target is no error and leaves the use empty. Loops, the
// copy budget and the depth are checked before anything is copied, and a refusal returns
// QV_SVG_PARSE_ERROR.
int ApplyUseAttributes(QV_SVG_ELEMENT* e, const char** a)
{
    QV_SvgGetAttribute(a, "x", &e->x, "0");
    QV_SvgGetAttribute(a, "y", &e->y, "0");
    const char* href = nullptr;
    if (QV_SvgGetHref(a, &href, nullptr) != QV_SVG_OK || !href || !*href)
        return QV_SVG_OK;
    QV_SVG_DOCUMENT* d = e->document;
    const QV_SVG_ELEMENT* target = QV_SvgFetchElementById(d, href + 1);
    // A target further on in the text has no id entry yet, so the source is read a second time
    // into lookAhead and searched there. The copy keeps lookAhead as its document, which therefore
    // has to live as long as the copy is rendered.
    if (!target && QV_SvgParseLookAhead(d) == QV_SVG_OK && d->lookAhead)
        target = QV_SvgFetchElementById(d->lookAhead.get(), href + 1);
    if (!target)
        return QV_SVG_OK;
    // A use inside what it references would copy itself without end.
    for (const QV_SVG_ELEMENT* p = e; p; p = p->parent)
        if (p == target)
            return QV_SVG_PARSE_ERROR;
    // Nested uses multiply: a few kilobytes could ask for billions of copies.
    const size_t remaining = kSvgCloneBudget - std::min(d->clonedElements, kSvgCloneBudget);
    // The minimum above keeps the subtraction from wrapping once the budget is spent. With 10
    // copies left, a target of 11 elements makes the count exceed 10 and the use is refused.
    const size_t count = CountElements(*target, remaining);
    if (count > remaining)
        return QV_SVG_PARSE_ERROR;
    // Counts e and its ancestors; the copy adds its own height below them. A target can contain
    // uses that are already expanded, so the tree may grow deeper than the nesting of tags, which
    // SvgStartElement limits to kSvgMaxDepth. Twice that depth is the bound for copies.
    unsigned depth = 0;
    for (const QV_SVG_ELEMENT* p = e; p; p = p->parent)
        ++depth;
    if (depth + SubtreeHeight(*target, kSvgMaxDepth) > 2 * kSvgMaxDepth)
        return QV_SVG_PARSE_ERROR;
    d->clonedElements += count;
    e->width.orientation = 0, e->height.orientation = 1;
    QV_SvgGetAttribute(a, "width", &e->width, "100%");
    QV_SvgGetAttribute(a, "height", &e->height, "100%");
    std::unique_ptr<QV_SVG_ELEMENT> clone = QV_SvgElementClone(*target, e);
    // Only the copy changes its kind; the symbol itself stays as it was. The use's width and
    // height become the box that the copy's viewBox is fitted to.
    if (clone->kind == QV_SVG_KIND_SYMBOL) {
        clone->width = e->width;
        clone->height = e->height;
        // Drawn like a group: through its viewBox when it has one, else in the use's space.
        clone->kind = QV_SVG_KIND_G;
    }
    e->children.clear();
    e->children.push_back(std::move(clone));
    return QV_SVG_OK;
}

// attrs and its strings belong to expat and last only for this call, so what the element keeps has
// to be copied. The start function runs first because it creates the element that the shared
// attributes are then applied to. The id is registered last, and only if everything before it
// succeeded.
void XMLCALL SvgStartElement(void* user, const XML_Char* name, const XML_Char** attrs)
{
    auto* d = static_cast<QV_SVG_DOCUMENT*>(user);
    if (d->parser && d->parser->IsCancelled()) {
        // XML_FALSE makes the stop final: the running XML_Parse returns an error, which
        // QV_SvgParserChunk records as QV_SVG_PARSE_ERROR.
        XML_StopParser(static_cast<XML_Parser>(d->expat), XML_FALSE);
        return;
    }
    d->lastName = name;
    if (d->firstElement.empty())
        d->firstElement = name;
    // Counts the open tags of a skipped part. For an unknown tag that holds a rect it goes to 1,
    // then 2, and back to 1 and 0 at the end tags. Skipped tags push no state, so SvgEndElement
    // must not pop one for them.
    if (d->skipDepth) {
        ++d->skipDepth;
        return;
    }
    const QV_SVG_ELEMENT_ENTRY* entry = nullptr;
    for (const auto& row : kSvgElementTable) {
        if (std::strcmp(row.name, name) == 0) {
            entry = &row;
            break;
        }
    }
    // Too deep a nesting would exhaust the stack when the tree is walked.
    if (!entry || d->states.size() >= kSvgMaxDepth) {
        // Counts known tags cut off by the depth limit, but neither unknown tags nor the elements
        // inside the skipped part.
        d->tooDeep += entry ? 1 : 0;
        d->skipDepth = 1;
        return;
    }
    // The copy passes the container and the text element down to the new tag, while changes the
    // tag makes to them end with it.
    QV_SVG_STATE state = d->states.empty() ? QV_SVG_STATE() : d->states.back();
    state.entry = entry;
    d->states.push_back(state);
    d->status = QV_SVG_OK;
    QV_SVG_ELEMENT* element = nullptr;
    int status = entry->start(d, attrs, &element);
    if (status == QV_SVG_OK && element) {
        element->tag = name;
        // Keeps the attributes that selectors are matched against during rendering. The style text
        // is stored apart because QV_SvgElementRender applies it after the sheet rules; path data
        // is left out whatever its length.
        for (const XML_Char** a = attrs; a && a[0]; a += 2) {
            if (std::strcmp(a[0], "style") == 0)
                element->styleText = a[1];
            else if (std::strlen(a[1]) <= kSvgMatchedAttributeLength && std::strcmp(a[0], "d") != 0)
                element->attributes.emplace_back(a[0], a[1]);
        }
        status = QV_SvgElementApplyAttributes(element, attrs);
        if (status == QV_SVG_OK && element->id)
            QV_SvgStoreElementById(d, element);
    } else if (status == QV_SVG_NO_ELEMENT) {
        status = QV_SVG_OK;
    }
    d->status = status;
}

void XMLCALL SvgEndElement(void* user, const XML_Char*)
{
    auto* d = static_cast<QV_SVG_DOCUMENT*>(user);
    if (d->skipDepth) {
        --d->skipDepth;
        return;
    }
    // The sheet's text may have come in several callbacks, so it is gathered first and parsed in
    // one piece at the end tag.
    if (d->textMode == 2) {
        d->cssRules.Parse(d->classSheet.Text());
        d->classSheet.Reset();
        d->textMode = 0;
    }
    if (!d->states.empty())
        d->states.pop_back();
    d->status = QV_SVG_OK;
}

// Newlines are dropped and a run of blanks and tabs becomes one space, so "a", two tabs and "b"
// give "a b"; the run is judged within one call. Expat gives no terminating zero, only len, and
// may split a text over several calls, which is why the receivers append.
void XMLCALL SvgCharacterData(void* user, const XML_Char* s, int len)
{
    auto* d = static_cast<QV_SVG_DOCUMENT*>(user);
    std::string copy;
    copy.reserve(size_t(len));
    for (int i = 0; i < len; ++i) {
        const char c = s[i];
        if (c == '\n')
            continue;
        if (c == ' ' || c == '\t') {
            if (!copy.empty() && copy.back() == ' ')
                continue;
            copy += ' ';
        } else {
            copy += c;
        }
    }
    if (d->textMode == 2)
        d->classSheet.Append(copy.data(), copy.size());
    else if (d->textMode == 1 && d->cdataSheet)
        d->cdataSheet->Append(copy.data(), copy.size());
    if (!d->states.empty()) {
        // An unknown tag inside a text pushes no state, so the text is still on top and gets the
        // inner characters too: "a" followed by a tspan with "b" gives "ab".
        const QV_SVG_STATE& top = d->states.back();
        if (top.entry && top.entry->collectsText && top.textElement)
            top.textElement->text += copy;
    }
}

// textMode 1 sends the characters of the section to cdataSheet instead of classSheet. The test
// uses the name of the last tag opened, without regard to case.
void XMLCALL SvgCdataStart(void* user)
{
    auto* d = static_cast<QV_SVG_DOCUMENT*>(user);
    if (strcasecmp(d->lastName.c_str(), "style") == 0) {
        if (!d->cdataSheet)
            d->cdataSheet = std::make_unique<CQV_SvgCdataStyleSheet>();
        d->cdataSheet->Reset();
        d->textMode = 1;
    }
}

void XMLCALL SvgCdataEnd(void* user)
{
    auto* d = static_cast<QV_SVG_DOCUMENT*>(user);
    if (d->cdataSheet && d->textMode == 1) {
        d->cssRules.Parse(d->cdataSheet->Text());
        d->cdataSheet->Reset();
    }
    d->textMode = 0;
}

} // namespace

// A document takes one parse at a time: a second begin before the end returns QV_SVG_PARSE_STATE.
// XML_ParserCreate does no namespace processing, so names reach the handlers as written, prefix
// included, and QV_SvgGetHref can look for "xlink:href".
int QV_SvgParserBegin(QV_SVG_DOCUMENT* d)
{
    if (d->expat)
        return QV_SVG_PARSE_STATE;
    XML_Parser p = XML_ParserCreate(nullptr);
    if (!p)
        return QV_SVG_OUT_OF_MEMORY;
    XML_SetUserData(p, d);
    XML_SetElementHandler(p, SvgStartElement, SvgEndElement);
    XML_SetCharacterDataHandler(p, SvgCharacterData);
    XML_SetCdataSectionHandler(p, SvgCdataStart, SvgCdataEnd);
    d->expat = p;
    d->status = QV_SVG_OK;
    return QV_SVG_OK;
}

int QV_SvgParserChunk(QV_SVG_DOCUMENT* d, const char* data, size_t len)
{
    // After an error the parser is left alone: expat must not see more of a broken text.
    if (d->status != QV_SVG_OK)
        return d->status;
    if (!d->expat)
        return QV_SVG_PARSE_STATE;
    // The length goes to expat as an int, so a piece has to fit one; the two readers below send at
    // most 65536 bytes at a time.
    if (XML_Parse(static_cast<XML_Parser>(d->expat), data, int(len), XML_FALSE) != XML_STATUS_OK)
        d->status = QV_SVG_PARSE_ERROR;
    return d->status;
}

// The empty last call tells expat that the text is over, so a tag left open is reported here. It
// is left out after an error, but the parser is freed in both cases and d->expat cleared, which
// allows another begin.
int QV_SvgParserEnd(QV_SVG_DOCUMENT* d)
{
    if (!d->expat)
        return QV_SVG_PARSE_STATE;
    if (d->status == QV_SVG_OK &&
        XML_Parse(static_cast<XML_Parser>(d->expat), "", 0, XML_TRUE) != XML_STATUS_OK)
        d->status = QV_SVG_PARSE_ERROR;
    XML_ParserFree(static_cast<XML_Parser>(d->expat));
    d->expat = nullptr;
    return d->status;
}

int QV_SvgParseBegin(QV_SVG_DOCUMENT* d)
{
    return QV_SvgParserBegin(d);
}

int QV_SvgParseChunk(QV_SVG_DOCUMENT* d, const char* data, size_t len)
{
    if (d->status != QV_SVG_OK)
        return d->status;
    if (!d->expat)
        return QV_SVG_PARSE_STATE;
    // Turns true at the first byte that is not white space, so a blank text can be told from a
    // broken one. The cast is needed because isspace does not accept the negative values that
    // bytes above 127 can have as char.
    for (size_t i = 0; i < len && !d->sawContent; ++i)
        d->sawContent = !std::isspace(static_cast<unsigned char>(data[i]));
    return QV_SvgParserChunk(d, data, len);
}

// Drops only what belongs to reading; the root and the ids stay for rendering. The stack can still
// hold states here when the text broke off early.
int QV_SvgParseEnd(QV_SVG_DOCUMENT* d)
{
    if (!d->expat)
        return QV_SVG_PARSE_STATE;
    QV_SvgParserEnd(d);
    d->states.clear();
    d->skipDepth = 0;
    d->textMode = 0;
    return d->status;
}

namespace {

void CallTransform(CQV_SvgParser* parser, const QV_SVG_TRANSFORM& t)
{
    if (parser->m_Engine.transform)
        parser->m_Engine.transform(parser->m_pUserData, t.a, t.b, t.c, t.d, t.e, t.f);
}

// A child that fails or is hidden does not stop its siblings; the caller gets the first status
// other than QV_SVG_OK.
int RenderChildren(const QV_SVG_ELEMENT* e, CQV_SvgParser* parser)
{
    int first = QV_SVG_OK;
    for (const auto& c : e->children) {
        const int s = QV_SvgElementRender(c.get(), parser);
        if (first == QV_SVG_OK)
            first = s;
    }
    return first;
}

// Operations and their numbers are stored in two lists, so k has to advance for each operation
// even when its callback is null. For move, line, close with four numbers, the move reads from
// index 0 and the line from 2, while the close starts past the end and reads nothing.
int RenderPath(const QV_SVG_PATH& path, CQV_SvgParser* parser)
{
    const QV_SVG_RENDER_ENGINE& en = parser->m_Engine;
    void* u = parser->m_pUserData;
    size_t k = 0;
    for (const uint8_t op : path.ops) {
        const double* v = path.args.data() + k;
        k += size_t(QV_SvgPathArgCount(op));
        switch (op) {
        case QV_SVG_OP_MOVE:
            if (en.move_to)
                en.move_to(u, v[0], v[1]);
            break;
        case QV_SVG_OP_LINE:
            if (en.line_to)
                en.line_to(u, v[0], v[1]);
            break;
        case QV_SVG_OP_CUBIC:
            if (en.curve_to)
                en.curve_to(u, v[0], v[1], v[2], v[3], v[4], v[5]);
            break;
        case QV_SVG_OP_QUAD:
            if (en.quadratic_curve_to)
                en.quadratic_curve_to(u, v[0], v[1], v[2], v[3]);
            break;
        case QV_SVG_OP_ARC:
            // The two flags are stored as doubles among the other numbers, at v[3] and v[4]; the
            // callback takes them first, as ints.
            if (en.arc_to)
                en.arc_to(u, int(v[3]), int(v[4]), v[0], v[1], v[2], v[5], v[6]);
            break;
        default:
            if (en.close_path)
                en.close_path(u);
            break;
        }
    }
    if (en.render_path)
        en.render_path(u);
    return QV_SVG_OK;
}

} // namespace

QV_SVG_DOCUMENT::QV_SVG_DOCUMENT() = default;

// Expat's parser is a plain pointer and needs freeing by hand when a parse was begun but not
// ended.
QV_SVG_DOCUMENT::~QV_SVG_DOCUMENT()
{
    if (expat)
        XML_ParserFree(static_cast<XML_Parser>(expat));
}

int QV_SvgCreate(std::unique_ptr<QV_SVG_DOCUMENT>* pOut)
{
    *pOut = std::make_unique<QV_SVG_DOCUMENT>();
    return QV_SVG_OK;
}

// The table borrows the pointer, so an entry is good only while the tree still owns the element.
void QV_SvgStoreElementById(QV_SVG_DOCUMENT* d, QV_SVG_ELEMENT* e)
{
    if (d && e && e->id)
        d->ids.emplace(*e->id, e); // the first element keeps an id
}

QV_SVG_ELEMENT* QV_SvgFetchElementById(QV_SVG_DOCUMENT* d, const char* pId)
{
    if (!d || !pId)
        return nullptr;
    const auto it = d->ids.find(pId);
    return it == d->ids.end() ? nullptr : it->second;
}

// Ownership goes to the parent, to the document as its root, or to the root's children. *ppOut is
// set before the move because e is empty afterwards. An element that joins the root in the last
// way still has a null parent.
int QV_SvgElementCreate(QV_SVG_ELEMENT** ppOut, int kind, QV_SVG_ELEMENT* pParent, QV_SVG_DOCUMENT* d)
{
    auto e = std::make_unique<QV_SVG_ELEMENT>();
    e->kind = kind;
    e->parent = pParent;
    e->document = d;
    QV_SvgStyleInit(&e->style, d);
    *ppOut = e.get();
    if (pParent)
        pParent->children.push_back(std::move(e));
    else if (!d->root)
        d->root = std::move(e);
    else
        d->root->children.push_back(std::move(e)); // a second top-level element joins the root
    return QV_SVG_OK;
}

// Makes a deep copy that shares no children with its source. The id is copied but not registered,
// so a lookup keeps finding the source. For a copy of a copy, original still names the first
// element, where SelectorChain starts; it is a borrowed pointer, so that element must outlive the
// copy's rendering.
std::unique_ptr<QV_SVG_ELEMENT> QV_SvgElementClone(const QV_SVG_ELEMENT& s, QV_SVG_ELEMENT* pParent)
{
    auto e = std::make_unique<QV_SVG_ELEMENT>();
    e->kind = s.kind;
    e->parent = pParent;
    e->original = s.original ? s.original : &s;
    e->document = s.document;
    e->transform = s.transform;
    e->style = s.style;
    if (s.id)
        e->id = std::make_unique<std::string>(*s.id);
    if (s.cls)
        e->cls = std::make_unique<std::string>(*s.cls);
    e->tag = s.tag;
    e->attributes = s.attributes;
    e->styleText = s.styleText;
    e->width = s.width, e->height = s.height, e->x = s.x, e->y = s.y, e->viewBox = s.viewBox;
    std::copy(s.lengths, s.lengths + 6, e->lengths);
    e->path = s.path;
    e->text = s.text;
    e->gradient = s.gradient;
    e->pattern = s.pattern;
    e->image = s.image;
    e->clipUnits = s.clipUnits;
    if (s.filterRegion)
        e->filterRegion = std::make_unique<svgtk::CQV_SvgFilterRegion>(*s.filterRegion);
    for (const auto& c : s.children)
        e->children.push_back(QV_SvgElementClone(*c, e.get()));
    if (s.patternContent) {
        // The copied pattern data still points to the source's content, so the pointer is set to
        // the new group. The group gets pParent as its parent, just as StartPattern gives it the
        // pattern's parent.
        e->patternContent = QV_SvgElementClone(*s.patternContent, pParent);
        e->pattern.content = e->patternContent.get();
    }
    return e;
}

// The list holds names and values in turn and ends with a null name, as expat passes it; a null
// list counts as empty. The result points into the list or at the default, so it has to be copied
// to outlast the callback.
int QV_SvgGetAttributeRaw(const char** a, const char* pName, const char** ppOut, const char* pDefault)
{
    *ppOut = pDefault;
    if (!a)
        return QV_SVG_ATTRIBUTE_ABSENT;
    for (; a[0]; a += 2) {
        if (std::strcmp(a[0], pName) == 0) {
            *ppOut = a[1];
            return QV_SVG_OK;
        }
    }
    return QV_SVG_ATTRIBUTE_ABSENT;
}

// The prefixed name is tried first and wins when both are present.
int QV_SvgGetHref(const char** a, const char** ppOut, const char* pDefault)
{
    if (QV_SvgGetAttributeRaw(a, "xlink:href", ppOut, pDefault) == QV_SVG_OK)
        return QV_SVG_OK;
    return QV_SvgGetAttributeRaw(a, "href", ppOut, pDefault);
}

// The default is parsed first and a given value then replaces it. An absent attribute returns
// QV_SVG_ATTRIBUTE_ABSENT although the default now stands in *pOut, and with a null default *pOut
// keeps what it held. ReadLengths and the gradient code depend on both.
int QV_SvgGetAttribute(const char** a, const char* pName, CQV_SvgLength* pOut, const char* pDefault)
{
    if (pDefault)
        QV_SvgParseLength(pOut, pDefault, svgtk::QV_SVG_UNIT_PX);
    const char* v = nullptr;
    const int status = QV_SvgGetAttributeRaw(a, pName, &v, nullptr);
    if (status == QV_SVG_OK)
        QV_SvgParseLength(pOut, v, svgtk::QV_SVG_UNIT_PX);
    return status;
}

int QV_SvgGetAttributeDouble(const char** a, const char* pName, double* pOut, double fDefault)
{
    *pOut = fDefault;
    const char* v = nullptr;
    const int status = QV_SvgGetAttributeRaw(a, pName, &v, nullptr);
    if (status == QV_SVG_OK)
        *pOut = QV_StrToDoubleC(v, nullptr);
    return status;
}

// Applies transform, style, id and class, then what the kind adds. A bad transform ends the work
// at once, whereas a style fault is held back and returned only if the kind's attributes
// succeeded. A result other than QV_SVG_OK keeps SvgStartElement from registering the id.
int QV_SvgElementApplyAttributes(QV_SVG_ELEMENT* e, const char** a)
{
    const char* v = nullptr;
    if (QV_SvgGetAttributeRaw(a, "transform", &v, nullptr) == QV_SVG_OK) {
        const int s = QV_SvgParseTransform(&e->transform, v);
        if (s != QV_SVG_OK)
            return s;
    }
    const int styleStatus = QV_SvgApplyStyleAttributes(&e->style, a);
    if (QV_SvgGetAttributeRaw(a, "id", &v, nullptr) == QV_SVG_OK)
        e->id = std::make_unique<std::string>(v);
    if (QV_SvgGetAttributeRaw(a, "class", &v, nullptr) == QV_SVG_OK)
        e->cls = std::make_unique<std::string>(v);
    int status = QV_SVG_OK;
    switch (e->kind) {
    case QV_SVG_KIND_SVG:
    case QV_SVG_KIND_SYMBOL:
        e->width.orientation = 0, e->height.orientation = 1, e->x.orientation = 0, e->y.orientation = 1;
        QV_SvgGetAttribute(a, "width", &e->width, "100%");
        QV_SvgGetAttribute(a, "height", &e->height, "100%");
        QV_SvgGetAttribute(a, "x", &e->x, "0");
        QV_SvgGetAttribute(a, "y", &e->y, "0");
        if (QV_SvgGetAttributeRaw(a, "viewBox", &v, nullptr) == QV_SVG_OK) {
            QV_SvgParseViewBox(v, &e->viewBox);
            // Without preserveAspectRatio a viewBox of another aspect is centred whole
            // (xMidYMid meet), as every reader draws it; "none" stretches it.
            e->viewBox.flags = 6 | 0x10;
            // A value other than 0 in the low four bits is also what makes RenderElementBody apply
            // the viewBox, so "none" has to be 1 and not 0.
            if (QV_SvgGetAttributeRaw(a, "preserveAspectRatio", &v, nullptr) == QV_SVG_OK) {
                while (*v == ' ' || *v == '\t' || *v == '\n' || *v == '\r')
                    ++v;
                if (std::strncmp(v, "none", 4) == 0)
                    e->viewBox.flags = 1;
                else
                    QV_SvgParsePreserveAspectRatio(v, &e->viewBox);
            }
        }
        break;
    case QV_SVG_KIND_USE: status = ApplyUseAttributes(e, a); break;
    case QV_SVG_KIND_PATH:
        // StartPoly has already filled the path of a polygon or polyline, so "d" is required only
        // while there are no operations.
        if (e->path.ops.empty()) {
            if (QV_SvgGetAttributeRaw(a, "d", &v, nullptr) != QV_SVG_OK)
                return QV_SVG_PARSE_ERROR;
            status = QV_SvgParsePathData(&e->path, v);
        }
        break;
    case QV_SVG_KIND_TEXT:
        e->lengths[0].orientation = 0, e->lengths[1].orientation = 1;
        QV_SvgGetAttribute(a, "x", &e->lengths[0], "0");
        QV_SvgGetAttribute(a, "y", &e->lengths[1], "0");
        break;
    case QV_SVG_KIND_GRADIENT: status = ApplyGradientAttributes(e, a); break;
    case QV_SVG_KIND_PATTERN: status = ApplyPatternAttributes(e, a); break;
    case QV_SVG_KIND_IMAGE: status = QV_SvgImageApplyAttributes(&e->image, a); break;
    case QV_SVG_KIND_FILTER:
        e->filterRegion = std::make_unique<svgtk::CQV_SvgFilterRegion>();
        status = e->filterRegion->ReadAttributes(a);
        break;
    case QV_SVG_KIND_CLIP_PATH:
    case QV_SVG_KIND_MASK:
        // The two kinds name the attribute differently but share clipUnits; a word other than
        // "objectBoundingBox" counts as user space.
        if (QV_SvgGetAttributeRaw(a, e->kind == QV_SVG_KIND_MASK ? "maskContentUnits" : "clipPathUnits", &v,
                                  nullptr) == QV_SVG_OK)
            e->clipUnits = std::strcmp(v, "objectBoundingBox") == 0 ? QV_SVG_BOUNDING_BOX : QV_SVG_USER_SPACE;
        break;
    default: break;
    }
    if (status != QV_SVG_OK)
        return status;
    return styleStatus;
}

namespace {

int RenderElementBody(const QV_SVG_ELEMENT* e, const QV_SVG_STYLE* style, CQV_SvgParser* parser);

// The clip path or mask an element names, when it is one; references are not followed
// from inside another clip path or mask.
const QV_SVG_ELEMENT* FindClip(const QV_SVG_ELEMENT* e, const std::string& id, int kind)
{
    // RenderClipContent raises clipDepth while it draws, so a clip path whose content names that
    // same clip path finds nothing here instead of recursing.
    if (id.empty() || !e->document || e->document->clipDepth > 0)
        return nullptr;
    const QV_SVG_ELEMENT* target = QV_SvgFetchElementById(e->document, id.c_str());
    return target && target->kind == kind ? target : nullptr;
}

// Reports the content of a clip path or mask as one group, in the user space of the
// element it clips (or its extent, for bounding-box units).
void RenderClipContent(const QV_SVG_ELEMENT* e, const QV_SVG_ELEMENT* clip, int kind, CQV_SvgParser* parser)
{
    const QV_SVG_RENDER_ENGINE& en = parser->m_Engine;
    void* u = parser->m_pUserData;
    const bool box = clip->clipUnits == QV_SVG_BOUNDING_BOX;
    if (en.begin_clip_content)
        en.begin_clip_content(u, kind, box);
    // Has to stay paired with the decrement below: a return in between would leave later elements
    // of the document without their clips.
    ++e->document->clipDepth;
    if (en.begin_group)
        en.begin_group(u, nullptr, &clip->style, 1.0);
    // In user space the clip moves with the element it clips, so the element's transform is
    // multiplied in. For box units the engine has been told through begin_clip_content, and only
    // the clip's own transform is reported.
    CallTransform(parser, box ? clip->transform : QV_SvgTransformMultiply(e->transform, clip->transform));
    QV_SvgStyleRender(&clip->style, parser);
    // Called directly because QV_SvgElementRender returns without drawing when it is given a clip
    // path or a mask.
    RenderChildren(clip, parser);
    if (en.end_group)
        en.end_group(u, 1.0);
    --e->document->clipDepth;
    if (en.end_clip_content)
        en.end_clip_content(u, kind);
}

} // namespace

namespace {

// The element and its ancestors for the style sheets; a copy made by "use" is matched
// where its original stands, as other readers do.
std::vector<CQV_SvgCssSubject> SelectorChain(const QV_SVG_ELEMENT* e)
{
    // The element comes first and the outermost ancestor last. The entries point into the tree, so
    // the chain is good only while the tree stands.
    std::vector<CQV_SvgCssSubject> chain;
    for (const QV_SVG_ELEMENT* p = e->original ? e->original : e; p; p = p->parent) {
        CQV_SvgCssSubject s;
        s.key = p;
        s.tag = &p->tag;
        s.id = p->id ? p->id->c_str() : nullptr;
        s.cls = p->cls ? p->cls->c_str() : nullptr;
        s.attributes = &p->attributes;
        chain.push_back(s);
    }
    return chain;
}

} // namespace

const QV_SVG_ELEMENT* QV_SvgPatternContent(const QV_SVG_ELEMENT& pattern)
{
    // Links are followed a few steps, never round in a circle.
    const QV_SVG_ELEMENT* at = &pattern;
    // A pattern's own content wins if it has children, otherwise the nearest linked pattern that
    // has some. Two empty patterns linked to each other end the loop after 16 visits with null.
    for (int step = 0; at && step < 16; ++step) {
        if (at->pattern.content && !at->pattern.content->children.empty())
            return at->pattern.content;
        at = at->pattern.linked;
    }
    return nullptr;
}

// Draws one element: checks display, works out the style, then draws the body, wrapped in a mask
// and a clip if it names them. After a cancel it returns QV_SVG_OK at once, so the walk unwinds
// without looking like a fault. An element that is not displayed returns QV_SVG_INVALID_VALUE, and
// RenderChildren goes on with the next one.
int QV_SvgElementRender(const QV_SVG_ELEMENT* e, CQV_SvgParser* parser)
{
    if (parser->IsCancelled())
        return QV_SVG_OK;
    if (QV_SvgStyleCheckDisplay(&e->style) != QV_SVG_OK)
        return QV_SVG_INVALID_VALUE;
    const QV_SVG_STYLE* style = &e->style;
    QV_SVG_STYLE classed;
    // Rules are matched while rendering, not while reading, so a style element late in the text
    // also reaches elements before it. The result goes into a local copy, and the element's own
    // style stays as it was read.
    if (e->document && !e->document->cssRules.Empty()) {
        std::string important;
        const std::string rules = e->document->cssRules.Match(SelectorChain(e), &important);
        if (!rules.empty() || !important.empty()) {
            classed = e->style;
            // The order of the three calls sets the precedence: sheet rules go over the element's
            // style, its style attribute over those, and important rules over everything. A fill
            // of blue from a plain rule gives way to green in the style attribute, but an
            // important blue wins.
            QV_SvgParseStyleAttribute(&classed, rules.c_str());
            QV_SvgParseStyleAttribute(&classed, e->styleText.c_str());
            QV_SvgParseStyleAttribute(&classed, important.c_str());
            style = &classed;
            // Checked a second time because a rule may have changed the display value.
            if (QV_SvgStyleCheckDisplay(style) != QV_SVG_OK)
                return QV_SVG_INVALID_VALUE;
        }
    }
    // Clip paths, masks and their definitions are drawn only through the elements that use
    // them; filters are not applied, and their content is never drawn.
    if (e->kind == QV_SVG_KIND_CLIP_PATH || e->kind == QV_SVG_KIND_MASK || e->kind == QV_SVG_KIND_FILTER)
        return QV_SVG_OK;
    const QV_SVG_ELEMENT* clip = FindClip(e, style->clipPath, QV_SVG_KIND_CLIP_PATH);
    const QV_SVG_ELEMENT* mask = FindClip(e, style->mask, QV_SVG_KIND_MASK);
    if (!clip && !mask)
        return RenderElementBody(e, style, parser);
    const QV_SVG_RENDER_ENGINE& en = parser->m_Engine;
    void* u = parser->m_pUserData;
    // The mask is opened first and closed last, so the clip lies inside it. The shape of either is
    // reported only after the body, so an engine has to hold the body until end_clip.
    if (mask && en.begin_clip)
        en.begin_clip(u, QV_SVG_CLIP_MASK);
    if (clip && en.begin_clip)
        en.begin_clip(u, QV_SVG_CLIP_PATH);
    const int status = RenderElementBody(e, style, parser);
    if (clip) {
        RenderClipContent(e, clip, QV_SVG_CLIP_PATH, parser);
        if (en.end_clip)
            en.end_clip(u, QV_SVG_CLIP_PATH);
    }
    if (mask) {
        RenderClipContent(e, mask, QV_SVG_CLIP_MASK, parser);
        if (en.end_clip)
            en.end_clip(u, QV_SVG_CLIP_MASK);
    }
    return status;
}

namespace {

// Where the picture's pixels go in its rectangle, by its preserveAspectRatio: whole
// inside it ("meet"), or covering it ("slice": then true, the rectangle must clip);
// "none" stretches over the rectangle. Lengths of other units than the width's are
// left alone.
bool FitPicture(const QV_SVG_IMAGE& image, CQV_SvgLength& x, CQV_SvgLength& y, CQV_SvgLength& w, CQV_SvgLength& h)
{
    // Alignments from 2 to 10 form a grid of three by three: 6 gives ax = 4 % 3 = 1 and ay = 4 / 3
    // = 1, the middle both ways, and 10 gives 2 and 2. Below 2 the rectangle is left alone and the
    // picture stretches over it.
    const int align = image.aspect.flags & 0x0F;
    const bool slice = (image.aspect.flags & 0x30) == 0x20;
    // Percentages are left out because width and height may resolve against different sizes, and a
    // picture without pixels would cause a division by zero below.
    if (align < 2 || w.unit != h.unit || w.unit == svgtk::QV_SVG_UNIT_PERCENT || image.pixelWidth == 0 ||
        image.pixelHeight == 0)
        return false;
    // An offset of 0 is the same in every unit and can take over the size's unit; another offset
    // must already have it, or the sums below would mix units.
    if ((x.value != 0 && x.unit != w.unit) || (y.value != 0 && y.unit != h.unit))
        return false;
    const double sx = w.value / image.pixelWidth, sy = h.value / image.pixelHeight;
    // A 200 by 100 picture in a 100 by 100 rectangle has sx 0.5 and sy 1. "meet" takes 0.5, giving
    // 100 by 50, and alignment 6 moves y by (100 - 50) * 1 / 2 = 25. "slice" takes 1, giving 200
    // by 100, moves x by (100 - 200) * 1 / 2 = -50, and returns true because the picture
    // overhangs.
    const double s = slice ? std::max(sx, sy) : std::min(sx, sy);
    const double fw = image.pixelWidth * s, fh = image.pixelHeight * s;
    const int ax = (align - 2) % 3, ay = (align - 2) / 3;
    x.value += (w.value - fw) * ax / 2.0, x.unit = w.unit;
    y.value += (h.value - fh) * ay / 2.0, y.unit = h.unit;
    w.value = fw, h.value = fh;
    return slice && (sx != sy);
}

// Reports the element between a begin and an end callback, as a group with opacity or as a single
// element; a defs gets neither, and its children are not drawn. In between come the viewport, the
// viewBox or transform, the style and then the content. A callback that is null is left out.
int RenderElementBody(const QV_SVG_ELEMENT* e, const QV_SVG_STYLE* style, CQV_SvgParser* parser)
{
    const QV_SVG_RENDER_ENGINE& en = parser->m_Engine;
    void* u = parser->m_pUserData;
    const char* id = e->id ? e->id->c_str() : nullptr;
    const int k = e->kind;
    const bool isGroup = k == QV_SVG_KIND_SVG || k == QV_SVG_KIND_G || k == QV_SVG_KIND_USE;
    if (isGroup) {
        if (en.begin_group)
            en.begin_group(u, id, style, style->opacity);
    } else if (k != QV_SVG_KIND_DEFS) {
        if (en.begin_element)
            en.begin_element(u, id, style);
    }
    if (k == QV_SVG_KIND_SVG && en.set_viewport_dimension)
        en.set_viewport_dimension(u, &e->width, &e->height);
    bool viewBoxApplied = false;
    // Only svg and symbol elements read a viewBox, so a group that has one is a symbol's copy made
    // by ApplyUseAttributes. The flag is added to a local copy to mark that case for
    // apply_view_box.
    if ((k == QV_SVG_KIND_SVG || k == QV_SVG_KIND_G) && (e->viewBox.flags & 0x0F)) {
        QV_SVG_VIEW_BOX viewBox = e->viewBox;
        if (k == QV_SVG_KIND_G)
            viewBox.flags |= kSvgViewBoxNoClip;
        if (en.apply_view_box)
            en.apply_view_box(u, &e->x, &e->y, &e->width, &e->height, &viewBox);
        viewBoxApplied = true;
    }
    if (!viewBoxApplied && k != QV_SVG_KIND_DEFS) {
        QV_SVG_TRANSFORM t = e->transform;
        // The x and y of a use act as a translation inside its own transform: with 10 and 20 its
        // content moves 10 across and 20 down in the use's space.
        if (k == QV_SVG_KIND_USE) {
            QV_SVG_TRANSFORM shift;
            shift.e = e->x.value, shift.f = e->y.value;
            t = QV_SvgTransformMultiply(t, shift);
        }
        CallTransform(parser, t);
    }
    QV_SvgStyleRender(style, parser);
    int status = QV_SVG_OK;
    // Visibility does not hide a group as a whole, because a child can be visible again; the
    // children are checked one by one. A hidden element still gets its end callback, so begin and
    // end stay paired.
    const bool hidden = !isGroup && QV_SvgStyleCheckVisibility(style) != QV_SVG_OK;
    if (hidden) {
        status = QV_SVG_INVALID_VALUE;
    } else {
        switch (k) {
        case QV_SVG_KIND_SVG:
        case QV_SVG_KIND_G:
        case QV_SVG_KIND_USE: status = RenderChildren(e, parser); break;
        case QV_SVG_KIND_PATH: status = RenderPath(e->path, parser); break;
        case QV_SVG_KIND_CIRCLE:
        case QV_SVG_KIND_ELLIPSE:
            // A radius of 0 in either direction draws nothing.
            if (e->lengths[2].value != 0 && e->lengths[3].value != 0 && en.render_ellipse)
                en.render_ellipse(u, &e->lengths[0], &e->lengths[1], &e->lengths[2], &e->lengths[3]);
            break;
        case QV_SVG_KIND_LINE:
            if (en.render_line)
                en.render_line(u, &e->lengths[0], &e->lengths[1], &e->lengths[2], &e->lengths[3]);
            break;
        case QV_SVG_KIND_RECT:
            if (en.render_rect)
                en.render_rect(u, &e->lengths[0], &e->lengths[1], &e->lengths[2], &e->lengths[3], &e->lengths[4],
                               &e->lengths[5]);
            break;
        case QV_SVG_KIND_TEXT:
            if (en.render_text)
                en.render_text(u, &e->lengths[0], &e->lengths[1], e->text.c_str());
            break;
        case QV_SVG_KIND_PATTERN:
            if (e->patternContent) {
                // StartPattern made the content group without attributes, so the pattern's
                // transform is handed to it just before it is drawn.
                e->patternContent->transform = e->pattern.transform;
                status = QV_SvgElementRender(e->patternContent.get(), parser);
            }
            break;
        case QV_SVG_KIND_IMAGE:
            if (e->image.width.value != 0 && e->image.height.value != 0) {
                // The pixels are loaded into the element while it is drawn, hence the cast on a
                // tree that is otherwise read-only here.
                auto* image = const_cast<QV_SVG_IMAGE*>(&e->image);
                status = QV_SvgImageLoad(image, parser->m_BaseFolder);
                // A picture that fails to load is noted once, however often it is drawn, and the
                // rest of the drawing goes on. A reference of 200 characters is listed as its
                // first 80 and "...".
                if (status != QV_SVG_OK) {
                    // Embedded data is named by its start only.
                    const std::string& href = image->href;
                    const std::string name = href.size() > 80 ? href.substr(0, 80) + "..." : href;
                    std::vector<std::string>& left = parser->m_LeftOutPictures;
                    if (std::find(left.begin(), left.end(), name) == left.end())
                        left.push_back(name);
                }
                if (status == QV_SVG_OK && en.render_image) {
                    // The fitting works on copies, because the clip below needs the rectangle as
                    // the element gave it.
                    CQV_SvgLength x = image->x, y = image->y, w = image->width, h = image->height;
                    // "slice" covers the rectangle and is clipped by it.
                    const bool clipped = FitPicture(*image, x, y, w, h) && en.begin_clip;
                    if (clipped)
                        en.begin_clip(u, QV_SVG_CLIP_PATH);
                    en.render_image(u, image->pixels.data(), image->pixelWidth, image->pixelHeight, &x, &y, &w, &h);
                    if (clipped) {
                        // As in QV_SvgElementRender, the clip's shape follows what it clips. Here
                        // it is the picture's rectangle with corner radii of 0, reported as an
                        // element of its own with a fresh style.
                        if (en.begin_clip_content)
                            en.begin_clip_content(u, QV_SVG_CLIP_PATH, false);
                        QV_SVG_STYLE frame;
                        QV_SvgStyleInit(&frame, e->document);
                        if (en.begin_element)
                            en.begin_element(u, nullptr, &frame);
                        const CQV_SvgLength zero(0, svgtk::QV_SVG_UNIT_PX, svgtk::QV_SVG_OTHER_AXIS);
                        if (en.render_rect)
                            en.render_rect(u, &image->x, &image->y, &image->width, &image->height, &zero, &zero);
                        if (en.end_element)
                            en.end_element(u);
                        if (en.end_clip_content)
                            en.end_clip_content(u, QV_SVG_CLIP_PATH);
                        if (en.end_clip)
                            en.end_clip(u, QV_SVG_CLIP_PATH);
                    }
                }
            }
            break;
        case QV_SVG_KIND_MARKER: status = QV_SVG_NO_ELEMENT; break;
        default: break;
        }
    }
    if (isGroup) {
        if (en.end_group)
            en.end_group(u, style->opacity);
    } else if (k != QV_SVG_KIND_DEFS) {
        if (en.end_element)
            en.end_element(u);
    }
    return status;
}

} // namespace

// Reads from the descriptor's current offset, so bytes that stdio has already buffered from pFile
// would be missed. gzclose closes only the duplicate, and pFile stays with the caller. zlib passes
// input that is not gzip through unchanged, so plain and compressed files take the same path.
int QV_SvgReadFile(CQV_SvgParser* parser, QV_SVG_DOCUMENT* d, FILE* pFile)
{
    d->parser = parser;
    if (d->keepsSource)
        d->file = pFile;
    const int fd = dup(fileno(pFile));
    if (fd < 0)
        return QV_SVG_READ_ERROR;
    gzFile gz = gzdopen(fd, "r");
    if (!gz) {
        close(fd);
        return QV_SVG_READ_ERROR;
    }
    int status = QV_SvgParseBegin(d);
    if (status != QV_SVG_OK) {
        gzclose(gz);
        return status;
    }
    std::vector<char> block(kSvgBlockSize);
    while (true) {
        const int n = gzread(gz, block.data(), unsigned(block.size()));
        if (n < 0) {
            // Stored in the document so that QV_SvgParseEnd leaves out the final expat call and
            // returns this status.
            d->status = QV_SVG_READ_ERROR;
            break;
        }
        // A cancelled read also leaves through QV_SvgParseEnd, which frees expat's parser.
        if (n == 0 || (parser && parser->IsCancelled()))
            break;
        if (QV_SvgParseChunk(d, block.data(), size_t(n)) != QV_SVG_OK)
            break;
    }
    status = QV_SvgParseEnd(d);
    gzclose(gz);
    return status;
}

int QV_SvgReadPath(CQV_SvgParser* parser, QV_SVG_DOCUMENT* d, const char* pPath)
{
    if (!pPath || !*pPath)
        return QV_SVG_FILE_NOT_FOUND;
    if (parser) {
        const std::string path(pPath);
        const size_t slash = path.find_last_of('/');
        // The folder that pictures are looked up from: "art/a.svg" gives "art", "/a.svg" gives "/"
        // and "a.svg" gives ".".
        parser->m_BaseFolder = slash == std::string::npos ? std::string(".") : path.substr(0, slash ? slash : 1);
    }
    FILE* file = std::fopen(pPath, "rb");
    if (!file)
        return errno == ENOMEM ? QV_SVG_OUT_OF_MEMORY : errno == ENOENT ? QV_SVG_FILE_NOT_FOUND : QV_SVG_READ_ERROR;
    const int status = QV_SvgReadFile(parser, d, file);
    std::fclose(file);
    // The file is closed: a later look-ahead must not read it.
    if (d->file == file)
        d->file = nullptr;
    return status;
}

// The text is borrowed, not copied. With keepsSource the document also remembers it for a
// look-ahead, so it must stay valid until the caller clears that pointer.
int QV_SvgReadBuffer(CQV_SvgParser* parser, QV_SVG_DOCUMENT* d, const char* pText, size_t nLength)
{
    d->parser = parser;
    if (d->keepsSource)
        d->memory = pText, d->memoryLength = nLength;
    int status = QV_SvgParseBegin(d);
    if (status != QV_SVG_OK)
        return status;
    // Expat takes int lengths: feed big texts in blocks.
    size_t done = 0;
    while (done < nLength && d->status == QV_SVG_OK && !(parser && parser->IsCancelled())) {
        // At most 65536 bytes at a time: a text of 150000 bytes goes in as 65536, 65536 and 18928,
        // with a check for cancelling before each piece.
        const size_t n = std::min(nLength - done, kSvgBlockSize * 8);
        QV_SvgParseChunk(d, pText + done, n);
        done += n;
    }
    return QV_SvgParseEnd(d);
}

void QV_SvgDestroy(std::unique_ptr<QV_SVG_DOCUMENT>* pDocument)
{
    if (pDocument)
        pDocument->reset();
}

void QV_SvgParserInit(QV_SVG_DOCUMENT* d, CQV_SvgParser* pParser)
{
    if (!d)
        return;
    // Has to come first, as it sets d->parser to null as well as ending a parse that is still
    // open.
    QV_SvgParserDeinit(d);
    d->parser = pParser;
    d->status = QV_SVG_OK;
}

// Resets the state of reading only; the tree and the ids are left to QV_SvgDeinit. It may be
// called with null or with no parse open.
int QV_SvgParserDeinit(QV_SVG_DOCUMENT* d)
{
    if (!d)
        return QV_SVG_OK;
    if (d->expat)
        XML_ParserFree(static_cast<XML_Parser>(d->expat));
    d->expat = nullptr;
    d->states.clear();
    d->skipDepth = 0;
    d->textMode = 0;
    d->cdataSheet.reset();
    d->parser = nullptr;
    return QV_SVG_OK;
}

void QV_SvgDeinit(QV_SVG_DOCUMENT* d)
{
    if (!d)
        return;
    QV_SvgParserDeinit(d);
    // The ids go before the tree they point into, and the tree before lookAhead, since copies in
    // the tree refer to elements there.
    d->ids.clear();
    d->root.reset();
    d->lookAhead.reset();
    d->lookAheadParsed = false;
    d->lookAheadParses = 0;
}

void QV_SvgInit(QV_SVG_DOCUMENT* d)
{
    QV_SvgDeinit(d);
    if (d)
        d->status = QV_SVG_OK;
}

int QV_SvgCreateLookAhead(QV_SVG_DOCUMENT* d)
{
    if (!d)
        return QV_SVG_PARSE_STATE;
    return d->lookAhead ? QV_SVG_OK : QV_SvgCreate(&d->lookAhead);
}

// Without a root both sizes are 0 px. The two output pointers must not be null.
void QV_SvgGetSize(const QV_SVG_DOCUMENT* d, CQV_SvgLength* pWidth, CQV_SvgLength* pHeight)
{
    if (!d || !d->root) {
        *pWidth = CQV_SvgLength(0, svgtk::QV_SVG_UNIT_PX, svgtk::QV_SVG_OTHER_AXIS);
        *pHeight = *pWidth;
        return;
    }
    *pWidth = d->root->width;
    *pHeight = d->root->height;
}

// True says only that there is a root, not that the root gave a viewBox.
bool QV_SvgGetViewBox(const QV_SVG_DOCUMENT* d, QV_SVG_VIEW_BOX* pViewBox)
{
    if (!d || !d->root)
        return false;
    *pViewBox = d->root->viewBox;
    return true;
}

// Reads the whole source again, once per document until QV_SvgDeinit resets the flag. The flag is
// set before the read, so later calls return QV_SVG_OK even if that read failed, and callers have
// to test lookAhead as well. A read that broke off but left a root counts as a success, because
// the ids found so far can be used.
int QV_SvgParseLookAhead(QV_SVG_DOCUMENT* d)
{
    if (!d->keepsSource)
        return QV_SVG_FILE_NOT_FOUND;
    if (d->lookAheadParsed)
        return QV_SVG_OK;
    d->lookAheadParsed = true;
    QV_SvgCreateLookAhead(d);
    ++d->lookAheadParses;
    // The second pass shares the copy budget of the first.
    d->lookAhead->clonedElements = d->clonedElements;
    CQV_SvgParser* parser = d->parser;
    int status = QV_SVG_FILE_NOT_FOUND;
    if (d->file) {
        // The first pass is still under way here. Its duplicated descriptor shares the file offset
        // with d->file, so the position is saved and put back; otherwise the first pass would go
        // on from where the second one stopped.
        const long pos = std::ftell(d->file);
        std::rewind(d->file);
        status = QV_SvgReadFile(parser, d->lookAhead.get(), d->file);
        std::fseek(d->file, pos, SEEK_SET);
    } else if (d->memory) {
        status = QV_SvgReadBuffer(parser, d->lookAhead.get(), d->memory, d->memoryLength);
    }
    // The second pass started from this document's count, so its total already includes the copies
    // made here.
    d->clonedElements = std::max(d->clonedElements, d->lookAhead->clonedElements);
    return status == QV_SVG_OK || d->lookAhead->root ? QV_SVG_OK : status;
}

CQV_SvgParser::~CQV_SvgParser() = default;

// Takes over pFile and closes it. True only means that there was a file to read: the outcome is in
// m_LastStatus, and whatever tree was built is rendered even after an error. The document's file
// pointer is cleared before the close so that it is not left dangling.
bool CQV_SvgParser::ParseFile(FILE* pFile)
{
    m_pDocument.reset();
    if (!pFile)
        return false;
    QV_SvgCreate(&m_pDocument);
    m_pDocument->keepsSource = true;
    m_LastStatus = QV_SvgReadFile(this, m_pDocument.get(), pFile);
    m_pDocument->file = nullptr;
    std::fclose(pFile);
    KeepParseFacts();
    Render();
    return true;
}

// Takes the same course as ParseFile. The caller keeps the text and may release it after this
// call, since the document's pointer to it is cleared before rendering.
bool CQV_SvgParser::ParseMemory(const char* pText, size_t nLength)
{
    m_pDocument.reset();
    if (!pText)
        return false;
    QV_SvgCreate(&m_pDocument);
    m_pDocument->keepsSource = true;
    m_LastStatus = QV_SvgReadBuffer(this, m_pDocument.get(), pText, nLength);
    m_pDocument->memory = nullptr;
    KeepParseFacts();
    Render();
    return true;
}

// Reads into a document that is dropped on return, so nothing is rendered and only m_LastStatus
// tells the outcome. An earlier m_pDocument is given up even when pFile is null; otherwise the
// file is closed here too.
bool CQV_SvgParser::CheckFile(FILE* pFile)
{
    m_pDocument.reset();
    if (!pFile)
        return false;
    std::unique_ptr<QV_SVG_DOCUMENT> d;
    QV_SvgCreate(&d);
    m_LastStatus = QV_SvgReadFile(this, d.get(), pFile);
    std::fclose(pFile);
    return true;
}

// Once true the answer stays true and the callback is not asked again, so reading and rendering
// agree on it to the end.
bool CQV_SvgParser::IsCancelled()
{
    if (!m_bCancelled && m_IsCancelled && m_IsCancelled())
        m_bCancelled = true;
    return m_bCancelled;
}

// Copies these values into the parser so that they do not depend on the document's lifetime;
// m_pDocument must be set.
void CQV_SvgParser::KeepParseFacts()
{
    m_FirstElement = m_pDocument->firstElement;
    m_nTooDeep = m_pDocument->tooDeep;
    m_bSawContent = m_pDocument->sawContent;
}

// A text without a single known element leaves no root; nothing is drawn then and the result is
// QV_SVG_OK.
int CQV_SvgParser::Render()
{
    if (!m_pDocument || !m_pDocument->root)
        return QV_SVG_OK;
    return QV_SvgElementRender(m_pDocument->root.get(), this);
}

bool CQV_SvgParser::GetViewBox(QV_SVG_VIEW_BOX* pViewBox) const
{
    return QV_SvgGetViewBox(m_pDocument.get(), pViewBox);
}

void CQV_SvgParser::GetSize(CQV_SvgLength* pWidth, CQV_SvgLength* pHeight) const
{
    QV_SvgGetSize(m_pDocument.get(), pWidth, pHeight);
}

} // namespace qvsvgparser
