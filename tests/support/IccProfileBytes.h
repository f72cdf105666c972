#pragma once
// The ICC bytes of a Little CMS profile made in a test; the profile is closed.

#include <cstdint>
#include <lcms2.h>
#include <vector>

namespace mivora_test {

inline std::vector<uint8_t> SaveAndCloseProfile(cmsHPROFILE p)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(p, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(p, bytes.data(), &size);
    cmsCloseProfile(p);
    return bytes;
}

} // namespace mivora_test
