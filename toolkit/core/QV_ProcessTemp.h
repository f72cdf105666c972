#pragma once
// A temporary folder of this process alone (mode 0700, inside the user's
// temporary folder), made on first use and removed when the process ends: files
// with fixed names, such as the tracer's intermediate pictures, are never shared
// with another running instance.

class CQV_Path;

// The folder + "/" + name. False (and an empty path) when the name is not one
// plain name or the folder cannot be made.
bool QV_GetProcessTempFilePath(CQV_Path* pPath, const char* pName);
// The folder itself; false when it cannot be made.
bool QV_GetProcessTempFolderPath(CQV_Path* pPath);
