// A notice on the session bus is refused for a name that is no interface-dot-member,
// and fails in words of its own (false) without a bus to take it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/QV_SessionSignal.h"

namespace qv_session_signal {

// A malformed name and the rule it breaks, printed when the check fails.
struct RefusedName {
    const char* why;
    const char* name;
};

// The last dot parts interface from member; D-Bus wants at least two elements in the interface, no
// dash in a member and no leading digit in an element.
const RefusedName kRefused[] = {
    {"no dot", "sendimport"},
    {"nothing before the dot", ".sendimport"},
    {"nothing after the dot", "com.orvane.mivo2."},
    {"an interface of one element", "orvane.sendimport"},
    {"a member with a dash", "com.orvane.mivo2.send-import"},
    {"an element starting with a digit", "com.2orvane.mivo.sendimport"},
};

// Points the bus address at a socket that does not exist, so no test reaches the session bus of
// whoever runs it.
class SessionSignalWithoutBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        // Kept apart from the text, so that TearDown can tell an unset variable from an empty one.
        m_bHad = old != nullptr;
        m_Old = old ? old : "";
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/mivora-no-bus", 1);
    }
    void TearDown() override
    {
        if (m_bHad)
            setenv("DBUS_SESSION_BUS_ADDRESS", m_Old.c_str(), 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    bool m_bHad = false;
    std::string m_Old;
};

TEST_F(SessionSignalWithoutBus, NamesThatAreNoInterfaceAndMemberAreRefused)
{
    for (const RefusedName& c : kRefused) {
        // Counts calls of the callback; it has to stay 0.
        int asked = 0;
        EXPECT_FALSE(QV_PostSessionSignal(c.name, [&] { return ++asked, false; })) << c.why;
        EXPECT_EQ(asked, 0) << c.why << ": refused before any bus is reached";
    }
}

TEST_F(SessionSignalWithoutBus, ANoticeWithoutABusIsNotSent)
{
    // The name is well formed, so the refusal comes from the missing bus, and a callback answering
    // true does not change it.
    EXPECT_FALSE(QV_PostSessionSignal("com.orvane.mivo2.sendimport"));
    EXPECT_FALSE(QV_PostSessionSignal("com.orvane.mivo2.sendimport", [] { return true; }));
}

} // namespace qv_session_signal
