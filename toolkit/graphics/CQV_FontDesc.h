#pragma once
// A plain font description (size, face name, bold/italic bits) that the drawing
// contexts read when they select a font.

#include <cstdint>

class CQV_FontDesc {
public:
    CQV_FontDesc() = default;

    const char* GetFaceName() const { return m_szFaceName; }
    long GetSize() const { return m_nSize; }
    bool IsBold() const { return (m_nStyle & 0x1) != 0; }
    bool IsItalic() const { return (m_nStyle & 0x2) != 0; }

    long m_nSize = 12;
    char m_szFaceName[256] = {};
    uint16_t m_nStyle = 0;  // bit 0 bold, bit 1 italic
};
