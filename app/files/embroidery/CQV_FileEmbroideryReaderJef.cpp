/*
 * Reads JEF and SEW designs, which share one chart of 78 threads. Each reader fills the chart,
 * reads the colour list, moves to the stitch data, decodes signed byte pairs into blocks and emits
 * them at the end. JEF keeps the thread numbers and looks them up when a block opens, while SEW
 * resolves them to chart entries at once, so its chart must be filled before the list is read. In
 * both, the build's counter selects the list entry for a new block.
 */
#include "app/files/embroidery/CQV_FileEmbroideryReaderJef.h"

#include <iterator>
#include <vector>

#include "app/files/common/QV_ByteReader_p.h"
#include "app/files/embroidery/QV_EmbroideryBuild_p.h"

namespace {

// The code is stored with the thread but plays no part in lookup; files refer to a thread by its
// row in the table.
struct JefThread {
    const char* name;
    long code;
    uint8_t r, g, b;
};

// Row order is part of the format: file number 3 is the third row, Sunflower, whose code is 239.
// Moving or inserting a row would recolour existing designs, and the row count is tied to the 78
// in JefThreadNumber and the 79 in the JEF reader.
const JefThread kJefThreads[78] = {
    {"Black", 2, 0, 0, 0},            {"White", 1, 240, 240, 240},       {"Sunflower", 239, 255, 204, 0},
    {"Hazel", 254, 230, 101, 30},     {"Green Dust", 264, 196, 227, 157}, {"Green", 226, 35, 115, 54},
    {"Navy Blue", 232, 7, 22, 80},    {"Emerald Green", 250, 76, 181, 143}, {"Pink", 201, 246, 105, 160},
    {"Vermillion", 202, 255, 71, 32}, {"Cinnamon", 236, 226, 161, 136},  {"Dark Gray", 252, 89, 91, 97},
    {"Gold", 3, 228, 195, 93},        {"Violet Blue", 261, 98, 49, 189}, {"Olive Green", 219, 47, 89, 51},
    {"Peach", 212, 250, 179, 129},    {"Pale Pink", 211, 249, 153, 183}, {"Salmon", 256, 240, 156, 150},
    {"Olive Drab", 268, 163, 145, 102}, {"Wine Red", 215, 151, 5, 51},   {"Pale Violet", 209, 172, 156, 199},
    {"Sky", 217, 101, 194, 200},      {"Silver Gray", 220, 229, 229, 229}, {"Pale Sky", 216, 160, 184, 204},
    {"Pale Aqua", 227, 152, 214, 189}, {"Blue", 207, 11, 47, 132},       {"Powder Blue", 229, 152, 243, 254},
    {"Baby Blue", 228, 178, 225, 227}, {"Cardinal Red", 244, 255, 9, 39}, {"Blue Ink", 262, 20, 50, 156},
    {"Burgundy", 242, 168, 0, 67},    {"Orange", 203, 255, 102, 0},      {"Coral", 234, 0, 96, 72},
    {"Umber", 237, 181, 148, 116},    {"Pale Yellow", 210, 253, 245, 181}, {"Blond", 238, 245, 219, 139},
    {"Old Gold", 272, 199, 151, 50},  {"Gray", 221, 136, 155, 155},      {"Purple", 208, 171, 90, 150},
    {"Orchid Pink", 240, 255, 189, 227}, {"Peony Purple", 241, 195, 0, 126}, {"Red", 225, 255, 0, 0},
    {"Floral Pink", 266, 238, 113, 175}, {"Moss Green", 246, 96, 133, 65}, {"Meadow Green", 247, 96, 148, 24},
    {"Opal Green", 245, 198, 238, 203}, {"Aquamarine", 249, 91, 210, 181}, {"Yellow", 204, 255, 255, 23},
    {"Peacock Green", 251, 4, 145, 123}, {"Dark Sepia", 260, 92, 38, 37}, {"Ivory White", 253, 255, 255, 220},
    {"Burnt Orange", 235, 255, 90, 39}, {"Cocoa Brown", 257, 167, 108, 61}, {"Brown", 214, 156, 100, 69},
    {"Sienna", 258, 180, 90, 48},     {"Dark Brown", 205, 72, 26, 5},    {"Meadow", 269, 12, 137, 24},
    {"Bright Blue", 230, 112, 169, 226}, {"Slate Blue", 231, 29, 84, 120}, {"Solar Blue", 263, 22, 95, 167},
    {"Yellow Green", 218, 127, 194, 28}, {"Dark Green", 248, 6, 72, 13}, {"Wine", 267, 132, 49, 84},
    {"Crimson", 265, 253, 51, 163},   {"Salmon Pink", 233, 255, 187, 187}, {"Mustard", 270, 247, 242, 151},
    {"Bright Green", 206, 0, 181, 82}, {"Canary Yellow", 275, 252, 241, 33}, {"Toast", 255, 230, 150, 90},
    {"Beige", 213, 215, 189, 164},    {"Honey Dew", 273, 255, 157, 0},   {"Tangerine", 274, 255, 186, 94},
    {"Ocean Blue", 222, 2, 87, 181},  {"Sepia", 259, 110, 57, 55},       {"Royal Purple", 243, 84, 5, 113},
    {"Yellow Orcher", 271, 204, 153, 0}, {"Beige Gray", 223, 208, 186, 176}, {"Bamboo", 224, 227, 190, 129},
};

// The thread with that number (1 to 78), or null.
const QV_EMBROIDERY_THREAD* JefThreadNumber(const CQV_EmbroideryThreadList& threads, long number)
{
    // File numbers start at 1, so 1 is index 0, Black. Zero and numbers past the chart give null,
    // which callers treat as no known colour.
    return number >= 1 && number <= 78 ? threads.GetChartEntry(number - 1) : nullptr;
}

} // namespace

void QV_FillJefThreadChart(CQV_EmbroideryThreadList& threads)
{
    // Made once: every JEF and SEW file read gets a copy.
    static const std::vector<QV_EMBROIDERY_THREAD> chart = [] {
        std::vector<QV_EMBROIDERY_THREAD> entries(std::size(kJefThreads));
        for (size_t i = 0; i < entries.size(); ++i) {
            const JefThread& t = kJefThreads[i];
            // Red goes in the lowest byte and the top byte is full: Sunflower (255, 204, 0) packs
            // to 0xFF00CCFF.
            entries[i].Set(long(0xFF000000u | uint32_t(t.r) | uint32_t(t.g) << 8 | uint32_t(t.b) << 16), t.name,
                           t.code);
        }
        return entries;
    }();
    threads.SetChart(chart.data(), chart.size());
}

// Stitch data that stops early ends the loop without an error; the stitches decoded so far are
// still emitted and the result is true.
bool CQV_FileEmbroideryReaderJef::ReadFrom(QV_ByteReaderLE& reader)
{
    CQV_EmbroideryThreadList& threads = *m_pPattern->m_pThreads;
    QV_FillJefThreadChart(threads);
    const uint32_t stitchOffset = reader.ReadUInt32();
    reader.Seek(24);
    uint64_t colours = reader.ReadUInt32();
    reader.Seek(116);
    // The count comes from the file: only the entries present are read.
    colours = std::min<uint64_t>(colours, reader.GetBytesLeft() / 4);
    // The remainder keeps numbers within 0 to 78, where 0 means no thread; 80 wraps to 1, Black.
    for (uint64_t i = 0; i < colours; ++i)
        threads.m_BlockThreads.push_back(long(reader.ReadUInt32() % 79));
    reader.Seek(stitchOffset);

    QV_EmbroideryBuild build(*m_pPattern);
    // A byte is used only when another follows it: the end pair closes every file.
    auto next = [&](int64_t& out) {
        if (reader.GetBytesLeft() == 0)
            return false;
        out = int8_t(reader.ReadByte());
        // The last byte is consumed but refused: data ending in the pair 5, 7 with no end pair
        // after it loses that stitch.
        return reader.GetBytesLeft() > 0;
    };
    for (;;) {
        int64_t b1 = 0, b2 = 0;
        if (!next(b1) || !next(b2))
            break;
        int64_t dx = b1, dy = b2;
        uint32_t kind = QV_STITCH_NORMAL;
        if (uint8_t(b1) == 0x80) {
            const uint8_t code = uint8_t(b2);
            // An odd code is a colour change followed by its movement. The marker is placed while
            // the old block is still current; clearing current then makes the code below open a
            // new block, with this movement as its first record.
            if (code & 1) {
                if (!next(dx) || !next(dy))
                    break;
                kind = QV_STITCH_STOP;
                build.Mark(QV_STITCH_STOP);
                build.current = nullptr;
            } else if (code == 2 || code == 4 || code == 6) {
                // Unlike in the EXP reader, a jump stays in the current block and keeps its
                // colour.
                if (!next(dx) || !next(dy))
                    break;
                kind = QV_STITCH_JUMP;
            } else if (code == 0x10) {
                break;
            } else {
                // Other codes are not escapes: the pair is an ordinary stitch of -128 units in x.
                dx = -128;
            }
        }
        // A block is opened when there is a record to put in it. If the colour list is too short,
        // number 0 stands in, which yields a null colour instead of an index past the list.
        if (!build.current) {
            const size_t n = build.counter;
            const long number = n < threads.m_BlockThreads.size() ? threads.m_BlockThreads[n] : 0;
            CQV_Color colour;
            const bool known = QV_EmbroideryEntryColor(JefThreadNumber(threads, number), colour);
            build.StartBlock(known ? &colour : nullptr);
        }
        build.Add(dx, dy, kind);
    }
    Emit(build.blocks, QV_STITCH_NORMAL);
    return true;
}

bool CQV_FileEmbroideryReaderSew::ReadFrom(QV_ByteReaderLE& reader)
{
    CQV_EmbroideryThreadList& threads = *m_pPattern->m_pThreads;
    QV_FillJefThreadChart(threads);
    const uint8_t low = reader.ReadByte();
    // The count is stored low byte first: bytes 3 and 1 give 259. The next line then limits it to
    // the two-byte entries that remain.
    uint64_t colours = low + 256u * reader.ReadByte();
    colours = std::min<uint64_t>(colours, reader.GetBytesLeft() / 2);
    for (uint64_t i = 0; i < colours; ++i) {
        const long number = reader.ReadUInt16();
        // Unknown numbers are stored as null rather than skipped, so later entries keep their
        // positions and still match their blocks.
        threads.m_Sequence.push_back(
            const_cast<QV_EMBROIDERY_THREAD*>(JefThreadNumber(threads, number)));
    }
    // A file shorter than the stitch offset is read on from its colour list.
    reader.Seek(0x1D78);

    QV_EmbroideryBuild build(*m_pPattern);
    // Makes the next pair a jump too. After 0x80 0x02, the pair 5, 5 is a jump and so is a plain
    // 3, 3 behind it; the pair after that sews again.
    bool jump = false;
    while (reader.GetBytesLeft() > 0) {
        int64_t dx = int8_t(reader.ReadByte());
        int64_t dy = int8_t(reader.ReadByte());
        uint32_t kind = jump ? QV_STITCH_JUMP : QV_STITCH_NORMAL;
        bool startAfter = false;
        if (uint8_t(dx) == 0x80) {
            jump = false;
            const uint8_t code = uint8_t(dy);
            if (code == 1) {
                dx = int8_t(reader.ReadByte());
                dy = int8_t(reader.ReadByte());
                kind = QV_STITCH_STOP;
                build.Mark(QV_STITCH_STOP);
                startAfter = true;
            } else if (code == 2 || code == 4) {
                dx = int8_t(reader.ReadByte());
                dy = int8_t(reader.ReadByte());
                kind = QV_STITCH_JUMP;
                jump = true;
            } else if (code == 0x10) {
                break;
            } else {
                dx = -128;
            }
        } else {
            jump = false;
        }
        // Done before the limit test below, so a colour change whose movement is discarded there
        // still takes effect: the next pair kept opens the new block.
        if (startAfter)
            build.current = nullptr;
        // One axis at 127 or -127 is enough. The pair is dropped without moving the needle,
        // whereas -128 passes the test and counts as movement.
        if (std::abs(dx) == 127 || std::abs(dy) == 127) {
            // A pair at the limit of its range only announces a jump.
            jump = true;
            continue;
        }
        if (!build.current) {
            const size_t n = build.counter;
            CQV_Color colour;
            // The bounds check must come first, since a design may have more blocks than listed
            // colours; such blocks start with no colour given.
            const bool known =
                n < threads.m_Sequence.size() && QV_EmbroideryEntryColor(threads.m_Sequence[n], colour);
            build.StartBlock(known ? &colour : nullptr);
        }
        build.Add(dx, dy, kind);
    }
    // Reached after an end code as well as when the bytes run out, so a file without an end code
    // still delivers its blocks.
    Emit(build.blocks, QV_STITCH_NORMAL);
    return true;
}
