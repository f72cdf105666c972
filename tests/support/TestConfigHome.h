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

} // namespace mivora_test
