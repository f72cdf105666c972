#pragma once
// A test with a home folder of its own: configuration, data and state folders
// live inside it and the user's own settings are put back afterwards.

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestTempDir.h"

namespace mivora_test {

class AppHomeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : kNames) {
            const char* old = std::getenv(name);
            m_Saved.push_back({name, old != nullptr, old ? old : ""});
        }
        setenv("HOME", m_Home.path.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_Home.path + "/.config").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_Home.path + "/.local/share").c_str(), 1);
        setenv("XDG_STATE_HOME", (m_Home.path + "/.local/state").c_str(), 1);
        // The temporary folder too: start-up recovers the auto-saves it finds there, and
        // those of other test programs running at the same time are not its to take.
        setenv("XDG_CACHE_HOME", (m_Home.path + "/.cache").c_str(), 1);
    }
    void TearDown() override
    {
        for (const auto& saved : m_Saved) {
            if (saved.had)
                setenv(saved.name, saved.value.c_str(), 1);
            else
                unsetenv(saved.name);
        }
    }

    struct Saved {
        const char* name;
        bool had;
        std::string value;
    };
    static constexpr const char* kNames[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                                             "XDG_CACHE_HOME"};
    TempDir m_Home;
    std::vector<Saved> m_Saved;
};

} // namespace mivora_test
