#pragma once
// The unit a measure box shows its number in. The values are the codes the boxes have
// always been given.

#include <cstdint>

enum class QV_MeasureUnit : int32_t {
    None = 0,
    Inch = 1,
    Mm = 2,
    Cm = 3,
    Point = 4,
    Percent = 5,
    Metre = 6,
    Foot = 7,
};

namespace qv_measure_unit {

// An inch in the length units the boxes show.
inline constexpr double kMmPerInch = 25.4;
inline constexpr double kCmPerInch = 2.54;
inline constexpr double kPointsPerInch = 72.0;
inline constexpr double kMetresPerInch = 0.0254;

// The suffix a box writes after its number; "%%" survives a second formatting pass.
constexpr const char* Suffix(QV_MeasureUnit unit)
{
    switch (unit) {
    case QV_MeasureUnit::Inch:
        return "in";
    case QV_MeasureUnit::Mm:
        return "mm";
    case QV_MeasureUnit::Cm:
        return "cm";
    case QV_MeasureUnit::Point:
        return "pt";
    case QV_MeasureUnit::Percent:
        return "%%";
    case QV_MeasureUnit::Metre:
        return "m";
    case QV_MeasureUnit::Foot:
        return "ft";
    default:
        return "";
    }
}

// One of the unit in inches; 0 for units that are no lengths.
constexpr double InchesPer(QV_MeasureUnit unit)
{
    switch (unit) {
    case QV_MeasureUnit::Inch:
        return 1.0;
    case QV_MeasureUnit::Mm:
        return 1.0 / kMmPerInch;
    case QV_MeasureUnit::Cm:
        return 1.0 / kCmPerInch;
    case QV_MeasureUnit::Point:
        return 1.0 / kPointsPerInch;
    case QV_MeasureUnit::Metre:
        return 1.0 / kMetresPerInch;
    case QV_MeasureUnit::Foot:
        return 12.0;
    default:
        return 0.0;
    }
}

} // namespace qv_measure_unit
