#pragma once
// The library's files and folders on the desktop: putting them in the Trash, and
// showing one in the file manager.

#include <string>

// False when the Trash could not take it (nothing changed then).
bool QV_MoveToTrash(const std::string& path);
// Opens the file or folder with the desktop's program for it; false when it is not
// there or nothing could open it.
bool QV_OpenLibraryFile(const std::string& path);
// Asks the desktop's file manager to show the file selected; where none answers, the
// file's folder is opened instead. The answer comes later: the GUI thread never waits
// for it. False when the file is not there.
bool QV_RevealInFileManager(const std::string& path);
