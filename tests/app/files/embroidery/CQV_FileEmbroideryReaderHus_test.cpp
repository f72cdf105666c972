#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/files/embroidery/CQV_FileEmbroideryReaderHus.h"
#include "app/files/embroidery/CQV_HusDecompressor.h"
#include "tests/app/files/embroidery/EmbroideryTestWriters_p.h"

using namespace mivora_embroidery_test;

namespace {

std::vector<uint8_t> HusDecode(const std::vector<uint8_t>& input, size_t size, bool* pError = nullptr,
                               int windowBits = 10)
{
    std::vector<uint8_t> out(size, 0xEE);
    CQV_HusDecompressor decoder;
    decoder.Decompress(input.data(), input.size(), out.data(), out.size(), windowBits);
    if (pError)
        *pError = decoder.HasError();
    return out;
}

// A block whose every code is one symbol of zero bits, with a one-symbol distance code.
void HusOneSymbolBlock(HusBitWriter& w, uint32_t codes, uint32_t symbol, uint32_t distanceCode)
{
    w.Put(codes, 16);
    w.Put(0, 5), w.Put(0, 5);
    w.Put(0, 9), w.Put(symbol, 9);
    w.Put(0, 5), w.Put(distanceCode, 5);
}

} // namespace

TEST(HusDecompressor, LiteralBlocksGiveTheBytesBack)
{
    std::vector<uint8_t> plain;
    for (int i = 0; i < 3000; ++i)
        plain.push_back(uint8_t(i * 7 + (i >> 5)));
    bool error = true;
    EXPECT_EQ(HusDecode(HusCompressLiterals(plain), plain.size(), &error), plain);
    EXPECT_FALSE(error);
}

TEST(HusDecompressor, ZeroCountShortcutRepeatsOneLiteral)
{
    HusBitWriter w;
    HusOneSymbolBlock(w, 5, 'A', 0);
    EXPECT_EQ(HusDecode(w.bytes, 8), (std::vector<uint8_t>{'A', 'A', 'A', 'A', 'A', 0, 0, 0}));
}

TEST(HusDecompressor, EndCodeStopsWhileInputRemains)
{
    HusBitWriter w;
    HusOneSymbolBlock(w, 2, 'B', 0);
    HusOneSymbolBlock(w, 3, 510, 0);
    HusOneSymbolBlock(w, 3, 'C', 0);
    EXPECT_EQ(HusDecode(w.bytes, 6), (std::vector<uint8_t>{'B', 'B', 0, 0, 0, 0}));
    // A block of no codes ends the data too: long runs of them rebuilt the tables block after block.
    HusBitWriter empty;
    HusOneSymbolBlock(empty, 2, 'B', 0);
    empty.Put(0, 16);
    HusOneSymbolBlock(empty, 3, 'C', 0);
    EXPECT_EQ(HusDecode(empty.bytes, 6), (std::vector<uint8_t>{'B', 'B', 0, 0, 0, 0}));
}

TEST(HusDecompressor, MatchesWrapAroundTheWindow)
{
    HusBitWriter w;
    w.Put(4, 16);
    w.Put(0, 5), w.Put(10, 5);
    w.Put(256, 9);
    w.Put(0, 5), w.Put(0, 5);
    for (char c : std::string("ABCD"))
        w.Put(uint8_t(c), 8);
    // Matches of 256 bytes at distance 3 (code 2 and one more bit, 1).
    w.Put(5, 16);
    w.Put(0, 5), w.Put(0, 5);
    w.Put(0, 9), w.Put(509, 9);
    w.Put(0, 5), w.Put(2, 5);
    for (int i = 0; i < 5; ++i)
        w.Put(1, 1);
    const std::vector<uint8_t> out = HusDecode(w.bytes, 4 + 5 * 256);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], uint8_t("ABCD"[i % 4])) << i;
}

TEST(HusDecompressor, BrokenInputSetsTheError)
{
    struct {
        const char* name;
        std::vector<uint8_t> input;
        int windowBits;
    } cases[] = {
        {"window too small", {0, 1, 2, 3}, 9},
        {"window too large", {0, 1, 2, 3}, 15},
        // A code-length code whose only length is zero is not a complete code.
        {"incomplete code", {0x00, 0x05, 0x08, 0x00, 0x00}, 10},
    };
    for (const auto& c : cases) {
        bool error = false;
        const std::vector<uint8_t> out = HusDecode(c.input, 16, &error, c.windowBits);
        EXPECT_TRUE(error) << c.name;
        EXPECT_EQ(out.size(), 16u) << c.name;
    }
}

namespace hus_reader_cut_short {

// The stitches of a read design as (kind, x, y), block after block.
std::vector<std::vector<int64_t>> Stitches(const CQV_FileEmbroideryReaderHus& reader)
{
    std::vector<std::vector<int64_t>> out;
    for (const auto& block : *reader.GetPattern()->m_pBlocks)
        for (const auto& s : block->stitches)
            out.push_back({int64_t(s->kind), int64_t(s->x1), int64_t(s->y1)});
    return out;
}

} // namespace hus_reader_cut_short

// The decoder says how much of the output its stream gave: all of it, or what came
// before the stream's end code, or before the last of its bits.
TEST(HusDecompressor, DecodedLengthIsWhatTheStreamHolds)
{
    std::vector<uint8_t> plain;
    for (int i = 0; i < 40; ++i)
        plain.push_back(uint8_t(i * 5 + 1));
    const std::vector<uint8_t> packed = HusCompressLiterals(plain);
    HusBitWriter ended;
    HusOneSymbolBlock(ended, 2, 'B', 0);
    HusOneSymbolBlock(ended, 3, 510, 0);
    // A block's head is 45 bits, then 8 bits a literal: 20 bytes keep 14 of them whole.
    const std::vector<uint8_t> cut(packed.begin(), packed.begin() + 20);
    const struct {
        const char* name;
        std::vector<uint8_t> input;
        size_t asked, decoded;
    } cases[] = {
        {"as many as the stream holds", packed, 40, 40},
        {"fewer than it holds", packed, 25, 25},
        {"more than it holds", packed, 90, 40},
        {"an end code first", ended.bytes, 9, 2},
        {"cut inside its literals", cut, 40, 14},
        {"cut inside its code tables", std::vector<uint8_t>(packed.begin(), packed.begin() + 3), 40, 0},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> out(c.asked, 0xEE);
        CQV_HusDecompressor decoder;
        decoder.Decompress(c.input.data(), c.input.size(), out.data(), out.size(), 10);
        EXPECT_FALSE(decoder.HasError()) << c.name;
        EXPECT_EQ(decoder.GetDecodedLength(), c.decoded) << c.name;
        EXPECT_EQ(decoder.ReadPastInput(), c.input.size() < packed.size() && c.input != ended.bytes) << c.name;
        for (size_t i = 0; i < c.decoded && c.input == packed; ++i)
            EXPECT_EQ(out[i], plain[i]) << c.name << " at " << i;
        for (size_t i = c.decoded; i < c.asked && c.input != cut; ++i)
            EXPECT_EQ(out[i], 0) << c.name << " at " << i;
    }
}

// A header counting more stitches than the streams hold (a file cut short, or a
// count past what was written) reads the stitches they hold and says how many were
// missing; the zeros past the streams' ends are no stitches.
TEST(HusReader, AHeaderCountingMoreStitchesThanTheStreamsHoldReadsThoseTheyHold)
{
    using namespace hus_reader_cut_short;
    const std::vector<HusStitch> stitches = {{0x80, 10, 5}, {0x80, -3, 2}, {0x84, 1, 1}, {0x80, 4, 4}, {0x90, 0, 0}};
    for (const bool vip : {false, true}) {
        const std::vector<uint8_t> file = MakeHus(vip, {1, 2}, stitches);
        CQV_FileEmbroideryReaderHus husWhole, husCounted;
        CQV_FileEmbroideryReaderVip vipWhole, vipCounted;
        CQV_FileEmbroideryReaderHus& whole = vip ? vipWhole : husWhole;
        CQV_FileEmbroideryReaderHus& counted = vip ? vipCounted : husCounted;
        ASSERT_TRUE(whole.ReadData(file)) << vip;
        EXPECT_EQ(whole.GetMissingStitches(), 0) << vip;
        std::vector<uint8_t> more = file;
        PutAt32(more, 4, uint32_t(stitches.size() + 100));
        ASSERT_TRUE(counted.ReadData(more)) << vip;
        EXPECT_EQ(counted.GetMissingStitches(), 100) << vip;
        EXPECT_EQ(Stitches(counted), Stitches(whole)) << vip;
        // Cut inside the last stream: its head (45 bits) and four literals of 8 bits.
        const uint32_t y = uint32_t(file[28]) | uint32_t(file[29]) << 8;
        CQV_FileEmbroideryReaderHus husCut;
        CQV_FileEmbroideryReaderVip vipCut;
        CQV_FileEmbroideryReaderHus& cut = vip ? vipCut : husCut;
        ASSERT_TRUE(cut.ReadData(std::vector<uint8_t>(file.begin(), file.begin() + y + 10))) << vip;
        EXPECT_EQ(cut.GetMissingStitches(), 1) << vip;
        const auto held = Stitches(cut), all = Stitches(whole);
        ASSERT_LT(held.size(), all.size()) << vip;
        EXPECT_EQ(held, decltype(all)(all.begin(), all.begin() + long(held.size()))) << vip;
    }
}

TEST(HusReader, StitchesColoursAndBlocks)
{
    const std::vector<HusStitch> stitches = {
        {0x84, 0, 0}, {0x80, 10, 5}, {0x80, -3, 2}, {0x84, 1, 1}, {0x81, 20, 20}, {0x80, 1, 1}, {0x90, 0, 0}};
    struct {
        const char* name;
        bool vip;
        std::vector<uint32_t> colours;
        uint32_t first, second; // packed, red in the low byte
    } cases[] = {{"HUS chart: White and Orange", false, {12, 9}, 0xFFFFFF, 0x007FFF},
                 {"VIP records", true, {0x102030, 0xA0B0C0}, 0x302010, 0xC0B0A0}};
    for (const auto& c : cases) {
        CQV_FileEmbroideryReaderHus hus;
        CQV_FileEmbroideryReaderVip vip;
        CQV_FileEmbroideryReaderHus& reader = c.vip ? vip : hus;
        ASSERT_TRUE(reader.ReadData(MakeHus(c.vip, c.colours, stitches))) << c.name;
        const auto& blocks = *reader.GetPattern()->m_pBlocks;
        ASSERT_EQ(blocks.size(), 2u) << c.name;
        // The colour change on the first stitch starts the first block, with no marker before it.
        ASSERT_EQ(blocks[0]->stitches.size(), 4u) << c.name;
        EXPECT_EQ(blocks[0]->stitches[0]->kind, QV_STITCH_STOP) << c.name;
        EXPECT_EQ(blocks[0]->stitches[3]->kind, QV_STITCH_STOP) << c.name;
        EXPECT_EQ(blocks[0]->color.GetPackedRgb() & 0xFFFFFF, c.first) << c.name;
        EXPECT_EQ(blocks[1]->color.GetPackedRgb() & 0xFFFFFF, c.second) << c.name;
        const auto& second = blocks[1]->stitches;
        ASSERT_EQ(second.size(), 4u) << c.name;
        EXPECT_EQ(second[1]->kind, QV_STITCH_JUMP) << c.name;
        EXPECT_EQ(second[3]->kind, QV_STITCH_END) << c.name;
        EXPECT_EQ(second[3]->x1, 29) << c.name;
        EXPECT_EQ(second[3]->y1, 29) << c.name;
    }
}

TEST(HusReader, NoStitchesGiveNoBlocks)
{
    CQV_FileEmbroideryReaderHus reader;
    ASSERT_TRUE(reader.ReadData(MakeHus(false, {1}, {})));
    EXPECT_TRUE(reader.GetPattern()->m_pBlocks->empty());
}

TEST(HusReader, BrokenFilesFailCleanly)
{
    const std::vector<uint8_t> file = MakeHus(false, {1, 2}, {{0x80, 1, 1}, {0x84, 2, 2}, {0x80, 3, 3}});
    // Cut anywhere before the streams end, the offsets point past the data.
    for (size_t n = 0; n + 1 < file.size(); ++n) {
        CQV_FileEmbroideryReaderHus reader;
        reader.ReadData(std::vector<uint8_t>(file.begin(), file.begin() + long(n)));
    }
    CQV_FileEmbroideryReaderHus cut;
    EXPECT_FALSE(cut.ReadData(std::vector<uint8_t>(file.begin(), file.begin() + 40)));
    EXPECT_EQ(cut.GetError(), 3);
    // A stitch count of four billion sized three buffers of that many bytes.
    std::vector<uint8_t> hostile = file;
    PutAt32(hostile, 4, 0xFFFFFFFFu);
    CQV_FileEmbroideryReaderHus reader;
    EXPECT_FALSE(reader.ReadData(hostile));
    EXPECT_EQ(reader.GetError(), 3);
    std::vector<uint8_t> reversed = file;
    PutAt32(reversed, 24, 43);
    PutAt32(reversed, 20, 60);
    CQV_FileEmbroideryReaderHus backwards;
    EXPECT_FALSE(backwards.ReadData(reversed));
}
