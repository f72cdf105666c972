#pragma once
// A test's shell command that only runs a Python script (`/usr/bin/python3 'SCRIPT'
// 'ARG'...`) goes through one interpreter per test program (PythonScripts.h), with the
// test's working folder and environment at the time: starting python3 and importing
// its libraries was much of such a check's time. Any other command line, and one
// given while a file size limit is set or the interpreter is busy on another thread,
// still goes through the shell, as does one whose standard error is not joined while
// the test's own goes elsewhere than when the interpreter started.

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

#include "tests/support/PythonScripts.h"

namespace mivora_test {

// The words of a command line made of plain words and single-quoted strings; false
// for anything the shell would read otherwise (other quotes, variables, redirections,
// pipes, patterns, several commands).
inline bool PlainCommandWords(const std::string& command, std::vector<std::string>& words)
{
    words.clear();
    std::string word;
    bool inWord = false;
    for (size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (c == ' ') {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else if (c == '\'') {
            const size_t end = command.find('\'', i + 1);
            if (end == std::string::npos)
                return false;
            word += command.substr(i + 1, end - i - 1);
            inWord = true;
            i = end;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   std::string("_-./,:+@%=").find(c) != std::string::npos) {
            word += c;
            inWord = true;
        } else {
            return false;
        }
    }
    if (inWord)
        words.push_back(word);
    return true;
}

struct PythonCommandServer {
    PythonScripts scripts{{}};
    std::mutex busy;
};

inline PythonCommandServer& SharedPythonCommands()
{
    static PythonCommandServer server;
    return server;
}

// Runs the command through the shared interpreter when it is a plain script call:
// *pStatus gets the exit status (-1 when the script did not exit) and out what it
// printed (standard error too with joinErrors, else it reaches the test's). False,
// with nothing run, when the command is for the shell.
inline bool RunPythonCommand(const std::string& command, bool joinErrors, std::string& out, int* pStatus)
{
    std::vector<std::string> words;
    if (!PlainCommandWords(command, words) || words.size() < 2 || words[0] != "/usr/bin/python3" ||
        words[1].empty() || words[1][0] == '-')
        return false;
    struct stat script{};
    if (::stat(words[1].c_str(), &script) != 0 || !S_ISREG(script.st_mode))
        return false;
    // A child of the shell would take the limit; the interpreter started before it would not.
    rlimit size{};
    if (::getrlimit(RLIMIT_FSIZE, &size) != 0 || size.rlim_cur != RLIM_INFINITY)
        return false;
    PythonCommandServer& server = SharedPythonCommands();
    std::unique_lock<std::mutex> lock(server.busy, std::try_to_lock);
    if (!lock.owns_lock() || !server.scripts.Ready())
        return false;
    // A test that catches its standard error catches its scripts' there too.
    if (!joinErrors && !server.scripts.WritesErrorsToOurs())
        return false;
    PythonScripts::Script how;
    how.errors = joinErrors ? "&1" : "";
    char folder[4096];
    if (::getcwd(folder, sizeof folder))
        how.folder = folder;
    for (char** e = environ; *e; ++e)
        how.environment.append(*e).push_back('\0');
    const std::vector<std::string> args(words.begin() + 2, words.end());
    const int status = server.scripts.Run(how, words[1], args, &out);
    if (pStatus)
        *pStatus = status;
    return true;
}

}  // namespace mivora_test
