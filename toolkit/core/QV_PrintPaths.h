#pragma once
// Vector paths handed to the printer: paths in inches from the paper's corner,
// drawn by the platform's printing code at the printer's own resolution.

#include <string>
#include <vector>

// What a point of a path with kinds does.
enum : unsigned char {
    QV_PRINT_LINE = 0,     // line to the point (the first point of a path moves there)
    QV_PRINT_CONTROL = 1,  // two control points, then the end point of a cubic curve
    QV_PRINT_MOVE = 2,     // starts a new sub-path at the point
    QV_PRINT_CLOSE = 3,    // closes the current sub-path; the point itself is not used
};

// One colour stop of a gradient fill.
struct QV_PRINT_STOP {
    double offset = 0;  // 0 .. 1
    double red = 0, green = 0, blue = 0, alpha = 1;
};

enum : int { QV_PRINT_SOLID = 0, QV_PRINT_LINEAR = 1, QV_PRINT_RADIAL = 2 };

struct QV_PRINT_PATH {
    std::vector<double> points;  // x, y pairs, inch
    // One kind per point; empty: the points are one polyline.
    std::vector<unsigned char> kinds;
    bool closed = false;
    bool fill = false;
    bool stroke = true;
    double lineWidth = 0.01;     // inch
    double grey = 0.0;           // 0 black .. 1 white, unless a colour is given
    bool hasColour = false;
    double red = 0, green = 0, blue = 0;  // 0 .. 1, the fill colour when colour is given
    double fillAlpha = 1.0;
    // The stroke's own colour when colour is given.
    double strokeRed = 0, strokeGreen = 0, strokeBlue = 0, strokeAlpha = 1.0;
    // A gradient fill replaces the fill colour: a line from (x1, y1) to (x2, y2), or two
    // circles of radius r1 and r2 about them, inch.
    int gradient = QV_PRINT_SOLID;
    double x1 = 0, y1 = 0, r1 = 0, x2 = 0, y2 = 0, r2 = 0;
    std::vector<QV_PRINT_STOP> stops;
};

// A line of text; (x, y) is the start of its baseline, inch.
struct QV_PRINT_TEXT {
    std::string text;
    double x = 0, y = 0;
    double size = 10.0 / 96.0;   // inch
    double grey = 0.0;
};

// A picture on the page: 32-bit premultiplied pixels, alpha in the high byte of each
// native-order word, drawn into its rectangle just before the path of the given index.
struct QV_PRINT_IMAGE {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;  // width * 4 bytes a row
    double x = 0, y = 0, w = 0, h = 0;  // inch
    size_t beforePath = 0;
    // The picture shows only inside this outline when it has points (a pattern fill).
    QV_PRINT_PATH clip;
};

struct QV_PRINT_PAGE {
    double paperWidth = 8.5, paperHeight = 11.0;  // inch, as the paper lies in front of the user
    bool landscape = false;
    std::vector<QV_PRINT_PATH> paths;
    std::vector<QV_PRINT_IMAGE> images;
    std::vector<QV_PRINT_TEXT> texts;  // drawn over the paths
};
