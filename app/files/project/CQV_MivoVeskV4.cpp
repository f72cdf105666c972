#include "app/files/project/CQV_MivoVeskV4.h"

#include <cstdint>

CQV_MivoVeskV4::CQV_MivoVeskV4(int nVersionId) : CQV_MivoVeskV5(nVersionId)
{
    m_bStoneAutoAdjust = false;
    m_bLaterFeatures = false;
}

bool CQV_MivoVeskV4::Load(const CQV_Path& path, CQV_MivoData* document, uint32_t flags)
{
    return LoadFrame(path, document, flags, "mivo4_data", false);
}

bool CQV_MivoVeskV4::Save(const CQV_Path& path, CQV_MivoData* document, uint32_t flags)
{
    // Image references are not honoured: version 4 always embeds the image bytes.
    return SaveFrame(path, document, flags, 0x10);
}

// Version 4's own offset: a small whole number, like version 5's, from other mixing
// constants, so masked coordinates keep their precision.
double CQV_MivoVeskV4::PointMaskOffset(uint32_t listKey, uint32_t subKey, int index, int position, int axis) const
{
    const uint64_t mix = uint64_t(listKey) * 11u + uint64_t(subKey) * 5u + uint64_t(uint32_t(index)) * 23u +
                         uint64_t(uint32_t(position)) * 29u + uint64_t(axis) * 61u;
    return static_cast<double>(mix % 89u) - 44.0;
}
