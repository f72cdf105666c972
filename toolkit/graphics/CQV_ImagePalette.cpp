/*
 * Copies packed 4-byte colours into separately allocated entries; each new set replaces and frees
 * the previous one, and a null or empty input leaves the palette empty.
 */
#include "toolkit/graphics/CQV_ImagePalette.h"

CQV_ImagePalette::~CQV_ImagePalette() { Clear(); }

void CQV_ImagePalette::Clear()
{
    for (QV_RGBA_COLOR* p : m_Colors)
        delete p;
    m_Colors.clear();
}

void CQV_ImagePalette::SetColors(const uint8_t* pColors, long nCount)
{
    Clear();
    if (!pColors || nCount <= 0)
        return;
    m_Colors.reserve((size_t)nCount);
    for (long i = 0; i < nCount; ++i) {
        const uint8_t* c = pColors + 4 * i;
        m_Colors.push_back(new QV_RGBA_COLOR(c[0], c[1], c[2], 0));
    }
}
