#include "toolkit/core/QV_Launch.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>

extern char** environ;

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

bool QV_OpenWithDesktop(const char* pTarget)
{
    // An argument starting with '-' would be read as an option of the opener.
    if (!pTarget || !*pTarget || pTarget[0] == '-')
        return false;
    const char* argv[] = {"xdg-open", pTarget, nullptr};
    return QV_SpawnDetached(argv);
}
