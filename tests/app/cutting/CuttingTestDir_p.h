/*
 * Gives a test its own temporary folder, removed again at scope end, and a preference handle on a
 * test domain. The folder object points XDG_CONFIG_HOME at itself, so construct it before a
 * TestPrefs if those preferences are to land inside it.
 */
#pragma once
// A private scratch folder per test, used also as the preference folder, and
// whole-file helpers.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "toolkit/core/QV_Prefs.h"

class CuttingTestDir {
public:
    CuttingTestDir()
    {
        // mkdtemp rewrites the X characters in place, so the template has to be a mutable string.
        std::string tmpl = (std::filesystem::temp_directory_path() / "mivora-cut-XXXXXX").string();
        if (mkdtemp(tmpl.data()))
            m_Dir = tmpl;
        setenv("XDG_CONFIG_HOME", m_Dir.c_str(), 1);
    }
    ~CuttingTestDir()
    {
        // With an error_code, file system errors are reported instead of thrown out of the
        // destructor.
        std::error_code ec;
        if (!m_Dir.empty())
            std::filesystem::remove_all(m_Dir, ec);
    }
    // A copy's destructor would remove the folder while the other object still uses it.
    CuttingTestDir(const CuttingTestDir&) = delete;
    CuttingTestDir& operator=(const CuttingTestDir&) = delete;

    const std::string& Dir() const { return m_Dir; }
    std::string File(const std::string& name) const { return m_Dir + "/" + name; }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void Write(const std::string& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

private:
    std::string m_Dir;
};

// An open preference handle on a domain inside the test folder.
struct TestPrefs {
    TestPrefs()
    {
        QV_PrefsInit(&prefs);
        ok = QV_PrefsOpen(&prefs, "com.example.cutting-test", QV_PREFS_SCOPE_USER);
    }
    ~TestPrefs() { QV_PrefsClose(&prefs); }
    QV_PREFS prefs;
    bool ok = false;
};
