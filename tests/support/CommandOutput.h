#pragma once
// Runs a shell command line of a test tool and keeps what it prints.
#include <cstdio>
#include <string>

namespace mivora_test {

// The command's exit status (as pclose gives it; 0 when it succeeded), -1 when it
// could not be started; its standard output goes into `out`.
inline int RunAndRead(const std::string& command, std::string& out)
{
    out.clear();
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    return pclose(pipe);
}

}  // namespace mivora_test
