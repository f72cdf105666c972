#pragma once
// The lengths a cutter is driven in: its steps per inch, and the units its settings
// convert between.

#include <cstdint>

#include "toolkit/ui/QV_MeasureUnit.h"

inline constexpr double kMivoMmPerInch = qv_measure_unit::kMmPerInch;
// Plotter steps of the HPGL-speaking cutters: 40 a millimetre.
inline constexpr int64_t kMivoHpglStepsPerInch = 1016;
// Steps of the GPGL-speaking cutters: 20 a millimetre.
inline constexpr int64_t kMivoGpglStepsPerInch = 508;

// What a length handed to the settings' conversions is in. The values are the codes
// callers have always passed; any other value means device steps as well.
enum class CQV_MivoCutterUnit : int { Inch = 0, Mm = 1, Device = 2 };

namespace mivo_cutter_unit {

// Device steps of a length at a resolution of stepsPerInch.
constexpr double ToSteps(CQV_MivoCutterUnit unit, double value, int64_t stepsPerInch)
{
    if (unit == CQV_MivoCutterUnit::Inch)
        return value * static_cast<double>(stepsPerInch);
    if (unit == CQV_MivoCutterUnit::Mm)
        return value / kMivoMmPerInch * static_cast<double>(stepsPerInch);
    return value;
}

// The length of a number of device steps; none at a resolution of 0.
constexpr double FromSteps(CQV_MivoCutterUnit unit, double steps, int64_t stepsPerInch)
{
    if (unit != CQV_MivoCutterUnit::Inch && unit != CQV_MivoCutterUnit::Mm)
        return steps;
    if (stepsPerInch == 0)
        return 0.0;
    if (unit == CQV_MivoCutterUnit::Inch)
        return steps / static_cast<double>(stepsPerInch);
    return steps / static_cast<double>(stepsPerInch) * kMivoMmPerInch;
}

} // namespace mivo_cutter_unit
