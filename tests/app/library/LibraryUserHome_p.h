#pragma once
// A library window test's own user: the folders of the given roles inside the test's
// user folder, and a HOME (with its data folder) of its own, so that the Trash is the
// test's and trash-list reads it back. Leave puts everything back.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestTempDir.h"

namespace mivora_test {

class LibraryUserHome {
public:
    void Enter(const TempDir& user, std::vector<int> roles)
    {
        m_Roles = std::move(roles);
        CQV_Path* folders = Mivo_GetMainAppContext()->folders;
        for (int role : m_Roles) {
            m_OldRoles.push_back(folders[role]);
            const std::string folder = user.File("role" + std::to_string(role));
            std::filesystem::create_directory(folder);
            folders[role] = CQV_Path(folder);
        }
        m_OldHome = getenv("HOME") ? getenv("HOME") : "";
        m_OldDataHome = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
        std::filesystem::create_directories(m_Home.File(".local/share"));
        setenv("HOME", m_Home.path.c_str(), 1);
        setenv("XDG_DATA_HOME", m_Home.File(".local/share").c_str(), 1);
    }
    void Leave()
    {
        setenv("HOME", m_OldHome.c_str(), 1);
        if (m_OldDataHome.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", m_OldDataHome.c_str(), 1);
        CQV_Path* folders = Mivo_GetMainAppContext()->folders;
        for (size_t i = 0; i < m_OldRoles.size(); ++i)
            folders[m_Roles[i]] = m_OldRoles[i];
        m_OldRoles.clear();
    }
    // What trash-list shows of the test's Trash.
    std::string TrashList() const
    {
        int status = 0;
        const std::string out = RunCommand("HOME='" + m_Home.path + "' XDG_DATA_HOME='" +
                                               m_Home.File(".local/share") + "' trash-list 2>&1",
                                           &status);
        EXPECT_EQ(status, 0) << out;
        return out;
    }

    TempDir m_Home;

private:
    std::vector<int> m_Roles;
    std::vector<CQV_Path> m_OldRoles;
    std::string m_OldHome, m_OldDataHome;
};

} // namespace mivora_test
