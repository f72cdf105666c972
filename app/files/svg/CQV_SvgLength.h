#pragma once
// An SVG length as the SVG parser reads it: a number, its unit and the axis it
// is measured along (percentages resolve against that axis).

namespace svgtk {

enum {
    QV_SVG_UNIT_CM = 0,
    QV_SVG_UNIT_EM = 1,
    QV_SVG_UNIT_EX = 2,
    QV_SVG_UNIT_IN = 3,
    QV_SVG_UNIT_MM = 4,
    QV_SVG_UNIT_PC = 5,
    QV_SVG_UNIT_PERCENT = 6,
    QV_SVG_UNIT_PT = 7,
    QV_SVG_UNIT_PX = 8,
};

enum {
    QV_SVG_HORIZONTAL = 0,
    QV_SVG_VERTICAL = 1,
    QV_SVG_OTHER_AXIS = 2,
};

class CQV_SvgLength {
public:
    CQV_SvgLength() = default;
    CQV_SvgLength(double v, int u, int o) : value(v), unit(u), orientation(o) {}

    // The length in user units, given the user units per inch and the
    // reference size that a percentage is taken of.
    double ToUserUnits(double unitsPerInch, double percentBase) const;

    double value = 0.0;
    int unit = QV_SVG_UNIT_PX;
    int orientation = QV_SVG_HORIZONTAL;
};

} // namespace svgtk
