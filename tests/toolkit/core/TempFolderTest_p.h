#pragma once
// A fixture with a scratch folder under /tmp per test, removed afterwards, for the
// tests that write files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class TempFolderTest : public ::testing::Test
{
protected:
    // The folder is named /tmp/mivora-<kind>-XXXXXX.
    explicit TempFolderTest(const char* kind) : m_Kind(kind) {}

    void SetUp() override
    {
        std::string pattern = "/tmp/mivora-" + m_Kind + "-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_Folder); }

    std::string File(const char* name) const { return m_Folder + "/" + name; }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    std::string m_Kind;
    std::string m_Folder;
};
