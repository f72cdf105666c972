#pragma once
// The units a document shows its lengths in, and those of the user's own mat sizes. Each
// is stored by its code, so the values are the codes as written in projects and
// preferences.

#include <cstdint>

#include "toolkit/ui/QV_MeasureUnit.h"

// A document's m_Units.
enum class CQV_MivoDocUnit : int32_t { Inch = 0, Mm = 1, Cm = 2 };

// A custom mat size's nUnit: another order than the document's.
enum class CQV_MivoMatSizeUnit : int32_t { Inch = 0, Cm = 1, Mm = 2 };

namespace mivo_doc_unit {

// Mat sizes are kept in thousandths of an inch.
inline constexpr double kMilsPerInch = 1000.0;

// Whether a stored code names a unit; the views keep their scale for any other.
constexpr bool IsUnit(int32_t code) { return code >= 0 && code <= 2; }

constexpr double PerInch(CQV_MivoDocUnit unit)
{
    return unit == CQV_MivoDocUnit::Mm   ? qv_measure_unit::kMmPerInch
           : unit == CQV_MivoDocUnit::Cm ? qv_measure_unit::kCmPerInch
                                         : 1.0;
}

constexpr double PerInch(CQV_MivoMatSizeUnit unit)
{
    return unit == CQV_MivoMatSizeUnit::Cm   ? qv_measure_unit::kCmPerInch
           : unit == CQV_MivoMatSizeUnit::Mm ? qv_measure_unit::kMmPerInch
                                             : 1.0;
}

// The unit the measure boxes show a document's lengths in.
constexpr QV_MeasureUnit BoxUnit(CQV_MivoDocUnit unit)
{
    return unit == CQV_MivoDocUnit::Mm ? QV_MeasureUnit::Mm
           : unit == CQV_MivoDocUnit::Cm ? QV_MeasureUnit::Cm
                                         : QV_MeasureUnit::Inch;
}

// Units per inch and the boxes' unit of a stored code; false, and both left as they
// were, for a code that names no unit.
inline bool ScaleOfCode(int32_t code, double* perInch, QV_MeasureUnit* boxUnit)
{
    if (!IsUnit(code))
        return false;
    const CQV_MivoDocUnit unit = CQV_MivoDocUnit(code);
    if (perInch)
        *perInch = PerInch(unit);
    if (boxUnit)
        *boxUnit = BoxUnit(unit);
    return true;
}

} // namespace mivo_doc_unit
