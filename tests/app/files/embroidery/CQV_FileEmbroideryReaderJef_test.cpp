/*
 * Builds small JEF and SEW files in memory and checks the blocks, thread colours, stitch kinds and
 * needle positions their readers give. Stitch data is pairs of signed bytes that add to the
 * running position, with 0x80 as an escape whose second byte picks a colour change, a jump or the
 * end. Cut files and colour counts far beyond the data must still read, without lists growing to
 * the claimed size.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/files/embroidery/CQV_FileEmbroideryReaderJef.h"
#include "tests/app/files/embroidery/EmbroideryTestWriters_p.h"

using namespace mivora_embroidery_test;

namespace {

// Drops the top byte so that expectations hold the colour alone, with red in the low byte. at()
// throws on a block index out of range instead of reading past the list.
uint32_t JefBlockColour(const CQV_FileEmbroideryReader& reader, size_t i)
{
    return reader.GetPattern()->m_pBlocks->at(i)->color.GetPackedRgb() & 0xFFFFFF;
}

} // namespace

TEST(JefReader, ColourNumbersPickThreadsOfTheChart)
{
    // 81 is thread 2 (White), 79 is 0 (no thread), 13 is Gold.
    const std::vector<uint8_t> file = MakeJef({81, 79, 13}, {10, 0, 0, 10, 0x80, 0x01, 5, 5, 1, 1, 0x80, 0x03, 0, 0, 2, 2});
    // Colour numbers wrap at 79, one more than the 78 threads of the chart: 81 - 79 = 2 and 79 -
    // 79 = 0.
    CQV_FileEmbroideryReaderJef reader;
    ASSERT_TRUE(reader.ReadData(file));
    const auto& blocks = *reader.GetPattern()->m_pBlocks;
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(JefBlockColour(reader, 0), 0xF0F0F0u);
    EXPECT_EQ(JefBlockColour(reader, 1), 0u);
    EXPECT_EQ(JefBlockColour(reader, 2), 0x5DC3E4u);
    ASSERT_EQ(blocks[0]->stitches.size(), 3u); // two stitches and the colour-change marker
    EXPECT_EQ(blocks[0]->stitches.back()->kind, QV_STITCH_STOP);
    // The marker closes the old block, and the first stitch after the change carries the stop kind
    // too. That stitch runs from (10, 10) by (5, 5) to (15, 15).
    EXPECT_EQ(blocks[1]->stitches.front()->kind, QV_STITCH_STOP);
    EXPECT_EQ(blocks[1]->stitches.front()->x1, 15);
    EXPECT_EQ(blocks[1]->stitches.front()->y1, 15);
    const auto& chart = reader.GetPattern()->m_pThreads->m_Chart;
    ASSERT_EQ(chart.size(), 78u);
    EXPECT_STREQ(chart[77]->name.GetString(), "Bamboo");
    EXPECT_EQ(chart[77]->code, 224);
}

TEST(JefReader, EscapesOfTheStitchData)
{
    struct {
        const char* name;
        std::vector<uint8_t> stitches;
        size_t blocks, records;
        int64_t x, y;
        uint32_t lastKind;
    } cases[] = {
        {"jump stays in its block", {1, 1, 0x80, 0x02, 20, 0xEC, 3, 3}, 1, 3, 24, -16, QV_STITCH_NORMAL},
        {"end pair ends the design", {1, 1, 0x80, 0x10, 5, 5, 6, 6}, 1, 1, 1, 1, QV_STITCH_NORMAL},
        {"other escape moves by -128", {0x80, 0x40}, 1, 1, -128, 64, QV_STITCH_NORMAL},
    };
    // A jump marks just the one stitch after it, so the last kind is normal again: x = 1 + 20 + 3
    // = 24, y = 1 - 20 + 3 = -16. After the end pair, the moves (5, 5) and (6, 6) are not read.
    for (const auto& c : cases) {
        CQV_FileEmbroideryReaderJef reader;
        ASSERT_TRUE(reader.ReadData(MakeJef({}, c.stitches))) << c.name;
        const auto& blocks = *reader.GetPattern()->m_pBlocks;
        ASSERT_EQ(blocks.size(), c.blocks) << c.name;
        const auto& last = blocks.back()->stitches;
        ASSERT_EQ(last.size(), c.records) << c.name;
        EXPECT_EQ(last.back()->x1, c.x) << c.name;
        EXPECT_EQ(last.back()->y1, c.y) << c.name;
        EXPECT_EQ(last.back()->kind, c.lastKind) << c.name;
    }
}

TEST(JefReader, CutAndHostileFilesReadWithoutHarm)
{
    const std::vector<uint8_t> file = MakeJef({5, 6}, {10, 0, 0x80, 0x01, 5, 5, 1, 1});
    // Length 0 is included: even an empty file reads successfully.
    for (size_t n = 0; n < file.size(); ++n) {
        CQV_FileEmbroideryReaderJef reader;
        EXPECT_TRUE(reader.ReadData(std::vector<uint8_t>(file.begin(), file.begin() + long(n)))) << n;
    }
    // A colour count of four billion used to drive as many reads past the end.
    std::vector<uint8_t> hostile = file;
    PutAt32(hostile, 24, 0xFFFFFFFFu);
    CQV_FileEmbroideryReaderJef reader;
    ASSERT_TRUE(reader.ReadData(hostile));
    // The list may hold at most one entry for each four bytes of the file, whatever the count
    // field claims.
    EXPECT_LE(reader.GetPattern()->m_pThreads->m_BlockThreads.size(), hostile.size() / 4);
}

TEST(SewReader, ColourChangesJumpsAndThreads)
{
    // Thread 5 is Green Dust; 0 leaves its block black.
    const std::vector<uint8_t> file = MakeSew({5, 0}, {5, 5, 0x80, 0x01, 0x0A, 0x00, 0x7F, 0x00, 2, 3, 4, 4});
    CQV_FileEmbroideryReaderSew reader;
    ASSERT_TRUE(reader.ReadData(file));
    const auto& blocks = *reader.GetPattern()->m_pBlocks;
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0]->color.GetPackedRgb() & 0xFFFFFF, 0x9DE3C4u);
    EXPECT_EQ(blocks[1]->color.GetPackedRgb() & 0xFFFFFF, 0u);
    const auto& second = blocks[1]->stitches;
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0]->kind, QV_STITCH_STOP);
    EXPECT_EQ(second[0]->x1 - second[0]->x0, 10); // 1 mm
    // The pair at the edge of the range is dropped and makes the next stitch a jump.
    EXPECT_EQ(second[1]->kind, QV_STITCH_JUMP);
    // 5 + 10 + 2 = 17. Had the dropped pair moved the needle by its 127, this would be 144.
    EXPECT_EQ(second[1]->x1, 17);
    EXPECT_EQ(second[2]->kind, QV_STITCH_NORMAL);
}

TEST(SewReader, ShortFileReadsOnFromItsColourList)
{
    // Little-endian 16-bit values: one colour, thread 3. The stitch pairs follow straight after
    // the list, at byte 4: a move to (10, 20), then the end pair.
    const std::vector<uint8_t> file = {1, 0, 3, 0, 10, 20, 0x80, 0x10};
    CQV_FileEmbroideryReaderSew reader;
    ASSERT_TRUE(reader.ReadData(file));
    const auto& blocks = *reader.GetPattern()->m_pBlocks;
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0]->stitches.back()->x1, 10);
    EXPECT_EQ(blocks[0]->stitches.back()->y1, 20);
    // A colour count far past the data reads only what is there.
    CQV_FileEmbroideryReaderSew hostile;
    // The count claims 65535 colours, but the two bytes left hold a single one.
    ASSERT_TRUE(hostile.ReadData({0xFF, 0xFF, 1, 0}));
    EXPECT_EQ(hostile.GetPattern()->m_pThreads->m_Sequence.size(), 1u);
}
