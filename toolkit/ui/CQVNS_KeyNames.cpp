// The desktop's keys as the program's virtual key codes: the keys of the name table.
#include <Qt>

#include "toolkit/ui/QV_KeyNames.h"

namespace {
struct KeyCode {
    unsigned int code;
    int qtKey;
};

// Searched by the Qt key, and each Qt key appears once, so the order of rows does not matter.
// Return and Enter are separate keys with separate codes, as are Backspace and Delete.
const KeyCode kKeyCodes[] = {
    {0x24, Qt::Key_Return},
    {0x30, Qt::Key_Tab},
    {0x31, Qt::Key_Space},
    {0x33, Qt::Key_Backspace},
    {0x37, Qt::Key_Meta},
    {0x38, Qt::Key_Shift},
    {0x39, Qt::Key_CapsLock},
    {0x3A, Qt::Key_Alt},
    {0x3B, Qt::Key_Control},
    {0x47, Qt::Key_Clear},
    {0x4C, Qt::Key_Enter},
    {0x60, Qt::Key_F5},
    {0x61, Qt::Key_F6},
    {0x62, Qt::Key_F7},
    {0x63, Qt::Key_F3},
    {0x64, Qt::Key_F8},
    {0x65, Qt::Key_F9},
    {0x67, Qt::Key_F11},
    {0x6D, Qt::Key_F10},
    {0x6F, Qt::Key_F12},
    {0x72, Qt::Key_Help},
    {0x73, Qt::Key_Home},
    {0x74, Qt::Key_PageUp},
    {0x75, Qt::Key_Delete},
    {0x76, Qt::Key_F4},
    {0x77, Qt::Key_End},
    {0x78, Qt::Key_F2},
    {0x79, Qt::Key_PageDown},
    {0x7A, Qt::Key_F1},
    {0x7B, Qt::Key_Left},
    {0x7C, Qt::Key_Right},
    {0x7D, Qt::Key_Down},
    {0x7E, Qt::Key_Up},
};
} // namespace

// A linear search: Qt::Key_F5 gives 0x60, while a key without a row, such as Qt::Key_A, falls
// through to the end.
unsigned int QV_KeyCodeFromQtKey(int qtKey)
{
    for (const KeyCode& row : kKeyCodes)
        if (row.qtKey == qtKey)
            return row.code;
    // Means no match; no row uses this value as its code.
    return 0xFFFF;
}
