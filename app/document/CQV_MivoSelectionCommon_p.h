#pragma once
// The comparisons the selection's common-value queries and its summary share.

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectPattern.h"

namespace mivo_selection_common {

// Doubles compare exactly and a NaN never agrees; other values by their inequality.
template <typename T>
bool ValuesDiffer(const T& a, const T& b)
{
    return a != b;
}
template <>
inline bool ValuesDiffer<double>(const double& a, const double& b)
{
    return !(a == b);
}

inline const CQV_MivoPatternFill* PatternOf(const CQV_MivoObject* object)
{
    const CQV_MivoObjectPattern* pattern = object->GetPatternFill();
    return pattern ? &pattern->m_PatternFill : nullptr;
}

} // namespace mivo_selection_common
