/*
 * Feeds short byte strings to the EXP reader and checks how they are split into blocks and where
 * the needle ends up. A case carries its input together with the expected result, and one
 * parameterized test reads it from memory. Positions add up from the first pair on, so checking
 * the last block also covers the moves before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/files/embroidery/CQV_FileEmbroideryReaderExp.h"

namespace {

struct ExpCase {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t blocks;
    size_t lastBlockRecords;
    int64_t x, y; // needle after the last record
    uint32_t firstKindOfLastBlock;
};

class ExpRead : public ::testing::TestWithParam<ExpCase> {};

} // namespace

TEST_P(ExpRead, BlocksAndPositions)
{
    const ExpCase& c = GetParam();
    CQV_FileEmbroideryReaderExp reader;
    // Empty input counts as a successful read that gives no blocks.
    ASSERT_TRUE(reader.ReadData(c.bytes));
    const QV_EmbroideryBlockList& blocks = *reader.GetPattern()->m_pBlocks;
    ASSERT_EQ(blocks.size(), c.blocks);
    // back() needs a non-empty list, so the empty case ends here.
    if (c.blocks == 0)
        return;
    // In jump_starts_a_block the moves sum to x = 1 + 20 + 2 = 23 and y = 1 - 20 + 3 = -16.
    const auto& last = blocks.back()->stitches;
    ASSERT_EQ(last.size(), c.lastBlockRecords);
    EXPECT_EQ(last.back()->x1, c.x);
    EXPECT_EQ(last.back()->y1, c.y);
    EXPECT_EQ(last.front()->kind, c.firstKindOfLastBlock);
}

INSTANTIATE_TEST_SUITE_P(
    Exp, ExpRead,
    ::testing::Values(ExpCase{"empty", {}, 0, 0, 0, 0, 0},
                      ExpCase{"colour_change", {0x0A, 0xF6, 0x80, 0x01, 0x05, 0x00}, 2, 1, 15, -10, QV_STITCH_STOP},
                      ExpCase{"escape_with_dy_2_is_a_stitch", {0x80, 0x04, 0x0A, 0x02}, 1, 1, 10, 2, QV_STITCH_NORMAL},
                      ExpCase{"jump_starts_a_block", {0x01, 0x01, 0x80, 0x02, 0x14, 0xEC, 0x02, 0x03}, 2, 2, 23, -16,
                              QV_STITCH_JUMP},
                      ExpCase{"minus_128", {0x80, 0x40}, 1, 1, -128, 64, QV_STITCH_NORMAL},
                      // A file cut inside a pair reads the missing bytes as 0.
                      ExpCase{"cut_inside_a_pair", {0x05, 0x06, 0x07}, 1, 2, 12, 6, QV_STITCH_NORMAL}),
    [](const auto& info) { return std::string(info.param.name); });
