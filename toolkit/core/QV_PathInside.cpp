/*
 * Decides containment by resolving both paths and comparing them component by component, so
 * "/a/bc" does not count as inside "/a/b". The temporary check runs the same comparison against
 * one folder after another.
 */
#include "toolkit/core/QV_PathInside.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "toolkit/core/QV_Resources.h"

namespace {

std::filesystem::path Resolved(const std::string& text)
{
    std::error_code ec;
    // This resolves links in the part that exists and tidies the rest as text, so a file not yet
    // created can be tested. On an error the whole path is tidied as text instead.
    std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::path(text), ec);
    if (ec)
        p = std::filesystem::path(text).lexically_normal();
    return p;
}

bool InsideText(const std::string& path, const std::string& folder)
{
    // A relative path would depend on the current directory, so both must be absolute.
    if (path.empty() || folder.empty() || path[0] != '/' || folder[0] != '/')
        return false;
    const std::filesystem::path p = Resolved(path), f = Resolved(folder);
    // The whole disk is no folder a file may name.
    if (f == f.root_path())
        return false;
    auto pi = p.begin();
    for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
        if (fi->empty())
            continue;  // the trailing separator of a folder
        if (pi == p.end() || *pi != *fi)
            return false;
    }
    return true;
}

}  // namespace

bool QV_PathIsInside(const CQV_Path& path, const CQV_Path& folder)
{
    return InsideText(path.GetPathString(), folder.GetPathString());
}

bool QV_PathIsTemporary(const CQV_Path& path)
{
    const std::string text = path.GetPathString();
    CQV_Path app;
    if (QV_GetAppTempFolderPath(&app) && InsideText(text, app.GetPathString()))
        return true;
    const char* tmp = std::getenv("TMPDIR");
    // An unset TMPDIR becomes an empty entry, which is skipped.
    for (const char* folder : {tmp ? tmp : "", "/tmp", "/var/tmp"})
        if (*folder && InsideText(text, folder))
            return true;
    return false;
}
