#pragma once
// Runs a shell command line of a test tool and keeps what it prints.
#include <csignal>
#include <cstdio>
#include <string>

#include "tests/support/PythonCommand.h"

namespace mivora_test {

// The command's exit status (as pclose gives it; 0 when it succeeded), -1 when it
// could not be started; its standard output goes into `out`.
inline int RunAndRead(const std::string& command, std::string& out)
{
    out.clear();
    int status = 0;
    if (RunPythonCommand(command, false, out, &status))
        return status < 0 ? SIGKILL : status << 8;  // as the shell's wait status gives it
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    return pclose(pipe);
}

}  // namespace mivora_test
