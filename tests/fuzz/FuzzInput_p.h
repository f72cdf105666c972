#pragma once
// Hands a fuzz input to readers that take a file: the bytes go to a file in a
// folder private to this process, the same way a user's file reaches them.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace mivora_fuzz {

inline const std::string& PrivateFolder()
{
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/mivora-fuzz-XXXXXX";
        char* made = mkdtemp(tmpl.data());
        if (!made)
            std::abort();
        std::string result(made);
        // The program's temporary files (the picture store of every imported picture)
        // go inside this folder too, not into the user's cache; it goes at exit.
        setenv("XDG_CACHE_HOME", (result + "/cache").c_str(), 1);
        // Kept outside the static it initialises: that one is gone when this runs.
        static const char* const atExit = strdup(made);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(atExit, ec);
        });
        return result;
    }();
    return folder;
}

// Writes the input to "<private folder>/input<extension>" and returns the path. What
// the previous input left in the program's temporary folder is removed first: a run
// of millions of inputs would otherwise fill it with their pictures.
inline std::string WriteInput(const uint8_t* data, size_t size, const char* extension)
{
    std::error_code ec;
    std::filesystem::remove_all(PrivateFolder() + "/cache", ec);
    const std::string path = PrivateFolder() + "/input" + extension;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (size && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
    return path;
}

} // namespace mivora_fuzz
