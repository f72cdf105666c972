#pragma once
// Whether a path that a file names stays where the program allows it: inside a
// folder once ".", ".." and links are resolved, or inside a temporary folder.

#include "toolkit/core/CQV_Path.h"

// True when the path is the folder itself or lies below it.
bool QV_PathIsInside(const CQV_Path& path, const CQV_Path& folder);
// True for the program's temporary folder and the system's ($TMPDIR, /tmp, /var/tmp).
bool QV_PathIsTemporary(const CQV_Path& path);
