#pragma once
// Putting the library's files and folders in the desktop's Trash.

#include <string>

// False when the Trash could not take it (nothing changed then).
bool QV_MoveToTrash(const std::string& path);
