#pragma once
// Readers of folders the user fills take only regular files: a named pipe, socket or
// device in place of a design would block its reader (or read forever).

#include <cstdio>

class CQV_Path;

// True when the path (its links resolved) names a regular file.
bool QV_IsRegularFile(const char* pPath);
bool QV_IsRegularFile(const CQV_Path& path);
// Opens a regular file for reading ("rb"); null for anything else. The open never blocks:
// it is made non-blocking and the file's kind is checked on the open descriptor.
FILE* QV_OpenRegularFile(const char* pPath);
