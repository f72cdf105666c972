#pragma once
// A pseudo-terminal pair for fake cutters: a driver opens the follower path as a serial
// line, the fake reads and writes the leader end. The follower is held open so that
// the line stays up between the driver's opens, and raw so that nothing the fake
// answers is echoed back to it.
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace mivora_test {

class PseudoTerminal {
public:
    PseudoTerminal()
    {
        m_Leader = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_Leader < 0 || grantpt(m_Leader) != 0 || unlockpt(m_Leader) != 0)
            return;
        char name[128] = {};
        if (ptsname_r(m_Leader, name, sizeof name) != 0)
            return;
        m_Path = name;
        m_Follower = open(name, O_RDWR | O_NOCTTY);
        termios t{};
        if (m_Follower >= 0 && tcgetattr(m_Follower, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(m_Follower, TCSANOW, &t);
        }
    }
    ~PseudoTerminal()
    {
        if (m_Follower >= 0)
            close(m_Follower);
        if (m_Leader >= 0)
            close(m_Leader);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool IsReady() const { return !m_Path.empty() && m_Follower >= 0; }
    // The far end goes, as when a cable is pulled: the follower's writes fail from here.
    void CloseLeader()
    {
        if (m_Leader >= 0)
            close(m_Leader);
        m_Leader = -1;
    }
    const std::string& Path() const { return m_Path; }
    int Leader() const { return m_Leader; }

private:
    int m_Leader = -1, m_Follower = -1;
    std::string m_Path;
};

}  // namespace mivora_test
