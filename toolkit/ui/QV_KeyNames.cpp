#include "toolkit/ui/QV_KeyNames.h"

#include <Qt>

#include <cstdio>

namespace {
struct KeyRow {
    unsigned int code;
    int qtKey;
    const char* name;
};

const KeyRow kKeys[] = {
    {0x24, Qt::Key_Return, "Return"},   {0x30, Qt::Key_Tab, "Tab"},
    {0x31, Qt::Key_Space, "Space"},     {0x33, Qt::Key_Backspace, "Backspace"},
    {0x37, Qt::Key_Meta, "Command"},    {0x38, Qt::Key_Shift, "Shift"},
    {0x39, Qt::Key_CapsLock, "Caps Lock"}, {0x3A, Qt::Key_Alt, "Option"},
    {0x3B, Qt::Key_Control, "Control"}, {0x47, Qt::Key_Clear, "Clear"},
    {0x4C, Qt::Key_Enter, "Enter"},     {0x60, Qt::Key_F5, "F5"},
    {0x61, Qt::Key_F6, "F6"},           {0x62, Qt::Key_F7, "F7"},
    {0x63, Qt::Key_F3, "F3"},           {0x64, Qt::Key_F8, "F8"},
    {0x65, Qt::Key_F9, "F9"},           {0x67, Qt::Key_F11, "F11"},
    {0x6D, Qt::Key_F10, "F10"},         {0x6F, Qt::Key_F12, "F12"},
    {0x72, Qt::Key_Help, "Help"},       {0x73, Qt::Key_Home, "Home"},
    {0x74, Qt::Key_PageUp, "Page Up"},  {0x75, Qt::Key_Delete, "Delete"},
    {0x76, Qt::Key_F4, "F4"},           {0x77, Qt::Key_End, "End"},
    {0x78, Qt::Key_F2, "F2"},           {0x79, Qt::Key_PageDown, "Page Down"},
    {0x7A, Qt::Key_F1, "F1"},           {0x7B, Qt::Key_Left, "Left Arrow"},
    {0x7C, Qt::Key_Right, "Right Arrow"}, {0x7D, Qt::Key_Down, "Down Arrow"},
    {0x7E, Qt::Key_Up, "Up Arrow"},
};
} // namespace

bool QV_GetKeyName(unsigned int keyCode, char* pBuffer, size_t size)
{
    if (!pBuffer || size == 0)
        return false;
    for (const KeyRow& row : kKeys) {
        if (row.code == keyCode) {
            std::snprintf(pBuffer, size, "%s", row.name);
            return true;
        }
    }
    return false;
}

unsigned int QV_KeyCodeFromQtKey(int qtKey)
{
    for (const KeyRow& row : kKeys)
        if (row.qtKey == qtKey)
            return row.code;
    return 0xFFFF;
}
