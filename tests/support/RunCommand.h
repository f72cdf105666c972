#pragma once
// Runs a shell command of a test (an independent tool) and answers what it printed,
// standard error included, and its exit status (-1 when it did not exit).

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/support/PythonCommand.h"

namespace mivora_test {

inline std::string RunCommand(const std::string& command, int* pStatus = nullptr)
{
    std::string out;
    if (RunPythonCommand(command, true, out, pStatus))
        return out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        if (pStatus)
            *pStatus = -1;
        return out;
    }
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    const int status = pclose(pipe);
    if (pStatus)
        *pStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

}  // namespace mivora_test
