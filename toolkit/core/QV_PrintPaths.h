#pragma once
// Vector paths handed to the printer: polylines in inches from the paper's corner,
// drawn by the platform's printing code at the printer's own resolution.

#include <string>
#include <vector>

struct QV_PRINT_PATH {
    std::vector<double> points;  // x, y pairs, inch
    bool closed = false;
    bool fill = false;
    double lineWidth = 0.01;     // inch
    double grey = 0.0;           // 0 black .. 1 white
};

struct QV_PRINT_PAGE {
    double paperWidth = 8.5, paperHeight = 11.0;  // inch
    bool landscape = false;
    std::vector<QV_PRINT_PATH> paths;
};
