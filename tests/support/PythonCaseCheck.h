#pragma once
// Hands a case file to a checker script of the tests (an independent tool's reading)
// and answers its exit status: 0 agreed, 77 the tool is not installed, -1 the script
// did not exit. The case file is removed when the check agreed and kept otherwise.

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/TestPaths.h"

namespace mivora_test {

inline int RunPythonCaseCheck(const char* script, const std::string& file, const std::string& text)
{
    {
        std::ofstream out(file);
        out << text;
    }
    const std::string command = std::string("/usr/bin/python3 '") + MivoraTestPath(script) + "' '" + file + "'";
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status))
        return -1;
    if (WEXITSTATUS(status) == 0)
        std::remove(file.c_str());
    return WEXITSTATUS(status);
}

}  // namespace mivora_test
