#pragma once
// A private scratch folder per test, removed afterwards.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class PathTestDir
{
public:
    PathTestDir()
    {
        char pattern[] = "/tmp/mivora-path-test-XXXXXX";
        const char* p = mkdtemp(pattern);
        m_Root = p ? p : "";
    }
    ~PathTestDir()
    {
        std::error_code ec;
        std::filesystem::permissions(m_Root, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_Root, ec);
    }
    PathTestDir(const PathTestDir&) = delete;
    PathTestDir& operator=(const PathTestDir&) = delete;

    const std::string& Root() const { return m_Root; }
    std::string operator/(const std::string& name) const { return m_Root + "/" + name; }

    std::string Write(const std::string& name, const std::string& content) const
    {
        const std::string path = *this / name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_Root;
};
