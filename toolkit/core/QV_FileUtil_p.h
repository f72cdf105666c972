#pragma once
// Whole-file reading; replacing a file goes through QV_SafeWrite.h.

#include <string>
#include <vector>

namespace qv_file {

// Reads the whole file ("rb"); false when it cannot be opened or read.
bool ReadAll(const char* pPath, std::vector<unsigned char>& bytes);

} // namespace qv_file
