// Offsets, knockout, break apart and stroke to path on small designs.
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/document/CQV_MivoStroke.h"
#include "app/operations/CQV_MivoObjectUtilsBreakApart.h"
#include "app/operations/CQV_MivoObjectUtilsKnockout.h"
#include "app/operations/CQV_MivoObjectUtilsOffset.h"
#include "app/operations/CQV_MivoObjectUtilsStrokePath.h"
#include "tests/app/operations/OpsTestUtil.h"

using namespace opstest;

namespace {

// Looks at direct children only and returns the first match, or null. The knockout test relies on
// the null to see that a front piece is missing.
const CQV_MivoObject* Find(const CQV_MivoObject* parent, const char* name)
{
    for (const CQV_MivoObject* c : parent->m_Children)
        if (std::string(c->m_Name.GetString()) == name)
            return c;
    return nullptr;
}

// Adds the net area of the object and of its descendants at any depth. Pieces that overlap are
// counted twice, so the sum equals the covered area only when they lie apart.
double TotalArea(const CQV_MivoObject* o)
{
    double a = NetArea(o);
    for (const CQV_MivoObject* c : o->m_Children)
        a += TotalArea(c);
    return a;
}

// ---------------------------------------------------------------- offsets

TEST(Offset, OffsetEachConvertsOnceAndReplacesShapes)
{
    Page page;
    CQV_MivoObject* a = page.Add(Rect(0, 0, 10, 10));
    CQV_MivoObject* image = page.Add(Container(kMivoTypeImage, "Image"));
    CQV_MivoObjectUtilsOffset offset;
    offset.AddObjects({a, image}, 0);
    QV_OFFSET_SETTINGS settings;
    // Refitting into curves may round corners, so it is switched off wherever an area is compared
    // to within 1e-6.
    settings.bRefit = 0;
    settings.fDistance = 1;
    ASSERT_TRUE(offset.OffsetEach(settings));
    ASSERT_EQ(offset.m_Cache.size(), 1u);  // the image gets no entry
    EXPECT_FALSE(offset.m_bDirty);
    const CQV_MivoObjectShape* first = offset.m_Cache.begin()->second->pShape;
    ASSERT_NE(first, nullptr);
    // A distance of 1 moves both sides: 10 + 2 * 1 = 12, and 12 * 12 = 144.
    EXPECT_NEAR(NetArea(first), 144, 1e-6);
    EXPECT_EQ(first->m_FillType, 0);
    settings.fDistance = -2;
    ASSERT_TRUE(offset.OffsetEach(settings));
    // The second pass starts again from the original square: 10 - 2 * 2 = 6, area 36. Starting
    // from the grown outline would give 12 - 4 = 8, area 64. The shape is fetched from the cache
    // anew, since the pointer from the first pass may no longer hold.
    EXPECT_NEAR(NetArea(offset.m_Cache.begin()->second->pShape), 36, 1e-6);
    offset.ApplyEach();
    // Read through the original pointer: the object stays on the page and takes over the cached
    // outline.
    EXPECT_NEAR(NetArea(a), 36, 1e-6);
    EXPECT_EQ(page.root->m_Children.size(), 2u);
}

TEST(Offset, OutlineAllUnitesOnceAndSkipsHiddenObjects)
{
    Page page;
    CQV_MivoObject* a = page.Add(Rect(0, 0, 10, 10));
    CQV_MivoObject* b = page.Add(Rect(10, 0, 20, 10));
    CQV_MivoObject* hidden = page.Add(Rect(50, 50, 60, 60));
    // Its grown outline would add 12 * 12 = 144 to the area if it were not skipped.
    hidden->m_Visible = false;
    CQV_MivoObjectUtilsOffset offset;
    offset.AddObjects({a, b, hidden}, 0);
    QV_OFFSET_SETTINGS settings;
    settings.bRefit = 0;
    settings.bOnlyVisible = 1;
    settings.fDistance = 1;
    std::unique_ptr<CQV_MivoObjectShape> grown(offset.OutlineAll(settings));
    ASSERT_NE(grown, nullptr);
    // The touching squares are united into 20 x 10 before the offset, which gives 22 x 12 = 264.
    // Grown one by one they would come to 144 each.
    EXPECT_NEAR(NetArea(grown.get()), 22 * 12, 1e-6);
    EXPECT_EQ(grown->m_FillType, 1);
    EXPECT_EQ(grown->m_FillColor, CQV_Color(0xFF888888u));
    settings.fDistance = -1;
    std::unique_ptr<CQV_MivoObjectShape> shrunk(offset.OutlineAll(settings));
    ASSERT_NE(shrunk, nullptr);
    // Shrinking shows the same order: the united 20 x 10 becomes 18 x 8 = 144, while two separate
    // squares would leave 2 * 64 = 128 and a slit between them.
    EXPECT_NEAR(NetArea(shrunk.get()), 18 * 8, 1e-6);
    settings.fDistance = -6;  // more than half the height
    std::unique_ptr<CQV_MivoObjectShape> gone(offset.OutlineAll(settings));
    // An outline that vanishes comes back as a shape without sub-paths. Null is what a refusal
    // returns, so callers must tell the two apart.
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->GetSubPathCount(), 0);
}

// Ignoring holes fills the inner contours in before growing: one solid outline.
TEST(Offset, OutlineAllIgnoringHolesGrowsTheFilledOutline)
{
    for (bool ignore : {false, true}) {
        Page page;
        CQV_MivoObject* frame = page.Add(Rect(0, 0, 20, 20));
        frame->m_PathList.AddRect(CQV_Rect<double>(5, 5, 15, 15));
        // The hole was written straight into the path list, so the bounds of the list and then of
        // the object are brought up to date by hand.
        frame->m_PathList.UpdateBounds();
        frame->RecomputeBounds();
        CQV_MivoObjectUtilsOffset offset;
        offset.AddObjects({frame}, 0);
        QV_OFFSET_SETTINGS settings;
        settings.bRefit = 0;
        settings.bIgnoreHoles = ignore ? 1 : 0;
        settings.fDistance = 1;
        std::unique_ptr<CQV_MivoObjectShape> grown(offset.OutlineAll(settings));
        ASSERT_NE(grown, nullptr);
        EXPECT_EQ(grown->GetSubPathCount(), ignore ? 1 : 2);
        // Growing by 1 widens the outer side from 20 to 22 and narrows the hole from 10 to 8,
        // leaving 484 - 64 = 420 in two outlines. With the hole ignored the full 484 remains in
        // one.
        EXPECT_NEAR(NetArea(grown.get()), ignore ? 22 * 22 : 22 * 22 - 8 * 8, 1e-6);
    }
}

TEST(Offset, OffsetObjectIsTheOutlineOnly)
{
    std::unique_ptr<CQV_MivoObject> circle(Circle(0, 0, 10));
    CQV_MivoObjectUtilsOffset offset;
    QV_OFFSET_SETTINGS settings;
    settings.bRefit = 0;
    settings.nJoinType = 1;
    settings.fDistance = 2;
    // The object is passed in directly; it was not added to the list and is on no page.
    std::unique_ptr<CQV_MivoObjectShape> r(offset.OffsetObject(circle.get(), settings));
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->GetSubPathCount(), 1);
    // The radius grows from 10 to 12, so the area is pi * 144, about 452.4. One percent, about
    // 4.5, allows for a round outline that is not exact.
    EXPECT_NEAR(NetArea(r.get()), M_PI * 144, M_PI * 144 * 0.01);
}

TEST(Offset, ApplyEachReplacesATextByAGroupOfOffsetGlyphs)
{
    Page page;
    CQV_MivoObject* text = page.Add(Container(kMivoTypeText, "Word"));
    // Glyphs are 10 wide and 10 apart, so growing each by 1 keeps them from meeting.
    for (int i = 0; i < 3; ++i) {
        CQV_MivoObject* glyph = Container(kMivoTypeGlyph, "g");
        glyph->m_PathList.AddRect(CQV_Rect<double>(i * 20, 0, i * 20 + 10, 10));
        glyph->m_FillColor = CQV_Color(0.0, 1.0, 0.0);
        text->AddChild(glyph);
    }
    CQV_MivoObjectUtilsOffset offset;
    offset.AddObject(text, 0);
    QV_OFFSET_SETTINGS settings;
    settings.bRefit = 0;
    settings.fDistance = 1;
    ASSERT_TRUE(offset.OffsetEach(settings));
    // One entry for each glyph and none for the text that holds them.
    EXPECT_EQ(offset.m_Cache.size(), 3u);
    offset.ApplyEach();
    ASSERT_EQ(page.root->m_Children.size(), 1u);
    // The text has been replaced, so the result is reached through the page and the old text
    // pointer is not read again.
    const CQV_MivoObject* group = page.root->m_Children[0];
    EXPECT_EQ(group->m_Type, kMivoTypeGroup);
    EXPECT_STREQ(group->m_Name.GetString(), "Word");
    ASSERT_EQ(group->m_Children.size(), 3u);
    for (const CQV_MivoObject* s : group->m_Children) {
        EXPECT_NEAR(NetArea(s), 144, 1e-6);
        // The fill colour of the glyph carries over to the shape that takes its place.
        EXPECT_EQ(s->m_FillColor, CQV_Color(0.0, 1.0, 0.0));
    }
}

// An inset deeper than half an object's width leaves nothing of it: the object is taken
// off the page (a text whose every glyph goes, with them), the others keep their inset.
TEST(Offset, AnInsetThatErasesRemovesTheObject)
{
    Page page;
    CQV_MivoObject* small = page.Add(Rect(0, 0, 6, 6, "small"));
    CQV_MivoObject* big = page.Add(Rect(20, 0, 60, 40, "big"));
    CQV_MivoObject* text = page.Add(Container(kMivoTypeText, "Word"));
    CQV_MivoObject* mixed = page.Add(Container(kMivoTypeText, "Mixed"));
    for (int i = 0; i < 2; ++i) {
        CQV_MivoObject* glyph = Container(kMivoTypeGlyph, "g");
        glyph->m_PathList.AddRect(CQV_Rect<double>(100 + i * 20, 0, 100 + i * 20 + 6, 6));
        text->AddChild(glyph);
        CQV_MivoObject* other = Container(kMivoTypeGlyph, "h");
        // The first glyph of this text is 6 wide and the second 30, both 30 high, so the coming
        // inset erases one and keeps the other.
        other->m_PathList.AddRect(CQV_Rect<double>(200 + i * 40, 0, 200 + i * 40 + (i ? 30 : 6), 30));
        mixed->AddChild(other);
    }
    CQV_MivoObjectUtilsOffset offset;
    offset.AddObjects({small, big, text, mixed}, 0);
    QV_OFFSET_SETTINGS settings;
    settings.bRefit = 0;
    // An inset of 5 takes 10 off each dimension: a width of 6 is gone, 40 becomes 30 and 30
    // becomes 20.
    settings.fDistance = -5;
    // Success is reported even though some outlines vanish. The objects themselves are taken away
    // in ApplyEach, after which small and text must not be read.
    ASSERT_TRUE(offset.OffsetEach(settings));
    offset.ApplyEach();
    ASSERT_EQ(page.root->m_Children.size(), 2u);  // big and the group of Mixed's wide glyph
    EXPECT_EQ(page.root->m_Children[0], big);
    EXPECT_NEAR(NetArea(big), 30 * 30, 1e-6);
    const CQV_MivoObject* group = page.root->m_Children[1];
    EXPECT_STREQ(group->m_Name.GetString(), "Mixed");
    ASSERT_EQ(group->m_Children.size(), 1u);
    EXPECT_NEAR(NetArea(group->m_Children[0]), 20 * 20, 1e-6);
    // Whatever is left on the page must have children or an outline, so no empty shell of an
    // erased object may stay behind.
    for (const CQV_MivoObject* o : page.root->m_Children)
        EXPECT_TRUE(o->m_Children.size() > 0 || o->m_PathList.GetSubPathCount() > 0);
}

TEST(Offset, UncalledRoadsStillAnswer)
{
    CQV_MivoObjectUtilsOffset offset;
    QV_OFFSET_SETTINGS settings;
    settings.bRefit = 0;
    // Two points on a line give a shape without outlines rather than null, so the caller still
    // receives an object to free.
    std::unique_ptr<CQV_MivoObjectShape> band(offset.OffsetPolyline({{0, 0}, {10, 0}}, settings));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->GetSubPathCount(), 0);  // out and back encloses no area
    std::unique_ptr<CQV_MivoObject> s(Rect(0, 0, 10, 10));
    std::unique_ptr<CQV_MivoObject> empty(offset.OutlineWithPathEngine(s.get(), settings));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetSubPathCount(), 0);
    // A null source gives null, unlike the real source above, which gives an empty shape.
    EXPECT_EQ(offset.OutlineWithPathEngine(nullptr, settings), nullptr);
}

// Settings beyond what any window offers (an offset over 100 inches, values that are
// not numbers) are refused in words by every road, and nothing changes.
TEST(Offset, SettingsBeyondTheWindowsAreRefusedInWords)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        // Distances are in units of 96 to the inch, so 100.5 * 96 = 9648 is just past the limit of
        // 9600. The large negative value shows that an inset is held to the same limit. Each row
        // spoils one value and keeps the other acceptable, so the words found can be tied to it.
        double distance, miter;
        const char* words;
    } cases[] = {
        {"far", 100.5 * 96, 4, "larger than 100 inches"},
        {"far inset", -1e9, 4, "larger than 100 inches"},
        {"not a number", nan, 4, "not a number"},
        {"endless", inf, 4, "not a number"},
        {"negative miter", 10, -1, "miter limit"},
        {"miter not a number", 10, nan, "miter limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page page;
        CQV_MivoObject* square = page.Add(Rect(0, 0, 96, 96, "square"));
        QV_OFFSET_SETTINGS settings;
        settings.fDistance = c.distance;
        settings.fMiterLimit = c.miter;
        // Checked first because building a std::string from a null pointer is undefined.
        ASSERT_NE(Mivo_OffsetRefusal(settings), nullptr);
        EXPECT_NE(std::string(Mivo_OffsetRefusal(settings)).find(c.words), std::string::npos);
        CQV_MivoObjectUtilsOffset offset;
        offset.AddObjects({square}, 0);
        EXPECT_FALSE(offset.OffsetEach(settings));
        // The refusal is also kept on the object, so a caller that sees only false or null can
        // still show the reason.
        EXPECT_NE(offset.m_strRefusal.find(c.words), std::string::npos) << offset.m_strRefusal;
        // The refusal comes before anything is cached, so there is no half-made result to apply.
        EXPECT_TRUE(offset.m_Cache.empty());
        EXPECT_EQ(offset.OutlineAll(settings), nullptr);
        EXPECT_EQ(offset.OffsetObject(square, settings), nullptr);
        EXPECT_EQ(offset.OffsetPolyline({{0, 0}, {10, 0}}, settings), nullptr);
        EXPECT_EQ(page.root->m_Children.size(), 1u);
        EXPECT_NEAR(NetArea(square), 96 * 96, 1e-6);
    }
    // The largest offset a window offers is taken.
    Page page;
    CQV_MivoObject* square = page.Add(Rect(0, 0, 96, 96, "square"));
    CQV_MivoObjectUtilsOffset offset;
    QV_OFFSET_SETTINGS settings;
    // The limit itself is allowed; only values beyond it are refused.
    settings.fDistance = kQV_OffsetMaxDistance;
    settings.bRefit = 0;
    std::unique_ptr<CQV_MivoObjectShape> grown(offset.OffsetObject(square, settings));
    ASSERT_NE(grown, nullptr);
    EXPECT_TRUE(offset.m_strRefusal.empty());
}

// ---------------------------------------------------------------- knockout

TEST(Knockout, FrontIsCutOutOfTheBack)
{
    Page page;
    CQV_MivoObject* back = page.Add(Rect(0, 0, 20, 20, "Bottom"));
    CQV_MivoObject* front = page.Add(Rect(10, 10, 30, 30, "Top"));
    front->m_FillColor = CQV_Color(1.0, 0.0, 0.0);
    CQV_MivoObjectUtilsKnockout knockout;
    // Listed front first, against the order on the page. The pieces still come out right, so
    // stacking is taken from the page and not from the list.
    knockout.AddObjects({front, back}, 0);
    std::unique_ptr<CQV_MivoObject> r(knockout.Knockout(QV_KNOCKOUT_SETTINGS()));
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->m_Name.GetString(), "<Knockout>");
    ASSERT_EQ(r->m_Children.size(), 2u);
    const CQV_MivoObject* b = r->m_Children[0];
    const CQV_MivoObject* f = r->m_Children[1];
    EXPECT_STREQ(b->m_Name.GetString(), "Back");
    EXPECT_STREQ(f->m_Name.GetString(), "Front");
    EXPECT_EQ(b->m_Type, kMivoTypeGroup);
    EXPECT_EQ(f->m_Type, kMivoTypeGroup);
    // The squares overlap from 10 to 20 both ways, an area of 100. The back keeps 400 - 100 = 300.
    EXPECT_NEAR(TotalArea(b), 300, 3);
    // The front piece is the overlap alone, 10 x 10, not the whole front square of 400.
    EXPECT_NEAR(TotalArea(f), 100, 1);
    EXPECT_EQ(f->m_Children.at(0)->m_FillColor, CQV_Color(1.0, 0.0, 0.0));
    EXPECT_EQ(page.root->m_Children.size(), 2u);  // the sources stay
}

TEST(Knockout, OffsetsWidenTheBiteOrShrinkTheFront)
{
    struct Case {
        const char* name;
        // 1.0 / 96 inch is one unit. As a gap it widens the bite to 11 x 11 = 121 and leaves the
        // front piece at 100. Negative, it pulls the front in to start at 11, leaving 9 x 9 = 81
        // over the back while the bite stays 100. At -20 units nothing of the 20 wide front
        // remains.
        double inches;
        double back;
        double front;  // negative: no front piece
    } cases[] = {{"gap", 1.0 / 96, 400 - 121, 100}, {"shrink", -1.0 / 96, 300, 81}, {"vanish", -20.0 / 96, 300, -1}};
    for (const Case& c : cases) {
        Page page;
        CQV_MivoObject* back = page.Add(Rect(0, 0, 20, 20, "Bottom"));
        CQV_MivoObject* front = page.Add(Rect(10, 10, 30, 30, "Top"));
        CQV_MivoObjectUtilsKnockout knockout;
        knockout.AddObjects({back, front}, 0);
        QV_KNOCKOUT_SETTINGS settings;
        settings.fOffset = c.inches;
        std::unique_ptr<CQV_MivoObject> r(knockout.Knockout(settings));
        ASSERT_NE(r, nullptr) << c.name;
        // Looked up by name, because the front group is absent in the last case and positions
        // would not show which one is missing.
        const CQV_MivoObject* b = Find(r.get(), "Back");
        const CQV_MivoObject* f = Find(r.get(), "Front");
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_NEAR(TotalArea(b), c.back, c.back * 0.01) << c.name;
        if (c.front < 0) {
            EXPECT_EQ(f, nullptr) << c.name;
        } else {
            ASSERT_NE(f, nullptr) << c.name;
            // Pieces are refitted into curves, which may round a corner a little.
            EXPECT_NEAR(TotalArea(f), c.front, c.front * 0.04) << c.name;
        }
    }
}

TEST(Knockout, NeedsTwoObjects)
{
    Page page;
    CQV_MivoObject* only = page.Add(Rect(0, 0, 20, 20));
    CQV_MivoObjectUtilsKnockout knockout;
    knockout.AddObject(only, 0);
    // With a single object there is no pair to cut, so the answer is null and not an empty group.
    EXPECT_EQ(knockout.Knockout(QV_KNOCKOUT_SETTINGS()), nullptr);
}

// ---------------------------------------------------------------- break apart

TEST(BreakApart, SubPathsBecomeNumberedShapesInANewLayer)
{
    Page page;
    CQV_MivoObject* other = page.Add(Rect(100, 0, 110, 10, "Other"));
    auto* flower = static_cast<CQV_MivoObjectShape*>(page.Add(Rect(0, 0, 10, 10, "Flower")));
    flower->m_PathList.AddRect(CQV_Rect<double>(20, 0, 30, 10));
    flower->m_PathList.AddRect(CQV_Rect<double>(40, 0, 50, 10));
    // Set so that the loop below can check that each piece inherits the ids of its source.
    flower->m_Ids = {4};
    CQV_MivoObject* image = page.Add(Container(kMivoTypeImage, "Photo"));
    CQV_MivoObjectUtilsBreakApart breaker;
    breaker.AddObjects({flower, image}, 0);
    // The null argument selects the road that puts the pieces into new layers; the last test of
    // this group passes a context instead.
    ASSERT_TRUE(breaker.Run(nullptr));
    // other, image, then the new layers (the image one holds nothing)
    ASSERT_EQ(page.root->m_Children.size(), 4u);
    EXPECT_EQ(page.root->m_Children[0], other);
    // The image cannot be broken, so it stays on the page itself, and its new layer at the end is
    // empty.
    EXPECT_EQ(page.root->m_Children[1], image);
    const CQV_MivoObject* folder = page.root->m_Children[2];
    EXPECT_EQ(folder->m_Type, kMivoTypeFolder);
    EXPECT_STREQ(folder->m_Name.GetString(), "Flower");
    ASSERT_EQ(folder->m_Children.size(), 3u);
    const char* names[] = {"Flower (1)", "Flower (2)", "Flower (3)"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(folder->m_Children[i]->m_Name.GetString(), names[i]);
        EXPECT_EQ(folder->m_Children[i]->GetSubPathCount(), 1);
        EXPECT_EQ(folder->m_Children[i]->m_Ids, (std::vector<uint32_t>{4}));
    }
    EXPECT_TRUE(page.root->m_Children[3]->m_Children.empty());
}

TEST(BreakApart, GroupGivesOneFolderAndIsDeleted)
{
    Page page;
    CQV_MivoObject* group = page.Add(Container(kMivoTypeGroup, "G"));
    group->AddChild(Rect(0, 0, 10, 10, "A"));
    auto* b = static_cast<CQV_MivoObjectShape*>(Rect(20, 0, 30, 10, "B"));
    b->m_PathList.AddRect(CQV_Rect<double>(40, 0, 50, 10));
    group->AddChild(b);
    CQV_MivoObjectUtilsBreakApart breaker;
    breaker.AddObject(group, 0);
    ASSERT_TRUE(breaker.Run(nullptr));
    ASSERT_EQ(page.root->m_Children.size(), 1u);
    const CQV_MivoObject* folder = page.root->m_Children[0];
    EXPECT_STREQ(folder->m_Name.GetString(), "G");
    // One outline from A and two from B. Numbering starts again for each object, so the last piece
    // is B (2) and not B (3).
    ASSERT_EQ(folder->m_Children.size(), 3u);
    EXPECT_STREQ(folder->m_Children[0]->m_Name.GetString(), "A (1)");
    EXPECT_STREQ(folder->m_Children[2]->m_Name.GetString(), "B (2)");
}

// An object listed twice (or inside another listed object) was reached after its
// deletion; it is now broken once.
TEST(BreakApart, ObjectListedTwiceIsBrokenOnce)
{
    Page page;
    CQV_MivoObject* a = nullptr;
    CQV_MivoObject* group = page.AddGroupOfOne("A", &a);
    CQV_MivoObjectUtilsBreakApart breaker;
    // The member is listed between two entries of its own group, so it could be reached three
    // times. The result must still be one folder holding one piece.
    breaker.AddObjects({group, a, group}, 0);
    ASSERT_TRUE(breaker.Run(nullptr));
    ASSERT_EQ(page.root->m_Children.size(), 1u);
    EXPECT_EQ(page.root->m_Children[0]->m_Children.size(), 1u);
}

TEST(BreakApart, BlackoutSkipsEnclosedOutlinesLeavingAGap)
{
    Page page;
    auto* s = static_cast<CQV_MivoObjectShape*>(page.Add(Rect(0, 0, 30, 30, "B")));
    s->m_PathList.AddRect(CQV_Rect<double>(10, 10, 20, 20));  // inside the first
    s->m_PathList.AddRect(CQV_Rect<double>(40, 0, 50, 10));
    s->m_Style = 2;
    CQV_MivoObjectUtilsBreakApart breaker;
    breaker.AddObject(s, 0);
    ASSERT_TRUE(breaker.Run(nullptr));
    const CQV_MivoObject* folder = page.root->m_Children[0];
    // The enclosed square is dropped but still uses up its number, which is why the names go from
    // 1 to 3.
    ASSERT_EQ(folder->m_Children.size(), 2u);
    EXPECT_STREQ(folder->m_Children[0]->m_Name.GetString(), "B (1)");
    EXPECT_STREQ(folder->m_Children[1]->m_Name.GetString(), "B (3)");
}

TEST(BreakApart, TextOnPathLosesItsGuide)
{
    Page page;
    CQV_MivoObject* pair = page.Add(Container(kMivoTypeGroup, "Pair"));
    CQV_MivoObject* guide = Rect(0, 50, 100, 50, "Guide");
    CQV_MivoObject* text = Container(kMivoTypeText, "Text");
    // This link marks the guide as belonging to the text. Without the link it would be an ordinary
    // member of the group and could give a third piece.
    text->m_pTextPathObject = guide;
    for (int i = 0; i < 2; ++i) {
        CQV_MivoObject* glyph = Container(kMivoTypeGlyph, "g");
        glyph->m_PathList.AddRect(CQV_Rect<double>(i * 10, 0, i * 10 + 8, 8));
        text->AddChild(glyph);
    }
    pair->AddChild(text);
    pair->AddChild(guide);
    CQV_MivoObjectUtilsBreakApart breaker;
    breaker.AddObject(pair, 0);
    ASSERT_TRUE(breaker.Run(nullptr));
    ASSERT_EQ(page.root->m_Children.size(), 1u);
    const CQV_MivoObject* folder = page.root->m_Children[0];
    EXPECT_STREQ(folder->m_Name.GetString(), "Pair");
    EXPECT_EQ(folder->m_Children.size(), 2u);  // one piece per glyph outline, no guide
}

TEST(BreakApart, SingleAndNothing)
{
    CQV_MivoObjectUtilsBreakApart empty;
    EXPECT_FALSE(empty.Run(nullptr));
    // Kept as a raw pointer, since a unique_ptr would free the shape a second time after
    // BreakSingle has deleted it.
    auto* s = Rect(0, 0, 10, 10, "Code");
    s->m_PathList.AddRect(CQV_Rect<double>(20, 0, 30, 10));
    CQV_MivoObjectUtilsBreakApart breaker;
    breaker.AddObject(s, 0);
    std::unique_ptr<CQV_MivoObject> folder(breaker.BreakSingle());  // s is deleted by it
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->m_Children.size(), 2u);
}

TEST(BreakApart, InPlaceRoadReplacesTheObject)
{
    Page page;
    auto* s = static_cast<CQV_MivoObjectShape*>(page.Add(Rect(0, 0, 10, 10, "Two")));
    s->m_PathList.AddRect(CQV_Rect<double>(20, 0, 30, 10));
    CQV_MivoObjectUtilsBreakApart breaker;
    breaker.AddObject(s, 0);
    int context = 0;
    // A non-null context selects the road that puts the result in the object's place and adds
    // <break> to its name. The null road used the plain name.
    ASSERT_TRUE(breaker.Run(&context));
    ASSERT_EQ(page.root->m_Children.size(), 1u);
    EXPECT_STREQ(page.root->m_Children[0]->m_Name.GetString(), "Two <break>");
    EXPECT_EQ(page.root->m_Children[0]->m_Children.size(), 2u);
}

// ---------------------------------------------------------------- stroke to path

TEST(StrokePath, ClosedOutlineBecomesABandBesideTheObject)
{
    Page page;
    CQV_MivoObject* other = page.Add(Rect(100, 0, 110, 10, "Other"));
    CQV_MivoObject* square = page.Add(Rect(0, 0, 20, 20, "Square"));
    square->m_StrokeWidth = 4;
    square->m_StrokeColor = CQV_Color(0.0, 0.0, 1.0);
    CQV_MivoObjectUtilsStrokePath stroke;
    stroke.AddObject(square, 0);
    // The result is 0 although one object was converted, so it must not be read as a count of
    // converted objects.
    EXPECT_EQ(stroke.StrokeAll(), 0);
    ASSERT_EQ(page.root->m_Children.size(), 2u);
    EXPECT_EQ(page.root->m_Children[0], other);
    const CQV_MivoObject* folder = page.root->m_Children[1];
    EXPECT_EQ(folder->m_Type, kMivoTypeFolder);
    ASSERT_EQ(folder->m_Children.size(), 2u);
    // The original moves into the folder as its first child, with the band after it. Its stroke is
    // switched off because the band now stands for it.
    EXPECT_EQ(folder->m_Children[0], square);
    EXPECT_EQ(square->m_StrokeType, 0);
    const CQV_MivoObject* band = folder->m_Children[1];
    EXPECT_STREQ(band->m_Name.GetString(), "Square (stroke)");
    EXPECT_EQ(band->m_FillColor, CQV_Color(0.0, 0.0, 1.0));
    EXPECT_EQ(band->m_StrokeType, 0);
    // A stroke of width 4 lies 2 to each side of the outline, so the 20 wide square gives outlines
    // of 24 and 16.
    ASSERT_EQ(band->GetSubPathCount(), 2);
    // The outward and the inward outline; together (even-odd) a band 4 wide.
    EXPECT_NEAR(std::fabs(SignedArea(band->m_PathList.GetSubPath(0))), 24 * 24, 24 * 24 * 0.01);
    // Absolute values are compared because the two outlines may run in opposite directions, which
    // gives their areas opposite signs.
    EXPECT_NEAR(std::fabs(SignedArea(band->m_PathList.GetSubPath(1))), 16 * 16, 16 * 16 * 0.01);
}

TEST(StrokePath, OpenLineBecomesAClosedBandWithButtEnds)
{
    Page page;
    auto* line = new CQV_MivoObjectShape();
    line->m_PathList.MoveTo(0, 0, 0);
    line->m_PathList.LineTo(20, 0);
    line->m_PathList.EndPath(0);
    // The band should be 20 long and 4 wide, area 80. Square ends would add 2 at either end and
    // make it 96.
    line->m_StrokeWidth = 4;
    page.Add(line);
    CQV_MivoObjectUtilsStrokePath stroke;
    ASSERT_TRUE(stroke.StrokeObject(line));
    // Down from the page: the folder that replaced the line, then its second child, the band.
    const CQV_MivoObject* band = page.root->m_Children[0]->m_Children[1];
    ASSERT_EQ(band->GetSubPathCount(), 1);
    EXPECT_TRUE(band->m_PathList.GetSubPath(0)->m_Closed);
    EXPECT_NEAR(NetArea(band), 80, 1);
}

TEST(StrokePath, DashedLineBandsEachDash)
{
    Page page;
    auto* line = new CQV_MivoObjectShape();
    line->m_PathList.MoveTo(0, 0, 0);
    line->m_PathList.LineTo(30, 0);
    line->m_PathList.EndPath(0);
    line->m_StrokeWidth = 2;
    CQV_MivoStroke style;
    // A dash of 5 and a gap of 5; the remaining eight entries are zero by the rules of aggregate
    // initialization.
    const double lengths[10] = {5, 5};
    style.Set(lengths);
    line->m_pLineStyle = &style;
    page.Add(line);
    CQV_MivoObjectUtilsStrokePath stroke;
    ASSERT_TRUE(stroke.StrokeObject(line));
    const CQV_MivoObject* band = page.root->m_Children[0]->m_Children[1];
    // Dashes 0-5, 10-15 and 20-25, each a band of width 2.
    EXPECT_EQ(band->GetSubPathCount(), 3);
    EXPECT_NEAR(NetArea(band), 3 * 5 * 2, 1);
    // The band already has the shape of the dashes. Keeping the line style would leave a dash
    // pattern on the finished outlines.
    EXPECT_EQ(band->m_pLineStyle, nullptr);
}

TEST(StrokePath, GroupMembersAreReplacedInsideTheGroupAndTextIsLeft)
{
    Page page;
    CQV_MivoObject* group = page.Add(Container(kMivoTypeGroup, "G"));
    group->AddChild(Rect(0, 0, 10, 10));
    group->AddChild(Rect(20, 0, 30, 10));
    CQV_MivoObjectUtilsStrokePath stroke;
    EXPECT_TRUE(stroke.StrokeObject(group));
    // The group stays in place, and each member is swapped for a folder of its own at the same
    // level.
    ASSERT_EQ(group->m_Children.size(), 2u);
    for (const CQV_MivoObject* c : group->m_Children)
        EXPECT_EQ(c->m_Type, kMivoTypeFolder);
    std::unique_ptr<CQV_MivoObject> text(Container(kMivoTypeText, "T"));
    // Text and null are turned down with false, so a caller can pass either without checking
    // first.
    EXPECT_FALSE(stroke.StrokeObject(text.get()));
    EXPECT_FALSE(stroke.StrokeObject(nullptr));
}

// A stroke that cannot be outlined (a coordinate that is not a number) leaves the
// object where it was instead of ending the program.
TEST(StrokePath, NonFiniteObjectIsLeftUnchanged)
{
    Page page;
    auto* square = static_cast<CQV_MivoObjectShape*>(page.Add(Rect(0, 0, 20, 20)));
    // One corner is made infinite after the shape is on the page, so the outline cannot be
    // computed.
    square->m_PathList.GetSubPath(0)->m_Points[1]->x = std::numeric_limits<double>::infinity();
    CQV_MivoObjectUtilsStrokePath stroke;
    EXPECT_FALSE(stroke.StrokeObject(square));
    ASSERT_EQ(page.root->m_Children.size(), 1u);
    // The same pointer directly under the root shows that no folder was put around it before the
    // failure was noticed.
    EXPECT_EQ(page.root->m_Children[0], square);
    // Success sets the stroke type to 0, so the 1 here shows that the stroke was not switched off
    // either.
    EXPECT_EQ(square->m_StrokeType, 1);
}

}  // namespace
