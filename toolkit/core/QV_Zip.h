#pragma once
// Packs files into one zip archive on disk before the online services upload it.

struct QV_ZIP;
typedef QV_ZIP* QV_ZipHandle;

// Starts a new archive at the path (replaced when it exists once closed); null
// when the file cannot be created. A password is never used: pass null.
QV_ZipHandle QV_CreateZip(const char* pPath, const char* pPassword);
// Appends the source file's bytes under the entry name (backslashes become
// slashes). False when nothing was added; the archive remembers the failure.
// Absolute names, drive names ("C:/x") and names with "..", "." or empty parts
// are refused.
bool QV_ZipAddFile(QV_ZipHandle hZip, const char* pEntryName, const char* pSourcePath);
// Writes the central directory and frees the handle: 0 when the archive is
// complete with every entry that was asked for, non-zero otherwise.
int QV_CloseZip(QV_ZipHandle hZip);
