/*
 * Gives each object a uniquely named folder under the system's temporary directory and deletes it,
 * with all its contents, when the object goes. Copying is disabled because a second owner would
 * delete the folder under the first.
 */
#pragma once
// A private scratch folder per test, removed afterwards, and whole-file helpers.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class XmlTestDir {
public:
    XmlTestDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "mivora-xml-XXXXXX").string();
        // mkdtemp fills in the X's in place, so it needs a writable string.
        if (mkdtemp(tmpl.data()))
            m_Dir = tmpl;
    }
    ~XmlTestDir()
    {
        // With an error code passed in, a failed removal does not throw out of the destructor.
        std::error_code ec;
        if (!m_Dir.empty())
            std::filesystem::remove_all(m_Dir, ec);
    }
    XmlTestDir(const XmlTestDir&) = delete;
    XmlTestDir& operator=(const XmlTestDir&) = delete;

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
