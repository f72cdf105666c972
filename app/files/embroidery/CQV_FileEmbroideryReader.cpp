/*
 * Keeps an importer's callbacks, replays decoded blocks through them, and gives the byte-based
 * formats their two entry points. Read and ReadData clear the error and meet in Start, which makes
 * a fresh pattern before handing over to the format's ReadFrom. The EXP, HUS, JEF and SEW versions
 * of ReadFrom call Emit themselves at their end, so callbacks must be set before reading.
 */
#include "app/files/embroidery/CQV_FileEmbroideryReader.h"

#include "app/files/common/QV_ByteReader_p.h"

namespace {
// 254 file units of 0.1 mm make one inch.
constexpr double kInchesPerUnit = 1.0 / 254.0;
}

void CQV_FileEmbroideryReader::SetCallbacks(const EMBROIDERY_READER_CALLBACKS& c)
{
    m_pContext = c.pUserData;
    m_pOnBeginBlock = c.pfnThreadBegin;
    m_pOnEndBlock = c.pfnThreadEnd;
    m_pOnBlockColor = c.pfnThreadColor;
    m_pOnPenUp = c.pfnJump;
    m_pOnStitch = c.pfnStitch;
    m_pOnSpare = c.pfnSpare;
}

EMBROIDERY_READER_CALLBACKS CQV_FileEmbroideryReader::GetCallbacks() const
{
    EMBROIDERY_READER_CALLBACKS c;
    c.pUserData = m_pContext;
    c.pfnThreadBegin = m_pOnBeginBlock;
    c.pfnThreadEnd = m_pOnEndBlock;
    c.pfnThreadColor = m_pOnBlockColor;
    c.pfnJump = m_pOnPenUp;
    c.pfnStitch = m_pOnStitch;
    c.pfnSpare = m_pOnSpare;
    return c;
}

void CQV_FileEmbroideryReader::Emit(const QV_EmbroideryBlockList& blocks, uint32_t drawnKind) const
{
    for (const auto& block : blocks) {
        // A block with fewer than two records is skipped whole, without even a begin or end call.
        if (!block || block->stitches.size() < 2)
            continue;
        if (m_pOnBeginBlock)
            m_pOnBeginBlock(m_pContext);
        if (m_pOnBlockColor)
            m_pOnBlockColor(block->color.GetPackedRgb(), m_pContext);
        const CQV_EmbroideryStitch& first = *block->stitches.front();
        if (m_pOnPenUp)
            m_pOnPenUp(m_pContext, first.x0 * kInchesPerUnit, first.y0 * kInchesPerUnit);
        // The first record is reported too: its destination is where the block's
        // first stitch lands, and dropping it lost that stitch from every block.
        for (const auto& s : block->stitches) {
            // Kinds are compared by value alone, and QV_STITCH_NORMAL and QV_STITCH_PEC_JUMP are
            // both 4, so the caller must pass the drawn kind of its own format. Stop markers fall
            // through to the pen-up callback.
            QV_EmbroideryPoint f = s->kind == drawnKind ? m_pOnStitch : m_pOnPenUp;
            if (f)
                f(m_pContext, s->x1 * kInchesPerUnit, s->y1 * kInchesPerUnit);
        }
        if (m_pOnEndBlock)
            m_pOnEndBlock(m_pContext);
    }
}

bool CQV_FileEmbroideryReaderBytes::Read(const char* path)
{
    m_Error = 0;
    QV_ByteReaderLE reader;
    if (!reader.OpenFile(path)) {
        m_Error = 2;
        return false;
    }
    return Start(reader);
}

bool CQV_FileEmbroideryReaderBytes::ReadData(const std::vector<uint8_t>& data)
{
    m_Error = 0;
    QV_ByteReaderLE reader;
    reader.SetData(data);
    return Start(reader);
}

bool CQV_FileEmbroideryReaderBytes::Start(QV_ByteReaderLE& reader)
{
    // Replacing the pattern destroys the previous one, so a pointer from GetPattern does not
    // outlive the next read.
    m_pPattern = std::make_unique<CQV_FileEmbroideryPattern>();
    m_pPattern->Init();
    return ReadFrom(reader);
}
