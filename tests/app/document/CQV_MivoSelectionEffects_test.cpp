/*
 * Checks how a selection reads, sets, clears and rebuilds the effects of its entries, and how it
 * draws its highlight. Reading goes by rules that differ per effect: pierce ignores entries
 * without settings, line fill counts them as different, rhinestones are looked up in the leaves of
 * groups, and lattice only on the entries themselves. Setting rhinestones through the selection
 * also builds companion objects holding the stones, which need an update after the owner moves.
 * The drawing test renders to a bitmap and counts coloured pixels.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectRhinestone.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "tests/app/document/MivoTestShapes_p.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

// The page is created in the constructor body, after the document member has been initialised,
// because it needs the document's address.
struct EffectsPage {
    EffectsPage()
    {
        page = new CQV_MivoPage(&doc);
        doc.AddPage(page);
    }
    CQV_MivoObject* Square(double x)
    {
        CQV_MivoObject* s = Mivo_TestSquare(x, 0, x + 96, 96);
        page->AddObject(s, 0, nullptr);
        return s;
    }
    CQV_MivoSelection& Sel() { return page->m_Selection; }
    CQV_MivoData doc{nullptr};
    CQV_MivoPage* page = nullptr;
};

}  // namespace

TEST(SelectionEffects, EntriesWithoutSettingsDoNotCountAsDifferent)
{
    EffectsPage p;
    CQV_MivoObject* a = p.Square(0);
    CQV_MivoObject* b = p.Square(200);
    CQV_MivoObject* c = p.Square(400);
    // The first square gets no pierce settings. The other two agree, so the result is not mixed
    // and 0.2 comes from the second entry.
    QV_PIERCE_SETTINGS pierce;
    pierce.fSpacing = 0.2;
    b->SetPierce(&pierce, false);
    c->SetPierce(&pierce, false);
    for (CQV_MivoObject* o : {a, b, c})
        p.Sel().Add(o, false, false);
    QV_PIERCE_SETTINGS out;
    bool mixed = false;
    p.Sel().GetCommonPierce(out, mixed);
    EXPECT_FALSE(mixed);
    EXPECT_EQ(out.fSpacing, 0.2);
    // The squares do not share this record: changing it and setting it again on c leaves b at 0.2.
    // The value reported is then the first one found, even though the answer is mixed.
    pierce.fSpacing = 0.3;
    c->SetPierce(&pierce, false);
    p.Sel().GetCommonPierce(out, mixed);
    EXPECT_TRUE(mixed);
    EXPECT_EQ(out.fSpacing, 0.2);
}

TEST(SelectionEffects, RhinestonesAreReadFromTheLeavesOfAGroup)
{
    EffectsPage p;
    auto* group = new CQV_MivoObjectGroup();
    CQV_MivoObject* inner = Mivo_TestSquare(0, 0, 96, 96);
    group->AddChild(inner);
    group->AddChild(Mivo_TestSquare(200, 0, 296, 96));
    p.page->AddObject(group, 0, nullptr);
    CQV_MivoRhinestoneSettings stones;
    stones.m_Size = 3.0;
    // Only one of the two leaves gets stones, and the other does not make the answer mixed.
    inner->SetRhinestone(&stones, false);
    p.Sel().Add(group, false, false);
    CQV_MivoRhinestoneSettings out;
    bool mixed = false;
    p.Sel().GetCommonRhinestone(out, mixed);
    EXPECT_FALSE(mixed);
    EXPECT_EQ(out.m_Size, 3.0);
    // The lattice is read from the entries themselves, never from their children.
    QV_LATTICE_SETTINGS lattice;
    lattice.fGap = 0.7;
    inner->SetLattice(&lattice, false);
    QV_LATTICE_SETTINGS latticeOut;
    p.Sel().GetCommonLattice(latticeOut, mixed);
    // The gap stays at its default instead of the 0.7 set on the child.
    EXPECT_EQ(latticeOut.fGap, QV_LATTICE_SETTINGS().fGap);
}

TEST(SelectionEffects, LineFillOfAFirstLeafWithoutSettingsKeepsTheCallersRecord)
{
    EffectsPage p;
    CQV_MivoObject* a = p.Square(0);
    CQV_MivoObject* b = p.Square(200);
    CQV_MivoLineFillSettings fill;
    fill.m_Angle = 45;
    b->SetLineFill(&fill, false);
    p.Sel().Add(a, false, false);
    p.Sel().Add(b, false, false);
    CQV_MivoLineFillSettings out;
    // A value other than the fill's 45, to show that the mixed answer leaves the caller's record
    // untouched.
    out.m_Angle = 10;
    bool mixed = false;
    p.Sel().GetCommonLineFill(out, mixed);
    EXPECT_TRUE(mixed);
    EXPECT_EQ(out.m_Angle, 10);
}

// Setting the first entry's own record on every entry must not read it after the first
// entry replaced it.
TEST(SelectionEffects, SetRhinestoneFromAnEntrysRecordCountsTheStones)
{
    EffectsPage p;
    CQV_MivoObject* a = p.Square(0);
    CQV_MivoObject* b = p.Square(200);
    // Stones get their outlines from a stone picture.
    CQV_MivoRhinestoneStoneList list;
    CQV_MivoRhinestoneSettings stones;
    stones.m_pStone = list.AddPicture(Mivo_TestSquare(0, 0, 10, 10));
    a->SetRhinestone(&stones, false);
    p.Sel().Add(a, false, false);
    p.Sel().Add(b, false, false);
    // Settings put on the object with false create no companion; the selection's own call below
    // does.
    EXPECT_FALSE(p.Sel().HasEffectCompanion());
    int64_t count = -1;
    ASSERT_TRUE(p.Sel().SetRhinestone(a->GetRhinestone(), &count));
    ASSERT_NE(a->m_pRhinestone, nullptr);
    ASSERT_NE(b->m_pRhinestone, nullptr);
    // The count covers both entries together, one sub-path per stone.
    EXPECT_EQ(count, a->m_pRhinestone->m_PathList.GetSubPathCount() + b->m_pRhinestone->m_PathList.GetSubPathCount());
    EXPECT_GT(count, 0);
    EXPECT_TRUE(p.Sel().HasEffectCompanion());
    // Clearing removes the settings as well as the companions, as the last check shows for the
    // first square.
    p.Sel().ClearEffects(0xffff);
    EXPECT_FALSE(p.Sel().HasEffectCompanion());
    EXPECT_EQ(a->GetRhinestone(), nullptr);
}

TEST(SelectionEffects, UpdateRhinestoneAndLatticeRebuildsAfterAMove)
{
    EffectsPage p;
    CQV_MivoObject* a = p.Square(0);
    CQV_MivoRhinestoneSettings stones;
    p.Sel().Add(a, false, false);
    p.Sel().SetRhinestone(&stones);
    // Looks the companion up on every call, since a rebuild may replace it. The value -1e9 stands
    // for no companion or no stones, which the assertion after the first call rules out.
    auto firstStoneX = [a] {
        const auto* c = dynamic_cast<const CQV_MivoObjectRhinestone*>(a->m_pRhinestone);
        return c && !c->m_Stones.empty() ? c->m_Stones.front().left : -1e9;
    };
    const double before = firstStoneX();
    ASSERT_GT(before, -1e9);
    a->Translate(kMivoXfStore, 1.0, 0.0);
    a->RefreshTransform(0);
    p.Sel().UpdateRhinestoneAndLattice();
    // Half of the 1.0 shift is enough to prove a rebuild without demanding an exact stone
    // position.
    EXPECT_GT(firstStoneX(), before + 0.5);
}

TEST(SelectionDrawing, EveryEntryIsDrawnInTheHighlight)
{
    EffectsPage p;
    // This square covers x 10 to 50 and the next one starts at 60, so a split at 55 falls into the
    // gap and gives each its own count.
    CQV_MivoObject* a = Mivo_TestSquare(10, 10, 50, 50);
    p.page->AddObject(a, 0, nullptr);
    CQV_MivoObject* b = p.Square(60);
    for (CQV_MivoObject* o : {a, b}) {
        o->SetFillType(1);
        p.Sel().Add(o, false, false);
    }
    CQV_MivoGfxContext ctx;
    ASSERT_TRUE(ctx.Create(200, 100, 1));
    ctx.Clear(0xFFFFFF);
    // Filled in the given colour, with the nodes of the plain shapes.
    p.Sel().DrawAll(ctx, 0x2 | 0x8 | 0x40);
    CQV_Image image;
    ASSERT_TRUE(ctx.CopyToImage(&image));
    const int bytes = image.GetBitsPerPixel() / 8;
    int64_t greenLeft = 0, greenRight = 0;
    for (long y = 0; y < 100; ++y)
        for (long x = 0; x < 200; ++x) {
            // Rows are stepped by the image's own row size, which may be larger than width times
            // bytes per pixel.
            const uint8_t* px = image.GetPixels() + y * image.GetRowBytes() + x * bytes;
            // Byte 1 is green whether a pixel starts with blue or red. White has equal channels,
            // so the background never passes the margin of 40.
            if (px[1] > px[0] + 40 && px[1] > px[2] + 40)
                ++(x < 55 ? greenLeft : greenRight);
        }
    EXPECT_GT(greenLeft, 0);
    EXPECT_GT(greenRight, 0);
}
