#include "toolkit/ui/QV_KeyNames.h"

#include <cstdio>

namespace {
struct KeyName {
    unsigned int code;
    const char* name;
};

const KeyName kKeyNames[] = {
    {0x24, "Return"},
    {0x30, "Tab"},
    {0x31, "Space"},
    {0x33, "Backspace"},
    {0x37, "Command"},
    {0x38, "Shift"},
    {0x39, "Caps Lock"},
    {0x3A, "Option"},
    {0x3B, "Control"},
    {0x47, "Clear"},
    {0x4C, "Enter"},
    {0x60, "F5"},
    {0x61, "F6"},
    {0x62, "F7"},
    {0x63, "F3"},
    {0x64, "F8"},
    {0x65, "F9"},
    {0x67, "F11"},
    {0x6D, "F10"},
    {0x6F, "F12"},
    {0x72, "Help"},
    {0x73, "Home"},
    {0x74, "Page Up"},
    {0x75, "Delete"},
    {0x76, "F4"},
    {0x77, "End"},
    {0x78, "F2"},
    {0x79, "Page Down"},
    {0x7A, "F1"},
    {0x7B, "Left Arrow"},
    {0x7C, "Right Arrow"},
    {0x7D, "Down Arrow"},
    {0x7E, "Up Arrow"},
};
} // namespace

bool QV_GetKeyName(unsigned int keyCode, char* pBuffer, size_t size)
{
    if (!pBuffer || size == 0)
        return false;
    for (const KeyName& row : kKeyNames) {
        if (row.code == keyCode) {
            std::snprintf(pBuffer, size, "%s", row.name);
            return true;
        }
    }
    return false;
}
