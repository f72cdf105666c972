#pragma once
// Names of keys, for showing key combinations. Codes are the program's
// virtual key codes (those stored with shortcuts).

#include <cstddef>

// Writes the key's name into the buffer; unknown codes leave it untouched.
// False for those.
bool QV_GetKeyName(unsigned int keyCode, char* pBuffer, size_t size);
// The virtual key code of a Qt key (Qt::Key); 0xFFFF when it has none.
unsigned int QV_KeyCodeFromQtKey(int qtKey);
