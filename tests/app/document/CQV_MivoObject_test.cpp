/*
 * Pins down how a document object gets its id, copies itself, holds ids and geometry, and links to
 * its parent and children, along with the process-wide settings it reads while being constructed.
 * The id counter, the modify count, the zoom and the defaults are shared by the whole test
 * process, so the order of calls inside a test matters and several tests put values back. Clones
 * and new instances belong to the caller and go into a unique_ptr. Lengths are checked in inches
 * against coordinates in units, with 96 units to the inch.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "tests/app/document/MivoTestShapes_p.h"

namespace {

// An object of any type code, as the classes that set them would construct it.
class TypedObject : public CQV_MivoObject {
public:
    explicit TypedObject(int32_t type) { m_Type = type; }
    // Passing the code on lets a new instance report the same type as its source. The caller owns
    // the result.
    CQV_MivoObject* NewInstance() const override { return new TypedObject(m_Type); }
};

}  // namespace

TEST(ObjectIdentity, EveryTypeCodeConstructsClonesAndGetsAUniqueId)
{
    // Codes 1 and 16 must answer as containers, and 11, 13 and 20 as not ordinary. 9000 lies far
    // above the rest and has to count as an ordinary object that is no container.
    const int32_t codes[] = {0, 1, 2, 5, 6, 8, 10, 11, 13, 16, 17, 18, 20, 21, 22, 9000};
    std::vector<uint64_t> ids;
    for (int32_t code : codes) {
        SCOPED_TRACE(code);
        TypedObject o(code);
        o.m_PathList.AddRect(CQV_Rect<double>(0, 0, 10, 10));
        // Flag 1 brings the rectangle along, so the clone has one subpath, while NewInstance
        // starts with none.
        std::unique_ptr<CQV_MivoObject> clone(o.Clone(1, 0));
        std::unique_ptr<CQV_MivoObject> fresh(o.NewInstance());
        EXPECT_EQ(clone->m_Type, code);
        EXPECT_EQ(fresh->m_Type, code);
        EXPECT_EQ(clone->GetSubPathCount(), 1);
        EXPECT_EQ(fresh->GetSubPathCount(), 0);
        EXPECT_EQ(clone->m_Bounds, o.m_Bounds);
        EXPECT_EQ(o.IsContainer(), code == 1 || code == 16);
        EXPECT_EQ(o.IsOrdinaryKind(), code != 11 && code != 13 && code != 20);
        // Ids from earlier rounds stay in the list after their objects are destroyed, so this also
        // catches an id being reused. 16 codes with three objects each give 48 different ids.
        for (uint64_t id : {o.m_UniqueId, clone->m_UniqueId, fresh->m_UniqueId}) {
            for (uint64_t seen : ids)
                EXPECT_NE(id, seen);
            ids.push_back(id);
        }
    }
    CQV_MivoObject a, b;
    // Declarators in one statement are constructed left to right, and one construction takes
    // exactly one id, so b follows a directly.
    EXPECT_EQ(b.m_UniqueId, a.m_UniqueId + 1);
}

TEST(ObjectIdentity, CloneFlag2KeepsTheIdWithoutGeometry)
{
    auto s = Mivo_TestOwnedSquare(0, 0, 10, 10);
    s->AddId(4, true);
    std::unique_ptr<CQV_MivoObject> c(s->Clone(2, 0));
    // With flag 2 two live objects share one id. Flag 1 is absent, so the geometry stays behind,
    // yet the id list is still copied.
    EXPECT_EQ(c->m_UniqueId, s->m_UniqueId);
    EXPECT_EQ(c->GetSubPathCount(), 0);
    EXPECT_EQ(c->m_Ids, std::vector<uint32_t>{4});
}

TEST(ObjectIdentity, CloneFlag1CopiesTheTransformAndDerivedGeometry)
{
    auto s = Mivo_TestOwnedSquare(0, 0, 96, 96);
    // One inch is 96 units: the translation slot of the matrix becomes 96 and the left edge moves
    // from 0 to 1.0 inch.
    s->Translate(kMivoXfStore, 1, 0);
    std::unique_ptr<CQV_MivoObject> c(s->Clone(1, 0));
    EXPECT_NE(c->m_UniqueId, s->m_UniqueId);
    EXPECT_EQ(c->m_Transform[6], 96);
    EXPECT_DOUBLE_EQ(c->GetX(), 1.0);
    // The saved coordinate still holds the position before the move, so the clone must carry saved
    // and current points separately.
    EXPECT_EQ(c->m_PathList.GetSubPath(0)->m_Points[0]->savedX, 0);
}

TEST(ObjectIds, AddRemoveMergeAndCollect)
{
    CQV_MivoObject o;
    o.AddId(3, true);
    o.AddId(5, true);
    // With false the new id replaces the whole list, so {3, 5} becomes {7}; with true it is
    // appended.
    o.AddId(7, false);
    EXPECT_EQ(o.m_Ids, std::vector<uint32_t>{7});
    o.m_Ids = {3, 5};
    o.AddId(7, true);
    // A second 7 and the id 0 are both ignored, which leaves {3, 5, 7}.
    o.AddId(7, true);
    o.AddId(0, true);
    EXPECT_EQ(o.m_Ids, (std::vector<uint32_t>{3, 5, 7}));
    o.RemoveId(5);
    o.RemoveId(0);
    EXPECT_EQ(o.m_Ids, (std::vector<uint32_t>{3, 7}));

    CQV_MivoObject src, dst;
    src.m_Ids = {5, 1, 5};
    dst.m_Ids = {3};
    // Merging sorts and drops duplicates: {3} with {5, 1, 5} gives {1, 3, 5}. A null source
    // changes nothing.
    dst.MergeIds(&src);
    dst.MergeIds(nullptr);
    EXPECT_EQ(dst.m_Ids, (std::vector<uint32_t>{1, 3, 5}));

    CQV_MivoObject parent;
    auto child = Mivo_TestOwnedSquare(0, 0, 1, 1);
    child->m_Ids = {9};
    parent.m_Ids = {2};
    parent.AddChild(child.get());
    EXPECT_TRUE(parent.HasIds());
    std::vector<uint32_t> all;
    // The child's ids come before the parent's own, and the result is not sorted: 9, then 2.
    parent.CollectIds(all, true);
    EXPECT_EQ(all, (std::vector<uint32_t>{9, 2}));
    child->RemoveFromParent();
}

TEST(ObjectMaterialPreset, GetSetAndClear)
{
    CQV_MivoObject o;
    CQV_MivoCutMaterialPreset out;
    out.m_Name.SetString("old");
    // The result is true when the object has no preset of its own, and the output is then reset,
    // so "old" disappears. Once a preset is stored the same call returns false and fills the
    // output.
    EXPECT_TRUE(o.GetMaterialPreset(out));
    EXPECT_EQ(out.m_Name.GetLength(), 0u);
    CQV_MivoCutMaterialPreset p;
    p.m_Name.SetString("Vinyl");
    Mivo_ResetModifyCount();
    EXPECT_TRUE(o.SetMaterialPreset(&p));
    // Reading with true also zeroes the count. The check after the second SetMaterialPreset
    // depends on this: storing an equal preset must not count as a change.
    EXPECT_GT(Mivo_GetModifyCount(true), 0u);
    EXPECT_FALSE(o.GetMaterialPreset(out));
    EXPECT_TRUE(out.m_Name.IsEqual("Vinyl", true));
    EXPECT_TRUE(o.SetMaterialPreset(&p));
    EXPECT_EQ(Mivo_GetModifyCount(false), 0u);
    EXPECT_TRUE(o.SetMaterialPreset(nullptr));
    EXPECT_EQ(o.GetMaterialPresetPointer(), nullptr);
}

TEST(ObjectGeometryAccess, VisibleListFollowsCompanionsAndShadow)
{
    CQV_MivoObject o;
    // 255 asks for the list that is visible, which is the object's own while it has no companion.
    // 0 asks for the own list even when a companion exists.
    EXPECT_EQ(o.GetPathList(255), &o.m_PathList);
    auto* outline = new CQV_MivoObject();
    o.m_pShadowOutline = outline;
    o.m_Style = 1;
    EXPECT_EQ(o.GetPathList(255), &outline->m_PathList);
    EXPECT_EQ(o.GetPathList(0), &o.m_PathList);
    auto* stones = new CQV_MivoObject();
    o.m_pRhinestone = stones;
    // Both companions are set by now, and the rhinestones win over the shadow outline.
    EXPECT_EQ(o.GetPathList(255), &stones->m_PathList);
    o.ClearAll();
    EXPECT_EQ(o.m_pShadowOutline, nullptr);
    EXPECT_EQ(o.m_pRhinestone, nullptr);
}

TEST(ObjectDefaults, ShadowSizeColourAndKeepAspectComeFromTheProcessSettings)
{
    CQV_MivoObject before;
    Mivo_SetDefaultShadowSize(0.1);
    Mivo_SetDefaultObjectColor(CQV_Color(COLOR_PRESET_RED));
    Mivo_SetDefaultKeepAspectRatio(true);
    CQV_MivoObject after;
    // The defaults go back before any check runs. That keeps them from leaking into other tests,
    // and it shows that an object copies the values at construction: after keeps 0.1 although the
    // setting is 0.05 again.
    Mivo_SetDefaultShadowSize(0.05);
    Mivo_SetDefaultObjectColor(CQV_Color(0x888888u));
    Mivo_SetDefaultKeepAspectRatio(false);
    EXPECT_EQ(before.m_ShadowSize, 0.05);
    EXPECT_EQ(after.m_ShadowSize, 0.1);
    EXPECT_EQ(after.m_FillColor, CQV_Color(COLOR_PRESET_RED));
    EXPECT_EQ(after.m_StrokeColor, CQV_Color(COLOR_PRESET_RED));
    EXPECT_EQ(before.m_FillColor, CQV_Color(0x888888u));
    EXPECT_TRUE(after.m_KeepAspectRatio);
    // The layer colour does not follow the default object colour: it starts at 0 while the fill
    // starts at 0x888888.
    EXPECT_EQ(before.m_LayerColor, CQV_Color(0u));
}

TEST(ObjectCopying, CreateLikeCopiesAppearanceButNoGeometry)
{
    auto s = Mivo_TestOwnedSquare(0, 0, 10, 10);
    s->m_FillType = 0;
    s->m_StrokeColor = CQV_Color(COLOR_PRESET_BLUE);
    s->m_Ids = {8};
    std::unique_ptr<CQV_MivoObject> n(s->CreateLike(true));
    EXPECT_EQ(n->m_Type, kMivoTypeShape);
    EXPECT_EQ(n->GetSubPathCount(), 0);
    EXPECT_EQ(n->m_FillType, 0);
    EXPECT_EQ(n->m_StrokeColor, CQV_Color(COLOR_PRESET_BLUE));
    EXPECT_EQ(n->m_Ids, std::vector<uint32_t>{8});

    // Unlike CreateLike, this copy takes the geometry along, so it has one subpath.
    std::unique_ptr<CQV_MivoObject> shape(s->CopyAsShape(0));
    EXPECT_EQ(shape->m_Type, kMivoTypeShape);
    EXPECT_EQ(shape->GetSubPathCount(), 1);
}

TEST(Shape, ConstructionAndSetPathList)
{
    CQV_MivoObjectShape s;
    EXPECT_EQ(s.m_Type, 2);
    EXPECT_TRUE(s.IsShape());
    EXPECT_EQ(s.GetSubPathCount(), 0);
    std::unique_ptr<CQV_MivoObject> n(s.NewInstance());
    EXPECT_EQ(n->m_Type, 2);
    EXPECT_NE(n->m_UniqueId, s.m_UniqueId);

    CQV_MivoPathList src(nullptr);
    src.AddRect(CQV_Rect<double>(0, 0, 96, 48));
    s.SetPathList(&src, 0);
    EXPECT_EQ(s.GetSubPathCount(), 1);
    EXPECT_DOUBLE_EQ(s.GetWidth(), 1.0);
    // Null and an empty list mean different things: null leaves the present geometry alone, an
    // empty list clears it and resets the bounds.
    s.SetPathList(nullptr, 0);
    EXPECT_EQ(s.GetSubPathCount(), 1);
    CQV_MivoPathList empty(nullptr);
    s.SetPathList(&empty, 0);
    EXPECT_EQ(s.GetSubPathCount(), 0);
    EXPECT_EQ(s.m_Bounds, CQV_Rect<double>());

    s.m_PathList.AddRect(CQV_Rect<double>(0, 0, 10, 10));
    s.SetPathList(&s.m_PathList, 0);  // its own list: keeps the geometry
    EXPECT_EQ(s.GetSubPathCount(), 1);

    CQV_MivoObject red;
    red.m_FillColor = CQV_Color(COLOR_PRESET_RED);
    // The new shape belongs to the caller and takes its fill colour from the object passed in.
    std::unique_ptr<CQV_MivoObjectShape> filled(Mivo_NewShapeFilledLike(&red));
    EXPECT_EQ(filled->m_FillColor, CQV_Color(COLOR_PRESET_RED));
}

TEST(ObjectDestruction, ParentAndChildForgetEachOther)
{
    // Regression: a deleted child must not stay in its parent's list, nor a deleted
    // parent in its children.
    auto parent = std::make_unique<CQV_MivoObject>();
    auto* a = new CQV_MivoObjectShape();
    auto* b = new CQV_MivoObjectShape();
    parent->AddChild(a);
    parent->AddChild(b);
    // Deleting a child directly closes the gap in the parent's list, so b moves from index 1 to
    // index 0.
    delete a;
    ASSERT_EQ(parent->m_Children.size(), 1u);
    EXPECT_EQ(parent->m_Children[0], b);
    // Destroying a parent does not destroy its children. b is still valid here with a null parent,
    // and the test has to delete it.
    parent.reset();
    EXPECT_EQ(b->m_pParent, nullptr);
    delete b;
}

TEST(GlobalSettings, OptionPercentIsClamped)
{
    // Values are clamped to the range 0 to 1: 1.7 becomes 1.0 and -0.2 becomes 0.0.
    Mivo_SetOptionPercent(1.7);
    EXPECT_EQ(g_MivoDimOpacity, 1.0);
    Mivo_SetOptionPercent(-0.2);
    EXPECT_EQ(g_MivoDimOpacity, 0.0);
    Mivo_SetOptionPercent(0.8);
    EXPECT_EQ(Mivo_GetHitMargin(), 1.0);
}

TEST(GlobalSettings, ModifyCountReadWithReset)
{
    // The count is shared by the process, so whatever earlier tests added has to go first.
    Mivo_ResetModifyCount();
    Mivo_AddModifyCount(3);
    EXPECT_EQ(Mivo_GetModifyCount(true), 3u);
    EXPECT_EQ(Mivo_GetModifyCount(false), 0u);
}

TEST(GlobalSettings, RestoreNeverMovesTheIdCounterBack)
{
    // Regression: restoring the settings used to hand out ids a second time.
    Mivo_SetZoom(2.0);
    Mivo_SaveGlobalSettings();
    Mivo_SetZoom(0.5);
    Mivo_SetDefaultShadowSize(0.3);
    uint64_t first;
    {
        // These three take first, first + 1 and first + 2 after the settings were saved. If the
        // restore put the old counter back, the next object would get first again instead of first
        // + 3.
        CQV_MivoObject a, b, c;
        first = a.m_UniqueId;
    }
    Mivo_RestoreGlobalSettings();
    EXPECT_EQ(g_MivoZoom, 2.0);
    EXPECT_EQ(g_MivoDefaultShadowSize, 0.05);
    CQV_MivoObject next;
    EXPECT_EQ(next.m_UniqueId, first + 3);
    // Noting an id raises the counter past it, so the object after it gets the noted id plus one,
    // which is next + 101.
    Mivo_NoteUniqueId(next.m_UniqueId + 100);
    CQV_MivoObject later;
    EXPECT_EQ(later.m_UniqueId, next.m_UniqueId + 101);
    // The restore brought back a zoom of 2.0, which must not stay for later tests.
    Mivo_SetZoom(1.0);
}

// Regression: the units per inch were a constant of another name, outside the
// saved set of drawing globals.
TEST(GlobalSettings, UnitsPerInchAreSavedAndRestored)
{
    EXPECT_EQ(Mivo_UnitsPerInch, 96.0);
    Mivo_SaveGlobalSettings();
    // Leaving 72 behind would change every inch value in tests that count on 96 units.
    Mivo_UnitsPerInch = 72.0;
    Mivo_RestoreGlobalSettings();
    EXPECT_EQ(Mivo_UnitsPerInch, 96.0);
}

TEST(ObjectGeometry, BuildingIntoAnObjectUpdatesItsBoundsAndItsParents)
{
    CQV_MivoObject group;
    group.m_Type = kMivoTypeGroup;
    CQV_MivoObjectShape a, b;
    a.m_PathList.AddRect(CQV_Rect<double>(0, 0, 10, 10));
    group.AddChild(&a);
    group.AddChild(&b);
    // The two handles lie at y = 150 but the curve does not reach them. At its middle y is 0.25 *
    // 50 + 0.75 * 150 = 125, which is the tight bottom edge expected after the recompute.
    b.m_PathList.MoveTo(0, 50, 50);
    b.m_PathList.CurveTo(50, 150, 150, 150, 150, 50);
    b.m_PathList.EndPath(0);
    EXPECT_EQ(b.m_NodeBounds, CQV_Rect<double>(50, 50, 150, 150));
    EXPECT_EQ(group.m_NodeBounds, CQV_Rect<double>(0, 0, 150, 150));
    // While building both rectangles include the handles; a recompute tightens them.
    b.m_PathList.RecomputeBounds();
    b.m_PathList.UpdateBounds();
    EXPECT_NEAR(b.m_Bounds.bottom, 125, 1e-9);
    EXPECT_NEAR(group.m_Bounds.bottom, 125, 1e-9);
    // The node bounds keep counting the handles, so their bottom stays at 150 while the tight
    // bounds shrink to 125.
    EXPECT_EQ(group.m_NodeBounds.bottom, 150);
    b.m_PathList.SetProvisionalSegment(true);
    EXPECT_EQ(b.m_PathList.GetSubPath(0)->m_Provisional, 1);
    b.ClearGeometry();
    EXPECT_EQ(b.m_Bounds, CQV_Rect<double>());
    b.RemoveFromParent();
    a.RemoveFromParent();
}
