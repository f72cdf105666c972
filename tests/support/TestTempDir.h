#pragma once
// A private folder for one test's files, removed with everything in it when the
// test ends.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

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
        if (path.empty())
            return;
        // A test may have taken away its own access to check a failure.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ec);
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const std::string& name) const { return path + "/" + name; }
    // Creates the folders the name needs.
    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::string file = File(name);
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    // Whole in one copy of the stream's buffer: read a character at a time through
    // stream iterators, a project of a few megabytes took seconds under the sanitizers.
    static std::string Read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string Copy(const std::string& source, const std::string& name) const
    {
        std::filesystem::copy_file(source, File(name));
        return File(name);
    }

    std::string path;
};

// Every name under the folder, relative to it, sorted; none when it does not exist.
inline std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); ++it)
        names.push_back(it->path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace mivora_test
