#pragma once
// A test whose preferences live in a configuration folder of its own, removed
// afterwards; the user's own setting is put back.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace mivora_test {

class ConfigHomeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/mivora-config-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_HadOld = old != nullptr;
        if (m_HadOld)
            m_Old = old;
        setenv("XDG_CONFIG_HOME", (m_Folder + "/config").c_str(), 1);
    }
    void TearDown() override
    {
        if (m_HadOld)
            setenv("XDG_CONFIG_HOME", m_Old.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
    }

    std::string m_Folder;
    std::string m_Old;
    bool m_HadOld = false;
};

// Preferences and the cache (with the temporary folder) in a folder of their own
// while it lives, for tests that end up writing the settings or cleaning up as
// the program does at exit.
class ScopedUserFolders {
public:
    ScopedUserFolders()
    {
        char pattern[] = "/tmp/mivora-user-XXXXXX";
        if (mkdtemp(pattern))
            m_Folder = pattern;
        Swap("XDG_CONFIG_HOME", "/config", 0);
        Swap("XDG_CACHE_HOME", "/cache", 1);
    }
    ~ScopedUserFolders()
    {
        for (int i = 0; i < 2; ++i) {
            const char* name = i == 0 ? "XDG_CONFIG_HOME" : "XDG_CACHE_HOME";
            if (m_HadOld[i])
                setenv(name, m_Old[i].c_str(), 1);
            else
                unsetenv(name);
        }
        std::error_code ec;
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder, ec);
    }
    ScopedUserFolders(const ScopedUserFolders&) = delete;
    ScopedUserFolders& operator=(const ScopedUserFolders&) = delete;

    std::string m_Folder;

private:
    void Swap(const char* name, const char* sub, int i)
    {
        const char* old = std::getenv(name);
        m_HadOld[i] = old != nullptr;
        if (old)
            m_Old[i] = old;
        setenv(name, (m_Folder + sub).c_str(), 1);
    }
    std::string m_Old[2];
    bool m_HadOld[2] = {false, false};
};

} // namespace mivora_test
