#pragma once
// The one way a file is replaced: written to a temporary file in the target's folder,
// flushed to disk, renamed over the target, and the folder flushed, so a crash or a
// kill at any point leaves either the old file or the new one, never a part of one.

#include <cstddef>
#include <string>
#include <system_error>

namespace qv_safe {

// Creates the empty temporary file for the target ("<target>.partial-XXXXXX"), with the
// mode of the file it will replace, else newMode (0: that of a new file under the
// user's umask; private files such as the settings pass 0600). The file stays locked
// until CommitTemp or DiscardTemp, so that another save or open cleaning the folder
// leaves it alone. False when it cannot be created.
bool CreateTempBeside(const std::string& target, std::string& tempPath, std::error_code& ec,
                      unsigned newMode = 0);

// Flushes the finished temporary file to disk, renames it over the target and flushes
// the folder. On any failure the temporary file is removed and the target is as it was.
// A scratch file that nothing reads after a crash (the undo records of an open document)
// passes durable false: it is renamed into place without either flush, so it is still
// never seen half-written under its name, but a power cut may lose it.
bool CommitTemp(const std::string& tempPath, const std::string& target, std::error_code& ec, bool durable = true);

// Removes an unfinished temporary file.
void DiscardTemp(const std::string& tempPath);

// The whole file in one call.
bool WriteFileAtomically(const std::string& target, const void* pData, size_t nSize, std::error_code& ec,
                         unsigned newMode = 0);

// Removes the temporary files an interrupted save of the target left beside it (a
// temporary file still locked by a save in progress stays). The number removed.
int RemoveLeftovers(const std::string& target);

// True for a name this helper gives its temporary files.
bool IsTempName(const std::string& fileName);

} // namespace qv_safe
