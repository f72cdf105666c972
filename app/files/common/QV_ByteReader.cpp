/*
 * Loads a whole file into memory at once; after any failure the reader is left empty.
 */
#include "app/files/common/QV_ByteReader_p.h"

#include <cstdio>

bool QV_ByteReaderLE::OpenFile(const char* path)
{
    Close();
    if (!path || !*path)
        return false;
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    bool ok = false;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        long size = std::ftell(f);
        if (size >= 0 && uint64_t(size) <= kMaxFileSize && std::fseek(f, 0, SEEK_SET) == 0) {
            m_Data.resize(size_t(size));
            // An empty file counts as opened without a read; fewer bytes than measured is a
            // failure.
            ok = size == 0 || std::fread(m_Data.data(), 1, m_Data.size(), f) == m_Data.size();
        }
    }
    std::fclose(f);
    if (!ok)
        Close();
    return ok;
}
