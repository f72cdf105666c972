/*
 * Builds small XXX files in memory with MakeXxx, gives each to a fresh reader through ReadData and
 * checks the pattern that GetPattern returns. Moves are relative, so the needle ends at the sum of
 * the moves before it. The cases cover control pairs, thread colours and files cut short.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/files/embroidery/CQV_FileEmbroideryReaderXxx.h"
#include "tests/app/files/embroidery/EmbroideryTestWriters_p.h"

using namespace mivora_embroidery_test;

TEST(XxxReader, ControlPairsAndLongJumps)
{
    // In the first case the needle ends at 1 + 2 + 3 = 6 on both axes. 0x7D takes two signed
    // 16-bit moves, low byte first: 0x10 0x01 is 272 and 0xF6 0xFF is -10. 0xFB is the signed byte
    // -5, so the last case ends at y = 1 - 5 + 1 = -3.
    struct {
        const char* name;
        std::vector<uint8_t> stitches;
        size_t blocks;
        std::vector<uint32_t> kinds; // of the last block
        int64_t x, y;                // needle at the end
    } cases[] = {
        {"colour change makes the next pair a jump", {1, 1, 0x7F, 0x08, 2, 2, 3, 3}, 2,
         {QV_STITCH_STOP, QV_STITCH_JUMP, QV_STITCH_NORMAL}, 6, 6},
        {"long jump", {0x7D, 0x10, 0x01, 0xF6, 0xFF}, 1, {QV_STITCH_JUMP}, 272, -10},
        {"0x7F 0x17 changes nothing", {1, 1, 0x7F, 0x17, 2, 2}, 1, {QV_STITCH_NORMAL, QV_STITCH_NORMAL}, 3, 3},
        {"jump pair starts a block", {1, 1, 0x7F, 0x01, 5, 0xFB, 1, 1}, 2, {QV_STITCH_JUMP, QV_STITCH_NORMAL}, 7, -3},
    };
    for (const auto& c : cases) {
        CQV_FileEmbroideryReaderXxx reader;
        ASSERT_TRUE(reader.ReadData(MakeXxx({0xFF0000, 0x00FF00}, c.stitches))) << c.name;
        const auto& blocks = *reader.GetPattern()->m_pBlocks;
        ASSERT_EQ(blocks.size(), c.blocks) << c.name;
        const auto& last = blocks.back()->stitches;
        ASSERT_EQ(last.size(), c.kinds.size()) << c.name;
        for (size_t i = 0; i < c.kinds.size(); ++i)
            EXPECT_EQ(last[i]->kind, c.kinds[i]) << c.name << " record " << i;
        EXPECT_EQ(last.back()->x1, c.x) << c.name;
        EXPECT_EQ(last.back()->y1, c.y) << c.name;
    }
}

TEST(XxxReader, ColoursComeFromTheFile)
{
    CQV_FileEmbroideryReaderXxx reader;
    ASSERT_TRUE(reader.ReadData(MakeXxx({0xFF0000, 0x0000FF}, {1, 1, 0x7F, 0x08, 2, 2})));
    const auto& blocks = *reader.GetPattern()->m_pBlocks;
    ASSERT_EQ(blocks.size(), 2u);
    // The file is given red as 0xFF0000, but the packed colour keeps red in the low byte.
    EXPECT_EQ(blocks[0]->color.GetPackedRgb() & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(blocks[1]->color.GetPackedRgb() & 0xFFFFFF, 0xFF0000u);
}

TEST(XxxReader, CutAndHostileFilesReadWithoutHarm)
{
    std::vector<uint8_t> file = MakeXxx({0xFF0000}, {1, 1, 0x7D, 0x10});
    // Each proper prefix, even the empty one, must still make ReadData return true.
    for (size_t n = 0; n < file.size(); ++n) {
        CQV_FileEmbroideryReaderXxx reader;
        EXPECT_TRUE(reader.ReadData(std::vector<uint8_t>(file.begin(), file.begin() + long(n)))) << n;
    }
    // A colour count past the records present reads only those.
    file[0x27] = 0xFF, file[0x28] = 0xFF;
    CQV_FileEmbroideryReaderXxx reader;
    ASSERT_TRUE(reader.ReadData(file));
    EXPECT_EQ(reader.GetPattern()->m_pThreads->m_Chart.size(), 1u);
}
