#include "toolkit/core/QV_FileUtil_p.h"

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Read without umask(), which would change it for other threads in between.
mode_t CurrentUmask()
{
    mode_t mask = 022;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            unsigned int value;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value & 0777);
                break;
            }
        }
        std::fclose(f);
    }
    return mask;
}

} // namespace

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

bool CreateTempBeside(const char* pTarget, std::string& tempPath)
{
    tempPath.clear();
    if (!pTarget || !*pTarget)
        return false;
    struct stat st;
    bool exists = stat(pTarget, &st) == 0;
    std::string name = std::string(pTarget) + ".XXXXXX";
    int fd = mkstemp(name.data());
    if (fd < 0)
        return false;
    // mkstemp makes 0600: keep the mode of the file being replaced, else what a plain
    // create would give under the user's umask.
    fchmod(fd, exists ? (st.st_mode & 07777) : (0666 & ~CurrentUmask()));
    close(fd);
    tempPath = name;
    return true;
}

bool CommitTemp(const std::string& tempPath, const char* pTarget)
{
    if (tempPath.empty() || !pTarget)
        return false;
    if (rename(tempPath.c_str(), pTarget) == 0)
        return true;
    unlink(tempPath.c_str());
    return false;
}

} // namespace qv_file
