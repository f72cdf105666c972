#pragma once
// A private folder for one test's files, removed with everything in it when the
// test ends.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace mivora_test {

class TempDir {
public:
    TempDir()
    {
        char tmpl[] = "/tmp/mivora-test-XXXXXX";
        const char* made = mkdtemp(tmpl);
        path = made ? made : "";
    }
    ~TempDir()
    {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const std::string& name) const { return path + "/" + name; }
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(File(name), std::ios::binary) << text;
    }
    std::string Copy(const std::string& source, const std::string& name) const
    {
        std::filesystem::copy_file(source, File(name));
        return File(name);
    }

    std::string path;
};

} // namespace mivora_test
