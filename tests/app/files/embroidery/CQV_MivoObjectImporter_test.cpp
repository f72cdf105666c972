#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoRect_p.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/files/common/CQV_MivoObjectImporter.h"
#include "app/files/embroidery/CQV_FileEmbroideryReaderPes.h"
#include "app/files/embroidery/CQV_MivoObjectImporterEmbroidery.h"
#include "tests/app/files/embroidery/PesTestWriter_p.h"

namespace {

CQV_MivoObjectShape* Square(double left, double top, double size)
{
    auto* s = new CQV_MivoObjectShape;
    s->m_PathList.MoveTo(0, left, top);
    s->m_PathList.LineTo(left + size, top);
    s->m_PathList.LineTo(left + size, top + size);
    s->m_PathList.LineTo(left, top + size);
    s->m_PathList.EndPath(1);
    s->RefreshTransform(0);
    return s;
}

// A folder of objects that owns them.
std::unique_ptr<CQV_MivoObject> Folder(std::initializer_list<CQV_MivoObject*> children)
{
    std::unique_ptr<CQV_MivoObject> f(new CQV_MivoObjectGroupFolder);
    for (CQV_MivoObject* c : children)
        f->AddChild(c);
    return f;
}

// Node positions of a shape's sub-paths, in document units.
std::vector<std::vector<std::pair<double, double>>> Nodes(CQV_MivoObject* o)
{
    std::vector<std::vector<std::pair<double, double>>> out;
    for (int64_t i = 0; i < o->m_PathList.GetSubPathCount(); ++i) {
        std::vector<std::pair<double, double>> sub;
        for (const CQV_MivoPoint* p : o->m_PathList.GetSubPath(i)->m_Points)
            sub.push_back({p->x, p->y});
        out.push_back(sub);
    }
    return out;
}

} // namespace

TEST(ObjectImporter, BaseImportsNothing)
{
    CQV_MivoObjectImporter importer;
    EXPECT_EQ(importer.m_Scale, 72.0);
    EXPECT_EQ(importer.m_Flags, 0u);
    EXPECT_EQ(importer.ImportFile(CQV_Path("/etc/hostname"), 0), nullptr);
    EXPECT_FALSE(importer.CanImportFile(CQV_Path("/etc/hostname")));
    EXPECT_FALSE(importer.MergeEnclosedShapes(nullptr));
}

TEST(ObjectImporter, NestedSquaresMergeIntoOne)
{
    auto folder = Folder({Square(20, 20, 10), Square(0, 0, 50), Square(10, 10, 30)});
    CQV_MivoObject* outer = folder->m_Children[1];
    CQV_MivoObjectImporter importer;
    EXPECT_TRUE(importer.MergeEnclosedShapes(folder.get()));
    ASSERT_EQ(folder->m_Children.size(), 1u);
    EXPECT_EQ(folder->m_Children[0], outer);
    EXPECT_EQ(outer->GetSubPathCount(), 3);
}

TEST(ObjectImporter, DisjointSquaresStayApart)
{
    auto folder = Folder({Square(0, 0, 10), Square(20, 0, 10)});
    CQV_MivoObjectImporter importer;
    EXPECT_TRUE(importer.MergeEnclosedShapes(folder.get()));
    EXPECT_EQ(folder->m_Children.size(), 2u);
}

TEST(ObjectImporter, EqualBoxesMergeIntoTheFirst)
{
    auto folder = Folder({Square(0, 0, 10), Square(0, 0, 10)});
    CQV_MivoObject* first = folder->m_Children[0];
    CQV_MivoObjectImporter importer;
    importer.MergeEnclosedShapes(folder.get());
    ASSERT_EQ(folder->m_Children.size(), 1u);
    EXPECT_EQ(folder->m_Children[0], first);
}

TEST(ObjectImporter, ImagesAreNeverMerged)
{
    CQV_MivoObjectShape* picture = Square(5, 5, 2);
    picture->m_Type = kMivoTypeImage;
    CQV_MivoObjectShape* frame = Square(0, 0, 100);
    frame->m_Type = kMivoTypeImage;
    auto folder = Folder({Square(0, 0, 50), picture, frame});
    CQV_MivoObjectImporter importer;
    importer.MergeEnclosedShapes(folder.get());
    EXPECT_EQ(folder->m_Children.size(), 3u);
}

class PesImport : public ::testing::Test {
protected:
    CQV_MivoObject* Import(const PecTestWriter& w, const char* name = "design.pec")
    {
        m_Path = m_Folder.Write(name, MakePecFile(w));
        CQV_MivoObjectImporterPes importer;
        CQV_MivoObject* tree = importer.ImportFile(CQV_Path(m_Path), 0);
        EXPECT_DOUBLE_EQ(importer.m_Scale, 96.0 / 25.4);
        return tree;
    }
    TestFolder m_Folder;
    std::string m_Path;
};

TEST_F(PesImport, StitchesColoursAndSize)
{
    PecTestWriter w;
    w.m_Colors = {5, 13};
    w.Jump(0, 0);
    w.Stitch(0, 0);
    w.Stitch(254, 0);   // long form: 25.4 mm
    w.Stitch(0, 254);
    w.ColorChange();
    w.Jump(-254, 0);
    w.Stitch(0, 0);
    w.Stitch(0, -254);
    w.End();
    std::unique_ptr<CQV_MivoObject> tree(Import(w, "two colours.pes"));
    ASSERT_NE(tree, nullptr);
    EXPECT_STREQ(tree->m_Name.GetString(), "two colours");
    EXPECT_EQ(tree->m_Type, kMivoTypeFolder);
    // Regression: a private stand-in folder came back, with nothing to draw or cut.
    EXPECT_NE(dynamic_cast<CQV_MivoObjectGroupFolder*>(tree.get()), nullptr);
    std::vector<CQV_MivoObject*> drawable;
    tree->CollectDrawable(drawable);
    EXPECT_EQ(drawable.size(), 2u);
    ASSERT_EQ(tree->m_Children.size(), 2u);
    CQV_MivoObject* first = tree->m_Children[0];
    CQV_MivoObject* second = tree->m_Children[1];
    EXPECT_EQ(first->m_StrokeColor.GetPackedRgb(), QV_PecPaletteColor(5));
    EXPECT_EQ(second->m_StrokeColor.GetPackedRgb(), QV_PecPaletteColor(13));
    // 254 file units are one inch, 96 document units; y grows downward in both.
    using Path = std::vector<std::pair<double, double>>;
    EXPECT_EQ(Nodes(first), (std::vector<Path>{{{0, 0}, {96, 0}, {96, 96}}}));
    EXPECT_EQ(Nodes(second), (std::vector<Path>{{{0, 96}, {0, 0}}}));
    double l, r, t, b;
    first->GetExtents(&l, &r, &t, &b);
    EXPECT_DOUBLE_EQ(r - l, 96.0);
    EXPECT_DOUBLE_EQ(b - t, 96.0);
}

TEST_F(PesImport, JumpsSplitABlockIntoSubPaths)
{
    PecTestWriter w;
    w.m_Colors = {1};
    w.Jump(10, 10);   // start
    w.Stitch(10, 0);
    w.Stitch(10, 0);
    w.Jump(50, 0);
    w.Stitch(10, 0);
    w.Stitch(10, 0);
    w.End();
    std::unique_ptr<CQV_MivoObject> tree(Import(w));
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->m_Children.size(), 1u);
    auto nodes = Nodes(tree->m_Children[0]);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].size(), 2u);
    EXPECT_EQ(nodes[1].size(), 2u);
}

TEST_F(PesImport, LoneFirstStitchOfABlockIsKept)
{
    // A block's first stitch was dropped: a one-stitch block before a colour
    // change left an empty shape instead of its stitch.
    PecTestWriter w;
    w.m_Colors = {1, 2};
    w.Raw({0x0A, 0x0A});
    w.ColorChange();
    w.Jump(0, 0);
    w.Stitch(10, 10);
    w.End();
    std::unique_ptr<CQV_MivoObject> tree(Import(w));
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->m_Children.size(), 2u);
    auto nodes = Nodes(tree->m_Children[0]);
    ASSERT_EQ(nodes.size(), 1u);
    ASSERT_EQ(nodes[0].size(), 1u);
    EXPECT_NEAR(nodes[0][0].first, 10 * 96.0 / 254.0, 1e-9);
    EXPECT_NEAR(nodes[0][0].second, 10 * 96.0 / 254.0, 1e-9);
    EXPECT_EQ(tree->m_Children[1]->m_StrokeColor.GetPackedRgb(), QV_PecPaletteColor(2));
}

TEST_F(PesImport, EmptyShapeIsDroppedWhenTheNextBlockBegins)
{
    PecTestWriter w;
    w.m_Colors = {1, 2};
    w.Jump(5, 5); // a block of one jump and its marker: nothing drawn
    w.ColorChange();
    w.Jump(0, 0);
    w.Stitch(10, 10);
    w.Stitch(10, 0);
    w.End();
    std::unique_ptr<CQV_MivoObject> tree(Import(w));
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->m_Children.size(), 1u);
    EXPECT_EQ(tree->m_Children[0]->m_StrokeColor.GetPackedRgb(), QV_PecPaletteColor(2));
}

// Many blocks, each split by jumps, with jump-only blocks between them: every drawn
// block is one shape in file order and colour, the empty ones are gone, and the
// folder's rectangles are the union of its shapes' (a design of many blocks once
// took minutes, measuring the whole folder at every jump).
TEST_F(PesImport, ManyBlocksKeepTheirOrderAndTheFolderEnclosesThem)
{
    PecTestWriter w;
    std::vector<uint8_t> drawnColours;
    for (int block = 0; block < 240; ++block) {
        const auto colour = uint8_t(1 + block % 60);
        w.m_Colors.push_back(colour);
        if (block > 0)
            w.ColorChange();
        w.Jump(block % 7 == 0 ? -40 : 3, block % 5 == 0 ? 25 : -2);
        if (block % 4 == 2)
            continue;  // nothing sewn
        drawnColours.push_back(colour);
        for (int i = 0; i < 6; ++i) {
            if (i == 3)
                w.Jump(4, 4);
            w.Stitch(i % 2 ? 6 : -5, block % 3 ? 2 : -3);
        }
    }
    w.End();
    std::unique_ptr<CQV_MivoObject> tree(Import(w));
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->m_Children.size(), drawnColours.size());
    CQV_Rect<double> node = tree->m_Children[0]->m_NodeBounds, tight = tree->m_Children[0]->m_Bounds;
    for (size_t i = 0; i < drawnColours.size(); ++i) {
        CQV_MivoObject* shape = tree->m_Children[i];
        EXPECT_EQ(shape->m_pParent, tree.get());
        EXPECT_EQ(shape->m_StrokeColor.GetPackedRgb(), QV_PecPaletteColor(drawnColours[i])) << "shape " << i;
        EXPECT_EQ(shape->GetSubPathCount(), 2) << "shape " << i;
        mivo_rect::Unite(node, shape->m_NodeBounds);
        mivo_rect::Unite(tight, shape->m_Bounds);
    }
    EXPECT_LT(node.left, node.right);
    EXPECT_LT(node.top, node.bottom);
    EXPECT_EQ(tree->m_NodeBounds.left, node.left);
    EXPECT_EQ(tree->m_NodeBounds.top, node.top);
    EXPECT_EQ(tree->m_NodeBounds.right, node.right);
    EXPECT_EQ(tree->m_NodeBounds.bottom, node.bottom);
    EXPECT_EQ(tree->m_Bounds.left, tight.left);
    EXPECT_EQ(tree->m_Bounds.top, tight.top);
    EXPECT_EQ(tree->m_Bounds.right, tight.right);
    EXPECT_EQ(tree->m_Bounds.bottom, tight.bottom);
}

// Regression: every design was mirrored vertically, which suits formats whose y
// grows upward but turned PES and PEC designs, whose y grows downward, upside
// down. The thumbnail every PEC section carries shows the design as it is meant.
TEST_F(PesImport, DesignMatchesItsThumbnail)
{
    PecTestWriter w;
    w.m_Colors = {2, 5};
    w.Jump(0, 0);
    w.Stitch(0, 0);
    w.Stitch(400, 0);   // a flat top edge
    w.Stitch(-400, 300); // to the bottom-left corner
    w.ColorChange();
    w.Jump(0, 0);
    w.Stitch(0, 0);
    w.Stitch(0, -300);  // up the left side
    w.End();
    const std::vector<uint8_t> file = MakePecFile(w);
    const PecThumbnail expected = ReadPecThumbnail(file, 8);
    m_Path = m_Folder.Write("triangle.pec", file);
    CQV_MivoObjectImporterPes importer;
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(m_Path), 0));
    ASSERT_NE(tree, nullptr);

    // Render the imported shapes the way the thumbnail was drawn and compare.
    double box[4] = {1e300, 1e300, -1e300, -1e300};
    for (CQV_MivoObject* shape : tree->m_Children)
        for (const auto& sub : Nodes(shape))
            for (const auto& [x, y] : sub) {
                box[0] = std::min(box[0], x);
                box[1] = std::min(box[1], y);
                box[2] = std::max(box[2], x);
                box[3] = std::max(box[3], y);
            }
    PecThumbnail rendered;
    for (CQV_MivoObject* shape : tree->m_Children)
        for (const auto& sub : Nodes(shape))
            for (size_t i = 1; i < sub.size(); ++i)
                rendered.Line(sub[i - 1].first, sub[i - 1].second, sub[i].first, sub[i].second, box);
    int both = 0, either = 0;
    for (int y = 1; y < PecThumbnail::kHeight - 1; ++y)
        for (int x = 1; x < PecThumbnail::kWidth - 1; ++x) {
            both += expected.Get(x, y) && rendered.Get(x, y);
            either += expected.Get(x, y) || rendered.Get(x, y);
        }
    ASSERT_GT(either, 0);
    EXPECT_GE(double(both) / either, 0.9) << "the imported design does not look like its thumbnail";
}

TEST_F(PesImport, UnreadableOrWrongFilesGiveNothing)
{
    CQV_MivoObjectImporterPes importer;
    EXPECT_EQ(importer.ImportFile(CQV_Path("/nonexistent/x.pes"), 0), nullptr);
    const std::string bad = m_Folder.Write("bad.pes", {'#', 'P', 'E', 'Z', '0', '0', '0', '1'});
    CQV_MivoObjectImporterPes second;
    EXPECT_EQ(second.ImportFile(CQV_Path(bad), 0), nullptr);
    // A recognised file without stitches gives an empty folder.
    std::vector<uint8_t> bytes = MakePecFile(PecTestWriter());
    bytes[8] = 'X';
    const std::string empty = m_Folder.Write("empty.pec", bytes);
    CQV_MivoObjectImporterPes third;
    std::unique_ptr<CQV_MivoObject> tree(third.ImportFile(CQV_Path(empty), 0));
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->m_Children.empty());
}

TEST_F(PesImport, TruncatedFilesNeverCrash)
{
    PecTestWriter w;
    w.m_Colors = {3, 4};
    w.Jump(5, 5);
    w.Stitch(300, 0);
    w.Stitch(0, 20);
    w.ColorChange();
    w.Stitch(-20, 0);
    w.Stitch(0, -20);
    w.End();
    const std::vector<uint8_t> whole = MakePesFile(w);
    for (size_t cut = 0; cut <= whole.size(); cut += 7) {
        SCOPED_TRACE(cut);
        const std::string path = m_Folder.Write("cut" + std::to_string(cut) + ".pes",
                                                std::vector<uint8_t>(whole.begin(), whole.begin() + long(cut)));
        CQV_MivoObjectImporterPes importer;
        std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(path), 0));
        if (tree) {
            EXPECT_LE(tree->m_Children.size(), 2u);
        }
    }
}

// Each block lost its first stitch: the thread of a new colour runs from where
// the needle stands after the colour change, and starting at the end of that
// stitch left a gap at every colour change.
TEST_F(PesImport, FirstStitchAfterAColourChangeStartsWhereTheNeedleStands)
{
    PecTestWriter w;
    w.m_Colors = {1, 2};
    w.Jump(0, 0);
    w.Stitch(0, 0);
    w.Stitch(100, 0);
    w.ColorChange();
    w.Stitch(10, 0);
    w.Stitch(0, 10);
    w.ColorChange();
    // A block that starts with a jump starts at the stitch after it.
    w.Jump(50, 50);
    w.Stitch(10, 0);
    w.End();
    std::unique_ptr<CQV_MivoObject> tree(Import(w));
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->m_Children.size(), 3u);
    const double k = 96.0 / 254.0;
    using Path = std::vector<std::pair<double, double>>;
    EXPECT_EQ(Nodes(tree->m_Children[1]), (std::vector<Path>{{{100 * k, 0}, {110 * k, 0}, {110 * k, 10 * k}}}));
    EXPECT_EQ(Nodes(tree->m_Children[2]), (std::vector<Path>{{{170 * k, 60 * k}}}));
}

// A design of long zigzag stitches (the long form of both moves, no jump or
// trim flag) imported as nothing.
TEST_F(PesImport, LongZigzagStitchesImport)
{
    PecTestWriter w;
    w.m_Colors = {3};
    w.Jump(0, 0);
    w.Stitch(0, 0);
    for (int k = 0; k < 40; ++k)
        w.Stitch(k % 2 ? -300 : 300, 8);
    w.End();
    for (const bool pes : {false, true}) {
        SCOPED_TRACE(pes ? "pes" : "pec");
        m_Path = m_Folder.Write(pes ? "zigzag.pes" : "zigzag.pec", pes ? MakePesFile(w) : MakePecFile(w));
        CQV_MivoObjectImporterPes importer;
        std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(m_Path), 0));
        ASSERT_NE(tree, nullptr);
        ASSERT_EQ(tree->m_Children.size(), 1u);
        auto nodes = Nodes(tree->m_Children[0]);
        ASSERT_EQ(nodes.size(), 1u);
        EXPECT_EQ(nodes[0].size(), 41u);
        double l, r, t, b;
        tree->m_Children[0]->GetExtents(&l, &r, &t, &b);
        EXPECT_NEAR(r - l, 300 * 96.0 / 254.0, 1e-9);
        EXPECT_NEAR(std::fabs(b - t), 320 * 96.0 / 254.0, 1e-9);
    }
}

// No importer took Cancel; a cancelled stitch import gives nothing and tells of
// no failure.
TEST_F(PesImport, CancelledImportGivesNothing)
{
    PecTestWriter w;
    w.m_Colors = {1};
    w.Jump(0, 0);
    w.Stitch(10, 0);
    w.Stitch(10, 0);
    w.End();
    m_Path = m_Folder.Write("cancel.pec", MakePecFile(w));
    CQV_MivoObjectImporterPes importer;
    importer.RequestCancel();
    EXPECT_EQ(importer.ImportFile(CQV_Path(m_Path), 0), nullptr);
    EXPECT_EQ(importer.GetReport().GetFailure(), QV_ImportFailure::kNone);
}
