#pragma once
// Wildcard patterns of the file dialogs ("*.svg") turned into a readable
// format name ("SVG (*.svg)") and into the extensions one format stands for
// ("*.jpg" also accepts "jpeg"). Constant tables; nothing is loaded.

#include <cstddef>

// Size of the text buffers the functions below write into.
constexpr size_t kQV_FileTypeTextSize = 256;

// Writes the description of the pattern (exact, case-sensitive key match).
// False, and the buffer untouched, for a pattern the table does not list.
bool QV_GetFileTypeDescription(const char* pPattern, char* pOut);
// The alternatives of a pattern ("*.jpg" gives "jpg;jpeg", or "*.jpg;*.jpeg"
// with wildcards); keys compare ignoring case. Any other pattern is stripped.
bool QV_ExpandFileType(const char* pPattern, char* pOut, bool bWithWildcards);
// Skips one leading "*" and one leading "."; with wildcards writes "*." and
// the rest. Always true.
bool QV_StripFileTypePattern(const char* pPattern, char* pOut, bool bWithWildcards);
