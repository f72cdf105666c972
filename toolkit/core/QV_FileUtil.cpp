/*
 * Loads a file into a byte vector in pieces of 64 KiB, leaving the vector empty whenever it
 * answers false.
 */
#include "toolkit/core/QV_FileUtil_p.h"

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace qv_file {

bool ReadAll(const char* pPath, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    if (!pPath || !*pPath)
        return false;
    FILE* f = std::fopen(pPath, "rb");
    if (!f)
        return false;
    struct stat st;
    // fopen can open a folder for reading, so folders are turned away before the first read.
    if (fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(f);
        return false;
    }
    unsigned char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok)
        bytes.clear();
    return ok;
}

} // namespace qv_file
