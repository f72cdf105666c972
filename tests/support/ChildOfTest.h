#pragma once
// A program a test runs beside it (a message bus, a monitor, a stand-in process) that
// ends with the test: stopped by its owner, and killed by the system when the test's
// process dies first (a crash, a signal). It gets none of the test's descriptors but
// the ones given, so that nothing of it keeps the output the test runner reads open.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace mivora_test {

class ChildOfTest {
public:
    ChildOfTest() = default;
    ChildOfTest(const ChildOfTest&) = delete;
    ChildOfTest& operator=(const ChildOfTest&) = delete;
    ~ChildOfTest() { Stop(); }

    // args[0] is looked up in PATH unless it holds a slash. Its standard output and
    // error go to `output` (made afresh), or nowhere; `handOver`, when given, is its
    // descriptor 3. False when it could not be started.
    bool Start(const std::vector<std::string>& args, const std::string& output = std::string(), int handOver = -1)
    {
        Stop();
        if (args.empty())
            return false;
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int none = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        const int out = output.empty() ? none : ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (none < 0 || out < 0) {
            CloseBoth(none, out);
            return false;
        }
        const pid_t parent = ::getpid();
        const pid_t child = ::fork();
        if (child == 0) {
            // Only calls that are safe between fork and exec from here on.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(127);
            ::dup2(none, 0);
            ::dup2(out, 1);
            ::dup2(out, 2);
            int keep = 2;
            if (handOver >= 0) {
                if (handOver == 3)
                    ::fcntl(3, F_SETFD, 0);
                else
                    ::dup2(handOver, 3);
                keep = 3;
            }
            ::syscall(SYS_close_range, keep + 1, ~0U, 0);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        CloseBoth(none, out);
        m_Pid = child > 0 ? child : 0;
        return m_Pid > 0;
    }
    pid_t Pid() const { return m_Pid; }
    // Asks it to end with `sig`; one that is still there after a few seconds is killed.
    // Waits for it either way.
    void Stop(int sig = SIGKILL)
    {
        if (m_Pid <= 0)
            return;
        ::kill(m_Pid, sig);
        int status = 0;
        for (int i = 0; i < 300 && ::waitpid(m_Pid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (::waitpid(m_Pid, &status, WNOHANG) == 0) {
            ::kill(m_Pid, SIGKILL);
            ::waitpid(m_Pid, &status, 0);
        }
        m_Pid = 0;
    }

private:
    static void CloseBoth(int a, int b)
    {
        if (a >= 0)
            ::close(a);
        if (b >= 0 && b != a)
            ::close(b);
    }

    pid_t m_Pid = 0;
};

}  // namespace mivora_test
