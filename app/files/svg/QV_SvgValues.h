#pragma once
// Readers of SVG attribute values: numbers, lengths, colours, paints,
// transform lists, viewBox, preserveAspectRatio and path data. Every reader
// answers a parser status (see CQV_SvgParser.h) and leaves its output as it
// was for the part it could not read.

#include <cstdint>
#include <vector>

#include "app/files/svg/CQV_SvgLength.h"

namespace qvsvgparser {

enum {
    QV_SVG_OK = 0,
    QV_SVG_OUT_OF_MEMORY = 1,
    QV_SVG_READ_ERROR = 2,
    QV_SVG_FILE_NOT_FOUND = 3,
    QV_SVG_INVALID_VALUE = 4,
    QV_SVG_PARSE_STATE = 5,
    QV_SVG_PARSE_ERROR = 6,
    QV_SVG_BAD_REFERENCE = 7,
    QV_SVG_LIST_EXHAUSTED = 1001,
    QV_SVG_NO_ELEMENT = 1002,
    QV_SVG_ATTRIBUTE_ABSENT = 1003,
    QV_SVG_NOT_PNG = 1004,
    QV_SVG_NOT_JPEG = 1005,
};

struct QV_SVG_DOCUMENT;
struct QV_SVG_ELEMENT;

struct QV_SVG_COLOR {
    int current = 0;    // 1 for "currentColor"
    uint32_t rgb = 0;   // 0x00RRGGBB
};

inline int QV_SvgColorRed(const QV_SVG_COLOR& c) { return int((c.rgb >> 16) & 0xFF); }
inline int QV_SvgColorGreen(const QV_SVG_COLOR& c) { return int((c.rgb >> 8) & 0xFF); }
inline int QV_SvgColorBlue(const QV_SVG_COLOR& c) { return int(c.rgb & 0xFF); }

struct QV_SVG_GRADIENT;

enum { QV_SVG_PAINT_NONE = 0, QV_SVG_PAINT_COLOR = 1, QV_SVG_PAINT_GRADIENT = 2, QV_SVG_PAINT_PATTERN = 3 };

struct QV_SVG_PAINT {
    int kind = QV_SVG_PAINT_NONE;
    QV_SVG_COLOR color;
    const QV_SVG_GRADIENT* gradient = nullptr; // not owned
    const QV_SVG_ELEMENT* pattern = nullptr;   // not owned
};

// A point maps to (a·x + c·y + e, b·x + d·y + f).
struct QV_SVG_TRANSFORM {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

// This transform applied after the other one: the result maps p to this(other(p)).
QV_SVG_TRANSFORM QV_SvgTransformMultiply(const QV_SVG_TRANSFORM& outer, const QV_SVG_TRANSFORM& inner);

struct QV_SVG_VIEW_BOX {
    double x = 0, y = 0, width = 0, height = 0;
    // Low four bits the alignment (0 none given, 1 "none", 2..10 xMinYMin..xMaxYMax),
    // then two bits: 1 meet, 2 slice; then kSvgViewBoxNoClip.
    uint8_t flags = 0;
};
// Set when drawn: the viewport does not clip what is drawn (a symbol drawn through use,
// as the reference renderer draws it; inner svg elements clip).
constexpr uint8_t kSvgViewBoxNoClip = 0x40;

enum {
    QV_SVG_OP_MOVE = 0,
    QV_SVG_OP_LINE = 2,
    QV_SVG_OP_CUBIC = 8,
    QV_SVG_OP_QUAD = 12,
    QV_SVG_OP_ARC = 16,
    QV_SVG_OP_CLOSE = 18,
};

// The geometry of a path element, every coordinate absolute.
struct QV_SVG_PATH {
    double startX = 0, startY = 0;
    double curX = 0, curY = 0;
    int lastOp = -1;
    double cubicReflX = 0, cubicReflY = 0;
    double quadReflX = 0, quadReflY = 0;
    std::vector<uint8_t> ops;
    std::vector<double> args;

    void Add(int op, const double* pArgs, int count);
};

int QV_SvgPathArgCount(int op);

enum { QV_SVG_GRADIENT_LINEAR = 0, QV_SVG_GRADIENT_RADIAL = 1 };
enum { QV_SVG_SPREAD_PAD = 0, QV_SVG_SPREAD_REFLECT = 1, QV_SVG_SPREAD_REPEAT = 2 };
enum { QV_SVG_USER_SPACE = 0, QV_SVG_BOUNDING_BOX = 1 };

struct QV_SVG_GRADIENT_STOP {
    QV_SVG_COLOR color;
    double offset = 0; // 0..1
    double opacity = 1;
};

struct QV_SVG_GRADIENT {
    int sort = QV_SVG_GRADIENT_LINEAR;
    // Linear x1, y1, x2, y2; radial cx, cy, r, fx, fy.
    svgtk::CQV_SvgLength coords[5];
    int units = QV_SVG_BOUNDING_BOX;
    int spread = QV_SVG_SPREAD_PAD;
    QV_SVG_TRANSFORM transform;
    std::vector<QV_SVG_GRADIENT_STOP> stops;
};

struct QV_SVG_PATTERN {
    QV_SVG_ELEMENT* content = nullptr; // owned by the pattern element
    const QV_SVG_ELEMENT* linked = nullptr; // the pattern its href names, not owned
    int units = QV_SVG_BOUNDING_BOX;
    int contentUnits = QV_SVG_USER_SPACE;
    svgtk::CQV_SvgLength x, y, width, height;
    QV_SVG_TRANSFORM transform;
};

void QV_SvgSkipSpace(const char** ppCursor);
bool QV_SvgIsSpace(char c);
int QV_SvgParseNumbers(const char* pText, double* pOut, int n, const char** ppEnd);
int QV_SvgParseNumberList(const char* pText, std::vector<double>& out, const char** ppEnd);
int QV_SvgParseLength(svgtk::CQV_SvgLength* pLength, const char* pText, int defaultUnit);
int QV_SvgParseColor(QV_SVG_COLOR* pColor, const char* pText);
int QV_SvgParsePaint(QV_SVG_PAINT* pPaint, QV_SVG_DOCUMENT* pDocument, const char* pText);
int QV_SvgParseTransform(QV_SVG_TRANSFORM* pTransform, const char* pText);
int QV_SvgParseViewBox(const char* pText, QV_SVG_VIEW_BOX* pViewBox);
int QV_SvgParsePreserveAspectRatio(const char* pText, QV_SVG_VIEW_BOX* pViewBox);
int QV_SvgParsePathData(QV_SVG_PATH* pPath, const char* pText);

} // namespace qvsvgparser
