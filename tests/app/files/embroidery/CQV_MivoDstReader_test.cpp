#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/files/embroidery/CQV_MivoDstReader.h"
#include "app/files/embroidery/CQV_MivoObjectImporterEmbroidery.h"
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
    EXPECT_EQ(blocks[0]->stitches.size(), 5u);
    EXPECT_EQ(blocks[1]->stitches.size(), 3u);
    EXPECT_EQ(blocks[0]->color.GetPackedRgb() & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(blocks[1]->color.GetPackedRgb() & 0xFFFFFF, 0x80FF00u);
    const CQV_EmbroideryStitch& last = *blocks[1]->stitches.back();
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

INSTANTIATE_TEST_SUITE_P(Cut, DstTruncated,
                         ::testing::Values(DstCutCase{"empty", 0, false}, DstCutCase{"half_header", 256, false},
                                           DstCutCase{"header_only", 512, true},
                                           DstCutCase{"mid_record", 512 + 3 * 3 + 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });
