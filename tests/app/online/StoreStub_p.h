#pragma once
// Starts tests/app/online/store_stub.py on a free loopback port and stops it again.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestPaths.h"

namespace mivora_test {

class MivoStoreStub {
public:
    // False when the stub did not start.
    bool Start(const std::string& logPath, const std::vector<std::string>& modeArgs)
    {
        m_LogPath = logPath;
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        const std::string script = MivoraTestPath("tests/app/online/store_stub.py");
        std::vector<std::string> args{"/usr/bin/python3", script, logPath};
        args.insert(args.end(), modeArgs.begin(), modeArgs.end());
        m_Pid = ::fork();
        if (m_Pid == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            ::close(fds[1]);
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        FILE* out = ::fdopen(fds[0], "r");
        if (!out)
            return false;
        int port = 0;
        const bool ok = std::fscanf(out, "%d", &port) == 1 && port > 0;
        std::fclose(out);
        m_Port = port;
        return ok;
    }
    ~MivoStoreStub()
    {
        if (m_Pid > 0) {
            ::kill(m_Pid, SIGKILL);
            int status = 0;
            ::waitpid(m_Pid, &status, 0);
        }
    }
    std::string BaseAddress() const { return "http://127.0.0.1:" + std::to_string(m_Port); }
    // The requests the stub received, one "<path>\t<body>" each.
    std::vector<std::string> Requests() const
    {
        std::vector<std::string> lines;
        std::ifstream in(m_LogPath);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    pid_t m_Pid = -1;
    int m_Port = 0;
    std::string m_LogPath;
};

}  // namespace mivora_test
