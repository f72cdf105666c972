/*
 * Starts programs through posix_spawnp from an argument vector, either detached or waited for, and
 * checks addresses before they reach the desktop's opener. QV_LaunchUrl asks QV_IsLaunchableUrl
 * first and then QV_OpenWithDesktop, which builds the xdg-open command and starts it detached. The
 * helpers between them decode mail field names, so an escaped or mixed-case spelling meets the
 * same rule as a plain one.
 */
#include "toolkit/core/QV_Launch.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <strings.h>
#include <thread>

extern char** environ;

// True says only that the child was spawned; the waiting thread drops its exit status.
bool QV_SpawnDetached(const char* const* argv)
{
    if (!argv || !argv[0] || !*argv[0])
        return false;
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return false;
    // Reap the child when it ends so it does not linger as a zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

int QV_RunAndWait(const char* const* argv)
{
    if (!argv || !argv[0] || !*argv[0])
        return -1;
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return -1;
    int status = 0;
    // A signal can interrupt the wait, so EINTR tries again.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A child ended by SIGKILL (9) gives 137.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

bool QV_OpenWithDesktop(const char* pTarget)
{
    // An argument starting with '-' would be read as an option of the opener.
    if (!pTarget || !*pTarget || pTarget[0] == '-')
        return false;
    const char* argv[] = {"xdg-open", pTarget, nullptr};
    return QV_SpawnDetached(argv);
}

namespace {

int UrlHexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // Setting bit 0x20 folds capitals onto small letters: 'F' (0x46) becomes 'f' (0x66) and gives
    // 15.
    c = char(c | 0x20);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// A field name of a mail address, %-escapes decoded and in lower case.
std::string MailFieldName(const std::string& text)
{
    std::string name;
    for (size_t i = 0; i < text.size(); ++i) {
        int hi, lo;
        // An escape needs two hex digits after the sign: "%73ubject" reads as "subject", while a
        // stray '%' is kept as it stands.
        if (text[i] == '%' && i + 2 < text.size() && (hi = UrlHexValue(text[i + 1])) >= 0 &&
            (lo = UrlHexValue(text[i + 2])) >= 0) {
            name += char(hi * 16 + lo);
            i += 2;
        } else {
            name += text[i];
        }
    }
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

bool MailFieldsAllowed(const std::string& query)
{
    size_t start = 0;
    // The bound is inclusive so that an empty query still takes one pass; after the last field
    // start is size + 1 and the loop ends.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string field = query.substr(start, end - start);
        const std::string name = MailFieldName(field.substr(0, field.find('=')));
        // Empty fields, as in "subject=a&&body=b", are let through.
        if (!field.empty() && name != "subject" && name != "body")
            return false;
        start = end + 1;
    }
    return true;
}

bool UrlStartsWithNoCase(const std::string& text, const char* pPrefix)
{
    const size_t n = std::strlen(pPrefix);
    return text.size() >= n && strncasecmp(text.c_str(), pPrefix, n) == 0;
}

} // namespace

bool QV_IsLaunchableUrl(const char* pUrl)
{
    if (!pUrl)
        return false;
    const std::string url(pUrl);
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7F)
            return false;
    for (const char* scheme : {"http://", "https://"}) {
        if (UrlStartsWithNoCase(url, scheme)) {
            const size_t host = std::strlen(scheme);
            return url.size() > host && url.find_first_of("/?#", host) != host;
        }
    }
    if (UrlStartsWithNoCase(url, "mailto:")) {
        // "mailto:" has 7 characters, so a '?' at index 7 means there is no recipient.
        const size_t query = url.find('?');
        if (query == 7)
            return false;
        return url.size() > 7 && (query == std::string::npos || MailFieldsAllowed(url.substr(query + 1)));
    }
    return false;
}

bool QV_LaunchUrl(const char* pUrl)
{
    return QV_IsLaunchableUrl(pUrl) && QV_OpenWithDesktop(pUrl);
}
