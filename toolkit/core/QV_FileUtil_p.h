#pragma once
// Whole-file reading and the temporary file beside a target that streaming writers fill
// and then rename into place, so a target is never left half-written.

#include <string>
#include <vector>

namespace qv_file {

// Reads the whole file ("rb"); false when it cannot be opened or read.
bool ReadAll(const char* pPath, std::vector<unsigned char>& bytes);

// Creates a new, empty file in the target's folder with a unique name; it takes the mode
// of the file it will replace, else 0644. False when it cannot be created.
bool CreateTempBeside(const char* pTarget, std::string& tempPath);

// Renames the finished temporary file over the target; removes it when that fails.
bool CommitTemp(const std::string& tempPath, const char* pTarget);

} // namespace qv_file
