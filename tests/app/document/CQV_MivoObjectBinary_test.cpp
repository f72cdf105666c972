/*
 * Writes objects into binary records, reads them back into fresh objects and compares the two. The
 * usual path is WriteBinary into a bit stream, Bytes to copy the stream out, then ReadFrom, which
 * opens a reader on those bytes and hands it to the test's reading step. Writer and reader must be
 * given the same key for the nodes to match. Other tests build or damage the bytes by hand to pin
 * the field layout and the behaviour on bad input. The line style tests also depend on a shared
 * application list, which they create before reading and delete at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoStroke.h"
#include "MivoTestShapes_p.h"
#include "toolkit/core/CQV_BitReader.h"
#include "toolkit/core/CQV_BitStream.h"

namespace {

constexpr uint32_t kKey = 0x5EC1u;

// Returns a copy, so the bytes can be cut or altered without touching the stream.
std::vector<uint8_t> Bytes(CQV_BitStream& s)
{
    std::vector<unsigned char>& b = s.GetBuffer(true, nullptr);
    return std::vector<uint8_t>(b.begin(), b.end());
}

// Reads a record from a copy of the bytes with the given reading step.
template <typename Read>
void ReadFrom(std::vector<uint8_t> bytes, Read&& read)
{
    CQV_BitReaderLittleEndian reader;
    // Opening may fail only for an empty record, which the cut-short test produces at length 0. On
    // any other failure the assertion leaves this helper alone, so the reading step is skipped and
    // the calling test goes on with an unread object.
    ASSERT_TRUE(reader.OpenMemory(bytes.data(), static_cast<int64_t>(bytes.size()), kQV_BitReaderCopyMemory) ||
                bytes.empty());
    read(reader);
}

// A closed outline with a cubic: anchor, line, cubic, closing line.
CQV_MivoObjectShape* Drop()
{
    // The caller owns the result until it is put into a unique_ptr or added to a parent.
    auto* s = new CQV_MivoObjectShape();
    CQV_MivoPathList& p = s->m_PathList;
    p.MoveTo(0, 10, 10);
    p.LineTo(50, 10);
    // The first two pairs are the control points and the last pair, 30, 50, is where the curve
    // ends.
    p.CurveTo(60, 20, 60.5, 40.25, 30, 50);
    p.LineTo(10, 10);
    p.EndPath(2);
    return s;
}

struct Node {
    double x, y;
    int kind;
};

// Flattens all sub-paths in order, so equal indexes mean the same node in two objects of equal
// structure. It takes the saved positions, not the current x and y.
std::vector<Node> SavedNodes(const CQV_MivoObject& o)
{
    std::vector<Node> v;
    for (const CQV_MivoSubPath* sp : o.m_PathList.SubPaths())
        for (const CQV_MivoPoint* p : sp->m_Points)
            v.push_back({p->savedX, p->savedY, p->kind});
    return v;
}

// Lowest byte first, as the little-endian reader expects: 4 becomes 04 00 00 00.
void PutU32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Copies the value's bytes in the machine's own order, which matches the reader on a little-endian
// machine.
void PutF64(std::vector<uint8_t>& b, double v)
{
    uint8_t raw[8];
    std::memcpy(raw, &v, 8);
    b.insert(b.end(), raw, raw + 8);
}

void PutF32(std::vector<uint8_t>& b, float v)
{
    uint8_t raw[4];
    std::memcpy(raw, &v, 4);
    b.insert(b.end(), raw, raw + 4);
}

}  // namespace

TEST(ObjectBinary, ObjectRecordRoundTrips)
{
    std::unique_ptr<CQV_MivoObjectShape> src(Drop());
    src->SetName("Drop");
    src->m_CutDrawType = 2;
    src->m_FillType = 0;
    src->m_FillColor = CQV_Color(0x336699u);
    src->m_FillAlpha = 0.5;
    src->m_StrokeType = 1;
    src->m_StrokeColor = CQV_Color(0x0000FFu);
    src->m_StrokeAlpha = 0.25;
    src->m_StrokeWidth = 2.5;
    src->m_StrokeCap = 1;
    src->m_StrokeJoin = 2;
    src->m_ShapeScaleX = 2;
    src->m_ShapeScaleY = 0.5;
    // The store flag puts the move into m_Transform, which the record carries and the loop over
    // nine values compares.
    src->Translate(kMivoXfStore, 1, 0.5);

    CQV_BitStreamLittleEndian s;
    src->WriteBinary(s, kKey);
    CQV_MivoObjectShape back;
    ReadFrom(Bytes(s), [&](CQV_BitReader& r) { back.ReadBinary(r, kKey); });

    EXPECT_STREQ(back.m_Name.GetString(), "Drop");
    EXPECT_EQ(back.m_CutDrawType, 2);
    EXPECT_EQ(back.m_FillType, 0);
    EXPECT_EQ(back.m_FillColor, src->m_FillColor);
    EXPECT_DOUBLE_EQ(back.m_FillAlpha, 0.5);
    EXPECT_EQ(back.m_StrokeType, 1);
    EXPECT_EQ(back.m_StrokeColor, src->m_StrokeColor);
    EXPECT_DOUBLE_EQ(back.m_StrokeAlpha, 0.25);
    EXPECT_DOUBLE_EQ(back.m_StrokeWidth, 2.5);
    EXPECT_EQ(back.m_StrokeCap, 1);
    EXPECT_EQ(back.m_StrokeJoin, 2);
    EXPECT_DOUBLE_EQ(back.m_ShapeScaleX, 2.0);
    EXPECT_DOUBLE_EQ(back.m_ShapeScaleY, 0.5);
    for (int i = 0; i < 9; ++i)
        EXPECT_DOUBLE_EQ(back.m_Transform[i], src->m_Transform[i]) << i;

    const std::vector<Node> want = SavedNodes(*src), got = SavedNodes(back);
    // An assertion rather than an expectation, because the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << i;
        EXPECT_EQ(got[i].kind, want[i].kind) << i;
    }
    ASSERT_EQ(back.GetSubPathCount(), 1);
    EXPECT_TRUE(back.m_PathList.GetSubPath(0)->IsClosed());
    // The stored transform is applied again after reading.
    EXPECT_NEAR(back.m_Bounds.left, src->m_Bounds.left, 1e-6);
    EXPECT_NEAR(back.m_Bounds.top, src->m_Bounds.top, 1e-6);
}

TEST(ObjectBinary, AnotherKeyDisplacesTheNodes)
{
    std::unique_ptr<CQV_MivoObjectShape> src(Drop());
    CQV_BitStreamLittleEndian s;
    src->WriteBinary(s, kKey);
    CQV_MivoObjectShape back;
    // Flipping a few bits gives 0x5C64 in place of 0x5EC1. The reader is expected to come through
    // without an error and to yield different nodes.
    ReadFrom(Bytes(s), [&](CQV_BitReader& r) { back.ReadBinary(r, kKey ^ 0x2A5u); });
    const std::vector<Node> want = SavedNodes(*src), got = SavedNodes(back);
    // A different node count already counts as displaced. It also keeps the loop from starting, so
    // the lists are indexed only when their sizes agree.
    bool displaced = got.size() != want.size();
    for (size_t i = 0; !displaced && i < got.size(); ++i)
        displaced = got[i].x != want[i].x || got[i].y != want[i].y;
    EXPECT_TRUE(displaced);
}

TEST(ObjectBinary, ContainersReadTheirChildrenByTypeByte)
{
    CQV_MivoObjectGroup group;
    group.SetName("G");
    auto* folder = new CQV_MivoObjectGroupFolder();
    folder->SetName("F");
    CQV_MivoObject* inner = Mivo_TestSquare(0, 0, 5, 5);
    inner->SetName("inner");
    folder->AddChild(inner);
    group.AddChild(folder);
    CQV_MivoObject* shape = Drop();
    shape->SetName("S");
    group.AddChild(shape);

    CQV_BitStreamLittleEndian s;
    group.WriteBinary(s, kKey);
    CQV_MivoObjectGroup back;
    ReadFrom(Bytes(s), [&](CQV_BitReader& r) { back.ReadBinary(r, kKey); });
    ASSERT_EQ(back.m_Children.size(), 2u);
    // The receiving group starts empty, so the reader has to create each child itself, in the
    // right type and in the written order.
    EXPECT_EQ(back.m_Children[0]->m_Type, kMivoTypeFolder);
    EXPECT_STREQ(back.m_Children[0]->m_Name.GetString(), "F");
    // A layer folder in a record keeps its own children too.
    ASSERT_EQ(back.m_Children[0]->m_Children.size(), 1u);
    EXPECT_STREQ(back.m_Children[0]->m_Children[0]->m_Name.GetString(), "inner");
    EXPECT_EQ(back.m_Children[1]->m_Type, kMivoTypeShape);
    EXPECT_EQ(SavedNodes(*back.m_Children[1]).size(), SavedNodes(*shape).size());
}

TEST(ObjectBinary, RhinestoneCompanionIsWrittenInsteadOfItsSource)
{
    std::unique_ptr<CQV_MivoObjectShape> src(Drop());
    src->SetName("Source");
    CQV_MivoObject* stones = Mivo_TestSquare(0, 0, 4, 4);
    stones->SetName("Stones");
    src->m_pRhinestone = stones;  // owned by src
    CQV_BitStreamLittleEndian s;
    src->WriteBinary(s, kKey);
    CQV_MivoObjectShape back;
    ReadFrom(Bytes(s), [&](CQV_BitReader& r) { back.ReadBinary(r, kKey); });
    // The name shows which object was written: WriteBinary was called on Source, yet the record
    // holds Stones.
    EXPECT_STREQ(back.m_Name.GetString(), "Stones");
}

TEST(ObjectBinary, LineStylesResolveThroughTheApplicationList)
{
    // The list has to exist before the record is read, since the reader looks styles up in it.
    CQV_MivoStrokeList* list = Mivo_CreateStrokeList(nullptr);
    ASSERT_NE(list, nullptr);
    list->AddDefaults();
    const int64_t before = list->GetCount();
    std::unique_ptr<CQV_MivoObjectShape> src(Drop());
    src->SetLineStyle(list->GetAt(2), false);
    CQV_BitStreamLittleEndian s;
    src->WriteBinary(s, kKey);
    CQV_MivoObjectShape back;
    ReadFrom(Bytes(s), [&](CQV_BitReader& r) { back.ReadBinary(r, kKey); });
    // Compares addresses, not values: the reader must find the entry already in the list and not
    // build an equal one.
    EXPECT_EQ(back.GetLineStyle(), list->GetAt(2));

    // A custom style the list lacks is added to it and used.
    CQV_MivoStroke custom;
    // Dash 7, gap 1, dash 3, gap 1; the six remaining lengths are zero.
    const double lengths[10] = {7, 1, 3, 1};
    custom.Set(lengths);
    custom.m_Custom = true;
    std::unique_ptr<CQV_MivoObjectShape> src2(Drop());
    src2->SetLineStyle(&custom, false);
    CQV_BitStreamLittleEndian s2;
    src2->WriteBinary(s2, kKey);
    // The record is complete by now, so the style read below can come only from its bytes.
    src2->SetLineStyle(nullptr, false);
    CQV_MivoObjectShape back2;
    ReadFrom(Bytes(s2), [&](CQV_BitReader& r) { back2.ReadBinary(r, kKey); });
    ASSERT_NE(back2.GetLineStyle(), nullptr);
    // Compared by value, because the style read back is a separate object from the local one.
    EXPECT_EQ(*back2.GetLineStyle(), custom);
    EXPECT_EQ(list->GetCount(), before + 1);
    // The list outlives a single test unless deleted, and a style added here would upset the exact
    // counts another test expects.
    Mivo_DeleteStrokeList(nullptr);
}

TEST(ObjectBinary, GroupRecordReadsChildrenInPoints)
{
    CQV_MivoObjectGroup group;
    group.SetName("Lib");
    CQV_MivoObject* child = Mivo_TestSquare(0, 0, 72, 36);
    child->SetName("Box");
    group.AddChild(child);
    CQV_BitStreamLittleEndian s;
    // This group record has its own writer and reader pair; it is not the format of WriteBinary
    // and ReadBinary.
    Mivo_WriteBinaryGroup(&group, s, kKey);

    CQV_MivoObjectGroup back;
    ReadFrom(Bytes(s), [&](CQV_BitReader& r) { back.ReadBinaryGroup(r, kKey); });
    EXPECT_STREQ(back.m_Name.GetString(), "Lib");
    ASSERT_EQ(back.m_Children.size(), 1u);
    CQV_MivoObject* box = back.m_Children[0];
    EXPECT_STREQ(box->m_Name.GetString(), "Box");
    EXPECT_DOUBLE_EQ(back.m_UnitScale, 96.0);
    // 72 points are one inch: 96 internal units.
    double l, r, t, b;
    // The order is left, right, top, bottom, unlike the left, top, right, bottom of the
    // rectangles.
    box->GetExtents(&l, &r, &t, &b);
    EXPECT_NEAR(r - l, 96.0, 1e-6);
    // 36 points are half an inch, so 48 internal units.
    EXPECT_NEAR(b - t, 48.0, 1e-6);
}

TEST(ObjectBinary, PlainRecordWithAControlNodeGivesACubic)
{
    // Layout built here: four doubles, the sub-path count, the node count, then for each node two
    // floats and a 32-bit kind.
    std::vector<uint8_t> b;
    PutF64(b, 1.0);
    PutF64(b, 1.0);
    PutF64(b, 0.0);
    PutF64(b, 48.0);  // 48 record units per inch: everything doubles
    PutU32(b, 1);
    PutU32(b, 4);
    const float nodes[4][2] = {{0, 0}, {10, 0}, {20, 10}, {20, 20}};
    // Kind 2 marks a control node, so the two middle nodes shape one cubic from the first node to
    // the last.
    const uint32_t kinds[4] = {0, 2, 2, 0};
    for (int i = 0; i < 4; ++i) {
        PutF32(b, nodes[i][0]);
        PutF32(b, nodes[i][1]);
        PutU32(b, kinds[i]);
    }
    CQV_MivoObjectShape shape;
    ReadFrom(b, [&](CQV_BitReader& r) { shape.ReadPlainShapeRecord(r); });
    // 96 internal units per inch divided by 48 record units gives 2.
    EXPECT_DOUBLE_EQ(shape.m_UnitScale, 2.0);
    ASSERT_EQ(shape.GetSubPathCount(), 1);
    const CQV_MivoSubPath* sp = shape.m_PathList.GetSubPath(0);
    ASSERT_EQ(sp->m_Points.size(), 4u);
    EXPECT_EQ(sp->m_Points[1]->kind, CQV_MivoPoint::kControl);
    EXPECT_EQ(sp->m_Points[2]->kind, CQV_MivoPoint::kControl);
    // The last node is stored as 20, 20 and doubles to 40, 40.
    EXPECT_NEAR(sp->m_Points[3]->x, 40.0, 1e-9);
    EXPECT_NEAR(sp->m_Points[3]->y, 40.0, 1e-9);
}

// Broken records (cut short anywhere, or with counts far beyond their data) must read
// as far as they go without crashing, hanging or allocating without bound.
TEST(ObjectBinary, BrokenRecordsReadWithoutHarm)
{
    CQV_MivoObjectGroup group;
    group.AddChild(Drop());
    group.AddChild(new CQV_MivoObjectGroupFolder());
    CQV_BitStreamLittleEndian s;
    group.WriteBinary(s, kKey);
    const std::vector<uint8_t> full = Bytes(s);
    // A step of 7 shares no factor with field sizes of 4 and 8, so the cuts fall inside values as
    // well as between them. There is nothing to compare; returning from the read is the test.
    for (size_t n = 0; n < full.size(); n += 7) {
        CQV_MivoObjectGroup back;
        ReadFrom(std::vector<uint8_t>(full.begin(), full.begin() + static_cast<long>(n)),
                 [&](CQV_BitReader& r) { back.ReadBinary(r, kKey); });
    }

    // A hand-made group record whose counts claim 4294967295 entries while the data ends right
    // after them.
    std::vector<uint8_t> huge;
    PutU32(huge, 0);
    huge.push_back(0);
    huge.push_back(0);  // empty name
    PutU32(huge, 0);
    PutU32(huge, 0xFFFFFFFFu);  // children
    PutF64(huge, 1.0);
    PutF64(huge, 1.0);
    PutU32(huge, 0xFFFFFFFFu);  // sub-paths
    PutU32(huge, 0xFFFFFFFFu);  // nodes
    CQV_MivoObjectGroup back;
    ReadFrom(huge, [&](CQV_BitReader& r) { back.ReadBinaryGroup(r, kKey); });
    // The reader may keep the one child it had begun when the data ran out, but must not go on to
    // the claimed count.
    EXPECT_LE(back.m_Children.size(), 1u);
}

// The reader takes a pattern record after every fill type 2; a writer that left it out
// for an object without its pattern shifted every later field of the record.
TEST(ObjectBinary, PatternFilledObjectStaysInStep)
{
    std::unique_ptr<CQV_MivoObjectShape> src(Drop());
    // Set directly, so the shape has the pattern fill type but no pattern.
    src->m_FillType = 2;
    src->m_StrokeColor = CQV_Color(0x00FF00u);
    src->m_StrokeWidth = 3;
    src->SetName("Tiled");
    CQV_BitStreamLittleEndian s;
    src->WriteBinary(s, kKey);
    CQV_MivoObjectShape back;
    ReadFrom(Bytes(s), [&](CQV_BitReader& r) { back.ReadBinary(r, kKey); });
    EXPECT_EQ(back.m_FillType, 2);
    // Stroke values and nodes come after the pattern record, so they show whether writer and
    // reader are still in step.
    EXPECT_EQ(back.m_StrokeColor, src->m_StrokeColor);
    EXPECT_DOUBLE_EQ(back.m_StrokeWidth, 3.0);
    EXPECT_EQ(SavedNodes(back).size(), SavedNodes(*src).size());
}

// A record of groups nested far deeper than any design once ran the reader out of stack.
TEST(ObjectBinary, DeeplyNestedRecordStopsAtALimit)
{
    auto root = std::make_unique<CQV_MivoObjectGroup>();
    CQV_MivoObject* at = root.get();
    // Each new group becomes the only child of the one before, giving a chain 200 levels deep.
    for (int i = 0; i < 200; ++i) {
        auto* g = new CQV_MivoObjectGroup();
        at->AddChild(g);
        at = g;
    }
    CQV_BitStreamLittleEndian s;
    root->WriteBinary(s, kKey);
    CQV_MivoObjectGroup back;
    ReadFrom(Bytes(s), [&](CQV_BitReader& r) { back.ReadBinary(r, kKey); });
    int depth = 0;
    // Following the first child is enough, as every level was written with just one.
    for (const CQV_MivoObject* o = &back; !o->m_Children.empty(); o = o->m_Children[0])
        ++depth;
    // A range, not the exact limit: moderate nesting of 32 levels must survive, while the 200
    // written must be cut off.
    EXPECT_GE(depth, 32);
    EXPECT_LE(depth, 65);
}

// Fault: removing or resetting styles of the list freed the styles that objects still
// pointed at, and writing such an object read freed memory.
TEST(ObjectBinary, StylesLeavingTheListStayReadable)
{
    // Each change gets the list and the style in use; the ones that empty or refill the whole list
    // ignore the style.
    struct Case {
        const char* name;
        void (*change)(CQV_MivoStrokeList&, CQV_MivoStroke*);
    } cases[] = {
        {"remove", [](CQV_MivoStrokeList& l, CQV_MivoStroke* s) { l.Remove(s); }},
        {"clear", [](CQV_MivoStrokeList& l, CQV_MivoStroke*) { l.Clear(); }},
        {"defaults again", [](CQV_MivoStrokeList& l, CQV_MivoStroke*) { l.AddDefaults(); }},
    };
    for (const Case& c : cases) {
        // A local list, so the application's own list plays no part here.
        CQV_MivoStrokeList list;
        list.AddDefaults();
        std::unique_ptr<CQV_MivoObjectShape> src(Drop());
        src->SetLineStyle(list.GetAt(3), false);
        c.change(list, list.GetAt(3));
        CQV_BitStreamLittleEndian s;
        // Writing reads the style through the shape's pointer, after the style has left the list.
        src->WriteBinary(s, kKey);
        ASSERT_NE(src->GetLineStyle(), nullptr) << c.name;
        // The style taken from index 3 of the defaults has a dash of 5 and a gap of 2, and must
        // still read so.
        EXPECT_EQ(src->GetLineStyle()->m_Lengths[0], 5.0) << c.name;
        EXPECT_EQ(src->GetLineStyle()->m_Lengths[1], 2.0) << c.name;
    }
}

// Fault: a record mangled inside its dash style added the garbage style to the user's
// list (a fuzz run grew it from 6 to 31 styles).
TEST(ObjectBinary, BrokenDashStyleLeavesTheListAlone)
{
    CQV_MivoStrokeList* list = Mivo_CreateStrokeList(nullptr);
    ASSERT_NE(list, nullptr);
    list->AddDefaults();
    CQV_MivoStroke custom;
    const double lengths[10] = {7, 1, 3, 1};
    custom.Set(lengths);
    custom.m_Custom = true;
    std::unique_ptr<CQV_MivoObjectShape> src(Drop());
    src->SetLineStyle(&custom, false);
    CQV_BitStreamLittleEndian s;
    src->WriteBinary(s, kKey);
    src->SetLineStyle(nullptr, false);
    const std::vector<uint8_t> good = Bytes(s);
    // The style sits as: u16 count, u8 custom flag, then the lengths 7, 1, 3, 1, 0...
    std::vector<uint8_t> seven;
    // The first two lengths together form a 16-byte pattern, used to find the style inside the
    // record without fixing its offset.
    PutF64(seven, 7.0);
    PutF64(seven, 1.0);
    const auto at = std::search(good.begin(), good.end(), seven.begin(), seven.end());
    ASSERT_NE(at, good.end());
    const size_t lengthsAt = static_cast<size_t>(at - good.begin());
    // Overwrites eight bytes in place, so the record keeps its length and only the chosen value
    // changes.
    const auto setF64 = [](std::vector<uint8_t>& b, size_t pos, double v) {
        std::vector<uint8_t> raw;
        PutF64(raw, v);
        std::copy(raw.begin(), raw.end(), b.begin() + static_cast<long>(pos));
    };
    // Offsets count from the first length: -1 is the custom flag, -3 the low byte of the count, +8
    // the first gap and +48 the seventh length, which follows two zeros. Each case breaks one
    // value and leaves the rest intact.
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> mangle;
    } cases[] = {
        {"not a number", [&](std::vector<uint8_t>& b) { setF64(b, lengthsAt + 8, std::nan("")); }},
        {"huge dash", [&](std::vector<uint8_t>& b) { setF64(b, lengthsAt, 3e200); }},
        {"negative gap", [&](std::vector<uint8_t>& b) { setF64(b, lengthsAt + 8, -1.0); }},
        {"length after the end", [&](std::vector<uint8_t>& b) { setF64(b, lengthsAt + 6 * 8, 2.0); }},
        {"custom flag of 9", [&](std::vector<uint8_t>& b) { b[lengthsAt - 1] = 9; }},
        {"count of 6", [&](std::vector<uint8_t>& b) { b[lengthsAt - 3] = 6; }},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh copy, so damage does not add up.
        std::vector<uint8_t> bad = good;
        c.mangle(bad);
        CQV_MivoObjectShape back;
        ReadFrom(bad, [&](CQV_BitReader& r) { back.ReadBinary(r, kKey); });
        // Six is the number of defaults; the broken style must neither join the list nor be set on
        // the shape.
        EXPECT_EQ(list->GetCount(), 6) << c.name;
        EXPECT_EQ(back.GetLineStyle(), nullptr) << c.name;
    }
    // The sound record still brings its style in.
    CQV_MivoObjectShape back;
    ReadFrom(good, [&](CQV_BitReader& r) { back.ReadBinary(r, kKey); });
    // The six defaults plus the custom style. This also shows that the cases above failed because
    // of their damage and not because such a style is never accepted.
    EXPECT_EQ(list->GetCount(), 7);
    Mivo_DeleteStrokeList(nullptr);
}
