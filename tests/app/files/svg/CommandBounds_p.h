#pragma once
// Runs a reference tool whose first output line holds four numbers (a
// bounding box) and reads them.

#include <array>
#include <cstdio>
#include <sstream>
#include <string>

inline bool ReadCommandBounds(const std::string& command, std::array<double, 4>& out)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    std::istringstream in(line);
    return read && (in >> out[0] >> out[1] >> out[2] >> out[3]);
}
