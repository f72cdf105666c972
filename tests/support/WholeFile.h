#pragma once
// A file's bytes in one read. Reading large saved projects a character at a time
// through stream iterators took seconds under the sanitizers.

#include <fstream>
#include <string>

namespace mivora_test {

inline std::string WholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::string();
    const std::streamoff size = in.tellg();
    if (size <= 0)
        return std::string();
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), size);
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

} // namespace mivora_test
