#pragma once
// Hands a fuzz input to readers that take a file: the bytes go to a file in a
// folder private to this process, the same way a user's file reaches them.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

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
        return std::string(made);
    }();
    return folder;
}

// Writes the input to "<private folder>/input<extension>" and returns the path.
inline std::string WriteInput(const uint8_t* data, size_t size, const char* extension)
{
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
