/*
 * Writes PEC and PES files to a temporary folder, reads them back and checks the header sections,
 * colour indices, stitch records and emitted events. TwoBlocks supplies the design shared by many
 * tests, Recorder turns the reader's callbacks into lines of text that can be compared in order,
 * and Pec reaches the parsed stitch section. Other tests alter or cut the bytes to fix which files
 * are refused and which keep the part that could be read. The last test skips files and hands
 * blocks straight to the emitter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/files/embroidery/CQV_FileEmbroideryReaderPes.h"
#include "tests/app/files/embroidery/PesTestWriter_p.h"

namespace {

// Everything the emitter reported, in order.
struct Recorder {
    // Order matters: tests compare the whole list, so an extra, missing or swapped callback fails
    // them.
    std::vector<std::string> events;

    static Recorder* Of(void* c) { return static_cast<Recorder*>(c); }
    // Call this before Read, which emits while it runs. The reader keeps a bare pointer to this
    // recorder, so the recorder must stay in place and alive as long as the reader may emit.
    void Bind(CQV_FileEmbroideryReader& r)
    {
        r.m_pContext = this;
        // The lambdas capture nothing, so they get the recorder back through the context argument.
        r.m_pOnBeginBlock = [](void* c) { Of(c)->events.push_back("begin"); };
        r.m_pOnEndBlock = [](void* c) { Of(c)->events.push_back("end"); };
        r.m_pOnBlockColor = [](uint32_t color, void* c) {
            char text[32];
            // The top byte is masked off: palette colour 5, 0xFF1F17ED, is recorded as "color
            // 1f17ed".
            std::snprintf(text, sizeof text, "color %06x", color & 0xFFFFFF);
            Of(c)->events.push_back(text);
        };
        r.m_pOnPenUp = [](void* c, double x, double y) { Of(c)->Point("up", x, y); };
        r.m_pOnStitch = [](void* c, double x, double y) { Of(c)->Point("stitch", x, y); };
        r.m_pOnSpare = [](void* c) { Of(c)->events.push_back("spare"); };
    }
    void Point(const char* what, double x, double y)
    {
        // Back to file units (0.1 mm) so the expectations read as the file does.
        char text[64];
        // The emitter reports inches, and an inch is 254 tenths of a millimetre. %g keeps six
        // significant digits, which hides the rounding error of the division and the
        // multiplication.
        std::snprintf(text, sizeof text, "%s %g %g", what, x * 254.0, y * 254.0);
        events.push_back(text);
    }
};

// Two colours: a jump to the start, three stitches, a colour change, a trim and
// two long-form stitches.
PecTestWriter TwoBlocks()
{
    // The moves are relative. The needle goes to (100, 200), (110, 200), (110, 210) and back to
    // (100, 200), then after the colour change to (-200, 250) and (0, 150). Many expectations
    // below rest on these positions and on there being two blocks, so a change here must be
    // carried through to them.
    PecTestWriter w;
    w.m_Colors = {5, 13};
    w.Jump(100, 200);
    w.Stitch(10, 0);
    w.Stitch(0, 10);
    w.Stitch(-10, -10);
    w.ColorChange();
    w.Trim(-300, 50);
    w.Stitch(200, -100);
    w.End();
    return w;
}

// A reader without a PEC section yields a shared empty one, so a failed read shows up as a failed
// size check and not as a null dereference. Check the block count before indexing into the result.
const CQV_FileBrotherPes_PecCodeBlock& Pec(const CQV_FileEmbroideryReaderPes& r)
{
    static CQV_FileBrotherPes_PecCodeBlock s_Empty;
    return r.GetPecSection() ? *r.GetPecSection() : s_Empty;
}

} // namespace

TEST(PesReader, PaletteHoldsTheSixtyFiveThreads)
{
    EXPECT_EQ(QV_PecPaletteColor(0), 0xFF000000u);
    // Packed colours have red in the low byte and 0xFF on top: 237 is 0xED, 23 is 0x17 and 31 is
    // 0x1F.
    EXPECT_EQ(QV_PecPaletteColor(5), 0xFF1F17EDu); // (237, 23, 31)
    EXPECT_EQ(QV_PecPaletteColor(64), 0xFFC8C8FFu);
    // 64 is the last index; the one after it gives the colour of index 0.
    EXPECT_EQ(QV_PecPaletteColor(65), QV_PecPaletteColor(0));
}

TEST(PesReader, BarePecFileIsReadFromOffsetEight)
{
    TestFolder folder;
    const std::string path = folder.Write("two.pec", MakePecFile(TwoBlocks()));
    CQV_FileEmbroideryReaderPes reader;
    Recorder rec;
    rec.Bind(reader);
    ASSERT_TRUE(reader.Read(path.c_str()));
    EXPECT_EQ(reader.GetError(), 0);
    // The magic and the four version digits take eight bytes, and in a bare PEC file the section
    // follows them directly.
    EXPECT_EQ(reader.GetPecOffset(), 8u);
    EXPECT_EQ(reader.GetVersion(), "0001");
    const auto& blocks = Pec(reader).m_Blocks;
    ASSERT_EQ(blocks.size(), 2u);
    ASSERT_EQ(blocks[0]->stitches.size(), 5u); // jump, three stitches, colour marker
    const CQV_EmbroideryStitch& jump = *blocks[0]->stitches[0];
    EXPECT_EQ(jump.kind, QV_STITCH_PEC_JUMP);
    EXPECT_EQ(jump.x1, 100);
    EXPECT_EQ(jump.y1, 200);
    // The third stitch runs from (110, 210) to (100, 200), so its start and end are checked on
    // different axes.
    EXPECT_EQ(blocks[0]->stitches[3]->x0, 110);
    EXPECT_EQ(blocks[0]->stitches[3]->y1, 200);
    EXPECT_EQ(blocks[0]->stitches[4]->kind, QV_STITCH_PEC_COLOR);
    EXPECT_EQ(blocks[0]->color.GetPackedRgb(), QV_PecPaletteColor(5));
    EXPECT_EQ(blocks[1]->color.GetPackedRgb(), QV_PecPaletteColor(13));
    EXPECT_EQ(blocks[1]->stitches[0]->kind, QV_STITCH_PEC_TRIM);
    // The needle position carries over from block to block: the second block starts at x = 100,
    // where the first one ended.
    EXPECT_EQ(blocks[1]->stitches[1]->x1, 100 - 300 + 200);
    EXPECT_EQ(blocks[1]->stitches.back()->kind, QV_STITCH_PEC_END);

    // Markers lift the pen where the needle stands; at the origin they hid where
    // the next block's thread starts.
    const std::vector<std::string> expected = {
        "begin", "color 1f17ed", "up 0 0", "up 100 200", "stitch 110 200", "stitch 110 210",
        "stitch 100 200", "up 100 200", "end",
        "begin", "color 00ffff", "up 100 200", "up -200 250", "stitch 0 150", "up 0 150", "end",
    };
    EXPECT_EQ(rec.events, expected);
}

TEST(PesReader, PesFileKeepsItsHeaderSections)
{
    // Both header forms must lead to the same sections and the same two blocks.
    for (bool scan : {false, true}) {
        SCOPED_TRACE(scan ? "header scanned for its mark" : "plain header");
        TestFolder folder;
        const std::string path = folder.Write("two.pes", MakePesFile(TwoBlocks(), scan));
        CQV_FileEmbroideryReaderPes reader;
        ASSERT_TRUE(reader.Read(path.c_str()));
        EXPECT_EQ(reader.GetVersion(), "0060");
        ASSERT_NE(reader.GetCEmbOne(), nullptr);
        EXPECT_EQ(reader.GetCEmbOne()->m_Values[3], 13);
        EXPECT_EQ(reader.GetCEmbOne()->m_Group.m_Matrix[4], 5.0);
        EXPECT_EQ(reader.GetCEmbOne()->m_Group.m_Last, 7);
        EXPECT_NE(reader.GetCSewSeg(), nullptr);
        EXPECT_EQ(Pec(reader).m_Blocks.size(), 2u);
    }
}

TEST(PesReader, ColourCountZeroStillReadsOneIndex)
{
    PecTestWriter w = TwoBlocks();
    // One colour for two blocks, with a stored count of 0, which stands for one index.
    w.m_Colors = {9};
    TestFolder folder;
    const std::string path = folder.Write("one.pec", MakePecFile(w, 0));
    CQV_FileEmbroideryReaderPes reader;
    ASSERT_TRUE(reader.Read(path.c_str()));
    EXPECT_EQ(Pec(reader).m_ColorIndices, std::vector<uint8_t>{9});
    // The second block has no index of its own: palette colour 0.
    ASSERT_EQ(Pec(reader).m_Blocks.size(), 2u);
    EXPECT_EQ(Pec(reader).m_Blocks[0]->color.GetPackedRgb(), QV_PecPaletteColor(9));
    EXPECT_EQ(Pec(reader).m_Blocks[1]->color.GetPackedRgb(), QV_PecPaletteColor(0));
}

// Regression: the byte at 48 was read as the number of colours, while real files
// store it minus one (0xFF for none): the last thread of every design came out black.
TEST(PesReader, ColourCountIsStoredMinusOne)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> colors;
        std::vector<uint8_t> read;
    } cases[] = {
        {"three colours", {7, 8, 9}, {7, 8, 9}},
        {"one colour", {4}, {4}},
        {"none (0xFF)", {}, {}},
    };
    // The stored counts are 2, 0 and 0xFF. Adding one to 0xFF wraps to 0 in a byte, so no index is
    // read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PecTestWriter w = TwoBlocks();
        w.m_Colors = c.colors;
        TestFolder folder;
        const std::string path = folder.Write("colours.pec", MakePecFile(w));
        CQV_FileEmbroideryReaderPes reader;
        ASSERT_TRUE(reader.Read(path.c_str()));
        EXPECT_EQ(Pec(reader).m_ColorIndices, c.read);
        ASSERT_EQ(Pec(reader).m_Blocks.size(), 2u);
        // The design has two blocks whatever its colours, so the second takes index 1 if there is
        // one and palette colour 0 otherwise. With three colours the last goes unused.
        EXPECT_EQ(Pec(reader).m_Blocks[1]->color.GetPackedRgb(),
                  QV_PecPaletteColor(c.read.size() > 1 ? c.read[1] : 0));
    }
}

TEST(PesReader, LongFormCodes)
{
    struct Case {
        const char* name;
        // This is only a view. The bytes live as long as the cases array, so a Case copied out of
        // it must not outlast it.
        std::initializer_list<uint8_t> bytes;
        int64_t dx, dy;
        uint32_t kind;
    };
    // A first byte with its high bit set starts a two-byte value whose low 12 bits are signed:
    // 0x9F 0x38 gives 0xF38 = 3896, and 3896 - 4096 = -200. Bit 0x10 marks a trim and 0x20 a jump.
    // Without the high bit, one byte holds a signed 7-bit value: 0x7F is -1 and 0x40 is -64.
    const Case cases[] = {
        {"x -1 with the trim bit", {0x9F, 0xFF, 0x05}, -1, 5, QV_STITCH_PEC_TRIM},
        {"x with the jump bit", {0xA0, 0x64, 0x01}, 100, 1, QV_STITCH_PEC_JUMP},
        {"long y sets the kind", {0x02, 0x9F, 0x38}, 2, -200, QV_STITCH_PEC_TRIM},
        {"short negative pair", {0x7F, 0x40}, -1, -64, QV_STITCH_PEC_NORMAL},
        {"long plain", {0x87, 0xFF, 0x8F, 0x00}, 2047, -256, QV_STITCH_PEC_NORMAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PecTestWriter w;
        w.m_Colors = {1};
        w.Raw(c.bytes);
        w.End();
        TestFolder folder;
        const std::string path = folder.Write("code.pec", MakePecFile(w));
        CQV_FileEmbroideryReaderPes reader;
        ASSERT_TRUE(reader.Read(path.c_str()));
        ASSERT_EQ(Pec(reader).m_Blocks.size(), 1u);
        const CQV_EmbroideryStitch& s = *Pec(reader).m_Blocks[0]->stitches[0];
        // The code under test is the first in the file and starts at the origin, so the end
        // position equals the move.
        EXPECT_EQ(s.x1, c.dx);
        EXPECT_EQ(s.y1, c.dy);
        EXPECT_EQ(s.kind, c.kind);
    }
}

TEST(PesReader, RefusedFiles)
{
    std::vector<uint8_t> wrongMagic = MakePecFile(TwoBlocks());
    wrongMagic[3] = 'X';
    std::vector<uint8_t> endlessScan = {'#', 'P', 'E', 'S', '0', '0', '0', '1'};
    // Offset 100 lies inside the 622-byte file, so the refusal comes from the search for the mark
    // and not from the offset.
    PutU32(endlessScan, 100);
    endlessScan.resize(endlessScan.size() + 6 + 4 + 600, 0x11);
    // Byte 18 is the first of the fourth value: 8 bytes of magic and version, 4 of offset and
    // three 16-bit values come before it.
    endlessScan[18] = 0x22; // the fourth value is not 0xFFFF: the mark is looked for
    std::vector<uint8_t> offsetOutside = {'#', 'P', 'E', 'S', '0', '0', '0', '1'};
    PutU32(offsetOutside, 100000);
    PutU16(offsetOutside, 0);
    PutU16(offsetOutside, 0);
    PutU16(offsetOutside, 0);
    // With 0xFFFF as the fourth value no mark is looked for, which leaves the offset as the reason
    // to refuse the file.
    PutU32(offsetOutside, 0xFFFF);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"magic only", {'#', 'P', 'E', 'C'}},
        {"wrong magic", wrongMagic},
        {"no mark within 500 steps", endlessScan},
        {"PEC offset beyond the file", offsetOutside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        const std::string path = folder.Write("bad.pes", c.bytes);
        CQV_FileEmbroideryReaderPes reader;
        Recorder rec;
        rec.Bind(reader);
        EXPECT_FALSE(reader.Read(path.c_str()));
        // A refused file must not have emitted anything, or the receiver would be left with part
        // of a design.
        EXPECT_TRUE(rec.events.empty());
    }
    CQV_FileEmbroideryReaderPes reader;
    EXPECT_FALSE(reader.Read("/nonexistent/folder/file.pes"));
    EXPECT_EQ(reader.GetError(), 2);
}

TEST(PesReader, SectionWithoutItsMarkHasNoBlocks)
{
    std::vector<uint8_t> bytes = MakePecFile(TwoBlocks());
    // Byte 8 is the first of the section in a bare PEC file. Spoiling it empties the section, but
    // the read itself still succeeds.
    bytes[8] = 'X';
    TestFolder folder;
    const std::string path = folder.Write("nolabel.pec", bytes);
    CQV_FileEmbroideryReaderPes reader;
    EXPECT_TRUE(reader.Read(path.c_str()));
    EXPECT_TRUE(Pec(reader).m_Blocks.empty());
}

TEST(PesReader, EveryTruncationEndsCleanly)
{
    const std::vector<uint8_t> whole = MakePesFile(TwoBlocks());
    // The section comes last in the file, so its start is the total size less its own.
    const size_t pec = whole.size() - TwoBlocks().Section().size();
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        TestFolder folder;
        const std::string path =
            folder.Write("cut.pes", std::vector<uint8_t>(whole.begin(), whole.begin() + long(length)));
        CQV_FileEmbroideryReaderPes reader;
        Recorder rec;
        rec.Bind(reader);
        const bool read = reader.Read(path.c_str());
        // A file cut before its PEC section is refused; one cut inside it keeps what was read.
        EXPECT_EQ(read, length >= pec);
        if (read) {
            size_t records = 0;
            for (const auto& b : Pec(reader).m_Blocks)
                records += b->stitches.size();
            // Read whole, the design gives eight records, five in the first block and three in the
            // second; the bound leaves room for one more.
            EXPECT_LE(records, 9u);
        }
    }
}

TEST(PesReader, StitchDataWithoutEndMarkKeepsItsBlocks)
{
    // The file ends with the stitch data, before the mark and the thumbnails.
    PecTestWriter w = TwoBlocks();
    // 8 bytes of file header and 532 bytes of section come before the stitch data. Taking off 2
    // drops the last two bytes of that data, so the end code is not whole.
    const size_t stitchesEnd = 8 + 532 + w.m_Stitches.size() - 2;
    std::vector<uint8_t> bytes = MakePecFile(w);
    bytes.resize(stitchesEnd);
    TestFolder folder;
    const std::string path = folder.Write("noend.pec", bytes);
    CQV_FileEmbroideryReaderPes reader;
    ASSERT_TRUE(reader.Read(path.c_str()));
    ASSERT_EQ(Pec(reader).m_Blocks.size(), 2u);
    // The trim and the stitch remain; the end record that closes this block in a whole file is
    // absent.
    EXPECT_EQ(Pec(reader).m_Blocks[1]->stitches.size(), 2u);
}

TEST(EmbroideryEmitter, FirstRecordOfABlockIsReported)
{
    // The first record's destination used to be dropped, losing each block's first stitch.
    CQV_FileEmbroideryReaderPes reader;
    Recorder rec;
    rec.Bind(reader);
    QV_EmbroideryBlockList blocks;
    auto block = std::make_unique<CQV_EmbroideryBlock>();
    int64_t x = 0, y = 0;
    // AddStitch moves x and y on, so the second record starts at (10, 0) and ends at (10, 10).
    // They must be passed along unchanged from call to call.
    block->AddStitch(x, y, 10, 0, QV_STITCH_PEC_NORMAL);
    block->AddStitch(x, y, 0, 10, QV_STITCH_PEC_NORMAL);
    blocks.push_back(std::move(block));
    // A block of a single record is not reported at all: the expected events hold one begin and
    // one end, and nothing for the move to (15, 15).
    auto single = std::make_unique<CQV_EmbroideryBlock>();
    single->AddStitch(x, y, 5, 5, QV_STITCH_PEC_NORMAL);
    blocks.push_back(std::move(single));
    // The second argument names the kind that is reported as a stitch. The block's start comes
    // first, as a pen-up move, and its colour was never set, so it is reported as black.
    reader.Emit(blocks, QV_STITCH_PEC_NORMAL);
    const std::vector<std::string> expected = {"begin", "color 000000", "up 0 0", "stitch 10 0", "stitch 10 10",
                                               "end"};
    EXPECT_EQ(rec.events, expected);
}
