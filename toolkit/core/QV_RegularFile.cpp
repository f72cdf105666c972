/*
 * Tells regular files from everything else by their mode bits, on a path or, when opening, on the
 * descriptor just opened, so that the file checked is the file read.
 */
#include "toolkit/core/QV_RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "toolkit/core/CQV_Path.h"

bool QV_IsRegularFile(const char* pPath)
{
    struct stat st;
    return pPath && *pPath && stat(pPath, &st) == 0 && S_ISREG(st.st_mode);
}

bool QV_IsRegularFile(const CQV_Path& path) { return QV_IsRegularFile(path.GetPathText()); }

FILE* QV_OpenRegularFile(const char* pPath)
{
    if (!pPath || !*pPath)
        return nullptr;
    const int fd = open(pPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    struct stat st;
    const int flags = fcntl(fd, F_GETFL);
    // Reads of a regular file block as usual once it is known to be one.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    // On success the stream owns the descriptor and fclose closes it; only a failed fdopen leaves
    // it to us.
    FILE* file = fdopen(fd, "rb");
    if (!file)
        close(fd);
    return file;
}
