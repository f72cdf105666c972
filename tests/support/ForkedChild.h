#pragma once
// A child process of the test that runs this same program: it does its work, says it is
// ready, and then goes on (looping or waiting) until the test kills it, as a crash of
// a running instance would end it.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace mivora_test {

class ForkedChild {
public:
    // work gets the function that tells the test it is ready; when work returns, the
    // child waits for its end. False when the child could not be made or did not get
    // ready within the time-out (it is then killed).
    bool Start(const std::function<void(const std::function<void()>& ready)>& work, int timeoutMs = 30000)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        m_Pid = ::fork();
        if (m_Pid < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            return false;
        }
        if (m_Pid == 0) {
            ::close(fds[0]);
            const int out = fds[1];
            work([out] {
                const char byte = 'r';
                (void)!::write(out, &byte, 1);
            });
            for (;;)
                ::pause();
        }
        ::close(fds[1]);
        pollfd wait{fds[0], POLLIN, 0};
        char byte = 0;
        const bool ready = ::poll(&wait, 1, timeoutMs) == 1 && ::read(fds[0], &byte, 1) == 1;
        ::close(fds[0]);
        if (!ready)
            Kill();
        return ready;
    }
    // Ends the child at once (nothing of it runs on) and waits for it.
    void Kill()
    {
        if (m_Pid <= 0)
            return;
        ::kill(m_Pid, SIGKILL);
        int status = 0;
        ::waitpid(m_Pid, &status, 0);
        m_Pid = -1;
    }
    ~ForkedChild() { Kill(); }

    pid_t m_Pid = -1;
};

}  // namespace mivora_test
