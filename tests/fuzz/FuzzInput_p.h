#pragma once
// Hands a fuzz input to readers that take a file: the bytes go to a file in a
// folder private to this process, the same way a user's file reaches them.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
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

// Writes the input to path (inside the private folder). What the inputs
// left in the program's temporary folder is removed every 64 inputs: a run of millions
// of inputs would otherwise fill it with their pictures. Not at every input: removing
// the folder and making it again with its undo folders and owner mark was a tenth of a
// small input's time, and the program keeps that folder from one document to the next
// too.
// The file stays open from one input to the next and is written in place: opening,
// truncating and closing it, and looking for a cache folder that is not there, was a
// fifth of a fast reader's time; it is cut only when it was longer than the input. A
// target that moved or removed the file gets a new one.
inline void WriteInputAt(const std::string& path, const uint8_t* data, size_t size)
{
    struct stat info {};
    static const std::string cache = PrivateFolder() + "/cache";
    static unsigned s_Inputs = 0;
    if (++s_Inputs % 64 == 0 && ::lstat(cache.c_str(), &info) == 0) {
        std::error_code ec;
        std::filesystem::remove_all(cache, ec);
    }
    static std::map<std::string, int> s_Open;
    int& fd = s_Open.try_emplace(path, -1).first->second;
    struct stat held {};
    if (fd >= 0 && (::stat(path.c_str(), &info) != 0 || ::fstat(fd, &held) != 0 || info.st_ino != held.st_ino ||
                    info.st_dev != held.st_dev)) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0 || ::fstat(fd, &held) != 0)
            std::abort();
    }
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0)
            std::abort();
        done += static_cast<size_t>(n);
    }
    // Only a file longer than the input has bytes past it to cut.
    if (held.st_size > static_cast<off_t>(size) && ::ftruncate(fd, static_cast<off_t>(size)) != 0)
        std::abort();
}

// Writes the input to "<private folder>/input<extension>" and returns the path.
inline std::string WriteInput(const uint8_t* data, size_t size, const char* extension)
{
    std::string path = PrivateFolder() + "/input" + extension;
    WriteInputAt(path, data, size);
    return path;
}

} // namespace mivora_fuzz
