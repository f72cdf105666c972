#pragma once
// The project file's masked coordinates: made in the version 5 code, used by version 2's
// too. Apart from the attribute helpers, which the cartridge objects share.

#include "toolkit/core/CQV_XmlWriter.h"

namespace mivo_vesk {

// A coordinate written as the decimal text of value + offset, computed on the digits so
// that taking the offset away gives back the same double; and the reverse, which also
// takes exponent forms.
void WriteMaskedCoordinate(CQV_XmlWriter& w, double value, long long offset);
bool ReadMaskedCoordinate(const char* pText, double offset, double& out);

}  // namespace mivo_vesk
