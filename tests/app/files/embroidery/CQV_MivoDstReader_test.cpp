/*
 * Checks DST reading at three levels: the decoding of one 3-byte record, the blocks and callbacks
 * of the reader, and the shapes the importer makes from a file on disk. DstTestWriter builds the
 * bytes, and WriteDstFile saves them whole or cut short for the importer tests. DstCalls turns
 * each callback into a line of text, so that ReadCalls can return a whole read as a list to
 * compare. Positions add up from record to record, through colour changes too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/files/embroidery/CQV_MivoDstReader.h"
#include "app/files/embroidery/CQV_MivoObjectImporterEmbroidery.h"
#include "app/files/embroidery/QV_DstReader.h"
#include "app/document/CQV_MivoSubPath.h"
#include "tests/app/files/embroidery/DstTestWriter_p.h"
#include "tests/support/TestTempDir.h"

namespace {

// Two coloured blocks: a jump, three stitches, a colour change, a jump and two stitches.
DstTestWriter DstTwoBlocks()
{
    DstTestWriter w;
    w.colors = {"FF0000", "00FF80"};
    w.Jump(100, -50);
    w.Stitch(10, 0);
    w.Stitch(0, 121);
    w.Stitch(-121, -10);
    w.ColorChange();
    w.Jump(-30, 40);
    w.Stitch(20, 20);
    w.Stitch(5, -7);
    w.End();
    return w;
}

// Writes at most keep bytes, so a keep below the file's size gives a cut file. The stream is a
// temporary that closes at the end of its statement, so the file is complete before its path is
// returned.
std::string WriteDstFile(const mivora_test::TempDir& dir, const std::vector<uint8_t>& bytes, size_t keep)
{
    const std::string path = dir.File("design.dst");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                std::streamsize(std::min(keep, bytes.size())));
    return path;
}

} // namespace

TEST(DstRecord, DecodesEveryPowerOfThree)
{
    // A move has five balanced ternary digits per axis, of weights 1, 3, 9, 27 and 81, so 121 is
    // the largest: 81 + 27 + 9 + 3 + 1. The steps give 23 values of dx and 19 of dy, whose last is
    // 113.
    for (int dx = -121; dx <= 121; dx += 11)
        for (int dy = -121; dy <= 121; dy += 13) {
            DstTestWriter w;
            w.Stitch(dx, dy);
            int64_t x, y;
            uint32_t kind;
            QV_DstDecodeRecord(w.records.data(), &x, &y, &kind);
            ASSERT_EQ(x, dx);
            ASSERT_EQ(y, dy);
            ASSERT_EQ(kind, uint32_t(QV_STITCH_NORMAL));
        }
}

TEST(DstReader, BlocksColoursAndStitches)
{
    CQV_MivoDstReader reader;
    ASSERT_TRUE(reader.ReadData(DstTwoBlocks().Bytes()));
    const QV_EmbroideryBlockList& blocks = *reader.GetPattern()->m_pBlocks;
    ASSERT_EQ(blocks.size(), 2u);
    // The first block ends with the colour-change marker; the colour change itself
    // opens the second block.
    EXPECT_EQ(blocks[0]->stitches.size(), 5u);
    EXPECT_EQ(blocks[0]->stitches.back()->kind, uint32_t(QV_DST_COLOR_CHANGE));
    EXPECT_EQ(blocks[1]->stitches.size(), 4u);
    EXPECT_EQ(blocks[1]->stitches.front()->kind, uint32_t(QV_DST_COLOR_CHANGE));
    EXPECT_EQ(blocks[0]->color.GetPackedRgb() & 0xFFFFFF, 0x0000FFu);
    // The header text is RRGGBB and the packed value has red in the low byte, so 00FF80 reads back
    // as 0x80FF00.
    EXPECT_EQ(blocks[1]->color.GetPackedRgb() & 0xFFFFFF, 0x80FF00u);
    const CQV_EmbroideryStitch& last = *blocks[1]->stitches.back();
    // The sums run over both blocks, jumps included, and give (-16, 114).
    EXPECT_EQ(last.x1, 100 + 10 - 121 - 30 + 20 + 5);
    EXPECT_EQ(last.y1, -50 + 121 - 10 + 40 + 20 - 7);
}

TEST(DstImporter, OneShapePerBlock)
{
    mivora_test::TempDir dir;
    const auto bytes = DstTwoBlocks().Bytes();
    CQV_MivoObjectImporterDst importer;
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(WriteDstFile(dir, bytes, bytes.size())), 0));
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->m_Children.size(), 2u);
    // Each block's stitches after its jump form one run, one point per stitch.
    EXPECT_EQ(tree->m_Children[0]->CountPoints(false), 3);
    EXPECT_EQ(tree->m_Children[1]->CountPoints(false), 2);
}

struct DstCutCase {
    const char* name;
    size_t keep;
    // True when the import must return a tree.
    bool read;
};

class DstTruncated : public ::testing::TestWithParam<DstCutCase> {};

TEST_P(DstTruncated, FailsOrKeepsWhatWasRead)
{
    mivora_test::TempDir dir;
    const auto bytes = DstTwoBlocks().Bytes();
    CQV_MivoObjectImporterDst importer;
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(WriteDstFile(dir, bytes, GetParam().keep)), 0));
    EXPECT_EQ(tree != nullptr, GetParam().read);
}

// A file shorter than the 512-byte header fails, while the header alone is enough for a tree. The
// mid_record case keeps 522 bytes: the header, three whole records and one byte of the fourth. The
// names become test name suffixes, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cut, DstTruncated,
                         ::testing::Values(DstCutCase{"empty", 0, false}, DstCutCase{"half_header", 256, false},
                                           DstCutCase{"header_only", 512, true},
                                           DstCutCase{"mid_record", 512 + 3 * 3 + 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Every callback as text, positions in file units.
struct DstCalls {
    std::vector<std::string> calls;
    static DstCalls* Of(void* u) { return static_cast<DstCalls*>(u); }
    // Positions arrive as file units divided by 254, and rounding the product removes the
    // floating-point error: 85 units come as 85 / 254 and are written as 85.
    void Point(const char* what, double x, double y)
    {
        calls.push_back(std::string(what) + " " + std::to_string(std::lround(x * 254)) + " " +
                        std::to_string(std::lround(y * 254)));
    }
    // The lambdas capture nothing and find the recorder through the user pointer. That pointer is
    // this object's address, so the object must stay alive and in place while the reader runs.
    EMBROIDERY_READER_CALLBACKS Callbacks()
    {
        EMBROIDERY_READER_CALLBACKS c;
        c.pUserData = this;
        c.pfnThreadBegin = [](void* u) { Of(u)->calls.push_back("begin"); };
        c.pfnThreadEnd = [](void* u) { Of(u)->calls.push_back("end"); };
        c.pfnThreadColor = [](uint32_t packed, void* u) {
            char text[16];
            std::snprintf(text, sizeof text, "colour %06X", packed & 0xFFFFFFu);
            Of(u)->calls.push_back(text);
        };
        c.pfnJump = [](void* u, double x, double y) { Of(u)->Point("jump", x, y); };
        c.pfnStitch = [](void* u, double x, double y) { Of(u)->Point("stitch", x, y); };
        c.pfnSpare = [](void* u) { Of(u)->calls.push_back("spare"); };
        return c;
    }
};

// Takes one reader through its whole life: Init, callbacks, read, Free. The strings belong to the
// recorder, so they outlast the freed reader. pRead may be null when the caller does not need the
// result.
std::vector<std::string> ReadCalls(const std::vector<uint8_t>& bytes, bool* pRead = nullptr)
{
    DstCalls calls;
    QV_DST_READER reader;
    QV_DstReader_Init(&reader);
    reader.callbacks = calls.Callbacks();
    const bool bRead = QV_DstReader_ReadData(&reader, bytes);
    if (pRead)
        *pRead = bRead;
    QV_DstReader_Free(&reader);
    return calls.calls;
}

} // namespace

TEST(DstReader, RecordsReachTheCallbacksInOrder)
{
    // Whatever the first record's kind, it is delivered: its end is the block's first stitch.
    for (uint8_t flags : {uint8_t(0), uint8_t(0x80)}) {
        DstTestWriter w;
        w.Record(1, 0, flags);
        w.Stitch(3, 0);
        w.Stitch(81, 0);
        w.End();
        w.Stitch(50, 50); // past the end marker: not read
        // The x positions add up: 1, then 1 + 3 = 4, then 4 + 81 = 85. A jump to the origin comes
        // before the first record. The file names no thread colour, so "colour" only holds a place
        // here and the value is not compared.
        const std::vector<std::string> expected = {
            "begin", "colour", "jump 0 0",
            std::string(flags ? "jump" : "stitch") + " 1 0", "stitch 4 0", "stitch 85 0", "end"};
        const auto calls = ReadCalls(w.Bytes());
        ASSERT_EQ(calls.size(), expected.size());
        EXPECT_EQ(calls[0], "begin");
        EXPECT_EQ(calls[1].rfind("colour ", 0), 0u);
        for (size_t i = 2; i < expected.size(); ++i)
            EXPECT_EQ(calls[i], expected[i]) << i;
    }
}

TEST(DstReader, HeaderFieldsGiveTheThreadColours)
{
    // tc and Tc count as TC; other labels are ignored; a third block without a
    // field keeps its own colour.
    DstTestWriter w;
    for (int block = 0; block < 3; ++block) {
        if (block > 0)
            w.ColorChange();
        w.Jump(10, 10);
        w.Stitch(5, 0);
    }
    w.End();
    std::vector<uint8_t> bytes = w.Bytes();
    const std::string header = "LA:colours\rtc:#FF0000,a,\rXX:123456\rTc:00FF00\r";
    // The writer's own header is wiped before the new fields go in; the records from byte 512 on
    // stay as they were.
    std::fill(bytes.begin(), bytes.begin() + 512, uint8_t(' '));
    std::copy(header.begin(), header.end(), bytes.begin());
    QV_DST_READER reader;
    QV_DstReader_Init(&reader);
    ASSERT_TRUE(QV_DstReader_ReadData(&reader, bytes));
    ASSERT_EQ(reader.headerColors.size(), 2u);
    const QV_EmbroideryBlockList& blocks = *reader.pPattern->m_pBlocks;
    ASSERT_EQ(blocks.size(), 3u);
    // The first field has a # and the second has none, and both are read.
    EXPECT_EQ(blocks[0]->color.GetPackedRgb() & 0xFFFFFFu, 0x0000FFu);
    EXPECT_EQ(blocks[1]->color.GetPackedRgb() & 0xFFFFFFu, 0x00FF00u);
    EXPECT_NE(blocks[2]->color.GetPackedRgb() & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(reader.pPattern->m_pThreads->m_Chart.size(), 2u);
    QV_DstReader_Free(&reader);
    // A header without a carriage return still decodes its records.
    std::fill(bytes.begin(), bytes.begin() + 512, uint8_t('A'));
    bool bRead = false;
    // The first block gives six calls: begin, colour, the opening jump, its own jump, its stitch
    // and end. Each block after a colour change counts seven, which makes 20.
    EXPECT_EQ(ReadCalls(bytes, &bRead).size(), 6u + 7u + 7u);
    EXPECT_TRUE(bRead);
}

TEST(DstImporter, ThreeBlocksKeepTheirFirstStitchAndNoPointAtTheOrigin)
{
    // Fault: the colour-change marker came as a move to (0, 0), a stray point at the
    // origin, and each block's first stitch was taken for a jump.
    DstTestWriter w;
    w.colors = {"FF0000", "00FF00", "0000FF"};
    // Block 0 starts at (100, 100) and sews to (110, 100), (110, 110) and (100, 110), where block
    // 1 takes over. No stitch comes near (0, 0), so a point found there is a stray.
    w.Jump(100, 100);
    for (int block = 0; block < 3; ++block) {
        if (block > 0)
            w.ColorChange();
        w.Stitch(10, 0);
        w.Stitch(0, 10);
        w.Stitch(-10, 0);
    }
    w.End();
    mivora_test::TempDir dir;
    const auto bytes = w.Bytes();
    CQV_MivoObjectImporterDst importer;
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(WriteDstFile(dir, bytes, bytes.size())), 0));
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->m_Children.size(), 3u);
    const uint32_t colours[3] = {0x0000FFu, 0x00FF00u, 0xFF0000u};
    for (size_t i = 0; i < 3; ++i) {
        CQV_MivoObject* shape = tree->m_Children[i];
        EXPECT_EQ(shape->m_StrokeColor.GetPackedRgb() & 0xFFFFFFu, colours[i]) << i;
        // After the first block's jump a run starts at its first stitch; a later
        // block's first stitch runs from where the needle stands: four points.
        ASSERT_EQ(shape->m_PathList.GetSubPathCount(), 1) << i;
        // Block 0 has the ends of its three stitches. Block 1 has the ends of its own three and,
        // before them, (100, 110), where block 0 stopped.
        EXPECT_EQ(shape->CountPoints(false), i == 0 ? 3 : 4) << i;
        for (const CQV_MivoSubPath* sub : shape->m_PathList.SubPaths()) {
            for (const CQV_MivoPoint* p : sub->m_Points)
                EXPECT_FALSE(std::fabs(p->x) < 1e-9 && std::fabs(p->y) < 1e-9) << "a point at the origin";
        }
    }
}
