/*
 * Decodes EXP byte pairs into blocks and emits them once the data is used up. The running position
 * carries on from block to block, so a new block starts where the last one ended.
 */
#include "app/files/embroidery/CQV_FileEmbroideryReaderExp.h"

#include "app/files/common/QV_ByteReader_p.h"

bool CQV_FileEmbroideryReaderExp::ReadFrom(QV_ByteReaderLE& reader)
{
    const std::vector<uint8_t>& data = reader.GetData();
    QV_EmbroideryBlockList& blocks = *m_pPattern->m_pBlocks;
    size_t pos = 0;
    // Past the end of the data a byte reads as 0.
    auto next = [&]() -> int64_t { return pos < data.size() ? int64_t(int8_t(data[pos++])) : (++pos, 0); };
    int64_t x = 0, y = 0;
    CQV_EmbroideryBlock* current = nullptr;
    // Closes the old block with a marker before opening the next. The list holds pointers to
    // blocks, so current stays valid when the list grows.
    auto startBlock = [&](uint32_t markerKind) {
        if (current)
            current->AddMarker(markerKind);
        blocks.push_back(std::make_unique<CQV_EmbroideryBlock>());
        current = blocks.back().get();
    };
    while (pos < data.size()) {
        const uint8_t b1 = data[pos];
        const int64_t first = next();
        const int64_t second = next();
        const uint8_t b2 = uint8_t(second);
        int64_t dx = first, dy = second;
        uint32_t kind = QV_STITCH_NORMAL;
        if (b1 == 0x80) {
            // The pair after a colour change is its movement. It becomes the new block's first
            // record, with a kind Emit does not sew.
            if (b2 & 1) {
                dx = next();
                dy = next();
                kind = QV_STITCH_STOP;
                startBlock(QV_STITCH_STOP);
            } else if (b2 == 2 || b2 == 4 || b2 == 6) {
                dx = next();
                dy = next();
                if (dy != 2) {
                    kind = QV_STITCH_JUMP;
                    startBlock(QV_STITCH_JUMP);
                }
            } else if (b2 == 0x80) {
                // The pair after 0x80 0x80 is consumed but not used as movement.
                next();
                next();
                dx = dy = 0;
                kind = QV_STITCH_JUMP;
                startBlock(QV_STITCH_JUMP);
            } else {
                // With other second bytes, 0x80 is plain data: -128 units in x.
                dx = -128;
            }
        }
        if (!current)
            startBlock(QV_STITCH_JUMP);
        current->AddStitch(x, y, dx, dy, kind);
    }
    Emit(blocks, QV_STITCH_NORMAL);
    return true;
}
