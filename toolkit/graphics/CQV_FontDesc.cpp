/*
 * Copies, compares and describes the values of a font: size, flags, style bits and a face name
 * held in a fixed array. Style bits turn into words by their position, and only size and style
 * pass through the six-word record. The face name takes no part in the comparisons, so two
 * descriptions that differ in name alone count as equal.
 */
#include "toolkit/graphics/CQV_FontDesc.h"

#include <cstring>

void CQV_FontDesc::SetFaceName(const char* pszName)
{
    size_t n = pszName ? std::strlen(pszName) : 0;
    // pszName[n] is the first byte to be dropped. While it is a continuation byte the cut moves
    // back to the start of its character: with a two-byte character at 254 and 255, n goes from
    // 255 to 254 and both bytes are left out.
    if (n >= sizeof faceName) {
        n = sizeof faceName - 1;
        // Never leave half a UTF-8 sequence at the end.
        while (n > 0 && (static_cast<unsigned char>(pszName[n]) & 0xC0) == 0x80)
            --n;
    }
    if (n)
        std::memcpy(faceName, pszName, n);
    faceName[n] = '\0';
}

void CQV_FontDesc::Assign(const CQV_FontDesc& other)
{
    pointSize = other.pointSize;
    flags = other.flags;
    style = other.style;
    std::memcpy(faceName, other.faceName, sizeof faceName);
}

bool CQV_FontDesc::IsSameFace(const CQV_FontDesc& other) const
{
    return flags == other.flags && style == other.style;
}

bool CQV_FontDesc::IsEqual(const CQV_FontDesc& other) const
{
    return flags == other.flags && pointSize == other.pointSize && style == other.style;
}

bool CQV_FontDesc::AssignIfChanged(const CQV_FontDesc& other)
{
    bool changed = false;
    if (flags != other.flags) {
        flags = other.flags;
        std::memcpy(faceName, other.faceName, sizeof faceName);
        changed = true;
    }
    if (pointSize != other.pointSize) {
        pointSize = other.pointSize;
        changed = true;
    }
    if (style != other.style) {
        style = other.style;
        changed = true;
    }
    return changed;
}

void CQV_FontDesc::GetStyleName(char* pszBuffer, size_t nBuffer) const
{
    if (!pszBuffer || nBuffer == 0)
        return;
    static const char* const kNames[] = {"Bold", "Italic", "Underline", "Outline", "Shadow", "Condense", "Extend"};
    pszBuffer[0] = '\0';
    size_t used = 0;
    // Whole words only: a name that no longer fits ends the list.
    auto append = [&](const char* word) {
        const size_t sep = used ? 1 : 0;
        const size_t n = std::strlen(word);
        // The final 1 is the terminator. "Bold Italic" needs 4 + 1 + 6 + 1 = 12 bytes, so a buffer
        // of 11 gets "Bold" alone.
        if (used + sep + n + 1 > nBuffer)
            return false;
        if (sep)
            pszBuffer[used++] = ' ';
        std::memcpy(pszBuffer + used, word, n);
        used += n;
        pszBuffer[used] = '\0';
        return true;
    };
    for (int bit = 0; bit < 7; ++bit)
        if ((style & (1u << bit)) && !append(kNames[bit]))
            break;
    if (!used)
        append("Regular");
}

void CQV_FontDesc::ToRecord(int64_t* pRecord) const
{
    if (!pRecord)
        return;
    for (int i = 0; i < 6; ++i)
        pRecord[i] = 0;
    pRecord[0] = pointSize;
    pRecord[4] = style;
}

void CQV_FontDesc::FromRecord(const int64_t* pRecord)
{
    if (!pRecord)
        return;
    // The record carries neither flags nor face name, so both keep their former values here.
    pointSize = pRecord[0];
    style = uint16_t(pRecord[4]);
}
