#pragma once
// A fake cutter written in Python that opens a pseudo-terminal, prints its follower path
// and keeps what it received in a file. The test reads the path, sends to it, and reads
// the file; the child is killed with the object.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace mivora_test {

class PythonPtyFake {
public:
    explicit PythonPtyFake(const std::vector<std::string>& args)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_Pid = ::fork();
        if (m_Pid == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            ::close(fds[1]);
            std::vector<char*> argv{const_cast<char*>("/usr/bin/python3")};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        char c = 0;
        while (m_Pid > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            m_Path += c;
        ::close(fds[0]);
    }
    ~PythonPtyFake()
    {
        if (m_Pid <= 0)
            return;
        ::kill(m_Pid, SIGKILL);
        int status = 0;
        ::waitpid(m_Pid, &status, 0);
    }
    PythonPtyFake(const PythonPtyFake&) = delete;
    PythonPtyFake& operator=(const PythonPtyFake&) = delete;

    bool IsReady() const { return !m_Path.empty(); }
    const std::string& Path() const { return m_Path; }

private:
    pid_t m_Pid = -1;
    std::string m_Path;
};

}  // namespace mivora_test
