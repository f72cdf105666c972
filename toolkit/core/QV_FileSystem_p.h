#pragma once
// File-system helpers private to toolkit/core: path text pieces, moves and
// copies that never lose the destination on failure, the user's trash.

#include <string>
#include <system_error>

namespace qv_fs {

// Path text pieces with the platform's conventions: trailing "/" ignored,
// "/" is its own last component, a leading dot starts no extension.
std::string DeleteLastComponent(const std::string& path);
// The path without trailing "/" (a lone "/" stays).
std::string StripTrailingSlashes(std::string path);
std::string LastComponent(const std::string& path);
size_t ExtensionDot(const std::string& name);

// One file-name component: not empty, no "/", not "." or "..".
bool IsPlainName(const std::string& name);

bool Exists(const std::string& path);
bool SameItem(const std::string& a, const std::string& b);

bool MoveItem(const std::string& from, const std::string& to, bool bReplace, std::error_code& ec);
// Copies into a temporary sibling first, then renames over `to`, so a failed
// copy leaves any existing item at `to` untouched.
bool CopyItem(const std::string& from, const std::string& to, std::error_code& ec);
bool RenameNoReplace(const std::string& from, const std::string& to, std::error_code& ec);
bool MoveToTrash(const std::string& path, std::error_code& ec);
// Writes all `nSize` bytes to `fd`, retrying short and interrupted writes.
bool WriteAll(int fd, const void* pData, size_t nSize, std::error_code& ec);
// Writes a whole file through a temporary sibling and a rename.
bool WriteFileAtomically(const std::string& path, const void* pData, size_t nSize, std::error_code& ec);

// The value of an environment variable when set to an absolute path, else
// `fallback` below the home folder.
std::string XdgDir(const char* pVariable, const char* pHomeFallback);
std::string HomeDir();
// Creates a folder and its missing parents with the given mode.
bool MakeFolders(const std::string& path, unsigned nMode, std::error_code& ec);

} // namespace qv_fs
