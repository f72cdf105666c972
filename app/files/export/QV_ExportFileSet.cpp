#include "app/files/export/QV_ExportFileSet.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "toolkit/core/QV_SafeWrite.h"

namespace {

// The bytes of the file at `from` into the open temporary at `to`.
bool CopyInto(const std::string& from, const std::string& to)
{
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0)
        return false;
    const int out = open(to.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    bool ok = out >= 0;
    char buffer[1 << 16];
    while (ok) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = write(out, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
    }
    if (out >= 0 && close(out) != 0)
        ok = false;
    close(in);
    return ok;
}

// A copy of the target beside it, when it is a file; "" when there is none to keep.
// False when it is a file and cannot be kept. `present`: something holds the name.
bool KeepAside(const std::string& target, std::string& kept, bool& present)
{
    kept.clear();
    struct stat st;
    present = lstat(target.c_str(), &st) == 0;
    if (!present || !S_ISREG(st.st_mode))
        return true;
    std::error_code ec;
    if (!qv_safe::CreateTempBeside(target, kept, ec))
        return false;
    if (CopyInto(target, kept))
        return true;
    qv_safe::DiscardTemp(kept);
    kept.clear();
    return false;
}

void DiscardAll(const std::vector<std::string>& files, size_t from)
{
    for (size_t i = from; i < files.size(); ++i)
        qv_safe::DiscardTemp(files[i]);
}

}  // namespace

bool QV_CommitFileSet(const std::vector<std::string>& temps, const std::vector<std::string>& targets,
                      size_t* pFailed)
{
    if (temps.size() != targets.size()) {
        DiscardAll(temps, 0);
        if (pFailed)
            *pFailed = 0;
        return false;
    }
    const size_t n = temps.size();
    std::vector<std::string> kept(n);
    std::vector<char> present(n, 0);
    // One file is replaced by one rename: nothing needs keeping aside.
    for (size_t i = 0; n > 1 && i < n; ++i) {
        bool there = false;
        const bool keptAside = KeepAside(targets[i], kept[i], there);
        present[i] = there;
        if (keptAside)
            continue;
        DiscardAll(kept, 0);
        DiscardAll(temps, 0);
        if (pFailed)
            *pFailed = i;
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        std::error_code ec;
        if (qv_safe::CommitTemp(temps[i], targets[i], ec))
            continue;
        DiscardAll(temps, i + 1);
        // Those already in place make way again: the old bytes go back durably
        // (flushed, renamed, the folder flushed), and a tile that was not there goes.
        // What was neither (a link) cannot be put back and is left as the export made it.
        for (size_t j = 0; j < i; ++j) {
            if (!kept[j].empty()) {
                qv_safe::CommitTemp(kept[j], targets[j], ec);
                kept[j].clear();
            } else if (!present[j]) {
                std::filesystem::remove(targets[j], ec);
            }
        }
        DiscardAll(kept, 0);
        if (pFailed)
            *pFailed = i;
        return false;
    }
    DiscardAll(kept, 0);
    return true;
}
