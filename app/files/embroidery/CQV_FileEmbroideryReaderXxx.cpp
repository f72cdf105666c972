/*
 * Decodes the stitch data between offset 0x100 and an end offset taken from the header, and builds
 * blocks coloured from the file's own RGB records. Those records lie behind the stitches but are
 * loaded first, because starting a block looks its colour up in the chart by the block counter.
 */
#include "app/files/embroidery/CQV_FileEmbroideryReaderXxx.h"

#include "app/files/common/QV_ByteReader_p.h"
#include "app/files/embroidery/QV_EmbroideryBuild_p.h"

bool CQV_FileEmbroideryReaderXxx::ReadFrom(QV_ByteReaderLE& reader)
{
    CQV_EmbroideryThreadList& threads = *m_pPattern->m_pThreads;
    threads.ClearChart();
    reader.Seek(0x27);
    uint64_t colours = reader.ReadUInt16();
    reader.Seek(0xFC);
    const uint64_t end = reader.ReadUInt32();
    // The end is held in 64 bits, so adding 6 cannot wrap. When the records lie outside the file
    // the chart stays empty and the stitches are still read.
    if (end + 6 <= reader.GetSize()) {
        reader.Seek(end + 6);
        // Only the colour records present are read.
        colours = std::min<uint64_t>(colours, reader.GetBytesLeft() / 4);
        for (uint64_t i = 0; i < colours; ++i) {
            reader.ReadByte();
            const uint32_t r = reader.ReadByte(), g = reader.ReadByte(), b = reader.ReadByte();
            auto* entry = new QV_EMBROIDERY_THREAD;
            entry->Set(long(0xFF000000u | r | g << 8 | b << 16), "", 0);
            threads.AddToChart(entry);
        }
    }
    reader.Seek(0x100);

    QV_EmbroideryBuild build(*m_pPattern);
    auto startBlock = [&] {
        CQV_Color colour;
        const bool known = QV_EmbroideryEntryColor(threads.GetChartEntry(long(build.counter)), colour);
        build.StartBlock(known ? &colour : nullptr);
    };
    bool jump = false;
    while (reader.GetBytesLeft() > 0 && reader.GetPosition() < end) {
        const int64_t b1 = int8_t(reader.ReadByte());
        const uint8_t b2 = reader.ReadByte();
        int64_t dx = b1, dy = int8_t(b2);
        // A stop makes the next plain pair a jump: 0x7F 0x08 followed by 0x05 0x03 gives a stop,
        // then a jump by (5, 3).
        uint32_t kind = jump ? QV_STITCH_JUMP : QV_STITCH_NORMAL;
        if (b1 == 0x7F) {
            // These control pairs add no stitch, but they do cancel a jump left pending by a stop.
            if (b2 == 0x17 || b2 == 0x46 || b2 == 0 || (b2 >= 2 && b2 <= 7)) {
                jump = false;
                continue;
            }
            if (b2 == 1) {
                dx = int8_t(reader.ReadByte());
                dy = int8_t(reader.ReadByte());
                // The mark is set before startBlock, while the block being left is still the
                // current one.
                build.Mark(QV_STITCH_JUMP);
                kind = QV_STITCH_JUMP;
                jump = false;
            } else {
                build.Mark(QV_STITCH_STOP);
                dx = dy = 0;
                kind = QV_STITCH_STOP;
                jump = true;
            }
            startBlock();
        } else if (b1 == 0x7D || b1 == 0x7E) {
            // The long form carries two 16-bit little-endian moves: 0x7E 0x2C 0x01 0x00 0x00 jumps
            // by (300, 0).
            const uint8_t b3 = reader.ReadByte();
            dx = int16_t(uint16_t(b3 << 8 | b2));
            dy = int16_t(reader.ReadUInt16());
            kind = QV_STITCH_JUMP;
            jump = false;
        } else {
            jump = false;
        }
        if (!build.current)
            startBlock();
        build.Add(dx, dy, kind);
    }
    Emit(build.blocks, QV_STITCH_NORMAL);
    return true;
}
