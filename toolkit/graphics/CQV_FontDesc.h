#pragma once
// The font of a custom-drawn label: point size, face name and style bits. A value
// type built on the stack and handed to a drawing context's SetFont; it holds no
// platform object and allocates nothing.

#include <cstddef>
#include <cstdint>

class CQV_FontDesc {
public:
    // Style bits, in the order GetStyleName lists them.
    static constexpr uint16_t kBold = 0x01;
    static constexpr uint16_t kItalic = 0x02;
    static constexpr uint16_t kUnderline = 0x04;
    static constexpr uint16_t kOutline = 0x08;
    static constexpr uint16_t kShadow = 0x10;
    static constexpr uint16_t kCondense = 0x20;
    static constexpr uint16_t kExtend = 0x40;

    CQV_FontDesc() = default;

    void SetSize(int64_t size) { pointSize = size; }
    int64_t GetSize() const { return pointSize; }
    const char* GetFaceName() const { return faceName; }
    // Copies at most 255 bytes, cut at a character boundary; null empties the name.
    void SetFaceName(const char* pszName);

    bool IsBold() const { return (style & kBold) != 0; }
    void SetBold(bool bold) { SetStyleBit(kBold, bold); }
    bool IsItalic() const { return (style & kItalic) != 0; }
    void SetItalic(bool italic) { SetStyleBit(kItalic, italic); }

    void Assign(const CQV_FontDesc& other);
    // Flags and style equal; size and name are not compared.
    bool IsSameFace(const CQV_FontDesc& other) const;
    // Flags, size and style equal; the name is not compared.
    bool IsEqual(const CQV_FontDesc& other) const;
    // Copies what differs (the name travels with the flags); true when anything was copied.
    bool AssignIfChanged(const CQV_FontDesc& other);
    // The names of the set style bits, one space apart, or "Regular"; nBuffer bytes at most.
    void GetStyleName(char* pszBuffer, size_t nBuffer = 64) const;
    // Size in word 0 and style in word 4 of a six-word record; the others are written as 0.
    void ToRecord(int64_t* pRecord) const;
    void FromRecord(const int64_t* pRecord);

    int64_t pointSize = 12;
    uint64_t flags = 0;
    char faceName[256] = {};
    uint16_t style = 0;

private:
    void SetStyleBit(uint16_t bit, bool on) { style = on ? uint16_t(style | bit) : uint16_t(style & ~bit); }
};
