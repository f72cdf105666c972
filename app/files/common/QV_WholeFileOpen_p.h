#pragma once
// Opens a file whole into a bit reader, refusing one past the reader's size limit
// before any of it is read.

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "toolkit/core/CQV_BitReader.h"
#include "toolkit/core/CQV_Path.h"

enum class QV_WholeFileOpen { kOpened, kCannotOpen, kTooLarge };

inline QV_WholeFileOpen QV_OpenWholeFile(CQV_BitReaderLittleEndian& reader, const CQV_Path& path, int64_t maxBytes)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path.GetPathString(), ec);
    if (ec)
        return QV_WholeFileOpen::kCannotOpen;
    if (size > uint64_t(maxBytes))
        return QV_WholeFileOpen::kTooLarge;
    return reader.OpenFile(path, kQV_BitReaderWholeFile) ? QV_WholeFileOpen::kOpened : QV_WholeFileOpen::kCannotOpen;
}
